// The wave player's states: what reaches the sound service, and when the
// load failure is reported.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "components/sound.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/classes/palette.h"
#include "platform/mmsystem/mmsystem.h"
#include "platform/mmsystem/observer.h"
#include "platform/windows/resources.h"
#include "platform/windows/window.h"
#include "tests/mmsystem/fixtures.h"
#include "tests/support/session.h"

namespace {

const fixtures::Bytes kWave = fixtures::Wave(1, 11025, 8, 40);
const ResourceEntry kResources[] = {{"WAVEFILE", "KLICK", kWave.data(), kWave.size()}};

struct Call {
    const char* image;
    UINT flags;
    BOOL played;
};

class WavePlayTest : public SessionTest {
protected:
    void SetUp() override {
        RegisterModuleResources(HInstance, kResources);
        SessionTest::SetUp();
        // A load failure shows a modal box: note its caption and press OK.
        backend->SetWaitHook([this] {
            const HWND box = GetActiveWindow();
            if (!box || box == FLastBox) return;
            FLastBox = box;
            boxes.push_back(backend->Native(box)->title);
            PressKey(*backend, box, VK_RETURN);
        });
        SetMultimediaObserver({.onCommand = nullptr, .onSound = [this](const char* image, UINT flags, BOOL played) { calls.push_back({image, flags, played}); }});
    }
    void TearDown() override {
        SetMultimediaObserver({});
        SessionTest::TearDown();
    }

    std::filesystem::path TempFile(const std::string& name, const fixtures::Bytes& bytes) {
        const auto path = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        FFiles.push_back(path);
        return path;
    }

    static TWavePlay& Resource(TWavePlay& player, const char* name) {
        player.ChangeSoundType(sndResource);
        player.ChangeSoundName(name);
        return player;
    }

    std::vector<Call> calls;
    std::vector<std::string> boxes;

private:
    HWND FLastBox = nullptr;
    std::vector<std::filesystem::path> FFiles;

public:
    ~WavePlayTest() override {
        for (const auto& f : FFiles) std::filesystem::remove(f);
    }
};

TEST_F(WavePlayTest, OpenCopiesTheResourceOnceAndPlayHandsOverThatCopy) {
    TWavePlay player(nullptr);
    Resource(player, "Klick");   // stored as KLICK: letter case does not matter
    player.Open();
    ASSERT_TRUE(player.SoundOpen());
    player.Play();
    player.Open();               // no reload, no sound service call
    player.Play();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].image, calls[1].image);
    EXPECT_NE(calls[0].image, reinterpret_cast<const char*>(kWave.data())) << "the player holds its own copy";
    EXPECT_EQ(std::vector<unsigned char>(calls[0].image, calls[0].image + kWave.size()), kWave);
    EXPECT_EQ(calls[0].flags, SND_MEMORY | SND_ASYNC);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WavePlayTest, PlayModeChoosesTheFlags) {
    const std::pair<TPlayMode, UINT> modes[] = {
        {sndPlaySync, SND_MEMORY}, {sndPlayAsync, SND_MEMORY | SND_ASYNC}, {sndLoop, SND_MEMORY | SND_ASYNC | SND_LOOP}};
    TWavePlay player(nullptr);
    Resource(player, "KLICK").Open();
    for (const auto& [mode, flags] : modes) {
        calls.clear();
        player.SetPlayMode(mode);
        player.Play();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].flags, flags) << "mode " << mode;
    }
    player.SetPlayMode(static_cast<TPlayMode>(7));
    calls.clear();
    player.Play();
    EXPECT_TRUE(calls.empty()) << "an unknown mode plays nothing";
}

TEST_F(WavePlayTest, ClosingStopsTheServiceOnlyWhenOpen) {
    TWavePlay closed(nullptr);
    closed.Close();
    closed.Play();
    EXPECT_TRUE(calls.empty()) << "a closed player neither plays nor stops another's sound";

    {
        TWavePlay open(nullptr);
        Resource(open, "KLICK").Open();
        open.Close();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].image, nullptr);
        EXPECT_EQ(calls[0].flags, SND_MEMORY);
        open.Open();
    }   // destroying an open player stops the sound too
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].image, nullptr);

    closed.Stop();   // allowed on a closed player
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].image, nullptr);
    EXPECT_FALSE(closed.SoundOpen());
}

