// This program lacks one of the game's pictures, so every game fails to
// start after its music has begun.
#include <string>
#include <vector>

#include "driver.h"
#include "forms/MainWindow.h"
#include "platform/controls/bitbtn.h"

namespace {

TEST_F(GameTest, AStartThatFailsStopsTheMusicAndBringsBackTheStartDialog) {
    int boxes = 0;
    const auto errorBox = [&] { return Active() && Active()->title == "Der Flitzquast"; };
    const auto onErrorBox = [&] {
        ++boxes;
        EXPECT_TRUE(StartDialogShown()) << "the way back is ready before the box";
        EXPECT_EQ(Game(), nullptr) << "the half-started game window is gone";
        Key(GetActiveWindow(), VK_RETURN);
    };
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn2); });
    Then(errorBox, onErrorBox);
    // The player can start again, and end.
    Then([&] { return StartDialogShown() && !errorBox(); }, [&] { Click(MainWnd->BitBtn2); });
    Then(errorBox, onErrorBox);
    Then([&] { return StartDialogShown() && !errorBox(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();

    EXPECT_EQ(boxes, 2);
    EXPECT_TRUE(jumps.empty()) << "no timer ran for a game that never started";
    const std::vector<std::string> game = {"open Music.rmi alias Background", "Play Background from 0 notify",
                                           "stop Background", "close Background"};
    std::vector<std::string> expected = game;
    expected.insert(expected.end(), game.begin(), game.end());
    EXPECT_EQ(commands, expected) << "the music is stopped and closed, and nothing restarts it";
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0], 0u) << "the music was playing when the start failed";
}

}  // namespace
