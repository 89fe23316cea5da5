// This program carries the game's pictures and sounds but none of its form
// descriptions, so building the start dialog fails at start-up.
#include "driver.h"
#include "forms/MainWindow.h"

namespace {

TEST_F(GameTest, AFailureWhileTheStartDialogIsBuiltShowsOneBoxAndEndsWithOne) {
    int boxes = 0;
    Then([&] { return Active() && Active()->title == "Der Flitzquast"; }, [&] {
        ++boxes;
        EXPECT_EQ(MainWnd, nullptr) << "the start dialog never came to be";
        Key(GetActiveWindow(), VK_RETURN);
    });
    RunProgram(1);
    EXPECT_EQ(boxes, 1);
}

}  // namespace
