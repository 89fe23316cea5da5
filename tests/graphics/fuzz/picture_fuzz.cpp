// Every decoder of picture files the program reads from outside.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphicerror.h"
#include "platform/graphics/icon.h"
#include "platform/windows/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    try {
        TBitmap bitmap;
        bitmap.LoadFromBytes(bytes);
    } catch (const EInvalidGraphic&) {
    }
    try {
        DecodeDib(bytes);
    } catch (const EDibError&) {
    }
    try {
        TIcon icon;
        icon.LoadFromBytes(bytes);
    } catch (const EInvalidGraphic&) {
    }
    try {
        DecodeIconFile(bytes, CURSOR_FILE);
    } catch (const EDibError&) {
    }
    return 0;
}
