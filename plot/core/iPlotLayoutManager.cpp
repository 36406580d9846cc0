#include "plot/core/iPlotLayoutManager.h"

#include "platform/core/Assert.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MathSupport.h"
#include "platform/core/Scoped.h"
#include "plot/core/iPlotMasterManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <unordered_set>

// ---------------------------------------------------------------------------------------------
// TiPlotLayoutManager

namespace {

template <class Placeholder>
Placeholder* MakePlaceholder(TiPlotLayoutManager& manager, bool horizontal)
{
    auto* placeholder =
        new Placeholder(manager.Owner(), manager.OnChange, manager.OnInsert, manager.OnRemove, manager.OnRename);
    placeholder->SetHorizontal(horizontal);
    placeholder->SetZOrder(1);
    placeholder->SetName("Data View");
    // Registers it with the plot's object list; this manager takes it in itself, for the
    // master manager does not know it yet.
    placeholder->Loaded();
    manager.InsertObject(placeholder);
    placeholder->OnLayoutChange = TNotifyEvent::Bind(&manager, &TiPlotLayoutManager::DoLayoutChange);
    placeholder->SetLevelKeeper(&manager);
    return placeholder;
}

// One test of the kind asked for, not a search through every kind: the passes over the
// objects ask it of each one.
bool IsKind(const TObject* object, TiPlotObjectKind kind)
{
    const TiPlotKindClass* kindClass = FindPlotKindClass(kind);
    return kindClass && kindClass->IsKind && kindClass->IsKind(object);
}

// Two spans along a side collide when they share some of it, or are the same. A span with a
// NaN end compares false with every span, itself included.
bool SpansCollide(double startA, double stopA, double startB, double stopB)
{
    const bool overlap = startA < stopB && stopA > startB;
    const bool same = startA == startB && stopA == stopB;
    return overlap || same;
}

// The spans that share one level, none colliding with another: a query costs a look-up, not
// a pass over the level.
class TLevelSpans {
public:
    bool Collides(double start, double stop) const
    {
        if (std::isnan(start) || std::isnan(stop))
            return false;
        // Spans of positive length that do not collide are disjoint, so, ordered by start,
        // they are ordered by stop too: of those starting before `stop`, the last one reaches
        // furthest, and only it need be looked at.
        const auto after = m_proper.lower_bound(stop);
        if (after != m_proper.begin() && std::prev(after)->second > start)
            return true;
        return std::any_of(m_degenerate.begin(), m_degenerate.end(), [&](const std::pair<double, double>& span) {
            return SpansCollide(span.first, span.second, start, stop);
        });
    }
    // `start` .. `stop` must not collide with a span already there.
    void Add(double start, double stop)
    {
        if (std::isnan(start) || std::isnan(stop))
            return;
        if (start < stop)
            m_proper.emplace(start, stop);
        else
            m_degenerate.emplace_back(start, stop);
    }

private:
    std::map<double, double> m_proper;  // start -> stop
    // Empty or reversed spans; the setters keep spans at least 1 long, so these are rare.
    std::vector<std::pair<double, double>> m_degenerate;
};

// The spans of one level where some may collide with others (a level as a program or a file
// left it): those that do are looked at one by one.
class TMixedLevelSpans {
public:
    bool Collides(const TiPlotLayoutObject* object) const
    {
        const double start = object->StartPercent();
        const double stop = object->StopPercent();
        return m_apart.Collides(start, stop) ||
               std::any_of(m_colliding.begin(), m_colliding.end(), [&](const std::pair<double, double>& span) {
                   return SpansCollide(span.first, span.second, start, stop);
               });
    }
    void Add(const TiPlotLayoutObject* object)
    {
        const double start = object->StartPercent();
        const double stop = object->StopPercent();
        if (m_apart.Collides(start, stop))
            m_colliding.emplace_back(start, stop);
        else
            m_apart.Add(start, stop);
    }

private:
    TLevelSpans m_apart;
    std::vector<std::pair<double, double>> m_colliding;
};

}  // namespace

