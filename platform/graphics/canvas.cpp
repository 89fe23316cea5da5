#include "platform/graphics/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/fontface.h"
#include "platform/windows/rect.h"

namespace {

std::uint32_t Combine(std::uint32_t dst, std::uint32_t src, TCopyMode mode) {
    switch (mode) {
    case cmSrcPaint: return dst | src;
    case cmSrcAnd: return dst & src;
    case cmSrcInvert: return dst ^ src;
    case cmNotSrcCopy: return ~src & 0x00FFFFFF;
    case cmSrcCopy: break;
    }
    return src;
}

// Blocks of a fixed size, so that the compiler turns each into vector
// operations even where it vectorises no loop of unknown length (-O2).
template <class Op>
void CombineRowWith(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int count, Op op) {
    constexpr int kBlock = 8;
    int i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (int k = 0; k < kBlock; ++k) dst[i + k] = op(dst[i + k], src[i + k]);
    for (; i < count; ++i) dst[i] = op(dst[i], src[i]);
}

// dst and src never overlap: a copy within one surface goes through a copy of its source.
void CombineRow(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int count, TCopyMode mode) {
    switch (mode) {
    case cmSrcCopy: std::memcpy(dst, src, static_cast<std::size_t>(count) * sizeof *dst); return;
    case cmSrcPaint: return CombineRowWith(dst, src, count, [](std::uint32_t d, std::uint32_t s) { return d | s; });
    case cmSrcAnd: return CombineRowWith(dst, src, count, [](std::uint32_t d, std::uint32_t s) { return d & s; });
    case cmSrcInvert: return CombineRowWith(dst, src, count, [](std::uint32_t d, std::uint32_t s) { return d ^ s; });
    case cmNotSrcCopy:
        return CombineRowWith(dst, src, count, [](std::uint32_t, std::uint32_t s) { return ~s & 0x00FFFFFF; });
    }
}

std::uint32_t BlendChannel(std::uint32_t dst, std::uint32_t src, std::uint32_t alpha, int shift) {
    const int d = static_cast<int>((dst >> shift) & 0xFF);
    const int s = static_cast<int>((src >> shift) & 0xFF);
    return static_cast<std::uint32_t>(d + ((s - d) * static_cast<int>(alpha) + 127) / 255) << shift;
}

std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, std::uint32_t alpha) {
    if (alpha >= 255) return src & 0x00FFFFFF;
    return BlendChannel(dst, src, alpha, 16) | BlendChannel(dst, src, alpha, 8) | BlendChannel(dst, src, alpha, 0);
}

// Nearest neighbour with the corners on the corners.
int MapIndex(int i, int destCount, int sourceCount) {
    if (destCount == sourceCount) return i;
    if (destCount == 1) return 0;
    return static_cast<int>((static_cast<long long>(i) * (sourceCount - 1) + (destCount - 1) / 2) / (destCount - 1));
}

RECT Normalised(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\r') continue;
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}

}  // namespace

// Drawing through the clip, in canvas coordinates. What is written is noted
// in the context's damage region, clipped; reads note nothing.
class CanvasPainter {
public:
    explicit CanvasPainter(const TCanvas& canvas, const RECT* narrower = nullptr) {
        if (!canvas.FHandle || !canvas.FHandle->surface) return;
        FContext = canvas.FHandle;
        FSurface = FContext->surface;
        FOrigin = FContext->origin;
        FLimit = canvas.SurfaceLimit();
        if (narrower) {
            RECT n = *narrower;
            OffsetRect(&n, FOrigin.x, FOrigin.y);
            IntersectRect(&FLimit, FLimit, n);
        }
    }

    bool Ok() const { return FSurface && !IsRectEmpty(FLimit) && !FContext->clip.Empty(); }

    // Calls f with each visible piece of r, in surface coordinates: for reading.
    template <class F>
    void ForEach(RECT r, F&& f) const {
        if (!FSurface) return;
        OffsetRect(&r, FOrigin.x, FOrigin.y);
        if (!IntersectRect(&r, r, FLimit)) return;
        for (const RECT& c : FContext->clip.Rects()) {
            if (c.top >= r.bottom) break;   // the rectangles run top to bottom
            if (RECT piece; IntersectRect(&piece, c, r)) f(piece);
        }
    }

