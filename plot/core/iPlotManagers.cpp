/*
 * Keeps the plot's objects in managers, one per kind, plus a registry that says which class makes
 * and recognises each kind. Objects reach managers through insert, remove and rename
 * notifications: an owned manager takes in only objects of its own kind, numbers their names,
 * gives new unnamed ones their first settings and releases them on Clear, while the object manager
 * takes in every plot object and routes mouse and key input to the selected ones. Each manager
 * keeps its list of entries and its map of name numbers in step, and the map answers membership
 * before any list is searched. Name lookups are cached against a version that each naming change
 * bumps.
 */
#include "plot/core/iPlotManagers.h"

#include "platform/core/Assert.h"
#include "platform/core/Conversions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Reflection.h"
#include "platform/core/StrUtils.h"

#include <algorithm>
#include <array>
#include <utility>

// ---------------------------------------------------------------------------------------------
// The registry of kinds

namespace {

// Built on first use, so registrations made by static objects in other files find the array ready
// whatever order statics are built in; an empty slot means no class is registered for that kind.
std::array<std::shared_ptr<TiPlotKindClass>, kPlotObjectKindCount>& KindClasses()
{
    static std::array<std::shared_ptr<TiPlotKindClass>, kPlotObjectKindCount> classes;
    return classes;
}

// at() throws for a kind outside the array rather than reading past it.
std::shared_ptr<TiPlotKindClass>& KindSlot(TiPlotObjectKind kind) { return KindClasses().at(std::size_t(kind)); }

// Indexed by the kind's value, so the entries follow the order of TiPlotObjectKind.
constexpr std::array<const char*, kPlotObjectKindCount> kKindNames = {
    "Toolbar", "Legend", "Table", "X-Axis", "Y-Axis", "Channel", "Data View", "Cursor", "Limit", "Label", "Annotation",
};

}  // namespace

// The new class replaces the slot's contents and the displaced one is kept in m_previous, to be
// put back when this registration ends.
TiPlotKindRegistration::TiPlotKindRegistration(TiPlotObjectKind kind, TiPlotKindClass kindClass)
    : m_kind(kind), m_previous(std::exchange(KindSlot(kind), std::make_shared<TiPlotKindClass>(std::move(kindClass))))
{
}

TiPlotKindRegistration::TiPlotKindRegistration(TiPlotKindRegistration&& other) noexcept
    : m_kind(other.m_kind), m_previous(std::move(other.m_previous))
{
    // Only the moved-to registration restores the slot; the moved-from one must not do it a second
    // time.
    other.m_active = false;
}

TiPlotKindRegistration::~TiPlotKindRegistration()
{
    if (m_active)
        KindSlot(m_kind) = std::move(m_previous);
}

const TiPlotKindClass* FindPlotKindClass(TiPlotObjectKind kind) { return KindSlot(kind).get(); }

// A found kind is cached on the object, so later calls skip the scan; objects that are not
// TiPlotObjects are scanned every time.
bool GetPlotObjectKind(const TObject* object, TiPlotObjectKind& kind)
{
    const auto* plotObject = ClassCast<const TiPlotObject>(object);
    if (plotObject && plotObject->m_foundKind >= 0) {
        kind = TiPlotObjectKind(plotObject->m_foundKind);
        return true;
    }
    // Kinds are tried in enum order and the first registered class whose IsKind accepts the object
    // wins.
    for (int i = 0; i < kPlotObjectKindCount; ++i) {
        const TiPlotKindClass* kindClass = KindClasses()[std::size_t(i)].get();
        if (kindClass && kindClass->IsKind && kindClass->IsKind(object)) {
            kind = TiPlotObjectKind(i);
            if (plotObject)
                plotObject->m_foundKind = i;
            return true;
        }
    }
    return false;
}

