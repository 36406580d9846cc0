// The plot editor as a user meets it: opened from the plot, each change seen on the plot at
// once, the lists kept in step with the plot while it is open.

#include "tests/editors/PlotEditorBench.h"

#include "editors/ploteditor/iPlotLayoutViewer.h"
#include "platform/canvas/RecordingCanvas.h"
#include "platform/core/Reflection.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menus.h"
#include "plot/control/iXYPlot.h"
#include "plot/objects/iPlotLabel.h"
#include "plot/objects/iPlotToolBar.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the whole file as bytes through the stream buffer, so line ends are kept as written; a
// file that cannot be opened yields an empty string, which then fails the find checks of the
// caller.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Clicks the toolbar's Properties button where the plot drew it.
void ClickPropertiesButton(TiPlot& plot)
{
    // Grabbing the plot paints it, which lays out the toolbar and its buttons, so the button's
    // draw rectangle read below holds real coordinates and not an unlaid default.
    TBitmap picture;
    TestHooks::GrabControl(plot, picture);
    auto* bar = dynamic_cast<TiPlotToolBar*>(plot.GetToolBarObject(0));
    // ASSERT in a void helper only returns from this helper, so the test goes on after a failure
    // here; callers follow up with their own checks, such as whether the editor opened.
    ASSERT_NE(bar, nullptr);
    const TRect r = bar->GetButton(iptbbtEdit)->GetDrawRect();
    // A button that is hidden or not laid out has zero width; clicking its centre would then hit
    // some other part of the plot.
    ASSERT_GT(r.Width(), 0);
    // Clicks the centre of the button: for a rectangle from 10 to 30 across and 4 to 20 down, the
    // click lands at 20, 12.
    TestHooks::SendClick(plot, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// Types into an edit as the user does: focus, select all, type.
void TypeInto(TiComponentEditorEdit& edit, const std::string& text)
{
    // The edit must hold the focus before typing, so the wait pumps messages until it reports
    // being focused, giving up after 2000.
    edit.SetFocus();
    TestHooks::PumpUntil([&edit] { return edit.Focused(); }, 2000);
    // Selecting all first makes the typed text replace what the edit shows, not get inserted into
    // it; nothing is committed here, which callers do with Enter or by moving the focus.
    edit.SelectAll();
    edit.SimulateTyping(text);
}

// Whether the picture holds the colour anywhere inside the rectangle.
bool ColourInside(TBitmap& picture, const TRect& r, TColor colour)
{
    // Right and Bottom are exclusive, so a rectangle of zero width or height scans nothing and
    // returns false; the scan stops at the first matching pixel.
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (picture.Canvas().GetPixel(x, y) == colour)
                return true;
    return false;
}

// The published values of an object, all but one property, as text: what one edit of that
// property must leave as it was.
std::string ValuesBut(TObject& object, const std::string& except)
{
    // Collects one line per property as "path=value", so two calls give equal strings only when
    // every listed value is the same.
    std::ostringstream values;
    // Seventeen significant digits print a double so that two different values never print alike,
    // so a change in a float property, however small, shows in the comparison.
    values.precision(17);
    WalkProperties(object, [&](const TPropertyRef& p) {
        // The excluded property is the one the test edits on purpose, and a property without a
        // getter has no value to read.
        if (p.Path == except || !p.Info->HasGetter())
            return true;
        // Only ordinal, float and string kinds are written; any other kind falls to the default
        // branch and is left out of the comparison.
        switch (p.Info->Kind()) {
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkSet:
        case tkWChar:
        // All ordinal kinds, enumerations and sets included, are read through GetOrd and written
        // as plain numbers.
        case tkInt64: values << p.Path << '=' << p.GetOrd() << '\n'; break;
        case tkFloat: values << p.Path << '=' << double(p.GetFloat()) << '\n'; break;
        case tkString: values << p.Path << '=' << p.GetString() << '\n'; break;
        default: break;
        }
        // The callback gives true for every property, skipped or written.
        return true;
    });
    return values.str();
}

// Clicks a check box of the editor as the user does, on whatever page it is.
void ClickCheckBox(TPlotEditorBench& bench, const std::string& name)
{
    // Looks the check box up by name on the open editor; ShowControl then brings its page to the
    // front, since a click on a control of a hidden page would not reach it.
    auto& check = bench.Control<TiComponentEditorCheckBox>(name);
    bench.ShowControl(check);
    // The click lands 8 pixels in from the left, on the box part of the check box, and halfway
    // down its height.
    TestHooks::SendClick(check, 8, check.Height() / 2);
}

// Opens the layout page's popup menu on the block of an object and picks the item (nothing
// when the item is disabled).
void PopupOn(TiPlotEditorForm& form, TiPlotObject* object, const std::string& item)
{
    // The viewer is grabbed first because grabbing paints it and so lays the blocks out; before
    // that the layout rectangle of the object is not set.
    TiPlotLayoutViewer& viewer = form.LayoutViewer();
    TBitmap picture;
    TestHooks::GrabControl(viewer, picture);  // lays the blocks out
    // The object must be a layout object; the cast result is used without a check, so every caller
    // passes a block shown on the layout page.
    const TRect r = dynamic_cast<TiPlotLayoutObject*>(object)->GetLayoutRect();
    TestHooks::TModalScript script;
    // The popup hook returns the item to pick; returning nullptr closes the menu without a choice,
    // which is what happens for a missing or disabled caption.
    script.OnPopup = [&](const TestHooks::TMenuSnapshot& menu) -> TMenuItem* {
        for (const auto& entry : menu.Items)
            if (entry.Caption == item)
                return entry.Enabled ? entry.Item : nullptr;
        return nullptr;
    };
    // The popup opens on a right button press and release at the centre of the block, the same
    // point for both so the viewer sees a click and not a drag.
    TestHooks::SendMouseDown(viewer, mbRight, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    TestHooks::SendMouseUp(viewer, mbRight, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// The title, as the user changes it on the channel page, and the colour, through the colour
// dialog: the plot shows both at once and its property file keeps them.
TEST(PlotEditorUser, ChannelTitleAndColourReachThePlotItsLegendAndItsFile)
{
    // The temporary folder holds the property file written at the end of the test.
    TempDir folder;
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    // The added channel is channel 1; it gets 101 points, x from 0 to 100 inclusive, all at y 50,
    // so its trace is a flat line across the data view that can be found by colour.
    plot.AddChannel();
    TiPlotChannel& channel = *plot.GetChannel(1);
    for (int i = 0; i <= 100; ++i)
        channel.AddXY(i, 50);

    // The editor is opened the way a user does, through the Properties button the plot drew on its
    // toolbar.
    ClickPropertiesButton(plot);
    ASSERT_TRUE(bench.EditorOpen()) << "the Properties button opens the editor";
    TiPlotEditorForm& form = bench.Editor();
    // The test pumps until the form shows, as the checks below send keys and clicks to its
    // controls.
    TestHooks::PumpUntil([&form] { return form.Showing(); }, 2000);

    bench.ShowPage("ChannelGeneralTabSheet");
    // Picks the second list entry, the added channel, so the page shows its values before the
    // title is typed.
    bench.Control<TiComponentEditorListBox>("ChannelListBox").SimulateClick(1);
    auto& title = bench.Control<TiComponentEditorEdit>("ChannelTitleEdit");
    EXPECT_EQ(title.GetAsString(), channel.TitleText());
    TypeInto(title, "Turbidity");
    // Enter commits the typed text, and the channel's title changes only at this point.
    TestHooks::SendKey(title, VK_RETURN);
    EXPECT_EQ(channel.TitleText(), "Turbidity");

    // Typed but not committed: Escape brings the committed text back and writes nothing.
    TypeInto(title, "Nonsense");
    // While the text is only typed, the channel still holds the committed title.
    EXPECT_EQ(channel.TitleText(), "Turbidity");
    TestHooks::SendKey(title, VK_ESCAPE);
    EXPECT_EQ(title.GetAsString(), "Turbidity");
    // Moving the focus elsewhere would commit a still typed text; after Escape nothing is pending,
    // so the title stays the committed one.
    bench.Control<TiComponentEditorEdit>("ChannelNameEdit").SetFocus();
    TestHooks::PumpFor(0);
    EXPECT_EQ(channel.TitleText(), "Turbidity");

    const TColor green = RGB(0, 200, 90);
    {
        // The script answers the colour dialog in place of the user, choosing green; it is scoped
        // so its hooks end before the rest of the test.
        TestHooks::TModalScript script;
        script.OnColorDialog = [green](TColorRequest& request) {
            request.Color = green;
            return true;
        };
        TestHooks::SendClick(*bench.Control<TiComponentEditorColorPicker>("ChannelColorPicker").Button(), 5, 5);
        // Exactly one colour dialog is shown by the click on the picker's button.
        ASSERT_EQ(script.ColorDialogs.size(), 1u);
    }
    EXPECT_EQ(channel.Color(), green);

    TBitmap picture;
    // The plot is grabbed again after the changes, so the trace of the channel is painted in the
    // new colour.
    TestHooks::GrabControl(plot, picture);
    EXPECT_TRUE(ColourInside(picture, plot.GetDataView(0)->GetDrawRect(), green)) << "the trace in the new colour";
    // A recording canvas keeps each text drawn and where it was drawn, which lets the test find
    // the title by its text rather than by pixels.
    TRecordingCanvas canvas;
    plot.iPaintTo(canvas);
    const TRect legend = plot.GetLegend(0)->GetDrawRect();
    bool titleInLegend = false;
    // The title counts only when drawn with a start point inside the legend's rectangle, so the
    // same text drawn elsewhere on the plot is not taken for the legend entry.
    for (const TCanvasRecord& record : canvas.Records())
        if (record.Text == "Turbidity" && !record.Points.empty() && PtInRect(legend, record.Points.front()))
            titleInLegend = true;
    EXPECT_TRUE(titleInLegend) << "the legend shows the new title";

    // Saving after the edits shows the file keeps both values as "name = value" lines, the colour
    // as its number in decimal.
    plot.SavePropertiesToFile(folder.Path("plot.rbs"));
    const std::string file = ReadFile(folder.Path("plot.rbs"));
    EXPECT_NE(file.find("TitleText = Turbidity"), std::string::npos);
    EXPECT_NE(file.find("Color = " + std::to_string(green)), std::string::npos);
}

// The modal editor runs inside the click; the plot keeps what the user did there.
TEST(PlotEditorUser, ModalEditorOpensFromTheButtonAndClosesWithItsPagesKept)
{
    // A modal editor style makes opening run a modal form inside the button click, which the
    // script below answers.
    TPlotEditorBench bench(ipfsModal);
    int afterOpen = 0;
    TObject* closedForm = nullptr;
    // The master's open and close events are counted and the closing sender kept, to be compared
    // with the form the script saw.
    bench.Master().OnAfterOpenEditor = [&](TObject*) { ++afterOpen; };
    bench.Master().OnAfterCloseEditor = [&](TObject* sender) { closedForm = sender; };
    TestHooks::TModalScript script;
    TiPlotEditorForm* seen = nullptr;
    // The script stands in for the modal loop: it selects the third main page and the fourth
    // channel page, renames channel 0 and then cancels.
    script.OnShowModal = [&](TForm& form) {
        seen = dynamic_cast<TiPlotEditorForm*>(&form);
        EXPECT_NE(seen, nullptr);
        if (seen) {
            EditorControl<TPageControl>(*seen, "PageControl").SimulateSelect(2);
            EditorControl<TPageControl>(*seen, "ChannelPageControl").SimulateSelect(3);
            EditorControl<TiComponentEditorEdit>(*seen, "ChannelNameEdit").SetStringWithEvent("Depth");
        }
        // Cancelling still leaves the name in the channel, since the name edit wrote it at once
        // with its event.
        return mrCancel;
    };
    ClickPropertiesButton(*bench.plot);
    ASSERT_EQ(script.ModalForms.size(), 1u);
    EXPECT_EQ(afterOpen, 1);
    EXPECT_FALSE(bench.EditorOpen()) << "a modal editor goes when it closes";
    EXPECT_EQ(closedForm, seen) << "OnAfterCloseEditor fires with the form";
    // Page indices are read back from the master after the form is gone; a second opening must
    // show the same pages again.
    EXPECT_EQ(bench.plot->GetChannel(0)->Name(), "Depth");
    EXPECT_EQ(bench.Master().EditorPageIndex(0), 2);
    EXPECT_EQ(bench.Master().EditorPageIndex(2), 3);

    // On the second opening the form must come up on the pages chosen in the first one.
    script.OnShowModal = [&](TForm& form) {
        EXPECT_EQ(EditorControl<TPageControl>(form, "PageControl").ActivePageIndex(), 2);
        EXPECT_EQ(EditorControl<TPageControl>(form, "ChannelPageControl").ActivePageIndex(), 3);
        return mrCancel;
    };
    // Opened here from the master directly rather than from the toolbar, so the page indices are
    // kept by the master and not by the button.
    bench.Master().EditProperties();
    EXPECT_EQ(script.ModalForms.size(), 2u);
}

// "Edit..." in a channel's popup menu opens the editor on that channel.
TEST(PlotEditorUser, EditMenuItemShowsTheObjectsPage)
{
    // The bench starts with one channel; the added one is channel 1.
    TPlotEditorBench bench;
    bench.plot->AddChannel();
    // The channel's own menu handler opens the editor without a click on the plot.
    bench.plot->GetChannel(1)->DoEditMenuItemClick();
    TiPlotEditorForm& form = bench.Editor();
    // The active page is compared by address with the channel sheet of the form.
    EXPECT_EQ(&*EditorControl<TPageControl>(form, "PageControl").ActivePage(),
              &form.SheetOf(TiPlotObjectKind::Channel));
    EXPECT_EQ(form.SelectedObject(TiPlotObjectKind::Channel), bench.plot->GetChannel(1));
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>("ChannelNameEdit").GetAsString(), bench.plot->GetChannel(1)->Name());
}

// As the user does it: a right click on an axis, "Edit..." in its popup menu, and the editor
// shows the axis's page with that axis selected.
TEST(PlotEditorUser, EditInAnAxisPopupMenuOpensTheEditorOnThatAxis)
{
    // A second X axis is added so the test checks that the editor picks the axis clicked, not
    // simply the first one.
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    plot.AddXAxis();
    TBitmap picture;
    // Painting the plot lays the axes out, so the axis's draw rectangle can be hit with the mouse.
    TestHooks::GrabControl(plot, picture);  // lays the axes out
    const TRect axis = plot.GetXAxis(1)->GetDrawRect();
    ASSERT_GT(axis.Width(), 0);
    TestHooks::TModalScript script;
    // The popup hook picks the "Edit..." item wherever it stands in the menu; with no such item it
    // returns nullptr and the editor stays closed.
    script.OnPopup = [](const TestHooks::TMenuSnapshot& menu) -> TMenuItem* {
        for (const TestHooks::TMenuSnapshot& item : menu.Items)
            if (item.Caption == "Edit...")
                return item.Item;
        return nullptr;
    };
    // The right click on the centre of the second axis opens its popup menu.
    TestHooks::SendClick(plot, (axis.Left + axis.Right) / 2, (axis.Top + axis.Bottom) / 2, mbRight);
    ASSERT_EQ(script.Popups.size(), 1u);
    ASSERT_TRUE(bench.EditorOpen()) << "\"Edit...\" opens the editor";
    TiPlotEditorForm& form = bench.Editor();
    EXPECT_EQ(&*EditorControl<TPageControl>(form, "PageControl").ActivePage(), &form.SheetOf(TiPlotObjectKind::XAxis));
    EXPECT_EQ(form.SelectedObject(TiPlotObjectKind::XAxis), plot.GetXAxis(1));
}

TEST(PlotEditorChannels, EmptyPageIsDisabledAndAddEnablesIt)
{
    TPlotEditorBench bench;
    // The plot must allow adding channels before its channels are removed, so the add button shows
    // on an empty page.
    bench.plot->SetUserCanAddRemoveChannels(true);
    bench.plot->RemoveAllChannels();
    TiPlotEditorForm& form = bench.Open();
    // With no channel, the list, the remove button and the name edit are all disabled and the name
    // edit is empty.
    EXPECT_FALSE(bench.Control<TControl>("ChannelListBox").Enabled());
    EXPECT_FALSE(bench.Control<TControl>("ChannelRemoveButton").Enabled());
    EXPECT_FALSE(bench.Control<TControl>("ChannelNameEdit").Enabled());
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>("ChannelNameEdit").GetAsString(), "");
    auto& add = bench.Control<TiComponentEditorButton>("iChannelAddButton");
    EXPECT_TRUE(add.Enabled() && add.Visible());

    bench.ShowControl(add);
    // The add button is clicked on its shown page, then the list must hold one entry for the new
    // channel, not one added by the button and another by the plot.
    TestHooks::SendClick(add, 5, 5);
    ASSERT_EQ(bench.plot->ChannelCount(), 1);
    EXPECT_EQ(bench.Control<TiComponentEditorListBox>("ChannelListBox").Count(), 1) << "one entry, not two";
    EXPECT_EQ(form.SelectedObject(TiPlotObjectKind::Channel), bench.plot->GetChannel(0));
    EXPECT_TRUE(bench.Control<TControl>("ChannelNameEdit").Enabled());
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>("ChannelNameEdit").GetAsString(), bench.plot->GetChannel(0)->Name());
    // A newly selected channel shows no statistics until Refresh is clicked.
    EXPECT_EQ(bench.Control<TLabel>("ChannelStatsCountDisplay").Caption(), "Click Refresh");

    auto& remove = bench.Control<TiComponentEditorButton>("ChannelRemoveButton");
    // Removing the only channel disables the page again and clears the statistics caption.
    TestHooks::SendClick(remove, 5, 5);
    EXPECT_EQ(bench.plot->ChannelCount(), 0);
    EXPECT_EQ(bench.Control<TiComponentEditorListBox>("ChannelListBox").Count(), 0);
    EXPECT_FALSE(bench.Control<TControl>("ChannelNameEdit").Enabled());
    EXPECT_EQ(bench.Control<TLabel>("ChannelStatsCountDisplay").Caption(), "");
}

TEST(PlotEditorChannels, AddAndRemoveShowOnlyWhereThePlotAllowsIt)
{
    TPlotEditorBench bench;
    // With adding and removing not allowed, both buttons are hidden rather than disabled.
    bench.plot->SetUserCanAddRemoveChannels(false);
    bench.Open();
    EXPECT_FALSE(bench.Control<TControl>("iChannelAddButton").Visible());
    EXPECT_FALSE(bench.Control<TControl>("ChannelRemoveButton").Visible());
}

// A channel removed by the program while the editor shows it: the page shows the channel now
// selected, so that the next commit does not write the old channel's values into that one.
TEST(PlotEditorChannels, ChannelRemovedByTheProgramLeavesThePageOnTheNextChannel)
{
    TPlotEditorBench bench;
    bench.plot->AddChannel();
    // The second channel gets a distinct title so the page can be seen to switch to it.
    bench.plot->GetChannel(1)->SetTitleText("Second");
    bench.Open();
    ASSERT_EQ(bench.Control<TiComponentEditorEdit>("ChannelTitleEdit").GetAsString(),
              bench.plot->GetChannel(0)->TitleText());
    // Deleting channel 0 from the program, not from the page, must move the page on to the channel
    // that is now first.
    bench.plot->DeleteChannel(0);
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>("ChannelTitleEdit").GetAsString(), "Second");
    // A change on the page followed by a channel commit must write the values the page shows now;
    // the title of the remaining channel must come through unchanged.
    bench.Control<TiComponentEditorCheckBox>("ChannelVisibleInLegendCheckBox").SetAsBoolean(false);
    bench.Editor().ChannelChange(nullptr);
    EXPECT_EQ(bench.plot->GetChannel(0)->TitleText(), "Second");
}

TEST(PlotEditorChannels, SheetsOfTheStripChartChannelOnly)
{
    TPlotEditorBench bench;
    bench.Open();
    // On a strip chart plot the fill sheet and the interpolation row are shown.
    EXPECT_TRUE(bench.Control<TTabSheet>("ChannelFillTabSheet").TabVisible());
    EXPECT_TRUE(bench.Control<TControl>("ChannelInterpolationStyleComboBox").Visible());
    // A plot whose channels are XY channels.
    TForm window(nullptr);
    // An XY plot on its own window; its editor is opened stay-on-top through its master and its
    // form found by cast.
    TiXYPlot xy(&window);
    xy.SetEditorFormStyle(ipfsStayOnTop);
    xy.MasterManager().EditProperties();
    TiPlotEditorForm& form = dynamic_cast<TiPlotEditorForm&>(xy.MasterManager().EditorForm()->Form());
    // Each sheet that belongs only to strip chart channels is hidden on the XY plot's editor.
    for (const char* sheet :
         {"ChannelFillTabSheet", "ChannelDigitalTabSheet", "ChannelHighLowTabSheet", "ChannelBarTabSheet"})
        EXPECT_FALSE(EditorControl<TTabSheet>(form, sheet).TabVisible()) << sheet;
    // The rows that belong only to strip chart channels are hidden as controls.
    for (const char* control :
         {"ChannelFastDrawCheckBox", "ChannelInterpolationStyleComboBox", "ChannelInterpolationStyleComboBoxLabel"})
        EXPECT_FALSE(EditorControl<TControl>(form, control).Visible()) << control;
    // The XY channel's own rows still reach it.
    EditorControl<TiComponentEditorEdit>(form, "ChannelTitleEdit").SetStringWithEvent("XY");
    EXPECT_EQ(xy.GetChannel(0)->TitleText(), "XY");
}

// While a channel logs, its log name cannot change: the page shows the name, refuses to edit
// it, and every other edit of the page still reaches the channel.
TEST(PlotEditorChannels, LoggingChannelKeepsItsLogNameAndTakesOtherEdits)
{
    TempDir folder;
    TPlotEditorBench bench;
    TiPlotChannel& channel = *bench.plot->GetChannel(0);
    bench.Open();
    auto& logName = bench.Control<TiComponentEditorEdit>("ChannelLogFileNameEdit");
    // Setting the log name with its event writes it to the channel at once.
    logName.SetStringWithEvent(folder.Path("channel.log"));
    EXPECT_EQ(channel.LogFileName(), folder.Path("channel.log"));

    // Activating logging locks the name edit, its picker and the activate button, and enables
    // deactivate.
    TestHooks::SendClick(bench.Control<TButton>("ChannelLogActivateButton"), 5, 5);
    ASSERT_TRUE(channel.LoggingActive());
    EXPECT_FALSE(logName.Enabled());
    EXPECT_EQ(logName.GetAsString(), folder.Path("channel.log")) << "shown, not cleared";
    EXPECT_FALSE(bench.Control<TControl>("ChannelLogFileNamePicker").Enabled());
    EXPECT_FALSE(bench.Control<TControl>("ChannelLogActivateButton").Enabled());
    EXPECT_TRUE(bench.Control<TControl>("ChannelLogDeactivateButton").Enabled());

    // A title edit while logging must reach the channel and leave the log name as it was.
    bench.Control<TiComponentEditorEdit>("ChannelTitleEdit").SetStringWithEvent("Logged");
    EXPECT_EQ(channel.TitleText(), "Logged");
    EXPECT_EQ(channel.LogFileName(), folder.Path("channel.log"));

    // Deactivating restores the name edit and the activate button and disables deactivate.
    TestHooks::SendClick(bench.Control<TButton>("ChannelLogDeactivateButton"), 5, 5);
    EXPECT_FALSE(channel.LoggingActive());
    EXPECT_TRUE(logName.Enabled());
    EXPECT_TRUE(bench.Control<TControl>("ChannelLogActivateButton").Enabled());
    EXPECT_FALSE(bench.Control<TControl>("ChannelLogDeactivateButton").Enabled());
}

TEST(PlotEditorChannels, StatsOfAnEmptyChannelAndOfOneWithPoints)
{
    TPlotEditorBench bench;
    TiPlotChannel& channel = *bench.plot->GetChannel(0);
    bench.Open();
    // Reads the caption of a statistics label by its control name.
    auto& refresh = bench.Control<TButton>("ChannelStatsRefreshButton");
    auto text = [&bench](const char* display) { return bench.Control<TLabel>(display).Caption(); };
    // The statistics labels wait for Refresh when the editor opens on a channel.
    EXPECT_EQ(text("ChannelStatsXMinDisplay"), "Click Refresh") << "a channel is selected when the editor opens";
    bench.ShowControl(refresh);
    TestHooks::SendClick(refresh, 5, 5);
    // The first refresh is of channel 0 with no points, so the count is "0".
    EXPECT_EQ(text("ChannelStatsCountDisplay"), "0");
    // No valid point: no running value to show.
    for (const char* display : {"ChannelStatsXMinDisplay", "ChannelStatsXMaxDisplay", "ChannelStatsXMeanDisplay",
                                "ChannelStatsYMinDisplay", "ChannelStatsYMaxDisplay", "ChannelStatsYMeanDisplay"})
        EXPECT_EQ(text(display), "") << display;

    // Two points, x 1 and 3, y 10 and 30: the X maximum is 3 and the Y mean is (10 + 30) / 2 = 20,
    // shown as the axes format those values.
    channel.AddXY(1, 10);
    channel.AddXY(3, 30);
    TestHooks::SendClick(refresh, 5, 5);
    EXPECT_EQ(text("ChannelStatsCountDisplay"), "2");
    EXPECT_NE(text("ChannelStatsMemoryUsedDisplay").find(" Bytes"), std::string::npos);
    EXPECT_EQ(text("ChannelStatsXMaxDisplay"), bench.plot->GetXAxis(0)->GetLabelText(3));
    EXPECT_EQ(text("ChannelStatsYMeanDisplay"), bench.plot->GetYAxis(0)->GetLabelText(20));
    // Selecting a channel in the list clears the statistics back to the Refresh prompt.
    bench.plot->AddChannel();
    bench.Control<TiComponentEditorListBox>("ChannelListBox").SimulateClick(0);
    EXPECT_EQ(text("ChannelStatsCountDisplay"), "Click Refresh") << "another channel chosen";
}

// ---------------------------------------------------------------------------------------------
// Name combo boxes

TEST(PlotEditorNames, AxesAddedRenamedAndDeletedWhileOpen)
{
    // The channel's own X axis name is compared throughout with the combo box's text and list.
    TPlotEditorBench bench;
    TiPlotChannel& channel = *bench.plot->GetChannel(0);
    TBitmap picture;
    // The plot is painted first so the channel has met its axes before the editor reads them.
    TestHooks::GrabControl(*bench.plot, picture);  // the channel has met its axes
    bench.Open();
    auto& xNames = bench.Control<TiComponentEditorComboBox>("ChannelXAxisNameComboBox");
    // What the user sees when opening the list: it is filled as it opens.
    auto dropDown = [&xNames] { xNames.OnDropDown(&xNames); };
    // Joins the combo box entries with "|", for example "<None>|X-Axis 1", so a whole list is
    // compared in one check.
    auto entries = [&xNames] {
        std::string list;
        for (int i = 0; i < xNames.Items()->Count(); ++i)
            list += (i ? "|" : "") + xNames.Items()->Strings(i);
        return list;
    };
    EXPECT_EQ(entries(), "<None>|X-Axis 1");
    EXPECT_EQ(xNames.GetAsString(), "X-Axis 1");

    bench.plot->AddXAxis();
    dropDown();
    EXPECT_EQ(entries(), "<None>|X-Axis 1|X-Axis 2");
    EXPECT_EQ(xNames.GetAsString(), "X-Axis 1");

    // Renaming the axis also renames the channel's stored axis name, and the combo box shows the
    // new name.
    bench.plot->GetXAxis(0)->SetName("Time");
    EXPECT_EQ(channel.XAxisName(), "Time");
    EXPECT_EQ(xNames.GetAsString(), "Time");
    EXPECT_EQ(entries(), "<None>|Time|X-Axis 2") << "the previous name is gone";

    // The channel's axis goes: the channel keeps the name, and so does the combo box.
    bench.plot->DeleteXAxis(0);
    bench.Editor().UpdateChannelEdit();
    EXPECT_EQ(xNames.GetAsString(), "Time");
    EXPECT_EQ(entries(), "<None>|X-Axis 2|Time");
    bench.Control<TiComponentEditorEdit>("ChannelTitleEdit").SetStringWithEvent("Other edit");
    EXPECT_EQ(channel.XAxisName(), "Time") << "an unmatched name is written back as it is, never as empty";

    // A stored name in other letter case matches its axis.
    channel.SetXAxisName("x-axis 2");
    bench.Editor().UpdateChannelEdit();
    EXPECT_EQ(xNames.GetAsInteger(), 1);
    EXPECT_EQ(entries(), "<None>|X-Axis 2");
}

// The sentinels show translated and are stored as they are.
TEST(PlotEditorNames, TranslatedSentinelIsStoredUntranslated)
{
    TPlotEditorBench bench;
    // The "<None>" entry is shown through the plot's translation list.
    bench.plot->AddTranslation("<None>", "<Keine>");
    TiPlotChannel& channel = *bench.plot->GetChannel(0);
    bench.Open();
    auto& xNames = bench.Control<TiComponentEditorComboBox>("ChannelXAxisNameComboBox");
    ASSERT_EQ(xNames.Items()->Strings(0), "<Keine>");
    // Choosing the translated sentinel must store the untranslated "<None>" in the channel.
    xNames.SimulateSelect(0);
    EXPECT_EQ(channel.XAxisName(), "<None>");
    // Reloading the page maps the stored sentinel back to index 0 and shows it translated again.
    bench.Editor().UpdateChannelEdit();
    EXPECT_EQ(xNames.GetAsInteger(), 0);
    EXPECT_EQ(xNames.GetAsString(), "<Keine>");
}

// ---------------------------------------------------------------------------------------------
// The "Control" pages

TEST(PlotEditorControl, ChangesReachThePlotAtOnce)
{
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    bench.Open();
    // The title edit also sets the caption of label 0, the plot's title label.
    bench.Control<TiComponentEditorEdit>("TitleTextEdit").SetStringWithEvent("River");
    EXPECT_EQ(plot.TitleText(), "River");
    EXPECT_EQ(dynamic_cast<TiPlotLabel*>(plot.GetLabel(0))->Caption(), "River");
    bench.Control<TiComponentEditorEdit>("OuterMarginLeftEdit").SetStringWithEvent("12");
    EXPECT_EQ(plot.OuterMarginLeft(), 12);
    // The fourth entry of the gradient combo box stands for ifdRightLeft.
    bench.Control<TiComponentEditorComboBox>("BackGroundGradientDirectionComboBox").SimulateSelect(3);
    EXPECT_EQ(plot.BackGroundGradientDirection(), ifdRightLeft);
    // Text that is no number is written as 0.
    bench.Control<TiComponentEditorEdit>("UpdateFrameRateEdit").SetStringWithEvent("fast");
    EXPECT_EQ(plot.UpdateFrameRate(), 0);
}

// Loading a property file shows its values on the pages, so that a later edit on a page does
// not write the values from before the load back into the plot.
TEST(PlotEditorControl, LoadedPropertiesShowOnThePages)
{
    TempDir folder;
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    // The saved file holds top margin 21 and a background colour; the plot is then changed so the
    // load has something to bring back.
    plot.SetOuterMarginTop(21);
    plot.SetBackGroundColor(RGB(10, 20, 30));
    plot.SavePropertiesToFile(folder.Path("saved.rbs"));
    plot.SetOuterMarginTop(5);
    plot.SetBackGroundColor(clBlack);
    bench.Open();
    {
        TestHooks::TModalScript script;
        // The file dialog hook supplies the saved file's path as the user's choice.
        script.OnFileDialog = [&](TFileDialogRequest& request) {
            request.FileName = folder.Path("saved.rbs");
            return true;
        };
        auto& load = bench.Control<TiComponentEditorOpenPicker>("ControlPropertiesOpenPicker");
        bench.ShowControl(load);
        TestHooks::SendClick(load, 5, 5);
    }
    EXPECT_EQ(plot.OuterMarginTop(), 21);
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>("OuterMarginTopEdit").GetAsInteger(), 21);
    // An edit of another row must not write the page's old top margin or colour back over the
    // loaded values.
    bench.Control<TiComponentEditorEdit>("OuterMarginLeftEdit").SetStringWithEvent("9");
    EXPECT_EQ(plot.OuterMarginTop(), 21);
    EXPECT_EQ(plot.BackGroundColor(), RGB(10, 20, 30));
}

