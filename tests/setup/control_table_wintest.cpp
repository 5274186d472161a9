// A form made from a control table at each usual DPI: every kind of
// container, the controls that size themselves, fonts of their own, a control
// moved at run time; then laid out again for another DPI.
#include <gtest/gtest.h>

#include "common/control_table_win.h"
#include "common/handles_win.h"
#include "common/debug_output_testing_win.h"
#include "setup/layout_testing_win.h"

namespace pellow {
namespace {

using namespace pellow::testing;

constexpr FontSpec kSmall{L"Arial", 6.75, false};
constexpr FontSpec kBig{L"Arial", 15.75, true};

using K = ControlKind;
// clang-format off
constexpr ControlDef kTable[] = {
    {.kind = K::Frame, .name = "frame", .id = 10, .caption = "Cadre", .left = 90, .top = 30, .width = 2355,
     .height = 1335},
    {.kind = K::CheckBox, .name = "check", .id = 11, .caption = "Case", .container = "frame", .left = 120,
     .top = 630, .width = 1575, .height = 195},
    {.kind = K::PictureBox, .name = "box", .id = 12, .container = "frame", .left = 840, .top = 210, .width = 675,
     .height = 315, .border = true},
    {.kind = K::TextBox, .name = "text", .id = 13, .caption = "8", .container = "box", .left = 60, .top = 30,
     .width = 195, .height = 195},
    {.kind = K::UpDown, .name = "updown", .id = 14, .container = "box", .left = 360, .top = 0, .width = 240,
     .height = 255, .buddy = "text"},
    {.kind = K::Slider, .name = "slider", .id = 15, .left = 2040, .top = 1500, .width = 2625, .height = 330},
    {.kind = K::Label, .name = "small", .id = 16, .caption = "www", .left = 120, .top = 3495, .width = 1695,
     .height = 135, .font = &kSmall},
    {.kind = K::PasswordBox, .name = "password", .id = 17, .left = 2520, .top = 480, .width = 2535, .height = 480,
     .font = &kBig, .border = true},
    {.kind = K::PictureBox, .name = "panel", .id = 18, .left = 0, .top = 3720, .width = 6015, .height = 2295},
    {.kind = K::Button, .name = "in panel", .id = 19, .caption = "Bouton", .container = "panel", .left = 120,
     .top = 120, .width = 615, .height = 615},
};
// clang-format on

// Where kTable puts them.
// clang-format off
const PlacedControl kPlaced[] = {
    {"frame", nullptr, {90, 30, 2355, 1335}, kDialogFace, 8.25},
    {"check", nullptr, {90 + 120, 30 + 630, 1575, 195}, kDialogFace, 8.25},
    {"box", nullptr, {90 + 840, 30 + 210, 675, 315}},
    {"text", "box", {60, 30, 195, 195}, kDialogFace, 8.25},
    {"updown", "box", {360, 0, 240, 255}},
    {"slider", nullptr, {2040, 1500, 2625, 330}},
    {"small", nullptr, {120, 3495, 1695, 135}, L"Arial", 6.75},
    {"password", nullptr, {2520, 480, 2535, 480}, L"Arial", 15.75, true},
    {"panel", nullptr, {0, 3720, 6015, 2295}},
    {"in panel", "panel", {120, 120, 615, 615}, kDialogFace, 8.25},
};
// clang-format on

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcW(h, m, w, l); }

// A bare form with a control set; the window goes before the set.
class TableForm : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PellowTableForm";
    ::RegisterClassW(&wc);
    form_ = ::CreateWindowExW(0, L"PellowTableForm", L"", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr, nullptr,
                              wc.hInstance, nullptr);
    ASSERT_NE(form_, nullptr);
  }
  void TearDown() override {
    ::DestroyWindow(form_);
    PumpMessages();
  }
  HWND form_ = nullptr;
  ControlSet controls_;
};

class TableAtDpi : public TableForm, public ::testing::WithParamInterface<int> {};

