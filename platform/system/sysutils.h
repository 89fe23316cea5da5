#pragma once
#include "ansistring.h"

namespace System {

// Plain decimal, a minus sign for negative values.
AnsiString IntToStr(long long value);

}  // namespace System
