#pragma once
// Compatibility: faces come from fontconfig; one the system does not know
// (such as "MS Sans Serif") is drawn in the system's sans-serif face.
#include "platform/system/ansistring.h"
#include "color.h"

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = int;   // TFontStyle bits

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int ScreenPixelsPerInch = 96;

// Read by the canvas at each drawing call.
struct TFont {
    System::AnsiString Name = "MS Sans Serif";
    // Negative: the character height in pixels; positive: the cell height.
    int Height = -11;
    TFontStyles Style = 0;
    TColor Color = clWindowText;
    int Charset = DEFAULT_CHARSET;

    // Points at 96 pixels per inch, through Height.
    int Size() const;
    void SetSize(int points);

    friend bool operator==(const TFont&, const TFont&) = default;
};
