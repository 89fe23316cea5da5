// Button glyphs: a 16x16 picture and its disabled, etched grey twin side by
// side. The bottom-left pixel (olive) is the transparent colour.
#include "tools/gen/pictures.h"

namespace Gen {

namespace {

const std::vector<TEntry> GlyphPalette = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},     {224, 36, 28},
    {255, 136, 118}, {36, 176, 36},   {150, 236, 124}, {36, 84, 224},   {132, 170, 255}, {128, 128, 128},
    {192, 192, 192}, {255, 255, 255}, {64, 64, 64},    {238, 238, 238}};
constexpr std::uint8_t Olive = 3, GreyIndex = 11, WhiteIndex = 13;

struct TInk {
  TColor Outline, Body, Shine;
};

TShape Shape(TGlyph g) {
  switch (g) {
    case TGlyph::Beenden:
      return Union(Stroke({{4, 4}, {12, 12}}, 3.4), Stroke({{12, 4}, {4, 12}}, 3.4));
    case TGlyph::Start:
      return Polygon({{2.2, 6}, {8, 6}, {8, 2.4}, {14, 8}, {8, 13.6}, {8, 10}, {2.2, 10}});
    case TGlyph::Info:
      return Union(Ellipse(8.3, 3.2, 1.9, 1.9),
                   Polygon({{5.4, 6}, {9.6, 6}, {9.6, 12.2}, {11, 12.2}, {11, 14}, {5, 14}, {5, 12.2},
                            {6.6, 12.2}, {6.6, 7.6}, {5.4, 7.6}}));
    case TGlyph::Ok:
      break;
  }
  return Stroke({{2.8, 8.2}, {6.2, 11.8}, {13.4, 3.6}}, 3.0);
}

TInk Ink(TGlyph g) {
  switch (g) {
    case TGlyph::Beenden:
      return {Rgb(128, 0, 0), Rgb(224, 36, 28), Rgb(255, 136, 118)};
    case TGlyph::Info:
      return {Rgb(0, 0, 128), Rgb(36, 84, 224), Rgb(132, 170, 255)};
    case TGlyph::Start:
    case TGlyph::Ok:
      break;
  }
  return {Rgb(0, 128, 0), Rgb(36, 176, 36), Rgb(150, 236, 124)};
}

}  // namespace

TIndexed ButtonGlyph(TGlyph g) {
  const TInk ink = Ink(g);
  TRaster p(16, 16, ink.Outline, 0);
  p.Paint(Shape(g), Linear({3, 3}, ink.Shine, {11, 12}, ink.Body));
  const std::vector<bool> inside = Silhouette(p, 0.45, 1);
  const TIndexed normal = Quantize(p, GlyphPalette);
  TIndexed out{32, 16, GlyphPalette, std::vector<std::uint8_t>(32 * 16, Olive)};
  const auto solid = [&](int x, int y) { return x < 16 && y < 16 && inside[size_t(y) * 16 + x]; };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      if (solid(x, y)) out.At(x, y) = normal.At(x, y);
      if (solid(x, y))
        out.At(16 + x, y) = GreyIndex;
      else if (x > 0 && y > 0 && solid(x - 1, y - 1))
        out.At(16 + x, y) = WhiteIndex;
    }
  return out;
}

}  // namespace Gen