// Once an object has a kind it matches only that kind; the cache is set only when the test
// succeeds, so a failed test leaves the object free for another manager.
bool TakePlotObjectKind(const TiPlotObject& object, TiPlotObjectKind kind)
{
    if (object.m_foundKind >= 0)
        return object.m_foundKind == int(kind);
    const TiPlotKindClass* kindClass = FindPlotKindClass(kind);
    if (!kindClass || !kindClass->IsKind || !kindClass->IsKind(&object))
        return false;
    object.m_foundKind = int(kind);
    return true;
}

const char* PlotObjectKindName(TiPlotObjectKind kind) { return kKindNames.at(std::size_t(kind)); }

// ---------------------------------------------------------------------------------------------
// TiPlotObjectManagerCustom

TiPlotObjectManagerCustom::TiPlotObjectManagerCustom(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                                     TNotifyEvent onRemove, TNotifyEvent onRename)
    // Copies, not moves: the arguments of one call are evaluated in no fixed order.
    : OnChange(onChange),
      OnRemove(onRemove),
      OnInsert(onInsert),
      OnRename(onRename),
      m_owner(CheckedPlotCallbacks(owner, "Owner must be Assigned", onChange, onInsert, onRemove, onRename))
{
}

TiPlotObjectManagerCustom::~TiPlotObjectManagerCustom() = default;

// Clear runs first, while the manager is whole, then listeners are told it is going while the
// pointer is still live, and only then is it deleted; null is ignored.
void ReleasePlotManager(TiPlotObjectManagerCustom* manager)
{
    if (!manager)
        return;
    manager->Clear();
    manager->OnRemove(manager);
    delete manager;
}

// The hook for subclasses, called after an object's entry is gone and before OnChange fires.
void TiPlotObjectManagerCustom::RemovingObject(TiPlotObject*) {}

namespace {

// A cleared manager releases its objects from the first on, so the first entry is tried
// first; otherwise the list is searched from the last entry backwards: the object most
// recently added is the likeliest to go.
bool EraseEntry(std::deque<TiPlotObject*>& entries, const TObject* object)
{
    if (entries.empty())
        return false;
    if (entries.front() == object) {
        entries.pop_front();
        return true;
    }
    const auto entry = std::find(entries.rbegin(), entries.rend(), object);
    if (entry == entries.rend())
        return false;
    // A reverse iterator's base points one past its element, so std::next(entry).base() is the
    // forward iterator at the found element itself.
    entries.erase(std::next(entry).base());
    return true;
}

}  // namespace

// The map of name numbers doubles as the membership test: an object not counted here is not this
// manager's, and false tells the caller to do nothing more.
bool TiPlotObjectManagerCustom::RemoveEntry(const TObject* object)
{
    if (!m_nameNumbers.contains(object))
        return false;
    // The entry is erased, then its name number uncounted and its rename hearer entry dropped, so
    // the list and the map shrink together.
    [[maybe_unused]] const bool listed = EraseEntry(m_items, object);
    PRAVIX_ASSERT(listed, "an object whose name is counted is in the list");
    UncountName(object);
    EraseEntry(m_renameHearers, object);
    PRAVIX_ASSERT(m_items.size() == m_nameNumbers.size(), "every listed object has its name counted once");
    return true;
}

void TiPlotObjectManagerCustom::NotificationRemove(TObject* sender)
{
    // Removals of objects this manager never held end here without calling the hook or OnChange.
    if (!RemoveEntry(sender))
        return;
    // Only objects that InsertObject listed pass RemoveEntry, and InsertObject takes
    // TiPlotObjects, so the cast holds.
    RemovingObject(static_cast<TiPlotObject*>(sender));
    DoChange();
}

void TiPlotObjectManagerCustom::NameChanged(TObject* sender)
{
    const auto found = m_nameNumbers.find(sender);
    if (found == m_nameNumbers.end())
        return;
    // Bumped even when the number stays, because the name text changed and a cached name lookup
    // may no longer hold.
    ++m_namesVersion;
    // Only a changed number moves in the book: most renames give a new object its first name.
    const int number = NameNumber(static_cast<TiPlotObject*>(sender)->Name());
    if (number == found->second)
        return;
    // Erasing through find takes out a single entry for the old number, leaving any other object's
    // count of it in place.
    if (found->second > 0)
        m_numbers.erase(m_numbers.find(found->second));
    if (number > 0)
        m_numbers.insert(number);
    found->second = number;
}

