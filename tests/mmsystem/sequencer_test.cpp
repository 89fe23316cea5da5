// The sequencer without a device: the test renders its audio and so runs
// its clock, 10 ms at a time.
#include "platform/mmsystem/sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/mmsystem/audiodevice.h"
#include "platform/mmsystem/midifile.h"
#include "platform/mmsystem/synthlog.h"
#include "tests/mmsystem/fixtures.h"

using namespace fixtures;

namespace {

constexpr int kBlockFrames = AudioDevice::kRate / 100;

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FSequencer.Prepare()) GTEST_SKIP() << "no General MIDI soundfont installed";
    }
    void TearDown() override {
        if (FPiece) FSequencer.Remove(*FPiece);
    }

    void Open(const Bytes& bytes) {
        FFile = ReadMidiFile(bytes);
        ASSERT_TRUE(FFile.has_value());
        FPiece.emplace();
        FPiece->smf = FFile->smf;
        FPiece->endTick = FFile->lastTick;
        FPiece->ended = [this](bool played) { FEnds.push_back({FBlocks, played}); };
        FSequencer.Add(*FPiece);
    }
    // Renders one block; true when it was not silent.
    bool Block() {
        std::vector<std::int16_t> samples(2 * kBlockFrames);
        ++FBlocks;
        FSequencer.Render(samples.data(), kBlockFrames);
        return std::any_of(samples.begin(), samples.end(), [](std::int16_t s) { return s > 300 || s < -300; });
    }

    struct End {
        int block;   // blocks rendered when it was told, that one included
        bool played;
    };
    Sequencer FSequencer{nullptr};
    std::optional<MidiFile> FFile;
    std::optional<Sequencer::Piece> FPiece;
    std::vector<End> FEnds;
    int FBlocks = 0;
};

// A piece over at once must not complete inside the call that started it,
// or a caller that starts it again on each completion never gets out.
TEST_F(Headless, APieceOverAtOnceCompletesAfterItsShortestTime) {
    const struct {
        const char* name;
        Bytes bytes;
        bool fromTheEnd;
    } cases[] = {
        {"nothing after tick 0", Rmid(EmptyPiece()), false},
        {"one note of 10 ms", Join({Header(0, 1, 96), Track(Join({{0x00, 0x90, 60, 100}, {0x02, 0x80, 60, 0}, EndOfTrack()}))}),
         false},
        {"started at its end", Smf(1), true},
    };
    constexpr int kShortestBlocks = Sequencer::kShortestPlayMs / 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FEnds.clear();
        Open(c.bytes);
        FSequencer.Start(*FPiece, c.fromTheEnd ? FFile->lastTick : 0);
        EXPECT_TRUE(FEnds.empty()) << "completed inside the start";
        for (int i = 0; i < 3 * kShortestBlocks; ++i) Block();
        ASSERT_EQ(FEnds.size(), 1u);
        EXPECT_TRUE(FEnds[0].played);
        EXPECT_EQ(FEnds[0].block - (FBlocks - 3 * kShortestBlocks), kShortestBlocks);
        FSequencer.Remove(*FPiece);
        FPiece.reset();
    }
}

// Each played as written, ended once, and nothing for FluidSynth to complain of.
TEST_F(Headless, FormsItsOwnReaderRefusedPlayAndEndOnce) {
    for (const OddForm& form : OddForms()) {
        SCOPED_TRACE(form.name);
        FEnds.clear();
        const std::size_t complaints = SynthLogTotals().messages;
        Open(form.bytes);
        FSequencer.Start(*FPiece, 0);
        const int start = FBlocks;
        std::optional<int> heard;
        for (int i = 0; i < 150; ++i)
            if (Block() && !heard) heard = FBlocks - start;
        ASSERT_TRUE(heard.has_value()) << "never heard";
        EXPECT_LE(*heard, 5);
        ASSERT_EQ(FEnds.size(), 1u) << "ended once in 1.5 s, and never started again";
        EXPECT_TRUE(FEnds[0].played);
        EXPECT_NEAR(FEnds[0].block - start, 50, 2) << "half a second";
        EXPECT_FALSE(Block()) << "silent after its end";
        EXPECT_EQ(SynthLogTotals().messages, complaints);
        FSequencer.Remove(*FPiece);
        FPiece.reset();
    }
}

}  // namespace