TEST(PlotEditorControl, PlotLogButtonsFollowTheLoggingState)
{
    TempDir folder;
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    bench.Open();
    // The log name edit writes to the plot and also sets the save picker's file name.
    bench.Control<TiComponentEditorEdit>("ControlLogFileNameEdit").SetStringWithEvent(folder.Path("plot.log"));
    EXPECT_EQ(plot.LogFileName(), folder.Path("plot.log"));
    EXPECT_EQ(bench.Control<TiComponentEditorSavePicker>("ControlLogFileNamePicker").FileName(),
              folder.Path("plot.log"));
    // Activating logging disables the name edit and activate button and enables deactivate, as on
    // the channel page.
    TestHooks::SendClick(bench.Control<TButton>("ControlLogActivateButton"), 5, 5);
    ASSERT_TRUE(plot.LoggingActive());
    EXPECT_FALSE(bench.Control<TControl>("ControlLogFileNameEdit").Enabled());
    EXPECT_FALSE(bench.Control<TControl>("ControlLogActivateButton").Enabled());
    EXPECT_TRUE(bench.Control<TControl>("ControlLogDeactivateButton").Enabled());
    bench.Control<TiComponentEditorEdit>("HintsPauseEdit").SetStringWithEvent("300");
    EXPECT_EQ(plot.HintsPause(), 300) << "other edits go through while the plot logs";
    TestHooks::SendClick(bench.Control<TButton>("ControlLogDeactivateButton"), 5, 5);
    EXPECT_FALSE(plot.LoggingActive());
    EXPECT_TRUE(bench.Control<TControl>("ControlLogFileNameEdit").Enabled());
}