TEST_P(TableAtDpi, MadeAtTheDpiAndLaidOutAgainAtAnother) {
  const int dpi = GetParam();
  controls_.Create(form_, kTable, dpi);
  EXPECT_EQ(controls_.Dpi(), dpi);
  ExpectLayoutAt(form_, dpi, kPlaced);

  const std::vector<HFONT> made = FontsOf(form_);
  const int other = dpi == 192 ? 120 : 192;
  controls_.LayOut(other);
  ExpectLayoutAt(form_, other, kPlaced);
  for (HFONT old : made) EXPECT_EQ(::GetObjectType(old), 0u) << "a font of " << dpi << " DPI is still alive";
}

INSTANTIATE_TEST_SUITE_P(UsualMonitors, TableAtDpi, ::testing::ValuesIn(kMonitorDpis));

TEST_F(TableForm, AMovedControlKeepsItsTopInTwipsAndItsVisibility) {
  controls_.Create(form_, kTable, 144);
  HWND panel = ControlNamed(form_, "panel");
  ::ShowWindow(panel, SW_HIDE);
  MoveControlTop(panel, 1440);
  EXPECT_EQ(PixelsIn(form_, panel), TwipsToPixels(TwipsRect{0, 1440, 6015, 2295}, 144));
  controls_.LayOut(120);
  EXPECT_EQ(PixelsIn(form_, panel), TwipsToPixels(TwipsRect{0, 1440, 6015, 2295}, 120));
  EXPECT_FALSE(::GetWindowLongW(panel, GWL_STYLE) & WS_VISIBLE);
  // What the panel holds moves with it.
  EXPECT_EQ(PixelsIn(panel, ControlNamed(form_, "in panel")), TwipsToPixels(TwipsRect{120, 120, 615, 615}, 120));
}

// A name or id the table does not have is a slip in the program: the lookup
// gives nothing and says so to the debugger; a known one says nothing.
TEST_F(TableForm, AnUnknownNameOrIdIsToldToTheDebugger) {
  controls_.Create(form_, kTable, 96);
  const struct {
    const char* what;
    bool (*found)(const ControlSet&);
    const char* told;  // part of the debug message; null: none
  } cases[] = {
      {"known name", [](const ControlSet& c) { return c["check"] != nullptr; }, nullptr},
      {"known id", [](const ControlSet& c) { return c.ById(15) != nullptr; }, nullptr},
      {"known definition", [](const ControlSet& c) { return c.DefOf("panel") != nullptr; }, nullptr},
      {"unknown name", [](const ControlSet& c) { return c["Check3"] != nullptr; }, "\"Check3\""},
      {"unknown id", [](const ControlSet& c) { return c.ById(99) != nullptr; }, "id 99"},
      {"unknown definition", [](const ControlSet& c) { return c.DefOf("chek") != nullptr; }, "\"chek\""},
  };
  for (const auto& c : cases) {
    DebugOutputCatcher debug;
    ASSERT_TRUE(debug.installed());
    EXPECT_EQ(c.found(controls_), c.told == nullptr) << c.what;
    if (c.told)
      EXPECT_TRUE(debug.Saw(c.told)) << c.what << ": " << debug.Describe();
    else
      EXPECT_TRUE(debug.seen().empty()) << c.what << ": " << debug.Describe();
  }
  // Moving a window that is no control of the table moves nothing, and says so.
  DebugOutputCatcher debug;
  RECT before{}, after{};
  ::GetWindowRect(form_, &before);
  controls_.MoveTop(form_, 1440);
  ::GetWindowRect(form_, &after);
  EXPECT_TRUE(::EqualRect(&before, &after));
  EXPECT_TRUE(debug.Saw("no control")) << debug.Describe();
}

// A container name that is not in the table: the control still appears (on
// the form), and the slip is told.
TEST_F(TableForm, AnUnknownContainerIsToldToTheDebugger) {
  // clang-format off
  static constexpr ControlDef kSlip[] = {
      {.kind = K::CheckBox, .name = "lost", .id = 30, .caption = "Case", .container = "fraem", .left = 120,
       .top = 120, .width = 1575, .height = 195},
  };
  // clang-format on
  DebugOutputCatcher debug;
  controls_.Create(form_, kSlip, 96);
  EXPECT_EQ(::GetParent(controls_["lost"]), form_);
  EXPECT_TRUE(debug.Saw("\"fraem\"")) << debug.Describe();
}

}  // namespace
}  // namespace pellow
