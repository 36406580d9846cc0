#include "platform/core/Component.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> g_destroyed;

// Records its destruction and clears its reference when the referenced component goes.
class TTracked : public TComponent {
    PRAVIX_CLASS(TTracked, TComponent)
public:
    TTracked(TComponent* owner, const std::string& name) : TComponent(owner) { SetName(name); }
    ~TTracked() override { g_destroyed.push_back(Name()); }

    TComponent* Link = nullptr;
    std::vector<std::string> Removed;

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        if (operation == opRemove) {
            Removed.push_back(component->Name());
            if (component == Link)
                Link = nullptr;
        }
        TComponent::Notification(component, operation);
    }
};

// Logs every notification it receives ("B+X": B told that X was inserted, "B-X" removed) and
// runs a reaction the test gives it when it is told of one component's insertion.
class TReacting : public TComponent {
    PRAVIX_CLASS(TReacting, TComponent)
public:
    // Named before it joins the owner, so the insertion's notices carry its name.
    TReacting(TComponent* owner, const std::string& name, std::vector<std::string>& log)
        : TComponent(nullptr), m_log(log)
    {
        SetName(name);
        if (owner)
            owner->InsertComponent(this);
    }

    std::string TriggerName;
    std::function<void()> Reaction;

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        m_log.push_back(Name() + (operation == opInsert ? "+" : "-") + component->Name());
        if (operation == opInsert && component->Name() == TriggerName && Reaction)
            std::exchange(Reaction, nullptr)();
        TComponent::Notification(component, operation);
    }

private:
    std::vector<std::string>& m_log;
};

}  // namespace

PRAVIX_PUBLISH(TTracked)
PRAVIX_PUBLISH(TReacting)

TEST(Component, OwnerFreesOwnedComponentsInReverseCreationOrder)
{
    g_destroyed.clear();
    auto* form = new TTracked(nullptr, "Form");
    auto* a = new TTracked(form, "A");
    new TTracked(form, "B");
    new TTracked(a, "A1");
    ASSERT_EQ(form->ComponentCount(), 2);
    EXPECT_EQ(form->Components(0)->Name(), "A");
    EXPECT_EQ(form->FindComponent("b")->Name(), "B");
    EXPECT_EQ(form->FindComponent("A1"), nullptr);  // owned by A, not by the form
    EXPECT_EQ(form->FindComponent(""), nullptr);
    try {
        form->Components(2);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
    delete form;
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"Form", "B", "A", "A1"}));
}

TEST(Component, RemovalNotifiesTheOwnerAndSiblingsHoldingReferences)
{
    TTracked form(nullptr, "Form");
    auto* menu = new TTracked(&form, "Menu");
    auto* button = new TTracked(&form, "Button");
    button->Link = menu;
    delete menu;
    EXPECT_EQ(button->Link, nullptr);
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Removed, (std::vector<std::string>{"Menu"}));

    // Moving a component to another owner is a removal for the old owner.
    TTracked other(nullptr, "Other");
    other.InsertComponent(button);
    EXPECT_EQ(button->Owner(), &other);
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(form.Removed, (std::vector<std::string>{"Menu", "Button"}));
}

TEST(Component, FreeNotificationLinksComponentsOfDifferentOwners)
{
    auto* formA = new TTracked(nullptr, "FormA");
    TTracked formB(nullptr, "FormB");
    auto* popup = new TTracked(formA, "Popup");
    auto* user = new TTracked(&formB, "User");
    user->Link = popup;
    user->FreeNotification(popup);
    delete formA;  // frees the popup
    EXPECT_EQ(user->Link, nullptr);

    // After RemoveFreeNotification nothing is told.
    auto* lonely = new TTracked(nullptr, "Lonely");
    user->FreeNotification(lonely);
    user->RemoveFreeNotification(lonely);
    user->Removed.clear();
    delete lonely;
    EXPECT_TRUE(user->Removed.empty());
}

TEST(Component, StatesAndLoaded)
{
    TTracked c(nullptr, "C");
    c.SetComponentState(csLoading, true);
    c.SetComponentState(csDesigning, true);
    EXPECT_TRUE(c.IsLoading());
    EXPECT_TRUE(c.IsDesigning());
    c.Loaded();
    EXPECT_FALSE(c.IsLoading());
    EXPECT_TRUE(c.IsDesigning());
    EXPECT_FALSE(c.IsDestroying());
}

TEST(Component, AssignWithoutSupportRaisesConversionError)
{
    TTracked a(nullptr, "A");
    TPersistent p;
    try {
        a.Assign(p);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TTracked");
    }
}

// Every owned component but the subject is told, once, in list order. A component freed by a
// handler before its turn is not told (it is gone); one created by a handler is not told of
// the insertion that was under way before it existed, even when it took the memory of one
// freed before its turn; the freed ones' own removals reach everyone still owned then.
TEST(Component, HandlersMayFreeAndCreateComponentsDuringANotification)
{
    std::vector<std::string> log;
    auto* form = new TReacting(nullptr, "Form", log);
    auto* a = new TReacting(form, "A", log);
    auto* b = new TReacting(form, "B", log);
    new TReacting(form, "C", log);
    auto* d = new TReacting(form, "D", log);
    new TReacting(form, "E", log);
    b->TriggerName = "X";
    b->Reaction = [&] {
        delete a;  // already told
        delete d;  // not yet told
        new TReacting(form, "F", log);
    };
    log.clear();
    new TReacting(form, "X", log);
    EXPECT_EQ(log, (std::vector<std::string>{"Form+X", "A+X", "B+X",                       // B reacts
                                             "Form-A", "B-A", "C-A", "D-A", "E-A", "X-A",  // A freed
                                             "Form-D", "B-D", "C-D", "E-D", "X-D",         // D freed
                                             "Form+F", "B+F", "C+F", "E+F", "X+F",         // F created
                                             "C+X",    "E+X"}));                           // the walk goes on
    ASSERT_EQ(form->ComponentCount(), 5);
    EXPECT_EQ(form->Components(4)->Name(), "F");

    // Freeing the owner frees the last first; each removal reaches the ones still owned.
    log.clear();
    delete form;
    EXPECT_EQ(log, (std::vector<std::string>{"B-F", "C-F", "E-F", "X-F", "B-X", "C-X", "E-X", "B-E", "C-E", "B-C"}));
}
