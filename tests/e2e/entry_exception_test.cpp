// Whatever reaches the program's entry ends it with one error box and exit
// status 1; when even the box fails, with one line on standard error.
#include <new>
#include <stdexcept>
#include <string>

#include "driver.h"
#include "platform/system/exception.h"

namespace {

struct Thrown {
    const char* name;
    std::function<void()> raise;
};

void PrintTo(const Thrown& thrown, std::ostream* out) { *out << thrown.name; }

class EntryException : public GameTest, public ::testing::WithParamInterface<Thrown> {
protected:
    bool ErrorBoxUp() const { return Active() && Active()->title == "Der Flitzquast"; }
};

TEST_P(EntryException, ShowsOneBoxAndEndsWithOne) {
    int boxes = 0;
    Then([&] { return StartDialogShown(); }, GetParam().raise);
    Then([&] { return ErrorBoxUp(); }, [&] {
        ++boxes;
        Key(GetActiveWindow(), VK_RETURN);
    });
    RunProgram(1);
    EXPECT_EQ(boxes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Thrown, EntryException,
    ::testing::Values(Thrown{"ClassLibraryException", [] { throw System::Exception("Kaputt"); }},
                      Thrown{"OutOfMemory", [] { throw std::bad_alloc(); }},
                      Thrown{"StandardException", [] { throw std::runtime_error("broken"); }},
                      Thrown{"NoException", [] { throw 42; }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EntryException, MemoryRunningOutWhileTheBoxIsShownEndsWithOneLine) {
    Then([&] { return StartDialogShown(); }, [] { throw std::bad_alloc(); });
    Then([&] { return ErrorBoxUp(); }, [] { throw std::bad_alloc(); });
    testing::internal::CaptureStderr();
    RunProgram(1);
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("Der Flitzquast: Out of memory\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("Der Flitzquast:"), output.rfind("Der Flitzquast:")) << "one line";
}

}  // namespace