TiPlotLayoutManager::TiPlotLayoutManager(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                         TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotObjectManagerCustom(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                                std::move(onRename))
{
    m_dataViewHorz = MakePlaceholder<TiPlotDataViewHorz>(*this, true);
    m_dataViewVert = MakePlaceholder<TiPlotDataViewVert>(*this, false);
    m_enabled = true;
}

TiPlotLayoutManager::~TiPlotLayoutManager()
{
    m_enabled = false;
    // Objects freed with the plot may still wait: nothing is placed any more.
    m_waiting.clear();
    m_sidesStale = false;
    ReleasePlotObject(std::exchange(m_dataViewHorz, nullptr));
    ReleasePlotObject(std::exchange(m_dataViewVert, nullptr));
}

TiPlotObjectPtr<TiPlotObject> TiPlotLayoutManager::CreateObject()
{
    throw Exception("Layout Manager does not support creation of objects");
}

bool TiPlotLayoutManager::IsDataView(const TObject* object) { return IsKind(object, TiPlotObjectKind::DataView); }

bool TiPlotLayoutManager::IsPlaceholder(const TObject* object)
{
    return dynamic_cast<const TiPlotDataViewLayout*>(object) != nullptr;
}

void TiPlotLayoutManager::NotificationInsert(TObject* sender)
{
    auto* object = dynamic_cast<TiPlotLayoutObject*>(sender);
    if (!object)
        return;
    // An object placed once more is placed after the waiting ones, which it may meet.
    if (GetIndex(object) >= 0)
        SettleLevels();
    // The orientation before the entry: once listed, the object must wait before anything can
    // settle the levels, or it would count as one placed already.
    if (IsKind(object, TiPlotObjectKind::XAxis))
        object->SetHorizontal(!m_xyAxesReverse);
    else if (IsKind(object, TiPlotObjectKind::YAxis))
        object->SetHorizontal(m_xyAxesReverse);
    InsertObject(object);
    object->OnLayoutChange = TNotifyEvent::Bind(this, &TiPlotLayoutManager::DoLayoutChange);
    object->SetLevelKeeper(this);
    if (m_enabled) {
        m_waiting.push_back(object);
        m_sidesStale = true;
    }
}

// The waiting objects are placed while the list still holds the one that goes: they moved
// its level, and its level decides what its going moves.
void TiPlotLayoutManager::NotificationRemove(TObject* sender)
{
    SettleLevels();
    TiPlotObjectManagerCustom::NotificationRemove(sender);
}

void TiPlotLayoutManager::NotificationRename(TObject* sender) { NameChanged(sender); }

void TiPlotLayoutManager::Delete(int index)
{
    SettleLevels();
    TiPlotObjectManagerCustom::Delete(index);
}

void TiPlotLayoutManager::RemovingObject(TiPlotObject* object)
{
    auto* layoutObject = static_cast<TiPlotLayoutObject*>(object);
    layoutObject->SetLevelKeeper(nullptr);
    for (TiPlotLayoutList* list : {&m_top, &m_bottom, &m_left, &m_right})
        list->Remove(layoutObject);
    if (m_enabled)
        RemoveZOrder(layoutObject);
}

void TiPlotLayoutManager::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    // What was placed while on stays placed, and the sides as they were then are kept.
    SettleLevels();
    m_enabled = value;
    if (m_enabled) {
        PartCollidingLevels();
        DoLayoutChange(this);
    }
}

bool TiPlotLayoutManager::SpansCollide(const TiPlotLayoutObject* a, const TiPlotLayoutObject* b)
{
    return ::SpansCollide(a->StartPercent(), a->StopPercent(), b->StartPercent(), b->StopPercent());
}

