// The registry routines and the settings store against Wine's real registry.
#include <gtest/gtest.h>

#include <cwchar>

#include "common/debug_output_testing_win.h"
#include "common/handles_win.h"
#include "store/encoding.h"
#include "store/guard_win.h"
#include "saver/saver_window_win.h"
#include "store/registry_win.h"
#include "store/settings_store_win.h"
#include "app/startup_win.h"

namespace pellow {
namespace {

// Every settings value in these tests lives under this per-user key. Clean deletes its parent
// "SOFTWARE\Talvin", so each test starts with no settings stored at all.
constexpr char kTestKey[] = "SOFTWARE\\Talvin\\ScreenSaver";

// Clean runs both before and after each test, so values left by an earlier test, or by an aborted
// run, never leak into the next one.
class Store : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  // Removes both Talvin trees, and the guard value under each root's RunOnce key. The RunOnce key
  // itself stays and only the value named kGuardValue goes. When the key cannot be opened the step
  // is skipped, so a missing key is no error.
  static void Clean() {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Talvin");
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Talvin");
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      UniqueKey k;
      if (::RegOpenKeyExA(root, kRunOnceKey, 0, KEY_SET_VALUE, k.put()) == ERROR_SUCCESS)
        ::RegDeleteValueA(k.get(), kGuardValue);
    }
  }
  // Creates the key as needed and stores the bytes with the given type. An ASSERT inside this void
  // helper leaves only the helper, so the calling test goes on after a failed write.
  static void Put(HKEY root, const char* path, const char* name, DWORD type, const void* data, DWORD size) {
    UniqueKey k;
    ASSERT_EQ(::RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, k.put(), nullptr), ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExA(k.get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  }
  static void PutText(const char* name, const std::string& text) {
    // The size counts the terminating NUL, so the value is stored as a REG_SZ normally is:
    // text.size() + 1 bytes.
    Put(HKEY_CURRENT_USER, kTestKey, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
  }
  // The raw bytes of a value, or "<missing>".
  static std::string Raw(HKEY root, const char* path, const char* name) {
    UniqueKey k;
    if (::RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, k.put()) != ERROR_SUCCESS) return "<missing>";
    // The size goes in as the buffer size and comes back as the stored size. The result therefore
    // keeps the stored NUL, which is why the tests compare against strings ending in '\0'. A value
    // larger than 4096 bytes fails the query and reads as "<missing>".
    char buf[4096];
    DWORD size = sizeof buf, type = 0;
    LONG r = ::RegQueryValueExA(k.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    if (r != ERROR_SUCCESS) return "<missing>";
    return std::string(buf, size);
  }
};

// Failing reads (no key, no value, too long) empty the caller's text. A REG_DWORD reads as "&h"
// plus hex, so 0x1E gives "&h1E". A REG_SZ with no NUL, or with zero bytes, still reads. Any other
// type returns true but leaves the text untouched.
TEST_F(Store, ReadKeyTextByValueType) {
  std::string t = "before";
  EXPECT_FALSE(ReadKeyText(HKEY_CURRENT_USER, kTestKey, "SpriteCount", t)) << "no key";
  EXPECT_EQ(t, "");

  PutText("Text", "héllo");
  EXPECT_TRUE(ReadKeyText(HKEY_CURRENT_USER, kTestKey, "Text", t));
  EXPECT_EQ(t, "héllo");

  t = "before";
  EXPECT_FALSE(ReadKeyText(HKEY_CURRENT_USER, kTestKey, "Missing", t)) << "no value";
  EXPECT_EQ(t, "");

  DWORD v = 0x1E;
  Put(HKEY_CURRENT_USER, kTestKey, "Dword", REG_DWORD, &v, sizeof v);
  EXPECT_TRUE(ReadKeyText(HKEY_CURRENT_USER, kTestKey, "Dword", t));
  EXPECT_EQ(t, "&h1E");

  Put(HKEY_CURRENT_USER, kTestKey, "NoNul", REG_SZ, "abc", 3);
  EXPECT_TRUE(ReadKeyText(HKEY_CURRENT_USER, kTestKey, "NoNul", t));
  EXPECT_EQ(t, "abc");

  Put(HKEY_CURRENT_USER, kTestKey, "Empty", REG_SZ, "", 0);
  EXPECT_TRUE(ReadKeyText(HKEY_CURRENT_USER, kTestKey, "Empty", t));
  EXPECT_EQ(t, "");

  t = "kept";
  Put(HKEY_CURRENT_USER, kTestKey, "Binary", REG_BINARY, "\x01\x02", 2);
  EXPECT_TRUE(ReadKeyText(HKEY_CURRENT_USER, kTestKey, "Binary", t));
  EXPECT_EQ(t, "kept") << "another type leaves the caller's text";

  PutText("Long", std::string(1024, 'x'));  // 1025 bytes with the NUL
  EXPECT_FALSE(ReadKeyText(HKEY_CURRENT_USER, kTestKey, "Long", t));
  EXPECT_EQ(t, "");
  // 1023 characters plus the NUL make 1024 bytes and read back whole. The limit therefore lies
  // between 1024 and 1025 stored bytes.
  PutText("Fits", std::string(1023, 'y'));
  EXPECT_TRUE(ReadKeyText(HKEY_CURRENT_USER, kTestKey, "Fits", t));
  EXPECT_EQ(t, std::string(1023, 'y'));
}

// WriteKeyText takes the text by reference and turns an empty text into one blank, both in the
// caller's string and in the registry (" " plus NUL, two bytes).
TEST_F(Store, WriteKeyTextNeverWritesAnEmptyValue) {
  std::string t;
  EXPECT_TRUE(WriteKeyText(HKEY_CURRENT_USER, kTestKey, "Voir", t));
  EXPECT_EQ(t, " ") << "the caller's text changes too";
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kTestKey, "Voir"), std::string(" \0", 2));
  t = "oui";
  EXPECT_TRUE(WriteKeyText(HKEY_CURRENT_USER, kTestKey, "Voir", t));
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kTestKey, "Voir"), std::string("oui\0", 4));
}

