/*
 * Builds the add-scheme dialog from a form description stored as a program resource and keeps its
 * SchemeName edit, which callers fill before showing the dialog and read afterwards.
 */
#include "editors/componentform/iComponentEditorThemePanelAddDialog.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Resources.h"
#include "platform/gui/StdCtrls.h"

PRAVIX_PUBLISH(TiComponentEditorThemePanelAddDialogForm)

TiComponentEditorThemePanelAddDialogForm::TiComponentEditorThemePanelAddDialogForm(TComponent* owner) : TForm(owner)
{
    std::string description;
    if (!ReadResource("iComponentEditorThemePanelAddDialog", description))
        throw Exception("The form description iComponentEditorThemePanelAddDialog is missing from the program.");
    ReadDescription(description);
    m_schemeName = FindControl<TEdit>("SchemeName");
}
