#include "testclasses.h"

#include "platform/classes/classinfo.h"
#include "platform/classes/classregistry.h"

namespace {

const Classes::TClassInfo& TestFontInfo() {
    static const auto info = Classes::TClassInfoBuilder<TTestFont>("TTestFont")
                                 .Property("Height", &TTestFont::Height)
                                 .Property("Color", &TTestFont::Color, {{"clBlack", 0}, {"clWindowText", -16777208}})
                                 .Property("Name", &TTestFont::Name)
                                 .Build();
    return info;
}

}  // namespace

const Classes::TClassInfo& TTestControl::ClassInfo() {
    static const auto info =
        Classes::TClassInfoBuilder<TTestControl, Classes::TComponent>("TTestControl")
            .Property("Caption", &TTestControl::SetCaption)
            .Property("Width", &TTestControl::SetWidth)
            .Property("Tag", &TTestControl::Tag)
            .Property("Visible", &TTestControl::Visible)
            .Enum("Align", &TTestControl::Align, {{"taLeft", taLeft}, {"taRight", taRight}, {"taCenter", taCenter}})
            .Set("Icons", &TTestControl::Icons,
                 {{"tiClose", tiClose}, {"tiMinimize", tiMinimize}, {"tiMaximize", tiMaximize}})
            .Reference("Buddy", &TTestControl::SetBuddy)
            .Nested("Font", &TTestControl::GetFont, TestFontInfo())
            .Binary("Data", &TTestControl::SetData)
            .Event("OnClick", &TTestControl::OnClick)
            .Build();
    return info;
}

void TTestControl::SetBuddy(TTestControl* value) {
    Buddy = value;
    if (value) value->FreeNotification(this);
}

void TTestControl::SetParentComponent(Classes::TComponent* parent) { Parent = dynamic_cast<TTestControl*>(parent); }

void TTestControl::Notification(Classes::TComponent* component, Classes::TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == Classes::opRemove && component == Buddy) Buddy = nullptr;
}

void TTestControl::Loaded() {
    TComponent::Loaded();
    ++LoadedCalls;
    BuddyKnownWhenLoaded = Buddy != nullptr;
}

const Classes::TClassInfo& TTestButton::ClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TTestButton, TTestControl>("TTestButton").Build();
    return info;
}

const Classes::TClassInfo& TTestForm::ClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TTestForm, TTestControl>("TTestForm")
                                 .Field("Panel1", &TTestForm::Panel1)
                                 .Field("Button1", &TTestForm::Button1)
                                 .Field("Label1", &TTestForm::Label1)
                                 .Method("Button1Click", &TTestForm::Button1Click)
                                 .Method("WrongHandler", &TTestForm::WrongHandler)
                                 .Build();
    return info;
}

void RegisterTestClasses() {
    Classes::RegisterClass<TTestControl>();
    Classes::RegisterClass<TTestButton>();
    Classes::RegisterClass<TTestForm>();
}
