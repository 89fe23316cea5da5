// The display server each SDL video driver gets, told by what it allows.
#include "platform/backends/sdl/display_server.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// GDK_SCALE set for one test, as it was afterwards.
class ScaleVariable {
public:
    explicit ScaleVariable(const char* value) {
        if (const char* old = std::getenv("GDK_SCALE")) FOld = old;
        setenv("GDK_SCALE", value, 1);
    }
    ~ScaleVariable() {
        if (FOld)
            setenv("GDK_SCALE", FOld->c_str(), 1);
        else
            unsetenv("GDK_SCALE");
    }
    ScaleVariable(const ScaleVariable&) = delete;
    ScaleVariable& operator=(const ScaleVariable&) = delete;

private:
    std::optional<std::string> FOld;
};

void ExpectPlain(const char* driver) {
    SCOPED_TRACE(driver ? driver : "no driver");
    const ScaleVariable scale("2");
    const auto server = ChooseDisplayServer(driver);
    ASSERT_NE(server, nullptr);
    EXPECT_FALSE(server->HasFullScreen());
    EXPECT_FALSE(server->KeepsDestroyedWindows());
    EXPECT_FALSE(server->KeepsSizeLimitsWhileHidden());
    EXPECT_EQ(server->WindowFlags(), 0u);
    EXPECT_EQ(server->DesktopScale(nullptr), std::nullopt);
    EXPECT_EQ(server->FrameExtents(nullptr), std::nullopt);
}

TEST(DisplayServerTest, OnlyTheDriversThatShowNothingAreSaidToShowNothing) {
    EXPECT_TRUE(ShowsNothing("offscreen"));
    EXPECT_TRUE(ShowsNothing("dummy"));
    EXPECT_FALSE(ShowsNothing("x11"));
    EXPECT_FALSE(ShowsNothing("wayland"));
    EXPECT_FALSE(ShowsNothing("offscreen2"));
    EXPECT_FALSE(ShowsNothing(nullptr));
}

TEST(DisplayServerTest, AnyOtherDriverGetsWhatSdlDoesAlone) {
    ExpectPlain(nullptr);
    ExpectPlain("kmsdrm");
    ExpectPlain("offscreen");
    ExpectPlain("x11vnc");
}

TEST(DisplayServerTest, X11ScalesItselfAndOffersFullScreen) {
#ifdef FLITZ_HAVE_X11
    const ScaleVariable scale("3");
    const auto server = ChooseDisplayServer("x11");
    EXPECT_TRUE(server->HasFullScreen());
    EXPECT_TRUE(server->KeepsSizeLimitsWhileHidden());
    EXPECT_FALSE(server->KeepsDestroyedWindows());
    EXPECT_EQ(server->WindowFlags(), 0u);
    // Without a window to read Xft.dpi from, GDK_SCALE alone.
    EXPECT_EQ(server->DesktopScale(nullptr), std::optional<int>(3));
#else
    ExpectPlain("x11");
#endif
}

TEST(DisplayServerTest, WaylandIsEnlargedByTheCompositorAndKeepsDestroyedWindows) {
#ifdef FLITZ_HAVE_WAYLAND
    const ScaleVariable scale("3");
    const auto server = ChooseDisplayServer("wayland");
    EXPECT_TRUE(server->HasFullScreen());
    EXPECT_TRUE(server->KeepsDestroyedWindows());
    EXPECT_FALSE(server->KeepsSizeLimitsWhileHidden());
    EXPECT_EQ(server->WindowFlags(), static_cast<std::uint32_t>(SDL_WINDOW_ALLOW_HIGHDPI));
    EXPECT_EQ(server->DesktopScale(nullptr), std::nullopt);
#else
    ExpectPlain("wayland");
#endif
}

}  // namespace
