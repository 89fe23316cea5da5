#pragma once
// The synthesizer's warnings and errors on standard error, rate-limited: the
// first few of each kind (the text without its numbers), then a count at each
// power of ten, so a piece that makes it complain without end cannot fill a
// disk. Any thread.
#include <cstddef>

// Routes FluidSynth's log here; once per process is enough, more is harmless.
void RouteSynthLog();
// What the synthesizer asked to say, what was written of it (for checks).
struct SynthLogCounts {
    std::size_t messages = 0;
    std::size_t bytesWritten = 0;
};
SynthLogCounts SynthLogTotals();
