#include "platform/controls/edit.h"

#include <algorithm>
#include <cmath>

#include "platform/classes/classinfo.h"
#include "platform/controls/draw3d.h"
#include "platform/graphics/canvas.h"
#include "platform/windows/window.h"

namespace {

constexpr UINT_PTR kCaretTimer = 1;
constexpr UINT kCaretBlinkMs = 530;
constexpr int kBorder = 2;
constexpr int kInnerMargin = 1;

int PrefixWidth(const TFont& font, const System::AnsiString& text, int length) {
    TCanvas measure;
    *measure.Font() = font;
    return measure.TextWidth(System::AnsiString(text.str().substr(0, static_cast<std::size_t>(length))));
}

}  // namespace

TEdit::TEdit(Classes::TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetColor(clWindow);
    SetCursor(crIBeam);
}

TEdit::~TEdit() {
    if (FArrows) FArrows->BuddyGone();
}

std::optional<TAccessibleRange> TEdit::AccessibleValue() const {
    if (!FArrows) return std::nullopt;
    return FArrows->Range();
}

void TEdit::SetAccessibleValue(double value) {
    if (FArrows && TakesInput()) FArrows->MoveTo(static_cast<int>(std::lround(std::clamp(value, -1e9, 1e9))));
}

const Classes::TClassInfo& TEdit::ClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TEdit, TCustomControl>("TEdit")
                                 .Property("AutoSelect", &TEdit::SetAutoSelect)
                                 .Event("OnChange", &TEdit::OnChange)
                                 .Build();
    return info;
}

int TEdit::SelStart() const { return std::min(FAnchor, FCaret); }
int TEdit::SelLength() const { return std::abs(FCaret - FAnchor); }

void TEdit::SetSelStart(int value) {
    FAnchor = FCaret = std::clamp(value, 0, Text().Length());
    ScrollToCaret();
    Invalidate();
}

void TEdit::SetSelLength(int value) {
    FAnchor = SelStart();
    FCaret = std::clamp(FAnchor + value, 0, Text().Length());
    ScrollToCaret();
    Invalidate();
}

void TEdit::SelectAll() {
    FAnchor = 0;
    FCaret = Text().Length();
    ScrollToCaret();
    Invalidate();
}

System::AnsiString TEdit::SelText() const {
    return System::AnsiString(Text().str().substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength())));
}

int TEdit::TextLeft() const { return kBorder + kInnerMargin; }

void TEdit::Paint() {
    TCanvas& canvas = *Canvas();
    *canvas.Font() = Font();
    RECT r = ClientRect();
    DrawSunkenBorder(canvas, r);
    canvas.Brush()->Style = bsSolid;
    canvas.Brush()->Color = Color();
    canvas.FillRect(r);

    const RECT inner{r.left + kInnerMargin, r.top, r.right - kInnerMargin, r.bottom};
    const int lineHeight = canvas.TextHeight("Wg");
    const int y = r.top + (r.bottom - r.top - lineHeight) / 2;
    const int x = TextLeft() - FScroll;
    if (!Enabled()) canvas.Font()->Color = clGrayText;
    canvas.Brush()->Style = bsClear;
    canvas.TextRect(inner, x, y, Text());

    const bool focused = Focused();
    if (focused && SelLength() > 0) {
        const int x0 = x + PrefixWidth(Font(), Text(), SelStart());
        const int x1 = x + PrefixWidth(Font(), Text(), SelStart() + SelLength());
        RECT band{std::max(x0, inner.left), y, std::min(x1, inner.right), y + lineHeight};
        canvas.Brush()->Style = bsSolid;
        canvas.Brush()->Color = clHighlight;
        canvas.Font()->Color = clHighlightText;
        canvas.TextRect(band, x0, y, SelText());
    }
    if (focused && FCaretOn) {
        const int cx = x + PrefixWidth(Font(), Text(), FCaret);
        if (cx >= inner.left && cx < inner.right) {
            canvas.Brush()->Style = bsSolid;
            canvas.Brush()->Color = clWindowText;
            canvas.FillRect({cx, y, cx + 1, y + lineHeight});
        }
    }
}

void TEdit::RestartCaret() {
    FCaretOn = true;
    if (HandleAllocated() && Focused()) SetTimer(Handle(), kCaretTimer, kCaretBlinkMs, nullptr);
    Invalidate();
}

void TEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case WM_SETFOCUS:
            if (FAutoSelect && !FMouseFocusing) SelectAll();
            RestartCaret();
            break;
        case WM_KILLFOCUS:
            KillTimer(Handle(), kCaretTimer);
            FCaretOn = false;
            FMouseSelecting = false;
            Invalidate();
            break;
        case WM_TIMER:
            if (Message.WParam == kCaretTimer) {
                FCaretOn = !FCaretOn;
                Invalidate();
                return;
            }
            break;
        case WM_CAPTURECHANGED:
            FMouseSelecting = false;
            break;
    }
    TCustomControl::WndProc(Message);
}

void TEdit::ScrollToCaret() {
    const int visible = std::max(1, Width() - 2 * (kBorder + kInnerMargin));
    const int caret = PrefixWidth(Font(), Text(), FCaret);
    if (caret - FScroll >= visible) FScroll = caret - visible + 1;
    if (caret < FScroll) FScroll = caret;
    const int total = PrefixWidth(Font(), Text(), Text().Length());
    FScroll = std::clamp(FScroll, 0, std::max(0, total - visible + 1));
}

void TEdit::MoveCaret(int to, bool extend) {
    FCaret = std::clamp(to, 0, Text().Length());
    if (!extend) FAnchor = FCaret;
    ScrollToCaret();
    RestartCaret();
}

void TEdit::Replace(const System::AnsiString& text) {
    const std::string& old = Text().str();
    const auto start = static_cast<std::size_t>(SelStart());
    const std::string updated = old.substr(0, start) + text.str() + old.substr(start + static_cast<std::size_t>(SelLength()));
    const int caret = static_cast<int>(start) + text.Length();
    FAnchor = FCaret = caret;   // TextChanged keeps them when they fit
    SetText(System::AnsiString(updated));
    FAnchor = FCaret = caret;
    ScrollToCaret();
    RestartCaret();
}

void TEdit::TextChanged() {
    const int length = Text().Length();
    if (FCaret > length || FAnchor > length) {
        FAnchor = FCaret = 0;
        FScroll = 0;
    }
    TCustomControl::TextChanged();
    if (OnChange && !ComponentState().Contains(Classes::csLoading)) OnChange(this);
}

void TEdit::KeyDown(unsigned short& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if ((Key == VK_UP || Key == VK_DOWN) && FArrows && FArrows->BuddyKey(Key)) {
        Key = 0;
        return;
    }
    const bool extend = Shift.Contains(ssShift);
    switch (Key) {
        case VK_LEFT:
            MoveCaret(!extend && SelLength() > 0 ? SelStart() : FCaret - 1, extend);
            break;
        case VK_RIGHT:
            MoveCaret(!extend && SelLength() > 0 ? SelStart() + SelLength() : FCaret + 1, extend);
            break;
        case VK_HOME: MoveCaret(0, extend); break;
        case VK_END: MoveCaret(Text().Length(), extend); break;
        case VK_DELETE:
            if (SelLength() == 0) {
                if (FCaret >= Text().Length()) break;
                FAnchor = FCaret + 1;
            }
            Replace("");
            break;
        case VK_BACK:
            if (SelLength() == 0) {
                if (FCaret == 0) break;
                FAnchor = FCaret - 1;
            }
            Replace("");
            break;
        default: return;
    }
    Key = 0;
}

void TEdit::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    const auto byte = static_cast<unsigned char>(Key);
    if (byte < 0x20 || byte == 0x7F) return;
    Replace(System::AnsiString(std::string(1, Key)));
    Key = 0;
}

int TEdit::CharAt(int x) {
    const int target = x - TextLeft() + FScroll;
    int best = 0;
    int bestDistance = std::abs(target);
    for (int i = 1; i <= Text().Length(); ++i) {
        const int distance = std::abs(PrefixWidth(Font(), Text(), i) - target);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void TEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanFocus() && !Focused()) {
        FMouseFocusing = true;
        SetFocus();
        FMouseFocusing = false;
    }
    MoveCaret(CharAt(X), Shift.Contains(ssShift));
    FMouseSelecting = true;
}

void TEdit::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FMouseSelecting) MoveCaret(CharAt(X), true);
}

void TEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) FMouseSelecting = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}
