#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/mmsystem/mmsystem.h"
#include "platform/windows/window.h"
#include "platform/windows/windowsystemobject.h"
#include "tests/mmsystem/fixtures.h"
#include "tests/mmsystem/tempfile.h"

using namespace fixtures;

namespace {

constexpr UINT kSentinel = WM_USER + 1;

struct Notification {
    WPARAM reason;
    LPARAM device;
    friend bool operator==(const Notification&, const Notification&) = default;
};

std::ostream& operator<<(std::ostream& out, const Notification& n) {
    return out << "{reason " << n.reason << ", device " << n.device << "}";
}

class Recorder final : public WindowProcedure {
public:
    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == MM_MCINOTIFY) notifications.push_back({wParam, lParam});
        if (message == kSentinel) sentinel = true;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    std::vector<Notification> notifications;
    bool sentinel = false;
};

// A window that records MM_MCINOTIFY, and a piece of 0.45 s (three notes at
// 400 bpm) open under the alias "Background".
class MciNotify : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<HeadlessBackend>();
        HeadlessBackend::Limits limits;
        limits.realWaitMs = 8000;   // a notification that never comes fails the test
        backend->SetLimits(limits);
        FSystem = std::make_unique<WindowSystem>(std::move(backend));
        WindowParams params;
        params.procedure = &FRecorder;
        params.rect = {0, 0, 64, 64};
        FWindow = CreateWindowHandle(params);
        char id[16] = "x";
        ASSERT_EQ(Send("open \"" + FMusic.Path() + "\" type sequencer alias Background", id, sizeof id), 0u);
        FId = std::stol(id);
    }
    void TearDown() override {
        DestroyWindow(FWindow);
        FSystem.reset();
    }

    MCIERROR Send(const std::string& command, char* reply = nullptr, UINT length = 0) {
        return mciSendString(command.c_str(), reply, length, FWindow);
    }
    // Dispatches until count notifications have come.
    void WaitForNotifications(std::size_t count) {
        MSG msg;
        while (FRecorder.notifications.size() < count && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
    }
    // Lets the piece's time pass, then dispatches everything posted before now.
    void DrainAfter(std::chrono::milliseconds wait) {
        std::this_thread::sleep_for(wait);
        PostMessage(FWindow, kSentinel, 0, 0);
        MSG msg;
        while (!FRecorder.sentinel && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
    }
    const std::vector<Notification>& Got() const { return FRecorder.notifications; }
    Notification N(WPARAM reason) const { return {reason, FId}; }

    TempFile FMusic{"notify.mid", Smf(3, 150000)};
    std::unique_ptr<WindowSystem> FSystem;
    Recorder FRecorder;
    HWND FWindow = nullptr;
    LPARAM FId = 0;
};

TEST_F(MciNotify, PlayToTheEndIsSuccessfulOnce) {
    ASSERT_EQ(Send("Play Background from 0 notify"), 0u);
    WaitForNotifications(1);
    DrainAfter(std::chrono::milliseconds(200));
    EXPECT_EQ(Got(), (std::vector{N(MCI_NOTIFY_SUCCESSFUL)}));
}

TEST_F(MciNotify, EachEndRestartsThePieceLikeTheGameLoop) {
    ASSERT_EQ(Send("play Background from 0 notify"), 0u);
    for (std::size_t round = 1; round <= 3; ++round) {
        WaitForNotifications(round);
        ASSERT_EQ(Got().back(), N(MCI_NOTIFY_SUCCESSFUL));
        ASSERT_EQ(Send("play Background from 0 notify"), 0u);
    }
    ASSERT_EQ(Send("stop Background"), 0u);
    ASSERT_EQ(Send("close Background"), 0u);
    WaitForNotifications(4);
    EXPECT_EQ(Got().back(), N(MCI_NOTIFY_ABORTED));
    // The late play after the close fails and starts nothing.
    EXPECT_EQ(Send("play Background from 0 notify"), MCIERR_INVALID_DEVICE_NAME);
    DrainAfter(std::chrono::milliseconds(500));
    EXPECT_EQ(Got().size(), 4u);
}

TEST_F(MciNotify, CutShortOrReplaced) {
    const struct {
        const char* name;
        std::vector<const char*> commands;
        std::vector<WPARAM> reasons;
    } cases[] = {
        {"stop aborts", {"play Background from 0 notify", "stop Background"}, {MCI_NOTIFY_ABORTED}},
        {"close aborts", {"play Background from 0 notify", "close Background"}, {MCI_NOTIFY_ABORTED}},
        {"stop with notify aborts the play, then succeeds itself",
         {"play Background from 0 notify", "stop Background notify"}, {MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUCCESSFUL}},
        {"a play with notify supersedes",
         {"play Background from 0 notify", "play Background from 0 notify"},
         {MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_SUCCESSFUL}},
        {"a play without notify keeps the pending one",
         {"play Background from 0 notify", "play Background from 0"}, {MCI_NOTIFY_SUCCESSFUL}},
        {"stop without a pending request posts nothing", {"play Background from 0", "stop Background"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FRecorder.notifications.clear();
        FRecorder.sentinel = false;
        for (const char* command : c.commands) ASSERT_EQ(Send(command), 0u) << command;
        DrainAfter(std::chrono::milliseconds(700));
        std::vector<Notification> expected;
        for (WPARAM reason : c.reasons) expected.push_back(N(reason));
        EXPECT_EQ(Got(), expected);
        if (Send("stop Background") == MCIERR_INVALID_DEVICE_NAME) {
            char id[16];
            ASSERT_EQ(Send("open \"" + FMusic.Path() + "\" alias Background", id, sizeof id), 0u);
            FId = std::stol(id);
        }
    }
}

TEST_F(MciNotify, PlayFromSkipsAhead) {
    TempFile longer("long.mid", Smf(8, 500000));   // 4 s
    ASSERT_EQ(Send("open \"" + longer.Path() + "\" alias Long"), 0u);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Send("play Long from 3700 notify"), 0u);
    WaitForNotifications(1);
    EXPECT_EQ(Got()[0].reason, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(Send("play Long from 4001"), MCIERR_OUTOFRANGE);
    EXPECT_EQ(Send("close long"), 0u);
}

TEST_F(MciNotify, OpenCloseAndNotifyForThemselves) {
    TempFile other("other.rmi", Rmid(Smf(1)));
    char id[16];
    ASSERT_EQ(Send("open \"" + other.Path() + "\" alias Other notify", id, sizeof id), 0u);
    const LPARAM otherId = std::stol(id);
    EXPECT_NE(otherId, FId);
    ASSERT_EQ(Send("close OTHER notify"), 0u);
    DrainAfter(std::chrono::milliseconds(0));
    EXPECT_EQ(Got(), (std::vector<Notification>{{MCI_NOTIFY_SUCCESSFUL, otherId}, {MCI_NOTIFY_SUCCESSFUL, otherId}}));
}

TEST(MciErrors, CommandsGiveTheirCodes) {
    WindowSystem system(std::make_unique<HeadlessBackend>());
    TempFile music("errors.mid", Smf(1));
    TempFile damaged("damaged.mid", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1});
    TempFile wave("sound.wav", Wave(1, 8000, 8, 10));
    const std::string musicName = "\"" + music.Path() + "\"";
    ASSERT_EQ(mciSendString(("open " + musicName + " alias Tune").c_str(), nullptr, 0, nullptr), 0u);
    const struct {
        std::string command;
        MCIERROR error;
    } cases[] = {
        {"open no-such-file.rmi alias X", MCIERR_FILE_NOT_FOUND},
        {"open \"" + damaged.Path() + "\" alias X", MCIERR_INVALID_FILE},
        {"open \"" + wave.Path() + "\" alias X", MCIERR_EXTENSION_NOT_FOUND},
        {"open \"" + wave.Path() + "\" type waveaudio alias X", MCIERR_INVALID_DEVICE_NAME},
        {"open " + musicName + " alias tune", MCIERR_DUPLICATE_ALIAS},
        {"play Nothing", MCIERR_INVALID_DEVICE_NAME},
        {"stop Nothing notify", MCIERR_INVALID_DEVICE_NAME},
        {"close Nothing", MCIERR_INVALID_DEVICE_NAME},
        {"play tune from 600", MCIERR_OUTOFRANGE},
        {"seek tune to start", MCIERR_UNRECOGNIZED_COMMAND},
        {"play TUNE from 0", 0},
        {"stop Tune", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(mciSendString(c.command.c_str(), nullptr, 0, nullptr), c.error) << c.command;

    char reply[8] = "junk";
    EXPECT_EQ(mciSendString("stop tune", reply, sizeof reply, nullptr), 0u);
    EXPECT_STREQ(reply, "");
    char tiny[1] = {'x'};
    EXPECT_EQ(mciSendString(("open " + musicName).c_str(), tiny, sizeof tiny, nullptr), MCIERR_PARAM_OVERFLOW);
    EXPECT_EQ(tiny[0], '\0');
    EXPECT_EQ(mciSendString(("open " + musicName).c_str(), nullptr, 0, nullptr), MCIERR_DEVICE_OPEN);
    EXPECT_EQ(mciSendString(("close " + musicName).c_str(), nullptr, 0, nullptr), 0u);
    EXPECT_EQ(mciSendString("close tune", nullptr, 0, nullptr), 0u);
}

// Paths where a music file is expected but something else sits. Each open
// fails with its code; none may block, read without end or stay open.
TEST(MciErrors, HostileMusicPathsAreRefused) {
    WindowSystem system(std::make_unique<HeadlessBackend>());
    const auto dir = std::filesystem::temp_directory_path() / ("flitz-hostile-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto fifo = dir / "fifo.rmi", folder = dir / "folder.rmi", huge = dir / "huge.rmi",
               loop = dir / "loop.rmi", socketPath = dir / "socket.rmi";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    // Sparse: a header that would parse, and far more bytes than any piece has.
    TempFile header("header.rmi", Rmid(Smf(1)));
    std::filesystem::copy_file(header.Path(), huge);
    std::filesystem::resize_file(huge, std::uintmax_t{64} << 20);
    std::filesystem::create_symlink(dir / "loop2.rmi", loop);
    std::filesystem::create_symlink(loop, dir / "loop2.rmi");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const struct {
        std::string command;
        MCIERROR error;
    } cases[] = {
        {"open \"" + fifo.string() + "\" alias X", MCIERR_FILE_NOT_FOUND},
        {"open /dev/zero type sequencer alias X", MCIERR_FILE_NOT_FOUND},
        {"open \"" + folder.string() + "\" alias X", MCIERR_FILE_NOT_FOUND},
        {"open \"" + socketPath.string() + "\" alias X", MCIERR_FILE_NOT_FOUND},
        {"open \"" + loop.string() + "\" alias X", MCIERR_FILE_NOT_FOUND},
        {"open \"" + huge.string() + "\" alias X", MCIERR_INVALID_FILE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // A blocked open is released by a writer, so a fault fails here
        // instead of hanging the run.
        auto result = std::async(std::launch::async, [&] { return mciSendString(c.command.c_str(), nullptr, 0, nullptr); });
        if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "the open blocked";
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        }
        EXPECT_EQ(result.get(), c.error);
        EXPECT_EQ(mciSendString("close X", nullptr, 0, nullptr), MCIERR_INVALID_DEVICE_NAME) << "nothing stays open";
    }
    ::close(listener);
    std::filesystem::remove_all(dir);
}

// What one window system opened ends with it: the next can use the alias
// again, and nothing works without a window system.
TEST(MciErrors, DevicesEndWithTheirWindowSystem) {
    TempFile music("twice.mid", Smf(1));
    const std::string open = "open \"" + music.Path() + "\" alias Background";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        WindowSystem system(std::make_unique<HeadlessBackend>());
        EXPECT_EQ(mciSendString(open.c_str(), nullptr, 0, nullptr), 0u);
        EXPECT_EQ(mciSendString("play Background from 0", nullptr, 0, nullptr), 0u);
    }
    EXPECT_EQ(mciSendString(open.c_str(), nullptr, 0, nullptr), MCIERR_INTERNAL);
}

}  // namespace
