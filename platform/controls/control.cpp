#include "platform/controls/control.h"

#include <algorithm>

#include "platform/classes/classinfo.h"
#include "platform/classes/exceptions.h"
#include "platform/controls/graphicsinfo.h"
#include "platform/controls/wincontrol.h"
#include "platform/windows/rect.h"
#include "platform/windows/window.h"

TControl::TControl(Classes::TComponent* AOwner) : Classes::TComponent(AOwner) {}

TControl::~TControl() {
    NotifyAccessible(*this, TAccessibleChange::Gone);
    if (FParent) FParent->RemoveControl(this);
}

const Classes::TClassInfo& TControl::ClassInfo() {
    static const auto info = [] {
        Classes::TClassInfoBuilder<TControl, Classes::TComponent> builder("TControl");
        builder.Property("Left", &TControl::SetLeft)
            .Property("Top", &TControl::SetTop)
            .Property("Width", &TControl::SetWidth)
            .Property("Height", &TControl::SetHeight)
            .Property("ClientWidth", &TControl::SetClientWidth)
            .Property("ClientHeight", &TControl::SetClientHeight)
            .Property("Caption", &TControl::SetCaption)
            .Property("Text", &TControl::SetText)
            .Property("Visible", &TControl::SetVisible)
            .Property("Enabled", &TControl::SetEnabled)
            .Property("ParentFont", &TControl::SetParentFont)
            .Property("Cursor", &TControl::SetCursor,
                      {{"crDefault", crDefault}, {"crNone", crNone}, {"crArrow", crArrow},
                       {"crCross", crCross}, {"crIBeam", crIBeam}})
            .Nested("Font", &TControl::FontToRead, FontClassInfo())
            .Event("OnClick", &TControl::OnClick)
            .Event("OnMouseDown", &TControl::OnMouseDown)
            .Event("OnMouseUp", &TControl::OnMouseUp)
            .Event("OnMouseMove", &TControl::OnMouseMove);
        ColorProperty(builder, "Color", &TControl::SetColor);
        return builder.Build();
    }();
    return info;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The 16 bits a mouse message carries; no sum of two overflows.
    ALeft = std::clamp(ALeft, -32768, 32767);
    ATop = std::clamp(ATop, -32768, 32767);
    AWidth = std::clamp(AWidth, 0, 32767);
    AHeight = std::clamp(AHeight, 0, 32767);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    InvalidateOnParent();
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    BoundsChanged();
    InvalidateOnParent();
}

void TControl::BoundsChanged() {}

RECT TControl::ClientRect() const { return {0, 0, FWidth, FHeight}; }

void TControl::SetClientWidth(int value) { SetWidth(value); }
void TControl::SetClientHeight(int value) { SetHeight(value); }

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    for (TWinControl* p = parent; p; p = p->Parent())
        if (p == this) throw System::Exception("A control cannot be its own parent");
    if (FParent) {
        InvalidateOnParent();
        FParent->RemoveControl(this);
    }
    FParent = parent;
    if (FParent) {
        FParent->InsertControl(this);
        if (FParentFont) ParentFontChanged(FParent->Font());
        InvalidateOnParent();
    }
}

void TControl::SetParentComponent(Classes::TComponent* parent) {
    auto* windowed = dynamic_cast<TWinControl*>(parent);
    // A description that nests a control in one without a window would lose it.
    if (parent && !windowed)
        throw Classes::EComponentError(Name() + " cannot sit on " + parent->Name() + ", which holds no controls");
    SetParent(windowed);
}

void TControl::SetVisible(bool value) {
    if (value == FVisible) return;
    FVisible = value;
    // Before the window shows: its activation follows.
    NotifyAccessible(*this, FParent ? TAccessibleChange::States : value ? TAccessibleChange::Shown : TAccessibleChange::Hidden);
    VisibleChanged();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible) return false;
    return true;
}

void TControl::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    EnabledChanged();
    NotifyAccessible(*this, TAccessibleChange::States);
}

void TControl::SetFont(const TFont& font) {
    FParentFont = false;
    if (font == FFont) return;
    FFont = font;
    FontChanged();
}

TFont* TControl::FontToRead() {
    // What the reader sets here makes the font the control's own.
    FParentFont = false;
    return &FFont;
}

void TControl::SetParentFont(bool value) {
    FParentFont = value;
    if (value && FParent) ParentFontChanged(FParent->Font());
}

void TControl::ParentFontChanged(const TFont& font) {
    if (!FParentFont || font == FFont) return;
    FFont = font;
    FontChanged();
}