void TiPlotObjectManagerCustom::NotificationRename(TObject* sender)
{
    // Hearers are told even when the renamed object is not one of this manager's: NameChanged just
    // ignores it.
    NameChanged(sender);
    // A copy: an object the news reaches may change the list.
    const std::vector<TiPlotObject*> hearers(m_renameHearers.begin(), m_renameHearers.end());
    for (TiPlotObject* object : hearers)
        object->NotificationRename(sender);
}

void TiPlotObjectManagerCustom::NotificationSetFocus(TObject* sender)
{
    // Every listed object hears of the focus change, selected or not.
    for (TiPlotObject* object : Snapshot())
        object->NotificationSetFocus(sender);
}

// Holds nothing to release; owned managers override it.
void TiPlotObjectManagerCustom::Clear() {}

void TiPlotObjectManagerCustom::Delete(int index)
{
    UncountName(GetObject(index));  // the index error first
    // Unlike NotificationRemove, neither RemovingObject nor OnChange runs for a deleted entry.
    EraseEntry(m_renameHearers, m_items[std::size_t(index)]);
    m_items.erase(m_items.begin() + index);
    PRAVIX_ASSERT(m_items.size() == m_nameNumbers.size(), "every listed object has its name counted once");
}

TiPlotObject* TiPlotObjectManagerCustom::GetObject(int index) const
{
    // Raises the list index error for a negative index or one at or past the count.
    if (index < 0 || index >= GetCount())
        RaiseListIndexError(index);
    return m_items[std::size_t(index)];
}

int TiPlotObjectManagerCustom::GetIndex(const TObject* object) const
{
    if (!m_nameNumbers.contains(object))
        return -1;
    // An object is listed once; the newest, the likeliest to be asked for, is found first.
    return int(std::find(m_items.rbegin(), m_items.rend(), object).base() - m_items.begin()) - 1;
}

TiPlotObject* TiPlotObjectManagerCustom::GetObjectByName(const std::string& name) const
{
    const int index = GetIndexByName(name);
    return index < 0 ? nullptr : m_items[std::size_t(index)];
}

int TiPlotObjectManagerCustom::GetIndexByName(const std::string& name) const
{
    // The last answer stands while the names do: after axes come, each of them asks once for
    // its reference axes, most for the same name ("<None>"), and a miss scans the whole list.
    if (m_lastLookUp.Version == m_namesVersion && SameText(m_lastLookUp.Name, name))
        return m_lastLookUp.Index;
    int index = -1;
    // The first object in list order with a matching name wins; a miss is cached as -1 like any
    // other answer.
    for (std::size_t i = 0; i < m_items.size() && index < 0; ++i) {
        if (SameText(m_items[i]->Name(), name))
            index = int(i);
    }
    m_lastLookUp.Name.assign(name);
    m_lastLookUp.Version = m_namesVersion;
    m_lastLookUp.Index = index;
    return index;
}

void TiPlotObjectManagerCustom::InsertObject(TiPlotObject* object)
{
    // An object already counted is ignored, so a repeated insert notification lists nothing twice.
    if (m_nameNumbers.contains(object))
        return;
    m_items.push_back(object);
    // Only objects that hear renames are kept in the second list, which NotificationRename walks.
    if (HearsRenames(*object))
        m_renameHearers.push_back(object);
    CountName(object, NameNumber(object->Name()));
    PRAVIX_ASSERT(m_items.size() == m_nameNumbers.size(), "every listed object has its name counted once");
}

void TiPlotObjectManagerCustom::DoChange() { OnChange(this); }

