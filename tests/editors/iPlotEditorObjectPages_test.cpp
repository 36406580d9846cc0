// The legend, table, data cursor, limit and label pages of the plot editor: every binding row
// both ways, each page driven once as a user drives it with the plot checked after, the lists
// and name combo boxes kept in step by Add and Remove, and every enumeration item of the whole
// editor standing for its declared value.

#include "tests/editors/PlotEditorRowWalk.h"

#include "editors/ploteditor/iPlotEditor_p.h"
#include "platform/canvas/RecordingCanvas.h"
#include "platform/core/StrUtils.h"
#include "platform/gui/ComCtrls.h"
#include "plot/objects/iPlotDataCursor.h"
#include "plot/objects/iPlotDataView.h"
#include "plot/objects/iPlotLabel.h"
#include "plot/objects/iPlotLegend.h"
#include "plot/objects/iPlotLimit.h"
#include "plot/objects/iPlotTable.h"
#include "tests/support/SourcePaths.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using K = TiPlotObjectKind;
using plot_editor_walk::WalkRows;

// One more of each kind these pages edit than a new plot has (a new plot has a legend and its
// title label, but no data cursor, limit or table).
void AddOneOfEach(TiPlot& plot)
{
    // Each call appends one object after whatever the new plot already has, so the last entry in
    // each of these pages' lists is always an object added here.
    plot.AddDataCursor();
    plot.AddLimit();
    plot.AddLabel();
    plot.AddTable();
}

// Splits at every separator and keeps empty fields between two separators, but a trailing
// separator adds no empty last field because getline stops at the end of input: "a\t\tb" gives
// "a", "", "b", while "a|" gives only "a" and an empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// A colour through the picker's dialog, as the user picks it.
void PickColour(TiComponentEditorColorPicker& picker, TColor colour)
{
    // While the script lives it answers each colour dialog with the given colour and keeps the
    // requests it saw, so the count check after the click shows the button opened exactly one
    // dialog.
    TestHooks::TModalScript script;
    script.OnColorDialog = [colour](TColorRequest& request) {
        request.Color = colour;
        return true;
    };
    // The click lands 5 pixels in from the button's top-left corner, inside any button of ordinary
    // size.
    TestHooks::SendClick(*picker.Button(), 5, 5);
    // An ASSERT failing in a void helper returns only from the helper; the calling test goes on
    // and reports the failure with the picker's name.
    ASSERT_EQ(script.ColorDialogs.size(), 1u) << picker.Name();
}

// The click lands 8 pixels from the left edge and halfway down, so it hits the control whatever
// its width.
void Click(TControl& control) { TestHooks::SendClick(control, 8, control.Height() / 2); }

// How many pixels of the colour the row y holds between x0 and x1.
int CountInRow(TBitmap& picture, int y, int x0, int x1, TColor colour)
{
    // Pixels are compared for exact equality, so blended edge pixels of a nearby shade are not
    // counted; x1 is exclusive, so a row from 10 to 14 looks at 4 pixels.
    int count = 0;
    for (int x = x0; x < x1; ++x)
        count += picture.Canvas().GetPixel(x, y) == colour;
    return count;
}