// ---------------------------------------------------------------------------------------------
// Translation

TEST(PlotEditorTranslation, CaptionsAreTranslatedTypedTextAndNamesAreNot)
{
    TPlotEditorBench bench;
    // Each added pair maps an English caption to the German one the checks expect.
    auto add = [&](const char* from, const char* to) { bench.plot->AddTranslation(from, to); };
    add("Plot", "Diagramm");
    add("Channels", "Kanäle");
    add("Visible", "Sichtbar");
    add("Standard", "Normal");
    add("Lowered", "Vertieft");
    // A translation for the channel's name is added too, so the last check shows names are left as
    // they are.
    add("Channel 1", "Kanal 1");
    add("Delete", "Löschen");
    TiPlotEditorForm& form = bench.Open();
    EXPECT_EQ(form.Caption(), "Diagramm");
    EXPECT_EQ(form.SheetOf(TiPlotObjectKind::Channel).Caption(), "Kanäle");
    EXPECT_EQ(bench.Control<TiComponentEditorCheckBox>("ChannelVisibleCheckBox").Caption(), "Sichtbar");
    EXPECT_EQ(bench.Control<TiComponentEditorComboBox>("ChannelDataStyleComboBox").Items()->Strings(0), "Normal");
    EXPECT_EQ(bench.Control<TiComponentEditorRadioGroup>("BorderStyleRadioGroup").Items()->Strings(2), "Vertieft");
    EXPECT_EQ(bench.Control<TMenuItem>("LayoutDeleteMenuItem").Caption(), "Löschen");
    // The channel's name in its edit and in the name combo boxes stays what it is.
    EXPECT_EQ(bench.Control<TiComponentEditorEdit>("ChannelNameEdit").GetAsString(), "Channel 1");
}