TEST_F(WavePlayTest, ChangingTheSourceClosesTheOpenPlayer) {
    TWavePlay player(nullptr);
    Resource(player, "KLICK").Open();
    player.ChangeSoundName("KLICK");   // the same text: nothing happens
    EXPECT_TRUE(player.SoundOpen());
    player.ChangeSoundName("klick");   // differs in letter case: closes
    EXPECT_FALSE(player.SoundOpen());
    player.Play();
    player.Open();                     // and finds the same resource again
    EXPECT_TRUE(player.SoundOpen());
    player.ChangeSoundType(sndFile);
    EXPECT_FALSE(player.SoundOpen());
    ASSERT_EQ(calls.size(), 2u) << "two stops, no play while closed";
    EXPECT_EQ(calls[0].image, nullptr);
    EXPECT_EQ(calls[1].image, nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WavePlayTest, AFailedLoadIsReportedOnEveryAttemptAndLeavesThePlayerClosed) {
    struct Source {
        TSoundType type;
        std::string name;
    };
    const Source sources[] = {{sndResource, "FEHLT"}, {sndResource, ""}, {sndFile, "/nonexistent/klick.wav"}, {sndFile, ""}};
    for (const Source& source : sources) {
        boxes.clear();
        calls.clear();
        TWavePlay player(nullptr);
        player.ChangeSoundType(source.type);
        player.ChangeSoundName(source.name.c_str());
        player.Open();
        EXPECT_FALSE(player.SoundOpen()) << source.name;
        player.Play();
        EXPECT_TRUE(calls.empty()) << source.name;
        player.Open();
        EXPECT_EQ(boxes, (std::vector<std::string>{"Fehler", "Fehler"})) << source.name;
    }
}

TEST_F(WavePlayTest, FilesAreReadWholeAndAnEmptyOneOpensWithoutAnImage) {
    TWavePlay player(nullptr);
    player.ChangeSoundName(TempFile("flitz-klick", kWave).c_str());
    player.Open();
    player.Play();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::vector<unsigned char>(calls[0].image, calls[0].image + kWave.size()), kWave);

    TWavePlay empty(nullptr);
    empty.ChangeSoundName(TempFile("flitz-leer", {}).c_str());
    empty.Open();
    EXPECT_TRUE(empty.SoundOpen()) << "the content is not examined";
    empty.Play();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].image, nullptr) << "an empty image ends the sound that plays";
    EXPECT_TRUE(boxes.empty());
}

// Images whose sizes claim more bytes than there are: the service believes
// them, so they must fail at load, from a file and from a resource alike.
// Their neighbours that tell no lie still load, wave or not.
fixtures::Bytes DataLongerThanTheFile() {
    fixtures::Bytes image = kWave;
    image[41] += 1;   // the data chunk's size grows by 256; the RIFF size is right
    return image;
}
const fixtures::Bytes kTwelveByteLiar = {'R', 'I', 'F', 'F', 0xF0, 0xFF, 0xFF, 0x0F, 'W', 'A', 'V', 'E'};
const fixtures::Bytes kRiffSizeLies = [] {
    fixtures::Bytes image = kWave;
    image[4] += 2;
    return image;
}();
const fixtures::Bytes kLongData = DataLongerThanTheFile();
const fixtures::Bytes kOneByte = {'R'};
const fixtures::Bytes kThreeBytes = {'R', 'I', 'F'};
const fixtures::Bytes kHeaderOnly = {'R', 'I', 'F', 'F', 4, 0, 0, 0};
const fixtures::Bytes kText = {'k', 'e', 'i', 'n', ' ', 'K', 'l', 'a', 'n', 'g'};
const ResourceEntry kHostileResources[] = {
    {"WAVEFILE", "LUEGNER", kTwelveByteLiar.data(), kTwelveByteLiar.size()},
    {"WAVEFILE", "RIFFLANG", kRiffSizeLies.data(), kRiffSizeLies.size()},
    {"WAVEFILE", "DATENLANG", kLongData.data(), kLongData.size()},
    {"WAVEFILE", "EINS", kOneByte.data(), kOneByte.size()},
    {"WAVEFILE", "DREI", kThreeBytes.data(), kThreeBytes.size()},
    {"WAVEFILE", "KOPF", kHeaderOnly.data(), kHeaderOnly.size()},
    {"WAVEFILE", "TEXT", kText.data(), kText.size()},
};

