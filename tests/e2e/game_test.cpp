// Whole games through the program's entry, its real forms and message loop.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "driver.h"
#include "tests/mmsystem/fixtures.h"
#include "forms/MainWindow.h"
#include "platform/controls/edit.h"
#include "platform/controls/label.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/updown.h"
#include "platform/controls/bitbtn.h"
#include "platform/forms/application.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/mmsystem/mmsystem.h"
#include "platform/windows/messages.h"
#include "platform/windows/resources.h"

namespace {

const std::vector<POINT> kFirstJumps = {{347, 31}, {129, 309}, {39, 263}, {57, 101}, {332, 179}, {306, 324}};

TEST_F(GameTest, DefaultGameJumpsThroughTheFixedSequenceAndReportsTheChosenShots) {
    Then([&] { return StartDialogShown(); }, [&] {
        EXPECT_EQ(MainWnd->Edit1->Text(), System::AnsiString("10"));
        EXPECT_EQ(MainWnd->TrackBar1->Position(), 5);
        Click(MainWnd->BitBtn2);
    });
    Then([&] { return jumps.size() >= kFirstJumps.size(); }, [&] {
        EXPECT_FALSE(MainWnd->Visible());
        ASSERT_TRUE(Game()->Visible());
        CloseRequest(Game()->Handle());
    });
    Then([&] { return ResultsShown(); }, [&] {
        EXPECT_FALSE(Game()->Visible()) << "a closed game window is hidden";
        EXPECT_EQ(Active()->owner, Game()->Handle()) << "the results belong to the game window, also when it is closed";
        EXPECT_TRUE(Active()->modal);
        EXPECT_EQ(Results()->Label2->Caption(), System::AnsiString("Sch\xFCsse: 10"));
        EXPECT_EQ(Results()->Label3->Caption(), System::AnsiString("Treffer: 0"));
        // The texts as the desktop shows them, glyph by glyph.
        EXPECT_EQ(DiffersFromText(Results()->Label2, "Sch\xFCsse: 10"), 0);
        EXPECT_EQ(DiffersFromText(Results()->Label3, "Treffer: 0"), 0);
        EXPECT_GT(DiffersFromText(Results()->Label3, "Treffer: 8"), 0) << "the comparison tells digits apart";
        Key(Results()->Handle(), VK_RETURN);
    });
    Then([&] { return StartDialogShown(); }, [&] {
        EXPECT_EQ(MainWnd->Edit1->Text(), System::AnsiString("10"));
        EXPECT_EQ(MainWnd->TrackBar1->Position(), 5);
        Click(MainWnd->BitBtn1);
    });
    RunProgram();

    ASSERT_GE(jumps.size(), kFirstJumps.size());
    for (std::size_t i = 0; i < kFirstJumps.size(); ++i) {
        EXPECT_EQ(jumps[i], kFirstJumps[i]) << "jump " << i;
        if (i > 0) {
            EXPECT_EQ(jumpTimes[i] - jumpTimes[i - 1], 600u) << "jump " << i;
        }
    }
    const std::vector<std::string> expected = {"open Music.rmi alias Background", "Play Background from 0 notify",
                                               "stop Background", "close Background",
                                               "play Background from 0 notify"};
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(results, (std::vector<MCIERROR>{0, 0, 0, 0, 263}));
    ASSERT_EQ(results.size(), expected.size());
    EXPECT_EQ(results[0], 0u) << "Music.rmi lies beside the test";
    EXPECT_NE(results.back(), 0u) << "the late notification after close must not start the music again";
}

TEST_F(GameTest, TheStartDialogsCloseBoxEndsTheProgram) {
    Then([&] { return StartDialogShown(); }, [&] { CloseRequest(MainWnd->Handle()); });
    RunProgram();
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(GameTest, InfoShowsTheAboutBoxOverTheStartDialog) {
    std::string caption;
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn3); });
    Then([&] { return Active() && Active()->title != MainWnd->Caption().ToUtf8(); }, [&] {
        caption = Active()->title;
        EXPECT_FALSE(IsWindowEnabled(MainWnd->Handle())) << "the box is modal";
        EXPECT_EQ(Active()->owner, MainWnd->Handle()) << "the box belongs to the start dialog";
        EXPECT_TRUE(Active()->modal);
        Key(GetActiveWindow(), VK_RETURN);
    });
    Then([&] { return Active() && IsWindowEnabled(MainWnd->Handle()); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
    EXPECT_EQ(caption, "Info \xC3\xBC" "ber ...");
}

// The player switches to another program while the results are shown, and
// back, twice: the program's activation, not the dialog's, so its sound
// played once.
TEST_F(GameTest, SwitchingToAnotherProgramAndBackPlaysTheVictorySoundNoMoreThanOnce) {
    const auto desktop = [&](BackendEvent::Kind kind, HWND window) {
        BackendEvent e;
        e.kind = kind;
        e.window = window;
        backend->Schedule(backend->NowMs(), e);
    };
    int switches = 0;
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn2); });
    Then([&] { return jumps.size() >= 1; }, [&] { CloseRequest(Game()->Handle()); });
    Then([&] { return ResultsShown(); }, [&] { desktop(BackendEvent::Kind::FocusGained, Results()->Handle()); });
    for (int i = 0; i < 2; ++i) {
        Then([&] { return Application->Active(); }, [&] { desktop(BackendEvent::Kind::FocusLost, Results()->Handle()); });
        Then([&] { return !Application->Active(); }, [&] {
            ++switches;
            desktop(BackendEvent::Kind::FocusGained, Results()->Handle());
        });
    }
    Then([&] { return switches == 2 && Application->Active(); }, [&] { Key(Results()->Handle(), VK_RETURN); });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
    EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(), [](const SoundCall& c) { return c.name == "Sieger"; }), 1);
}

