#pragma once
// The program's three wave sounds, synthesised.
#include "tools/gen/bytes.h"

namespace Gen {

TByteVector Schuss();       // the shot: 44.1 kHz, 16-bit stereo
TByteVector TreffSchuss();  // the shot with a squeak, same format
TByteVector Sieger();       // a fanfare: 11,025 Hz, 8-bit mono

}  // namespace Gen
