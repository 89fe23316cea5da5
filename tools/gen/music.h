#pragma once
// The sample background music.
#include "tools/gen/bytes.h"

namespace Gen {

TByteVector MusicSmf();                   // a Standard MIDI File
TByteVector Rmid(const TByteVector& smf); // wrapped in a RIFF "RMID"

}  // namespace Gen
