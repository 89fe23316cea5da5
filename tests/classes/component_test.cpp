#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/component.h"
#include "platform/classes/exceptions.h"

namespace {

using Classes::TComponent;

// Records its destruction and the removals it is told about.
class TProbe : public TComponent {
public:
    TProbe(TComponent* owner, std::vector<std::string>* log, const char* name) : TComponent(owner), FLog(log) {
        SetName(name);
    }
    ~TProbe() override { FLog->push_back("~" + Name().str()); }
    TComponent* Watched = nullptr;

protected:
    void Notification(TComponent* component, Classes::TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == Classes::opRemove && component == Watched) {
            FLog->push_back(Name().str() + " lost " + component->Name().str());
            Watched = nullptr;
        }
    }

private:
    std::vector<std::string>* FLog;
};

TEST(Component, OwnerDestroysItsComponentsNewestFirst) {
    std::vector<std::string> log;
    auto* owner = new TProbe(nullptr, &log, "Owner");
    new TProbe(owner, &log, "A");
    auto* b = new TProbe(owner, &log, "B");
    new TProbe(b, &log, "B1");
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete owner;
    EXPECT_EQ(log, (std::vector<std::string>{"~Owner", "~B", "~B1", "~A"}));
}

TEST(Component, FindComponentIgnoresCaseAndDeletingRemovesFromOwner) {
    std::vector<std::string> log;
    TProbe owner(nullptr, &log, "Owner");
    auto* edit = new TProbe(&owner, &log, "Edit1");
    EXPECT_EQ(owner.FindComponent("EDIT1"), edit);
    EXPECT_EQ(owner.FindComponent("Edit2"), nullptr);
    EXPECT_EQ(edit->Owner(), &owner);
    delete edit;
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(owner.FindComponent("Edit1"), nullptr);
}

TEST(Component, NamesMustBeUniqueIdentifiers) {
    std::vector<std::string> log;
    TProbe owner(nullptr, &log, "Owner");
    auto* a = new TProbe(&owner, &log, "Label1");
    auto* b = new TProbe(&owner, &log, "");
    EXPECT_THROW(b->SetName("label1"), Classes::EComponentError);
    for (const char* bad : {"1Label", "Label 1", "Lab-el", "Sch\xFC"}) EXPECT_THROW(b->SetName(bad), Classes::EComponentError) << bad;
    b->SetName("_Label2");
    a->SetName("Label1");   // its own name again
    EXPECT_EQ(b->Name(), "_Label2");
}

TEST(Component, ANameTakenByTheNewOwnerLeavesTheComponentWithItsOwn) {
    std::vector<std::string> log;
    TProbe first(nullptr, &log, "First");
    TProbe second(nullptr, &log, "Second");
    auto* moving = new TProbe(&first, &log, "Button1");
    new TProbe(&second, &log, "BUTTON1");
    EXPECT_THROW(second.InsertComponent(moving), Classes::EComponentError);
    EXPECT_EQ(moving->Owner(), &first);
    EXPECT_EQ(first.FindComponent("Button1"), moving);
    EXPECT_EQ(second.ComponentCount(), 1);
}

TEST(Component, SiblingsHearOfARemovalWithoutAsking) {
    std::vector<std::string> log;
    TProbe owner(nullptr, &log, "Form");
    auto* edit = new TProbe(&owner, &log, "Edit1");
    auto* updown = new TProbe(&owner, &log, "UpDown1");
    updown->Watched = edit;
    delete edit;
    EXPECT_EQ(updown->Watched, nullptr);
    EXPECT_EQ(log.front(), "~Edit1");
    EXPECT_EQ(log.back(), "UpDown1 lost Edit1");
}

TEST(Component, FreeNotificationReachesAcrossOwnersBothWays) {
    std::vector<std::string> log;
    TProbe formA(nullptr, &log, "FormA");
    TProbe formB(nullptr, &log, "FormB");
    auto* x = new TProbe(&formA, &log, "X");
    auto* y = new TProbe(&formB, &log, "Y");
    y->Watched = x;
    x->FreeNotification(y);
    delete x;
    EXPECT_EQ(y->Watched, nullptr);

    auto* z = new TProbe(&formA, &log, "Z");
    z->Watched = y;
    z->FreeNotification(y);
    z->RemoveFreeNotification(y);
    delete y;
    EXPECT_EQ(z->Watched, y);   // no longer asked
    // z's list must not keep the dead y: destroying z would touch it (ASan).
}

TEST(Component, DestroyingSetsCsDestroying) {
    struct TSeer : TComponent {
        using TComponent::TComponent;
        bool* Seen = nullptr;
        TComponent* Watched = nullptr;
        void Notification(TComponent* c, Classes::TOperation op) override {
            TComponent::Notification(c, op);
            if (c == Watched && op == Classes::opRemove) *Seen = c->ComponentState().Contains(Classes::csDestroying);
        }
    };
    TComponent owner(nullptr);
    bool seen = false;
    auto* seer = new TSeer(&owner);
    seer->Seen = &seen;
    seer->Watched = new TComponent(&owner);
    delete seer->Watched;
    EXPECT_TRUE(seen);
}

}  // namespace