// With true, the value is read from "Software\Talvin\<sub-key>" under HKEY_LOCAL_MACHINE, and a
// missing value gives nullopt. The write path here ends in a backslash, yet the read still finds
// the value.
TEST_F(Store, ReadAppTextAndWriteValueText) {
  EXPECT_EQ(ReadAppText("Pellow", "Talvin", true), std::nullopt);
  EXPECT_EQ(WriteValueText(HKEY_LOCAL_MACHINE, "Software\\Talvin\\Talvin\\", "Pellow", "41"), ERROR_SUCCESS);
  EXPECT_EQ(ReadAppText("Pellow", "Talvin", true), "41");
  // Leading blanks and backslashes of the sub-key are dropped.
  EXPECT_EQ(ReadAppText("Pellow", " \\ \\Talvin", true), "41");
  EXPECT_EQ(ReadAppText("Pellow", "Talvin", false), std::nullopt) << "per-user root without the marker";

  // No sub-key, or one of blanks and backslashes only: the program's own name.
  WriteValueText(HKEY_CURRENT_USER, "Software\\Talvin\\" + ProgramName(), "Own", "yes");
  EXPECT_EQ(ReadAppText("Own"), "yes");
  EXPECT_EQ(ReadAppText("Own", " \\\\ "), "yes");

  // Unlike WriteKeyText, WriteValueText stores an empty text as the NUL alone, one byte, and it
  // reads back as "".
  EXPECT_EQ(WriteValueText(HKEY_LOCAL_MACHINE, "Software\\Talvin\\Talvin", "Empty", ""), ERROR_SUCCESS);
  EXPECT_EQ(Raw(HKEY_LOCAL_MACHINE, "Software\\Talvin\\Talvin", "Empty"), std::string("\0", 1));
  EXPECT_EQ(ReadAppText("Empty", "Talvin", true), "");

  DWORD v = 3;
  Put(HKEY_LOCAL_MACHINE, "Software\\Talvin\\Talvin", "Dword", REG_DWORD, &v, sizeof v);
  // A value that is not text yields kNotTextMessage, not nullopt.
  EXPECT_EQ(ReadAppText("Dword", "Talvin", true), kNotTextMessage);
}

