#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "formfixture.h"
#include "tools/dfmconv/formtext.h"

namespace {

// The bytes of one property's value, after "object A: T\n  P = ".
std::vector<unsigned char> ValueBytes(const std::string& value) {
    const auto all = Binary("object A: T\n  P = " + value + "\nend\n");
    const std::size_t start = 4 + 2 + 2 + 2;   // signature, "T", "A", "P"
    return std::vector<unsigned char>(all.begin() + start, all.end() - 2);   // minus both end markers
}

struct ValueCase {
    const char* name;
    std::string text;
    std::vector<unsigned char> bytes;
};

const ValueCase ValueCases[] = {
    {"Int8", "-128", {2, 0x80}},
    {"Int8Top", "127", {2, 0x7F}},
    {"Int16", "128", {3, 0x80, 0x00}},
    {"Int16Negative", "-11000", {3, 0x08, 0xD5}},
    {"Int32", "32768", {4, 0x00, 0x80, 0x00, 0x00}},
    {"Int32Min", "-2147483648", {4, 0x00, 0x00, 0x00, 0x80}},
    {"String", "'it''s'", {6, 4, 'i', 't', '\'', 's'}},
    {"Concatenation", "'Sch' + #252 +\n    'sse'", {6, 7, 'S', 'c', 'h', 0xFC, 's', 's', 'e'}},
    {"AdjacentEscapes", "'a'#13#10'b'", {6, 4, 'a', 13, 10, 'b'}},
    {"EmptyString", "''", {6, 0}},
    {"Ident", "poScreenCenter", {7, 14, 'p', 'o', 'S', 'c', 'r', 'e', 'e', 'n', 'C', 'e', 'n', 't', 'e', 'r'}},
    {"True", "True", {9}},
    {"False", "false", {8}},
    {"Nil", "nil", {13}},
    {"Set", "[a, bc]", {11, 1, 'a', 2, 'b', 'c', 0}},
    {"EmptySet", "[]", {11, 0}},
    {"Hex", "{ 0A0b\n  FF }", {10, 3, 0, 0, 0, 0x0A, 0x0B, 0xFF}},
    {"HexFromALetter", "{AB}", {10, 1, 0, 0, 0, 0xAB}},
    {"EmptyHex", "{}", {10, 0, 0, 0, 0}},
};

class ConverterValue : public testing::TestWithParam<ValueCase> {};

TEST_P(ConverterValue, WritesTheSmallestEncoding) { EXPECT_EQ(ValueBytes(GetParam().text), GetParam().bytes); }

INSTANTIATE_TEST_SUITE_P(Cases, ConverterValue, testing::ValuesIn(ValueCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(Converter, LongStringBecomesLString) {
    const auto bytes = ValueBytes("'" + std::string(300, 'x') + "'");
    ASSERT_EQ(bytes.size(), 5u + 300u);
    EXPECT_EQ(bytes[0], 12);
    EXPECT_EQ(bytes[1] + 256 * bytes[2], 300);
}

TEST(Converter, EmbedsANamedFileByteForByte) {
    const auto folder = std::filesystem::temp_directory_path() / ("dfmconv_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "pictures");
    const std::string content("BM\0\x01\xFF", 5);
    std::ofstream(folder / "pictures" / "x.bmp", std::ios::binary) << content;
    const auto all = DfmConv::ConvertFormText("object A: T\n  P = {file 'pictures/x.bmp'}\nend\n", "a.dfm", folder);
    std::filesystem::remove_all(folder);
    const std::vector<unsigned char> value(all.begin() + 10, all.end() - 2);
    EXPECT_EQ(value, (std::vector<unsigned char>{10, 5, 0, 0, 0, 'B', 'M', 0, 1, 0xFF}));
}

struct ErrorCase {
    const char* name;
    std::string text;
    std::string message;
};

// Objects nested count deep inside the root.
std::string Nested(int count) {
    std::string text;
    for (int i = 0; i <= count; ++i) text += "object A" + std::to_string(i) + ": T\n";
    for (int i = 0; i <= count; ++i) text += "end\n";
    return text;
}

const ErrorCase ErrorCases[] = {
    {"MissingEnd", "object A: T\n  P = 1\n", "test.dfm:3: expected a property, 'object' or 'end'"},
    {"MissingColon", "object A T\nend\n", "test.dfm:1: expected ':'"},
    {"NotObject", "thing A: T\nend\n", "test.dfm:1: expected 'object', found 'thing'"},
    {"Inherited", "inherited A: T\nend\n", "'inherited' objects are not supported"},
    {"MissingValue", "object A: T\n  P =\nend\n", "expected a property, 'object' or 'end'"},
    {"UnterminatedString", "object A: T\n  P = 'abc\nend\n", "test.dfm:2: unterminated string"},
    {"CodeTooLarge", "object A: T\n  P = #256\nend\n", "test.dfm:2: character code above 255"},
    {"DanglingPlus", "object A: T\n  P = 'a' +\nend\n", "test.dfm:3: expected a string after '+'"},
    {"NonAscii", "object A: T\n  P = 'Sch\xC3\xBCsse'\nend\n", "non-ASCII character"},
    {"IntegerTooLarge", "object A: T\n  P = 2147483648\nend\n", "test.dfm:2: integer out of the 32-bit range"},
    {"Float", "object A: T\n  P = 1.5\nend\n", "floating-point values are not supported"},
    {"OddHex", "object A: T\n  P = { ABC }\nend\n", "test.dfm:2: odd number of hexadecimal digits"},
    {"BadHex", "object A: T\n  P = { AZ }\nend\n", "'Z' in a binary block"},
    {"MissingFile", "object A: T\n  P = {file 'nope.bmp'}\nend\n", "test.dfm:2: cannot read"},
    {"FolderForFile", "object A: T\n  P = {file '.'}\nend\n", "test.dfm:2: cannot read"},
    {"UnclosedSet", "object A: T\n  P = [a, b\nend\n", "expected ','"},
    {"PropertyAfterChild", "object A: T\n  object B: T\n  end\n  P = 1\nend\n", "test.dfm:4: property 'P' after a child object"},
    {"TrailingText", "object A: T\nend\nend\n", "test.dfm:3: text after the final 'end'"},
    {"UnexpectedCharacter", "object A: T\n  P = ?\nend\n", "unexpected '?' where a value belongs"},
    {"NestedTooDeeply", Nested(100000), "test.dfm:66: objects nested too deeply"},
};

class ConverterError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ConverterError, NamesFileLineAndProblem) {
    try {
        Binary(GetParam().text);
        FAIL() << "no error";
    } catch (const DfmConv::TFormTextError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos)
            << "expected: " << GetParam().message << "\ngot: " << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConverterError, testing::ValuesIn(ErrorCases),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
