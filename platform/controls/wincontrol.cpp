/*
 * Gives a control a window made on demand and routes what that window receives. A message enters
 * through Procedure::WndProc, passes through the control's own WndProc and is sorted by Dispatch,
 * whose handlers call the virtual hooks. FHandle says whether the window exists: CreateWnd sets it
 * and enters it in the handle table, while WMDestroy and DestroyHandle clear both. FControls keeps
 * the children in stacking order for painting, hit testing and window creation. Graphic children
 * have no window, so their parent paints them and passes mouse messages on to them.
 */
#include "platform/controls/wincontrol.h"

#include <algorithm>
#include <map>

#include "platform/classes/classinfo.h"
#include "platform/controls/applicationlink.h"
#include "platform/controls/cursortable.h"
#include "platform/controls/graphiccontrol.h"
#include "platform/graphics/canvas.h"
#include "platform/windows/rect.h"
#include "platform/windows/windowsystemobject.h"

namespace {

// Maps a window back to its control. CreateWnd adds an entry once creation has succeeded;
// FindControl reads it.
struct ControlsByHandle {
    std::map<HWND, TWinControl*> map;
};

// With no table there is nothing to forget, and erasing an absent handle does nothing, so
// WMDestroy and DestroyHandle can both call this for the same window.
void Forget(HWND handle) {
    if (auto* controls = ExistingTable<ControlsByHandle>()) controls->map.erase(handle);
}

}  // namespace

// Turns window-system calls into the control's message chain. An exception
// escaping a handler goes to the application object, which shows it.
class TWinControl::Procedure final : public WindowProcedure {
public:
    explicit Procedure(TWinControl* control) : FControl(control) {}
    ~Procedure() = default;

    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        // Showing a new window sends messages before CreateWindowHandle returns.
        if (!FControl->FHandle) FControl->FHandle = hwnd;
        TMessage m{message, wParam, lParam, 0};
        try {
            FControl->WndProc(m);
        } catch (const std::exception&) {
            // Without an application object the exception goes on to the caller. Otherwise the
            // message returns whatever Result held at the throw, 0 if no handler had set it.
            TApplicationLink* link = ApplicationLink();
            if (!link) throw;
            // Must be called inside the catch block, because the application rethrows the current
            // exception to find out its type.
            link->HandleException(FControl);
        }
        return m.Result;
    }

private:
    TWinControl* FControl;
};

// The procedure holds a bare pointer back to this control. The destructor destroys the window
// before the members go, so the window does not outlive its procedure.
TWinControl::TWinControl(Classes::TComponent* AOwner)
    : TControl(AOwner), FProcedure(std::make_unique<Procedure>(this)) {}

// Each delete has to take the child out of FControls by way of RemoveControl; a child left in the
// list would be deleted twice.
TWinControl::~TWinControl() {
    // Children go first, while this is still a windowed control.
    while (!FControls.empty()) delete FControls.back();
    // Derived parts are gone by now, so messages sent while the window is destroyed reach
    // TWinControl's versions of the virtual methods, not an override.
    DestroyHandle();
}

const Classes::TClassInfo& TWinControl::ClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TWinControl, TControl>("TWinControl")
                                 .Property("TabOrder", &TWinControl::SetTabOrder)
                                 .Property("TabStop", &TWinControl::SetTabStop)
                                 .Event("OnKeyDown", &TWinControl::OnKeyDown)
                                 .Event("OnKeyUp", &TWinControl::OnKeyUp)
                                 .Event("OnKeyPress", &TWinControl::OnKeyPress)
                                 .Build();
    return info;
}

TWinControl* FindControl(HWND hwnd) {
    // A window still being created is not found here, since CreateWnd enters it only after
    // CreateWindowHandle returns.
    const auto* controls = ExistingTable<ControlsByHandle>();
    if (!controls) return nullptr;
    const auto it = controls->map.find(hwnd);
    return it == controls->map.end() ? nullptr : it->second;
}

