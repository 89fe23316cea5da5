#include "platform/windows/cursor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/windows/resources.h"
#include "tests/graphics/bmpbytes.h"
#include "tests/support/session.h"

namespace {

// Cursors belong to the window system.
using CursorFileTest = SessionTest;
using LoadCursorTest = SessionTest;

// A 4x4 cursor, hotspot (2, 1): a black top row, a white second row, an
// inverting third row and a transparent bottom row.
Bytes CursorFile(int hotX, int hotY) {
    // Rows bottom first, one byte of bits each, padded to 4.
    const Bytes xorRows{0x00, 0, 0, 0, 0xF0, 0, 0, 0, 0xF0, 0, 0, 0, 0x00, 0, 0, 0};
    const Bytes andRows{0xF0, 0, 0, 0, 0xF0, 0, 0, 0, 0x00, 0, 0, 0, 0x00, 0, 0, 0};
    Bytes image = Dib(4, 8, 1, {0x000000, 0xFFFFFF}, xorRows);
    image.insert(image.end(), andRows.begin(), andRows.end());
    // The image after a directory of 6 + 16 bytes; sized once, as GCC 12 at -O2
    // takes a range insert into a 22-byte vector for a write past its end.
    Bytes file(6 + 16 + image.size());
    std::copy(image.begin(), image.end(), file.begin() + 22);
    Put16(file, 2, 2);
    Put16(file, 4, 1);
    file[6] = 4;
    file[7] = 4;
    Put16(file, 6 + 4, static_cast<std::uint32_t>(hotX));
    Put16(file, 6 + 6, static_cast<std::uint32_t>(hotY));
    Put32(file, 6 + 8, static_cast<std::uint32_t>(image.size()));
    Put32(file, 6 + 12, 22);
    return file;
}

TEST_F(CursorFileTest, DecodesHotspotAndBothMasks) {
    const Bytes file = CursorFile(2, 1);
    const HCURSOR cursor = CreateCursorFromFile(file.data(), file.size());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->width, 4);
    EXPECT_EQ(cursor->height, 4);
    EXPECT_EQ(cursor->hotX, 2);
    EXPECT_EQ(cursor->hotY, 1);
    const std::vector<unsigned char> andMask{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::vector<unsigned char> xorMask{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(cursor->andMask, andMask);
    EXPECT_EQ(cursor->xorMask, xorMask);
}

TEST_F(CursorFileTest, DamagedFilesGiveNoCursor) {
    const Bytes good = CursorFile(2, 1);
    Bytes icon = good;
    Put16(icon, 2, 1);
    Bytes farImage = good;
    Put32(farImage, 6 + 12, 5000);
    const Bytes hotOutside = CursorFile(4, 0);
    const Bytes cut(good.begin(), good.end() - 10);
    for (const Bytes* bad : std::initializer_list<const Bytes*>{&icon, &farImage, &hotOutside, &cut})
        EXPECT_EQ(CreateCursorFromFile(bad->data(), bad->size()), nullptr);
    EXPECT_EQ(CreateCursorFromFile(nullptr, 0), nullptr);
}

TEST_F(LoadCursorTest, FindsModuleCursorsAndStandardOnesOnce) {
    static const Bytes file = CursorFile(1, 1);
    static const ResourceEntry entries[] = {{RT_CURSOR, "CROSS", file.data(), file.size()}};
    const auto module = reinterpret_cast<HINSTANCE>(0x5678);
    RegisterModuleResources(module, entries);

    const HCURSOR cross = LoadCursor(module, "Cross");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->hotX, 1);
    EXPECT_EQ(LoadCursor(module, "CROSS"), cross);
    EXPECT_EQ(LoadCursor(module, "Missing"), nullptr);

    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
    EXPECT_EQ(arrow->andMask[0], 0) << "the arrow's tip is drawn";
    EXPECT_NE(LoadCursor(nullptr, IDC_IBEAM), nullptr);
    EXPECT_NE(LoadCursor(nullptr, IDC_IBEAM), arrow);
}

}  // namespace
