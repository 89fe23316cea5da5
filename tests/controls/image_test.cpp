/*
 * Shows a small red picture in a larger TImage, plain, centred and stretched, and samples pixels
 * of the form to see where it was drawn.
 */
#include <gtest/gtest.h>

#include "platform/controls/image.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"
#include "tests/support/session.h"

namespace {

using ImageTest = SessionTest;

constexpr std::uint32_t kRed = 0xFF0000;

TEST_F(ImageTest, PlainCentredAndStretchedPictures) {
    struct Case {
        const char* name;
        bool stretch, center;
        // Points count from the image's corner: the first pair must be red, the second the form's
        // face. Centred, the 4-pixel picture in a box of 20 starts at (20 - 4) / 2 = 8 and ends at
        // 11; stretched it fills 0 to 19, so 20,20 is just outside.
        POINT red[2];
        POINT face[2];
    } cases[] = {
        {"plain", false, false, {{0, 0}, {3, 3}}, {{4, 4}, {10, 10}}},
        {"centred", false, true, {{8, 8}, {11, 11}}, {{0, 0}, {12, 12}}},
        {"stretched", true, false, {{0, 0}, {19, 19}}, {{20, 20}, {21, 0}}},
    };
    for (const Case& c : cases) {
        auto* image = new TImage(testForm.get());
        image->SetParent(testForm.get());
        image->SetBounds(10, 10, 20, 20);
        TPicture picture;
        picture.Bitmap()->SetSize(4, 4);
        for (auto& pixel : picture.Bitmap()->Surface().pixels) pixel = kRed;
        image->SetPicture(picture);
        image->SetStretch(c.stretch);
        image->SetCenter(c.center);
        Show();
        for (const POINT& p : c.red) EXPECT_EQ(Pixel(10 + p.x, 10 + p.y), kRed) << c.name << " at " << p.x << "," << p.y;
        for (const POINT& p : c.face) EXPECT_EQ(Pixel(10 + p.x, 10 + p.y), 0xC0C0C0u) << c.name << " at " << p.x << "," << p.y;
        // Removed so that the next case doesn't find this picture underneath its own.
        delete image;
        Drain();
    }
}

}  // namespace
