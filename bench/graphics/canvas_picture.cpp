// Draws labels in both dialog sizes and the shapes the controls use, and
// writes the result as a 24-bit .bmp to look at.
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace {

void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

bool WriteBmp(const PixelSurface& s, const char* path) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(s.width) * 3 + 3) & ~3u;
    std::vector<unsigned char> b{'B', 'M'};
    Put32(b, 54 + stride * static_cast<std::uint32_t>(s.height));
    Put32(b, 0);
    Put32(b, 54);
    for (const std::uint32_t v : {40u, static_cast<std::uint32_t>(s.width), static_cast<std::uint32_t>(s.height), 0x00180001u, 0u, 0u, 0u, 0u, 0u, 0u})
        Put32(b, v);
    for (int y = s.height - 1; y >= 0; --y) {
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t p = s.Row(y)[x];
            b.insert(b.end(), {static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p >> 16)});
        }
        b.resize(b.size() + (stride - static_cast<std::uint32_t>(s.width) * 3));
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: canvas_picture out.bmp\n", stderr);
        return 2;
    }
    TBitmap bitmap;
    bitmap.SetSize(360, 200);
    TCanvas& c = *bitmap.Canvas();
    c.Brush()->Color = clBtnFace;
    c.FillRect(RECT{0, 0, 360, 200});

    int y = 8;
    for (const int height : {-11, -13}) {
        c.Font()->Height = height;
        c.Brush()->Style = bsClear;
        for (const char* text : {"Sch\xFCsse: 10", "Treffer: 0", "Info \xFC" "ber ...", "Geschwindigkeit"}) {
            c.TextOut(10, y, text);
            y += c.TextHeight(text) + 2;
        }
    }
    c.Font()->Style = fsBold;
    c.TextOut(10, y, "Fett: \xC4\xD6\xDC\xE4\xF6\xFC\xDF");

    // A sunken edit, a button face, a focus rectangle, the message icons, a thumb.
    c.Brush()->Style = bsSolid;
    c.Brush()->Color = clWindow;
    c.Pen()->Color = clBtnShadow;
    c.Rectangle(170, 10, 260, 31);
    c.Font()->Style = 0;
    c.Font()->Height = -11;
    RECT edit{172, 12, 258, 29};
    c.TextRect(edit, "10", tfRight | tfVerticalCenter);
    c.DrawFocusRect(RECT{170, 40, 260, 62});
    RECT caption{170, 40, 260, 62};
    c.Brush()->Style = bsClear;
    c.TextRect(caption, "Start", tfCenter | tfVerticalCenter);

    c.Brush()->Style = bsSolid;
    c.Brush()->Color = clWhite;
    c.Pen()->Color = clBlack;
    c.Ellipse(170, 75, 202, 107);
    c.Brush()->Color = clRed;
    c.Ellipse(215, 75, 247, 107);
    c.Pen()->Color = clWhite;
    c.Pen()->Width = 3;
    c.MoveTo(223, 83);
    c.LineTo(239, 99);
    c.MoveTo(239, 83);
    c.LineTo(223, 99);
    c.Pen()->Width = 1;
    c.Pen()->Color = clBlack;
    c.Brush()->Color = clBtnFace;
    const POINT thumb[] = {{270, 75}, {280, 75}, {280, 95}, {275, 100}, {270, 95}};
    c.Polygon(thumb, 5);
    RECT wrap{170, 120, 350, 190};
    c.Brush()->Style = bsClear;
    c.TextRect(wrap, "Hier nun die Auswertung der Treffer des frustrierten Studenten.", tfWordBreak);
    return WriteBmp(bitmap.Surface(), argv[1]) ? 0 : 1;
}
