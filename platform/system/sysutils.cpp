#include "sysutils.h"

#include <algorithm>

namespace System {

AnsiString IntToStr(long long value) { return AnsiString(std::to_string(value)); }

namespace {

unsigned char SmallLetter(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) return static_cast<unsigned char>(b + 0x20);
    if (b == 0x8A || b == 0x8C || b == 0x8E) return static_cast<unsigned char>(b + 0x10);   // S, OE, Z with caron
    if (b == 0x9F) return 0xFF;   // Y with diaeresis
    return b;
}

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (const int d = SmallLetter(a[i]) - SmallLetter(b[i])) return d;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

}  // namespace System
