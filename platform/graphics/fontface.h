#pragma once
// Faces found through fontconfig and drawn through FreeType, cached per
// face, pixel size and style; glyphs are cached per face.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "font.h"

struct Glyph {
    int left = 0;       // from the pen position to the first column
    int top = 0;        // from the baseline up to the first row
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;   // 8-bit, width x height
};

class FontFace {
public:
    virtual ~FontFace() = default;
    int Ascent() const { return FAscent; }
    int Descent() const { return FDescent; }
    int LineHeight() const { return FAscent + FDescent; }
    const Glyph& GlyphOf(char32_t code);

protected:
    virtual Glyph Rasterise(char32_t code) = 0;
    int FAscent = 0;
    int FDescent = 0;

private:
    std::unordered_map<char32_t, Glyph> FGlyphs;
};

// Null when no font at all can be loaded.
FontFace* FindFontFace(const TFont& font);
// Starts fontconfig's set-up and the search for the default font on a
// thread of their own, so that they overlap whatever the program sets up
// next; the first FindFontFace waits for them. Call it on the thread that
// draws, before anything is drawn; later calls change nothing.
void PrepareFonts();
// How many glyphs have been rasterised since the program started.
std::size_t GlyphsRasterised();