// ---------------------------------------------------------------------------------------------
// The program removes an object listed before the selected one: the selection and the page
// stay on the selected object, so that one edit changes that value of it and no other.
TEST(PlotEditorChannels, ProgramDeletesAnEarlierObjectWhileALaterOneIsSelected)
{
    using K = TiPlotObjectKind;
    // Each case names the object kind, the edit showing its name and the check box whose property
    // is the one edit.
    struct Case {
        const char* Why;
        K Kind;
        const char* NameEdit;
        const char* Check;
        const char* Property;
    };
    const Case cases[] = {
        {"limits", K::Limit, "LimitNameEdit", "LimitVisibleCheckBox", "Visible"},
        {"channels", K::Channel, "ChannelNameEdit", "ChannelVisibleInLegendCheckBox", "VisibleInLegend"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        TPlotEditorBench bench;
        TiPlot& plot = *bench.plot;
        // Three objects are added so that the later ones stay after the first is deleted.
        for (int i = 0; i < 3; ++i)
            c.Kind == K::Limit ? plot.AddLimit() : plot.AddChannel();
        TiPlotEditorForm& form = bench.Open();
        auto& list = form.ListOf(c.Kind);
        bench.ShowControl(list);
        // The third list entry is selected, the object at index 2.
        list.SimulateClick(2);
        TiPlotObject* selected = plot.GetObject(c.Kind, 2);
        ASSERT_EQ(bench.Control<TiComponentEditorEdit>(c.NameEdit).GetAsString(), selected->Name());
        // The values of the selected object are taken before the deletion, all but the property
        // the check box will change.
        const std::string before = ValuesBut(*selected, c.Property);

        // The object before the selected one goes; the selected object then sits at index 1, but
        // the page must stay on it.
        c.Kind == K::Limit ? plot.DeleteLimit(0) : plot.DeleteChannel(0);
        EXPECT_EQ(form.SelectedObject(c.Kind), selected);
        EXPECT_EQ(bench.Control<TiComponentEditorEdit>(c.NameEdit).GetAsString(), selected->Name());
        // The property's state before the click, compared after the click to show it flipped.
        const bool value = FindProperty(*selected, c.Property).GetOrd() != 0;
        ClickCheckBox(bench, c.Check);
        EXPECT_NE(FindProperty(*selected, c.Property).GetOrd() != 0, value) << "the edit reached the object";
        // No other value changed, so the page did not write another object's values into the
        // selected one.
        EXPECT_EQ(ValuesBut(*selected, c.Property), before) << "and changed nothing else";
    }
}

// A name typed and committed with Enter shows in the list at once, not only once the mouse
// passes over the entry.
TEST(PlotEditorNames, RenamedEntryRepaintsAtOnce)
{
    TPlotEditorBench bench;
    // A second X axis is added and selected in the list.
    bench.plot->AddXAxis();
    TiPlotEditorForm& form = bench.Open();
    auto& list = form.ListOf(TiPlotObjectKind::XAxis);
    bench.ShowControl(list);
    list.SimulateClick(1);
    // Messages are pumped so the list is drawn before the data hook is replaced.
    TestHooks::PumpFor(50);
    std::vector<std::string> drawn;
    // The list's data handler is wrapped to record each text drawn, and put back at the end of the
    // test.
    const TiListBoxGetDataEvent listData = list.OnGetData;
    list.OnGetData = [&](int index, bool& drawColorBox, TColor& color, std::string& text) {
        listData(index, drawColorBox, color, text);
        drawn.push_back(text);
    };
    auto& name = bench.Control<TiComponentEditorEdit>("XAxisNameEdit");
    TypeInto(name, "Depth");
    TestHooks::SendKey(name, VK_RETURN);
    ASSERT_EQ(bench.plot->GetXAxis(1)->Name(), "Depth");
    // The list must be redrawn with the new name within the pump time, without the mouse moving.
    EXPECT_TRUE(TestHooks::PumpUntil([&] { return std::ranges::count(drawn, "Depth") > 0; }, 1000))
        << "the entry is drawn again with its new name";
    list.OnGetData = listData;
}

// Layout page

TEST(PlotEditorLayout, PopupItemsFollowTheBlockUnderTheMouse)
{
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    // An added table gives a block that can be deleted, besides the axis.
    plot.AddTable();
    TiPlotEditorForm& form = bench.Open();
    bench.ShowPage("LayoutTabSheet");
    TiPlotLayoutViewer& viewer = form.LayoutViewer();
    TBitmap picture;
    // Grabbing the viewer paints it and so lays out the blocks whose centres are clicked.
    TestHooks::GrabControl(viewer, picture);  // lays the blocks out

    auto centreOf = [](TiPlotObject* object) {
        const TRect r = dynamic_cast<TiPlotLayoutObject*>(object)->GetLayoutRect();
        return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    };
    struct Case {
        const char* Why;
        TiPlotObject* Object;
        bool CanDelete;
        bool CanHide;
    };
    // Each case gives the block clicked and whether its Delete and Visible items are enabled.
    const Case cases[] = {
        {"an axis can go", plot.GetXAxis(0), true, true},
        {"a table can go", plot.GetTable(0), true, true},
        {"the title label cannot go", plot.GetLabel(0), false, true},
        {"the legend stays but hides", plot.GetLegend(0), false, true},
        {"the data view neither goes nor hides", plot.GetDataView(0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        const TPoint p = centreOf(c.Object);
        TestHooks::TModalScript script;
        // The hook picks no item, so the popup only records its menu.
        script.OnPopup = [](const TestHooks::TMenuSnapshot&) -> TMenuItem* { return nullptr; };
        TestHooks::SendMouseDown(viewer, mbRight, p.X, p.Y);
        TestHooks::SendMouseUp(viewer, mbRight, p.X, p.Y);
        ASSERT_EQ(script.Popups.size(), 1u);
        const auto& items = script.Popups[0].Items;
        // The popup has nine items: the seventh is Delete, the eighth Visible, checked as the
        // object is shown, and the ninth is enabled for every block.
        ASSERT_EQ(items.size(), 9u);
        // The right click also makes the block under the mouse the form's layout object.
        EXPECT_EQ(form.LayoutObject(), c.Object);
        EXPECT_EQ(items[6].Caption, "Delete");
        EXPECT_EQ(items[6].Enabled, c.CanDelete);
        EXPECT_EQ(items[7].Enabled, c.CanHide);
        EXPECT_EQ(items[7].Checked, c.Object->Visible());
        EXPECT_TRUE(items[8].Enabled);
    }
}

TEST(PlotEditorLayout, DeleteForgetsTheBlockAndEditShowsItsPage)
{
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    plot.AddTable();
    plot.AddXAxis();
    TiPlotEditorForm& form = bench.Open();
    bench.ShowPage("LayoutTabSheet");
    // Wraps PopupOn so each step names only the block and the item.
    auto popupOn = [&](TiPlotObject* object, const char* item) { PopupOn(form, object, item); };

    popupOn(plot.GetTable(0), "Edit");
    EXPECT_EQ(EditorControl<TPageControl>(form, "PageControl").ActivePage(), &form.SheetOf(TiPlotObjectKind::Table));
    EXPECT_EQ(form.SelectedObject(TiPlotObjectKind::Table), plot.GetTable(0));

    // Edit switched to the table's page, so the layout page is shown again before the next popup.
    bench.ShowPage("LayoutTabSheet");
    const int axes = plot.XAxisCount();
    popupOn(plot.GetXAxis(1), "Delete");
    EXPECT_EQ(plot.XAxisCount(), axes - 1);
    // After Delete the form holds no layout object, since it pointed at the freed axis.
    EXPECT_EQ(form.LayoutObject(), nullptr) << "no pointer to the freed axis is kept";

    popupOn(plot.GetLegend(0), "Visible");
    EXPECT_FALSE(plot.GetLegend(0)->Visible());
    // The state of the master's axes reversal is read so its toggle can be checked either way.
    const bool reversed = bench.Master().XYAxesReverse();
    popupOn(plot.GetLegend(0), "XY-Axes Reverse");
    EXPECT_NE(bench.Master().XYAxesReverse(), reversed);
}

// "Edit" on a block shows the object's own values, as a click on its list entry does: one
// edit then changes that value of the object and no other, never writing in the values of the
// object the page showed before.
TEST(PlotEditorLayout, EditShowsTheObjectsOwnValues)
{
    using K = TiPlotObjectKind;
    struct Case {
        const char* Why;
        K Kind;
        int Index;
        const char* NameEdit;
        const char* RemoveButton;
        bool CanRemove;
        const char* Check;  // the control of the one edit, and its property
        const char* Property;
    };
    // Each case differs from what the page showed before: the second axis has Min 50, the second
    // table RowsMax 7, and the title label comes after a new label was added and selected.
    const Case cases[] = {
        {"a second X axis", K::XAxis, 1, "XAxisNameEdit", "XAxisRemoveButton", true, "XAxisVisibleCheckBox", "Visible"},
        {"a second table", K::Table, 1, "TableNameEdit", "TableRemoveButton", true, "TableVisibleCheckbox", "Visible"},
        {"the title label, after a label was added", K::Label, 0, "LabelNameEdit", "LabelRemoveButton", false,
         "LabelVisibleCheckBox", "Visible"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        TPlotEditorBench bench;
        TiPlot& plot = *bench.plot;
        plot.AddXAxis();
        FindProperty(*plot.GetXAxis(1), "Min").SetFloat(50);
        plot.AddTable();
        plot.AddTable();
        FindProperty(*plot.GetTable(1), "RowsMax").SetOrd(7);
        TiPlotEditorForm& form = bench.Open();
        bench.ShowPage("LayoutTabSheet");
        // Add Label selects the new label on its page, so Edit on the title label must switch the
        // page away from it.
        PopupOn(form, plot.GetLegend(0), "Add Label");  // the new label is selected on its page
        ASSERT_EQ(plot.GetLabelManager()->GetCount(), 2);
        TiPlotObject* object = plot.GetObject(c.Kind, c.Index);
        // The values of the object before Edit, all but the property the check box changes.
        const std::string before = ValuesBut(*object, c.Property);

        PopupOn(form, object, "Edit");
        ASSERT_EQ(form.SelectedObject(c.Kind), object);
        EXPECT_EQ(EditorControl<TPageControl>(form, "PageControl").ActivePage(), &form.SheetOf(c.Kind));
        EXPECT_EQ(bench.Control<TiComponentEditorEdit>(c.NameEdit).GetAsString(), object->Name());
        // The remove button follows the object: removable for the second axis and table, not for
        // the title label.
        EXPECT_EQ(bench.Control<TControl>(c.RemoveButton).Enabled(), c.CanRemove);

        const bool visible = object->Visible();
        // One click on the Visible check box must change only that property of the object.
        ClickCheckBox(bench, c.Check);
        EXPECT_NE(object->Visible(), visible) << "the edit reached the object";
        EXPECT_EQ(ValuesBut(*object, c.Property), before) << "and changed nothing else";
    }
}

// The master manager removes a block the popup menu was opened on: the form forgets it.
TEST(PlotEditorLayout, BlockRemovedByTheProgramIsForgotten)
{
    TPlotEditorBench bench;
    bench.plot->AddTable();
    TiPlotEditorForm& form = bench.Open();
    bench.ShowPage("LayoutTabSheet");
    TBitmap picture;
    // The viewer is painted to lay out the blocks before the click.
    TestHooks::GrabControl(form.LayoutViewer(), picture);
    const TRect r = dynamic_cast<TiPlotLayoutObject*>(bench.plot->GetTable(0))->GetLayoutRect();
    // A left click on the table block makes it the form's layout object.
    TestHooks::SendMouseDown(form.LayoutViewer(), mbLeft, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    TestHooks::SendMouseUp(form.LayoutViewer(), mbLeft, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    ASSERT_EQ(form.LayoutObject(), bench.plot->GetTable(0));
    // Deleting the table from the program must clear the layout object.
    bench.plot->DeleteTable(0);
    EXPECT_EQ(form.LayoutObject(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Stay on top

// The stay-on-top editor follows the plot on every change of its activation; what the user
// typed and did not commit yet is committed first instead of thrown away.
TEST(PlotEditorStayOnTop, ActivationCommitsTypedTextThenShowsThePlot)
{
    TPlotEditorBench bench;
    TiPlotChannel& channel = *bench.plot->GetChannel(0);
    TiPlotEditorForm& form = bench.Open();
    auto& title = bench.Control<TiComponentEditorEdit>("ChannelTitleEdit");
    bench.ShowControl(title);
    // Typed text that is not committed, then an axis added on the plot while the editor shows.
    TypeInto(title, "Typed");
    bench.plot->AddXAxis();
    // A change of activation commits the typed title first and then reloads the page from the
    // plot.
    form.ActivationChanged(false);
    EXPECT_EQ(channel.TitleText(), "Typed");
    // The combo box lists "<None>" and both X axes.
    EXPECT_EQ(bench.Control<TiComponentEditorComboBox>("ChannelXAxisNameComboBox").Items()->Count(), 3)
        << "the page lists the axis the plot got meanwhile";
}

TEST(PlotEditorStayOnTop, ClosingForgetsTheEditorAndFiresAfterClose)
{
    TPlotEditorBench bench;
    int closed = 0;
    bench.Master().OnAfterCloseEditor = [&](TObject*) { ++closed; };
    TiPlotEditorForm& form = bench.Open();
    // Closing a stay-on-top editor forgets it at once; the close event comes later, so the test
    // pumps until it fires.
    form.Close();
    EXPECT_FALSE(bench.EditorOpen());
    TestHooks::PumpUntil([&closed] { return closed > 0; }, 2000);
    EXPECT_EQ(closed, 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A plot that streams

// Sixteen channels take points all the while the editor is opened from the toolbar, walked
// through, edited (a data style change remakes a channel's point list under the stream) and
// closed again.
TEST(PlotEditorLive, EditingWhileSixteenChannelsStream)
{
    TPlotEditorBench bench;
    TiPlot& plot = *bench.plot;
    // Adding and removing must be allowed for the remove button used at the end.
    plot.SetUserCanAddRemoveChannels(true);
    while (plot.ChannelCount() < 16)
        plot.AddChannel();
    // Each channel keeps at most 2000 points in a ring buffer while the stream goes on.
    for (int c = 0; c < plot.ChannelCount(); ++c)
        plot.GetChannel(c)->SetRingBufferSize(2000);
    int x = 0;
    // Each line adds one point per channel; channel c gets y = c + sin(x × 0.01 × (c + 1)), so it
    // stays within 1 of c. A call of 40 lines adds 40 points to each channel.
    auto stream = [&](int lines) {
        for (int i = 0; i < lines; ++i, ++x)
            for (int c = 0; c < plot.ChannelCount(); ++c)
                plot.GetChannel(c)->AddXY(x, c + std::sin(x * 0.01 * (c + 1)));
        // A short pump after each batch lets the plot paint between points.
        TestHooks::PumpFor(1);
    };
    stream(300);
    ClickPropertiesButton(plot);
    ASSERT_TRUE(bench.EditorOpen());
    TiPlotEditorForm& form = bench.Editor();
    auto& list = bench.Control<TiComponentEditorListBox>("ChannelListBox");
    TestHooks::TModalScript script;
    // The colour dialog hook picks an orange colour each time the picker is clicked.
    script.OnColorDialog = [](TColorRequest& request) {
        request.Color = RGB(250, 120, 10);
        return true;
    };
    // Forty-eight steps, each adding 40 lines; the selected channel is step modulo the list count,
    // and step modulo 6 chooses the edit: title, data style, colour, statistics, ring buffer size
    // or activation.
    for (int step = 0; step < 48; ++step) {
        stream(40);
        list.SimulateClick(step % list.Count());
        switch (step % 6) {
        case 0:
            bench.Control<TiComponentEditorEdit>("ChannelTitleEdit").SetStringWithEvent("Live " + std::to_string(step));
            break;
        case 1: bench.Control<TiComponentEditorComboBox>("ChannelDataStyleComboBox").SimulateSelect(step % 4); break;
        case 2:
            TestHooks::SendClick(*bench.Control<TiComponentEditorColorPicker>("ChannelColorPicker").Button(), 5, 5);
            break;
        case 3: form.RefreshChannelStats(); break;
        case 4: bench.Control<TiComponentEditorEdit>("ChannelRingBufferSizeEdit").SetStringWithEvent("500"); break;
        case 5: form.ActivationChanged(step % 2 == 0); break;
        }
        // At steps 7, 23 and 39 the layout page is painted, at steps 15, 31 and 47 the statistics
        // page.
        if (step % 8 == 7) {
            bench.ShowPage(step % 16 == 7 ? "LayoutTabSheet" : "ChannelStatsTabSheet");
            TBitmap picture;
            TestHooks::GrabControl(form, picture);
        }
    }
    // The remove button removes the selected channel, leaving 15.
    TestHooks::SendClick(bench.Control<TiComponentEditorButton>("ChannelRemoveButton"), 5, 5);
    EXPECT_EQ(plot.ChannelCount(), 15);
    stream(100);
    form.Close();
    // The editor is closed, then the stream goes on to show the plot keeps taking points after it.
    TestHooks::PumpUntil([&bench] { return !bench.EditorOpen(); }, 2000);
    stream(100);
    EXPECT_EQ(plot.GetChannel(0)->GetCount() > 0, true);
}

// A closed stay-on-top editor goes once its closing has completed; a plot destroyed before
// then leaves it nothing to call back.
TEST(PlotEditorStayOnTop, PlotGoingBeforeTheClosedEditorIsHarmless)
{
    TForm window(nullptr);
    // The plot is made on the heap so it can be deleted while the closed editor still waits to go.
    auto* plot = new TiPlot(&window);
    plot->SetEditorFormStyle(ipfsStayOnTop);
    int closed = 0;
    plot->MasterManager().OnAfterCloseEditor = [&closed](TObject*) { ++closed; };
    plot->MasterManager().EditProperties();
    ASSERT_NE(plot->MasterManager().EditorForm(), nullptr);
    // The form is closed, but it goes only once its closing completes.
    plot->MasterManager().EditorForm()->Form().Close();
    delete plot;
    // The pump lets the closing finish after the plot is gone; the close event must not fire.
    TestHooks::PumpFor(20);
    EXPECT_EQ(closed, 0) << "the plot that would hear of it is gone";
}