// While the manager was off, levels were set as they came (a form or a property file read, a
// damaged one among them): two objects of one side may hold one level over the same stretch of
// it, and the layout would give them one band, one drawn over the other. Each object that
// collides with one before it in manager order is put back on its level as an insertion puts
// it: alone on a new level just below its old one, which moves that level, and those beyond,
// one level further in.
//
// Done one object at a time, that costs a pass over every object for each one moved, and a
// file may hold thousands. The outcome depends on little: an object collides only with the
// objects that stayed on its first level (one that moved is alone on its new level), and
// each one moved opens its level just below the one it came from, after the ones moved from
// there before it. So each object's final level follows from its first level and the number
// of levels opened at or below it, counted in one pass.
void TiPlotLayoutManager::PartCollidingLevels()
{
    struct TLevel {
        TLevelSpans stayed;
        std::vector<TiPlotLayoutObject*> moved;  // in the order they were opened
    };
    // By orientation, then by first level; the placeholders hold their levels without colliding.
    std::array<std::map<long long, TLevel>, 2> levels;
    std::vector<std::pair<TiPlotLayoutObject*, long long>> stayed;
    for (TiPlotObject* item : Snapshot()) {
        if (IsDataView(item))
            continue;
        auto* object = static_cast<TiPlotLayoutObject*>(item);
        TLevel& level = levels[object->GetIsHorz()][object->ZOrder()];
        if (!IsPlaceholder(item) && level.stayed.Collides(object->StartPercent(), object->StopPercent())) {
            level.moved.push_back(object);
            continue;
        }
        if (!IsPlaceholder(item))
            level.stayed.Add(object->StartPercent(), object->StopPercent());
        stayed.emplace_back(object, object->ZOrder());
    }
    // A level's final number: its first one plus the levels opened at or below it.
    std::array<std::map<long long, long long>, 2> finalLevel;
    for (std::size_t side = 0; side < levels.size(); ++side) {
        long long opened = 0;
        for (auto& [first, level] : levels[side]) {
            opened += (long long)level.moved.size();
            finalLevel[side][first] = first + opened;
        }
    }
    const TScopedFlag moving(m_movingLevels);
    for (auto& [object, first] : stayed)
        object->SetZOrder(ClampToInt(finalLevel[object->GetIsHorz()][first]));
    for (std::size_t side = 0; side < levels.size(); ++side) {
        for (auto& [first, level] : levels[side]) {
            long long z = finalLevel[side][first] - (long long)level.moved.size();
            for (TiPlotLayoutObject* object : level.moved)
                object->SetZOrder(ClampToInt(z++));
        }
    }
}

void TiPlotLayoutManager::SetXYAxesReverse(bool value)
{
    if (value == m_xyAxesReverse)
        return;
    m_xyAxesReverse = value;
    if (!m_enabled)
        return;
    SettleLevels();
    // Lowest level first, so that each axis merges back where the ones before it went.
    std::multimap<std::string, TiPlotLayoutObject*> axes;
    for (TiPlotObject* item : Snapshot()) {
        const bool xAxis = IsKind(item, TiPlotObjectKind::XAxis);
        if (xAxis || IsKind(item, TiPlotObjectKind::YAxis)) {
            auto* axis = static_cast<TiPlotLayoutObject*>(item);
            // Keys compare as text, as the side lists do: "10" sorts before "9".
            axes.emplace_hint(axes.lower_bound(std::to_string(axis->ZOrder())), std::to_string(axis->ZOrder()), axis);
        }
    }
    {
        const TScopedFlag moving(m_movingLevels);
        for (auto& [key, axis] : axes) {
            RemoveZOrder(axis);
            axis->SetHorizontal(IsKind(axis, TiPlotObjectKind::XAxis) ? !m_xyAxesReverse : m_xyAxesReverse);
            InsertZOrder(axis, 0, iidMerge);
        }
    }
    DoLayoutChange(this);
}

std::vector<TiPlotLayoutObject*> TiPlotLayoutManager::OthersOfOrientation(const TiPlotLayoutObject* object,
                                                                          bool withDataViews) const
{
    std::vector<TiPlotLayoutObject*> others;
    for (TiPlotObject* item : Snapshot()) {
        auto* other = static_cast<TiPlotLayoutObject*>(item);
        if (other == object || other->GetIsHorz() != object->GetIsHorz())
            continue;
        if (!withDataViews && IsDataView(other))
            continue;
        others.push_back(other);
    }
    return others;
}

bool TiPlotLayoutManager::CollidesOnItsLevel(const TiPlotLayoutObject* object,
                                             const std::vector<TiPlotLayoutObject*>& others)
{
    return std::any_of(others.begin(), others.end(), [object](const TiPlotLayoutObject* other) {
        return !IsPlaceholder(other) && other->ZOrder() == object->ZOrder() && SpansCollide(other, object);
    });
}

