// The "Data View" page: the data view selected on its hidden list, its grid and its custom
// grid lines.

#include "editors/ploteditor/iPlotEditor.h"

#include "editors/ploteditor/iPlotEditor_p.h"

namespace {

// In the order the page writes them.
constexpr TiEditorBinding kDataViewBindings[] = {
    {"DataViewNameEdit", "Name"},
    {"DataViewEnabledCheckBox", "Enabled"},
    {"DataViewPopupEnabledCheckBox", "PopupEnabled"},
    {"DataViewLayerEdit", "Layer"},
    {"DataViewBackGroundTransparentCheckBox", "BackgroundTransparent"},
    {"DataViewBackgroundColorPicker", "BackgroundColor"},
    {"DataViewGridShow", "GridShow"},
    {"DataViewGridXAxisNameComboBox", "GridXAxisName"},
    {"DataViewGridYAxisNameComboBox", "GridYAxisName"},
    {"DataViewAxesControlEnabledCheckBox", "AxesControlEnabled"},
    {"DataViewAxesControlAllowInSelectModeCheckBox", "AxesControlAllowInSelectMode"},
    {"DataViewAxesControlMouseStyleComboBox", "AxesControlMouseStyle"},
    {"DataViewAxesControlWheelStyleComboBox", "AxesControlWheelStyle"},
    {"DataViewGridLineColorPicker", "GridLineColor"},
    {"DataViewGridLineShowLeft", "GridLineShowLeft"},
    {"DataViewGridLineShowRight", "GridLineShowRight"},
    {"DataViewGridLineShowTop", "GridLineShowTop"},
    {"DataViewGridLineShowBottom", "GridLineShowBottom"},
    {"DataViewGridLineShowXMajorsCheckBox", "GridLineShowXMajors"},
    {"DataViewGridLineShowXMinorsCheckBox", "GridLineShowXMinors"},
    {"DataViewGridLineShowYMajorsCheckBox", "GridLineShowYMajors"},
    {"DataViewGridLineShowYMinorsCheckBox", "GridLineShowYMinors"},
    {"DataViewGridLineMajorStyleComboBox", "GridLineMajorStyle"},
    {"DataViewGridLineMinorStyleComboBox", "GridLineMinorStyle"},
    // The custom grid lines, each on its inner page.
    {"DataViewGridLineXMajorCustomCheckBox", "GridLineXMajorCustom"},
    {"DataViewGridLineXMajorColorColorPicker", "GridLineXMajorColor"},
    {"DataViewGridLineXMajorWidthEdit", "GridLineXMajorWidth"},
    {"DataViewGridLineXMajorStyleComboBox", "GridLineXMajorStyle"},
    {"DataViewGridLineXMinorCustomCheckBox", "GridLineXMinorCustom"},
    {"DataViewGridLineXMinorColorColorPicker", "GridLineXMinorColor"},
    {"DataViewGridLineXMinorWidthEdit", "GridLineXMinorWidth"},
    {"DataViewGridLineXMinorStyleComboBox", "GridLineXMinorStyle"},
    {"DataViewGridLineYMajorCustomCheckBox", "GridLineYMajorCustom"},
    {"DataViewGridLineYMajorColorColorPicker", "GridLineYMajorColor"},
    {"DataViewGridLineYMajorWidthEdit", "GridLineYMajorWidth"},
    {"DataViewGridLineYMajorStyleComboBox", "GridLineYMajorStyle"},
    {"DataViewGridLineYMinorCustomCheckBox", "GridLineYMinorCustom"},
    {"DataViewGridLineYMinorColorColorPicker", "GridLineYMinorColor"},
    {"DataViewGridLineYMinorWidthEdit", "GridLineYMinorWidth"},
    {"DataViewGridLineYMinorStyleComboBox", "GridLineYMinorStyle"},
};

}  // namespace

// Hands out the static table above, so the span stays valid for the program's lifetime.
std::span<const TiEditorBinding> DataViewBindings() { return kDataViewBindings; }

// Every bound data view control commits through DataViewChange. The two grid axis combo boxes get
// the data view's own drop-down fills instead of the shared X and Y axis fills that the channel
// and limit pages use.
void TiPlotEditorForm::WireDataViewPage()
{
    // Any edit of a bound control writes the whole data view page back.
    WireBoundControls(*this, DataViewBindings(), TNotifyEvent::Bind(this, &TiPlotEditorForm::DataViewChange));
    // Fills the grid's X axis choices when the list opens, so axes added since the page was shown
    // are offered.
    EditorControl<TiComponentEditorComboBox>(*this, "DataViewGridXAxisNameComboBox").OnDropDown =
        TNotifyEvent::Bind(this, &TiPlotEditorForm::DataViewGridXAxisNameComboBoxDropDown);
    EditorControl<TiComponentEditorComboBox>(*this, "DataViewGridYAxisNameComboBox").OnDropDown =
        TNotifyEvent::Bind(this, &TiPlotEditorForm::DataViewGridYAxisNameComboBoxDropDown);
}

// The update shows the data view's own names after the fill, so the fill keeps nothing of
// what the combo boxes showed before.
void TiPlotEditorForm::DataViewChange(TObject*)
{
    // Everything is shown again only when WritePage returns an object; when it does not, no page
    // is refreshed.
    if (WritePage(TiPlotObjectKind::DataView))
        UpdateAll();
}