// Right and Bottom are exclusive, like CountInRow's x1; an empty rectangle finds nothing and gives
// false.
bool ColourInside(TBitmap& picture, const TRect& r, TColor colour)
{
    for (int y = r.Top; y < r.Bottom; ++y)
        if (CountInRow(picture, y, r.Left, r.Right, colour) > 0)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Every binding row of each page

struct TPageCase {
    // Used as the suffix of the generated test name, such as EveryRowBothWays/Legend.
    const char* Name;
    TiPlotObjectKind Kind;
    // Returns the page's binding rows, each pairing a control name with the property it edits.
    std::span<const TiEditorBinding> (*Bindings)();
};

// The fixture adds nothing; each TPageCase runs the same row walk.
class PlotEditorObjectPageRows : public ::testing::TestWithParam<TPageCase> {};

// On the page's last object (the added label, not the title label).
TEST_P(PlotEditorObjectPageRows, EveryRowBothWays)
{
    const TPageCase& page = GetParam();
    TPlotEditorBench bench;
    AddOneOfEach(*bench.plot);
    TiPlotEditorForm& form = bench.Open();
    // Data cursors, limits and tables exist only because AddOneOfEach ran, so the list is expected
    // to hold at least one entry.
    TiComponentEditorListBox& list = form.ListOf(page.Kind);
    ASSERT_GT(list.Count(), 0);
    // Selecting the list entry alone does not load the page; UpdatePage on the next line shows the
    // selected object in the page's controls before any row is checked.
    list.SetItemIndex(list.Count() - 1);
    form.UpdatePage(page.Kind);
    // The object the page edits now, looked up through the same selection the page uses, so the
    // walk checks the very object the controls are bound to.
    TiPlotObject* object = form.SelectedObject(page.Kind);
    ASSERT_NE(object, nullptr);
    // The callback reloads the page after the walk changes a value, so each row is checked in both
    // directions: control to object and object to control.
    WalkRows(bench, *object, page.Bindings(), [&form, &page] { form.UpdatePage(page.Kind); });
}

// The lambda turns each case's Name into the test-name suffix; names must stay unique and contain
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(PlotEditorBindings, PlotEditorObjectPageRows,
                         ::testing::Values(TPageCase{"Legend", K::Legend, LegendBindings},
                                           TPageCase{"Table", K::Table, TableBindings},
                                           TPageCase{"DataCursor", K::DataCursor, DataCursorBindings},
                                           TPageCase{"Limit", K::Limit, LimitBindings},
                                           TPageCase{"Label", K::Label, LabelBindings}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------------
// Enumerations

// The first object of a kind as the enumeration data file names it.
TObject* ObjectNamed(TiPlot& plot, const std::string& key)
{
    // Lambdas defer each lookup, so only the requested object is fetched; every key picks index 0,
    // the first object of that kind.
    const std::map<std::string, std::function<TObject*()>> objects = {
        {"Plot", [&] { return static_cast<TObject*>(&plot); }},
        {"Channel", [&] { return static_cast<TObject*>(plot.GetChannel(0)); }},
        {"XAxis", [&] { return static_cast<TObject*>(plot.GetXAxis(0)); }},
        {"YAxis", [&] { return static_cast<TObject*>(plot.GetYAxis(0)); }},
        {"Legend", [&] { return static_cast<TObject*>(plot.GetLegend(0)); }},
        {"Table", [&] { return static_cast<TObject*>(plot.GetTable(0)); }},
        {"DataView", [&] { return static_cast<TObject*>(plot.GetDataView(0)); }},
        {"DataCursor", [&] { return static_cast<TObject*>(plot.GetDataCursor(0)); }},
        {"Limit", [&] { return static_cast<TObject*>(plot.GetLimit(0)); }},
        {"Label", [&] { return static_cast<TObject*>(plot.GetLabel(0)); }},
    };
    const auto it = objects.find(key);
    // An unknown key gives nullptr, which the caller's ASSERT reports together with the key.
    return it == objects.end() ? nullptr : it->second();
}

// Returns -1 for a control that is neither kind, which can never equal a list's size, so the count
// check fails instead of passing.
int ItemCount(TComponent& control)
{
    if (auto* combo = dynamic_cast<TiComponentEditorComboBox*>(&control))
        return combo->Items()->Count();
    if (auto* radio = dynamic_cast<TiComponentEditorRadioGroup*>(&control))
        return radio->Items()->Count();
    return -1;
}

// Does nothing for any other control; ItemCount has already failed the test for those.
void ShowItem(TComponent& control, int index)
{
    if (auto* combo = dynamic_cast<TiComponentEditorComboBox*>(&control))
        combo->SetAsInteger(index);
    else if (auto* radio = dynamic_cast<TiComponentEditorRadioGroup*>(&control))
        radio->SetAsInteger(index);
}

// Returns -2 for other controls, a value that no loop index (0 or more) can equal, so the
// shown-item check fails for them.
int ShownItem(TComponent& control)
{
    if (auto* combo = dynamic_cast<TiComponentEditorComboBox*>(&control))
        return combo->GetAsInteger();
    if (auto* radio = dynamic_cast<TiComponentEditorRadioGroup*>(&control))
        return radio->GetAsInteger();
    return -2;
}

// One line of the data file per control: item i is written as the value the file names, and
// that value set on the object shows as item i. An X-axis line checks its Y-axis twin too.
TEST(PlotEditorEnumerations, EveryItemStandsForItsDeclaredValueAndBack)
{
    TPlotEditorBench bench;
    AddOneOfEach(*bench.plot);
    TiPlotEditorForm& form = bench.Open();
    // The data file is read from the source tree; ASSERT_TRUE stops the test at once if the file
    // is missing.
    std::ifstream file(SourcePath("tests/editors/data/PlotEditorEnumerations.txt"));
    ASSERT_TRUE(file.good());
    // An identity translation, so store and load compare the captions exactly as written.
    const TiEditorTranslate same = [](const std::string& text) { return text; };
    std::string line;
    int checked = 0;
    while (std::getline(file, line)) {
        // Blank lines and lines starting with '#' are skipped and are not counted.
        if (line.empty() || line[0] == '#')
            continue;
        // The four tab-separated fields are the control name, the object key for ObjectNamed, the
        // property name and the '|'-separated value names in item order.
        const std::vector<std::string> fields = Split(line, '\t');
        ASSERT_EQ(fields.size(), 4u) << line;
        std::vector<std::pair<std::string, std::string>> controls = {{fields[0], fields[1]}};
        // The twin's name keeps everything after the first five characters of the X-axis control's
        // name: "XAxisFooComboBox" becomes "YAxisFooComboBox". This assumes every X-axis line
        // names a control that starts with "XAxis".
        if (fields[1] == "XAxis")
            controls.push_back({"YAxis" + fields[0].substr(5), "YAxis"});
        const std::vector<std::string> values = Split(fields[3], '|');
        for (const auto& [name, objectKey] : controls) {
            SCOPED_TRACE(name);
            TComponent* control = form.FindComponent(name);
            ASSERT_NE(control, nullptr);
            TObject* object = ObjectNamed(*bench.plot, objectKey);
            ASSERT_NE(object, nullptr) << objectKey;
            // Looks up the published property by name; the truth check on the next line catches a
            // name the object lacks.
            const TPropertyRef property = FindProperty(*object, fields[2]);
            ASSERT_TRUE(property) << objectKey << " publishes no " << fields[2];
            const TTypeInfo& type = property.Info->Type();
            ASSERT_EQ(type.Kind, tkEnumeration) << fields[2];
            // Item counts must match exactly: an extra or a missing item fails here before any
            // mapping is checked.
            ASSERT_EQ(ItemCount(*control), int(values.size()));
            // A single-row binding table, so store and load touch only this control and leave the
            // other controls on the page unchanged.
            const TiEditorBinding row[] = {{name, fields[2]}};
            // Control to object: item i is shown, stored, and the enumeration name of the
            // resulting ordinal must be the i-th value. With values "a|b|c", item 1 must store
            // "b".
            for (int i = 0; i < int(values.size()); ++i) {
                ShowItem(*control, i);
                StoreBoundControls(form, row, *object, same);
                EXPECT_EQ(type.EnumName(property.GetOrd()), values[std::size_t(i)]) << "item " << i;
            }
            // Object to control, from the last value down: each value's ordinal is set on the
            // object and loaded, and the control must then show item i.
            for (int i = int(values.size()) - 1; i >= 0; --i) {
                // EnumOrdinal gives a negative number for a name the type does not declare, which
                // the ASSERT reports as a wrong value in the data file.
                const int ordinal = type.EnumOrdinal(values[std::size_t(i)]);
                ASSERT_GE(ordinal, 0) << type.Name << " declares no " << values[std::size_t(i)];
                property.SetOrd(ordinal);
                LoadBoundControls(form, row, *object, same);
                EXPECT_EQ(ShownItem(*control), i) << values[std::size_t(i)];
            }
            // Counts each control checked, so an X-axis line with its Y-axis twin counts twice.
            ++checked;
        }
    }
    // A lower bound keeps a truncated or mostly commented-out data file from passing with only a
    // few lines checked.
    EXPECT_GE(checked, 59);
}

// ---------------------------------------------------------------------------------------------
// Each page as a user drives it

// A limit made on the page, turned into a Y band, dragged on the plot and then typed in: the
// plot fills the band where the numbers say.
TEST(PlotEditorLimits, BandDraggedIntoPlaceThenEditedNumerically)
{
    // Declared first, so it outlives the bench and answers every context menu the test opens.
    TestHooks::TModalScript modal;  // context menus pick nothing
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    TiPlotEditorForm& form = bench.Open();
    bench.ShowPage("LimitGeneralTabSheet");
    // The page's edits stay disabled until the list holds a limit.
    EXPECT_FALSE(bench.Control<TControl>("LimitNameEdit").Enabled()) << "no limit yet";
    Click(bench.Control<TiComponentEditorButton>("iLimitAddButton"));
    ASSERT_EQ(plot.LimitCount(), 1);
    auto* limit = dynamic_cast<TiPlotLimit*>(plot.GetLimit(0));
    ASSERT_NE(limit, nullptr);
    // Add both creates the limit and selects it, so the page shows the new limit's name at once.
    EXPECT_EQ(form.SelectedObject(K::Limit), limit);
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>("LimitNameEdit").GetAsString(), limit->Name());

    // Item 3 of the style combo box maps to iplsBandY, as the enumeration test's item order
    // requires.
    bench.Control<TiComponentEditorComboBox>("LimitStyleComboBox").SimulateSelect(3);
    EXPECT_EQ(limit->Style(), iplsBandY);
    const TColor green = RGB(0, 160, 60);
    PickColour(bench.Control<TiComponentEditorColorPicker>("LimitColorPicker"), green);
    EXPECT_EQ(limit->Color(), green);
    // A click toggles, so it is sent only when the box is unchecked; the state it starts in does
    // not matter.
    auto& canMove = bench.Control<TiComponentEditorCheckBox>("LimitUserCanMoveCheckBox");
    if (!canMove.Checked())
        Click(canMove);
    EXPECT_TRUE(limit->UserCanMove());
    // SetStringWithEvent fires the change handler that writes to the limit; setting the text
    // without the event would leave the limit unchanged.
    bench.Control<TiComponentEditorEdit>("LimitLine1PositionEdit").SetStringWithEvent("20");
    bench.Control<TiComponentEditorEdit>("LimitLine2PositionEdit").SetStringWithEvent("40");
    EXPECT_EQ(limit->Line1Position(), 20);
    EXPECT_EQ(limit->Line2Position(), 40);

    // The upper edge dragged from 40 to 70 in select mode.
    plot.SetSelectModeActive(true);
    TBitmap picture;
    TestHooks::GrabControl(plot, picture);
    TiPlotYAxis* y = plot.GetYAxis(0);
    const TRect view = plot.GetDataViewRect();
    const int x = (view.Left + view.Right) / 2 + 3;
    // Press on the upper line at 40, move to 70 with the left button held, release there; x is 3
    // pixels right of the view's centre, e.g. a view from 100 to 500 gives x 303.
    TestHooks::SendMouseDown(plot, mbLeft, x, y->PositionToPixels(40));
    TestHooks::SendMouseMove(plot, x, y->PositionToPixels(70), {ssLeft});
    TestHooks::GrabControl(plot, picture);
    TestHooks::SendMouseUp(plot, mbLeft, x, y->PositionToPixels(70));
    // The tolerance is 100 divided by the axis span: a span of 100 gives 1.0, a span of 200 gives
    // 0.5.
    EXPECT_NEAR(limit->Line2Position(), 70, 100.0 / y->GetSpanLength());

    // Back in the editor (it stays on top): the page shows where the band lies now.
    form.ActivationChanged(true);
    EXPECT_NEAR(bench.Control<TiComponentEditorEdit>("LimitLine2PositionEdit").GetAsFloat(), 70,
                100.0 / y->GetSpanLength());

    bench.Control<TiComponentEditorEdit>("LimitLine2PositionEdit").SetStringWithEvent("60");
    EXPECT_EQ(limit->Line2Position(), 60);
    EXPECT_EQ(limit->Line1Position(), 20) << "the other line stays";
    plot.SetSelectModeActive(false);
    TestHooks::GrabControl(plot, picture);
    SaveTestPicture(picture, "plot-editor-limit-band.png");
    // Rows between the grid lines (every 20).
    const int inside = y->PositionToPixels(35), above = y->PositionToPixels(67), below = y->PositionToPixels(13);
    // More than half the inner width must be green inside the band, while no green at all may
    // appear above or below it.
    EXPECT_GT(CountInRow(picture, inside, view.Left + 2, view.Right - 2, green), (view.Right - view.Left) / 2)
        << "filled between 20 and 60";
    EXPECT_EQ(CountInRow(picture, above, view.Left + 2, view.Right - 2, green), 0);
    EXPECT_EQ(CountInRow(picture, below, view.Left + 2, view.Right - 2, green), 0);
}

// A table made on the page, given a column and rows by the program, its grid and background set
// on the page: the plot draws them. A table edit refreshes no other page; a legend edit does.
TEST(PlotEditorTables, ColumnAddedAndFilledShowsThePageSettingsAndRefreshesNoOtherPage)
{
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    TiPlotEditorForm& form = bench.Open();
    bench.ShowPage("TableGeneralTabSheet");
    // As with the limit, Add creates the table and selects it.
    Click(bench.Control<TiComponentEditorButton>("iTableAddButton"));
    ASSERT_EQ(plot.TableCount(), 1);
    auto* table = dynamic_cast<TiPlotTable*>(plot.GetTable(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(form.SelectedObject(K::Table), table);
    // Columns and rows come from the program rather than the page: two columns, then three rows
    // holding "River 0" to "River 2" and "4.2" to "6.2".
    table->AddColumn("Sample");
    table->AddColumn("NTU");
    for (int row = 0; row < 3; ++row) {
        table->AddRow();
        table->SetData(0, row, "River " + std::to_string(row));
        table->SetData(1, row, std::to_string(4 + row) + ".2");
    }
    ASSERT_EQ(table->GetColumnCount(), 2);

    bench.ShowPage("TableGridTabSheet");
    // Transparency is turned off first; otherwise the picked background colour would not need to
    // appear.
    auto& transparent = bench.Control<TiComponentEditorCheckBox>("TableGridBackGroundTransparentCheckBox");
    if (transparent.Checked())
        Click(transparent);
    const TColor yellow = RGB(250, 240, 90);
    PickColour(bench.Control<TiComponentEditorColorPicker>("TableGridBackgroundColorPicker"), yellow);
    auto& lines = bench.Control<TiComponentEditorCheckBox>("TableGridLinesShowCheckBox");
    if (!lines.Checked())
        Click(lines);
    const TColor red = RGB(220, 20, 30);
    PickColour(bench.Control<TiComponentEditorColorPicker>("TableGridLinesColorPicker"), red);
    EXPECT_FALSE(table->GridBackGroundTransparent());
    EXPECT_TRUE(table->GridLinesShow());

    TBitmap picture;
    TestHooks::GrabControl(plot, picture);
    // The drawn rectangle is read after the grab, once the plot has been painted.
    const TRect drawn = table->GetDrawRect();
    ASSERT_GT(drawn.Width(), 0);
    EXPECT_TRUE(ColourInside(picture, drawn, yellow)) << "the grid's background";
    EXPECT_TRUE(ColourInside(picture, drawn, red)) << "the grid lines";
    // The recording canvas keeps each text the plot draws, so the check finds the last cell's text
    // without relying on pixels.
    TRecordingCanvas canvas;
    plot.iPaintTo(canvas);
    bool cell = false;
    for (const TCanvasRecord& record : canvas.Records())
        cell = cell || record.Text == "River 2";
    EXPECT_TRUE(cell) << "the last row is drawn";

    // The layout sheet commits through the table page; nothing else is shown again.
    auto* title = dynamic_cast<TiPlotLabel*>(plot.GetLabel(0));
    ASSERT_NE(title, nullptr);
    bench.ShowPage("LabelGeneralTabSheet");
    // Remembers what the label page shows, then changes the title behind the page's back; the page
    // is not reloaded yet.
    const std::string shown = bench.Control<TiComponentEditorEdit>("LabelCaptionMemo").GetAsString();
    title->SetCaption("Changed by the program");
    bench.ShowPage("TableLayoutTabSheet");
    bench.Control<TiComponentEditorEdit>("TableStartPercentEdit").SetStringWithEvent("10");
    bench.Control<TiComponentEditorEdit>("TableStopPercentEdit").SetStringWithEvent("60");
    EXPECT_EQ(table->StartPercent(), 10);
    EXPECT_EQ(table->StopPercent(), 60);
    // The table's layout edits did not reload the label page, so the memo still shows the old
    // caption.
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>("LabelCaptionMemo").GetAsString(), shown);

    bench.ShowPage("LegendGeneralTabSheet");
    // A legend edit reloads every page, so the memo now shows the caption the program set.
    Click(bench.Control<TiComponentEditorCheckBox>("LegendPopupEnabledCheckbox"));
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>("LabelCaptionMemo").GetAsString(), "Changed by the program")
        << "a legend edit shows every page again";
}

// A data cursor made on the page follows the channel picked from its combo box, and its
// pointer is drawn where the typed position says, in the colour picked.
TEST(PlotEditorCursors, CursorFollowsThePickedChannelAndDrawsItsPointerWhereTyped)
{
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    // A second channel with 101 points, x from 0 to 100, all at y 50.
    plot.AddChannel();
    for (int i = 0; i <= 100; ++i)
        plot.GetChannel(1)->AddXY(i, 50);
    TiPlotEditorForm& form = bench.Open();
    bench.ShowPage("DataCursorGeneralTabSheet");
    // Counted before Add, so the new cursor's index does not depend on how many cursors a new plot
    // has.
    const int before = plot.DataCursorCount();
    Click(bench.Control<TiComponentEditorButton>("iDataCursorAddButton"));
    ASSERT_EQ(plot.DataCursorCount(), before + 1);
    auto* cursor = dynamic_cast<TiPlotDataCursor*>(plot.GetDataCursor(before));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(form.SelectedObject(K::DataCursor), cursor);

    bench.ShowPage("DataCursorChannelTabSheet");
    auto& channels = bench.Control<TiComponentEditorComboBox>("DataCursorChannelNameComboBox");
    // The drop-down handler refills the list: kAllName first, then one entry per channel, three
    // items for two channels.
    channels.OnDropDown(&channels);
    ASSERT_EQ(channels.Items()->Count(), 3);
    EXPECT_EQ(channels.Items()->Strings(0), kAllName) << "every channel before the channels";
    EXPECT_EQ(channels.Items()->Strings(2), plot.GetChannel(1)->Name());
    // Item 2 is the second channel, which becomes the cursor's channel name.
    channels.SimulateSelect(2);
    EXPECT_EQ(cursor->ChannelName(), plot.GetChannel(1)->Name());

    bench.ShowPage("DataCursorGeneralTabSheet");
    bench.Control<TiComponentEditorComboBox>("DataCursorStyleComboBox").SimulateSelect(1);
    EXPECT_EQ(cursor->Style(), ipcsValueX);
    // The channel-colour box is unchecked so the picked colour is the one drawn.
    auto& useChannel = bench.Control<TiComponentEditorCheckBox>("DataCursorUseChannelColorCheckBox");
    if (useChannel.Checked())
        Click(useChannel);
    const TColor magenta = RGB(200, 0, 200);
    PickColour(bench.Control<TiComponentEditorColorPicker>("DataCursorColorPicker"), magenta);
    bench.Control<TiComponentEditorEdit>("DataCursorPointer1PositionEdit").SetStringWithEvent("30");
    auto& snap = bench.Control<TiComponentEditorCheckBox>("DataCursorSnapToDataPointCheckBox");
    // The box's starting state is not fixed, so the check compares the cursor with whatever the
    // box shows after the click.
    Click(snap);
    EXPECT_EQ(cursor->SnapToDataPoint(), snap.Checked());
    EXPECT_EQ(cursor->Pointer1Position(), 30);
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>("DataCursorPointer1PositionEdit").GetAsFloat(), 30);

    // Made visible by the program, outside the page, before the picture is taken.
    cursor->SetVisible(true);
    TBitmap picture;
    TestHooks::GrabControl(plot, picture);
    TiPlotDataView* view = cursor->DataView();
    ASSERT_NE(view, nullptr);
    const TRect r = view->GetDrawRect();
    // The pointer's pixel column at 30 percent of the data view; it is checked 3 pixels inside the
    // top and the bottom, while 60 percent must not be magenta.
    const int x = view->PositionPercentToPixelsX(30);
    for (int yy : {r.Top + 3, r.Bottom - 3})
        EXPECT_EQ(picture.Canvas().GetPixel(x, yy), magenta) << "the pointer at 30 %";
    EXPECT_NE(picture.Canvas().GetPixel(view->PositionPercentToPixelsX(60), r.Bottom - 3), magenta);
}

// The legend's background and visibility set on the page show on the plot, whatever the
// channel page selects, and also on a plot without channels.
TEST(PlotEditorLegend, BackgroundAndVisibilityShowOnThePlot)
{
    // Runs the same steps twice, on a fresh bench each time, once with the default channel and
    // once with none.
    for (bool withChannels : {true, false}) {
        SCOPED_TRACE(withChannels ? "with a channel" : "without channels");
        TPlotEditorBench bench;
        TiPlot& plot = *bench.plot;
        // Removed before the form opens, so the editor starts on a plot without channels.
        if (!withChannels)
            plot.RemoveAllChannels();
        TiPlotEditorForm& form = bench.Open();
        ASSERT_NE(form.SelectedObject(K::Legend), nullptr);
        auto* legend = dynamic_cast<TiPlotLegend*>(plot.GetLegend(0));
        ASSERT_NE(legend, nullptr);
        bench.ShowPage("LegendGeneralTabSheet");
        auto& transparent = bench.Control<TiComponentEditorCheckBox>("LegendBackGroundTransparentCheckBox");
        if (transparent.Checked())
            Click(transparent);
        const TColor teal = RGB(20, 150, 150);
        PickColour(bench.Control<TiComponentEditorColorPicker>("LegendBackgroundColorPicker"), teal);
        bench.Control<TiComponentEditorEdit>("LegendTopMarginEdit").SetStringWithEvent("3");
        EXPECT_EQ(legend->MarginTop(), 3);
        EXPECT_EQ(legend->BackGroundColor(), teal);
        EXPECT_FALSE(legend->BackGroundTransparent());

        TBitmap picture;
        TestHooks::GrabControl(plot, picture);
        const TRect drawn = legend->GetDrawRect();
        // The background is looked for only with a channel; without one, only the hidden-legend
        // check below applies.
        if (withChannels) {
            EXPECT_TRUE(ColourInside(picture, drawn, teal)) << "the legend's background";
        }
        Click(bench.Control<TiComponentEditorCheckBox>("LegendVisibleCheckbox"));
        EXPECT_FALSE(legend->Visible());
        TestHooks::GrabControl(plot, picture);
        // Searches the whole picture, not just the old legend rectangle, so no teal may remain
        // anywhere.
        EXPECT_FALSE(ColourInside(picture, TRect(0, 0, picture.GetWidth(), picture.GetHeight()), teal)) << "no legend";
    }
}

// The first label is the plot's title: it cannot be removed, and its edits show on the "Title"
// sheet too. Another label can be added and removed and leaves the title sheet alone.
TEST(PlotEditorLabels, TitleLabelIsTiedToTheTitleSheetAndStays)
{
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    bench.Open();
    ASSERT_EQ(plot.LabelCount(), 1);
    auto* title = dynamic_cast<TiPlotLabel*>(plot.GetLabel(0));
    ASSERT_NE(title, nullptr);
    bench.ShowPage("LabelGeneralTabSheet");
    auto& labels = bench.Control<TiComponentEditorListBox>("LabelListBox");
    // Selects the first label, the title, whose Remove button must stay disabled.
    labels.SimulateClick(0);
    auto& remove = bench.Control<TiComponentEditorButton>("LabelRemoveButton");
    EXPECT_FALSE(remove.Enabled()) << "the title label stays";

    auto& caption = bench.Control<TiComponentEditorEdit>("LabelCaptionMemo");
    // Both edits go to the title label and also appear on the Title sheet's own controls.
    caption.SetStringWithEvent("Turbidity run 7");
    bench.Control<TiComponentEditorEdit>("LabelMarginBottomEdit").SetStringWithEvent("12");
    EXPECT_EQ(title->Caption(), "Turbidity run 7");
    EXPECT_EQ(title->MarginBottom(), 12);
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>("TitleTextEdit").GetAsString(), "Turbidity run 7");
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>("TitleMarginEdit").GetAsInteger(), 12);
    // The first click hides the title and unchecks the Title sheet's box; the second click shows
    // it again so the paint below draws it.
    Click(bench.Control<TiComponentEditorCheckBox>("LabelVisibleCheckBox"));
    EXPECT_FALSE(title->Visible());
    EXPECT_FALSE(bench.Control<TiComponentEditorCheckBox>("TitleVisibleCheckBox").Checked());
    Click(bench.Control<TiComponentEditorCheckBox>("LabelVisibleCheckBox"));
    TRecordingCanvas canvas;
    plot.iPaintTo(canvas);
    bool drawn = false;
    for (const TCanvasRecord& record : canvas.Records())
        drawn = drawn || record.Text == "Turbidity run 7";
    EXPECT_TRUE(drawn) << "the plot shows its new title";

    // The new label is selected at index 1, so the caption edit now writes to it and leaves the
    // Title sheet alone.
    Click(bench.Control<TiComponentEditorButton>("iLabelAddButton"));
    ASSERT_EQ(plot.LabelCount(), 2);
    EXPECT_EQ(labels.ItemIndex(), 1);
    EXPECT_TRUE(remove.Enabled());
    caption.SetStringWithEvent("Upstream");
    EXPECT_EQ(dynamic_cast<TiPlotLabel*>(plot.GetLabel(1))->Caption(), "Upstream");
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>("TitleTextEdit").GetAsString(), "Turbidity run 7");
    // Removing the second label leaves only the title, with the caption set earlier.
    Click(remove);
    EXPECT_EQ(plot.LabelCount(), 1);
    EXPECT_EQ(labels.Count(), 1);
    EXPECT_EQ(title->Caption(), "Turbidity run 7");
}