    // The same for writing: each piece is noted as changed.
    template <class F>
    void ForEachWritten(const RECT& r, F&& f) const {
        ForEach(r, [&](const RECT& piece) {
            f(piece);
            if (FContext->damage) FContext->damage->Union(piece);
        });
    }

    void Fill(const RECT& r, std::uint32_t pixel) const {
        ForEachWritten(r, [&](const RECT& piece) {
            // pixman's fill measured four times as fast as std::fill's loop; it declines where it has none.
            if (pixman_fill(FSurface->pixels.data(), FSurface->width, 32, piece.left, piece.top, piece.right - piece.left,
                            piece.bottom - piece.top, pixel))
                return;
            for (int y = piece.top; y < piece.bottom; ++y)
                std::fill(FSurface->Row(y) + piece.left, FSurface->Row(y) + piece.right, pixel);
        });
    }
    void Plot(int x, int y, std::uint32_t pixel) const { Fill(RECT{x, y, x + 1, y + 1}, pixel); }
    void Invert(int x, int y) const {
        ForEachWritten(RECT{x, y, x + 1, y + 1}, [&](const RECT& p) { FSurface->Row(p.top)[p.left] ^= 0x00FFFFFF; });
    }

    // dest in canvas coordinates, source in its surface's; scaled and flipped as the rectangles say.
    void Blit(RECT dest, const PixelSurface& source, RECT sourceRect, TCopyMode mode, std::optional<std::uint32_t> transparent) const {
        const bool flipX = (dest.right < dest.left) != (sourceRect.right < sourceRect.left);
        const bool flipY = (dest.bottom < dest.top) != (sourceRect.bottom < sourceRect.top);
        dest = Normalised(dest);
        sourceRect = Normalised(sourceRect);
        const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
        const int sw = sourceRect.right - sourceRect.left, sh = sourceRect.bottom - sourceRect.top;
        if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;

        if (&source == FSurface) {
            // Reading and writing one surface: take the part of the source that exists away first.
            RECT held;
            if (!IntersectRect(&held, sourceRect, RECT{0, 0, source.width, source.height})) return;
            PixelSurface copy;
            copy.Resize(held.right - held.left, held.bottom - held.top);
            for (int y = 0; y < copy.height; ++y) std::copy_n(source.Row(held.top + y) + held.left, copy.width, copy.Row(y));
            OffsetRect(&sourceRect, -held.left, -held.top);
            if (flipX) std::swap(dest.left, dest.right);
            if (flipY) std::swap(dest.top, dest.bottom);
            Blit(dest, copy, sourceRect, mode, transparent);
            return;
        }
        if (dw == sw && dh == sh && !flipX && !flipY)
            Straight(dest, source, sourceRect, mode, transparent);
        else
            Mapped(dest, source, sourceRect, flipX, flipY, mode, transparent);
    }

    // A run of pixels on row y, x0 included, x1 not.
    void Span(int y, int x0, int x1, std::uint32_t pixel) const {
        if (x0 < x1) Fill(RECT{x0, y, x1, y + 1}, pixel);
    }

