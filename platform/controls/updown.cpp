#include "platform/controls/updown.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

#include "platform/classes/classinfo.h"
#include "platform/controls/draw3d.h"
#include "platform/controls/edit.h"
#include "platform/graphics/canvas.h"
#include "platform/system/sysutils.h"
#include "platform/windows/rect.h"
#include "platform/windows/window.h"

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

// A decimal number with an optional sign and blanks around it; one beyond
// 32 bits stands at its end, far beyond any 16-bit range.
std::optional<int> ParseNumber(const std::string& text) {
    std::size_t at = 0, end = text.size();
    while (at < end && text[at] == ' ') ++at;
    while (end > at && text[end - 1] == ' ') --end;
    bool negative = false;
    if (at < end && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (at == end) return std::nullopt;
    std::int64_t value = 0;
    for (; at < end; ++at) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
        value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), INT32_MAX);
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

TUpDown::TUpDown(Classes::TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 15, 25);
}

TUpDown::~TUpDown() {
    StopRepeat();
    Detach();
}

const Classes::TClassInfo& TUpDown::ClassInfo() {
    static const auto info =
        Classes::TClassInfoBuilder<TUpDown, TCustomControl>("TUpDown")
            .Reference("Associate", &TUpDown::SetAssociate)
            .Property("Min", &TUpDown::SetMin)
            .Property("Max", &TUpDown::SetMax)
            .Property("Position", &TUpDown::SetPosition)
            .Property("Increment", &TUpDown::SetIncrement)
            .Property("Wrap", &TUpDown::SetWrap)
            .Property("ArrowKeys", &TUpDown::SetArrowKeys)
            .Enum("Orientation", &TUpDown::SetOrientation, {{"udHorizontal", udHorizontal}, {"udVertical", udVertical}})
            .Build();
    return info;
}

void TUpDown::SetAssociate(TWinControl* value) {
    if (value == FAssociate) return;
    Detach();
    FAssociate = value;
    if (!FAssociate) return;
    FAssociate->FreeNotification(this);
    if (auto* edit = dynamic_cast<TEdit*>(FAssociate)) edit->SetArrows(this);
    if (!ComponentState().Contains(Classes::csLoading)) Attach();
}

void TUpDown::Detach() {
    if (!FAssociate) return;
    if (auto* edit = dynamic_cast<TEdit*>(FAssociate); edit && edit->Arrows() == this) edit->SetArrows(nullptr);
    FAssociate->RemoveFreeNotification(this);
    FAssociate = nullptr;
}

void TUpDown::Attach() {
    if (!FAssociate) return;
    const RECT buddy = FAssociate->BoundsRect();
    const bool placed = Left() == buddy.right && Top() == buddy.top && Height() == buddy.bottom - buddy.top;
    if (!placed) {
        FAssociate->SetWidth(std::max(0, FAssociate->Width() - Width()));
        SetBounds(FAssociate->Left() + FAssociate->Width(), FAssociate->Top(), Width(), FAssociate->Height());
    }
    ShowPosition();
}

void TUpDown::Notification(Classes::TComponent* component, Classes::TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation == Classes::opRemove && component == FAssociate) FAssociate = nullptr;
}

void TUpDown::Loaded() {
    TCustomControl::Loaded();
    FPosition = Clamp(FPosition);
    Attach();
}

short TUpDown::Clamp(int value) const {
    const int lo = std::min(FMin, FMax), hi = std::max(FMin, FMax);
    return static_cast<short>(std::clamp(value, lo, hi));
}

void TUpDown::SetMin(short value) {
    FMin = value;
    if (ComponentState().Contains(Classes::csLoading)) return;
    FPosition = Clamp(FPosition);
    ShowPosition();
}

void TUpDown::SetMax(short value) {
    FMax = value;
    if (ComponentState().Contains(Classes::csLoading)) return;
    FPosition = Clamp(FPosition);
    ShowPosition();
}

void TUpDown::SetPosition(short value) {
    if (ComponentState().Contains(Classes::csLoading)) {
        FPosition = value;
        return;
    }
    FPosition = Clamp(value);
    ShowPosition();
}

short TUpDown::Position() {
    if (FAssociate && !ComponentState().Contains(Classes::csLoading)) {
        if (const auto number = ParseNumber(FAssociate->Text().str())) FPosition = Clamp(*number);
        ShowPosition();
    }
    return FPosition;
}

