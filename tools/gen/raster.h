#pragma once
// Floating-point painting surface for the picture generators: shapes are
// filled with 4x4 supersampling so edges come out smooth before the
// pictures are reduced to their palettes.
#include <functional>
#include <vector>

namespace Gen {

struct TColor {
  double R = 0, G = 0, B = 0;
};
TColor Rgb(int r, int g, int b);
TColor Mix(TColor a, TColor b, double t);
TColor Scale(TColor c, double f);

struct TPoint {
  double X = 0, Y = 0;
};

// A region of the plane with a bounding box that limits the sampling.
struct TShape {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::function<bool(double, double)> Inside;
};
TShape Ellipse(double cx, double cy, double rx, double ry, double angle = 0);
TShape Box(double left, double top, double right, double bottom);
TShape Polygon(std::vector<TPoint> points);
TShape Stroke(std::vector<TPoint> line, double width);
TShape Union(TShape a, TShape b);
TShape Intersect(TShape a, TShape b);
TShape Subtract(TShape a, TShape b);
// Points along a cubic curve, for Stroke and Polygon.
std::vector<TPoint> Bezier(TPoint a, TPoint b, TPoint c, TPoint d, int steps = 24);

using TShader = std::function<TColor(double, double)>;
TShader Solid(TColor c);
// Linear gradient from colour a at point p to colour b at point q.
TShader Linear(TPoint p, TColor a, TPoint q, TColor b);

// Smooth value noise in [0, 1), repeatable for a given seed.
double Noise(double x, double y, unsigned seed);

class TRaster {
public:
  TRaster(int width, int height, TColor fill = {}, double alpha = 0);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TColor At(int x, int y) const { return FColor[Index(x, y)]; }
  double Alpha(int x, int y) const { return FAlpha[Index(x, y)]; }
  void Set(int x, int y, TColor c, double alpha = 1);

  void Paint(const TShape& shape, const TShader& shader, double opacity = 1);
  void Paint(const TShape& shape, TColor c, double opacity = 1) { Paint(shape, Solid(c), opacity); }

private:
  int Index(int x, int y) const { return y * FWidth + x; }
  int FWidth, FHeight;
  std::vector<TColor> FColor;
  std::vector<double> FAlpha;
};

// Deterministic pseudo-random numbers for scattering details.
class TRandom {
public:
  explicit TRandom(unsigned seed) : FState(seed * 2654435761u + 1) {}
  double Next();  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
  unsigned long long FState;
};

}  // namespace Gen