void TiPlotLayoutManager::InsertZOrder(TiPlotLayoutObject* object, int z, TiInsertDirection direction)
{
    SettleLevels();
    const std::vector<TiPlotLayoutObject*> others = OthersOfOrientation(object, false);
    bool openLevel = direction != iidMerge;
    if (!openLevel) {
        openLevel = std::any_of(others.begin(), others.end(), [&](const TiPlotLayoutObject* other) {
            return other->ZOrder() == z && SpansCollide(other, object);
        });
    }
    {
        const TScopedFlag moving(m_movingLevels);
        if (openLevel) {
            // Levels at the end of the int range stay there rather than wrap.
            const int firstMoved = ClampToInt(direction == iidAbove ? z + 1LL : z);
            for (TiPlotLayoutObject* other : others) {
                if (other->ZOrder() >= firstMoved)
                    other->SetZOrder(ClampToInt(other->ZOrder() + 1LL));
            }
            object->SetZOrder(firstMoved);
        } else {
            object->SetZOrder(z);
        }
    }
    PRAVIX_ASSERT(!CollidesOnItsLevel(object, others), "an object put on a level has its stretch of it to itself");
    DoLayoutChange(this);
}

void TiPlotLayoutManager::RemoveZOrder(TiPlotLayoutObject* object)
{
    SettleLevels();
    const std::vector<TiPlotLayoutObject*> others = OthersOfOrientation(object, false);
    const bool levelShared = std::any_of(others.begin(), others.end(), [object](const TiPlotLayoutObject* other) {
        return other->ZOrder() == object->ZOrder();
    });
    if (!levelShared) {
        const TScopedFlag moving(m_movingLevels);
        for (TiPlotLayoutObject* other : OthersOfOrientation(object, true)) {
            if (other->ZOrder() > object->ZOrder())
                other->SetZOrder(other->ZOrder() - 1);  // above a level, so never below the lowest int
        }
    }
    DoLayoutChange(this);
}

void TiPlotLayoutManager::DoLayoutChange(TObject*)
{
    if (m_enabled && !m_movingLevels)
        m_sidesStale = true;
}

void TiPlotLayoutManager::SettleLevels()
{
    // Settling reads and sets levels itself: it sees them as they are.
    if (m_settling || (m_waiting.empty() && !m_sidesStale))
        return;
    const TScopedFlag settling(m_settling);
    if (!m_waiting.empty())
        PlaceWaitingObjects();
    if (m_sidesStale && m_enabled)
        RebuildSides();
    m_sidesStale = false;
}

// Placed one at a time, each new object goes to level 0 of its orientation: it joins the level
// when its span meets none of the objects there, else it opens a new level 0 and every object
// at level 0 or above moves up one, the new ones placed before it among them. Data views are
// none of the others: they neither collide nor move, though one that collides opens a level.
// So only level 0 is ever looked at, and an object's final level is its level before the
// waiting objects came, or 0 for a new one, plus the levels opened after it.
void TiPlotLayoutManager::PlaceWaitingObjects()
{
    const std::vector<TiPlotLayoutObject*> waiting = std::exchange(m_waiting, {});
    const std::unordered_set<const TObject*> isWaiting(waiting.begin(), waiting.end());
    struct TStack {
        TMixedLevelSpans levelZero;
        long long opened = 0;
    };
    std::array<TStack, 2> stacks;  // by orientation
    std::vector<TiPlotLayoutObject*> others;
    for (TiPlotObject* item : Snapshot()) {
        if (isWaiting.contains(item) || IsDataView(item))
            continue;
        auto* other = static_cast<TiPlotLayoutObject*>(item);
        others.push_back(other);
        if (other->ZOrder() == 0)
            stacks[other->GetIsHorz()].levelZero.Add(other);
    }
    // The levels opened up to and including each new object's own; none for a data view,
    // which the levels opened after it leave where it is.
    std::vector<long long> openedThrough;
    openedThrough.reserve(waiting.size());
    for (TiPlotLayoutObject* object : waiting) {
        TStack& stack = stacks[object->GetIsHorz()];
        if (stack.levelZero.Collides(object)) {
            ++stack.opened;
            stack.levelZero = TMixedLevelSpans();
        }
        if (IsDataView(object)) {
            openedThrough.push_back(-1);
            continue;
        }
        stack.levelZero.Add(object);
        openedThrough.push_back(stack.opened);
    }
    for (TiPlotLayoutObject* other : others) {
        if (other->ZOrder() >= 0)
            other->SetSettledZOrder(TiPlotSettledLevelKey(),
                                    ClampToInt(other->ZOrder() + stacks[other->GetIsHorz()].opened));
    }
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        TiPlotLayoutObject* object = waiting[i];
        const long long after = openedThrough[i] < 0 ? 0 : stacks[object->GetIsHorz()].opened - openedThrough[i];
        object->SetSettledZOrder(TiPlotSettledLevelKey(), ClampToInt(after));
    }
    m_sidesStale = true;
}

