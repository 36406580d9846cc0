#pragma once
// TiPlotChannelOPCSource: the OPC items behind a plot channel. Two items are bound to the
// channel's "Data": item 0 (the channel's OPCItemName) and item 1 (its OPCItem2Name). When
// the two deliver X and Y as a pair they are registered together in a private group of the
// source's own holder, so that the library updates them at once and reports the update as
// one group event.
//
//     TiPlotChannelOPCSource m_opc(designing, afterGroupUpdate);  // the pair's new values
//     m_opc.ItemManager().OnNewData = ...;                         // one item's new value
//     m_opc.ActivatePair(this);
//
// The OPC binding applies library callbacks on the GUI thread, so the channel's handlers may
// add points as any other caller does.
//
// The holder is a window of its own, the costliest part of a channel. Without the OPC library
// making one shows and tells nothing (the library is loaded at the program's start or never),
// so the holder is then made when it is first needed: a settings file of thousands of channels
// loads without thousands of windows.
//
// The items are made on first use too, most channels never having any. Until then they read
// as new items (inactive, every setting at its first value): activating or deactivating them
// does nothing, as it does for items with no item name, and setting a value they already
// have, to the bit, needs no items (Set).

#include "plot/objects/iPlotObjectsLayer.h"

#include "components/iOPCManager.h"
#include "platform/core/Component.h"

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

class TiOPCItem;
class TiOPCItemManager;

class TiPlotChannelOPCSource {
public:
    // `designing` tells whether the plot is being designed: nothing registers then.
    // `afterGroupUpdate` is the holder's after-group-update event, `onNewData` the items'.
    TiPlotChannelOPCSource(std::function<bool()> designing, TGroupUpdateEvent afterGroupUpdate,
                           TNotifyEvent onNewData = nullptr);
    ~TiPlotChannelOPCSource();
    TiPlotChannelOPCSource(const TiPlotChannelOPCSource&) = delete;
    TiPlotChannelOPCSource& operator=(const TiPlotChannelOPCSource&) = delete;

    // The item, the pair made if it was not yet.
    TiOPCItem& Item(int Index) const;
    // The item as it reads, without making the pair: a new item while it is not made.
    const TiOPCItem& Read(int Index) const;
    // Sets a setting of item `Index` through its setter; the pair is made only for a value
    // that a new item does not have. Numbers are compared bit for bit: -0 equals 0, yet an
    // offset set to -0 reads back as -0 from the item it is stored in.
    template <class Getter, class Setter, class Value>
    void Set(int Index, Getter get, Setter set, const Value& value)
    {
        if (!m_itemManager && SameValue<Value>((Read(Index).*get)(), value))
            return;
        (Item(Index).*set)(value);
    }
    TiOPCItemManager& ItemManager() const;
    TiOPCManager& Manager() const;
    // The item's latest value (scaled by the item) as a number.
    double Value(int Index) const;

    void DeactivateBoth();
    // Registers item 0 alone.
    void ActivateFirst();
    // Registers both items anew in a fresh private group named after `channel` (unique per
    // channel object) on item 0's computer and server, item 0 first. Without a server name
    // no group is made and the items keep item 0's group name.
    void ActivatePair(const void* channel);

private:
    template <class Value>
    static bool SameValue(const Value& a, const Value& b)
    {
        if constexpr (std::is_floating_point_v<Value>)
            return std::memcmp(&a, &b, sizeof(Value)) == 0;
        else
            return a == b;
    }

    std::function<bool()> m_designing;
    TGroupUpdateEvent m_afterGroupUpdate;
    TNotifyEvent m_onNewData;
    mutable std::unique_ptr<TiOPCManager> m_manager;
    // The items' manager, holding the pair; nullptr until the pair is made.
    mutable std::unique_ptr<TiOPCItemManager> m_itemManager;
};
