// The game's backdrop: a campus lawn on a summer day. Trees, the bench and
// the building have black outlines; black counts as a hit in the game.
#include <algorithm>
#include <cmath>

#include "tools/gen/pictures.h"

namespace Gen {

namespace {

constexpr int W = 653, H = 453;
const TColor Black = Rgb(0, 0, 0);

// A ridge line as a sum of waves, filled down to the bottom.
TShape Ridge(double base, double a1, double f1, double a2, double f2, double phase) {
  std::vector<TPoint> pts;
  for (int x = -4; x <= W + 4; x += 4)
    pts.push_back({double(x), base + a1 * std::sin(x * f1 + phase) + a2 * std::sin(x * f2 + phase * 2.3)});
  pts.push_back({W + 4.0, H + 4.0});
  pts.push_back({-4, H + 4.0});
  return Polygon(std::move(pts));
}

void Cloud(TRaster& r, double x, double y, double s) {
  const double puffs[][3] = {{0, 0, 1}, {-0.9, 0.25, 0.7}, {0.95, 0.2, 0.75}, {-0.4, -0.35, 0.75},
                             {0.45, -0.4, 0.8}, {1.6, 0.35, 0.5}, {-1.6, 0.4, 0.45}};
  for (const auto& p : puffs)
    r.Paint(Ellipse(x + p[0] * 30 * s, y + p[1] * 22 * s, 26 * s * p[2], 18 * s * p[2]),
            Linear({0, y - 20 * s}, Rgb(255, 255, 255), {0, y + 20 * s}, Rgb(206, 218, 236)), 0.95);
}

void Tree(TRaster& r, double x, double ground, double s, unsigned seed) {
  r.Paint(Ellipse(x + 18 * s, ground + 2, 60 * s, 10 * s), Rgb(44, 98, 30), 0.7);  // shadow on the lawn
  const std::vector<TPoint> trunk = {{x - 7 * s, ground}, {x - 4 * s, ground - 70 * s}, {x + 4 * s, ground - 70 * s},
                                     {x + 8 * s, ground}};
  std::vector<TPoint> outline;
  for (const TPoint& p : trunk) outline.push_back(p);
  r.Paint(Stroke({trunk[0], trunk[1], trunk[2], trunk[3], trunk[0]}, 4), Black);
  r.Paint(Polygon(trunk), Linear({x - 6 * s, 0}, Rgb(150, 100, 60), {x + 7 * s, 0}, Rgb(80, 50, 28)));
  TRandom rnd(seed);
  struct TPuff {
    double X, Y, R;
  };
  std::vector<TPuff> puffs;
  for (int i = 0; i < 14; ++i) {
    const double a = rnd.Range(0, 6.283), d = rnd.Range(0, 1);
    puffs.push_back({x + std::cos(a) * 38 * s * d, ground - 110 * s + std::sin(a) * 34 * s * d, rnd.Range(18, 28) * s});
  }
  for (const TPuff& p : puffs) r.Paint(Ellipse(p.X, p.Y, p.R + 2.5, p.R + 2.5), Black);
  for (const TPuff& p : puffs)
    r.Paint(Ellipse(p.X, p.Y, p.R, p.R), [=](double px, double py) {
      const double lit = std::clamp(0.55 - (px - p.X + py - p.Y) / (2.2 * p.R), 0.0, 1.0);
      const double leaf = Noise(px / 3, py / 3, seed) * 0.35;
      return Mix(Rgb(34, 96, 30), Rgb(120, 190, 60), std::clamp(lit + leaf - 0.15, 0.0, 1.0));
    });
}

void Building(TRaster& r, double left, double base) {
  const double right = left + 150, top = base - 62;
  r.Paint(Box(left - 2, top - 2, right + 2, base + 1), Black);
  r.Paint(Box(left, top, right, base), [&](double x, double y) {
    const double brick = (int(y) % 4 == 0 || (int(x + (int(y) / 4 % 2) * 3) % 6 == 0)) ? 0.85 : 1.0;
    return Scale(Mix(Rgb(196, 104, 76), Rgb(150, 72, 52), (x - left) / 150), brick);
  });
  r.Paint(Polygon({{left - 8, top}, {left + 75, top - 34}, {right + 8, top}}), Black);
  r.Paint(Polygon({{left - 4, top - 1.5}, {left + 75, top - 31}, {right + 4, top - 1.5}}),
          Linear({0, top - 30}, Rgb(150, 60, 50), {0, top}, Rgb(110, 40, 36)));
  // Clock tower with a white face.
  r.Paint(Box(left + 64, top - 64, left + 86, top - 20), Black);
  r.Paint(Box(left + 66, top - 62, left + 84, top - 20), Rgb(190, 100, 74));
  r.Paint(Polygon({{left + 61, top - 64}, {left + 75, top - 84}, {left + 89, top - 64}}), Black);
  r.Paint(Polygon({{left + 64, top - 65}, {left + 75, top - 81}, {left + 86, top - 65}}), Rgb(120, 44, 38));
  r.Paint(Ellipse(left + 75, top - 49, 7, 7), Black);
  r.Paint(Ellipse(left + 75, top - 49, 5.5, 5.5), Rgb(250, 250, 240));
  r.Paint(Stroke({{left + 75, top - 49}, {left + 75, top - 53}}, 1), Black);
  r.Paint(Stroke({{left + 75, top - 49}, {left + 78, top - 49}}, 1), Black);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 9; ++col) {
      const double wx = left + 8 + col * 16, wy = top + 8 + row * 17;
      if (row == 2 && col == 4) continue;
      r.Paint(Box(wx - 1, wy - 1, wx + 9, wy + 12), Black);
      r.Paint(Box(wx, wy, wx + 8, wy + 11), Linear({wx, wy}, Rgb(210, 232, 250), {wx + 8, wy + 11}, Rgb(90, 130, 180)));
    }
  r.Paint(Box(left + 68, base - 22, left + 82, base), Black);  // door
  r.Paint(Box(left + 70, base - 20, left + 80, base), Rgb(90, 54, 30));
}

void Bench(TRaster& r, double x, double y) {
  r.Paint(Ellipse(x + 40, y + 30, 52, 7), Rgb(40, 90, 28), 0.8);
  for (double lx : {x + 6, x + 72}) {
    r.Paint(Box(lx - 1, y + 8, lx + 7, y + 31), Black);
    r.Paint(Box(lx + 1, y + 10, lx + 5, y + 30), Rgb(70, 70, 76));
  }
  for (int i = 0; i < 3; ++i) {
    const double py = y - 12 + i * 8;
    r.Paint(Box(x - 2, py - 1.5, x + 86, py + 5.5), Black);
    r.Paint(Box(x, py, x + 84, py + 4), Linear({0, py}, Rgb(200, 140, 80), {0, py + 4}, Rgb(140, 90, 48)));
  }
  r.Paint(Box(x - 4, y + 7, x + 88, y + 14), Black);
  r.Paint(Box(x - 2, y + 8.5, x + 86, y + 12.5), Linear({0, y + 8}, Rgb(214, 152, 90), {0, y + 13}, Rgb(150, 96, 52)));
}

}  // namespace

