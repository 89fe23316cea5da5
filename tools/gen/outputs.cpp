#include "tools/gen/outputs.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "tools/gen/bitmapfile.h"
#include "tools/gen/music.h"
#include "tools/gen/pictures.h"
#include "tools/gen/sounds.h"

namespace Gen {

namespace {

TRgbImage View(const TIndexed& p) {
  TRgbImage out{p.Width, p.Height, {}};
  for (std::uint8_t i : p.Pixels) out.Rgb.insert(out.Rgb.end(), p.Palette[i].begin(), p.Palette[i].end());
  return out;
}

TRgbImage View(const TRaster& r) {
  TRgbImage out{r.Width(), r.Height(), {}};
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      const TColor c = r.At(x, y);
      for (double v : {c.R, c.G, c.B}) out.Rgb.push_back(std::uint8_t(std::clamp(std::lround(v), 0L, 255L)));
    }
  return out;
}

// A pair side by side, then the sprite composited over a pattern as the
// game draws it (AND mask, XOR sprite).
TRgbImage View(const TSpritePair& pair) {
  const int w = pair.Sprite.Width, h = pair.Sprite.Height;
  TRgbImage out{w * 3 + 8, h, std::vector<std::uint8_t>(size_t(w * 3 + 8) * h * 3, 90)};
  const TRgbImage s = View(pair.Sprite), m = View(pair.Mask);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        const size_t src = (size_t(y) * w + x) * 3 + c;
        const std::uint8_t backdrop = std::uint8_t(((x / 8 + y / 8) % 2) ? 120 + 40 * c : 200 - 30 * c);
        out.Rgb[(size_t(y) * out.Width + x) * 3 + c] = s.Rgb[src];
        out.Rgb[(size_t(y) * out.Width + x + w + 4) * 3 + c] = m.Rgb[src];
        out.Rgb[(size_t(y) * out.Width + x + 2 * w + 8) * 3 + c] = std::uint8_t((backdrop & m.Rgb[src]) ^ s.Rgb[src]);
      }
  return out;
}

// Over a light and a dark backdrop: screen pixels show through where AND is
// set, and are inverted where the image is white there too.
TRgbImage View(const TIconImage& icon) {
  const int w = icon.Image.Width, h = icon.Image.Height;
  TRgbImage out{w * 2, h, {}};
  out.Rgb.resize(size_t(w) * 2 * h * 3);
  const TRgbImage im = View(icon.Image);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 2; ++x)
      for (int c = 0; c < 3; ++c) {
        const std::uint8_t screen = x < w ? std::uint8_t(200 - 20 * c) : std::uint8_t(40 + 30 * c);
        const size_t i = size_t(y) * w + x % w;
        out.Rgb[(size_t(y) * w * 2 + x) * 3 + c] =
            std::uint8_t((icon.AndMask[i] ? screen : 0) ^ im.Rgb[i * 3 + c]);
      }
  return out;
}

template <typename F>
TOutput Picture(std::string file, F paint, std::function<TByteVector(const std::invoke_result_t<F>&)> encode) {
  return {std::move(file), [paint, encode] { return encode(paint()); }, [paint] { return View(paint()); }};
}

}  // namespace

const std::vector<TOutput>& Outputs() {
  static const std::vector<TOutput> outputs = [] {
    std::vector<TOutput> list;
    const auto indexed = [](const TIndexed& p) { return BmpIndexed(p); };
    list.push_back(Picture("Background.bmp", Backdrop, [](const TRaster& r) { return Bmp24(r); }));
    list.push_back({"Hamster.bmp", [] { return BmpIndexed(LiveHamster().Sprite); }, [] { return View(LiveHamster()); }});
    list.push_back({"HamsterInv.bmp", [] { return BmpIndexed(LiveHamster().Mask); }, {}});
    list.push_back({"Tod.bmp", [] { return BmpIndexed(Grave().Sprite); }, [] { return View(Grave()); }});
    list.push_back({"TodInv.bmp", [] { return BmpIndexed(Grave().Mask); }, {}});
    list.push_back(Picture("HamsterPortrait.bmp", Portrait, indexed));
    const std::pair<const char*, TGlyph> glyphs[] = {{"GlyphBeenden.bmp", TGlyph::Beenden},
                                                     {"GlyphStart.bmp", TGlyph::Start},
                                                     {"GlyphInfo.bmp", TGlyph::Info},
                                                     {"GlyphOK.bmp", TGlyph::Ok}};
    for (const auto& [file, g] : glyphs)
      list.push_back(Picture(file, [g = g] { return ButtonGlyph(g); }, indexed));
    list.push_back(Picture("MainIcon.ico", MainIcon,
                           [](const TIconImage& i) { return IconFile(i.Image, i.AndMask, false); }));
    list.push_back(Picture("Cross.cur", SightCursor, [](const TIconImage& i) {
      return IconFile(i.Image, i.AndMask, true, SightHotX, SightHotY);
    }));
    list.push_back({"Schuss.wav", Schuss, {}});
    list.push_back({"TreffSchuss.wav", TreffSchuss, {}});
    list.push_back({"Sieger.wav", Sieger, {}});
    list.push_back({"Music.rmi", [] { return Rmid(MusicSmf()); }, {}});
    return list;
  }();
  return outputs;
}

}  // namespace Gen
