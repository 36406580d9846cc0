// Every published number of a plot and its objects at the ends of its range. The editor takes
// any number a field holds, and a property file any number it spells, so each one must lay out,
// paint, save and load again: without a paint that runs for hours, and, in the sanitizer build,
// without a signed overflow or a float converted out of range on the way.

#include "platform/canvas/Bitmap.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Reflection.h"
#include "plot/control/iPlot.h"
#include "plot/core/iPlotManagers.h"
#include "plot/objects/iPlotAnnotation.h"
#include "plot/objects/iPlotDataCursor.h"
#include "plot/objects/iPlotDataView.h"
#include "plot/objects/iPlotLimit.h"
#include "plot/objects/iPlotTable.h"
#include "plot/objects/iPlotToolBar.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class PlotExtremes : public ::testing::Test {
protected:
    const TiPlotKindRegistration m_toolBars = TiPlotKindRegistration::Of<TiPlotToolBar>(TiPlotObjectKind::ToolBar);
    const TiPlotKindRegistration m_dataViews = TiPlotKindRegistration::Of<TiPlotDataView>(TiPlotObjectKind::DataView);
};

struct TNumber {
    TObject* Object;
    const TPropInfo* Property;
    std::string Path;  // from the object that owns it: "Font.Height"
};

// The published numbers of `object` and of what it owns (fonts, pens, brushes).
void CollectNumbers(TObject& object, const std::string& prefix, std::vector<TNumber>& numbers)
{
    for (const TPropInfo* property : object.ClassInfo().Properties()) {
        if (property->Kind() == tkClass && property->IsOwnedObject()) {
            if (TObject* owned = property->GetObject(object))
                CollectNumbers(*owned, prefix + property->Name() + ".", numbers);
        } else if (property->HasSetter() &&
                   (property->Kind() == tkInteger || property->Kind() == tkInt64 || property->Kind() == tkFloat)) {
            numbers.push_back({&object, property, prefix + property->Name()});
        }
    }
}

// A plot with one or more of every kind of object, channels with data among them.
void Populate(TiPlot& plot)
{
    plot.SetBounds(0, 0, 320, 240);
    plot.AddLegend();
    // A table with no cells draws nothing.
    TiPlotTable& table = *plot.GetTable(plot.AddTable());
    for (const char* title : {"Sample", "NTU"})
        table.AddColumn(title);
    for (int row = 0; row < 3; ++row) {
        table.AddRow();
        table.SetData(1, row, std::to_string(row));
    }
    // Each style draws in its own way: one of each.
    for (TiPlotLimitStyle style : {iplsLineX, iplsLineY, iplsBandX, iplsBandY, iplsPolyBandX, iplsPolyBandY}) {
        TiPlotLimit& limit = *plot.GetLimit(plot.AddLimit());
        limit.SetStyle(style);
        for (int k = 0; k < 3; ++k)
            limit.AddBandElement(k * 5, 1, -1);
    }
    for (TiPlotAnnotationStyle style :
         {ipasText, ipasLine, ipasRectangle, ipasLineX, ipasLineY, ipasImage, ipasTextRectangle, ipasEllipse,
          ipasTextBox, ipasEllipse2, ipasPolygon, ipasRectangle2}) {
        TiPlotAnnotation& annotation = *plot.GetAnnotation(plot.AddAnnotation());
        annotation.SetStyle(style);
        annotation.SetText("Note");
        for (int k = 0; k < 3; ++k)
            annotation.PolyPointAdd(k * 5, k % 2);
    }
    for (TiPlotDataCursorStyle style : {ipcsValueXY, ipcsDeltaX, ipcsDeltaY, ipcsInverseDeltaX})
        plot.GetDataCursor(plot.AddDataCursor())->SetStyle(style);
    plot.AddLabel();
    plot.AddXAxis();
    plot.AddYAxis();
    while (plot.ChannelCount() < 2)
        plot.AddChannel();
    for (int i = 0; i < plot.ChannelCount(); ++i)
        for (int k = 0; k < 20; ++k)
            plot.GetChannel(i)->AddXY(k, std::sin(k + i));
}

// Everything of the plot that has numbers: the plot itself, then its objects.
std::vector<TObject*> Owners(TiPlot& plot)
{
    std::vector<TObject*> owners{&plot};
    for (TiPlotObject* object : plot.GetAllObjects())
        owners.push_back(object);
    return owners;
}

// The numbers of one of them; of the plot's own, not the bounds and size limits of its window,
// which size the paint itself.
std::vector<TNumber> NumbersOf(TObject& owner, const TiPlot& plot)
{
    static const std::set<std::string> bounds{"Left", "Top", "Width", "Height", "ClientWidth", "ClientHeight"};
    std::vector<TNumber> all, numbers;
    CollectNumbers(owner, "", all);
    for (const TNumber& number : all)
        if (&owner != &plot || (!bounds.count(number.Path) && number.Path.rfind("Constraints.", 0) != 0))
            numbers.push_back(number);
    return numbers;
}

struct TExtreme {
    const char* Name;
    long long Integer;
    long double Float;
};