HWND TWinControl::Handle() {
    if (!FHandle) {
        // A parent that gets its window makes those of its children.
        if (Parent()) Parent()->Handle();
        // Tested again because the parent may just have made this window through
        // CreateChildHandles; another CreateWnd would make a second one. A parent that already had
        // its window makes nothing, and then the call is needed.
        if (!FHandle) CreateWnd();
    }
    return FHandle;
}

// Bounds, text and visibility are read at creation because changes made earlier had no window to
// go to: BoundsChanged, TextChanged and VisibleChanged touch the window only when FHandle is set.
void TWinControl::CreateParams(WindowParams& params) {
    // Asking for the parent's handle makes the parent's window first if it has none.
    params.parent = Parent() ? Parent()->Handle() : nullptr;
    params.procedure = FProcedure.get();
    params.rect = BoundsRect();
    params.title = Caption().c_str();
    params.visible = Visible();
}

void TWinControl::CreateWnd() {
    WindowParams params;
    CreateParams(params);
    const HWND handle = CreateWindowHandle(params);
    if (!handle) throw System::EOSError("Error creating window");
    // The first message may have stored this value already; it is set here for a window that was
    // sent none.
    FHandle = handle;
    CurrentTable<ControlsByHandle>().map[handle] = this;
    // CreateParams passes no enabled state, so a disabled control is switched off afterwards.
    if (!Enabled()) EnableWindow(handle, FALSE);
    // Comes after FHandle is set: each child asks this control for its handle and would otherwise
    // start the creation over again.
    CreateChildHandles();
}

// Each windowed child makes its own children's windows in the same way, so one call covers the
// whole tree below. A child that already has a window keeps it.
void TWinControl::CreateChildHandles() {
    for (TControl* control : FControls)
        if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->Handle();
}

void TWinControl::DestroyHandle() {
    // Makes the call harmless for a control without a window, so SetParent, RemoveControl and the
    // destructor need no test of their own.
    if (!FHandle) return;
    // Copied first, because WMDestroy sets FHandle to null while DestroyWindow runs and Forget
    // still needs the value.
    const HWND handle = FHandle;
    DestroyWindow(handle);
    // WM_DESTROY has cleared it unless the window system did not send one.
    Forget(handle);
    FHandle = nullptr;
}

// The window system sends each child window its own WM_DESTROY after this one.
void TWinControl::WMDestroy() {
    // The table goes first, since the handle is the key to the entry. The control keeps its
    // bounds, caption and children, so a later Handle() can make the window again.
    Forget(FHandle);
    FHandle = nullptr;
}

void TWinControl::InsertControl(TControl* control) {
    // Added at the end, which is the top of the stacking order.
    FControls.push_back(control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        // A negative order means none was set. The new control is already in the list, hence the
        // minus one: with two windowed children and a label present, a third windowed child counts
        // 3 and gets order 2.
        if (windowed->FTabOrder < 0) {
            windowed->FTabOrder = static_cast<int>(std::count_if(FControls.begin(), FControls.end(), [](TControl* c) {
                                      return dynamic_cast<TWinControl*>(c) != nullptr;
                                  })) - 1;
        }
        // Without a window here the child waits for CreateChildHandles.
        if (FHandle) windowed->Handle();
    }
}

void TWinControl::RemoveControl(TControl* control) {
    // Later mouse messages would otherwise be sent to a control that is no longer a child, perhaps
    // a deleted one.
    if (control == FMouseControl) FMouseControl = nullptr;
    std::erase(FControls, control);
    // For a control already past its TWinControl destructor the cast gives null; its window went
    // in that destructor.
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->DestroyHandle();
}

void TWinControl::SetParent(TWinControl* parent) {
    // Setting the same parent again must not cost the control its window.
    if (parent == Parent()) return;
    // A window cannot change its parent here: it is made again under the new one.
    DestroyHandle();
    // The old handle has to be gone by now, or InsertControl's call to Handle() would return it
    // and make no new window.
    TControl::SetParent(parent);
}

