// The dead hamster's grave: an earth mound with a wooden cross.
#include <algorithm>
#include <cmath>

#include "tools/gen/pictures.h"
#include "tools/gen/sprite.h"

namespace Gen {

namespace {

const std::vector<TEntry> GravePalette = {
    {0, 0, 0},       {40, 24, 12},    {70, 44, 22},    {100, 64, 32},   {130, 86, 44},  {160, 110, 60},
    {190, 140, 84},  {215, 172, 112}, {236, 206, 152}, {118, 102, 86},  {158, 140, 120}, {104, 116, 48},
    {62, 78, 30},    {112, 72, 50},   {196, 180, 160}, {252, 232, 192}};

// Letters carved into the crossbar, three pixels wide and five high.
void Carve(TRaster& r, double left, double top, const char* rows[5], TColor c) {
  for (int y = 0; y < 5; ++y)
    for (int x = 0; rows[y][x]; ++x)
      if (rows[y][x] == '#') r.Paint(Box(left + x, top + y, left + x + 1, top + y + 1), c, 0.85);
}

}  // namespace

TSpritePair Grave() {
  TRaster p(100, 70, Rgb(0, 0, 0), 0);
  const TColor earthLight = Rgb(176, 122, 68), earthDark = Rgb(66, 40, 20);
  // Mound, lit from the upper left, with clods and pebbles.
  const TShape mound = Intersect(Ellipse(50, 73, 47, 28), Box(0, 0, 100, 69.6));
  p.Paint(mound, [&](double x, double y) {
    const double light = std::clamp(1 - std::hypot(x - 36, y - 46) / 60, 0.0, 1.0);
    const double grit = Noise(x / 3.5, y / 3.5, 7) * 0.35 + Noise(x / 1.5, y / 1.5, 9) * 0.25;
    return Mix(earthDark, earthLight, std::clamp(light * 0.9 + grit - 0.2, 0.0, 1.0));
  });
  TRandom rnd(3);
  for (int i = 0; i < 26; ++i) {
    const double a = rnd.Range(-2.6, -0.5), d = rnd.Range(0.25, 0.92);
    const double x = 50 + std::cos(a) * 47 * d, y = 73 + std::sin(a) * 28 * d;
    const double s = rnd.Range(0.8, 2.0);
    const bool pebble = i % 4 == 0;
    p.Paint(Ellipse(x + 0.5, y + 0.6, s * 1.4, s), Rgb(50, 30, 14));
    p.Paint(Ellipse(x, y, s * 1.3, s * 0.9), pebble ? Rgb(160, 142, 122) : Rgb(150, 100, 56));
  }
  // Tufts of dry grass along the rim.
  for (int i = 0; i < 9; ++i) {
    const double a = -3.0 + i * 0.3, x = 50 + std::cos(a) * 46, y = 73 + std::sin(a) * 27.5;
    for (int b = -1; b <= 1; ++b)
      p.Paint(Stroke({{x, y + 1}, {x + b * 2.2, y - 3.2 + std::abs(b)}}, 0.8), Rgb(104, 116, 48));
  }
  // The cross: upright beam from the top row into the mound, crossbar.
  const TColor woodLight = Rgb(226, 184, 122), woodDark = Rgb(118, 74, 38);
  const auto wood = [&](double across0, double across1, bool vertical) {
    return [=](double x, double y) {
      const double across = ((vertical ? x : y) - across0) / (across1 - across0);
      const double along = vertical ? y : x;
      const double grain = 0.5 + 0.5 * std::sin(along * 0.35 + across * 9 + Noise(along / 6, across * 3, 5) * 4);
      return Mix(Mix(woodLight, woodDark, across * 0.8), woodDark, grain * 0.35);
    };
  };
  p.Paint(Box(45.5, 0, 54.5, 57), wood(45.5, 54.5, true));
  p.Paint(Box(53.2, 0, 54.5, 57), woodDark, 0.6);
  p.Paint(Box(30, 13, 70, 21.5), wood(13, 21.5, false));
  p.Paint(Box(30, 20.3, 70, 21.5), woodDark, 0.6);
  p.Paint(Ellipse(50, 58, 9, 2.4), earthDark, 0.8);  // where the beam enters the earth
  const char* r[5] = {"##.", "#.#", "##.", "#.#", "#.#"};
  const char* i[5] = {"#", "#", "#", "#", "#"};
  const char* pp[5] = {"##.", "#.#", "##.", "#..", "#.."};
  const char* dot[5] = {".", ".", ".", ".", "#"};
  const TColor carved = Rgb(70, 42, 20);
  double x = 39;
  for (const char** letter : {r, dot, i, dot, pp, dot}) {
    Carve(p, x, 15, letter, carved);
    x += letter[0][1] ? 4 : 2;
  }
  for (double nx : {47.5, 52.5}) p.Paint(Ellipse(nx, 17.2, 0.9, 0.9), Rgb(60, 60, 60));
  return MakePair(p, GravePalette, 0.3, 1);
}

}  // namespace Gen