// A key that cannot be created fails the write, and says so to the debugger;
// a write that works says nothing.
TEST_F(Store, AKeyThatCannotBeCreatedFailsTheWriteAndIsTold) {
  const HKEY no_root = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x7FFF1234));  // no key, open or predefined
  {
    // Each block makes its own catcher, so messages from one case cannot satisfy the next. The
    // ASSERT makes sure the Saw checks are only trusted when the catcher is actually listening.
    testing::DebugOutputCatcher debug;
    ASSERT_TRUE(debug.installed());
    std::string t = "oui";
    EXPECT_FALSE(WriteKeyText(no_root, kTestKey, "Voir", t));
    EXPECT_TRUE(debug.Saw(std::string("cannot create the registry key \"") + kTestKey)) << debug.Describe();
  }
  {
    testing::DebugOutputCatcher debug;
    EXPECT_NE(WriteValueText(no_root, "Software\\Talvin\\Talvin", "Pellow", "41"), ERROR_SUCCESS);
    EXPECT_TRUE(debug.Saw("cannot create the registry key \"Software\\Talvin\\Talvin")) << debug.Describe();
  }
  {
    testing::DebugOutputCatcher debug;
    std::string t = "oui";
    EXPECT_TRUE(WriteKeyText(HKEY_CURRENT_USER, kTestKey, "Voir", t));
    EXPECT_EQ(WriteValueText(HKEY_CURRENT_USER, kTestKey, "Other", "1"), ERROR_SUCCESS);
    // Nothing was caught, so neither successful write reports anything.
    EXPECT_TRUE(debug.seen().empty()) << debug.Describe();
  }
}

// SetUp has already cleared the key, so every field here comes from LoadSettings' defaults.
TEST_F(Store, FreshSystemLoadsTheDefaults) {
  const SettingsRecord settings = LoadSettings();
  EXPECT_EQ(settings.SpriteCount, 8);
  EXPECT_EQ(settings.RefreshRate, 100);
  EXPECT_EQ(settings.SpriteSize, 25);
  EXPECT_EQ(settings.SpriteSpeed, 1);
  EXPECT_TRUE(settings.SizeRandom);
  EXPECT_FALSE(settings.TracersOn || settings.RateRandom || settings.SpeedRandom || settings.Blank ||
               settings.PassActif);
  EXPECT_EQ(settings.PassMot, "");
  EXPECT_EQ(settings.gidb_bitmap, 101);
}

// Saving the defaults writes every field as text: numbers in decimal, flags as "TRUE" or "FALSE",
// and the empty password as one blank (WriteKeyText's rule). Each value ends with a NUL.
TEST_F(Store, SaveWritesEveryValueAndLoadReadsItBack) {
  const SettingsRecord loaded = LoadSettings();
  SaveSettings(loaded);
  // clang-format off
  const std::pair<const char*, const char*> fresh[] = {
      {"SpriteCount", "8"}, {"TracersOn", "FALSE"},  {"RefreshRate", "100"}, {"RateRandom", "FALSE"},
      {"SpriteSize", "25"}, {"SizeRandom", "TRUE"},  {"SpriteSpeed", "1"},   {"SpeedRandom", "FALSE"},
      {"Blank", "FALSE"},   {"PassActif", "FALSE"}, {"PassMot", " "},       {"gidb_bitmap", "101"},
  };
  // clang-format on
  for (auto [name, text] : fresh) EXPECT_EQ(Raw(HKEY_CURRENT_USER, kTestKey, name), std::string(text) + '\0') << name;

  // SpriteCount 30 and SpriteSize 150 are the caps shown in LoadAppliesTheRangeRules, so this
  // round trip also checks that values equal to a cap are kept as they are.
  SettingsRecord changed = loaded;
  changed.SpriteCount = 30;
  changed.TracersOn = true;
  changed.RefreshRate = 1;
  changed.SizeRandom = false;
  changed.SpriteSize = 150;
  changed.PassActif = true;
  // Scrambles to a blank at both ends: kept all the same.
  changed.PassMot = std::string(
      "\xCE"
      "ab\xC8",
      4);
  changed.gidb_bitmap = 103;
  SaveSettings(changed);
  // The stored PassMot is the encoded form, and LoadSettings must turn it back into the same four
  // bytes. The whole-record comparison relies on SettingsRecord's operator==.
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kTestKey, "PassMot"), EncodePassword(changed.PassMot) + '\0');
  EXPECT_EQ(LoadSettings(), changed);
}

