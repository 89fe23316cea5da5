#include "platform/windows/cursor.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/sysutils.h"
#include "platform/windows/dib.h"
#include "platform/windows/resources.h"
#include "platform/windows/windowsystem.h"

namespace {

HCURSOR Keep(std::unique_ptr<CursorImage> cursor) {
    auto& cursors = windowsystem::SharedState().cursors;
    cursors.push_back(std::move(cursor));
    return cursors.back().get();
}

// Rows of a drawing: '#' black, '.' white, ' ' transparent.
std::unique_ptr<CursorImage> FromPicture(const std::vector<std::string>& rows, int hotX, int hotY) {
    auto cursor = std::make_unique<CursorImage>();
    cursor->width = 32;
    cursor->height = 32;
    cursor->hotX = hotX;
    cursor->hotY = hotY;
    cursor->andMask.assign(32 * 32, 1);
    cursor->xorMask.assign(32 * 32, 0);
    for (std::size_t y = 0; y < rows.size() && y < 32; ++y)
        for (std::size_t x = 0; x < rows[y].size() && x < 32; ++x) {
            const char c = rows[y][x];
            if (c == ' ') continue;
            cursor->andMask[y * 32 + x] = 0;
            cursor->xorMask[y * 32 + x] = c == '.' ? 1 : 0;
        }
    return cursor;
}

std::unique_ptr<CursorImage> StandardArrow() {
    return FromPicture({
        "#",
        "##",
        "#.#",
        "#..#",
        "#...#",
        "#....#",
        "#.....#",
        "#......#",
        "#.......#",
        "#........#",
        "#.........#",
        "#......#####",
        "#...#..#",
        "#..##..#",
        "#.#  #..#",
        "##   #..#",
        "#     #..#",
        "      #..#",
        "       ##",
    }, 0, 0);
}

std::unique_ptr<CursorImage> StandardIBeam() {
    return FromPicture({
        "###.###",
        "   #",
        "   #",
        "   #",
        "   #",
        "   #",
        "   #",
        "   #",
        "   #",
        "   #",
        "   #",
        "   #",
        "   #",
        "   #",
        "   #",
        "###.###",
    }, 3, 8);
}

std::unique_ptr<CursorImage> Decode(std::span<const unsigned char> file) {
    try {
        const DecodedIcon image = DecodeIconFile(file, CURSOR_FILE);
        auto cursor = std::make_unique<CursorImage>();
        cursor->width = image.pixels.width;
        cursor->height = image.pixels.height;
        cursor->hotX = image.hotX;
        cursor->hotY = image.hotY;
        cursor->andMask.reserve(image.pixels.pixels.size());
        cursor->xorMask.reserve(image.pixels.pixels.size());
        for (const auto p : image.pixels.pixels) {
            cursor->andMask.push_back((p >> 24) < 0x80 ? 1 : 0);
            cursor->xorMask.push_back((p & 0x00FFFFFF) != 0 ? 1 : 0);
        }
        return cursor;
    } catch (const EDibError&) {
        return nullptr;
    }
}

}  // namespace

HCURSOR CreateCursorFromFile(const unsigned char* data, std::size_t size) {
    if (!data) return nullptr;
    auto cursor = Decode(std::span(data, size));
    return cursor ? Keep(std::move(cursor)) : nullptr;
}

HCURSOR LoadCursor(HINSTANCE module, const char* name) {
    if (!name) return nullptr;
    auto& loaded = windowsystem::SharedState().loadedCursors;
    const auto key = std::make_pair(module, std::string(name));
    if (const auto found = loaded.find(key); found != loaded.end()) return found->second;
    std::unique_ptr<CursorImage> cursor;
    if (!module) {
        if (System::SameText(name, IDC_ARROW)) cursor = StandardArrow();
        else if (System::SameText(name, IDC_IBEAM)) cursor = StandardIBeam();
    } else if (const ResourceData resource = FindModuleResource(module, RT_CURSOR, name); resource.found) {
        cursor = Decode(resource.bytes);
    }
    if (!cursor) return nullptr;
    const HCURSOR handle = Keep(std::move(cursor));
    loaded.emplace(key, handle);
    return handle;
}
