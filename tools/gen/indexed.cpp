#include "tools/gen/indexed.h"

#include <algorithm>
#include <cmath>

namespace Gen {

namespace {

constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

double Dist2(TColor a, TColor b) {
  const double dr = a.R - b.R, dg = a.G - b.G, db = a.B - b.B;
  return 0.30 * dr * dr + 0.59 * dg * dg + 0.11 * db * db;
}

}  // namespace

TIndexed Quantize(const TRaster& picture, const std::vector<TEntry>& palette) {
  TIndexed out{picture.Width(), picture.Height(), palette, {}};
  out.Pixels.resize(size_t(out.Width) * out.Height);
  std::vector<TColor> p;
  for (const TEntry& e : palette) p.push_back(Rgb(e[0], e[1], e[2]));
  for (int y = 0; y < out.Height; ++y) {
    for (int x = 0; x < out.Width; ++x) {
      const TColor c = picture.At(x, y);
      double best = 1e300, bestT = 0;
      size_t bi = 0, bj = 0;
      for (size_t i = 0; i < p.size(); ++i) {
        for (size_t j = i; j < p.size(); ++j) {
          const double span = Dist2(p[i], p[j]);
          double t = 0;
          if (span > 0) {
            const double dr = p[j].R - p[i].R, dg = p[j].G - p[i].G, db = p[j].B - p[i].B;
            t = (0.30 * (c.R - p[i].R) * dr + 0.59 * (c.G - p[i].G) * dg + 0.11 * (c.B - p[i].B) * db) / span;
            t = std::clamp(std::round(t * 16) / 16, 0.0, 1.0);
          }
          const double err = Dist2(c, Mix(p[i], p[j], t)) + 0.15 * span * t * (1 - t);
          if (err < best) best = err, bestT = t, bi = i, bj = j;
        }
      }
      const double threshold = (Bayer[y & 3][x & 3] + 0.5) / 16;
      out.At(x, y) = std::uint8_t(bestT > threshold ? bj : bi);
    }
  }
  return out;
}

std::vector<bool> Silhouette(const TRaster& picture, double threshold, int grow) {
  const int w = picture.Width(), h = picture.Height();
  std::vector<bool> in(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) in[size_t(y) * w + x] = picture.Alpha(x, y) >= threshold;
  for (int step = 0; step < grow; ++step) {
    std::vector<bool> next = in;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < w && ny < h && in[size_t(ny) * w + nx]) next[size_t(y) * w + x] = true;
          }
    in = std::move(next);
  }
  return in;
}

}  // namespace Gen
