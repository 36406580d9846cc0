#include "plot/control/iPlot.h"

#include "plot/objects/iPlotChannel.h"

#include <typeinfo>

TiPlot::TiPlot(TComponent* owner) : TiPlotComponent(owner)
{
    BeginUpdate();
    MasterManager().SetChannelClass(&CreatePlotObject<TiPlotChannel>);
    CreateDefaultObjects();
    EndUpdate();
}

TiPlotChannel* TiPlot::GetChannel(int index)
{
    // A program feeding a live chart asks for a channel with every point it adds. A channel
    // of this very class, as most are, is told by its type alone, without the search of the
    // class tree a checked cast makes.
    TiPlotObject* object = GetChannelManager()->GetObject(index);
    if (object && typeid(*object) == typeid(TiPlotChannel))
        return static_cast<TiPlotChannel*>(object);
    return GetChannelManager()->GetItemAs<TiPlotChannel>(index);
}

PRAVIX_PUBLISH(TiPlot)
