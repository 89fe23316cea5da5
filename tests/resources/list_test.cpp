#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "tests/resources/readers.h"

using namespace ResTest;

namespace {

struct TEntry {
  std::string Type, File;
};

std::map<std::string, TEntry> ReadList() {
  const TBytes b = ReadResource("resources.list");
  std::istringstream in(std::string(b.begin(), b.end()));
  std::map<std::string, TEntry> entries;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, extra;
    TEntry e;
    fields >> name >> e.Type >> e.File;
    EXPECT_FALSE(e.File.empty()) << line;
    EXPECT_FALSE(fields >> extra) << "trailing text: " << line;
    EXPECT_TRUE(entries.emplace(name, e).second) << "listed twice: " << name;
  }
  return entries;
}

TEST(ResourceList, NamesEveryResourceWithItsTypeAndAFileOfThatKind) {
  const std::map<std::string, TEntry> entries = ReadList();
  const std::map<std::string, std::string> want = {
      {"Background", "BITMAP"}, {"Hamster", "BITMAP"},    {"HamsterInv", "BITMAP"}, {"Tod", "BITMAP"},
      {"TodInv", "BITMAP"},     {"Cross", "CURSOR"},      {"MAINICON", "ICON"},     {"Schuss", "WAVEFILE"},
      {"TreffSchuss", "WAVEFILE"}, {"Sieger", "WAVEFILE"}};
  ASSERT_EQ(entries.size(), want.size());
  for (const auto& [name, type] : want) {
    ASSERT_TRUE(entries.count(name)) << name;
    const TEntry& e = entries.at(name);
    EXPECT_EQ(e.Type, type) << name;
    const TBytes b = ReadResource(e.File);
    ASSERT_GE(b.size(), 12u) << e.File;
    if (type == "BITMAP") { EXPECT_TRUE(b[0] == 'B' && b[1] == 'M') << e.File; }
    if (type == "CURSOR") { EXPECT_EQ(Le(b, 0, 4), 0x00020000u) << e.File; }
    if (type == "ICON") { EXPECT_EQ(Le(b, 0, 4), 0x00010000u) << e.File; }
    if (type == "WAVEFILE") { EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE") << e.File; }
  }
}

}  // namespace