    void Text(int x, int y, FontFace& face, const std::string& text, std::uint32_t color) const {
        const int baseline = y + face.Ascent();
        for (const char c : text) {
            const Glyph& g = face.GlyphOf(System::Cp1252ToUnicode(static_cast<unsigned char>(c)));
            const int gx = x + g.left, gy = baseline - g.top;
            ForEachWritten(RECT{gx, gy, gx + g.width, gy + g.height}, [&](const RECT& piece) {
                for (int py = piece.top; py < piece.bottom; ++py) {
                    const std::uint8_t* cov = g.coverage.data() + static_cast<std::size_t>((py - FOrigin.y - gy) * g.width);
                    std::uint32_t* dst = FSurface->Row(py);
                    for (int px = piece.left; px < piece.right; ++px)
                        if (const std::uint8_t k = cov[px - FOrigin.x - gx]) dst[px] = Blend(dst[px], color, k);
                }
            });
            x += g.advance;
        }
    }

private:
    // One source pixel per destination pixel: rows straight across, no tables.
    void Straight(RECT dest, const PixelSurface& source, const RECT& sourceRect, TCopyMode mode,
                  std::optional<std::uint32_t> transparent) const {
        const int dx = dest.left - sourceRect.left, dy = dest.top - sourceRect.top;
        // Where the source has pixels, in canvas coordinates.
        RECT covered{dx, dy, dx + source.width, dy + source.height};
        if (!IntersectRect(&dest, dest, covered)) return;
        const int sx = FOrigin.x + dx, sy = FOrigin.y + dy;   // surface to source offsets
        ForEachWritten(dest, [&](const RECT& piece) {
            const int count = piece.right - piece.left;
            // pixman's copy measured faster than a memcpy per row; it declines where it has no fast one.
            if (mode == cmSrcCopy && !transparent &&
                pixman_blt(const_cast<std::uint32_t*>(source.pixels.data()), FSurface->pixels.data(), source.width,
                           FSurface->width, 32, 32, piece.left - sx, piece.top - sy, piece.left, piece.top, count,
                           piece.bottom - piece.top))
                return;
            for (int y = piece.top; y < piece.bottom; ++y) {
                const std::uint32_t* src = source.Row(y - sy) + (piece.left - sx);
                std::uint32_t* dst = FSurface->Row(y) + piece.left;
                if (!transparent) {
                    CombineRow(dst, src, count, mode);
                    continue;
                }
                for (int i = 0; i < count; ++i)
                    if (src[i] != *transparent) dst[i] = Combine(dst[i], src[i], mode);
            }
        });
    }

    // Scaled by nearest neighbour, or flipped.
    void Mapped(RECT dest, const PixelSurface& source, const RECT& sourceRect, bool flipX, bool flipY, TCopyMode mode,
                std::optional<std::uint32_t> transparent) const {
        const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
        const int sw = sourceRect.right - sourceRect.left, sh = sourceRect.bottom - sourceRect.top;
        std::vector<int> columns(static_cast<std::size_t>(dw)), rows(static_cast<std::size_t>(dh));
        // The mapping is monotonic, so the places with a source pixel form one run each way.
        RECT covered{dest.right, dest.bottom, dest.left, dest.top};
        for (int i = 0; i < dw; ++i) {
            const int j = sourceRect.left + MapIndex(flipX ? dw - 1 - i : i, dw, sw);
            const bool inside = j >= 0 && j < source.width;
            columns[static_cast<std::size_t>(i)] = j;
            if (inside) covered.left = std::min<LONG>(covered.left, dest.left + i), covered.right = dest.left + i + 1;
        }
        for (int i = 0; i < dh; ++i) {
            const int j = sourceRect.top + MapIndex(flipY ? dh - 1 - i : i, dh, sh);
            const bool inside = j >= 0 && j < source.height;
            rows[static_cast<std::size_t>(i)] = j;
            if (inside) covered.top = std::min<LONG>(covered.top, dest.top + i), covered.bottom = dest.top + i + 1;
        }
        if (IsRectEmpty(covered)) return;
        const int destLeft = dest.left + FOrigin.x, destTop = dest.top + FOrigin.y;
        ForEachWritten(covered, [&](const RECT& piece) {
            for (int y = piece.top; y < piece.bottom; ++y) {
                const std::uint32_t* src = source.Row(rows[static_cast<std::size_t>(y - destTop)]);
                std::uint32_t* dst = FSurface->Row(y);
                for (int x = piece.left; x < piece.right; ++x) {
                    const std::uint32_t s = src[columns[static_cast<std::size_t>(x - destLeft)]];
                    if (transparent && s == *transparent) continue;
                    dst[x] = Combine(dst[x], s, mode);
                }
            }
        });
    }

    const DeviceContext* FContext = nullptr;
    PixelSurface* FSurface = nullptr;
    POINT FOrigin;
    RECT FLimit;   // surface bounds and the canvas's clip rectangle, in surface coordinates
};

