// The "ToolBar" page: the toolbar selected on its hidden list, and which buttons it shows.

#include "editors/ploteditor/iPlotEditor.h"

#include "editors/ploteditor/iPlotEditor_p.h"

namespace {

// In the order the page writes them.
constexpr TiEditorBinding kToolBarBindings[] = {
    {"ToolBarNameEdit", "Name"},
    {"ToolBarVisibleCheckBox", "Visible"},
    {"ToolBarEnabledCheckBox", "Enabled"},
    {"ToolBarPopupEnabledCheckBox", "PopupEnabled"},
    {"ToolBarFlatBorderCheckBox", "FlatBorder"},
    {"ToolBarFlatButtonsCheckBox", "FlatButtons"},
    {"ToolBarSmallButtonsCheckBox", "SmallButtons"},
    {"ToolBarShowResumeButtonCheckBox", "ShowResumeButton"},
    {"ToolBarShowPauseButtonCheckBox", "ShowPauseButton"},
    {"ToolBarShowAxesModeButtonsCheckBox", "ShowAxesModeButtons"},
    {"ToolBarShowZoomInOutButtonsCheckBox", "ShowZoomInOutButtons"},
    {"ToolBarShowSelectButtonCheckBox", "ShowSelectButton"},
    {"ToolBarShowZoomBoxButtonCheckBox", "ShowZoomBoxButton"},
    {"ToolBarShowCursorButtonCheckBox", "ShowCursorButton"},
    {"ToolBarShowEditButtonCheckBox", "ShowEditButton"},
    {"ToolBarShowCopyButtonCheckBox", "ShowCopyButton"},
    {"ToolBarShowSaveButtonCheckBox", "ShowSaveButton"},
    {"ToolBarShowPrintButtonCheckBox", "ShowPrintButton"},
    {"ToolBarShowPreviewButtonCheckBox", "ShowPreviewButton"},
    {"ToolBarZoomInOutFactorEdit", "ZoomInOutFactor"},
};

}  // namespace

// Hands out the whole table as a span over the static array, in the order the page writes its
// properties; no rows are copied per call.
std::span<const TiEditorBinding> ToolBarBindings() { return kToolBarBindings; }

void TiPlotEditorForm::WireToolBarPage()
{
    // Passes the page's table and one notify event bound to this form's ToolBarChange to
    // WireBoundControls; the page defines no other change handler.
    WireBoundControls(*this, ToolBarBindings(), TNotifyEvent::Bind(this, &TiPlotEditorForm::ToolBarChange));
}

void TiPlotEditorForm::ToolBarChange(TObject*)
{
    // UpdateAll runs only when WritePage for the toolbar kind returns true; a false result ends
    // the handler without calling it.
    if (WritePage(TiPlotObjectKind::ToolBar))
        UpdateAll();
}