// Searched from the back, so the child painted last is found first. Windowed children are passed
// over because they get mouse messages through their own windows. A disabled child lets the point
// through to whatever lies under it.
TControl* TWinControl::ControlAtPos(POINT p) const {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (dynamic_cast<TWinControl*>(c) || !c->Visible() || !c->Enabled()) continue;
        if (PtInRect(c->BoundsRect(), p)) return c;
    }
    return nullptr;
}

// Siblings are not renumbered; equal orders are settled by TabList. A negative value counts as
// unset at the next InsertControl.
void TWinControl::SetTabOrder(int value) { FTabOrder = value; }

// One hidden or disabled ancestor is enough to refuse. A missing window is not, as SetFocus makes
// one.
bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::TakesInput() const {
    if (!CanFocus()) return false;
    const TControl* root = this;
    while (root->Parent()) root = root->Parent();
    // The chain starts at a windowed control and SetParent takes only windowed parents, so the
    // root is one too and the cast holds.
    const auto* windowed = static_cast<const TWinControl*>(root);
    // The window itself is asked, not Enabled(), because a window can be disabled while the
    // property stays true. A root without a window counts as taking input.
    return !windowed->FHandle || IsWindowEnabled(windowed->FHandle);
}

// Without the first test a control with no window would seem focused whenever GetFocus returns
// null.
bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

void TWinControl::SetFocus() {
    if (!CanFocus()) throw System::Exception("Cannot focus a disabled or invisible window");
    // The root hears of the change before the window system moves the focus. A root that focuses
    // itself makes no such call.
    if (TWinControl* root = RootControl(this); root != this) root->ChildFocused(this);
    ::SetFocus(Handle());
}

// Lists tab stops depth first. A container that is no tab stop still adds its children in its own
// place: a panel of order 0 holding edits A and B, next to a button of order 1, gives A, B,
// button.
void TWinControl::TabList(std::vector<TWinControl*>& list) const {
    std::vector<TWinControl*> children;
    for (TControl* c : FControls)
        if (auto* windowed = dynamic_cast<TWinControl*>(c)) children.push_back(windowed);
    // A stable sort keeps children of equal order in stacking order.
    std::stable_sort(children.begin(), children.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->FTabOrder < b->FTabOrder; });
    for (TWinControl* child : children) {
        // Skips everything inside a hidden or disabled child as well.
        if (!child->Visible() || !child->Enabled()) continue;
        if (child->FTabStop) list.push_back(child);
        child->TabList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward) const {
    std::vector<TWinControl*> list;
    TabList(list);
    if (list.empty()) return nullptr;
    const auto it = std::find(list.begin(), list.end(), current);
    const auto count = static_cast<std::ptrdiff_t>(list.size());
    // A control that is not in the list starts just outside it, so going forward gives the first
    // entry and going backward the last.
    std::ptrdiff_t index = it == list.end() ? (forward ? -1 : count) : it - list.begin();
    // Adding count keeps the remainder from being negative. With 3 entries, backward from 0 gives
    // -1, then 2; forward from 2 gives 3, then 0. A single entry leads back to itself.
    index = ((forward ? index + 1 : index - 1) % count + count) % count;
    return list[static_cast<std::size_t>(index)];
}

void TWinControl::SelectNext(TWinControl* current, bool forward) {
    // TabList checks only descendants, so SetFocus still throws when this control or an ancestor
    // is hidden or disabled.
    if (TWinControl* next = FindNextControl(current, forward)) next->SetFocus();
}

void TWinControl::BoundsChanged() {
    if (FHandle) MoveWindow(FHandle, BoundsRect());
}

void TWinControl::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : FControls) c->ParentFontChanged(Font());
}

void TWinControl::TextChanged() {
    if (FHandle) SetWindowText(FHandle, Caption().c_str());
    TControl::TextChanged();
}

