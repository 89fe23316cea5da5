#include "platform/controls/bitbtn.h"

#include "platform/classes/classinfo.h"
#include "platform/controls/draw3d.h"
#include "platform/controls/graphicsinfo.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/windows/rect.h"
#include "platform/windows/window.h"

namespace {

// The OK tick: 'd' dark green, 'g' green, 'l' light green; '.' is the
// transparent olive that also fills the bottom-left corner.
constexpr const char* kTick[16] = {
    "................",
    "................",
    "............d...",
    "...........dld..",
    "..........dlgd..",
    ".........dlgd...",
    "..d.....dlgd....",
    ".dld...dlgd.....",
    ".dlgd.dlgd......",
    "..dlgdlgd.......",
    "...dlggd........",
    "....dgd.........",
    ".....d..........",
    "................",
    "................",
    "................",
};

void MakeTickGlyph(TBitmap& glyph) {
    glyph.SetSize(32, 16);
    PixelSurface& s = glyph.Surface();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const char c = x < 16 ? kTick[y][x] : '.';
            const TColor color = c == 'd' ? TColor{0x004000} : c == 'g' ? clGreen : c == 'l' ? clLime : clOlive;
            s.Row(y)[x] = ColorToPixel(color);
        }
    DrawGlyphEmbossed(*glyph.Canvas(), 16, 0, glyph, 0, 2);
}

}  // namespace

TBitBtn::TBitBtn(Classes::TComponent* AOwner) : TCustomControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

TBitBtn::~TBitBtn() = default;

const Classes::TClassInfo& TBitBtn::ClassInfo() {
    static const auto info = [] {
        Classes::TClassInfoBuilder<TBitBtn, TCustomControl> builder("TBitBtn");
        builder.Nested("Glyph", &TBitBtn::Glyph, BitmapClassInfo())
            .Property("NumGlyphs", &TBitBtn::SetNumGlyphs)
            .Enum("Kind", &TBitBtn::SetKind, {{"bkCustom", bkCustom}, {"bkOK", bkOK}})
            .Property("Default", &TBitBtn::SetDefault)
            .Property("Cancel", &TBitBtn::SetCancel)
            .Property("ModalResult", &TBitBtn::SetModalResult,
                      {{"mrNone", mrNone}, {"mrOk", mrOk}, {"mrCancel", mrCancel}, {"mrAbort", mrAbort},
                       {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore}, {"mrYes", mrYes}, {"mrNo", mrNo}, {"mrAll", mrAll}})
            .Property("Spacing", &TBitBtn::SetSpacing)
            .Property("Margin", &TBitBtn::SetMargin);
        return builder.Build();
    }();
    return info;
}

void TBitBtn::SetGlyph(const TBitmap& value) {
    FGlyph->Assign(value);
    Invalidate();
}

void TBitBtn::SetNumGlyphs(int value) {
    FNumGlyphs = value < 1 ? 1 : value > 4 ? 4 : value;
    Invalidate();
}

void TBitBtn::SetKind(TBitBtnKind value) {
    FKind = value;
    if (value == bkOK) {
        // A caption from the description wins over the kind's.
        if (!ComponentState().Contains(Classes::csLoading) || Caption().IsEmpty()) SetCaption("OK");
        MakeTickGlyph(*FGlyph);
        FNumGlyphs = 2;
        SetDefault(true);
        FModalResult = mrOk;
    }
    Invalidate();
}

void TBitBtn::SetDefault(bool value) {
    FDefault = value;
    Invalidate();
}

void TBitBtn::SetSpacing(int value) {
    FSpacing = value;
    Invalidate();
}

void TBitBtn::SetMargin(int value) {
    FMargin = value;
    Invalidate();
}

void TBitBtn::Click() {
    if (TWinControl* root = RootControl(this); root && root != this) root->ChildChoseModalResult(FModalResult);
    TCustomControl::Click();
}

