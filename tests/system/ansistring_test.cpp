#include <gtest/gtest.h>

#include "platform/system/ansistring.h"
#include "platform/system/sysutils.h"

using System::AnsiString;

TEST(AnsiString, ConvertsWindows1252ToUtf8AndBack) {
    struct Case { const char* cp1252; const char* utf8; };
    const Case cases[] = {
        {"M\xFChle", "M\xC3\xBChle"},
        {"Stra\xDF" "e", "Stra\xC3\x9F" "e"},
        {"\x80 5", "\xE2\x82\xAC 5"},          // the euro sign sits in 0x80..0x9F
        {"Hilfe \xFC" "ber ...", "Hilfe \xC3\xBC" "ber ..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiString(c.cp1252).ToUtf8(), c.utf8) << c.cp1252;
        EXPECT_EQ(AnsiString::FromUtf8(c.utf8), AnsiString(c.cp1252)) << c.utf8;
    }
}

TEST(AnsiString, UnmappableAndMalformedTextDegrades) {
    EXPECT_EQ(AnsiString("\x81").ToUtf8(), "\xEF\xBF\xBD");
    EXPECT_EQ(AnsiString::FromUtf8("\xE2\x98\x83"), AnsiString("?"));   // a snowman
    EXPECT_EQ(AnsiString::FromUtf8("a\xC3"), AnsiString("a?"));          // cut sequence
}

TEST(AnsiString, ComparisonRespectsLetterCase) {
    EXPECT_NE(AnsiString("Taste"), AnsiString("TASTE"));
    EXPECT_EQ(AnsiString("Z\xE4hler: ") + System::IntToStr(10), AnsiString("Z\xE4hler: 10"));
}

TEST(IntToStr, PlainDecimal) {
    EXPECT_EQ(System::IntToStr(0), AnsiString("0"));
    EXPECT_EQ(System::IntToStr(-7), AnsiString("-7"));
    EXPECT_EQ(System::IntToStr(2147483647), AnsiString("2147483647"));
}
