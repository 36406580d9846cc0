// The cast through the class registry against the language's own, over the registered classes of
// a plot: every class cast to, from an object of each.

#include "platform/core/Reflection.h"

#include "plot/control/iPlot.h"
#include "plot/control/iXYPlot.h"
#include "plot/core/iPlotLayoutManager.h"
#include "plot/core/iPlotMasterManager.h"
#include "plot/objects/iPlotAnnotation.h"
#include "plot/objects/iPlotDataCursor.h"
#include "plot/objects/iPlotDataView.h"
#include "plot/objects/iPlotLabel.h"
#include "plot/objects/iPlotLegend.h"
#include "plot/objects/iPlotLimit.h"
#include "plot/objects/iPlotTable.h"
#include "plot/objects/iPlotToolBar.h"
#include "plot/objects/iXYPlotChannel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// TClasses is an empty tag that only carries a pack of class types, so a class list can be passed
// as a value and its pack deduced by ExpectCastsAgree.
template <class... C>
struct TClasses {
};

// The classes cast to: the plot's, its objects' and managers', and the bases they share.
using TCastTargets =
    TClasses<TObject, TPersistent, TComponent, TiPlotComponent, TiPlot, TiXYPlot, TiPlotObject, TiPlotManagerObject,
             TiPlotLayoutObject, TiPlotAxis, TiPlotXAxis, TiPlotYAxis, TiPlotChannelCustom, TiPlotChannel,
             TiXYPlotChannel, TiPlotDataView, TiPlotDataViewLayout, TiPlotDataViewHorz, TiPlotDataViewVert, TiPlotLabel,
             TiPlotLegend, TiPlotToolBar, TiPlotTable, TiPlotLimit, TiPlotDataCursor, TiPlotAnnotation,
             TiPlotMasterManager, TiPlotObjectManagerCustom, TiPlotLayoutManager, TiPlotChannelManager>;

// A comma fold over immediately invoked lambdas makes one EXPECT_EQ per target class, in list
// order; the registry cast and dynamic_cast must give the same pointer, or both null when the
// sample is not of that class.
template <class... C>
void ExpectCastsAgree(TClasses<C...>, TObject* sample)
{
    (
        [&] {
            // On a mismatch the message names the target by its static class info and the sample
            // by its run-time class name.
            EXPECT_EQ(ClassCast<C>(sample), dynamic_cast<C*>(sample))
                << "to " << C::StaticClassInfo().Name() << " from " << sample->ClassName();
        }(),
        ...);
}

}  // namespace

TEST(ClassCast, AgreesWithDynamicCastOverThePlotsClasses)
{
    // Held as locals, so both registrations outlive the plots constructed after them and destroyed
    // before them.
    const TiPlotKindRegistration toolBars = TiPlotKindRegistration::Of<TiPlotToolBar>(TiPlotObjectKind::ToolBar);
    const TiPlotKindRegistration dataViews = TiPlotKindRegistration::Of<TiPlotDataView>(TiPlotObjectKind::DataView);
    TiPlot plot(nullptr);
    TiXYPlot xyPlot(nullptr);
    TComponent component(nullptr);
    TPersistent persistent;
    TObject object;
    // Base classes are built alone; plot objects come from the plots' getters, several fed the
    // index just returned by an Add call so the object exists.
    const std::vector<TObject*> samples = {
        &object,
        &persistent,
        &component,
        &plot,
        &xyPlot,
        plot.GetChannel(0),
        xyPlot.GetChannel(xyPlot.AddChannel()),
        plot.GetXAxis(0),
        plot.GetYAxis(0),
        plot.GetDataView(0),
        plot.GetLayoutManager()->DataViewHorz(),
        plot.GetLayoutManager()->DataViewVert(),
        plot.GetLabel(0),
        plot.GetLegend(plot.AddLegend()),
        plot.GetToolBarObject(0),
        plot.GetTable(plot.AddTable()),
        plot.GetLimit(plot.AddLimit()),
        plot.GetDataCursor(plot.AddDataCursor()),
        plot.GetAnnotation(plot.AddAnnotation()),
        &plot.MasterManager(),
        plot.GetLayoutManager(),
        plot.MasterManager().ChannelManager(),
        plot.MasterManager().LabelManager(),
    };
    for (TObject* sample : samples) {
        // A null from any getter ends the whole test here, since the checks below dereference the
        // sample.
        ASSERT_NE(sample, nullptr);
        // Each sample is of a class that declares itself to the registry.
        EXPECT_TRUE(sample->ClassInfo().Describes(*sample)) << sample->ClassName();
        // The lookup by name must return the very class info object the sample reports, not merely
        // an equal one.
        EXPECT_EQ(FindClass(sample->ClassName()), &sample->ClassInfo()) << sample->ClassName();
        // A default-constructed TClasses selects the target list by type alone.
        ExpectCastsAgree(TCastTargets{}, sample);
    }
}
