#include "platform/mmsystem/synthlog.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// A synthesizer that complains on every block must not fill the disk: the
// first three of each kind, then one line at each power of ten.
TEST(SynthLog, EachKindIsShownThreeTimesThenCounted) {
    RouteSynthLog();
    const SynthLogCounts before = SynthLogTotals();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 10000; ++i) {
        fluid_log(FLUID_ERR, "Ringbuffer full, try increasing synth.polyphony!");
        fluid_log(FLUID_WARN, "Failed to allocate a synthesis process. (chan=%d,key=%d)", i % 16, i % 128);
    }
    fluid_log(FLUID_INFO, "never shown");
    const std::string output = testing::internal::GetCapturedStderr();
    const std::string storm = "FluidSynth error: Ringbuffer full, try increasing synth.polyphony!\n";
    std::string expected = storm + storm + storm;
    for (const char* count : {"10", "100", "1000", "10000"})
        expected += std::string("FluidSynth error, ") + count + " times so far: Ringbuffer full, try increasing synth.polyphony!\n";
    std::string got;
    for (std::size_t at = 0, next; at < output.size(); at = next + 1) {
        next = output.find('\n', at);
        if (next == std::string::npos) next = output.size();
        const std::string line = output.substr(at, next - at + 1);
        if (line.find("Ringbuffer") != std::string::npos) got += line;
    }
    EXPECT_EQ(got, expected);
    EXPECT_NE(output.find("FluidSynth warning: Failed to allocate a synthesis process. (chan=2,key=2)\n"), std::string::npos)
        << "the numbers stay in what is shown";
    EXPECT_EQ(output.find("chan=3,"), std::string::npos) << "but do not make a kind of their own";
    EXPECT_EQ(output.find("never shown"), std::string::npos);
    const SynthLogCounts after = SynthLogTotals();
    EXPECT_EQ(after.messages - before.messages, 20000u);
    EXPECT_EQ(after.bytesWritten - before.bytesWritten, output.size());
    EXPECT_LT(output.size(), 2000u) << "twenty thousand complaints";
}

}  // namespace