bool TBitBtn::Framed() const {
    if (Focused()) return true;
    if (!FDefault) return false;
    // The focused button takes the frame while it has the focus.
    return dynamic_cast<TBitBtn*>(FindControl(GetFocus())) == nullptr;
}

void TBitBtn::SetDown(bool value) {
    if (value == FDown) return;
    FDown = value;
    Invalidate();
}

void TBitBtn::InvalidateDefaults() {
    // Every default button inside the same root may lose or take the frame.
    const auto invalidateIn = [](const auto& self, const TWinControl* parent) -> void {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* control = parent->Controls(i);
            if (auto* button = dynamic_cast<TBitBtn*>(control); button && button->FDefault) button->Invalidate();
            if (auto* windowed = dynamic_cast<const TWinControl*>(control)) self(self, windowed);
        }
    };
    if (const TWinControl* root = RootControl(this)) invalidateIn(invalidateIn, root);
}

void TBitBtn::Paint() {
    TCanvas& canvas = *Canvas();
    *canvas.Font() = Font();
    const RECT client = ClientRect();
    DrawButtonFace(canvas, client, FDown, Framed());

    const int cells = FNumGlyphs;
    const int glyphWidth = FGlyph->Empty() ? 0 : FGlyph->Width() / cells;
    const int glyphHeight = FGlyph->Empty() ? 0 : FGlyph->Height();
    const SIZE text = Caption().IsEmpty() ? SIZE{} : canvas.TextExtent(Caption());
    const int spacing = glyphWidth > 0 && text.cx > 0 ? FSpacing : 0;
    const int total = glyphWidth + spacing + text.cx;
    const int shift = FDown ? 1 : 0;
    const int left = (FMargin < 0 ? (client.right - total + 1) / 2 : FMargin) + shift;

    if (glyphWidth > 0) {
        const int y = (client.bottom - glyphHeight + 1) / 2 + shift;
        if (Enabled())
            DrawGlyphCell(canvas, left, y, *FGlyph, FDown && cells >= 3 ? 2 : 0, cells);
        else if (cells >= 2)
            DrawGlyphCell(canvas, left, y, *FGlyph, 1, cells);
        else
            DrawGlyphEmbossed(canvas, left, y, *FGlyph, 0, cells);
    }
    if (text.cx > 0) {
        const int x = left + glyphWidth + spacing;
        const int y = (client.bottom - text.cy + 1) / 2 + shift;
        canvas.Brush()->Style = bsClear;
        if (Enabled())
            canvas.TextOut(x, y, Caption());
        else
            DrawDisabledText(canvas, x, y, Caption());
    }
    if (Focused()) canvas.DrawFocusRect({client.left + 4, client.top + 4, client.right - 4, client.bottom - 4});
}

void TBitBtn::WndProc(TMessage& Message) {
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) {
        if (Message.Msg == WM_KILLFOCUS) {
            FSpaceDown = false;
            if (!FMouseDown) SetDown(false);
        }
        Invalidate();
        InvalidateDefaults();
    }
    if (Message.Msg == WM_CAPTURECHANGED && FMouseDown) {
        FMouseDown = false;
        SetDown(false);
    }
    TCustomControl::WndProc(Message);
}

void TBitBtn::KeyDown(unsigned short& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_SPACE) {
        FSpaceDown = true;
        SetDown(true);
        Key = 0;
    } else if (Key == VK_RETURN) {
        Key = 0;
        Click();
    }
}

void TBitBtn::KeyUp(unsigned short& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    if (Key != VK_SPACE || !FSpaceDown) return;
    FSpaceDown = false;
    SetDown(false);
    Key = 0;
    Click();
}

void TBitBtn::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanFocus() && !Focused()) SetFocus();
    FMouseDown = true;
    SetDown(true);
}

void TBitBtn::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FMouseDown) SetDown(PtInRect(ClientRect(), POINT{X, Y}));
}

void TBitBtn::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FMouseDown) {
        FMouseDown = false;
        SetDown(false);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}
