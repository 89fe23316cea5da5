#pragma once
// Compatibility: a byte string of Windows-1252 text. Comparison is by bytes,
// so it respects letter case. UTF-8 appears only where text leaves the
// program (window titles, font lookup), through ToUtf8.
#include <cstddef>
#include <string>
#include <string_view>

namespace System {

class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* text) : FData(text ? text : "") {}
    AnsiString(std::string text) : FData(std::move(text)) {}
    AnsiString(std::string_view text) : FData(text) {}

    const char* c_str() const { return FData.c_str(); }
    int Length() const { return static_cast<int>(FData.size()); }
    bool IsEmpty() const { return FData.empty(); }
    const std::string& str() const { return FData; }

    AnsiString& operator+=(const AnsiString& other) { FData += other.FData; return *this; }
    friend AnsiString operator+(AnsiString left, const AnsiString& right) { return left += right; }
    friend bool operator==(const AnsiString&, const AnsiString&) = default;
    friend auto operator<=>(const AnsiString&, const AnsiString&) = default;

    // Windows-1252 to UTF-8; the five undefined code points map to U+FFFD.
    std::string ToUtf8() const;
    // UTF-8 to Windows-1252; what the code page cannot hold becomes '?'.
    static AnsiString FromUtf8(std::string_view utf8);

private:
    std::string FData;
};

// The Unicode code point of one Windows-1252 byte (U+FFFD where undefined).
char32_t Cp1252ToUnicode(unsigned char byte);
// One code point's UTF-8 at the end of out.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace System
