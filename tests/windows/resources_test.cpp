#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/windows/resources.h"

namespace {

std::vector<unsigned char> FixtureBytes(const std::string& name) {
    std::ifstream in(std::string(FIXTURE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> Bytes(const ResourceData& data) {
    return {data.bytes.begin(), data.bytes.end()};
}

TEST(Resources, NamesAndTypesAreFoundWithoutRegardToCase) {
    const auto expected = FixtureBytes("sound.bin");
    ASSERT_FALSE(expected.empty());
    for (const auto& [type, name] : {std::pair{"WAVEFILE", "ClickSound"}, std::pair{"wavefile", "CLICKSOUND"},
                                     std::pair{"WaveFile", "clicksound"}}) {
        const ResourceData found = FindModuleResource(HInstance, type, name);
        EXPECT_TRUE(found.found) << type << " " << name;
        EXPECT_EQ(Bytes(found), expected) << type << " " << name;
    }
}

TEST(Resources, AMissingResourceIsReportedNotFound) {
    for (const auto& [type, name] : {std::pair{"WAVEFILE", "Fanfare"}, std::pair{"BITMAP", "ClickSound"},
                                     std::pair{"WAVEFILE", "ClickSoun"}}) {
        const ResourceData found = FindModuleResource(HInstance, type, name);
        EXPECT_FALSE(found.found) << type << " " << name;
        EXPECT_TRUE(found.bytes.empty());
    }
    EXPECT_FALSE(FindModuleResource(nullptr, RT_BITMAP, "Pic").found) << "another module";
}

TEST(Resources, ABitmapIsStoredWithoutItsFileHeader) {
    const auto file = FixtureBytes("tiny.bmp");
    ASSERT_GT(file.size(), 14u);
    const ResourceData found = FindModuleResource(HInstance, RT_BITMAP, "pic");
    ASSERT_TRUE(found.found);
    EXPECT_EQ(Bytes(found), std::vector<unsigned char>(file.begin() + 14, file.end()));
    EXPECT_EQ(found.bytes[0], 40) << "starts with the BITMAPINFOHEADER";
}

}  // namespace
