#include "platform/controls/trackbar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/classes/classinfo.h"
#include "platform/controls/draw3d.h"
#include "platform/graphics/canvas.h"
#include "platform/windows/rect.h"

namespace {

// Along the track: the channel starts kMargin in; a position's pixel lies
// half a thumb further, so the thumb never covers the channel's ends.
constexpr int kMargin = 8;
constexpr int kThumbLong = 11;      // along the track
constexpr int kThumbAcross = 21;    // across it, for a rectangular thumb
constexpr int kPointedAcross = 19;  // with the point
constexpr int kPoint = 5;
constexpr int kTickLength = 3;
constexpr int kTickGap = 2;

}  // namespace

TTrackBar::TTrackBar(Classes::TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 150, 45);
    SetTabStop(true);
}

const Classes::TClassInfo& TTrackBar::ClassInfo() {
    static const auto info =
        Classes::TClassInfoBuilder<TTrackBar, TCustomControl>("TTrackBar")
            .Property("Min", &TTrackBar::SetMin)
            .Property("Max", &TTrackBar::SetMax)
            .Property("Position", &TTrackBar::SetPosition)
            .Property("Frequency", &TTrackBar::SetFrequency)
            .Property("SelStart", &TTrackBar::SetSelStart)
            .Property("SelEnd", &TTrackBar::SetSelEnd)
            .Property("LineSize", &TTrackBar::SetLineSize)
            .Property("PageSize", &TTrackBar::SetPageSize)
            .Enum("Orientation", &TTrackBar::SetOrientation, {{"trHorizontal", trHorizontal}, {"trVertical", trVertical}})
            .Enum("TickMarks", &TTrackBar::SetTickMarks,
                  {{"tmBottomRight", tmBottomRight}, {"tmTopLeft", tmTopLeft}, {"tmBoth", tmBoth}})
            .Enum("TickStyle", &TTrackBar::SetTickStyle, {{"tsNone", tsNone}, {"tsAuto", tsAuto}, {"tsManual", tsManual}})
            .Event("OnChange", &TTrackBar::OnChange)
            .Build();
    return info;
}

bool TTrackBar::Loading() const { return ComponentState().Contains(Classes::csLoading); }

void TTrackBar::SetMin(int value) {
    FMin = value;
    if (Loading()) return;
    if (FMax < FMin) FMax = FMin;
    SetPosition(FPosition);
    Invalidate();
}

void TTrackBar::SetMax(int value) {
    FMax = value;
    if (Loading()) return;
    if (FMin > FMax) FMin = FMax;
    SetPosition(FPosition);
    Invalidate();
}

void TTrackBar::SetPosition(int value) {
    if (Loading()) {
        FPosition = value;
        return;
    }
    value = std::clamp(value, FMin, FMax);
    if (value == FPosition) return;
    FPosition = value;
    Invalidate();
    NotifyAccessible(*this, TAccessibleChange::Value);
    if (OnChange) OnChange(this);
}

std::optional<TAccessibleRange> TTrackBar::AccessibleValue() const {
    return TAccessibleRange{static_cast<double>(FMin), static_cast<double>(FMax), static_cast<double>(FLineSize),
                            static_cast<double>(FPosition)};
}

void TTrackBar::SetAccessibleValue(double value) {
    if (TakesInput()) SetPosition(static_cast<int>(std::lround(std::clamp(value, static_cast<double>(FMin), static_cast<double>(FMax)))));
}

void TTrackBar::SetOrientation(TTrackBarOrientation value) {
    FOrientation = value;
    Invalidate();
}

void TTrackBar::SetFrequency(int value) {
    FFrequency = value;
    Invalidate();
}

void TTrackBar::SetTickMarks(TTickMark value) {
    FTickMarks = value;
    Invalidate();
}

void TTrackBar::SetTickStyle(TTickStyle value) {
    FTickStyle = value;
    Invalidate();
}

void TTrackBar::SetSelStart(int value) {
    FSelStart = value;
    Invalidate();
}

void TTrackBar::SetSelEnd(int value) {
    FSelEnd = value;
    Invalidate();
}

void TTrackBar::Loaded() {
    TCustomControl::Loaded();
    if (FMax < FMin) FMax = FMin;
    FPosition = std::clamp(FPosition, FMin, FMax);
    Invalidate();
}

int TTrackBar::TrackStart() const { return kMargin + kThumbLong / 2; }