// The number that follows the manager's name in an object's name, or 0 when the name does not
// start with it, the rest is not a number, or the number is negative. Example: with the name
// "Legend", "Legend12" gives 12 and "Grid2" gives 0.
int TiPlotObjectManagerCustom::NameNumber(const std::string& name) const
{
    const std::string base = GetName();
    if (!SameText(std::string_view(name).substr(0, base.size()), base))
        return 0;
    int number = 0;
    // min keeps the start of the tail inside the name, since substr throws past the end.
    return TryStrToInt(std::string_view(name).substr(std::min(base.size(), name.size())), number) ? std::max(number, 0)
                                                                                                  : 0;
}

void TiPlotObjectManagerCustom::CountName(const TObject* object, int number)
{
    m_nameNumbers[object] = number;
    ++m_namesVersion;
    // Zero marks a name with no number, and such names are left out of m_numbers so they never
    // raise the next number.
    if (number > 0)
        m_numbers.insert(number);
}

void TiPlotObjectManagerCustom::UncountName(const TObject* object)
{
    const auto found = m_nameNumbers.find(object);
    if (found == m_nameNumbers.end())
        return;
    // Bumped before the erase so a cached lookup that found this object is dropped.
    ++m_namesVersion;
    if (found->second > 0)
        m_numbers.erase(m_numbers.find(found->second));
    m_nameNumbers.erase(found);
}

std::string TiPlotObjectManagerCustom::GetNextName() const
{
    // The highest number is at most the largest 32-bit integer, so one more never wraps.
    const long long highest = m_numbers.empty() ? 0 : *m_numbers.rbegin();
    // Example: with names numbered 2 and 7 counted, the next name is the manager's name, a space
    // and 8; with none counted it ends in 1.
    return GetName() + " " + IntToStr(highest + 1);
}

void TiPlotObjectManagerCustom::WriteToStream(TWriter& writer)
{
    // Objects are written in list order, the order ReadFromStream will make them in.
    writer.WriteCollectionBegin();
    for (TiPlotObject* object : m_items)
        writer.WriteItem(*object);
    writer.WriteCollectionEnd();
}

void TiPlotObjectManagerCustom::ReadFromStream(TReader& reader)
{
    // Reading replaces the contents: existing objects are released first, and a stream with no
    // collection leaves the manager empty.
    Clear();
    if (!reader.NextIsCollection())
        return;
    reader.ReadCollectionBegin();
    while (!reader.EndOfCollection()) {
        TiPlotObjectPtr<TiPlotObject> object = CreateObject();
        reader.ReadItem(*object);
        // Loaded runs once every property has been read, before ownership is settled.
        object->Loaded();
        // Registered: this manager owns it now. An object no manager took in (a plot without
        // a master manager) is released by its pointer instead of being leaked.
        if (GetIndex(object.get()) >= 0)
            object.release();
    }
    reader.ReadCollectionEnd();
}

void TiPlotObjectManagerCustom::RaiseInvalidCast() { throw EConvertError("Invalid class typecast"); }

PRAVIX_PUBLISH(TiPlotObjectManagerCustom)

// ---------------------------------------------------------------------------------------------
// TiPlotObjectOwnedManager