// ---------------------------------------------------------------------------------------------
// Lists and name combo boxes

struct TListCase {
    const char* Name;
    TiPlotObjectKind Kind;
    // The tab sheet shown before the buttons are clicked.
    const char* Sheet;
    const char* AddButton;
    const char* RemoveButton;
    // The edit that shows the selected object's name, checked after both Add and Remove.
    const char* NameEdit;
};

class PlotEditorObjectLists : public ::testing::TestWithParam<TListCase> {};

// Add makes an object, lists it and shows it; Remove frees it, lists it no more and leaves the
// page on what remains. The name combo boxes of the other pages keep their objects' names.
TEST_P(PlotEditorObjectLists, AddAndRemoveKeepListsAndNameCombosInStep)
{
    const TListCase& page = GetParam();
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    AddOneOfEach(plot);
    auto* limit = dynamic_cast<TiPlotLimit*>(plot.GetLimit(0));
    auto* cursor = dynamic_cast<TiPlotDataCursor*>(plot.GetDataCursor(0));
    // Gives the first limit and the first cursor stored names, so the name combo boxes have
    // entries to keep after Add and Remove.
    limit->SetXAxisName(plot.GetXAxis(0)->Name());
    cursor->SetChannelName(plot.GetChannel(0)->Name());
    TiPlotEditorForm& form = bench.Open();
    bench.ShowPage(page.Sheet);
    TiComponentEditorListBox& list = form.ListOf(page.Kind);
    // Reads the count from the editor's manager for this kind rather than from the list, so the
    // list is checked against it.
    const auto count = [&bench, &page] { return bench.Master().ManagerOf(page.Kind)->GetCount(); };
    const int before = count();
    ASSERT_EQ(list.Count(), before);

    Click(bench.Control<TiComponentEditorButton>(page.AddButton));
    ASSERT_EQ(count(), before + 1);
    EXPECT_EQ(list.Count(), before + 1);
    // The added object takes the next index and is selected.
    EXPECT_EQ(list.ItemIndex(), before);
    TiPlotObject* added = form.SelectedObject(page.Kind);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>(page.NameEdit).GetAsString(), added->Name());
    EXPECT_TRUE(bench.Control<TControl>(page.RemoveButton).Enabled());

    Click(bench.Control<TiComponentEditorButton>(page.RemoveButton));
    EXPECT_EQ(count(), before);
    EXPECT_EQ(list.Count(), before);
    TiPlotObject* now = form.SelectedObject(page.Kind);
    const std::string shown = bench.Control<TiComponentEditorEdit>(page.NameEdit).GetAsString();
    // After Remove the page shows whatever is selected now, or an empty name when nothing remains.
    EXPECT_EQ(shown, now ? now->Name() : "");

    // Reloads every page, so the name combo boxes of the other pages are rebuilt after the Add and
    // Remove.
    form.UpdateAll();
    EXPECT_EQ(bench.Control<TiComponentEditorComboBox>("LimitXAxisNameComboBox").GetAsString(),
              plot.GetXAxis(0)->Name());
    EXPECT_EQ(bench.Control<TiComponentEditorComboBox>("DataCursorChannelNameComboBox").GetAsString(),
              plot.GetChannel(0)->Name());
}