namespace {

int StringWidth(FontFace& face, const std::string& text) {
    int width = 0;
    for (const char c : text) width += face.GlyphOf(System::Cp1252ToUnicode(static_cast<unsigned char>(c))).advance;
    return width;
}

// Underline and strike-out lines of one run of text.
void DecorateText(const CanvasPainter& painter, int x, int y, int width, FontFace& face, const TFont& font) {
    const std::uint32_t color = ColorToPixel(font.Color);
    const int thickness = std::max(1, face.LineHeight() / 14);
    const int baseline = y + face.Ascent();
    if (font.Style & fsUnderline) painter.Fill(RECT{x, baseline + 1, x + width, baseline + 1 + thickness}, color);
    if (font.Style & fsStrikeOut) {
        const int at = baseline - face.Ascent() * 3 / 10;
        painter.Fill(RECT{x, at, x + width, at + thickness}, color);
    }
}

// Row y of the ellipse inscribed in box: the columns whose centres lie inside.
bool EllipseSpan(const RECT& box, int y, int* x0, int* x1) {
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    if (rx <= 0 || ry <= 0) return false;
    const double cx = box.left + rx, cy = box.top + ry;
    const double dy = (y + 0.5 - cy) / ry;
    if (dy <= -1 || dy >= 1) return false;
    const double half = rx * std::sqrt(1 - dy * dy);
    *x0 = static_cast<int>(std::ceil(cx - half - 0.5));
    *x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
    return *x0 < *x1;
}

}  // namespace

RECT TCanvas::SurfaceLimit() const {
    if (!FHandle || !FHandle->surface) return RECT{};
    RECT limit{0, 0, FHandle->surface->width, FHandle->surface->height};
    if (FClipRect) {
        RECT own = *FClipRect;
        OffsetRect(&own, FHandle->origin.x, FHandle->origin.y);
        IntersectRect(&limit, limit, own);
    }
    return limit;
}

RECT TCanvas::ClipRect() const {
    RECT bounds;
    if (!FHandle || !FHandle->surface) return bounds;
    const RECT limit = SurfaceLimit();
    for (const RECT& r : FHandle->clip.Rects())
        if (RECT piece; IntersectRect(&piece, r, limit)) UnionRect(&bounds, bounds, piece);
    OffsetRect(&bounds, -FHandle->origin.x, -FHandle->origin.y);
    return bounds;
}

TColor TCanvas::Pixels(int x, int y) const {
    TColor color = CLR_INVALID;
    CanvasPainter(*this).ForEach(RECT{x, y, x + 1, y + 1}, [&](const RECT& p) { color = PixelToColor(FHandle->surface->Row(p.top)[p.left]); });
    return color;
}

void TCanvas::SetPixels(int x, int y, TColor color) { CanvasPainter(*this).Plot(x, y, ColorToPixel(color)); }

void TCanvas::CopyRect(const RECT& dest, TCanvas& source, const RECT& sourceRect) {
    const CanvasPainter painter(*this);
    if (!painter.Ok() || !source.FHandle || !source.FHandle->surface) return;
    RECT from = sourceRect;
    OffsetRect(&from, source.FHandle->origin.x, source.FHandle->origin.y);
    painter.Blit(dest, *source.FHandle->surface, from, FCopyMode, std::nullopt);
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap) {
    const CanvasPainter painter(*this);
    if (!painter.Ok() || bitmap.Empty()) return;
    std::optional<std::uint32_t> transparent;
    if (bitmap.Transparent()) transparent = ColorToPixel(bitmap.TransparentColor());
    const RECT whole{0, 0, bitmap.Width(), bitmap.Height()};
    painter.Blit(RECT{x, y, x + bitmap.Width(), y + bitmap.Height()}, bitmap.Surface(), whole, FCopyMode, transparent);
}

