#include "platform/graphics/icon.h"

#include "platform/graphics/graphicerror.h"
#include "platform/windows/dib.h"

void TIcon::LoadFromBytes(std::span<const unsigned char> file) {
    try {
        FImage = DecodeIconFile(file, ICON_FILE, 32).pixels;
    } catch (const EDibError& e) {
        throw EInvalidGraphic("Icon image is not valid: " + e.Message());
    }
}
