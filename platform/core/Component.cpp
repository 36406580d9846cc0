/*
 * Implements the object model: TObject builds its class information on first use and registers it
 * at static initialization, and TPersistent's Assign asks the source's AssignTo, which fails in
 * the base. TComponent keeps an owner tree and two-way free-notification links, and announces
 * inserts and removals through Notification. Notification walks the owned list depth-first, and
 * running walks are chained through m_walks so that RemoveComponent can shift their places when a
 * handler changes the list. Destruction follows a fixed order: mark destroying, tell linked
 * components, free owned ones last-first, then leave the owner.
 */
#include "platform/core/Component.h"

#include "platform/core/Scoped.h"
#include "platform/core/StrUtils.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------
// TObject

TObject::~TObject() = default;

const TClassInfo& TObject::StaticClassInfo()
{
    static const TClassInfo info("TObject", nullptr, ClassFactoryFor<TObject>(), {}, typeid(TObject),
                                 PravixClassMarks(static_cast<TObject*>(nullptr)));
    return info;
}

const TClassInfo& TObject::ClassInfo() const { return StaticClassInfo(); }

static const TClassRegistration pravixClassRegistration_TObject(TObject::StaticClassInfo());

// ---------------------------------------------------------------------------------------
// TPersistent

PRAVIX_PUBLISH(TPersistent)

void TPersistent::Assign(const TPersistent& source) { source.AssignTo(*this); }

void TPersistent::AssignTo(TPersistent& destination) const
{
    // The source is this object, so a TComponent assigned to a TPersistent gives "Cannot assign a
    // TComponent to a TPersistent".
    throw EConvertError("Cannot assign a " + ClassName() + " to a " + destination.ClassName());
}

void TPersistent::DefineProperties(TFiler&) {}

// ---------------------------------------------------------------------------------------
// TComponent

PRAVIX_PUBLISH(TComponent, Prop("Name", &TComponent::Name, &TComponent::SetName),
               Prop("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0))

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // The flag is set before any notification goes out, so the handlers reached from UnlinkAll and
    // DestroyComponents already see csDestroying.
    Destroying();
    UnlinkAll();
    DestroyComponents();
    // This runs last, so the owner's opRemove handlers see a component whose own children are
    // already freed.
    if (m_owner)
        m_owner->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name) { m_name = name; }

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        RaiseListIndexError(index);
    return m_components[std::size_t(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    for (TComponent* c : m_components)
        if (SameText(c->m_name, name))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    // Inserting into the current owner returns early, so the list never holds a duplicate and no
    // second opInsert is sent.
    if (!component || component == this || component->m_owner == this)
        return;
    if (component->m_owner)
        component->m_owner->RemoveComponent(component);
    component->m_owner = this;
    m_components.push_back(component);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->m_owner != this)
        return;
    Notification(component, opRemove);
    // The notification may have changed the list; look again, from the end, where an owner
    // freeing its components in reverse order finds each at once.
    const auto found = std::find(m_components.rbegin(), m_components.rend(), component);
    if (found != m_components.rend()) {
        // The index counts from the start of the list. With four components and the match at
        // rbegin, rend - found is 4, so the index is 3.
        const std::size_t index = std::size_t(m_components.rend() - found) - 1;
        m_components.erase(m_components.begin() + std::ptrdiff_t(index));
        // Every running walk is adjusted. A walk at Next=3, End=5 that loses index 1 becomes
        // Next=2, End=4, so the component that moved down is still visited next.
        for (TNotificationWalk* walk = m_walks; walk; walk = walk->Outer) {
            if (index < walk->Next)
                --walk->Next;
            if (index < walk->End)
                --walk->End;
        }
    }
    // The owner is cleared only after Notification, so handlers still see the component as owned
    // by this one.
    component->m_owner = nullptr;
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    // The link is stored on both sides without duplicates, so whichever component is destroyed
    // first reaches the other through UnlinkAll.
    if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), component) == m_freeNotifies.end())
        m_freeNotifies.push_back(component);
    if (std::find(component->m_freeNotifies.begin(), component->m_freeNotifies.end(), this) ==
        component->m_freeNotifies.end())
        component->m_freeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    std::erase(m_freeNotifies, component);
    std::erase(component->m_freeNotifies, this);
}

void TComponent::SetComponentState(TComponentStateFlag flag, bool on)
{
    if (on)
        m_state |= flag;
    else
        m_state &= ~unsigned(flag);
}

void TComponent::Loaded() { SetComponentState(csLoading, false); }

void TComponent::SetParentComponent(TComponent*) {}

TComponent* TComponent::GetParentComponent() const { return nullptr; }

void TComponent::Notification(TComponent* component, TOperation operation)
{
    // Dropping the link here keeps a removed or destroyed component from being told again later.
    if (operation == opRemove)
        RemoveFreeNotification(component);
    // Handlers may free or add components: the walk covers the components owned when it
    // began and still owned when their turn comes, each once, in list order.
    TNotificationWalk walk{0, m_components.size(), m_walks};
    const TScopedValue<TNotificationWalk*> running(m_walks, &walk);
    while (walk.Next < walk.End) {
        // Next moves forward before the nested call, so a removal made by that call shifts the
        // position correctly.
        TComponent* c = m_components[walk.Next++];
        if (c != component)
            c->Notification(component, operation);
    }
}

void TComponent::UnlinkAll()
{
    while (!m_freeNotifies.empty()) {
        TComponent* linked = m_freeNotifies.back();
        // The link is removed before notifying, so each pass shrinks the list.
        RemoveFreeNotification(linked);
        linked->Notification(this, opRemove);
    }
}

void TComponent::DestroyComponents()
{
    while (!m_components.empty()) {
        TComponent* last = m_components.back();
        // The loop ends only because each destructor calls RemoveComponent on this owner, which
        // takes the last entry off the list.
        delete last;  // its destructor takes it off the list
    }
}
