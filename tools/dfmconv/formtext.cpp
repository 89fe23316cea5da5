#include "formtext.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/classes/valuetype.h"

namespace DfmConv {

namespace {

// Deeper nesting than any form needs; it keeps damaged text off the stack's end.
constexpr int MaxDepth = 64;

class TConverter {
public:
    TConverter(std::string_view text, const std::string& sourceName, const std::filesystem::path& folder)
        : FText(text), FSource(sourceName), FFolder(folder) {}

    std::vector<unsigned char> Convert() {
        FOut.assign(std::begin(Classes::FilerSignature), std::end(Classes::FilerSignature));
        SkipSpace();
        ReadObject(0);
        SkipSpace();
        if (FPos < FText.size()) Fail("text after the final 'end'");
        return std::move(FOut);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw TFormTextError(FSource + ":" + std::to_string(FLine) + ": " + what);
    }

    bool AtEnd() const { return FPos >= FText.size(); }
    char Peek() const { return AtEnd() ? '\0' : FText[FPos]; }

    void SkipSpace() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek()))) {
            if (Peek() == '\n') ++FLine;
            ++FPos;
        }
    }

    void Expect(char c) {
        SkipSpace();
        if (Peek() != c) Fail(std::string("expected '") + c + "'");
        ++FPos;
    }

    static bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool IsIdentChar(char c) { return IsIdentStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

    // dotted allows "Font.Height".
    std::string ReadIdent(const char* what, bool dotted = false) {
        SkipSpace();
        if (!IsIdentStart(Peek())) Fail(std::string("expected ") + what);
        const std::size_t start = FPos;
        while (!AtEnd() && (IsIdentChar(Peek()) || (dotted && Peek() == '.' && FPos + 1 < FText.size() &&
                                                    IsIdentStart(FText[FPos + 1]))))
            ++FPos;
        return std::string(FText.substr(start, FPos - start));
    }

    static bool Same(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }

    void Byte(unsigned char b) { FOut.push_back(b); }
    void Int32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<unsigned char>(v >> (8 * i)));
    }
    void ShortString(const std::string& s, const char* what) {
        if (s.size() > 255) Fail(std::string(what) + " longer than 255 bytes");
        Byte(static_cast<unsigned char>(s.size()));
        FOut.insert(FOut.end(), s.begin(), s.end());
    }

    void ReadObject(int depth) {
        if (depth > MaxDepth) Fail("objects nested too deeply");
        const std::string keyword = ReadIdent("'object'");
        if (Same(keyword, "inherited") || Same(keyword, "inline")) Fail("'" + keyword + "' objects are not supported");
        if (!Same(keyword, "object")) Fail("expected 'object', found '" + keyword + "'");
        const std::string name = ReadIdent("an object name");
        Expect(':');
        const std::string className = ReadIdent("a class name");
        ShortString(className, "class name");
        ShortString(name, "object name");
        // Properties up to the first child or 'end'.
        for (;;) {
            SkipSpace();
            const std::size_t mark = FPos;
            const std::string word = ReadIdent("a property, 'object' or 'end'", true);
            if (Same(word, "object") || Same(word, "inherited") || Same(word, "inline") || Same(word, "end")) {
                FPos = mark;
                break;
            }
            ShortString(word, "property name");
            Expect('=');
            ReadValue();
        }
        Byte(0);
        for (;;) {
            SkipSpace();
            const std::size_t mark = FPos;
            const std::string word = ReadIdent("'object' or 'end'");
            if (Same(word, "end")) break;
            if (!Same(word, "object") && !Same(word, "inherited") && !Same(word, "inline"))
                Fail("property '" + word + "' after a child object");
            FPos = mark;
            ReadObject(depth + 1);
        }
        Byte(0);
    }

    void ReadValue() {
        SkipSpace();
        const char c = Peek();
        if (c == '\'' || c == '#') return ReadString();
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return ReadInteger();
        if (c == '[') return ReadSet();
        if (c == '{') return ReadBinary();
        if (IsIdentStart(c)) {
            const std::string ident = ReadIdent("a value");
            if (Same(ident, "True")) return Byte(Classes::vaTrue);
            if (Same(ident, "False")) return Byte(Classes::vaFalse);
            if (Same(ident, "nil")) return Byte(Classes::vaNil);
            Byte(Classes::vaIdent);
            return ShortString(ident, "identifier");
        }
        if (AtEnd()) Fail("expected a value, found the end of the file");
        Fail(std::string("unexpected '") + c + "' where a value belongs");
    }

    void ReadInteger() {
        const bool negative = Peek() == '-';
        if (negative) ++FPos;
        if (!std::isdigit(static_cast<unsigned char>(Peek()))) Fail("expected digits after '-'");
        std::int64_t value = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            value = value * 10 + (Peek() - '0');
            if (value > std::int64_t{1} << 32) Fail("integer out of the 32-bit range");
            ++FPos;
        }
        if (Peek() == '.' || Peek() == 'e' || Peek() == 'E') Fail("floating-point values are not supported");
        if (negative) value = -value;
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            Fail("integer out of the 32-bit range");
        if (value >= -128 && value <= 127) {
            Byte(Classes::vaInt8);
            Byte(static_cast<unsigned char>(value));
        } else if (value >= -32768 && value <= 32767) {
            Byte(Classes::vaInt16);
            Byte(static_cast<unsigned char>(value));
            Byte(static_cast<unsigned char>(value >> 8));
        } else {
            Byte(Classes::vaInt32);
            Int32(static_cast<std::uint32_t>(value));
        }
    }

    // Quoted parts and #nnn bytes, side by side or joined with '+'.
    void ReadString() {
        std::string bytes;
        for (;;) {
            SkipSpace();
            if (Peek() == '\'') {
                ++FPos;
                for (;;) {
                    if (AtEnd() || Peek() == '\n') Fail("unterminated string");
                    const char ch = FText[FPos++];
                    if (ch == '\'') {
                        if (Peek() != '\'') break;
                        ++FPos;
                    }
                    if (static_cast<unsigned char>(ch) >= 0x80) Fail("non-ASCII character in a string; write it as #nnn");
                    bytes += ch;
                }
            } else if (Peek() == '#') {
                ++FPos;
                if (!std::isdigit(static_cast<unsigned char>(Peek()))) Fail("expected digits after '#'");
                int code = 0;
                while (std::isdigit(static_cast<unsigned char>(Peek()))) {
                    code = code * 10 + (Peek() - '0');
                    if (code > 255) Fail("character code above 255");
                    ++FPos;
                }
                bytes += static_cast<char>(code);
            } else {
                break;
            }
            SkipSpace();
            if (Peek() == '+') {
                ++FPos;
                SkipSpace();
                if (Peek() != '\'' && Peek() != '#') Fail("expected a string after '+'");
            }
        }
        if (bytes.size() <= 255) {
            Byte(Classes::vaString);
            Byte(static_cast<unsigned char>(bytes.size()));
        } else {
            Byte(Classes::vaLString);
            Int32(static_cast<std::uint32_t>(bytes.size()));
        }
        FOut.insert(FOut.end(), bytes.begin(), bytes.end());
    }

    void ReadSet() {
        ++FPos;
        Byte(Classes::vaSet);
        SkipSpace();
        if (Peek() != ']') {
            for (;;) {
                ShortString(ReadIdent("a set element"), "set element");
                SkipSpace();
                if (Peek() == ']') break;
                Expect(',');
            }
        }
        ++FPos;
        Byte(0);
    }

    void ReadBinary() {
        ++FPos;
        std::vector<unsigned char> data;
        SkipSpace();
        const std::size_t mark = FPos;
        const std::string word = IsIdentStart(Peek()) ? ReadIdent("'file'") : std::string();
        if (Same(word, "file")) {
            SkipSpace();
            if (Peek() != '\'') Fail("expected a quoted file name after 'file'");
            ++FPos;
            const std::size_t start = FPos;
            while (!AtEnd() && Peek() != '\'' && Peek() != '\n') ++FPos;
            if (Peek() != '\'') Fail("unterminated file name");
            const std::filesystem::path path = FFolder / std::string(FText.substr(start, FPos - start));
            ++FPos;
            // A directory opens like a file and reads as nothing; a device may never end.
            std::error_code error;
            std::ifstream in(path, std::ios::binary);
            if (!std::filesystem::is_regular_file(path, error) || !in) Fail("cannot read '" + path.string() + "'");
            data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (in.bad()) Fail("cannot read '" + path.string() + "'");
            Expect('}');
        } else {
            FPos = mark;   // hexadecimal digits may begin with a letter
            int high = -1;
            for (;;) {
                SkipSpace();
                if (AtEnd()) Fail("unterminated binary block");
                const char ch = FText[FPos++];
                if (ch == '}') break;
                if (!std::isxdigit(static_cast<unsigned char>(ch))) Fail(std::string("'") + ch + "' in a binary block");
                const int nibble = std::isdigit(static_cast<unsigned char>(ch))
                                       ? ch - '0'
                                       : std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10;
                if (high < 0) {
                    high = nibble;
                } else {
                    data.push_back(static_cast<unsigned char>(high * 16 + nibble));
                    high = -1;
                }
            }
            if (high >= 0) Fail("odd number of hexadecimal digits");
        }
        if (data.size() > std::numeric_limits<std::int32_t>::max()) Fail("binary data too large");
        Byte(Classes::vaBinary);
        Int32(static_cast<std::uint32_t>(data.size()));
        FOut.insert(FOut.end(), data.begin(), data.end());
    }

    std::string_view FText;
    std::string FSource;
    std::filesystem::path FFolder;
    std::size_t FPos = 0;
    int FLine = 1;
    std::vector<unsigned char> FOut;
};

}  // namespace

std::vector<unsigned char> ConvertFormText(std::string_view text, const std::string& sourceName,
                                           const std::filesystem::path& folder) {
    return TConverter(text, sourceName, folder).Convert();
}

}  // namespace DfmConv
