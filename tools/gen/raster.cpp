#include "tools/gen/raster.h"

#include <algorithm>
#include <cmath>

namespace Gen {

TColor Rgb(int r, int g, int b) { return {double(r), double(g), double(b)}; }

TColor Mix(TColor a, TColor b, double t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

TColor Scale(TColor c, double f) { return {c.R * f, c.G * f, c.B * f}; }

TShape Ellipse(double cx, double cy, double rx, double ry, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double ex = std::sqrt(rx * rx * c * c + ry * ry * s * s);
  const double ey = std::sqrt(rx * rx * s * s + ry * ry * c * c);
  return {cx - ex, cy - ey, cx + ex, cy + ey, [=](double x, double y) {
            const double dx = x - cx, dy = y - cy;
            const double u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
            return u * u + v * v <= 1;
          }};
}

TShape Box(double left, double top, double right, double bottom) {
  return {left, top, right, bottom,
          [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; }};
}

TShape Polygon(std::vector<TPoint> points) {
  TShape s{1e9, 1e9, -1e9, -1e9, nullptr};
  for (const TPoint& p : points) {
    s.Left = std::min(s.Left, p.X);
    s.Top = std::min(s.Top, p.Y);
    s.Right = std::max(s.Right, p.X);
    s.Bottom = std::max(s.Bottom, p.Y);
  }
  s.Inside = [pts = std::move(points)](double x, double y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const TPoint &a = pts[i], &b = pts[j];
      if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X) in = !in;
    }
    return in;
  };
  return s;
}

TShape Stroke(std::vector<TPoint> line, double width) {
  const double r = width / 2;
  TShape s{1e9, 1e9, -1e9, -1e9, nullptr};
  for (const TPoint& p : line) {
    s.Left = std::min(s.Left, p.X - r);
    s.Top = std::min(s.Top, p.Y - r);
    s.Right = std::max(s.Right, p.X + r);
    s.Bottom = std::max(s.Bottom, p.Y + r);
  }
  s.Inside = [pts = std::move(line), r](double x, double y) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const TPoint &a = pts[i], &b = pts[i + 1];
      const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
      double t = len2 > 0 ? ((x - a.X) * dx + (y - a.Y) * dy) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double ex = a.X + t * dx - x, ey = a.Y + t * dy - y;
      if (ex * ex + ey * ey <= r * r) return true;
    }
    return pts.size() == 1 && (x - pts[0].X) * (x - pts[0].X) + (y - pts[0].Y) * (y - pts[0].Y) <= r * r;
  };
  return s;
}

TShape Union(TShape a, TShape b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom),
          [a, b](double x, double y) { return a.Inside(x, y) || b.Inside(x, y); }};
}

TShape Intersect(TShape a, TShape b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom),
          [a, b](double x, double y) { return a.Inside(x, y) && b.Inside(x, y); }};
}

TShape Subtract(TShape a, TShape b) {
  TShape s = a;
  s.Inside = [a, b](double x, double y) { return a.Inside(x, y) && !b.Inside(x, y); };
  return s;
}

std::vector<TPoint> Bezier(TPoint a, TPoint b, TPoint c, TPoint d, int steps) {
  std::vector<TPoint> out;
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps, u = 1 - t;
    const double k0 = u * u * u, k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
    out.push_back({k0 * a.X + k1 * b.X + k2 * c.X + k3 * d.X, k0 * a.Y + k1 * b.Y + k2 * c.Y + k3 * d.Y});
  }
  return out;
}

TShader Solid(TColor c) {
  return [c](double, double) { return c; };
}

TShader Linear(TPoint p, TColor a, TPoint q, TColor b) {
  const double dx = q.X - p.X, dy = q.Y - p.Y, len2 = dx * dx + dy * dy;
  return [=](double x, double y) {
    const double t = std::clamp(((x - p.X) * dx + (y - p.Y) * dy) / len2, 0.0, 1.0);
    return Mix(a, b, t);
  };
}

static double Lattice(int x, int y, unsigned seed) {
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return double((h ^ (h >> 16)) & 0xFFFFFF) / double(0x1000000);
}

double Noise(double x, double y, unsigned seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  double tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double top = Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * tx;
  const double bottom =
      Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

TRaster::TRaster(int width, int height, TColor fill, double alpha)
    : FWidth(width), FHeight(height), FColor(size_t(width) * height, fill),
      FAlpha(size_t(width) * height, alpha) {}

void TRaster::Set(int x, int y, TColor c, double alpha) {
  FColor[Index(x, y)] = c;
  FAlpha[Index(x, y)] = alpha;
}

void TRaster::Paint(const TShape& shape, const TShader& shader, double opacity) {
  const int x0 = std::max(0, int(std::floor(shape.Left))), y0 = std::max(0, int(std::floor(shape.Top)));
  const int x1 = std::min(FWidth - 1, int(std::ceil(shape.Right))),
            y1 = std::min(FHeight - 1, int(std::ceil(shape.Bottom)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += shape.Inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
      if (hits == 0) continue;
      const double a = opacity * hits / 16.0;
      const int i = Index(x, y);
      FColor[i] = Mix(FColor[i], shader(x + 0.5, y + 0.5), a);
      FAlpha[i] = FAlpha[i] + a * (1 - FAlpha[i]);
    }
  }
}

double TRandom::Next() {
  FState = FState * 6364136223846793005ull + 1442695040888963407ull;
  return double(FState >> 11) / double(1ull << 53);
}

}  // namespace Gen
