// Its own program: the font library is made once per process, and here the
// preparing thread must be the one that makes it.
#include <gtest/gtest.h>

#include "platform/graphics/fontface.h"

namespace {

TEST(FontStart, PreparedFacesServeTheFirstSearchAndLaterOnes) {
    PrepareFonts();
    PrepareFonts();   // still preparing: no second thread
    const TFont defaults;
    FontFace* face = FindFontFace(defaults);
    ASSERT_NE(face, nullptr);
    EXPECT_GT(face->LineHeight(), 0);
    // Opened on the preparing thread, drawn with on this one.
    EXPECT_GT(face->GlyphOf(U'W').width, 0);

    PrepareFonts();   // the library exists: nothing to do
    EXPECT_EQ(FindFontFace(defaults), face);
    TFont bold = defaults;
    bold.Style = fsBold;
    FontFace* boldFace = FindFontFace(bold);
    ASSERT_NE(boldFace, nullptr);
    EXPECT_NE(boldFace, face);
}

}  // namespace
