#include "platform/controls/form.h"

#include <algorithm>
#include <vector>

#include "platform/classes/classinfo.h"
#include "platform/classes/reader.h"
#include "platform/controls/applicationlink.h"
#include "platform/controls/dialogbutton.h"
#include "platform/controls/graphicsinfo.h"
#include "platform/graphics/icon.h"
#include "platform/windows/windowsystemobject.h"

namespace {

// Release: the form is deleted once the handler that asked for it has returned.
constexpr UINT CM_RELEASE = 0xB000 + 33;

struct Forms {
    std::vector<TForm*> all;
    TForm* active = nullptr;   // the program's active form
};

IDialogButton* FindButtonIn(const TWinControl* parent, bool cancel) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (!control->Visible() || !control->Enabled()) continue;
        if (auto* button = dynamic_cast<IDialogButton*>(control); button && (cancel ? button->IsCancel() : button->IsDefault()))
            return button;
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            if (IDialogButton* found = FindButtonIn(windowed, cancel)) return found;
    }
    return nullptr;
}

}  // namespace

TForm::TForm(Classes::TComponent* AOwner)
    : TCustomControl(AOwner), FIcon(std::make_unique<TIcon>()) {
    SetVisible(false);
    CurrentTable<Forms>().all.push_back(this);
}

TForm::~TForm() {
    if (auto* forms = ExistingTable<Forms>()) {
        std::erase(forms->all, this);
        if (forms->active == this) forms->active = nullptr;
    }
    // The controls go while this is still a form.
    DestroyComponents();
    DestroyHandle();
}

const Classes::TClassInfo& TForm::ClassInfo() {
    static const auto info =
        Classes::TClassInfoBuilder<TForm, TCustomControl>("TForm")
            .Enum("BorderStyle", &TForm::SetBorderStyle,
                  {{"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog},
                   {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}})
            .Set("BorderIcons", &TForm::SetBorderIcons,
                 {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}, {"biHelp", biHelp}})
            .Enum("Position", &TForm::SetPosition,
                  {{"poDesigned", poDesigned}, {"poDefault", poDefault}, {"poDefaultPosOnly", poDefaultPosOnly},
                   {"poDefaultSizeOnly", poDefaultSizeOnly}, {"poScreenCenter", poScreenCenter}})
            .Property("PixelsPerInch", &TForm::SetPixelsPerInch)
            .Property("TextHeight", &TForm::SetTextHeight)
            .Reference("ActiveControl", &TForm::SetActiveControl)
            .Nested("Icon", &TForm::IconToRead, IconClassInfo())
            .Event("OnActivate", &TForm::OnActivate)
            .Event("OnDeactivate", &TForm::OnDeactivate)
            .Event("OnPaint", &TForm::OnPaint)
            .Event("OnShow", &TForm::OnShow)
            .Event("OnHide", &TForm::OnHide)
            .Event("OnClose", &TForm::OnClose)
            .Event("OnCloseQuery", &TForm::OnCloseQuery)
            .Build();
    return info;
}

void TForm::ReadForm() { Classes::ReadComponentResource(this); }

void TForm::SetIcon(const TIcon& icon) {
    FIcon->Assign(icon);
    if (HandleAllocated()) SetWindowIcon(Handle(), FIcon->Empty() ? nullptr : &FIcon->Image());
}

void TForm::CreateParams(WindowParams& params) {
    TCustomControl::CreateParams(params);
    params.parent = nullptr;
    params.visible = false;
    const bool dialog = FBorderStyle == bsDialog;
    params.frame = dialog ? FrameStyle::Dialog : FrameStyle::Single;
    params.buttons.systemMenu = FBorderIcons.Contains(biSystemMenu);
    params.buttons.minimize = !dialog && FBorderIcons.Contains(biMinimize);
}

void TForm::CreateWnd() {
    TCustomControl::CreateWnd();
    if (!FIcon->Empty()) SetWindowIcon(Handle(), &FIcon->Image());
}

void TForm::Paint() {
    if (OnPaint) OnPaint(this);
}

