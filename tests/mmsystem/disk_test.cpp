// What reaches the device, read back from SDL's disk audio driver, which
// writes the mixed output (S16 stereo, 44.1 kHz) to a file at about real time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/backends/headless/headless_backend.h"
#include "platform/mmsystem/mmsystem.h"
#include "platform/windows/windowsystemobject.h"
#include "tests/mmsystem/fixtures.h"
#include "tests/mmsystem/tempfile.h"

using namespace fixtures;

namespace {

constexpr std::size_t kBytesPerMs = 44100 * 4 / 1000;
// What the device may still play of sound mixed before a stop: a few buffers.
constexpr std::size_t kStopSlack = 4 * 512 * 4;

// Made in a window system, whose audio device it opens.
class DiskOutput {
public:
    DiskOutput() : FPath(std::filesystem::temp_directory_path() / ("mm-disk-" + std::to_string(getpid()) + ".raw")) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", FPath.c_str(), 1);
        // The device opens with the first sound; this one is silent.
        const Bytes silence = Riff("WAVE", {Chunk("fmt ", FmtBody(1, 1, 44100, 16)),
                                            Chunk("data", Bytes(64, 0))});
        sndPlaySoundA(reinterpret_cast<const char*>(silence.data()), SND_MEMORY | SND_ASYNC);
    }
    ~DiskOutput() { std::filesystem::remove(FPath); }

    std::uintmax_t Size() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(FPath, error);
        return error ? 0 : size;
    }
    // The next bytes the device writes after the current end, skipping some first.
    std::vector<std::int16_t> Next(std::size_t ms, std::size_t skip = 0) const {
        const std::uintmax_t from = Size() + skip;
        const std::uintmax_t to = from + ms * kBytesPerMs;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Size() < to) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the disk driver stopped writing";
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::ifstream in(FPath, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        std::vector<std::int16_t> samples((to - from) / 2);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        return samples;
    }

private:
    std::filesystem::path FPath;
};

bool Silent(const std::vector<std::int16_t>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; });
}
bool Loud(const std::vector<std::int16_t>& samples) {
    return !samples.empty() && std::any_of(samples.begin(), samples.end(), [](std::int16_t s) { return s > 1000; });
}
const char* Image(const Bytes& bytes) { return reinterpret_cast<const char*>(bytes.data()); }

TEST(DiskOutput, WaveIsHeardWhileItPlaysAndSilentAfterStop) {
    WindowSystem system(std::make_unique<HeadlessBackend>());
    DiskOutput out;
    EXPECT_TRUE(Silent(out.Next(50)));
    const Bytes wave = Wave(1, 11025, 8, 2000);
    ASSERT_TRUE(sndPlaySoundA(Image(wave), SND_MEMORY | SND_ASYNC));
    EXPECT_TRUE(Loud(out.Next(100)));
    sndPlaySoundA(nullptr, SND_MEMORY);
    EXPECT_TRUE(Silent(out.Next(200, kStopSlack)));
}

TEST(DiskOutput, ASecondSoundEndsTheFirst) {
    WindowSystem system(std::make_unique<HeadlessBackend>());
    DiskOutput out;
    const Bytes longSound = Wave(2, 44100, 16, 3000);
    const Bytes shortSound = Wave(1, 22050, 16, 100);
    ASSERT_TRUE(sndPlaySoundA(Image(longSound), SND_MEMORY | SND_ASYNC));
    EXPECT_TRUE(Loud(out.Next(50)));
    ASSERT_TRUE(sndPlaySoundA(Image(shortSound), SND_MEMORY | SND_SYNC));
    // The long sound would still play for more than two seconds.
    EXPECT_TRUE(Silent(out.Next(300, kStopSlack)));
}

TEST(DiskOutput, LoopRepeatsUntilStopped) {
    WindowSystem system(std::make_unique<HeadlessBackend>());
    DiskOutput out;
    const Bytes wave = Wave(1, 44100, 16, 60);
    ASSERT_TRUE(sndPlaySoundA(Image(wave), SND_MEMORY | SND_ASYNC | SND_LOOP));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Loud(out.Next(60))) << "pass " << i;
    sndPlaySoundA(nullptr, SND_MEMORY);
    EXPECT_TRUE(Silent(out.Next(300, kStopSlack)));
}

TEST(DiskOutput, MusicIsHeardWhileItPlaysAndSilentAfterStop) {
    WindowSystem system(std::make_unique<HeadlessBackend>());
    DiskOutput out;
    TempFile music("disk.rmi", Rmid(Smf(12)));
    ASSERT_EQ(mciSendString(("open \"" + music.Path() + "\" alias Background").c_str(), nullptr, 0, nullptr), 0u);
    ASSERT_EQ(mciSendString("play Background from 0", nullptr, 0, nullptr), 0u);
    // The soundfont may still be loading: wait for the music to start.
    bool heard = false;
    for (int i = 0; i < 50 && !heard; ++i) heard = Loud(out.Next(100));
    EXPECT_TRUE(heard);
    ASSERT_EQ(mciSendString("stop Background", nullptr, 0, nullptr), 0u);
    EXPECT_TRUE(Silent(out.Next(300, kStopSlack)));
    ASSERT_EQ(mciSendString("close Background", nullptr, 0, nullptr), 0u);
}

}  // namespace
