#pragma once
// Compatibility: values read from a form description are kept as given and
// put into range in Loaded, once Min and Max are both known.
#include "platform/controls/customcontrol.h"

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
// tsManual shows only the ticks at Min and Max.
enum TTickStyle { tsNone, tsAuto, tsManual };

class TTrackBar : public TCustomControl {
public:
    explicit TTrackBar(Classes::TComponent* AOwner);

    static const Classes::TClassInfo& ClassInfo();

    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    // Kept within Min..Max.
    int Position() const { return FPosition; }
    void SetPosition(int value);
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation value);
    // A tick every Frequency steps.
    int Frequency() const { return FFrequency; }
    void SetFrequency(int value);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark value);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle value);
    int SelStart() const { return FSelStart; }
    void SetSelStart(int value);
    int SelEnd() const { return FSelEnd; }
    void SetSelEnd(int value);
    // Arrow keys move by LineSize; Page keys and clicks beside the thumb by PageSize.
    int LineSize() const { return FLineSize; }
    void SetLineSize(int value) { FLineSize = value; }
    int PageSize() const { return FPageSize; }
    void SetPageSize(int value) { FPageSize = value; }

    // Where the thumb is drawn, in client coordinates.
    RECT ThumbRect() const;
    // The client coordinate along the channel where a position sits.
    int PositionToPixel(int position) const;

    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Slider; }
    unsigned AccessibleStates() const override {
        return TCustomControl::AccessibleStates() | (Horizontal() ? asHorizontal : 0u);
    }
    std::optional<TAccessibleRange> AccessibleValue() const override;
    void SetAccessibleValue(double value) override;

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void KeyDown(unsigned short& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool Loading() const;
    bool Horizontal() const { return FOrientation == trHorizontal; }
    // The channel's extent along the track: first and last pixel of a position.
    int TrackStart() const;
    int TrackEnd() const;
    int ThumbAcross() const;   // top (or left) of the thumb
    int PixelToPosition(int pixel) const;
    void DrawTick(TCanvas& canvas, int along, bool before, int length);
    void DrawThumb(TCanvas& canvas, const RECT& thumb);

    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    int FFrequency = 1;
    int FSelStart = 0;
    int FSelEnd = 0;
    int FLineSize = 1;
    int FPageSize = 2;
    TTrackBarOrientation FOrientation = trHorizontal;
    TTickMark FTickMarks = tmBottomRight;
    TTickStyle FTickStyle = tsAuto;
    bool FDragging = false;
    int FDragOffset = 0;   // pointer to thumb centre, along the track
};