namespace {

struct Tap {
    int index;
    float weight;
};

// Area averaging when shrinking, bilinear when enlarging.
std::vector<std::vector<Tap>> FilterTaps(int destCount, int sourceCount) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(destCount));
    const double scale = static_cast<double>(sourceCount) / destCount;
    for (int i = 0; i < destCount; ++i) {
        auto& list = taps[static_cast<std::size_t>(i)];
        if (scale > 1) {
            const double a = i * scale, b = (i + 1) * scale;
            for (int j = static_cast<int>(a); j < sourceCount && j < b; ++j) {
                const double w = std::min(b, j + 1.0) - std::max(a, static_cast<double>(j));
                if (w > 0) list.push_back(Tap{j, static_cast<float>(w / scale)});
            }
        } else {
            const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, sourceCount - 1.0);
            const int j = std::min(static_cast<int>(centre), sourceCount - 1);
            const float f = static_cast<float>(centre - j);
            list.push_back(Tap{j, 1 - f});
            if (j + 1 < sourceCount && f > 0) list.push_back(Tap{j + 1, f});
        }
    }
    return taps;
}

PixelSurface Resample(const PixelSurface& source, int width, int height) {
    const auto across = FilterTaps(width, source.width);
    const auto down = FilterTaps(height, source.height);
    // Horizontal pass into float channels, then vertical.
    std::vector<float> wide(static_cast<std::size_t>(width) * static_cast<std::size_t>(source.height) * 3);
    for (int y = 0; y < source.height; ++y) {
        const std::uint32_t* row = source.Row(y);
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0;
            for (const Tap& t : across[static_cast<std::size_t>(x)]) {
                const std::uint32_t p = row[t.index];
                r += t.weight * static_cast<float>((p >> 16) & 0xFF);
                g += t.weight * static_cast<float>((p >> 8) & 0xFF);
                b += t.weight * static_cast<float>(p & 0xFF);
            }
            float* out = &wide[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
            out[0] = r, out[1] = g, out[2] = b;
        }
    }
    PixelSurface result;
    result.Resize(width, height);
    const auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0;
            for (const Tap& t : down[static_cast<std::size_t>(y)]) {
                const float* in = &wide[(static_cast<std::size_t>(t.index) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
                r += t.weight * in[0], g += t.weight * in[1], b += t.weight * in[2];
            }
            result.Row(y)[x] = (channel(r) << 16) | (channel(g) << 8) | channel(b);
        }
    return result;
}

}  // namespace

void TCanvas::StretchDraw(const RECT& dest, TBitmap& bitmap) {
    const CanvasPainter painter(*this);
    if (!painter.Ok() || bitmap.Empty()) return;
    const RECT box = Normalised(dest);
    const int w = box.right - box.left, h = box.bottom - box.top;
    if (w == 0 || h == 0) return;
    const PixelSurface scaled = Resample(bitmap.Surface(), w, h);
    painter.Blit(box, scaled, RECT{0, 0, w, h}, FCopyMode, std::nullopt);
}

void TCanvas::FillRect(const RECT& r) {
    if (FBrush.Style == bsClear) return;
    CanvasPainter(*this).Fill(Normalised(r), ColorToPixel(FBrush.Color));
}

