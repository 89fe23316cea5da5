#include "platform/controls/draw3d.h"


#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

namespace {

void Fill(TCanvas& canvas, const RECT& r, TColor color) {
    canvas.Brush()->Color = color;
    canvas.Brush()->Style = bsSolid;
    canvas.FillRect(r);
}

}  // namespace

void Frame3D(TCanvas& canvas, RECT& rect, TColor topLeft, TColor bottomRight, int width) {
    for (int i = 0; i < width && rect.right - rect.left >= 2 && rect.bottom - rect.top >= 2; ++i) {
        Fill(canvas, {rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
        Fill(canvas, {rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
        Fill(canvas, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
        Fill(canvas, {rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
        rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    }
}

void DrawSunkenBorder(TCanvas& canvas, RECT& rect) {
    Frame3D(canvas, rect, clBtnShadow, clBtnHighlight, 1);
    Frame3D(canvas, rect, cl3DDkShadow, cl3DLight, 1);
}

RECT DrawButtonFace(TCanvas& canvas, RECT rect, bool down, bool framed) {
    if (framed) {
        canvas.Brush()->Color = cl3DDkShadow;
        canvas.FrameRect(rect);
        rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    }
    if (down && framed) {
        // The pressed default button is flat: one grey line inside the black one.
        canvas.Brush()->Color = clBtnShadow;
        canvas.FrameRect(rect);
        rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        Fill(canvas, rect, clBtnFace);
        return {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    }
    if (down) {
        Frame3D(canvas, rect, cl3DDkShadow, clBtnHighlight, 1);
        Frame3D(canvas, rect, clBtnShadow, cl3DLight, 1);
    } else {
        Frame3D(canvas, rect, clBtnHighlight, cl3DDkShadow, 1);
        Frame3D(canvas, rect, cl3DLight, clBtnShadow, 1);
    }
    Fill(canvas, rect, clBtnFace);
    return rect;
}

void DrawEtchedFrame(TCanvas& canvas, const RECT& rect) {
    canvas.Brush()->Color = clBtnHighlight;
    canvas.FrameRect({rect.left + 1, rect.top + 1, rect.right, rect.bottom});
    canvas.Brush()->Color = clBtnShadow;
    canvas.FrameRect({rect.left, rect.top, rect.right - 1, rect.bottom - 1});
}

void DrawArrow(TCanvas& canvas, const RECT& box, TArrowDirection direction, int width, TColor color) {
    // Rows of width, width - 2, ... pixels, down to one.
    const int rows = (width + 1) / 2;
    const bool vertical = direction == TArrowDirection::Up || direction == TArrowDirection::Down;
    const int boxAlong = vertical ? box.bottom - box.top : box.right - box.left;
    const int boxAcross = vertical ? box.right - box.left : box.bottom - box.top;
    const int along0 = (vertical ? box.top : box.left) + (boxAlong - rows) / 2;
    const int across0 = (vertical ? box.left : box.top) + (boxAcross - width) / 2;
    const bool pointsBack = direction == TArrowDirection::Up || direction == TArrowDirection::Left;
    for (int row = 0; row < rows; ++row) {
        const int length = width - 2 * row;
        const int along = pointsBack ? along0 + rows - 1 - row : along0 + row;
        const int a = across0 + row;
        Fill(canvas, vertical ? RECT{a, along, a + length, along + 1} : RECT{along, a, along + 1, a + length}, color);
    }
}

void DrawDisabledText(TCanvas& canvas, int x, int y, const System::AnsiString& text) {
    const TColor color = canvas.Font()->Color;
    canvas.Brush()->Style = bsClear;
    canvas.Font()->Color = clBtnHighlight;
    canvas.TextOut(x + 1, y + 1, text);
    canvas.Font()->Color = clBtnShadow;
    canvas.TextOut(x, y, text);
    canvas.Font()->Color = color;
}

namespace {

// Calls paint(dx, dy) for every pixel of the cell that is not the transparent colour.
template <class Paint>
void ForEachOpaque(const TBitmap& glyph, int cell, int cells, Paint paint) {
    if (glyph.Empty() || cells < 1) return;
    const PixelSurface& s = glyph.Surface();
    const int cellWidth = s.width / cells;
    const std::uint32_t transparent = s.Row(s.height - 1)[0];
    for (int y = 0; y < s.height; ++y) {
        const std::uint32_t* row = s.Row(y) + cell * cellWidth;
        for (int x = 0; x < cellWidth; ++x)
            if (row[x] != transparent) paint(x, y, row[x]);
    }
}

}  // namespace

void DrawGlyphCell(TCanvas& canvas, int x, int y, const TBitmap& glyph, int cell, int cells) {
    ForEachOpaque(glyph, cell, cells, [&](int dx, int dy, std::uint32_t pixel) {
        canvas.SetPixels(x + dx, y + dy, PixelToColor(pixel));
    });
}

void DrawGlyphEmbossed(TCanvas& canvas, int x, int y, const TBitmap& glyph, int cell, int cells) {
    // Dark pixels make the shape; the white goes first so the grey lies over it.
    auto dark = [](std::uint32_t p) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return r * 30 + g * 59 + b * 11 < 100 * 192;
    };
    ForEachOpaque(glyph, cell, cells, [&](int dx, int dy, std::uint32_t pixel) {
        if (dark(pixel)) canvas.SetPixels(x + dx + 1, y + dy + 1, clBtnHighlight);
    });
    ForEachOpaque(glyph, cell, cells, [&](int dx, int dy, std::uint32_t pixel) {
        if (dark(pixel)) canvas.SetPixels(x + dx, y + dy, clBtnShadow);
    });
}
