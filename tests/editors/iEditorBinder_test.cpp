// The binder's bindings from a form's table: a row that names its property binds it, in table
// order, when it lies in the page's container; and the plot editor's pages that list their
// controls that way write the properties in the product's order.

#include "editors/toolkit/iEditorBinder.h"

#include "editors/ploteditor/iPlotEditor_p.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins each binding as "Control>Property" in the span's order, so one vector comparison checks
// the names, their pairing and their order together.
std::vector<std::string> Pairs(std::span<const TiEditorBinding> bindings)
{
    std::vector<std::string> pairs;
    for (const TiEditorBinding& binding : bindings)
        pairs.push_back(std::string(binding.Control) + ">" + std::string(binding.Property));
    return pairs;
}

// Keeps only the property names, in order, since the write-order checks below care about nothing
// else.
std::vector<std::string> Properties(std::span<const TiEditorBinding> bindings)
{
    std::vector<std::string> properties;
    for (const TiEditorBinding& binding : bindings)
        properties.emplace_back(binding.Property);
    return properties;
}

TEST(EditorBinder, RowsWithinTheContainerBindInTableOrder)
{
    const std::vector<TiEditorControl> rows = Join({
        {PageControl("Pages")},
        Within("Pages", {Sheet("FirstSheet", "First"), Sheet("SecondSheet", "Second")}),
        Within("FirstSheet",
               {
                   Edit("NameEdit", "Name", At(0, 0)).Binds("Name"),
                   Label("NoteLabel", "Note", At(0, 1)),
                   Group("MarginGroup", "Margins", At(1, 0)),
               }),
        Within("SecondSheet", {CheckBox("OtherCheckBox", "Other", At(0, 0)).Binds("Other")}),
        Within("MarginGroup", {Edit("TopEdit", "Top", At(0, 0)).Binds("MarginTop")}),
        Within("FirstSheet", {FontPicker("FontPicker", "Font", At(0, 2)).Binds("Font")}),
    });
    // NameEdit and FontPicker lie in FirstSheet directly and TopEdit through MarginGroup. The
    // label has no Binds, so it gives nothing, and OtherCheckBox lies in SecondSheet. FontPicker
    // comes last because its row comes last in the table, not because of its cell.
    EXPECT_EQ(Pairs(BindingsOf(rows, "FirstSheet")),
              (std::vector<std::string>{"NameEdit>Name", "TopEdit>MarginTop", "FontPicker>Font"}));
    // Pages holds both sheets, so OtherCheckBox joins in its table place, between NameEdit and
    // TopEdit.
    EXPECT_EQ(Pairs(BindingsOf(rows, "Pages")), (std::vector<std::string>{"NameEdit>Name", "OtherCheckBox>Other",
                                                                          "TopEdit>MarginTop", "FontPicker>Font"}));
    // A container that no row names yields an empty list, not a failure.
    EXPECT_TRUE(BindingsOf(rows, "NoSuchSheet").empty());
}

TEST(PlotEditorWriteOrder, PagesListedInWriteOrderWriteTheProductsOrder)
{
    // The full list is compared, so a page whose rows are out of order, or a missing or extra
    // binding, fails here.
    EXPECT_EQ(Properties(DataCursorBindings()),
              (std::vector<std::string>{"Name", "PopupEnabled", "SnapToDataPoint", "Style", "Color", "UseChannelColor",
                                        "HintPosition", "HintShow", "HintHideOnRelease", "HintOrientationSide",
                                        "Pointer1Position", "Pointer2Position", "PointerPenWidth", "ChannelName",
                                        "ChannelAllowAll", "ChannelShowAllInLegend", "Font"}));
    EXPECT_EQ(Properties(LabelBindings()),
              (std::vector<std::string>{"Name", "Visible", "Caption", "MarginLeft", "MarginTop", "MarginRight",
                                        "MarginBottom", "Alignment", "ImageListIndex", "ImageIndex", "Font"}));
}

}  // namespace