INSTANTIATE_TEST_SUITE_P(
    PlotEditorObjectPages, PlotEditorObjectLists,
    ::testing::Values(
        TListCase{"DataCursor", K::DataCursor, "DataCursorGeneralTabSheet", "iDataCursorAddButton",
                  "DataCursorRemoveButton", "DataCursorNameEdit"},
        TListCase{"Limit", K::Limit, "LimitGeneralTabSheet", "iLimitAddButton", "LimitRemoveButton", "LimitNameEdit"},
        TListCase{"Label", K::Label, "LabelGeneralTabSheet", "iLabelAddButton", "LabelRemoveButton", "LabelNameEdit"},
        TListCase{"Table", K::Table, "TableGeneralTabSheet", "iTableAddButton", "TableRemoveButton", "TableNameEdit"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Channels and axes made or removed elsewhere show in the data cursor's and the limit's name
// combo boxes; a name stored in other letter case finds its entry, and a limit whose axis went
// keeps that name instead of losing it.
TEST(PlotEditorObjectPages, NameCombosFollowChannelsAndAxesAddedAndRemoved)
{
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    AddOneOfEach(plot);
    TiPlotEditorForm& form = bench.Open();
    bench.ShowPage("ChannelGeneralTabSheet");
    // The channel is added from the channel page; the cursor's combo box picks it up on the next
    // drop-down.
    Click(bench.Control<TiComponentEditorButton>("iChannelAddButton"));
    ASSERT_EQ(plot.ChannelCount(), 2);
    auto& channels = bench.Control<TiComponentEditorComboBox>("DataCursorChannelNameComboBox");
    channels.OnDropDown(&channels);
    ASSERT_EQ(channels.Items()->Count(), 3);
    EXPECT_EQ(channels.Items()->Strings(2), plot.GetChannel(1)->Name());

    // The axis is added by the program; the limit's combo box lists kNoneName first, then one
    // entry per X axis.
    plot.AddXAxis();
    const std::string second = plot.GetXAxis(1)->Name();
    auto& xAxes = bench.Control<TiComponentEditorComboBox>("LimitXAxisNameComboBox");
    xAxes.OnDropDown(&xAxes);
    ASSERT_EQ(xAxes.Items()->Count(), 3);
    EXPECT_EQ(xAxes.Items()->Strings(0), kNoneName);
    EXPECT_EQ(xAxes.Items()->Strings(2), second);

    // A stored name in other letter case is the same channel.
    auto* cursor = dynamic_cast<TiPlotDataCursor*>(plot.GetDataCursor(0));
    // Stored in lower case; the reload must find the existing entry at index 2 and add no new one.
    cursor->SetChannelName(LowerCase(plot.GetChannel(1)->Name()));
    form.UpdateDataCursorEdit();
    EXPECT_EQ(channels.GetAsInteger(), 2);
    EXPECT_EQ(channels.Items()->Count(), 3) << "no entry of its own";

    bench.ShowPage("LimitGeneralTabSheet");
    xAxes.SimulateSelect(2);
    auto* limit = dynamic_cast<TiPlotLimit*>(plot.GetLimit(0));
    EXPECT_EQ(limit->XAxisName(), second);
    // With the axis deleted, the reload keeps showing the stored name instead of falling back to
    // another entry.
    plot.DeleteXAxis(1);
    form.UpdateLimitEdit();
    EXPECT_EQ(xAxes.GetAsString(), second) << "the stored name is kept";
    // Editing another field stores the whole page; the missing axis's name is written back
    // unchanged.
    bench.Control<TiComponentEditorEdit>("LimitLine1PositionEdit").SetStringWithEvent("5");
    EXPECT_EQ(limit->XAxisName(), second) << "and written back unchanged";
}

}  // namespace
