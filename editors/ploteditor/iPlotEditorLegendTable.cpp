// The legend and table pages: what their controls edit, and how each page ends a write-back.
// A legend edit changes the space the legend takes, so every page is shown again; a table
// edit touches nothing the other pages show, so the table page refreshes nothing.

#include "editors/ploteditor/iPlotEditor.h"

#include "editors/ploteditor/iPlotEditor_p.h"

namespace {

// Control name and property name pairs for the legend page, in the order the page writes them.
constexpr TiEditorBinding kLegendBindings[] = {
    {"LegendNameEdit", "Name"},
    {"LegendVisibleCheckbox", "Visible"},
    {"LegendEnabledCheckbox", "Enabled"},
    {"LegendPopupEnabledCheckbox", "PopupEnabled"},
    {"LegendTopMarginEdit", "MarginTop"},
    {"LegendBottomMarginEdit", "MarginBottom"},
    {"LegendLeftMarginEdit", "MarginLeft"},
    {"LegendRightMarginEdit", "MarginRight"},
    {"LegendChannelNameMaxWidthEdit", "ChannelNameMaxWidth"},
    {"LegendChannelNameColorStyleComboBox", "ChannelNameColorStyle"},
    {"LegendLineColumnWidthEdit", "LineColumnWidth"},
    {"LegendLineColumnHeightEdit", "LineColumnHeight"},
    {"LegendColumnSpacingEdit", "ColumnSpacing"},
    {"LegendBackGroundTransparentCheckBox", "BackGroundTransparent"},
    {"LegendBackgroundColorPicker", "BackGroundColor"},
    {"LegendSelectedItemColorPicker", "SelectedItemBackGroundColor"},
    {"LegendShowLineCheckbox", "ShowColumnLine"},
    {"LegendShowMarkerCheckbox", "ShowColumnMarker"},
    {"LegendShowXAxisTitleCheckbox", "ShowColumnXAxisTitle"},
    {"LegendShowYAxisTitleCheckbox", "ShowColumnYAxisTitle"},
    {"LegendShowXValueCheckbox", "ShowColumnXValue"},
    {"LegendShowYValueCheckbox", "ShowColumnYValue"},
    {"LegendShowYMaxCheckbox", "ShowColumnYMax"},
    {"LegendShowYMinCheckbox", "ShowColumnYMin"},
    {"LegendShowYMeanCheckbox", "ShowColumnYMean"},
    {"LegendWrapColDesiredCountEdit", "WrapColDesiredCount"},
    {"LegendWrapColAutoCountEnabledCheckBox", "WrapColAutoCountEnabled"},
    {"LegendWrapColAutoCountMaxEdit", "WrapColAutoCountMax"},
    {"LegendWrapColSpacingMinEdit", "WrapColSpacingMin"},
    {"LegendWrapColSpacingAutoCheckBox", "WrapColSpacingAuto"},
    {"LegendWrapRowDesiredCountEdit", "WrapRowDesiredCount"},
    {"LegendWrapRowAutoCountEnabledCheckBox", "WrapRowAutoCountEnabled"},
    {"LegendWrapRowAutoCountMaxEdit", "WrapRowAutoCountMax"},
    {"LegendWrapRowSpacingMinEdit", "WrapRowSpacingMin"},
    {"LegendWrapRowSpacingAutoCheckBox", "WrapRowSpacingAuto"},
    {"LegendColumnTitlesVisibleCheckbox", "ColumnTitlesVisible"},
    {"LegendFontPicker", "Font"},
    {"LegendSelectedItemFontPicker", "SelectedItemFont"},
    {"LegendColumnTitlesFontPicker", "ColumnTitlesFont"},
};

// Control name and property name pairs for the table page; as with the legend, each control edits
// the named property of the selected table.
constexpr TiEditorBinding kTableBindings[] = {
    {"TableNameEdit", "Name"},
    {"TableVisibleCheckbox", "Visible"},
    {"TableEnabledCheckbox", "Enabled"},
    {"TablePopupEnabledCheckbox", "PopupEnabled"},
    {"TableTopMarginEdit", "MarginTop"},
    {"TableLeftMarginEdit", "MarginLeft"},
    {"TableRightMarginEdit", "MarginRight"},
    {"TableBottomMarginEdit", "MarginBottom"},
    {"TableColumnSpacingEdit", "ColumnSpacing"},
    {"TableRowSpacingEdit", "RowSpacing"},
    {"TableRowsMaxEdit", "RowsMax"},
    {"TableColumnTitlesVisibleCheckBox", "ColumnTitlesVisible"},
    {"TableGridLinesShowCheckBox", "GridLinesShow"},
    {"TableGridLinesColorPicker", "GridLinesColor"},
    {"TableStartPercentEdit", "StartPercent"},
    {"TableStopPercentEdit", "StopPercent"},
    {"TableGridBackGroundTransparentCheckBox", "GridBackGroundTransparent"},
    {"TableGridBackgroundColorPicker", "GridBackGroundColor"},
    {"TableDataFontPicker", "DataFont"},
    {"TableColumnTitlesFontPicker", "ColumnTitlesFont"},
};

}  // namespace

// A span over the static table, valid for the program's lifetime.
std::span<const TiEditorBinding> LegendBindings() { return kLegendBindings; }

std::span<const TiEditorBinding> TableBindings() { return kTableBindings; }

// Every bound legend control commits through LegendChange and every bound table control through
// TableChange, so an edit on either page writes back only that page's object.
void TiPlotEditorForm::WireLegendTablePages()
{
    WireBoundControls(*this, LegendBindings(), TNotifyEvent::Bind(this, &TiPlotEditorForm::LegendChange));
    WireBoundControls(*this, TableBindings(), TNotifyEvent::Bind(this, &TiPlotEditorForm::TableChange));
}

void TiPlotEditorForm::LegendChange(TObject*)
{
    // All pages are shown again only when WritePage returns an object; a failed write refreshes
    // nothing.
    if (WritePage(TiPlotObjectKind::Legend))
        UpdateAll();
}

// WritePage's result is not used, so a table write ends without any page being shown again.
void TiPlotEditorForm::TableChange(TObject*) { WritePage(TiPlotObjectKind::Table); }