const TExtreme kExtremes[] = {
    {"lowest", std::numeric_limits<int>::min(), -std::numeric_limits<double>::max()},
    {"highest", std::numeric_limits<int>::max(), std::numeric_limits<double>::max()},
    {"minus one", -1, -1e10},
    {"zero", 0, 0},
    {"infinite", std::numeric_limits<int>::max(), std::numeric_limits<double>::infinity()},
    {"minus infinite", std::numeric_limits<int>::min(), -std::numeric_limits<double>::infinity()},
    {"not a number", std::numeric_limits<int>::min(), std::numeric_limits<double>::quiet_NaN()},
};

void Set(const TNumber& number, const TExtreme& extreme)
{
    // A setter may refuse a value with the library's error; that is an answer too.
    try {
        if (number.Property->Kind() == tkFloat)
            number.Property->SetFloat(*number.Object, extreme.Float);
        else
            number.Property->SetOrd(*number.Object, extreme.Integer);
    } catch (const Exception&) {
    }
}

// Whatever the numbers, the paint runs to its end: a value that cannot be shown is left out
// or stops at the edge, and an error that ended the frame early would hide what the rest of it
// does with the numbers.
void Paint(TiPlot& plot)
{
    TBitmap bitmap;
    bitmap.SetSize(plot.Width(), plot.Height());
    int finished = 0;
    plot.OnAfterPaint = [&finished](TObject*) { ++finished; };
    EXPECT_NO_THROW(plot.iPaintTo(bitmap.Canvas()));
    EXPECT_EQ(finished, 1);
    plot.OnAfterPaint = nullptr;
}

// Drawing that a switch leaves out (titles, grid lines, markers, a reversed plot) meets the
// numbers only with the switch on: every published switch of the plot and its objects on.
void SwitchEverythingOn(TiPlot& plot)
{
    for (TObject* owner : Owners(plot))
        for (const TPropInfo* property : owner->ClassInfo().Properties())
            if (property->HasSetter() && property->Type().Name == "Boolean")
                property->SetOrd(*owner, 1);
}

// One number at a time at each extreme, the rest as they were made, so that a number that
// stops the paint early hides no other.
void PaintEachNumberAtItsEnds(TiPlot& plot)
{
    for (TObject* owner : Owners(plot))
        for (const TNumber& number : NumbersOf(*owner, plot)) {
            SCOPED_TRACE(owner->ClassInfo().Name() + "." + number.Path);
            const bool isFloat = number.Property->Kind() == tkFloat;
            const long double floatBefore = isFloat ? number.Property->GetFloat(*number.Object) : 0;
            const std::int64_t ordBefore = isFloat ? 0 : number.Property->GetOrd(*number.Object);
            for (const TExtreme& extreme : kExtremes) {
                SCOPED_TRACE(extreme.Name);
                Set(number, extreme);
                Paint(plot);
            }
            // Back as it was made, as far as the setter allows.
            if (isFloat)
                Set(number, {"before", 0, floatBefore});
            else
                Set(number, {"before", ordBefore, 0});
        }
}

TEST_F(PlotExtremes, EachNumberAtAnEndPaints)
{
    TiPlot plot(nullptr);
    Populate(plot);
    PaintEachNumberAtItsEnds(plot);
}

TEST_F(PlotExtremes, EachNumberAtAnEndPaintsWithEverySwitchOn)
{
    TiPlot plot(nullptr);
    Populate(plot);
    SwitchEverythingOn(plot);
    {
        // The plot with its own numbers, for a person to see what the switches bring in.
        TBitmap bitmap;
        bitmap.SetSize(plot.Width(), plot.Height());
        plot.iPaintTo(bitmap.Canvas());
        SaveTestPicture(bitmap, "iPlotExtremes_every_switch_on.png");
    }
    PaintEachNumberAtItsEnds(plot);
}

// Every number at once at the extreme: painted, saved, loaded into a new plot and painted
// again, with the switches as made and all on. A file the reader refuses says so; the plot it
// was read into keeps painting.
TEST_F(PlotExtremes, EveryNumberAtAnEndSavesAndLoads)
{
    const std::string file = ::testing::TempDir() + "extremes_" + std::to_string(::getpid()) + ".txt";
    for (const bool switchesOn : {false, true})
        for (const TExtreme& extreme : kExtremes) {
            SCOPED_TRACE(std::string(extreme.Name) + (switchesOn ? ", every switch on" : ""));
            TiPlot plot(nullptr);
            Populate(plot);
            if (switchesOn)
                SwitchEverythingOn(plot);
            for (TObject* owner : Owners(plot))
                for (const TNumber& number : NumbersOf(*owner, plot))
                    Set(number, extreme);
            plot.SetBounds(0, 0, 320, 240);
            Paint(plot);
            plot.SavePropertiesToFile(file);

            TiPlot loaded(nullptr);
            Populate(loaded);
            try {
                loaded.LoadPropertiesFromFile(file);
            } catch (const Exception& e) {
                EXPECT_FALSE(std::string(e.what()).empty());
            }
            loaded.SetBounds(0, 0, 320, 240);
            Paint(loaded);
        }
    std::remove(file.c_str());
}

}  // namespace
