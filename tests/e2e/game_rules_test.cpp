// The game loop's rules at its edges: quitting, exposing, extra releases,
// no shots at all, and the sight over the window.
#include "driver.h"
#include "forms/MainWindow.h"
#include "forms/gameclasses.h"
#include "platform/classes/classregistry.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/cursortable.h"
#include "platform/controls/label.h"
#include "platform/controls/timer.h"
#include "platform/controls/updown.h"
#include "platform/forms/application.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/windows/cursor.h"
#include "platform/windows/resources.h"
#include "platform/windows/window.h"

namespace {

// Nothing is registered behind the entry's back, and everything a form
// description may name is known once the program runs.
TEST_F(GameTest, TheEntryRegistersTheGameClasses) {
    const char* const names[] = {"TMainWnd", "TGameWnd", "TSiegerWnd", "TWavePlay"};
    for (const char* name : names) EXPECT_EQ(Classes::GetClass(name), nullptr) << name << " before the entry ran";
    Then([&] { return StartDialogShown(); }, [&] {
        for (const char* name : names) EXPECT_NE(Classes::GetClass(name), nullptr) << name;
        Click(MainWnd->BitBtn1);
    });
    RunProgram();
}

TEST_F(GameTest, AQuitRequestDoesNotEndTheGame) {
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn2); });
    Then([&] { return jumps.size() == 1; }, [&] { PostQuitMessage(0); });
    Then([&] { return jumps.size() == 3; }, [&] {
        EXPECT_TRUE(Game()->Visible()) << "the game goes on after the quit request";
        CloseRequest(Game()->Handle());
    });
    // The results dialog and the start dialog's loop then end at once.
    RunProgram();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_GE(jumps.size(), 3u);
}

TEST_F(GameTest, AnExposedWindowShowsTheBackdropUntilTheNextJump) {
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn2); });
    Then([&] { return jumps.size() == 1; }, [&] {
        BackendEvent exposed;
        exposed.kind = BackendEvent::Kind::Exposed;
        exposed.window = Game()->Handle();
        backend->Schedule(backend->NowMs(), exposed);
    });
    Then([&] { return jumps.size() == 1; }, [&] {
        TCanvas* backdrop = TGameWndInspector::Background(*Game())->Canvas();
        const POINT at = Hamster();
        int differing = 0;
        for (int y = 0; y < 77; ++y)
            for (int x = 0; x < 100; ++x)
                differing += ColorToPixel(backdrop->Pixels(at.x + x, at.y + y)) != backend->ScreenPixel(Game()->Handle(), at.x + x, at.y + y);
        EXPECT_EQ(differing, 0) << "the repaint draws the backdrop only";
        CloseRequest(Game()->Handle());
    });
    Then([&] { return ResultsShown(); }, [&] { Key(Results()->Handle(), VK_RETURN); });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
}

TEST_F(GameTest, ReleasesWaitingAfterTheLastShotAreShotsToo) {
    Then([&] { return StartDialogShown(); }, [&] {
        MainWnd->UpDown1->SetPosition(5);
        Click(MainWnd->BitBtn2);
    });
    // Seven releases at once: one pass of the loop takes them all.
    Then([&] { return jumps.size() == 1; }, [&] {
        for (int i = 0; i < 7; ++i) ClickAt(Game()->Handle(), 0, 0);
    });
    Then([&] { return ResultsShown(); }, [&] {
        EXPECT_EQ(TGameWndInspector::ShotsLeft(*Game()), -2);
        EXPECT_EQ(Results()->Label2->Caption(), System::AnsiString("Sch\xFCsse: 5"));
        Key(Results()->Handle(), VK_RETURN);
    });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
}

TEST_F(GameTest, TheSightIsCursorFiveOverTheGameWindow) {
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn2); });
    Then([&] { return jumps.size() == 1; }, [&] {
        BackendEvent move;
        move.kind = BackendEvent::Kind::MouseMove;
        move.window = Game()->Handle();
        move.x = 300;
        move.y = 200;
        backend->Schedule(backend->NowMs(), move);
    });
    Then([&] { return jumps.size() == 2; }, [&] {
        const HCURSOR sight = LoadCursor(HInstance, "Cross");
        ASSERT_NE(sight, nullptr);
        EXPECT_EQ(sight->hotX, 16);
        EXPECT_EQ(sight->hotY, 14);
        EXPECT_EQ(ScreenCursors()[5], sight);
        EXPECT_EQ(Game()->Cursor(), 5);
        EXPECT_EQ(backend->Native(Game()->Handle())->cursor, sight);
        CloseRequest(Game()->Handle());
    });
    Then([&] { return ResultsShown(); }, [&] { Key(Results()->Handle(), VK_RETURN); });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
}

// Without shots the loop never runs, but the game starts and stops as ever.
TEST_F(GameTest, NoShotsShowTheWindowAndStartAndStopEverything) {
    RegisterGameClasses();
    TGameWnd game(nullptr);
    EXPECT_EQ(game.RunGame(0, 5), 0);
    EXPECT_TRUE(game.Visible());
    EXPECT_FALSE(game.Timer1->Enabled());
    EXPECT_EQ(game.Timer1->Interval(), 600u);
    const std::vector<std::string> expected = {"open Music.rmi alias Background", "Play Background from 0 notify",
                                               "stop Background", "close Background"};
    EXPECT_EQ(commands, expected);
    EXPECT_TRUE(jumps.empty());
    EXPECT_EQ(TGameWnd(nullptr).RunGame(-3, 10), 0);
}

}  // namespace
