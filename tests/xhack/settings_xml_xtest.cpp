// pellow.xml, the page XScreenSaver's settings show: every option it writes
// is one the program takes, with the same ranges and defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "xhack/options.h"

namespace pellow {
namespace {

using Attributes = std::map<std::string, std::string>;

// Every element of the given name with its attributes.
std::vector<Attributes> Elements(const std::string& xml, const std::string& name) {
  std::vector<Attributes> out;
  const std::regex element("<" + name + R"(\s([^>]*?)/?>)");
  const std::regex attribute(R"(([-_a-zA-Z]+)="([^"]*)\")");
  for (auto e = std::sregex_iterator(xml.begin(), xml.end(), element); e != std::sregex_iterator(); ++e) {
    Attributes a;
    const std::string body = (*e)[1];
    for (auto i = std::sregex_iterator(body.begin(), body.end(), attribute); i != std::sregex_iterator(); ++i)
      a[(*i)[1]] = (*i)[2];
    out.push_back(a);
  }
  return out;
}

// The words of an arg attribute, "%" replaced by `value`.
std::vector<std::string> Words(const std::string& arg, const std::string& value = "") {
  std::vector<std::string> words;
  std::istringstream in(arg);
  for (std::string w; in >> w;) words.push_back(w == "%" ? value : w);
  return words;
}

std::optional<HackOptions> Parse(const std::vector<std::string>& words) {
  const std::vector<std::string_view> args(words.begin(), words.end());
  std::string error;
  auto o = ParseHackOptions(args, error);
  EXPECT_TRUE(o) << error;
  return o;
}

class SettingsXml : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(PELLOW_XHACK_XML);
    ASSERT_TRUE(in) << PELLOW_XHACK_XML;
    std::stringstream s;
    s << in.rdbuf();
    xml = s.str();
  }
  std::string xml;
};

TEST_F(SettingsXml, ItNamesTheProgramAndStartsItOnTheDaemonsWindow) {
  const auto saver = Elements(xml, "screensaver");
  ASSERT_EQ(saver.size(), 1u);
  EXPECT_EQ(saver[0].at("name"), "pellow");
  const auto command = Elements(xml, "command");
  ASSERT_EQ(command.size(), 1u);
  const auto o = Parse(Words(command[0].at("arg")));
  ASSERT_TRUE(o);
  EXPECT_EQ(o->target, HackTarget::Root);
}

TEST_F(SettingsXml, EveryNumberHasTheSettingsRangeAndDefault) {
  // The field each option sets.
  const std::map<std::string, int32_t SettingsRecord::*> fields = {{"--count", &SettingsRecord::SpriteCount},
                                                                   {"--size", &SettingsRecord::SpriteSize},
                                                                   {"--speed", &SettingsRecord::SpriteSpeed},
                                                                   {"--rate", &SettingsRecord::RefreshRate}};
  const auto numbers = Elements(xml, "number");
  ASSERT_EQ(numbers.size(), fields.size());
  const SettingsRecord defaults = DefaultHackSettings();
  for (const Attributes& n : numbers) {
    const std::string option = Words(n.at("arg"))[0];
    ASSERT_TRUE(fields.count(option)) << option;
    const auto field = fields.at(option);
    const int low = std::stoi(n.at("low")), high = std::stoi(n.at("high"));
    // Both ends are kept as they are, and nothing beyond them is.
    EXPECT_EQ(Parse(Words(n.at("arg"), n.at("low")))->settings.*field, low) << option;
    EXPECT_EQ(Parse(Words(n.at("arg"), n.at("high")))->settings.*field, high) << option;
    EXPECT_NE(Parse(Words(n.at("arg"), std::to_string(low - 1)))->settings.*field, low - 1) << option;
    EXPECT_EQ(Parse(Words(n.at("arg"), std::to_string(high + 1)))->settings.*field, high) << option;
    // XScreenSaver leaves out an option at its default: the program must then
    // get that very value.
    EXPECT_EQ(defaults.*field, std::stoi(n.at("default"))) << option;
  }
}

TEST_F(SettingsXml, EveryBoxAndChoiceWritesAnOptionTheProgramTakes) {
  const SettingsRecord defaults = DefaultHackSettings();
  int seen = 0;
  for (const std::string kind : {"boolean", "option"}) {
    for (const Attributes& b : Elements(xml, kind)) {
      for (const std::string which : {"arg-set", "arg-unset"}) {
        if (!b.count(which)) continue;
        const auto o = Parse(Words(b.at(which)));
        ASSERT_TRUE(o) << b.at(which);
        // Each one changes something from the defaults (a box left at its
        // default writes nothing).
        EXPECT_TRUE(!(o->settings == defaults) || o->fps) << b.at(which);
        ++seen;
      }
    }
  }
  EXPECT_EQ(seen, 8);  // tracers, blank, the three random boxes, two logos, fps
  // The size's random box is on by default, as the stored setting is.
  EXPECT_TRUE(defaults.SizeRandom);
  EXPECT_FALSE(Parse({"--no-random-size"})->settings.SizeRandom);
}

}  // namespace
}  // namespace pellow
