#pragma once
// A small registered class set for reading form descriptions: a control
// with every kind of property, a button, and a form with fields and
// handlers. Each records what the reader did to it.
#include <vector>

#include "platform/classes/classinfo.h"
#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/set.h"

enum TTestAlign { taLeft, taRight, taCenter };
enum TTestIcon { tiClose, tiMinimize, tiMaximize };
using TTestIcons = Classes::TSet<TTestIcon>;

// Not a component: its table is declared beside the control's.
struct TTestFont {
    int Height = 0;
    int Color = 0;
    System::AnsiString Name;
};

class TTestControl : public Classes::TComponent {
public:
    explicit TTestControl(Classes::TComponent* owner) : TComponent(owner) {}
    static const Classes::TClassInfo& ClassInfo();

    void SetCaption(const System::AnsiString& value) { Caption = value; NoteLoading(); }
    void SetWidth(short value) { Width = value; NoteLoading(); }
    void SetData(Classes::TBytesView value) { Data.assign(value.begin(), value.end()); }
    void SetBuddy(TTestControl* value);
    TTestFont* GetFont() { return &Font; }

    System::AnsiString Caption;
    short Width = 0;
    int Tag = 0;
    bool Visible = true;
    TTestAlign Align = taLeft;
    TTestIcons Icons;
    TTestControl* Buddy = nullptr;
    TTestFont Font;
    std::vector<unsigned char> Data;
    Classes::TNotifyEvent OnClick;

    TTestControl* Parent = nullptr;
    bool SetOutsideLoading = false;
    int LoadedCalls = 0;
    bool BuddyKnownWhenLoaded = false;

protected:
    void SetParentComponent(Classes::TComponent* parent) override;
    void Notification(Classes::TComponent* component, Classes::TOperation operation) override;
    void Loaded() override;

private:
    void NoteLoading() {
        if (!ComponentState().Contains(Classes::csLoading)) SetOutsideLoading = true;
    }
};

class TTestButton : public TTestControl {
public:
    using TTestControl::TTestControl;
    static const Classes::TClassInfo& ClassInfo();
};

class TTestForm : public TTestControl {
public:
    using TTestControl::TTestControl;
    static const Classes::TClassInfo& ClassInfo();

    void Button1Click(System::TObject* sender) { Clicked = sender; }
    void WrongHandler(int) {}

    TTestControl* Panel1 = nullptr;
    TTestButton* Button1 = nullptr;
    TTestControl* Label1 = nullptr;
    System::TObject* Clicked = nullptr;
};

// Registers the three classes; harmless to call again.
void RegisterTestClasses();