TiPlotObjectOwnedManager::TiPlotObjectOwnedManager(TiPlotObjectKind kind, IPlotHost* owner, TNotifyEvent onChange,
                                                   TNotifyEvent onInsert, TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotObjectManagerCustom(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                                std::move(onRename)),
      m_kind(kind)
{
}

TiPlotObjectPtr<TiPlotObject> TiPlotObjectOwnedManager::CreateObject()
{
    // Throws when no class, or no Create function, is registered for this manager's kind.
    const TiPlotKindClass* kindClass = FindPlotKindClass(m_kind);
    if (!kindClass || !kindClass->Create)
        throw Exception(std::string("No class is registered for ") + PlotObjectKindName(m_kind));
    // The new object gets this manager's owner and its four callbacks.
    return kindClass->Create(Owner(), OnChange, OnInsert, OnRemove, OnRename);
}

// The kind's name is the base that NameNumber and GetNextName number names by.
std::string TiPlotObjectOwnedManager::GetName() const { return PlotObjectKindName(m_kind); }

void TiPlotObjectOwnedManager::NotificationRemove(TObject* sender)
{
    // The other objects hear of the removal before its entry goes, so they can drop what they hold
    // of it; the leaving object itself and the manager's own removal are not passed on.
    if (sender != this) {
        for (TiPlotObject* object : Snapshot()) {
            if (object != sender)
                object->NotificationRemove(sender);
        }
    }
    TiPlotObjectManagerCustom::NotificationRemove(sender);
}

void TiPlotObjectOwnedManager::NotificationInsert(TObject* sender)
{
    // Non-plot objects, and objects that another kind has already claimed or that fail this kind's
    // test, are ignored.
    auto* object = ClassCast<TiPlotObject>(sender);
    if (!object || !TakePlotObjectKind(*object, m_kind))
        return;
    InsertObject(object);
    // Only an unnamed object gets first settings, so one that arrives with a name keeps its own.
    if (object->Name().empty())
        FirstSettings(*object);
}

void TiPlotObjectOwnedManager::Clear()
{
    for (TiPlotObject* object : Snapshot()) {
        ReleasePlotObject(object);
        // Routed through a master manager the release has taken the entry out already; a
        // manager used on its own, or objects whose callbacks were cut at shut-down, leave
        // it to be dropped here.
        RemoveEntry(object);
    }
    PRAVIX_ASSERT(GetCount() == 0, "a cleared manager holds no object");
}

// The base settings give just the next numbered name; subclasses add to them.
void TiPlotObjectOwnedManager::FirstSettings(TiPlotObject& object) { object.SetName(GetNextName()); }

void TiPlotObjectOwnedManager::SetPublishedString(TiPlotObject& object, const char* property, const std::string& value)
{
    // A property the object lacks is passed over without error.
    if (const TPropertyRef ref = FindProperty(object, property))
        ref.SetString(value);
}

PRAVIX_PUBLISH(TiPlotObjectOwnedManager)

// ---------------------------------------------------------------------------------------------
// The typed managers

#define PRAVIX_TYPED_MANAGER_CONSTRUCTOR(Class, Kind)                                                             \
    Class::Class(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,           \
                 TNotifyEvent onRename)                                                                           \
        : inherited(TiPlotObjectKind::Kind, owner, std::move(onChange), std::move(onInsert), std::move(onRemove), \
                    std::move(onRename))                                                                          \
    {                                                                                                             \
    }                                                                                                             \
    PRAVIX_PUBLISH(Class)

PRAVIX_TYPED_MANAGER_CONSTRUCTOR(TiPlotToolBarManager, ToolBar)
PRAVIX_TYPED_MANAGER_CONSTRUCTOR(TiPlotLegendManager, Legend)
PRAVIX_TYPED_MANAGER_CONSTRUCTOR(TiPlotTableManager, Table)
PRAVIX_TYPED_MANAGER_CONSTRUCTOR(TiPlotXAxisManager, XAxis)
PRAVIX_TYPED_MANAGER_CONSTRUCTOR(TiPlotYAxisManager, YAxis)
PRAVIX_TYPED_MANAGER_CONSTRUCTOR(TiPlotChannelManager, Channel)
PRAVIX_TYPED_MANAGER_CONSTRUCTOR(TiPlotDataViewManager, DataView)
PRAVIX_TYPED_MANAGER_CONSTRUCTOR(TiPlotLimitManager, Limit)
PRAVIX_TYPED_MANAGER_CONSTRUCTOR(TiPlotDataCursorManager, DataCursor)
PRAVIX_TYPED_MANAGER_CONSTRUCTOR(TiPlotLabelManager, Label)
PRAVIX_TYPED_MANAGER_CONSTRUCTOR(TiPlotAnnotationManager, Annotation)

#undef PRAVIX_TYPED_MANAGER_CONSTRUCTOR

void TiPlotXAxisManager::FirstSettings(TiPlotObject& object)
{
    TiPlotObjectOwnedManager::FirstSettings(object);
    // A new axis starts with a title equal to its name.
    SetPublishedString(object, "Title", object.Name());
}

void TiPlotYAxisManager::FirstSettings(TiPlotObject& object)
{
    TiPlotObjectOwnedManager::FirstSettings(object);
    SetPublishedString(object, "Title", object.Name());
}

void TiPlotAxisLinkedManager::NotificationRemove(TObject* sender)
{
    TiPlotObjectOwnedManager::NotificationRemove(sender);
    // A linked manager that goes is forgotten, so FirstSettings stops asking it for axes.
    if (sender == m_xAxisManager)
        m_xAxisManager = nullptr;
    if (sender == m_yAxisManager)
        m_yAxisManager = nullptr;
}

PRAVIX_PUBLISH(TiPlotAxisLinkedManager)

namespace {

// Axis 0 of each orientation, when there is one, through the named properties of a new object.
void PointAtFirstAxes(TiPlotObject& object, const TiPlotAxisLinkedManager& manager, const char* xProperty,
                      const char* yProperty, void (*set)(TiPlotObject&, const char*, const std::string&))
{
    // Each orientation is set only when its manager is still linked and holds at least one axis.
    if (manager.XAxisManager() && manager.XAxisManager()->GetCount() > 0)
        set(object, xProperty, manager.XAxisManager()->GetObject(0)->Name());
    if (manager.YAxisManager() && manager.YAxisManager()->GetCount() > 0)
        set(object, yProperty, manager.YAxisManager()->GetObject(0)->Name());
}

// The channel palette, 0x00BBGGRR.
constexpr std::array<TColor, 30> kChannelPalette = {
    0x0000FF, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x00FF00, 0xFFFFFF, 0x000080, 0x008000, 0x008080,
    0x800000, 0x800080, 0x808000, 0x808080, 0x0000C0, 0x00C000, 0x00C0C0, 0xC00000, 0xC000C0, 0xC0C000,
    0xC0C0C0, 0x0080FF, 0x8000FF, 0x8080FF, 0xFF0080, 0xFF8000, 0xFF8080, 0x00FF80, 0x80FF00, 0x80FF80,
};
constexpr TColor kFirstChannelColor = 0x0000FF;  // red

}  // namespace

TiPlotObjectPtr<TiPlotObject> TiPlotChannelManager::CreateObject()
{
    // A channel class set on this manager takes precedence over the registered one.
    if (m_channelClass)
        return m_channelClass(Owner(), OnChange, OnInsert, OnRemove, OnRename);
    return TiPlotObjectOwnedManager::CreateObject();
}

void TiPlotChannelColorCount::Add(TColor color, int delta)
{
    // A colour outside the palette changes no count.
    for (std::size_t entry = 0; entry < kChannelPalette.size(); ++entry) {
        if (color == kChannelPalette[entry])
            m_counts[entry] += delta;
    }
}

void TiPlotChannelColorCount::Move(TiPlotChannelColorCount*& held, TiPlotChannelColorCount* count, TColor color)
{
    // Moving to the count already held does nothing; a null on either side only adds or only takes
    // away.
    if (count == held)
        return;
    if (held)
        held->Add(color, -1);
    held = count;
    if (held)
        held->Add(color, 1);
}

void TiPlotChannelColorCount::Recolor(TColor from, TColor to)
{
    Add(from, -1);
    Add(to, 1);
}

TColor TiPlotChannelColorCount::Fewest() const
{
    // min_element returns the first of equal minimums, so ties go to the earliest palette entry;
    // with every count at zero, the first entry is chosen.
    return kChannelPalette[std::size_t(std::min_element(m_counts.begin(), m_counts.end()) - m_counts.begin())];
}

void TiPlotChannelManager::CountColor(TObject* channel)
{
    // Channels that do not take a colour count are simply not counted.
    if (auto* counted = dynamic_cast<IPlotColorCounted*>(channel))
        counted->SetColorCount(&m_colorCount);
}

void TiPlotChannelManager::NotificationInsert(TObject* sender)
{
    // An unnamed channel is counted by its first settings.
    const auto* object = ClassCast<TiPlotObject>(sender);
    // Read before the base call, which names an unnamed channel and would hide the case.
    const bool unnamed = object && object->Name().empty();
    TiPlotObjectOwnedManager::NotificationInsert(sender);
    // GetIndex confirms that the base took the object in as a channel; a channel that came unnamed
    // was counted by FirstSettings already.
    if (!unnamed && GetIndex(sender) >= 0)
        CountColor(sender);
}

void TiPlotChannelManager::RemovingObject(TiPlotObject* object)
{
    // The channel is cut from the count before the base hook runs.
    if (auto* counted = dynamic_cast<IPlotColorCounted*>(object))
        counted->SetColorCount(nullptr);
    TiPlotAxisLinkedManager::RemovingObject(object);
}

TColor TiPlotChannelManager::GetNextChannelColor() const
{
    // The new channel is listed before its first settings run, so the first channel sees a count
    // of 1 and gets the fixed first colour; from the second on, the least used palette colour is
    // chosen.
    return GetCount() < 2 ? kFirstChannelColor : m_colorCount.Fewest();
}

void TiPlotChannelManager::FirstSettings(TiPlotObject& object)
{
    // The new channel's own colour counts in the choice of its colour.
    CountColor(&object);
    TiPlotObjectOwnedManager::FirstSettings(object);
    SetPublishedString(object, "TitleText", object.Name());
    if (const TPropertyRef color = FindProperty(object, "Color"))
        color.SetOrd(GetNextChannelColor());
    PointAtFirstAxes(object, *this, "XAxisName", "YAxisName", &SetPublishedString);
}

void TiPlotDataViewManager::FirstSettings(TiPlotObject& object)
{
    TiPlotObjectOwnedManager::FirstSettings(object);
    PointAtFirstAxes(object, *this, "GridXAxisName", "GridYAxisName", &SetPublishedString);
}

void TiPlotLimitManager::FirstSettings(TiPlotObject& object)
{
    TiPlotObjectOwnedManager::FirstSettings(object);
    PointAtFirstAxes(object, *this, "XAxisName", "YAxisName", &SetPublishedString);
}

void TiPlotDataCursorManager::NotificationRemove(TObject* sender)
{
    TiPlotObjectOwnedManager::NotificationRemove(sender);
    if (sender == m_channelManager)
        m_channelManager = nullptr;
    if (sender == m_dataViewManager)
        m_dataViewManager = nullptr;
}

void TiPlotDataCursorManager::FirstSettings(TiPlotObject& object)
{
    TiPlotObjectOwnedManager::FirstSettings(object);
    const TiPlotKindClass* kindClass = FindPlotKindClass(Kind());
    // The cursor is tied to data view 0 only when that manager is linked, holds a view, and the
    // kind's class offers AssignDataView.
    if (m_dataViewManager && m_dataViewManager->GetCount() > 0 && kindClass && kindClass->AssignDataView)
        kindClass->AssignDataView(object, m_dataViewManager->GetObject(0));
    if (m_channelManager && m_channelManager->GetCount() > 0)
        SetPublishedString(object, "ChannelName", m_channelManager->GetObject(0)->Name());
}

void TiPlotLabelManager::FirstSettings(TiPlotObject& object)
{
    TiPlotObjectOwnedManager::FirstSettings(object);
    SetPublishedString(object, "Caption", object.Name());
}

// Annotations get no first settings: no name is given to them.
void TiPlotAnnotationManager::FirstSettings(TiPlotObject&) {}

// ---------------------------------------------------------------------------------------------
// TiPlotObjectManager

TiPlotObjectPtr<TiPlotObject> TiPlotObjectManager::CreateObject()
{
    // The object manager only gathers objects made by others.
    throw Exception("Object Manager does not support creation of objects");
}

void TiPlotObjectManager::NotificationInsert(TObject* sender)
{
    // Every plot object is taken in, whatever its kind.
    if (auto* object = ClassCast<TiPlotObject>(sender))
        InsertObject(object);
}

std::vector<TiPlotObject*> TiPlotObjectManager::SelectedObjects() const
{
    std::vector<TiPlotObject*> selected = Snapshot();
    std::erase_if(selected, [](const TiPlotObject* object) { return !object->UserSelected(); });
    return selected;
}

template <class Call>
void TiPlotObjectManager::ForEachSelected(Call call)
{
    // An object that a call before it took out of the plot gets no input any more.
    for (TiPlotObject* object : SelectedObjects())
        if (GetIndex(object) >= 0)
            call(*object);
}

void TiPlotObjectManager::ClearAllUserSelections()
{
    for (TiPlotObject* object : SelectedObjects())
        object->SetUserSelected(false);
}

void TiPlotObjectManager::SetShiftState(TShiftState shift)
{
    for (TiPlotObject* object : Snapshot())
        object->SetShiftState(shift);
}

void TiPlotObjectManager::MouseDownFocusObjects(TMouseButton button, TShiftState shift, int x, int y, int screenX,
                                                int screenY, TPopupMenu* popupMenu)
{
    // Mouse and key input goes only to the objects selected when the call begins.
    ForEachSelected([&](TiPlotObject& object) { object.iMouseDown(button, shift, x, y, screenX, screenY, popupMenu); });
}

void TiPlotObjectManager::MouseUpFocusObjects(TMouseButton button, TShiftState shift, int x, int y, int screenX,
                                              int screenY, bool doubleClick, TPopupMenu* popupMenu)
{
    ForEachSelected(
        [&](TiPlotObject& object) { object.iMouseUp(button, shift, x, y, screenX, screenY, doubleClick, popupMenu); });
}

void TiPlotObjectManager::KeyDownFocusObjects(int& key, TShiftState shift, TPopupMenu* popupMenu)
{
    ForEachSelected([&](TiPlotObject& object) { object.iKeyDown(key, shift, popupMenu); });
}

void TiPlotObjectManager::MouseMoveFocusObjects(const TiHintData& hintData, TShiftState shift, int x, int y,
                                                int screenX, int screenY, bool doubleClick)
{
    ForEachSelected([&](TiPlotObject& object) {
        // Each object gets its own copy of the hint data, so changes one makes do not reach the
        // next.
        TiHintData scratch = hintData;
        object.iMouseMove(scratch, shift, x, y, screenX, screenY, doubleClick);
    });
}

bool TiPlotObjectManager::MouseWheelFocusObjects(int wheelDelta, TShiftState shift, TPoint mousePos)
{
    bool handled = false;
    ForEachSelected(
        [&](TiPlotObject& object) { handled = object.iMouseWheel(wheelDelta, shift, mousePos) || handled; });
    return handled;
}

void TiPlotObjectManager::ShutDownSetup()
{
    for (TiPlotObject* object : Snapshot()) {
        // Callbacks are cut so objects that go during shut-down announce nothing to managers that
        // may already be gone.
        object->OnRemove = nullptr;
        object->OnLayoutChange = nullptr;
        object->OnChange = nullptr;
        // The layout manager is not told of the objects that go now: it is asked nothing more.
        if (auto* layoutObject = ClassCast<TiPlotLayoutObject>(object))
            layoutObject->SetLevelKeeper(nullptr);
    }
}

PRAVIX_PUBLISH(TiPlotObjectManager)
