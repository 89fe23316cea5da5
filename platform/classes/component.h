#pragma once
// Compatibility: the destructor of TComponent runs after those of derived
// classes, so a class whose owned components depend on its own state (a
// windowed control and its children) calls DestroyComponents first.
#include <vector>

#include "persistent.h"
#include "set.h"

namespace Classes {

enum TOperation { opInsert, opRemove };

enum TComponentStateItem { csLoading, csReading, csDestroying };
using TComponentState = TSet<TComponentStateItem>;

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    static const TClassInfo& ClassInfo();

    TComponent* Owner() const { return FOwner; }
    const System::AnsiString& Name() const { return FName; }
    // A name is empty or an identifier, unique among its owner's components
    // (letter case ignored); otherwise EComponentError.
    void SetName(const System::AnsiString& name);

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<std::size_t>(index)); }
    // An owned component by name, letter case ignored; null when none.
    TComponent* FindComponent(const System::AnsiString& name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Destroys the owned components, the newest first.
    void DestroyComponents();

    TComponentState ComponentState() const { return FComponentState; }

    // component gets Notification(this, opRemove) when this one goes, even
    // if it has another owner.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // The form reader calls it for an object record nested in another one's
    // record; the base class ignores it, controls take it as their parent.
    virtual void SetParentComponent(TComponent* parent);

    // Where a non-visual component sits on the form designer; kept, unused.
    int DesignLeft() const { return FDesignLeft; }
    int DesignTop() const { return FDesignTop; }
    void SetDesignLeft(int value) { FDesignLeft = value; }
    void SetDesignTop(int value) { FDesignTop = value; }

protected:
    // Tells every owned component too, so references between siblings
    // are cleared without asking for free notification.
    virtual void Notification(TComponent* component, TOperation operation);
    // Called once the whole form description has been read, csLoading still
    // set; the base class clears it. Overrides apply what was stored while
    // loading and call the base.
    virtual void Loaded();

private:
    friend class TReader;
    void NotifyOwned(TComponent* component, TOperation operation);

    TComponent* FOwner = nullptr;
    System::AnsiString FName;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    TComponentState FComponentState;
    int FDesignLeft = 0;
    int FDesignTop = 0;
};

}  // namespace Classes
