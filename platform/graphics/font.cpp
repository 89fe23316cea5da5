#include "platform/graphics/font.h"

int TFont::Size() const {
    const int pixels = Height < 0 ? -Height : Height;
    return (pixels * 72 + ScreenPixelsPerInch / 2) / ScreenPixelsPerInch;
}

void TFont::SetSize(int points) {
    Height = -((points * ScreenPixelsPerInch + 36) / 72);
}