int TTrackBar::TrackEnd() const {
    const int length = Horizontal() ? Width() : Height();
    return std::max(TrackStart(), length - 1 - kMargin - kThumbLong / 2);
}

int TTrackBar::PositionToPixel(int position) const {
    const std::int64_t range = std::int64_t{FMax} - FMin;
    if (range <= 0) return TrackStart();
    const std::int64_t offset = std::int64_t{std::clamp(position, FMin, FMax)} - FMin;
    return TrackStart() + static_cast<int>(offset * (TrackEnd() - TrackStart()) / range);
}

int TTrackBar::PixelToPosition(int pixel) const {
    const int span = TrackEnd() - TrackStart();
    if (span <= 0) return FMin;
    const std::int64_t range = std::int64_t{FMax} - FMin;
    const std::int64_t offset = std::clamp(pixel - TrackStart(), 0, span);
    return static_cast<int>(FMin + (offset * range + span / 2) / span);
}

int TTrackBar::ThumbAcross() const {
    const int across = Horizontal() ? Height() : Width();
    const int thumb = FTickMarks == tmBoth ? kThumbAcross : kPointedAcross;
    const int ticks = kTickGap + kTickLength;
    const int block = thumb + (FTickMarks == tmBoth ? 2 * ticks : ticks);
    const int start = (across - block) / 2;
    return FTickMarks == tmBottomRight ? start : start + ticks;
}

RECT TTrackBar::ThumbRect() const {
    const int along = PositionToPixel(FPosition) - kThumbLong / 2;
    const int across = ThumbAcross();
    const int thumb = FTickMarks == tmBoth ? kThumbAcross : kPointedAcross;
    return Horizontal() ? RECT{along, across, along + kThumbLong, across + thumb}
                        : RECT{across, along, across + thumb, along + kThumbLong};
}

void TTrackBar::DrawTick(TCanvas& canvas, int along, bool before, int length) {
    const RECT thumb = ThumbRect();
    const int thumbStart = Horizontal() ? thumb.top : thumb.left;
    const int thumbEnd = Horizontal() ? thumb.bottom : thumb.right;
    const int a0 = before ? thumbStart - kTickGap - length : thumbEnd + kTickGap;
    canvas.Brush()->Color = clBtnText;
    canvas.FillRect(Horizontal() ? RECT{along, a0, along + 1, a0 + length} : RECT{a0, along, a0 + length, along + 1});
}

void TTrackBar::DrawThumb(TCanvas& canvas, const RECT& thumb) {
    if (FTickMarks == tmBoth) {
        RECT r = thumb;
        Frame3D(canvas, r, clBtnHighlight, cl3DDkShadow, 1);
        Frame3D(canvas, r, cl3DLight, clBtnShadow, 1);
        canvas.Brush()->Color = clBtnFace;
        canvas.FillRect(r);
        return;
    }
    // A pentagon pointing at the ticks, outlined light where it faces left
    // (up, for a vertical bar) and dark elsewhere, with the flat side facing
    // up (left) light too; the inner line one pixel in.
    const bool pointAfter = FTickMarks == tmBottomRight;
    const int a0 = Horizontal() ? thumb.left : thumb.top;
    const int a1 = (Horizontal() ? thumb.right : thumb.bottom) - 1;
    const int c0 = pointAfter ? (Horizontal() ? thumb.top : thumb.left) : (Horizontal() ? thumb.bottom : thumb.right) - 1;
    const int dir = pointAfter ? 1 : -1;
    const int c1 = c0 + dir * (kPointedAcross - 1);
    const int cBody = c1 - dir * kPoint;
    const int aMid = (a0 + a1) / 2;
    auto point = [&](int along, int across) { return Horizontal() ? POINT{along, across} : POINT{across, along}; };
    POINT outline[5] = {point(a0, c0), point(a1, c0), point(a1, cBody), point(aMid, c1), point(a0, cBody)};
    canvas.Brush()->Color = clBtnFace;
    canvas.Pen()->Color = clBtnFace;
    canvas.Pen()->Style = psSolid;
    canvas.Pen()->Width = 1;
    canvas.Polygon(outline, 5);
    POINT inner[5] = {point(a0 + 1, c0 + dir), point(a1 - 1, c0 + dir), point(a1 - 1, cBody),
                      point(aMid, c1 - dir), point(a0 + 1, cBody)};
    auto edges = [&](const POINT* p, TColor light, TColor dark) {
        // Outward normal of edge p->q, with the points going round one way or the other.
        long long area = 0;
        for (int i = 0; i < 5; ++i) area += static_cast<long long>(p[i].x) * p[(i + 1) % 5].y - static_cast<long long>(p[(i + 1) % 5].x) * p[i].y;
        const int turn = area > 0 ? 1 : -1;
        for (int i = 0; i < 5; ++i) {
            const POINT a = p[i], b = p[(i + 1) % 5];
            const int nx = turn * (b.y - a.y), ny = -turn * (b.x - a.x);
            const int first = Horizontal() ? nx : ny, second = Horizontal() ? ny : nx;
            canvas.Pen()->Color = first < 0 || (first == 0 && second < 0) ? light : dark;
            canvas.MoveTo(a.x, a.y);
            canvas.LineTo(b.x, b.y);
            canvas.SetPixels(b.x, b.y, canvas.Pen()->Color);
        }
    };
    edges(outline, clBtnHighlight, cl3DDkShadow);
    edges(inner, cl3DLight, clBtnShadow);
}