TAccessibleRange TUpDown::Range() const {
    int shown = FPosition;
    if (FAssociate)
        if (const auto number = ParseNumber(FAssociate->Text().str())) shown = Clamp(*number);
    return {static_cast<double>(std::min(FMin, FMax)), static_cast<double>(std::max(FMin, FMax)),
            static_cast<double>(FIncrement), static_cast<double>(shown)};
}

void TUpDown::ShowPosition() {
    if (!FAssociate) return;
    const System::AnsiString text = System::IntToStr(FPosition);
    if (FAssociate->Text() != text) FAssociate->SetText(text);
}

void TUpDown::SetOrientation(TUDOrientation value) {
    FOrientation = value;
    Invalidate();
}

void TUpDown::Step(bool up) {
    const std::int64_t current = Position();
    const int lo = std::min(FMin, FMax), hi = std::max(FMin, FMax);
    // Up goes towards Max, which may lie below Min.
    const int direction = (FMax >= FMin) == up ? 1 : -1;
    // 64 bits: Increment may be any int.
    std::int64_t next = current + direction * std::int64_t{FIncrement};
    if (next > hi) next = FWrap ? lo : hi;
    if (next < lo) next = FWrap ? hi : lo;
    FPosition = static_cast<short>(next);
    ShowPosition();
}

bool TUpDown::BuddyKey(unsigned short key) {
    if (!FArrowKeys || !Enabled()) return false;
    Step(key == VK_UP);
    return true;
}

int TUpDown::ArrowAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    if (FOrientation == udVertical) return y < Height() / 2 ? 1 : -1;
    return x >= Width() / 2 ? 1 : -1;
}

void TUpDown::Paint() {
    TCanvas& canvas = *Canvas();
    const bool vertical = FOrientation == udVertical;
    const int split = vertical ? Height() / 2 : Width() / 2;
    struct Half {
        RECT rect;
        int arrow;
        TArrowDirection direction;
    };
    const Half halves[2] = {
        vertical ? Half{{0, 0, Width(), split}, 1, TArrowDirection::Up}
                 : Half{{split, 0, Width(), Height()}, 1, TArrowDirection::Right},
        vertical ? Half{{0, split, Width(), Height()}, -1, TArrowDirection::Down}
                 : Half{{0, 0, split, Height()}, -1, TArrowDirection::Left},
    };
    for (const Half& half : halves) {
        const bool down = FPressed == half.arrow && FOverPressed;
        RECT content = DrawButtonFace(canvas, half.rect, down, false);
        if (down) OffsetRect(&content, 1, 1);
        const int across = vertical ? content.right - content.left : content.bottom - content.top;
        const int width = std::max(1, (across - 2) / 2 * 2 - 1);
        if (Enabled()) {
            DrawArrow(canvas, content, half.direction, width, clBtnText);
        } else {
            RECT shadow = content;
            OffsetRect(&shadow, 1, 1);
            DrawArrow(canvas, shadow, half.direction, width, clBtnHighlight);
            DrawArrow(canvas, content, half.direction, width, clBtnShadow);
        }
    }
}

void TUpDown::WndProc(TMessage& Message) {
    if (Message.Msg == WM_TIMER && Message.WParam == kRepeatTimer) {
        if (FPressed && FOverPressed) Step(FPressed > 0);
        if (!FRepeating) {
            FRepeating = true;
            SetTimer(Handle(), kRepeatTimer, kRepeatMs, nullptr);
        }
        return;
    }
    if (Message.Msg == WM_CAPTURECHANGED) StopRepeat();
    TCustomControl::WndProc(Message);
}

void TUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FPressed = ArrowAt(X, Y);
    if (!FPressed) return;
    FOverPressed = true;
    FRepeating = false;
    Step(FPressed > 0);
    SetTimer(Handle(), kRepeatTimer, kFirstRepeatMs, nullptr);
    Invalidate();
}

void TUpDown::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FPressed) return;
    const bool over = ArrowAt(X, Y) == FPressed;
    if (over == FOverPressed) return;
    FOverPressed = over;
    Invalidate();
}

void TUpDown::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) StopRepeat();
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TUpDown::StopRepeat() {
    if (!FPressed) return;
    FPressed = 0;
    FOverPressed = false;
    if (HandleAllocated()) KillTimer(Handle(), kRepeatTimer);
    Invalidate();
}
