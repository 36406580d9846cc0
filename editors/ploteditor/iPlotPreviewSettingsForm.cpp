/*
 * Builds the print-settings dialog from the iPlotPreviewSettingsForm resource and throws when the
 * program lacks that resource; the preview fills the controls and reads them back.
 */
#include "editors/ploteditor/iPlotPreviewSettingsForm.h"

#include "editors/toolkit/iEditorBasicComponents.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Resources.h"

TiPlotPreviewSettingsForm::TiPlotPreviewSettingsForm(TComponent* owner) : TForm(owner)
{
    std::string text;
    if (!ReadResource("iPlotPreviewSettingsForm", text))
        throw Exception("The form description iPlotPreviewSettingsForm is missing from the program.");
    ReadDescription(text);
}

PRAVIX_PUBLISH(TiPlotPreviewSettingsForm)
