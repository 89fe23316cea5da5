// The hamster in three sizes: the live sprite, the dialogs' portrait and
// the main icon, all drawn by one routine in the sprite's 100x77 space.
#include <algorithm>
#include <cmath>

#include "tools/gen/pictures.h"
#include "tools/gen/sprite.h"

namespace Gen {

namespace {

const TColor Black = Rgb(0, 0, 0), White = Rgb(255, 255, 255), Pale = Rgb(224, 224, 224),
             Light = Rgb(192, 192, 192), Mid = Rgb(160, 160, 160), Grey = Rgb(128, 128, 128),
             Dark = Rgb(80, 80, 80), Pink = Rgb(238, 160, 172), DeepPink = Rgb(196, 106, 124),
             Blush = Rgb(255, 214, 220), Straw = Rgb(250, 232, 160), Gold = Rgb(222, 176, 72),
             Ochre = Rgb(160, 110, 40), Umber = Rgb(96, 62, 24);

TShader Radial(TPoint centre, double radius, TColor inner, TColor outer) {
  return [=](double x, double y) {
    // Squared, so the lit middle stays flat and the shade gathers at the rim.
    const double d = std::min(1.0, std::hypot(x - centre.X, y - centre.Y) / radius);
    return Mix(inner, outer, d * d);
  };
}

// Paints in hamster space, scaled and moved onto the target.
class TPen {
public:
  TPen(TRaster& target, double scale, double dx, double dy) : FTarget(target), FS(scale), FX(dx), FY(dy) {}
  void Fill(const TShape& s, const TShader& shader) const {
    TShape m{FX + s.Left * FS, FY + s.Top * FS, FX + s.Right * FS, FY + s.Bottom * FS, nullptr};
    m.Inside = [s, this](double x, double y) { return s.Inside((x - FX) / FS, (y - FY) / FS); };
    FTarget.Paint(m, [shader, this](double x, double y) { return shader((x - FX) / FS, (y - FY) / FS); });
  }
  void Fill(const TShape& s, TColor c) const { Fill(s, Solid(c)); }

private:
  TRaster& FTarget;
  double FS, FX, FY;
};

void DrawGrain(const TPen& pen) {
  const TPoint base{26, 72}, top{77, 34}, tip{90, 7};
  pen.Fill(Stroke({base, {52, 53}, top}, 2.4), Linear(base, Ochre, top, Gold));
  pen.Fill(Stroke({{base.X + 0.5, base.Y - 0.8}, top}, 0.7), Straw);
  const double ax = tip.X - top.X, ay = tip.Y - top.Y, len = std::hypot(ax, ay);
  const double ux = ax / len, uy = ay / len, angle = std::atan2(uy, ux);
  pen.Fill(Stroke({top, tip}, 1.4), Ochre);
  for (int i = 0; i < 9; ++i) {
    const double t = 0.1 + i * 0.1, side = (i % 2) ? 1 : -1;
    const double cx = top.X + ax * t - uy * side * 2.2, cy = top.Y + ay * t + ux * side * 2.2;
    const double tilt = angle + side * 0.45, size = 1.0 - 0.35 * t * t;
    // Awns: fine bristles that give the ear of grain its shape.
    const double ex = cx + std::cos(tilt) * 9 * size, ey = cy + std::sin(tilt) * 9 * size;
    pen.Fill(Stroke({{cx, cy}, {std::clamp(ex, 2.0, 97.0), std::clamp(ey, 2.0, 74.0)}}, 0.55), Ochre);
    pen.Fill(Ellipse(cx, cy, 3.4 * size + 0.6, 2.1 * size + 0.5, tilt), Umber);
    pen.Fill(Ellipse(cx, cy, 3.4 * size, 2.1 * size, tilt),
             Radial({cx - 1.2, cy - 1.0}, 3.6 * size, Straw, Gold));
  }
}

void DrawHead(const TPen& pen) {
  // Ears behind the head.
  for (double side : {-1.0, 1.0}) {
    const double cx = 46 + side * 16.5;
    pen.Fill(Ellipse(cx, 13.5, 7.2, 7.6, side * 0.35), Radial({cx - 2, 11}, 9, Mid, Grey));
    pen.Fill(Ellipse(cx + side * 0.3, 14.2, 4.4, 4.8, side * 0.35), Radial({cx, 13}, 5, Blush, Pink));
  }
  // Head with puffed cheek pouches; the face is white, the crown grey.
  pen.Fill(Ellipse(46, 28, 22, 17.5), Radial({38, 18}, 30, Light, Grey));
  for (double side : {-1.0, 1.0})
    pen.Fill(Ellipse(46 + side * 15, 35, 12.5, 10.5), Radial({46 + side * 13, 31}, 14, White, Pale));
  pen.Fill(Ellipse(46, 34, 15, 11), Radial({44, 31}, 16, White, Pale));
  pen.Fill(Ellipse(46, 14.5, 2.6, 7), Radial({46, 12}, 8, Grey, Dark));  // dorsal stripe
  // Eyes, nose, mouth, whiskers.
  for (double side : {-1.0, 1.0}) {
    const double ex = 46 + side * 9;
    pen.Fill(Ellipse(ex, 26.5, 3.1, 3.5), Black);
    pen.Fill(Ellipse(ex - 1.0, 25.2, 1.1, 1.1), White);
    for (double dy : {-2.0, 1.5})
      pen.Fill(Stroke({{46 + side * 6, 36}, {46 + side * 21, 34 + dy * 1.6}}, 0.5), Mid);
  }
  pen.Fill(Ellipse(46, 33, 2.8, 2.0), Radial({45.2, 32.4}, 3, Blush, DeepPink));
  pen.Fill(Stroke(Bezier({46, 34.8}, {46, 37}, {44, 38.4}, {42.5, 37.4}, 8), 0.7), Dark);
  pen.Fill(Stroke(Bezier({46, 34.8}, {46, 37}, {48, 38.4}, {49.5, 37.4}, 8), 0.7), Dark);
}

void DrawHamster(const TPen& pen, bool wholeBody) {
  if (!wholeBody) return DrawHead(pen);
  // Body: grey back, white belly, lit from the upper left.
  pen.Fill(Union(Ellipse(46, 53, 28, 19.5), Ellipse(46, 46, 24, 16)), Radial({36, 40}, 36, Light, Grey));
  pen.Fill(Ellipse(46, 57, 18, 14), Radial({42, 52}, 20, White, Pale));
  for (double x : {33.0, 59.0}) {
    pen.Fill(Ellipse(x, 70.3, 7.5, 3.0), DeepPink);
    pen.Fill(Ellipse(x, 70.0, 6.6, 2.3), Radial({x - 2, 69}, 7, Blush, Pink));
  }
  DrawHead(pen);
  DrawGrain(pen);
  // Arms and paws in front of the stalk.
  const TPoint paws[] = {{47.5, 55.6}, {56.4, 49.3}};
  const TPoint shoulders[] = {{36, 46}, {58, 43}};
  for (int i = 0; i < 2; ++i) {
    pen.Fill(Stroke({shoulders[i], paws[i]}, 8.0), Mid);
    pen.Fill(Stroke({shoulders[i], paws[i]}, 6.4), Radial({shoulders[i].X - 2, shoulders[i].Y - 2}, 12, White, Pale));
    pen.Fill(Ellipse(paws[i].X, paws[i].Y, 3.9, 3.1, -0.6), DeepPink);
    pen.Fill(Ellipse(paws[i].X - 0.2, paws[i].Y - 0.3, 3.1, 2.4, -0.6), Radial({paws[i].X - 1, paws[i].Y - 1}, 4, Blush, Pink));
  }
}

const std::vector<TEntry> HamsterPalette = {
    {0, 0, 0},       {255, 255, 255}, {224, 224, 224}, {192, 192, 192}, {160, 160, 160}, {128, 128, 128},
    {80, 80, 80},    {238, 160, 172}, {196, 106, 124}, {255, 214, 220}, {250, 232, 160}, {222, 176, 72},
    {160, 110, 40},  {96, 62, 24},    {40, 40, 40},    {255, 240, 200}};

}  // namespace

TSpritePair LiveHamster() {
  TRaster painting(100, 77);
  DrawHamster(TPen(painting, 1, 0, 0), true);
  return MakePair(painting, HamsterPalette, 0.3, 1);
}

TIndexed Portrait() {
  const std::vector<TEntry> palette = {
      {0, 0, 0},      {255, 255, 255}, {224, 224, 224}, {192, 192, 192}, {128, 128, 128}, {80, 80, 80},
      {238, 160, 172}, {196, 106, 124}, {250, 232, 160}, {222, 176, 72},  {150, 100, 36},  {150, 196, 240},
      {206, 228, 250}, {96, 170, 72},   {52, 112, 44},   {255, 214, 220}};
  TRaster painting(150, 150, Rgb(0, 0, 0), 1);
  painting.Paint(Box(0, 0, 150, 150), Linear({0, 0}, Rgb(150, 196, 240), {0, 110}, Rgb(214, 232, 250)));
  painting.Paint(Ellipse(40, 150, 110, 38), Linear({0, 112}, Rgb(120, 186, 86), {0, 150}, Rgb(52, 112, 44)));
  painting.Paint(Ellipse(140, 150, 70, 30), Linear({0, 118}, Rgb(96, 170, 72), {0, 150}, Rgb(52, 112, 44)));
  TRaster figure(150, 150);
  DrawHamster(TPen(figure, 1.62, -7, 14), true);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 150; ++x) {
      // The figure keeps a thin dark outline against the sky.
      const double a = figure.Alpha(x, y);
      if (a > 0) painting.Set(x, y, Mix(Mix(painting.At(x, y), Black, std::min(1.0, a * 1.6)), figure.At(x, y), a), 1);
    }
  return Quantize(painting, palette);
}

TIconImage MainIcon() {
  TRaster painting(32, 32);
  DrawHamster(TPen(painting, 0.575, -10.6, -2.6), false);
  const TSpritePair pair = MakePair(painting, HamsterPalette, 0.3, 1);
  TIconImage icon{pair.Sprite, std::vector<bool>(32 * 32)};
  for (int i = 0; i < 32 * 32; ++i) icon.AndMask[size_t(i)] = pair.Mask.Pixels[size_t(i)] != 0;
  return icon;
}

}  // namespace Gen
