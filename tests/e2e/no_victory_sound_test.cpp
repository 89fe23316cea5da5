// This program lacks the results dialog's sound: the dialog reports it once
// and then works as usual.
#include <algorithm>
#include <string>
#include <vector>

#include "driver.h"
#include "forms/MainWindow.h"
#include "platform/controls/bitbtn.h"

namespace {

TEST_F(GameTest, AVictorySoundThatCannotBeLoadedIsReportedOnceAndTheResultsWorkOn) {
    std::vector<std::string> boxes;
    const auto errorBox = [&] { return Active() && Active()->title == "Fehler"; };
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn2); });
    Then([&] { return jumps.size() >= 1; }, [&] { CloseRequest(Game()->Handle()); });
    Then(errorBox, [&] {
        boxes.push_back(Active()->title);
        EXPECT_EQ(Active()->owner, Results()->Handle()) << "the box belongs to the results dialog";
        EXPECT_FALSE(IsWindowEnabled(Results()->Handle()));
        Key(GetActiveWindow(), VK_RETURN);
    });
    // Back on the results dialog, which takes its OK as usual; a second
    // box would have been active here instead.
    Then([&] { return Active() && Results() && GetActiveWindow() == Results()->Handle(); }, [&] {
        EXPECT_TRUE(IsWindowEnabled(Results()->Handle()));
        Key(Results()->Handle(), VK_RETURN);
    });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
    EXPECT_EQ(boxes, std::vector<std::string>{"Fehler"});
    EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(), [](const SoundCall& c) { return !c.name.empty(); }), 0);
}

}  // namespace