void TControl::SetCaption(const System::AnsiString& value) {
    if (value == FText) return;
    FText = value;
    TextChanged();
    NotifyAccessible(*this, AccessibleValue() ? TAccessibleChange::Value : TAccessibleChange::Name);
}

void TControl::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    Invalidate();
}

void TControl::SetCursor(TCursor value) { FCursor = value; }

void TControl::FontChanged() { Invalidate(); }
void TControl::TextChanged() { Invalidate(); }
void TControl::EnabledChanged() { Invalidate(); }
void TControl::VisibleChanged() { InvalidateOnParent(); }

void TControl::InvalidateOnParent() {
    if (!FParent || !FParent->HandleAllocated()) return;
    const RECT r = BoundsRect();
    InvalidateRect(FParent->Handle(), &r, TRUE);
}

void TControl::Invalidate() {
    if (FVisible) InvalidateOnParent();
}

void TControl::Repaint() {
    Invalidate();
    for (TControl* c = this; c; c = c->FParent)
        if (auto* windowed = dynamic_cast<TWinControl*>(c); windowed && windowed->HandleAllocated()) {
            UpdateWindow(windowed->Handle());
            return;
        }
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage message{Msg, WParam, LParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& Message) {
    // Told first: the window's activation before the focus it brings, and
    // before a handler may free the control.
    if (Message.Msg == WM_ACTIVATE)
        NotifyAccessible(*this, LOWORD(static_cast<LPARAM>(Message.WParam)) == WA_INACTIVE ? TAccessibleChange::Deactivated
                                                                                         : TAccessibleChange::Activated);
    else if (Message.Msg == WM_SETFOCUS)
        NotifyAccessible(*this, TAccessibleChange::Focused);
    Dispatch(&Message);
}

unsigned TControl::AccessibleStates() const {
    unsigned states = 0;
    if (FEnabled) states |= asEnabled;
    if (FVisible) states |= asVisible;
    if (Showing()) states |= asShowing;
    return states;
}

IAccessible* TControl::AccessibleParent() const {
    for (TWinControl* parent = FParent; parent; parent = parent->Parent())
        if (parent->AccessibleRole() != TAccessibleRole::None) return parent;
    return nullptr;
}

RECT TControl::AccessibleBounds() const {
    RECT bounds{0, 0, FWidth, FHeight};
    for (const TControl* c = this; c; c = c->FParent) {
        // Children sit in their parent's client area, whose origin is its own.
        bounds.left += c->FLeft;
        bounds.top += c->FTop;
    }
    bounds.right += bounds.left;
    bounds.bottom += bounds.top;
    return bounds;
}

namespace {

const TControl* FindLabelOf(const TControl* control, const TControl* within) {
    if (within != control && within->AccessibleLabelFor() == control) return within;
    if (const auto* parent = dynamic_cast<const TWinControl*>(within))
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (const TControl* found = FindLabelOf(control, parent->Controls(i))) return found;
    return nullptr;
}

}  // namespace

IAccessible* TControl::AccessibleLabelledBy() const {
    const TControl* root = this;
    while (root->FParent) root = root->FParent;
    return const_cast<TControl*>(FindLabelOf(this, root));
}

void TControl::Dispatch(void* Message) {
    auto& message = *static_cast<TMessage*>(Message);
    switch (message.Msg) {
        case WM_LBUTTONDOWN: case WM_LBUTTONUP:
        case WM_RBUTTONDOWN: case WM_RBUTTONUP:
        case WM_MBUTTONDOWN: case WM_MBUTTONUP:
        case WM_MOUSEMOVE:
            HandleMouse(message);
            break;
        default:
            System::TObject::Dispatch(Message);
    }
}

void TControl::DefaultHandler(void*) {}

void TControl::HandleMouse(TMessage& message) {
    const int x = GET_X_LPARAM(message.LParam);
    const int y = GET_Y_LPARAM(message.LParam);
    const TShiftState shift = MouseShiftState(message.WParam);
    switch (message.Msg) {
        case WM_LBUTTONDOWN:
            FClicking = true;
            MouseDown(mbLeft, shift, x, y);
            break;
        case WM_RBUTTONDOWN: MouseDown(mbRight, shift, x, y); break;
        case WM_MBUTTONDOWN: MouseDown(mbMiddle, shift, x, y); break;
        case WM_LBUTTONUP: {
            const bool click = FClicking && PtInRect(ClientRect(), POINT{x, y});
            FClicking = false;
            MouseUp(mbLeft, shift, x, y);
            if (click) Click();
            break;
        }
        case WM_RBUTTONUP: MouseUp(mbRight, shift, x, y); break;
        case WM_MBUTTONUP: MouseUp(mbMiddle, shift, x, y); break;
        default: MouseMove(shift, x, y);
    }
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