// Numbers out of range are capped, not rejected: "99999999999" gives 30 and "400" gives 150.
// Lower-case "true" reads as false. A bitmap of 7 falls back to 101.
TEST_F(Store, LoadAppliesTheRangeRules) {
  PutText("SpriteCount", "99999999999");
  PutText("SpriteSize", "400");
  PutText("TracersOn", "true");
  PutText("SizeRandom", "FALSE");
  PutText("gidb_bitmap", "7");
  const SettingsRecord settings = LoadSettings();
  EXPECT_EQ(settings.SpriteCount, 30);
  EXPECT_EQ(settings.SpriteSize, 150);
  EXPECT_FALSE(settings.TracersOn);
  EXPECT_FALSE(settings.SizeRandom);
  EXPECT_EQ(settings.gidb_bitmap, 101);
}

// Arming writes the quoted path of ProgramName().scr in ProgramFolder() to HKEY_LOCAL_MACHINE's
// RunOnce and sets Voir to "oui". Disarming leaves the value in place but empty (a lone NUL) and
// sets Voir to "non".
TEST_F(Store, GuardArmsAndDisarms) {
  SetStartupGuard(true);
  const std::string cmd = Raw(HKEY_LOCAL_MACHINE, kRunOnceKey, kGuardValue);
  EXPECT_EQ(cmd, "\"" + ProgramFolder() + "\\" + ProgramName() + ".scr\"" + '\0');
  // Folder and name must be joined by exactly one backslash.
  EXPECT_EQ(cmd.find("\\\\"), std::string::npos);
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kRunOnceKey, kGuardValue), "<missing>") << "the machine took it";
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kTestKey, "Voir"), std::string("oui\0", 4));

  SetStartupGuard(false);
  EXPECT_EQ(Raw(HKEY_LOCAL_MACHINE, kRunOnceKey, kGuardValue), std::string("\0", 1)) << "emptied, not deleted";
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kTestKey, "Voir"), std::string("non\0", 4));
}

// A process that is not elevated may not write under HKEY_LOCAL_MACHINE. Wine
// enforces no registry permissions, so this entry refuses those writes itself.
class MachineRefused : public RunOnceEntry {
 public:
  // Only HKEY_LOCAL_MACHINE is refused. Any other root goes through RunOnceEntry's own Write, so
  // the user's entry really lands in the registry.
  LONG Write(HKEY root, const std::string& command) override {
    if (root == HKEY_LOCAL_MACHINE) return ERROR_ACCESS_DENIED;
    return RunOnceEntry::Write(root, command);
  }
  LONG Remove(HKEY root) override {
    if (root == HKEY_LOCAL_MACHINE) return ERROR_ACCESS_DENIED;
    return RunOnceEntry::Remove(root);
  }
};

// When the machine's write fails, the guard falls back to the user's RunOnce with the same value
// name and command. Disarming there deletes the value outright, whereas the machine's value is
// only emptied.
TEST_F(Store, GuardGoesToTheUsersRunOnceWhenTheMachineRefuses) {
  MachineRefused run_once;
  SetStartupGuard(true, run_once);
  EXPECT_EQ(Raw(HKEY_LOCAL_MACHINE, kRunOnceKey, kGuardValue), "<missing>");
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kRunOnceKey, kGuardValue),
            "\"" + ProgramFolder() + "\\" + ProgramName() + ".scr\"" + '\0')
      << "same value name and command, run at the user's next logon";
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kTestKey, "Voir"), std::string("oui\0", 4));

  SetStartupGuard(false, run_once);
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kRunOnceKey, kGuardValue), "<missing>") << "nothing left to run at logon";
  EXPECT_EQ(Raw(HKEY_LOCAL_MACHINE, kRunOnceKey, kGuardValue), "<missing>");
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kTestKey, "Voir"), std::string("non\0", 4));
}

