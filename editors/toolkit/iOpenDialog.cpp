/*
 * Runs the platform file dialog for TiOpenDialog: Execute copies the published settings into a
 * request, and on OK stores every chosen name and makes FileName the first of them.
 */
#include "editors/toolkit/iOpenDialog.h"

#include "components/iGPControls.h"
#include "platform/gui/Dialogs.h"

TiOpenDialog::TiOpenDialog(TComponent* owner) : TComponent(owner) {}

bool TiOpenDialog::Execute()
{
    m_files.clear();
    // Without a form among the owners, nothing is shown and false is returned, with the list
    // already emptied.
    if (!GetCustomFormOwner(this))
        return false;
    TFileDialogRequest request;
    request.Filter = m_filter;
    request.FilterIndex = 1;
    request.FileName = m_fileName;
    request.InitialDir = std::string(".");  // the current folder
    request.DefaultExt = m_defaultExt;
    request.PathMustExist = true;
    request.FileMustExist = m_fileMustExist;
    request.AllowMultiSelect = m_multiSelect;
    if (!ExecuteFileDialog(request))
        return false;
    m_files = request.Files;
    // When the dialog reports no list, its single file name becomes the only entry.
    if (m_files.empty())
        m_files.push_back(request.FileName);
    // Without multi-select only the first name is kept, so Files() holds exactly one.
    if (!m_multiSelect)
        m_files.resize(1);
    m_fileName = m_files.front();
    return true;
}

PRAVIX_PUBLISH(TiOpenDialog, Prop("FileName", &TiOpenDialog::FileName, &TiOpenDialog::SetFileName),
               Prop("Filter", &TiOpenDialog::Filter, &TiOpenDialog::SetFilter),
               Prop("DefaultExt", &TiOpenDialog::DefaultExt, &TiOpenDialog::SetDefaultExt),
               Prop("FileMustExist", &TiOpenDialog::FileMustExist, &TiOpenDialog::SetFileMustExist).Default(false))
