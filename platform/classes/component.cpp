#include "component.h"

#include <algorithm>
#include <cctype>

#include "classinfo.h"
#include "exceptions.h"

namespace Classes {

namespace {

bool IsIdentifier(const System::AnsiString& name) {
    const std::string& s = name.str();
    if (s.empty()) return false;
    const auto letter = [](unsigned char c) { return c == '_' || (c < 0x80 && std::isalpha(c)); };
    const auto digit = [](unsigned char c) { return c < 0x80 && std::isdigit(c); };
    if (!letter(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [&](char c) {
        return letter(static_cast<unsigned char>(c)) || digit(static_cast<unsigned char>(c));
    });
}

void Erase(std::vector<TComponent*>& list, TComponent* component) {
    list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

}  // namespace

const TClassInfo& TPersistent::ClassInfo() {
    static const auto info = TClassInfoBuilder<TPersistent>("TPersistent").Build();
    return info;
}

const TClassInfo& TComponent::ClassInfo() {
    // Left and Top of a non-visual component are where the designer put it.
    static const auto info = TClassInfoBuilder<TComponent, TPersistent>("TComponent")
                                 .Property("Left", &TComponent::SetDesignLeft)
                                 .Property("Top", &TComponent::SetDesignTop)
                                 .Build();
    return info;
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    FComponentState << csDestroying;
    // A notified component may ask to stop being notified; take the list first.
    const std::vector<TComponent*> notifies = std::move(FFreeNotifies);
    FFreeNotifies.clear();
    for (TComponent* component : notifies) {
        Erase(component->FFreeNotifies, this);
        component->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SetName(const System::AnsiString& name) {
    if (name == FName) return;
    if (!name.IsEmpty() && !IsIdentifier(name))
        throw EComponentError("\"" + name + "\" is not a valid component name");
    if (FOwner && !name.IsEmpty()) {
        if (TComponent* other = FOwner->FindComponent(name); other && other != this)
            throw EComponentError("A component named " + name + " already exists");
    }
    FName = name;
}

TComponent* TComponent::FindComponent(const System::AnsiString& name) const {
    if (name.IsEmpty()) return nullptr;
    for (TComponent* component : FComponents)
        if (SameText(component->FName, name)) return component;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    // Checked first: a refused component stays with the owner it had.
    if (!component->FName.IsEmpty() && FindComponent(component->FName))
        throw EComponentError("A component named " + component->FName + " already exists");
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (component->FOwner != this) return;
    Notification(component, opRemove);
    Erase(FComponents, component);
    component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) delete FComponents.back();
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(component);
        component->FFreeNotifies.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    Erase(FFreeNotifies, component);
    Erase(component->FFreeNotifies, this);
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove) Erase(FFreeNotifies, component);
    NotifyOwned(component, operation);
}

void TComponent::NotifyOwned(TComponent* component, TOperation operation) {
    // By index: a notified component may destroy others while we go.
    for (std::size_t i = 0; i < FComponents.size(); ++i)
        if (FComponents[i] != component) FComponents[i]->Notification(component, operation);
}

void TComponent::Loaded() { FComponentState >> csLoading; }

}  // namespace Classes