// One disarm through the default entry both empties the machine's value and deletes the user's.
// Disarming therefore tries both roots, whichever one the last arming used.
TEST_F(Store, DisarmingClearsWhicheverEntryHoldsTheGuard) {
  // Armed once by an elevated run (the machine's entry), once by a plain one
  // (the user's): the right password clears both.
  MachineRefused refused;
  SetStartupGuard(true);
  SetStartupGuard(true, refused);
  const std::string cmd = StartupGuardCommand() + '\0';
  ASSERT_EQ(Raw(HKEY_LOCAL_MACHINE, kRunOnceKey, kGuardValue), cmd);
  ASSERT_EQ(Raw(HKEY_CURRENT_USER, kRunOnceKey, kGuardValue), cmd);
  SetStartupGuard(false);
  EXPECT_EQ(Raw(HKEY_LOCAL_MACHINE, kRunOnceKey, kGuardValue), std::string("\0", 1));
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kRunOnceKey, kGuardValue), "<missing>");
}

// Gives Unique the handle type and its close function, so the hook is removed when its UniqueHook
// goes out of scope.
struct HookTraits {
  using type = HHOOK;
  static void close(HHOOK h) { ::UnhookWindowsHookEx(h); }
};
using UniqueHook = Unique<HookTraits>;

// Refuses to create the saver window, as a system short of resources would.
LRESULT CALLBACK RefuseSaverWindow(int code, WPARAM wp, LPARAM lp) {
  // A CBT hook is called before each window is created on this thread. Returning nonzero for
  // HCBT_CREATEWND stops the creation, but only for the "PellowSaver" class; every other event
  // passes on.
  if (code == HCBT_CREATEWND) {
    wchar_t cls[64] = {};
    ::GetClassNameW(reinterpret_cast<HWND>(wp), cls, 64);
    if (std::wcscmp(cls, L"PellowSaver") == 0) return 1;
  }
  return ::CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(Store, AFullScreenStartWithoutItsWindowLeavesNothingArmed) {
  PutText("PassActif", "TRUE");
  PutText("PassMot", EncodePassword("Pellow7"));
  {
    // The hook covers this thread only. StartUp must therefore create its window on this thread
    // for the refusal to reach it, and the enclosing braces unhook before the checks run.
    UniqueHook hook(::SetWindowsHookExW(WH_CBT, RefuseSaverWindow, nullptr, ::GetCurrentThreadId()));
    ASSERT_TRUE(hook);
    StartUp("/s");
  }
  EXPECT_EQ(::FindWindowW(L"PellowSaver", nullptr), nullptr);
  // The password made the start arm the guard, yet with no window nothing is left armed in either
  // root, and Voir reads "non".
  EXPECT_EQ(Raw(HKEY_LOCAL_MACHINE, kRunOnceKey, kGuardValue), std::string("\0", 1));
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kRunOnceKey, kGuardValue), "<missing>");
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kTestKey, "Voir"), std::string("non\0", 4));
  // Starting at TRUE makes the check fail if the query never writes the result.
  BOOL running = TRUE;
  ::SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
  EXPECT_FALSE(running) << "the system is not left believing a saver runs";
}

// A missing Violation counts as zero, so the first call stores "1". The count never goes past
// 32767: a stored 32767 stays 32767.
TEST_F(Store, IntrusionCountGoesUpByOne) {
  RecordIntrusion();
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kTestKey, "Violation"), std::string("1\0", 2));
  RecordIntrusion();
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kTestKey, "Violation"), std::string("2\0", 2));
  PutText("Violation", "32767");
  RecordIntrusion();
  EXPECT_EQ(Raw(HKEY_CURRENT_USER, kTestKey, "Violation"), std::string("32767\0", 6));
}

}  // namespace
}  // namespace pellow