void TWinControl::EnabledChanged() {
    if (FHandle) EnableWindow(FHandle, Enabled() ? TRUE : FALSE);
    TControl::EnabledChanged();
}

void TWinControl::VisibleChanged() {
    if (FHandle) ShowWindow(FHandle, Visible() ? SW_SHOW : SW_HIDE);
}

void TWinControl::Dispatch(void* Message) {
    auto& message = *static_cast<TMessage*>(Message);
    switch (message.Msg) {
        case WM_PAINT: WMPaint(message); break;
        case WM_ERASEBKGND: WMEraseBkgnd(message); break;
        case WM_LBUTTONDOWN: case WM_LBUTTONUP:
        case WM_RBUTTONDOWN: case WM_RBUTTONUP:
        case WM_MBUTTONDOWN: case WM_MBUTTONUP:
        case WM_MOUSEMOVE:
            WMMouse(message);
            break;
        case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_KEYUP: case WM_SYSKEYUP: case WM_CHAR:
            WMKey(message);
            break;
        case WM_SETCURSOR: WMSetCursor(message); break;
        // Also arrives when WMMouse releases the capture, but FMouseControl is null by then and
        // the click in progress is left alone.
        case WM_CAPTURECHANGED:
            // The drag ended without a release here (one that went to no window, say).
            if (FMouseControl) FMouseControl->FClicking = false;
            FMouseControl = nullptr;
            TControl::Dispatch(Message);
            break;
        case WM_DESTROY: WMDestroy(); break;
        default: TControl::Dispatch(Message);
    }
}

void TWinControl::DefaultHandler(void* Message) {
    auto& message = *static_cast<TMessage*>(Message);
    // After WM_DESTROY there is no handle to pass on, and Result stays as it was.
    if (FHandle) message.Result = DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
}

void TWinControl::WMPaint(TMessage&) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(FHandle, &paint);
    if (!dc) return;
    // EndPaint has to follow every successful BeginPaint, even when painting throws and the
    // exception is shown further up.
    struct End {
        HWND handle;
        PAINTSTRUCT* paint;
        ~End() { EndPaint(handle, paint); }
    } end{FHandle, &paint};
    // The control paints first so that its graphic children lie on top.
    PaintWindow(dc);
    PaintControls(dc);
}

// Only what was invalidated with erasing: a paint that covers its area
// itself asks for none, and its pixels never show the colour first.
void TWinControl::WMEraseBkgnd(TMessage& message) {
    TCanvas canvas(reinterpret_cast<HDC>(message.WParam));
    canvas.Brush()->Color = Color();
    canvas.FillRect(ClientRect());
    // A nonzero result tells the window system that the background is done.
    message.Result = 1;
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC dc) {
    // Goes from bottom to top, so later children cover earlier ones, matching the search in
    // ControlAtPos.
    for (TControl* c : FControls)
        if (auto* graphic = dynamic_cast<TGraphicControl*>(c); graphic && graphic->Visible()) graphic->PaintOn(dc);
}