// Speed sets the tick: (11 - speed) x 100 ms.
class SpeedTest : public GameTest, public ::testing::WithParamInterface<std::pair<int, unsigned>> {};

TEST_P(SpeedTest, TicksFollowTheSpeed) {
    const int speed = GetParam().first;
    const unsigned interval = GetParam().second;
    Then([&] { return StartDialogShown(); }, [&] {
        MainWnd->TrackBar1->SetPosition(speed);
        Click(MainWnd->BitBtn2);
    });
    Then([&] { return jumps.size() >= 3; }, [&] { CloseRequest(Game()->Handle()); });
    Then([&] { return ResultsShown(); }, [&] { Key(Results()->Handle(), VK_RETURN); });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
    ASSERT_GE(jumpTimes.size(), 3u);
    EXPECT_EQ(jumpTimes[2] - jumpTimes[1], interval);
    EXPECT_EQ(jumpTimes[1] - jumpTimes[0], interval);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedTest,
                         ::testing::Values(std::pair{0, 1100u}, std::pair{5, 600u}, std::pair{10, 100u}));

TEST_F(GameTest, UsingUpTheShotsEndsTheGameWithTheWindowStillShown) {
    Then([&] { return StartDialogShown(); }, [&] {
        MainWnd->UpDown1->SetPosition(5);
        Click(MainWnd->BitBtn2);
    });
    // Five shots into the empty top-left corner, which the hamster never covers.
    Then([&] { return jumps.size() >= 1; }, [&] {
        for (int i = 0; i < 5; ++i) ClickAt(Game()->Handle(), 0, 0, 1, false, 10 * i);
    });
    Then([&] { return ResultsShown(); }, [&] {
        EXPECT_TRUE(Game()->Visible()) << "the last picture stays behind the results";
        EXPECT_EQ(TGameWndInspector::ShotsLeft(*Game()), 0);
        EXPECT_EQ(Results()->Label2->Caption(), System::AnsiString("Sch\xFCsse: 5"));
        EXPECT_EQ(Results()->Label3->Caption(), System::AnsiString("Treffer: 0"));
        EXPECT_FALSE(IsWindowEnabled(Game()->Handle())) << "the results dialog is modal";
        EXPECT_EQ(Active()->owner, Game()->Handle()) << "the results belong to the game window they cover";
        Key(Results()->Handle(), VK_RETURN);
    });
    Then([&] { return StartDialogShown(); }, [&] {
        EXPECT_EQ(Game(), nullptr) << "the game window is destroyed after the results";
        EXPECT_EQ(MainWnd->UpDown1->Position(), 5);
        Click(MainWnd->BitBtn1);
    });
    RunProgram();
    int misses = 0;
    for (const SoundCall& s : sounds) misses += s.name == "Schuss";
    EXPECT_EQ(misses, 5);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back().name, "") << "destroying the results dialog stops its sound";
}

TEST_F(GameTest, WithoutMusicTheGamePlaysInSilence) {
    const auto previous = std::filesystem::current_path();
    const auto empty = std::filesystem::temp_directory_path() / ("flitz-nomusic-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    std::filesystem::current_path(empty);
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn2); });
    Then([&] { return jumps.size() >= 2; }, [&] { CloseRequest(Game()->Handle()); });
    Then([&] { return ResultsShown(); }, [&] { Key(Results()->Handle(), VK_RETURN); });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(empty);
    ASSERT_EQ(commands.size(), 4u) << "no notification can arrive for music that never played";
    for (MCIERROR result : results) EXPECT_NE(result, 0u);
}

// A piece of a tenth of a second ends while the game waits for its ticks.
TEST_F(GameTest, TheEndOfThePieceStartsItAgainUntilTheGameStopsIt) {
    const auto previous = std::filesystem::current_path();
    const auto folder = std::filesystem::temp_directory_path() / ("flitz-shortpiece-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        const fixtures::Bytes piece = fixtures::Rmid(fixtures::Smf(1, 100000));
        std::ofstream(folder / "Music.rmi", std::ios::binary).write(reinterpret_cast<const char*>(piece.data()),
                                                                     static_cast<std::streamsize>(piece.size()));
    }
    std::filesystem::current_path(folder);
    // Virtual ticks go on while the real piece plays.
    backend->SetLimits({.virtualMs = 200'000'000, .waits = 5'000'000, .realWaitMs = 10'000});
    Then([&] { return StartDialogShown(); }, [&] {
        MainWnd->TrackBar1->SetPosition(0);
        Click(MainWnd->BitBtn2);
    });
    Then([&] { return commands.size() >= 3; }, [&] { CloseRequest(Game()->Handle()); });
    Then([&] { return ResultsShown(); }, [&] { Key(Results()->Handle(), VK_RETURN); });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);

    ASSERT_GE(commands.size(), 6u);
    EXPECT_EQ(commands[2], "play Background from 0 notify");
    EXPECT_EQ(results[2], 0u);
    const auto close = std::find(commands.begin(), commands.end(), "close Background");
    ASSERT_NE(close, commands.end());
    EXPECT_EQ(*(close - 1), "stop Background");
    // After close only the aborted request's late restart comes, and it fails.
    const std::vector<std::string> after(close + 1, commands.end());
    EXPECT_EQ(after, std::vector<std::string>{"play Background from 0 notify"});
    EXPECT_NE(results.back(), 0u);
}

}  // namespace