void TCanvas::FrameRect(const RECT& r) {
    const RECT b = Normalised(r);
    if (FBrush.Style == bsClear || b.left == b.right || b.top == b.bottom) return;
    const CanvasPainter painter(*this);
    const std::uint32_t color = ColorToPixel(FBrush.Color);
    painter.Fill(RECT{b.left, b.top, b.right, b.top + 1}, color);
    painter.Fill(RECT{b.left, b.bottom - 1, b.right, b.bottom}, color);
    painter.Fill(RECT{b.left, b.top + 1, b.left + 1, b.bottom - 1}, color);
    painter.Fill(RECT{b.right - 1, b.top + 1, b.right, b.bottom - 1}, color);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    const RECT b = Normalised(RECT{left, top, right, bottom});
    const CanvasPainter painter(*this);
    const int pen = FPen.Style == psClear ? 0 : std::max(1, FPen.Width);
    if (FBrush.Style != bsClear)
        painter.Fill(RECT{b.left + pen, b.top + pen, b.right - pen, b.bottom - pen}, ColorToPixel(FBrush.Color));
    if (pen == 0) return;
    if (FPen.Style == psDot) {
        const POINT corners[] = {{b.left, b.top}, {b.right - 1, b.top}, {b.right - 1, b.bottom - 1}, {b.left, b.bottom - 1}};
        const POINT keep = FPenPos;
        MoveTo(corners[3].x, corners[3].y);
        for (const POINT& p : corners) LineTo(p.x, p.y);
        FPenPos = keep;
        return;
    }
    const std::uint32_t color = ColorToPixel(FPen.Color);
    painter.Fill(RECT{b.left, b.top, b.right, std::min(b.bottom, b.top + pen)}, color);
    painter.Fill(RECT{b.left, std::max(b.top, b.bottom - pen), b.right, b.bottom}, color);
    painter.Fill(RECT{b.left, b.top + pen, std::min(b.right, b.left + pen), b.bottom - pen}, color);
    painter.Fill(RECT{std::max(b.left, b.right - pen), b.top + pen, b.right, b.bottom - pen}, color);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    const RECT outer = Normalised(RECT{left, top, right, bottom});
    const CanvasPainter painter(*this);
    const int pen = FPen.Style == psClear ? 0 : std::max(1, FPen.Width);
    const RECT inner{outer.left + pen, outer.top + pen, outer.right - pen, outer.bottom - pen};
    const std::uint32_t penColor = ColorToPixel(FPen.Color), brushColor = ColorToPixel(FBrush.Color);
    for (int y = outer.top; y < outer.bottom; ++y) {
        int a = 0, b = 0;
        if (!EllipseSpan(outer, y, &a, &b)) continue;
        int c = 0, d = 0;
        if (!EllipseSpan(inner, y, &c, &d)) c = d = b;
        if (FBrush.Style != bsClear) painter.Span(y, c, d, brushColor);
        if (pen == 0) continue;
        painter.Span(y, a, std::min(c, b), penColor);
        painter.Span(y, std::max(d, a), b, penColor);
    }
}

