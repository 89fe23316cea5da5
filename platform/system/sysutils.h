#pragma once
#include <string_view>

#include "ansistring.h"

namespace System {

// Plain decimal, a minus sign for negative values.
AnsiString IntToStr(long long value);

// Windows-1252 text compared without regard to letter case, alike in every
// locale: A to Z and the code page's accented capitals (\xC0 to \xDE, and
// \x8A, \x8C, \x8E, \x9F) match their small letters. CompareText orders
// as the small letters do: below zero, zero, above zero.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

}  // namespace System