void TWinControl::WMMouse(TMessage& message) {
    const POINT p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    const bool down = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_RBUTTONDOWN ||
                      message.Msg == WM_MBUTTONDOWN;
    const bool up = message.Msg == WM_LBUTTONUP || message.Msg == WM_RBUTTONUP || message.Msg == WM_MBUTTONUP;
    // After a press the same child gets the moves and the release, wherever the pointer is.
    TControl* target = FMouseControl ? FMouseControl : ControlAtPos(p);
    if (down) {
        FMouseControl = target;
        // Capture brings the messages here even when the pointer leaves the window.
        SetCapture(FHandle);
    }
    if (message.Msg == WM_MOUSEMOVE && target && target->Cursor() != crDefault)
        ::SetCursor(ScreenCursors()[target->Cursor()]);
    // The message's key state shows the buttons still down. If left and right are held and left is
    // let go, the right one still shows and the child keeps the mouse.
    if (up && (message.WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
        // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise reset FClicking
        // before the child gets this release.
        FMouseControl = nullptr;
        if (GetCapture() == FHandle) ReleaseCapture();
    }
    if (target) {
        // The child expects its own coordinates: for a child at left 40, top 10, the point (50,
        // 25) becomes (10, 15). During a drag they can be negative.
        message.Result = target->Perform(message.Msg, message.WParam,
                                         MAKELPARAM(p.x - target->Left(), p.y - target->Top()));
        return;
    }
    HandleMouse(message);
}

void TWinControl::WMSetCursor(TMessage& message) {
    // The low word says which part of the window was hit; the frame and the default cursor are
    // left to the window system.
    if (LOWORD(message.LParam) == HTCLIENT && Cursor() != crDefault) {
        ::SetCursor(ScreenCursors()[Cursor()]);
        message.Result = TRUE;
        return;
    }
    DefaultHandler(&message);
}

void TWinControl::WMKey(TMessage& message) {
    // A character ends at KeyPress and is not passed to DefaultHandler.
    if (message.Msg == WM_CHAR) {
        char key = static_cast<char>(message.WParam);
        KeyPress(key);
        return;
    }
    auto key = static_cast<unsigned short>(message.WParam);
    const TShiftState shift = KeyboardShiftState();
    const bool pressed = message.Msg == WM_KEYDOWN || message.Msg == WM_SYSKEYDOWN;
    if (pressed)
        KeyDown(key, shift);
    else
        KeyUp(key, shift);
    // The hooks take the key by reference, and setting it to 0 swallows it. Another value decides
    // whether DialogKey is asked, though DefaultHandler still gets the message as it came.
    if (key == 0) return;
    if (pressed && (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE)) {
        if (RootControl(this)->DialogKey(key, shift)) return;
    }
    DefaultHandler(&message);
}

void TWinControl::KeyDown(unsigned short& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(unsigned short& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

bool TWinControl::DialogKey(unsigned short, TShiftState) { return false; }

void TWinControl::ChildFocused(TWinControl*) {}

// Built anew for each call, so an index is good only until a child is shown, hidden, added or
// removed.
std::vector<TControl*> TWinControl::AccessibleChildren() const {
    std::vector<TControl*> children;
    for (TControl* c : FControls)
        if (c->Visible() && c->AccessibleRole() != TAccessibleRole::None) children.push_back(c);
    return children;
}

int TWinControl::AccessibleChildCount() const { return static_cast<int>(AccessibleChildren().size()); }

IAccessible* TWinControl::AccessibleChild(int index) const {
    const std::vector<TControl*> children = AccessibleChildren();
    return index >= 0 && index < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(index)] : nullptr;
}

unsigned TWinControl::AccessibleStates() const {
    unsigned states = TControl::AccessibleStates();
    if (FTabStop) states |= asFocusable;
    if (Focused()) states |= asFocused;
    return states;
}

void TWinControl::ChildChoseModalResult(TModalResult) {}

TWinControl* RootControl(TControl* control) {
    while (control && control->Parent()) control = control->Parent();
    return dynamic_cast<TWinControl*>(control);
}

TShiftState KeyboardShiftState() {
    TShiftState shift;
    // GetKeyState returns a negative value while the key is down.
    if (GetKeyState(VK_SHIFT) < 0) shift << ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift << ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
    return shift;
}

TShiftState MouseShiftState(WPARAM keys) {
    TShiftState shift;
    if (keys & MK_SHIFT) shift << ssShift;
    if (keys & MK_CONTROL) shift << ssCtrl;
    // A mouse message's wParam has no flag for Alt, so the keyboard is asked.
    if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
    if (keys & MK_LBUTTON) shift << ssLeft;
    if (keys & MK_RBUTTON) shift << ssRight;
    if (keys & MK_MBUTTON) shift << ssMiddle;
    return shift;
}