void TTrackBar::Paint() {
    TCanvas& canvas = *Canvas();
    const RECT client = ClientRect();
    canvas.Brush()->Style = bsSolid;
    canvas.Brush()->Color = Color();
    canvas.FillRect(client);

    const RECT thumb = ThumbRect();
    const int centre = Horizontal() ? (thumb.top + thumb.bottom) / 2 : (thumb.left + thumb.right) / 2;
    const bool selection = FSelEnd > FSelStart;
    const int half = selection ? 4 : 2;
    const int length = Horizontal() ? Width() : Height();
    RECT channel = Horizontal() ? RECT{kMargin, centre - half, length - kMargin, centre + half}
                                : RECT{centre - half, kMargin, centre + half, length - kMargin};
    DrawSunkenBorder(canvas, channel);
    if (selection) {
        canvas.Brush()->Color = clWindow;
        canvas.FillRect(channel);
        const int s0 = PositionToPixel(FSelStart), s1 = PositionToPixel(FSelEnd);
        canvas.Brush()->Color = clHighlight;
        canvas.FillRect(Horizontal() ? RECT{s0, channel.top, s1 + 1, channel.bottom}
                                     : RECT{channel.left, s0, channel.right, s1 + 1});
    }

    if (FTickStyle != tsNone) {
        const bool before = FTickMarks != tmBottomRight;
        const bool after = FTickMarks != tmTopLeft;
        auto tick = [&](int position) {
            const int along = PositionToPixel(position);
            if (before) DrawTick(canvas, along, true, kTickLength);
            if (after) DrawTick(canvas, along, false, kTickLength);
        };
        tick(FMin);
        const std::int64_t step = std::max(FFrequency, 1);
        // More ticks than pixels would only be a grey smear (and a long loop).
        if (FTickStyle == tsAuto && (std::int64_t{FMax} - FMin) / step <= TrackEnd() - TrackStart())
            for (std::int64_t p = std::int64_t{FMin} + step; p < FMax; p += step) tick(static_cast<int>(p));
        tick(FMax);
    }

    DrawThumb(canvas, thumb);
    if (Focused()) canvas.DrawFocusRect(client);
}

void TTrackBar::WndProc(TMessage& Message) {
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) Invalidate();
    if (Message.Msg == WM_KILLFOCUS || Message.Msg == WM_CAPTURECHANGED) FDragging = false;
    TCustomControl::WndProc(Message);
}

void TTrackBar::KeyDown(unsigned short& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
        case VK_LEFT: case VK_UP: SetPosition(FPosition - FLineSize); break;
        case VK_RIGHT: case VK_DOWN: SetPosition(FPosition + FLineSize); break;
        case VK_PRIOR: SetPosition(FPosition - FPageSize); break;
        case VK_NEXT: SetPosition(FPosition + FPageSize); break;
        case VK_HOME: SetPosition(FMin); break;
        case VK_END: SetPosition(FMax); break;
        default: return;
    }
    Key = 0;
}

void TTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanFocus() && !Focused()) SetFocus();
    const int along = Horizontal() ? X : Y;
    const int centre = PositionToPixel(FPosition);
    if (PtInRect(ThumbRect(), POINT{X, Y})) {
        FDragging = true;
        FDragOffset = along - centre;
    } else {
        SetPosition(along < centre ? FPosition - FPageSize : FPosition + FPageSize);
    }
}

void TTrackBar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FDragging) SetPosition(PixelToPosition((Horizontal() ? X : Y) - FDragOffset));
}

void TTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) FDragging = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}
