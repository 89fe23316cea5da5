#pragma once
// Compatibility: a canvas draws on the DeviceContext it is given; a
// bitmap's canvas has its own, a window's canvas gets one per paint from
// the controls. Coordinates are the owner's; everything is clipped to the
// context's clip region and, if set, the canvas's clip rectangle. What is
// written is added to the context's damage region; reading adds nothing.
#include <optional>

#include "platform/system/ansistring.h"
#include "platform/windows/devicecontext.h"
#include "brush.h"
#include "color.h"
#include "font.h"
#include "pen.h"

class TBitmap;

// The raster operations of BitBlt, bitwise on the pixel values.
enum TCopyMode : DWORD {
    cmSrcCopy = 0x00CC0020,
    cmSrcPaint = 0x00EE0086,    // OR
    cmSrcAnd = 0x008800C6,
    cmSrcInvert = 0x00660046,   // XOR
    cmNotSrcCopy = 0x00330008,
};

// DrawText's layout choices.
enum TTextFormatFlag {
    tfLeft = 0,
    tfCenter = 1,
    tfRight = 2,
    tfVerticalCenter = 4,
    tfWordBreak = 8,
    tfCalcRect = 16,   // only measures: the rectangle's right and bottom become the text's
};
using TTextFormat = int;   // TTextFormatFlag bits

class TCanvas {
public:
    TCanvas() = default;   // draws nothing until it has a handle
    explicit TCanvas(HDC dc) : FHandle(dc) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    HDC Handle() const { return FHandle; }
    void SetHandle(HDC dc) { FHandle = dc; }

    TPen* Pen() { return &FPen; }
    TBrush* Brush() { return &FBrush; }
    TFont* Font() { return &FFont; }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode mode) { FCopyMode = mode; }

    // Narrows drawing further, in canvas coordinates; nullopt removes it.
    void SetClipRect(std::optional<RECT> rect) { FClipRect = rect; }
    // Where drawing can reach, in canvas coordinates.
    RECT ClipRect() const;

    // CLR_INVALID outside the surface or the clip.
    TColor Pixels(int x, int y) const;
    void SetPixels(int x, int y, TColor color);

    // Scales by nearest neighbour when the rectangles differ in size.
    // Source pixels outside the source surface leave the destination as it is.
    void CopyRect(const RECT& dest, TCanvas& source, const RECT& sourceRect);
    // Under CopyMode; a transparent bitmap leaves its transparent colour out.
    void Draw(int x, int y, TBitmap& bitmap);
    // A smooth filter, then CopyMode.
    void StretchDraw(const RECT& dest, TBitmap& bitmap);

    void FillRect(const RECT& r);
    void FrameRect(const RECT& r);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const RECT& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void Polygon(const POINT* points, int count);
    void MoveTo(int x, int y) { FPenPos = {x, y}; }
    void LineTo(int x, int y);
    POINT PenPos() const { return FPenPos; }
    // Dotted and inverting: drawing it twice takes it away.
    void DrawFocusRect(const RECT& r);

    // Text in Windows-1252; the background is filled with the brush unless it is bsClear.
    void TextOut(int x, int y, const System::AnsiString& text);
    void TextRect(const RECT& r, int x, int y, const System::AnsiString& text);
    // Lays the text out in r; with tfCalcRect, only measures it into r.
    void TextRect(RECT& r, const System::AnsiString& text, TTextFormat format);
    int TextWidth(const System::AnsiString& text);
    int TextHeight(const System::AnsiString& text);
    SIZE TextExtent(const System::AnsiString& text);

private:
    friend class CanvasPainter;
    // The surface's bounds and the canvas's clip rectangle, in surface coordinates.
    RECT SurfaceLimit() const;

    HDC FHandle = nullptr;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TCopyMode FCopyMode = cmSrcCopy;
    std::optional<RECT> FClipRect;
    POINT FPenPos;
};
