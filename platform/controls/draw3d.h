#pragma once
// The three-dimensional look of the classic controls: grey faces, white and
// dark-grey bevels, black outer shadows.
#include "platform/graphics/color.h"
#include "platform/system/ansistring.h"
#include "platform/windows/wintypes.h"

class TCanvas;
class TBitmap;

// width lines, top and left in one colour, bottom and right in the other;
// rect shrinks by the frame.
void Frame3D(TCanvas& canvas, RECT& rect, TColor topLeft, TColor bottomRight, int width);
// The two-pixel sunken border of an edit field; rect shrinks by it.
void DrawSunkenBorder(TCanvas& canvas, RECT& rect);
// A push button's face: raised, or pressed flat; the default (or focused)
// button has a black frame around it. Returns the area left for content.
RECT DrawButtonFace(TCanvas& canvas, RECT rect, bool down, bool framed);
// A group box's etched line: dark grey with white beside it.
void DrawEtchedFrame(TCanvas& canvas, const RECT& rect);

enum class TArrowDirection { Up, Down, Left, Right };
// A small solid triangle centred in box; width is the base in pixels.
void DrawArrow(TCanvas& canvas, const RECT& box, TArrowDirection direction, int width, TColor color);

// Grey text with a white shadow, as disabled captions are drawn.
void DrawDisabledText(TCanvas& canvas, int x, int y, const System::AnsiString& text);
// The glyph's cells are side by side; the bottom-left pixel's colour is left out.
void DrawGlyphCell(TCanvas& canvas, int x, int y, const TBitmap& glyph, int cell, int cells);
// One cell as a disabled picture: its shape embossed in white and grey.
void DrawGlyphEmbossed(TCanvas& canvas, int x, int y, const TBitmap& glyph, int cell, int cells);
