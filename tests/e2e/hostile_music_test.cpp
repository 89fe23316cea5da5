// Music files made to choke the player: whatever Music.rmi holds, the game
// is drawn, shots are heard, and closing its window brings the results.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "driver.h"
#include "forms/MainWindow.h"
#include "platform/controls/bitbtn.h"
#include "platform/mmsystem/mmsystem.h"
#include "tests/mmsystem/fixtures.h"

using namespace fixtures;

namespace {

// Standard error into a file for the life of the object.
class CapturedStderr {
public:
    explicit CapturedStderr(std::filesystem::path path) : FPath(std::move(path)) {
        std::fflush(stderr);
        FSaved = ::dup(2);
        const int fd = ::open(FPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~CapturedStderr() { Restore(); }
    // What was written; standard error is back where it was.
    std::uintmax_t Restore() {
        if (FSaved >= 0) {
            std::fflush(stderr);
            ::dup2(FSaved, 2);
            ::close(FSaved);
            FSaved = -1;
        }
        std::error_code error;
        return std::filesystem::file_size(FPath, error);
    }

private:
    std::filesystem::path FPath;
    int FSaved = -1;
};

Bytes EmptyTracks(int count) {
    Bytes out = Header(1, count, 96);
    for (int i = 0; i < count; ++i) {
        const Bytes track = Track(EndOfTrack());
        out.insert(out.end(), track.begin(), track.end());
    }
    return out;
}

// A quarter of a million note-ons on one key at tick 0: a mebibyte.
Bytes NoteStorm() {
    Bytes events;
    for (int i = 0; i < (1 << 18); ++i) events.insert(events.end(), {0x00, 0x90, 60, 100});
    return Rmid(Join({Header(0, 1, 96), Track(Join({events, EndOfTrack()}))}));
}

Bytes CorpusMember(const char* name) {
    std::ifstream in(std::filesystem::path(FLITZ_MIDI_CORPUS) / name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Music {
    const char* name;
    std::function<Bytes()> bytes;
    MCIERROR open;   // what opening it gives
};

void PrintTo(const Music& music, std::ostream* out) { *out << music.name; }

class HostileMusic : public GameTest, public ::testing::WithParamInterface<Music> {};

TEST_P(HostileMusic, TheGameIsDrawnHeardAndEndsWhenClosed) {
    const Music& music = GetParam();
    const auto folder = std::filesystem::temp_directory_path() / ("flitz-music-" + std::to_string(getpid()));
    // Back where it was, the hostile file gone, however the test ends.
    struct Visit {
        std::filesystem::path previous = std::filesystem::current_path(), folder;
        ~Visit() {
            std::filesystem::current_path(previous);
            std::filesystem::remove_all(folder);
        }
    } visit{.folder = folder};
    std::filesystem::create_directories(folder);
    const Bytes bytes = music.bytes();
    ASSERT_FALSE(bytes.empty());
    std::ofstream(folder / "Music.rmi", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::filesystem::current_path(folder);
    CapturedStderr output(folder / "stderr");

    std::uint64_t clickAt = 0;
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn2); });
    Then([&] { return jumps.size() >= 1; }, [&] {
        EXPECT_GT(backend->Native(Game()->Handle())->presents, 0) << "the game window is drawn";
        clickAt = backend->NowMs();
        ClickAt(Game()->Handle(), 5, 440);
    });
    Then([&] { return !sounds.empty(); }, [&] {
        EXPECT_EQ(sounds[0].name, "Schuss");
        EXPECT_TRUE(sounds[0].result) << "the shot is heard";
        EXPECT_LE(sounds[0].atMs - clickAt, 50u);
        CloseRequest(Game()->Handle());
    });
    Then([&] { return ResultsShown(); }, [&] { Key(Results()->Handle(), VK_RETURN); });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
    const std::uintmax_t written = output.Restore();

    EXPECT_LT(written, 100u * 1024) << "bytes on standard error";
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(commands[0], "open Music.rmi alias Background");
    EXPECT_EQ(results[0], music.open);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileMusic,
    ::testing::Values(
        Music{"OverAtTickZero", [] { return Rmid(EmptyPiece()); }, 0},
        Music{"EmptyTracks65535", [] { return EmptyTracks(65535); }, 0},
        Music{"EventsAfterTheEndOfTrack",
              [] { return Join({Header(0, 1, 96), Track(Join({EndOfTrack(), {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}}))}); },
              0},
        Music{"NoteStorm", NoteStorm, MCIERR_INVALID_FILE},
        // Members of the reader's fuzzing corpus that are over at tick 0.
        Music{"Format1", [] { return CorpusMember("format1.mid"); }, 0},
        Music{"Corpus0081fa7b", [] { return CorpusMember("0081fa7b9d82551669d655d47588895476b3cb07"); }, 0},
        Music{"Corpus86929a14", [] { return CorpusMember("86929a147a354fba10636df838c8558c9ef465f8"); }, 0},
        Music{"Corpus92e409f8", [] { return CorpusMember("92e409f84491d480c61d5ab067eba60bd1ac4e70"); }, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