// The whole window, frame included, in the middle of the screen.
void TForm::Center() {
    RECT outer;
    GetWindowRect(Handle(), &outer);
    const RECT client = BoundsRect();
    const int frameLeft = client.left - outer.left, frameTop = client.top - outer.top;
    SetBounds((GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2 + frameLeft,
              (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2 + frameTop, Width(), Height());
}

void TForm::VisibleChanged() {
    if (Visible()) {
        if (FPosition == poScreenCenter && !FCentered) {
            Center();
            FCentered = true;
            FCenteredAt = BoundsRect();
        }
        // OnShow before the window comes up, and so before OnActivate;
        // hidden, the window's deactivation runs OnDeactivate before OnHide.
        if (OnShow) OnShow(this);
        ShowWindow(Handle(), SW_SHOW);
    } else {
        if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
        if (OnHide) OnHide(this);
    }
}

void TForm::Show() {
    SetVisible(true);
    BringWindowToTop(Handle());
    if (IsWindowEnabled(Handle())) SetActiveWindow(Handle());
}

void TForm::Hide() { SetVisible(false); }

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (TApplicationLink* link = ApplicationLink(); link && link->MainForm() == this) {
        link->Terminate();
        return;
    }
    switch (action) {
        case caHide: Hide(); break;
        case caMinimize: ShowWindow(Handle(), SW_MINIMIZE); break;
        default: PostMessage(Handle(), CM_RELEASE, 0, 0);
    }
}

bool TForm::CloseModal() {
    TCloseAction action = CloseQuery() ? caHide : caNone;
    if (action != caNone && OnClose) OnClose(this, action);
    if (action != caNone) return true;
    FModalResult = mrNone;
    return false;
}

TModalResult TForm::ShowModal() {
    if (Visible() || !Enabled() || FModal) throw System::Exception("Cannot make a visible window modal");
    TApplicationLink* link = ApplicationLink();
    if (!link) throw System::Exception("A modal form needs the application object");

    std::vector<HWND> disabled;
    for (TForm* form : CurrentTable<Forms>().all)
        if (form != this && form->HandleAllocated() && IsWindowVisible(form->Handle()) && IsWindowEnabled(form->Handle())) {
            EnableWindow(form->Handle(), FALSE);
            disabled.push_back(form->Handle());
        }
    const HWND previous = GetActiveWindow();
    // Whose it is: the active window's, or, when that was just hidden, the
    // one active last.
    const HWND owner = previous ? previous : GetLastActiveWindow();
    // Not in a destructor: Hide runs OnHide, which may throw.
    const auto end = [&] {
        for (HWND handle : disabled)
            if (IsWindow(handle)) EnableWindow(handle, TRUE);
        FModal = false;
        Hide();
        SetWindowOwner(Handle(), GetWindowOwner(Handle()), FALSE);   // still its owner's, no longer modal
        if (IsWindow(previous) && IsWindowVisible(previous)) SetActiveWindow(previous);
    };

    FModalResult = mrNone;
    FModal = true;
    try {
        SetWindowOwner(Handle(), owner == Handle() ? nullptr : owner, TRUE);
        Show();
        for (;;) {
            link->HandleMessage();
            // The quit message is taken once: nothing may refuse it.
            if (link->Terminated()) {
                FModalResult = mrCancel;
                break;
            }
            if (FModalResult != mrNone && CloseModal()) break;
        }
    } catch (...) {
        end();
        throw;
    }
    const TModalResult result = FModalResult;
    end();
    return result;
}

void TForm::SetActiveControl(TWinControl* control) {
    FActiveControl = control;
    if (control) control->FreeNotification(this);
}

void TForm::Notification(Classes::TComponent* component, Classes::TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation == Classes::opRemove && component == FActiveControl) FActiveControl = nullptr;
}

bool TForm::DialogKey(unsigned short Key, TShiftState Shift) {
    if (Key == VK_TAB) {
        SelectNext(FindControl(GetFocus()), !Shift.Contains(ssShift));
        return true;
    }
    if (Key != VK_RETURN && Key != VK_ESCAPE) return false;
    IDialogButton* button = FindDialogButton(Key == VK_ESCAPE);
    if (!button) return false;
    button->Press();
    return true;
}

IDialogButton* TForm::FindDialogButton(bool cancel) const { return FindButtonIn(this, cancel); }

void TForm::WMActivate(TMessage& message) {
    Forms& forms = CurrentTable<Forms>();
    if (LOWORD(static_cast<LPARAM>(message.WParam)) == WA_INACTIVE) {
        // Another program taking the focus, or a message box coming up over
        // this form, leaves it the program's active form; hiding it does not.
        if (forms.active == this && !Visible()) SetProgramActiveForm(nullptr);
        return;
    }
    TWinControl* focus = FActiveControl && FActiveControl->CanFocus() ? FActiveControl : FindNextControl(nullptr, true);
    if (focus)
        ::SetFocus(focus->Handle());
    else
        DefaultHandler(&message);
    if (IsProgramForm()) SetProgramActiveForm(this);
}

void TForm::SetProgramActiveForm(TForm* form) {
    Forms& forms = CurrentTable<Forms>();
    TForm* previous = forms.active;
    if (previous == form) return;
    forms.active = form;
    if (previous && previous->OnDeactivate) previous->OnDeactivate(previous);
    if (form && forms.active == form && form->OnActivate) form->OnActivate(form);
}

void TForm::Dispatch(void* Message) {
    auto& message = *static_cast<TMessage*>(Message);
    switch (message.Msg) {
        case WM_CLOSE: Close(); break;
        case WM_ACTIVATE: WMActivate(message); break;
        case WM_NCCALCSIZE:
            // Centred with a frame the desktop had not told yet: centred again, unless moved since.
            if (FCentered && BoundsRect() == FCenteredAt) {
                Center();
                FCenteredAt = BoundsRect();
            }
            break;
        case WM_ACTIVATEAPP:
            if (TApplicationLink* link = ApplicationLink()) link->ActivateApplication(message.WParam != FALSE);
            break;
        case CM_RELEASE: delete this; break;
        default: TCustomControl::Dispatch(Message);
    }
}

std::vector<TForm*> ShownForms() {
    std::vector<TForm*> shown;
    if (const Forms* forms = ExistingTable<Forms>())
        for (TForm* form : forms->all)
            if (form->Visible()) shown.push_back(form);
    return shown;
}
