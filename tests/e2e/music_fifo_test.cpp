// Something that is not a file where the music is expected.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "driver.h"
#include "forms/MainWindow.h"
#include "platform/controls/bitbtn.h"
#include "platform/mmsystem/mmsystem.h"

namespace {

TEST_F(GameTest, AFifoAsTheMusicFileGivesASilentGameInItsWindow) {
    const auto previous = std::filesystem::current_path();
    const auto folder = std::filesystem::temp_directory_path() / ("flitz-fifo-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::mkfifo((folder / "Music.rmi").c_str(), 0600), 0);
    std::filesystem::current_path(folder);
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn2); });
    Then([&] { return jumps.size() >= 2; }, [&] {
        EXPECT_TRUE(Game()->Visible());
        CloseRequest(Game()->Handle());
    });
    Then([&] { return ResultsShown(); }, [&] { Key(Results()->Handle(), VK_RETURN); });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);

    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0], "open Music.rmi alias Background");
    EXPECT_EQ(results[0], MCIERR_FILE_NOT_FOUND);
}

}  // namespace
