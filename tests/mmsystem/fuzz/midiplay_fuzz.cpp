// What the reader accepts, played through the sequencer and FluidSynth for
// a few seconds of music rendered here. Fails on a render far slower than
// real time, on a piece that never ends, and on a synthesizer that cannot
// stop talking. A hang is libFuzzer's -timeout.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/mmsystem/audiodevice.h"
#include "platform/mmsystem/midifile.h"
#include "platform/mmsystem/sequencer.h"
#include "platform/mmsystem/synthlog.h"

namespace {

constexpr int kBlockFrames = AudioDevice::kBufferFrames;
constexpr double kRenderSeconds = 3;
constexpr double kSlowest = 10;                 // times real time
constexpr double kSlackSeconds = 0.5;           // reading the piece, the first block
constexpr std::size_t kMaxLogBytesPerPiece = 4096;

[[noreturn]] void Fail(const char* why, double value) {
    std::fprintf(stderr, "midi_play: %s (%.3f)\n", why, value);
    std::abort();
}

// FluidSynth counts a synthesizer's samples in 32 bits, so its players lose
// their time after 27 hours of sound, which a long run renders: a fresh
// synthesizer every hour.
constexpr double kSecondsPerSynthesizer = 3600;
double gRenderedBySynthesizer = 0;

Sequencer* Synthesizer() {
    static std::unique_ptr<Sequencer> sequencer;
    static bool failed = false;
    if (sequencer && gRenderedBySynthesizer > kSecondsPerSynthesizer) sequencer.reset();
    if (!sequencer && !failed) {
        sequencer = std::make_unique<Sequencer>(nullptr);
        gRenderedBySynthesizer = 0;
        failed = !sequencer->Prepare();
    }
    return failed ? nullptr : sequencer.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = ReadMidiFile({data, size});
    Sequencer* sequencer = Synthesizer();
    if (!file || !sequencer) return 0;
    const std::size_t logged = SynthLogTotals().bytesWritten;
    Sequencer::Piece piece;
    piece.smf = file->smf;
    piece.endTick = file->lastTick;
    int ends = 0;
    piece.ended = [&](bool) { ++ends; };
    sequencer->Add(piece);
    // From the start, or from the middle when the first byte is odd.
    const std::uint32_t from = size && (data[0] & 1) ? file->TickAt(file->LengthMs() / 2) : 0;
    const double musicSeconds = file->LengthMs() / 1000.0 * (from ? 0.5 : 1.0);
    const auto start = std::chrono::steady_clock::now();
    sequencer->Start(piece, from);
    std::vector<std::int16_t> block(2 * kBlockFrames);
    double rendered = 0;
    while (rendered < kRenderSeconds && ends == 0) {
        sequencer->Render(block.data(), kBlockFrames);
        rendered += static_cast<double>(kBlockFrames) / AudioDevice::kRate;
        gRenderedBySynthesizer += static_cast<double>(kBlockFrames) / AudioDevice::kRate;
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (took > kSlackSeconds + kSlowest * rendered) Fail("rendering is slower than real time by more than 10", took);
    }
    sequencer->Remove(piece);
    const double shortest = Sequencer::kShortestPlayMs / 1000.0;
    if (ends > 1) Fail("the piece ended more than once", ends);
    if (ends == 0 && musicSeconds + shortest + 0.1 < rendered) Fail("the piece never ended", musicSeconds);
    if (ends == 1 && rendered + 0.02 < shortest) Fail("the piece ended before its shortest time", rendered);
    const std::size_t written = SynthLogTotals().bytesWritten - logged;
    if (written > kMaxLogBytesPerPiece) Fail("the synthesizer wrote too much", static_cast<double>(written));
    return 0;
}
