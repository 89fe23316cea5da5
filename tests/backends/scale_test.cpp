#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/backends/sdl/scale.h"

namespace {

struct ScaleCase {
    const char* gdkScale;
    const char* xftDpi;
    int expected;
};

TEST(DesktopScale, FollowsGdkScaleThenXftDpiAndIgnoresWhatIsNoScale) {
    const ScaleCase cases[] = {
        {nullptr, nullptr, 1},  {nullptr, "", 1},        {nullptr, "96", 1},     {nullptr, "120", 1},
        {nullptr, "144", 2},    {nullptr, "192", 2},     {nullptr, "192.0", 2},  {nullptr, "288", 3},
        {"2", "96", 2},         {"1", "192", 1},         {"3", nullptr, 3},      {"abc", "192", 2},
        {"1.5", nullptr, 1},    {"0", "192", 2},         {"-2", nullptr, 1},     {"17", nullptr, 1},
        {"2x", "96", 1},        {nullptr, "lots", 1},    {nullptr, "0", 1},      {nullptr, "-192", 1},
        {nullptr, "1e300", 1},  {nullptr, "nan", 1},     {nullptr, "inf", 1},    {nullptr, "1536", 16},
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(DesktopScale(c.gdkScale, c.xftDpi), c.expected)
            << "GDK_SCALE " << (c.gdkScale ? c.gdkScale : "unset") << ", Xft.dpi " << (c.xftDpi ? c.xftDpi : "unset");
}

TEST(FittingScale, LowersTheScaleUntilTheLargestWindowFits) {
    struct Case {
        int scale;
        SIZE largest, screen;
        int expected;
    };
    const Case cases[] = {
        {2, {632, 453}, {2560, 1600}, 2}, {2, {632, 453}, {1264, 906}, 2}, {2, {632, 453}, {1263, 906}, 1},
        {2, {632, 453}, {1024, 768}, 1},  {3, {632, 453}, {1920, 1080}, 2}, {4, {0, 0}, {1, 1}, 4},
        {1, {632, 453}, {320, 200}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittingScale(c.scale, c.largest, c.screen), c.expected)
            << "scale " << c.scale << ", " << c.largest.cx << "x" << c.largest.cy << " on " << c.screen.cx << "x"
            << c.screen.cy;
}

TEST(ToProgramPixels, GivesThePixelThePointLiesInOnBothSidesOfTheOrigin) {
    const int cases[][3] = {{0, 2, 0}, {1, 2, 0}, {5, 2, 2}, {-1, 2, -1}, {-2, 2, -1}, {-3, 2, -2}, {8, 3, 2}, {7, 1, 7}};
    for (const auto& [physical, scale, expected] : cases)
        EXPECT_EQ(ToProgramPixels(physical, scale), expected) << physical << " at scale " << scale;
}

TEST(FullScreenEnlargement, TakesTheLargestWholeFactorThatFitsAtLeastTheDesktopsAndCentres) {
    struct Case {
        SIZE client, monitor;
        int desktopScale;
        Enlargement expected;
    };
    const Case cases[] = {
        {{632, 453}, {1280, 1024}, 1, {2, {8, 59}}},     {{632, 453}, {1024, 768}, 1, {1, {196, 157}}},
        {{632, 453}, {1920, 1080}, 1, {2, {328, 87}}},   {{632, 453}, {2560, 1600}, 1, {3, {332, 120}}},
        {{632, 453}, {3840, 2160}, 2, {4, {656, 174}}},  {{632, 453}, {1264, 906}, 1, {2, {0, 0}}},
        {{632, 453}, {1263, 906}, 1, {1, {315, 226}}},   {{632, 453}, {1024, 768}, 2, {2, {-120, -69}}},
        {{632, 453}, {600, 400}, 1, {1, {-16, -26}}},    {{367, 255}, {1280, 1024}, 1, {3, {89, 129}}},
        {{0, 0}, {1280, 1024}, 1, {1, {640, 512}}},
    };
    for (const Case& c : cases) {
        const Enlargement got = FullScreenEnlargement(c.client, c.monitor, c.desktopScale);
        EXPECT_EQ(got, c.expected) << c.client.cx << "x" << c.client.cy << " on " << c.monitor.cx << "x"
                                   << c.monitor.cy << " at desktop scale " << c.desktopScale << ": got factor "
                                   << got.scale << " at " << got.offset.x << "," << got.offset.y;
    }
}

// The game window full screen on 1280 x 1024: factor 2, picture at 8,59.
TEST(FullScreenEnlargement, MapsThePointerBackAndTellsThePictureFromTheBlackAroundIt) {
    const SIZE client{632, 453};
    const Enlargement e{2, {8, 59}};
    struct Case {
        POINT physical, program;
        bool onPicture;
    };
    const Case cases[] = {
        {{8, 59}, {0, 0}, true},        {{9, 60}, {0, 0}, true},         {{10, 59}, {1, 0}, true},
        {{7, 59}, {-1, 0}, false},      {{8, 58}, {0, -1}, false},       {{0, 0}, {-4, -30}, false},
        {{1271, 964}, {631, 452}, true}, {{1272, 964}, {632, 452}, false}, {{1271, 965}, {631, 453}, false},
        {{1279, 1023}, {635, 482}, false}, {{702, 321}, {347, 131}, true},
    };
    for (const Case& c : cases) {
        const POINT got = ToProgramPixels(c.physical, e);
        EXPECT_EQ(got, c.program) << c.physical.x << "," << c.physical.y << " gave " << got.x << "," << got.y;
        EXPECT_EQ(OnPicture(c.physical, e, client), c.onPicture) << c.physical.x << "," << c.physical.y;
    }
    // Windowed at the desktop's scale nothing moves: only the window's own area is the picture.
    EXPECT_TRUE(OnPicture({1263, 905}, Enlargement{2, {}}, client));
    EXPECT_FALSE(OnPicture({1264, 905}, Enlargement{2, {}}, client));
}

// A window's size in SDL's units against its surface's pixels: SDL 2.26 on
// Wayland and X11 give as many, SDL 2.32 and SDL 3 at output scale 2 twice
// as many; what is no whole factor both ways is drawn at 1.
TEST(PixelDensity, IsTheWholeFactorOfTheSurfaceOverTheWindowBothWays) {
    struct Case {
        SIZE window, surface;
        int expected;
    };
    const Case cases[] = {
        {{367, 255}, {367, 255}, 1}, {{367, 255}, {734, 510}, 2}, {{367, 255}, {1101, 765}, 3},
        {{367, 255}, {734, 255}, 1}, {{367, 255}, {551, 383}, 1}, {{367, 255}, {734, 511}, 1},
        {{367, 255}, {200, 100}, 1}, {{0, 0}, {734, 510}, 1},     {{720, 540}, {1440, 1080}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelDensity(c.window, c.surface), c.expected)
            << c.window.cx << "x" << c.window.cy << " with a surface of " << c.surface.cx << "x" << c.surface.cy;
}

// Full screen on an output of 720 x 540 at scale 2: the picture at factor 1
// in the window's units is in 2 x 2 blocks in its pixels, still in the middle.
TEST(PixelDensity, EnlargesAFullScreenPictureInTheSurfacesPixels) {
    const Enlargement inWindow = FullScreenEnlargement({632, 453}, {720, 540}, 1);
    EXPECT_EQ(inWindow, (Enlargement{1, {44, 43}}));
    EXPECT_EQ(InSurfacePixels(inWindow, 2), (Enlargement{2, {88, 86}}));
    EXPECT_EQ(InSurfacePixels(Enlargement{3, {-5, 7}}, 1), (Enlargement{3, {-5, 7}}));
}

// Three blocks of 3 x 3 per row of the rectangle, the destination wider
// than them: what lies beyond the blocks stays as it was.
TEST(EnlargeRect, WritesEachPixelOfTheRectangleAsABlockAndNothingElse) {
    PixelSurface source;
    source.Resize(4, 3);
    for (int i = 0; i < 12; ++i) source.pixels[static_cast<std::size_t>(i)] = 0x100u * static_cast<std::uint32_t>(i + 1);
    const RECT r{1, 1, 3, 3};
    constexpr int kScale = 3, kPitch = 8;
    constexpr std::uint32_t kUntouched = 0xDEADBEEF;
    std::vector<std::uint32_t> destination(kPitch * 2 * kScale, kUntouched);
    EnlargeRect(source, r, kScale, destination.data(), kPitch);
    for (int y = 0; y < 2 * kScale; ++y)
        for (int x = 0; x < kPitch; ++x) {
            const std::uint32_t expected =
                x < 2 * kScale ? source.Row(r.top + y / kScale)[r.left + x / kScale] : kUntouched;
            EXPECT_EQ(destination[static_cast<std::size_t>(y * kPitch + x)], expected) << "at " << x << "," << y;
        }
}

TEST(EnlargedCursor, EnlargesBothMasksAndTheHotspot) {
    CursorImage cursor;
    cursor.width = 3;
    cursor.height = 2;
    cursor.hotX = 2;
    cursor.hotY = 1;
    cursor.andMask = {1, 0, 0, 1, 1, 0};
    cursor.xorMask = {0, 1, 0, 1, 0, 0};
    const CursorImage big = EnlargedCursor(cursor, 2);
    ASSERT_EQ(big.width, 6);
    ASSERT_EQ(big.height, 4);
    EXPECT_EQ(big.hotX, 4);
    EXPECT_EQ(big.hotY, 2);
    ASSERT_EQ(big.andMask.size(), 24u);
    ASSERT_EQ(big.xorMask.size(), 24u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * 6 + x);
            const std::size_t from = static_cast<std::size_t>(y / 2 * 3 + x / 2);
            EXPECT_EQ(big.andMask[at], cursor.andMask[from]) << "AND at " << x << "," << y;
            EXPECT_EQ(big.xorMask[at], cursor.xorMask[from]) << "XOR at " << x << "," << y;
        }
}

TEST(EnlargedCursor, ADamagedCursorGivesNone) {
    CursorImage cursor;
    cursor.width = 4;
    cursor.height = 4;
    cursor.andMask.assign(16, 0);
    cursor.xorMask.assign(15, 0);
    const CursorImage big = EnlargedCursor(cursor, 2);
    EXPECT_EQ(big.width, 0);
    EXPECT_TRUE(big.andMask.empty());
}

}  // namespace
