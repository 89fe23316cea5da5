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

// The same answer in every locale: only the code page's own letter pairs fold.
TEST(SameText, FoldsTheLetterPairsOfWindows1252) {
    const struct {
        const char* a;
        const char* b;
        int order;   // sign of CompareText
    } cases[] = {
        {"TreffSchuss", "TREFFSCHUSS", 0},
        {"Sch\xFCsse", "SCH\xDCSSE", 0},          // u and U with diaeresis
        {"\xE0\xFE", "\xC0\xDE", 0},            // the first and last accented pair
        {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F", 0},   // S, OE, Z with caron, Y with diaeresis
        {"\xD7", "\xF7", -1},                     // multiplication and division signs are no letters
        {"\xDF", "\xFF", -1},                     // sharp s has no capital here
        {"Back", "background", -1},               // a prefix comes first
        {"[", "a", -1},                           // ordered as the small letters
        {"A", "[", 1},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        const int got = System::CompareText(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(System::SameText(c.a, c.b), c.order == 0) << c.a << " / " << c.b;
        const int back = System::CompareText(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.order) << c.b << " / " << c.a;
    }
}

TEST(IntToStr, PlainDecimal) {
    EXPECT_EQ(System::IntToStr(0), AnsiString("0"));
    EXPECT_EQ(System::IntToStr(-7), AnsiString("-7"));
    EXPECT_EQ(System::IntToStr(2147483647), AnsiString("2147483647"));
}
