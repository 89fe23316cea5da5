// Writes the 32x32 image of an .ico file as a PNG that keeps its
// transparency, for the desktop's icon theme; at a larger SIZE (a multiple
// of 32) every pixel becomes a square block, so the pixel art stays sharp.
//
//   icon_png ICON PNG [SIZE]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/windows/dib.h"
#include "tools/gen/png.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: icon_png ICON PNG [SIZE]\n");
        return 2;
    }
    const int size = argc == 4 ? std::atoi(argv[3]) : 32;
    if (size < 32 || size > 1024 || size % 32 != 0) {
        std::fprintf(stderr, "icon_png: SIZE must be a multiple of 32 up to 1024, not %s\n", argv[3]);
        return 2;
    }
    const int factor = size / 32;
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "icon_png: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        const DecodedIcon icon = DecodeIconFile(file, ICON_FILE, 32);
        if (icon.pixels.width != 32 || icon.pixels.height != 32) {
            std::fprintf(stderr, "icon_png: %s has no 32x32 image\n", argv[1]);
            return 1;
        }
        Gen::TRgbaImage image{size, size, {}};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::uint32_t argb = icon.pixels.pixels[static_cast<std::size_t>(y / factor * 32 + x / factor)];
                for (const int shift : {16, 8, 0, 24}) image.Rgba.push_back(static_cast<std::uint8_t>(argb >> shift));
            }
        const Gen::TByteVector png = Gen::Png(image);
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "icon_png: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const EDibError& error) {
        std::fprintf(stderr, "icon_png: %s: %s\n", argv[1], error.Message().c_str());
        return 1;
    }
    return 0;
}