void TCanvas::Polygon(const POINT* points, int count) {
    if (!points || count < 2) return;
    const CanvasPainter painter(*this);
    if (FBrush.Style != bsClear && count >= 3) {
        const std::uint32_t color = ColorToPixel(FBrush.Color);
        int top = points[0].y, bottom = points[0].y;
        for (int i = 1; i < count; ++i) top = std::min(top, points[i].y), bottom = std::max(bottom, points[i].y);
        std::vector<double> crossings;
        for (int y = top; y < bottom; ++y) {
            // Even-odd filling, as Windows' alternate mode does.
            const double yc = y + 0.5;
            crossings.clear();
            for (int i = 0; i < count; ++i) {
                const POINT p = points[i], q = points[(i + 1) % count];
                if ((p.y <= yc) == (q.y <= yc)) continue;
                crossings.push_back(p.x + (yc - p.y) * (q.x - p.x) / (q.y - p.y));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
                painter.Span(y, static_cast<int>(std::ceil(crossings[i] - 0.5)), static_cast<int>(std::ceil(crossings[i + 1] - 0.5)), color);
        }
    }
    const POINT keep = FPenPos;
    MoveTo(points[count - 1].x, points[count - 1].y);
    for (int i = 0; i < count; ++i) LineTo(points[i].x, points[i].y);
    FPenPos = keep;
}

void TCanvas::LineTo(int x, int y) {
    const POINT from = FPenPos;
    FPenPos = {x, y};
    if (FPen.Style == psClear) return;
    const CanvasPainter painter(*this);
    const std::uint32_t color = ColorToPixel(FPen.Color);
    const int width = std::max(1, FPen.Width);
    // Bresenham; the end point itself is left out, as on Windows.
    int cx = from.x, cy = from.y;
    const int dx = std::abs(x - cx), dy = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1, sy = cy < y ? 1 : -1;
    int error = dx + dy;
    for (int step = 0; cx != x || cy != y; ++step) {
        if (FPen.Style != psDot || step % 2 == 0) {
            const int half = (width - 1) / 2;
            painter.Fill(RECT{cx - half, cy - half, cx - half + width, cy - half + width}, color);
        }
        const int twice = 2 * error;
        if (twice >= dy) error += dy, cx += sx;
        if (twice <= dx) error += dx, cy += sy;
    }
}

void TCanvas::DrawFocusRect(const RECT& r) {
    const RECT b = Normalised(r);
    const CanvasPainter painter(*this);
    for (int x = b.left; x < b.right; ++x) {
        if ((x + b.top) % 2 == 0) painter.Invert(x, b.top);
        if (b.bottom - 1 > b.top && (x + b.bottom - 1) % 2 == 0) painter.Invert(x, b.bottom - 1);
    }
    for (int y = b.top + 1; y < b.bottom - 1; ++y) {
        if ((b.left + y) % 2 == 0) painter.Invert(b.left, y);
        if (b.right - 1 > b.left && (b.right - 1 + y) % 2 == 0) painter.Invert(b.right - 1, y);
    }
}

void TCanvas::TextOut(int x, int y, const System::AnsiString& text) {
    FontFace* face = FindFontFace(FFont);
    if (!face) return;
    const CanvasPainter painter(*this);
    const int width = StringWidth(*face, text.str());
    if (FBrush.Style != bsClear) painter.Fill(RECT{x, y, x + width, y + face->LineHeight()}, ColorToPixel(FBrush.Color));
    painter.Text(x, y, *face, text.str(), ColorToPixel(FFont.Color));
    DecorateText(painter, x, y, width, *face, FFont);
    FPenPos = {x + width, y};
}

void TCanvas::TextRect(const RECT& r, int x, int y, const System::AnsiString& text) {
    const CanvasPainter painter(*this, &r);
    if (FBrush.Style != bsClear) painter.Fill(r, ColorToPixel(FBrush.Color));
    FontFace* face = FindFontFace(FFont);
    if (!face) return;
    painter.Text(x, y, *face, text.str(), ColorToPixel(FFont.Color));
    DecorateText(painter, x, y, StringWidth(*face, text.str()), *face, FFont);
}

void TCanvas::TextRect(RECT& r, const System::AnsiString& text, TTextFormat format) {
    FontFace* face = FindFontFace(FFont);
    if (!face) return;
    const int available = r.right - r.left;
    std::vector<std::string> lines;
    for (const std::string& paragraph : SplitLines(text.str())) {
        if (!(format & tfWordBreak)) {
            lines.push_back(paragraph);
            continue;
        }
        // Breaks at spaces only; a word wider than the rectangle stands alone.
        std::string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            std::size_t end = paragraph.find(' ', at);
            if (end == std::string::npos) end = paragraph.size();
            const std::string word = paragraph.substr(at, end - at);
            const std::string longer = line.empty() ? word : line + ' ' + word;
            if (!line.empty() && StringWidth(*face, longer) > available) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            at = end + 1;
        }
        lines.push_back(line);
    }

    const int lineHeight = face->LineHeight();
    const int blockHeight = lineHeight * static_cast<int>(lines.size());
    if (format & tfCalcRect) {
        int widest = 0;
        for (const auto& line : lines) widest = std::max(widest, StringWidth(*face, line));
        r.right = r.left + widest;
        r.bottom = r.top + blockHeight;
        return;
    }

    const CanvasPainter painter(*this, &r);
    int y = (format & tfVerticalCenter) ? r.top + (r.bottom - r.top - blockHeight) / 2 : r.top;
    for (const auto& line : lines) {
        const int width = StringWidth(*face, line);
        const int x = (format & tfRight) ? r.right - width : (format & tfCenter) ? r.left + (available - width) / 2 : r.left;
        if (FBrush.Style != bsClear) painter.Fill(RECT{x, y, x + width, y + lineHeight}, ColorToPixel(FBrush.Color));
        painter.Text(x, y, *face, line, ColorToPixel(FFont.Color));
        DecorateText(painter, x, y, width, *face, FFont);
        y += lineHeight;
    }
}

int TCanvas::TextWidth(const System::AnsiString& text) { return TextExtent(text).cx; }
int TCanvas::TextHeight(const System::AnsiString& text) { return TextExtent(text).cy; }

SIZE TCanvas::TextExtent(const System::AnsiString& text) {
    FontFace* face = FindFontFace(FFont);
    if (!face) return SIZE{};
    return SIZE{StringWidth(*face, text.str()), face->LineHeight()};
}