TEST_F(WavePlayTest, ImagesWhoseSizesLieFailToLoadFromAFileAndFromAResource) {
    RegisterModuleResources(HInstance, kHostileResources);
    const struct {
        const char* name;
        const char* resource;
        const fixtures::Bytes& bytes;
        bool loads;
    } cases[] = {
        {"twelve bytes that claim a quarter gigabyte", "LUEGNER", kTwelveByteLiar, false},
        {"a RIFF size past the end", "RIFFLANG", kRiffSizeLies, false},
        {"a data chunk longer than the file", "DATENLANG", kLongData, false},
        {"a header whose form type is missing", "KOPF", kHeaderOnly, false},
        {"one byte: no tag, so no sizes", "EINS", kOneByte, true},
        {"three bytes: no tag, so no sizes", "DREI", kThreeBytes, true},
        {"no wave at all: not examined", "TEXT", kText, true},
    };
    for (const auto& c : cases) {
        for (const TSoundType type : {sndFile, sndResource}) {
            SCOPED_TRACE(std::string(c.name) + (type == sndFile ? ", from a file" : ", from a resource"));
            boxes.clear();
            calls.clear();
            TWavePlay player(nullptr);
            player.ChangeSoundType(type);
            player.ChangeSoundName(type == sndFile ? TempFile("flitz-hostile", c.bytes).c_str() : c.resource);
            player.Open();
            player.Play();
            EXPECT_EQ(player.SoundOpen(), c.loads);
            EXPECT_EQ(boxes, c.loads ? std::vector<std::string>{} : std::vector<std::string>{"Fehler"});
            // Played, the image goes to the service and is refused there.
            ASSERT_EQ(calls.size(), c.loads ? 1u : 0u);
            if (c.loads) {
                EXPECT_FALSE(calls[0].played);
            }
        }
    }
}

// A FIFO would block the open for good; a device or a folder has no end.
TEST_F(WavePlayTest, OnlyARegularFileLoads) {
    const auto fifo = TempFile("flitz-fifo", {});
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = TempFile("flitz-ordner", {});
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    for (const std::string& name : {fifo.string(), folder.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(name);
        boxes.clear();
        TWavePlay player(nullptr);
        player.ChangeSoundName(name.c_str());
        player.Open();
        EXPECT_FALSE(player.SoundOpen());
        EXPECT_EQ(boxes, std::vector<std::string>{"Fehler"});
    }
}

// The content is not examined, whatever its size: a file larger than the
// service plays loads whole, and playing it plays nothing.
TEST_F(WavePlayTest, AFileLargerThanTheServicePlaysLoadsAndPlaysNothing) {
    const std::uintmax_t size = (std::uintmax_t{64} << 20) + 1;
    fixtures::Bytes header = kWave;
    header.resize(44);   // the RIFF size below then covers a data chunk of all the rest
    const auto riffSize = static_cast<std::uint32_t>(size - 8), dataSize = static_cast<std::uint32_t>(size - 44);
    for (int i = 0; i < 4; ++i) {
        header[4 + i] = static_cast<unsigned char>(riffSize >> (8 * i));
        header[40 + i] = static_cast<unsigned char>(dataSize >> (8 * i));
    }
    for (const bool wave : {true, false}) {
        SCOPED_TRACE(wave ? "a wave image" : "zeros");
        boxes.clear();
        calls.clear();
        const auto huge = TempFile(wave ? "flitz-riesig" : "flitz-nullen", wave ? header : fixtures::Bytes{});
        std::filesystem::resize_file(huge, size);   // sparse
        TWavePlay player(nullptr);
        player.ChangeSoundName(huge.c_str());
        player.Open();
        EXPECT_TRUE(player.SoundOpen());
        EXPECT_TRUE(boxes.empty());
        player.Play();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(calls[0].played);
    }
}

TEST_F(WavePlayTest, RegistrationPutsThePlayerOnItsPalettePage) {
    Sound::Register();
    const auto& pages = Classes::PalettePages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].Name, System::AnsiString("Meine Objekte"));
    ASSERT_EQ(pages[0].Classes.size(), 1u);
    EXPECT_EQ(pages[0].Classes[0], &TWavePlay::ClassInfo());
    EXPECT_NE(Classes::GetClass("TWavePlay"), nullptr);
}

}  // namespace
