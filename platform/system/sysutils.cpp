#include "sysutils.h"

namespace System {

AnsiString IntToStr(long long value) { return AnsiString(std::to_string(value)); }

}  // namespace System
