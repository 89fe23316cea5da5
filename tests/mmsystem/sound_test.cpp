#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/mmsystem/mmsystem.h"
#include "platform/mmsystem/observer.h"
#include "platform/windows/windowsystemobject.h"
#include "tests/mmsystem/fixtures.h"

using namespace fixtures;

namespace {

const char* Image(const Bytes& bytes) { return reinterpret_cast<const char*>(bytes.data()); }

TEST(SndPlaySound, SynchronousPlayReturnsWhenTheSoundHasEnded) {
    WindowSystem system(std::make_unique<HeadlessBackend>());
    const Bytes wave = Wave(1, 11025, 8, 300);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sndPlaySoundA(Image(wave), SND_MEMORY | SND_SYNC), TRUE);
    // The dummy driver consumes buffers a little faster than real time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST(SndPlaySound, ResultsByImageAndFlags) {
    WindowSystem system(std::make_unique<HeadlessBackend>());
    const Bytes good = Wave(2, 44100, 16, 20);
    const Bytes silentEmpty = Riff("WAVE", {Chunk("fmt ", FmtBody(1, 1, 8000, 8)), Chunk("data", {})});
    const Bytes noChannels = Riff("WAVE", {Chunk("fmt ", FmtBody(1, 0, 8000, 8)), Chunk("data", Bytes(8, 1))});
    const Bytes notRiff = {'J', 'U', 'N', 'K', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    Bytes pastTheEnd = good;
    pastTheEnd[40] = 0xFF;   // the data chunk's size
    // Twelve bytes that declare a gigabyte: refused before the first chunk is read.
    const Bytes absurd = {'R', 'I', 'F', 'F', 0, 0, 0, 0x40, 'W', 'A', 'V', 'E'};
    const struct {
        const char* name;
        const char* sound;
        UINT flags;
        BOOL result;
    } cases[] = {
        {"asynchronous", Image(good), SND_MEMORY | SND_ASYNC, TRUE},
        {"looped", Image(good), SND_MEMORY | SND_ASYNC | SND_LOOP, TRUE},
        {"no image stops", nullptr, SND_MEMORY, TRUE},
        {"no image without flags", nullptr, 0, TRUE},
        {"no default sound to fall back on", Image(good), SND_MEMORY | SND_ASYNC | SND_NODEFAULT, TRUE},
        {"no samples", Image(silentEmpty), SND_MEMORY, TRUE},
        {"a name instead of an image", "Schuss", SND_ASYNC, FALSE},
        {"loop needs async", Image(good), SND_MEMORY | SND_LOOP, FALSE},
        {"zero channels", Image(noChannels), SND_MEMORY | SND_ASYNC, FALSE},
        {"not RIFF", Image(notRiff), SND_MEMORY | SND_ASYNC, FALSE},
        {"data past the end", Image(pastTheEnd), SND_MEMORY | SND_ASYNC, FALSE},
        {"an absurd declared size", Image(absurd), SND_MEMORY | SND_ASYNC, FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(sndPlaySoundA(c.sound, c.flags), c.result) << c.name;
    sndPlaySoundA(nullptr, 0);
}

TEST(MultimediaObserver, SeesEachCallWithItsResult) {
    auto system = std::make_unique<WindowSystem>(std::make_unique<HeadlessBackend>());
    struct Sound {
        const char* image;
        UINT flags;
        BOOL result;
    };
    std::vector<Sound> sounds;
    std::vector<std::pair<std::string, MCIERROR>> commands;
    MultimediaObserver observer;
    observer.onSound = [&](const char* image, UINT flags, BOOL result) { sounds.push_back({image, flags, result}); };
    observer.onCommand = [&](const char* command, MCIERROR result) { commands.emplace_back(command, result); };
    SetMultimediaObserver(observer);
    const Bytes wave = Wave(1, 8000, 8, 10);
    sndPlaySoundA(Image(wave), SND_MEMORY | SND_ASYNC);
    sndPlaySoundA(nullptr, SND_MEMORY);
    mciSendString("open Missing.rmi alias Background", nullptr, 0, nullptr);
    mciSendString("bogus", nullptr, 0, nullptr);
    SetMultimediaObserver({});
    sndPlaySoundA(nullptr, SND_MEMORY);
    SetMultimediaObserver(observer);
    system.reset();
    sndPlaySoundA(nullptr, SND_MEMORY);   // the observer ended with its window system

    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].image, Image(wave));
    EXPECT_EQ(sounds[0].flags, SND_MEMORY | SND_ASYNC);
    EXPECT_EQ(sounds[0].result, TRUE);
    EXPECT_EQ(sounds[1].image, nullptr);
    const std::vector<std::pair<std::string, MCIERROR>> expected = {
        {"open Missing.rmi alias Background", MCIERR_FILE_NOT_FOUND}, {"bogus", MCIERR_UNRECOGNIZED_COMMAND}};
    EXPECT_EQ(commands, expected);
}

}  // namespace