TRaster Backdrop() {
  TRaster r(W, H, Black, 1);
  const TShader sky = Linear({0, 0}, Rgb(60, 118, 206), {0, 250}, Rgb(196, 224, 248));
  r.Paint(Box(0, 0, W, 260), sky);
  // Sun with a soft halo.
  r.Paint(Ellipse(548, 62, 96, 96), [&](double x, double y) {
    const double glow = std::max(0.0, 1 - std::hypot(x - 548, y - 62) / 96);
    return Mix(sky(x, y), Rgb(255, 250, 224), glow * glow * 0.8);
  });
  r.Paint(Ellipse(548, 62, 22, 22), Rgb(255, 246, 196));
  Cloud(r, 120, 70, 1.2);
  Cloud(r, 360, 44, 0.8);
  Cloud(r, 470, 130, 0.6);
  // Hills fade toward the sky with distance.
  r.Paint(Ridge(222, 16, 0.011, 7, 0.037, 0.5), Linear({0, 200}, Rgb(128, 164, 172), {0, 260}, Rgb(150, 184, 170)));
  r.Paint(Ridge(252, 14, 0.008, 6, 0.029, 2.1), Linear({0, 236}, Rgb(106, 164, 90), {0, 290}, Rgb(86, 146, 70)));
  for (int i = 0; i < 12; ++i) {
    const double x = 20 + i * 53 + std::sin(i * 2.1) * 14, y = 250 + std::sin(x * 0.008 + 2.1) * 14;
    r.Paint(Ellipse(x, y - 6, 9, 11), Rgb(52, 106, 50));
    r.Paint(Ellipse(x - 2, y - 8, 5, 6), Rgb(78, 136, 62));
  }
  Building(r, 360, 280);
  // The lawn, mown in stripes, with a gravel path to the building's door.
  r.Paint(Ridge(278, 5, 0.006, 2, 0.05, 4.0), [](double x, double y) {
    const double depth = std::clamp((y - 270) / 183, 0.0, 1.0);
    const double stripe = std::sin((x - 326) / (30 + 160 * depth) + depth * 4) > 0 ? 1.0 : 0.93;
    const double grass = Noise(x / (2 + 3 * depth), y / (1 + 2 * depth), 11) * 0.12;
    return Scale(Mix(Rgb(122, 196, 80), Rgb(64, 150, 42), depth), stripe * (0.94 + grass));
  });
  r.Paint(Polygon({{428, 280}, {442, 280}, {430, 330}, {360, 400}, {300, 453}, {200, 453}, {300, 390}, {410, 320}}),
          [](double x, double y) {
            return Scale(Mix(Rgb(226, 210, 170), Rgb(200, 176, 130), (y - 280) / 173),
                         0.9 + Noise(x / 2, y / 2, 21) * 0.15);
          });
  Tree(r, 300, 300, 0.55, 4);
  Tree(r, 580, 340, 0.9, 2);
  Tree(r, 86, 392, 1.3, 1);
  Bench(r, 410, 392);
  // Flowers in the foreground grass.
  TRandom rnd(8);
  const TColor petals[] = {Rgb(250, 250, 250), Rgb(250, 220, 60), Rgb(230, 60, 70), Rgb(200, 120, 230)};
  for (int i = 0; i < 70; ++i) {
    const double x = rnd.Range(0, W), y = rnd.Range(330, H - 2);
    if (x > 180 && x < 380 && y > 0.9 * (453 - x) + 40 && y < 1.7 * (453 - x) + 170) continue;  // path
    const double s = 0.8 + (y - 330) / 120;
    r.Paint(Ellipse(x, y + s, 2.2 * s, 1.2 * s), Rgb(40, 100, 30));
    r.Paint(Ellipse(x, y, 1.8 * s, 1.5 * s), petals[i % 4]);
    r.Paint(Ellipse(x, y, 0.6 * s, 0.6 * s), Rgb(240, 190, 40));
  }
  return r;
}

}  // namespace Gen