void TiPlotLayoutManager::RebuildSides()
{
    // Gathered in manager order, then sorted once: thousands of objects are common.
    std::vector<TiPlotLayoutList::Entry> top, bottom, left, right;
    for (TiPlotObject* item : Snapshot()) {
        if (IsDataView(item) || IsPlaceholder(item))
            continue;
        auto* object = static_cast<TiPlotLayoutObject*>(item);
        std::string key = object->GetZOrderString() + object->GetStartPercentString();
        const TiPlotLayoutObject* placeholder = object->GetIsHorz() ? static_cast<TiPlotLayoutObject*>(m_dataViewHorz)
                                                                    : static_cast<TiPlotLayoutObject*>(m_dataViewVert);
        const bool beyond = object->ZOrder() > placeholder->ZOrder();
        object->SetSettledReverseSide(TiPlotSettledLevelKey(), beyond);
        if (object->GetIsHorz())
            (beyond ? top : bottom).emplace_back(std::move(key), object);
        else
            (beyond ? right : left).emplace_back(std::move(key), object);
    }
    m_top.Assign(std::move(top));
    m_bottom.Assign(std::move(bottom));
    m_left.Assign(std::move(left));
    m_right.Assign(std::move(right));
    m_leftCount = GetUniqueCount(m_left);
    m_rightCount = GetUniqueCount(m_right);
    m_topCount = GetUniqueCount(m_top);
    m_bottomCount = GetUniqueCount(m_bottom);
}

const TiPlotLayoutList& TiPlotLayoutManager::SideList(TiPlotLayoutSide side) const
{
    Settled();
    switch (side) {
    case TiPlotLayoutSide::Top: return m_top;
    case TiPlotLayoutSide::Bottom: return m_bottom;
    case TiPlotLayoutSide::Left: return m_left;
    case TiPlotLayoutSide::Right: break;
    }
    return m_right;
}

int TiPlotLayoutManager::GetUniqueCount(const TiPlotLayoutList& list)
{
    // The level is the number the key starts with; a key that starts with no number (a
    // negative level) counts as a level of its own and resets the highest seen.
    int count = 0;
    long long highest = 0;
    bool first = true;
    for (const auto& [key, object] : list.Entries()) {
        std::size_t digits = 0;
        while (digits < key.size() && digits < 3 && std::isdigit(static_cast<unsigned char>(key[digits])))
            ++digits;
        if (digits == 0) {
            ++count;
            first = true;
            continue;
        }
        const long long level = std::stoll(key.substr(0, digits));
        if (first || level > highest) {
            ++count;
            highest = level;
            first = false;
        }
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// Plugging in

void RegisterLayoutManagerWithMasterManagers()
{
    TiPlotLayoutManagerClass layoutClass;
    layoutClass.Create = [](IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                            TNotifyEvent onRename) -> TiPlotObjectManagerCustom* {
        return new TiPlotLayoutManager(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                                       std::move(onRename));
    };
    layoutClass.SetXYAxesReverse = [](TiPlotObjectManagerCustom& manager, bool value) {
        static_cast<TiPlotLayoutManager&>(manager).SetXYAxesReverse(value);
    };
    RegisterPlotLayoutManager(std::move(layoutClass));
}

PRAVIX_PUBLISH(TiPlotDataViewLayout)
PRAVIX_PUBLISH(TiPlotDataViewHorz)
PRAVIX_PUBLISH(TiPlotDataViewVert)
PRAVIX_PUBLISH(TiPlotLayoutManager)
