#include "plot/objects/iPlotChannelOPCSource.h"

#include "components/iOPCItem.h"
#include "components/iOPCManager.h"
#include "platform/core/StrUtils.h"

#include <cstdio>
#include <utility>

TiPlotChannelOPCSource::TiPlotChannelOPCSource(std::function<bool()> designing, TGroupUpdateEvent afterGroupUpdate,
                                               TNotifyEvent onNewData)
    : m_designing(std::move(designing)),
      m_afterGroupUpdate(std::move(afterGroupUpdate)),
      m_onNewData(std::move(onNewData))
{
    if (!OPCDLLNotLoaded())
        Manager();
}

TiPlotChannelOPCSource::~TiPlotChannelOPCSource()
{
    // The items unregister before the group that holds them goes.
    m_itemManager.reset();
    m_manager.reset();
}

TiOPCManager& TiPlotChannelOPCSource::Manager() const
{
    if (!m_manager) {
        m_manager = std::make_unique<TiOPCManager>(nullptr);
        m_manager->OnAfterGroupUpdate = m_afterGroupUpdate;
    }
    return *m_manager;
}

TiOPCItemManager& TiPlotChannelOPCSource::ItemManager() const
{
    if (!m_itemManager) {
        m_itemManager = std::make_unique<TiOPCItemManager>();
        m_itemManager->OnGetDesigning = [this](TObject*, bool& result) { result = m_designing(); };
        m_itemManager->OnNewData = m_onNewData;
        for (int i = 0; i < 2; ++i)
            m_itemManager->GetItem(m_itemManager->Add())->SetPropertyName("Data");
    }
    return *m_itemManager;
}

TiOPCItem& TiPlotChannelOPCSource::Item(int Index) const { return *ItemManager().GetItem(Index); }

const TiOPCItem& TiPlotChannelOPCSource::Read(int Index) const
{
    if (m_itemManager)
        return Item(Index);
    // Never freed: it outlives every channel, and an item's end reaches the OPC library.
    static const TiOPCItem* const newItem = new TiOPCItem();
    return *newItem;
}

double TiPlotChannelOPCSource::Value(int Index) const { return Item(Index).Data().AsDouble(); }

void TiPlotChannelOPCSource::DeactivateBoth()
{
    if (!m_itemManager)
        return;
    Item(0).Deactivate();
    Item(1).Deactivate();
}

void TiPlotChannelOPCSource::ActivateFirst()
{
    if (m_itemManager)
        Item(0).Activate();
}

void TiPlotChannelOPCSource::ActivatePair(const void* channel)
{
    // New items name no server and no item: they would make no group and register nothing.
    if (!m_itemManager)
        return;
    TiOPCManager& manager = Manager();
    manager.GroupClear();
    // A group on no server would only make the library raise.
    if (!Trim(Item(0).ServerName()).empty()) {
        char name[32];
        std::snprintf(name, sizeof name, "%p", channel);
        manager.GroupAdd(name, Item(0).ComputerName(), Item(0).ServerName(), Item(0).UpdateRate());
        Item(0).SetGroupName(name);
    }
    Item(1).SetGroupName(Item(0).GroupName());
    Item(0).Activate();
    Item(1).Activate();
}
