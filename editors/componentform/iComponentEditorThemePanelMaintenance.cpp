/*
 * Lets the user reorder the schemes of each scheme row. SetThemePanel fills the left list with the
 * panel's first SchemeCount rows, and each entry carries that row's own TStringList; it then
 * copies row 0's entries into the right list. m_lastCategory remembers which row the right list
 * shows. When another row is clicked, and when OK is clicked, StoreShownOrder copies the right
 * list's entries back into that row. CopyEntries moves names and object pointers only, so both
 * lists point at the panel's scheme objects. Cleaning empties both lists before the panel frees
 * and re-reads its schemes.
 */
#include "editors/componentform/iComponentEditorThemePanelMaintenance.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Resources.h"
#include "platform/gui/Dialogs.h"

PRAVIX_PUBLISH(TiComponentEditorThemePanelMaintenanceForm)

namespace {

// Entries (names with their objects) of `from` replace those of `to`; objects are not freed.
void CopyEntries(const TStrings& from, TStrings& to)
{
    // Only a TStringList has an ownership switch. It is turned off around Clear so the old
    // entries' schemes, which are the same objects being copied back in, are not freed; the former
    // setting is restored afterwards.
    auto* owning = dynamic_cast<TStringList*>(&to);
    const bool owns = owning && owning->OwnsObjects();
    if (owning)
        owning->SetOwnsObjects(false);
    to.Clear();
    for (int i = 0; i < from.Count(); ++i)
        to.AddObject(from.Get(i), from.GetObject(i));
    if (owning)
        owning->SetOwnsObjects(owns);
}

}  // namespace

TiComponentEditorThemePanelMaintenanceForm::TiComponentEditorThemePanelMaintenanceForm(TComponent* owner) : TForm(owner)
{
    std::string description;
    if (!ReadResource("iComponentEditorThemePanelMaintenance", description))
        throw Exception("The form description iComponentEditorThemePanelMaintenance is missing from the program.");
    ReadDescription(description);
    m_pageControl = FindControl<TiComponentEditorPageControl>("PageControl");
    m_themeListBox = FindControl<TiComponentEditorListBox>("FThemeListBox");
    m_reorderListBox = FindControl<TiComponentEditorListBox>("FReorderListBox");
    m_themeListBox->OnClick = TNotifyEvent::Bind(this, &TiComponentEditorThemePanelMaintenanceForm::FThemeListBoxClick);
    m_themeListBox->OnGetData =
        TiListBoxGetDataEvent::Bind(this, &TiComponentEditorThemePanelMaintenanceForm::FThemeListBoxGetData);
    m_reorderListBox->OnGetData =
        TiListBoxGetDataEvent::Bind(this, &TiComponentEditorThemePanelMaintenanceForm::ReorderListBoxGetData);
    FindControl<TControl>("iComponentEditorButton1")->OnClick =
        TNotifyEvent::Bind(this, &TiComponentEditorThemePanelMaintenanceForm::iComponentEditorButton1Click);
    FindControl<TControl>("CleanAllSchemesButton")->OnClick =
        TNotifyEvent::Bind(this, &TiComponentEditorThemePanelMaintenanceForm::CleanAllSchemesButtonClick);
    // The form starts on its first page, whatever page the stored description left active.
    m_pageControl->SetActivePageIndex(0);
}

void TiComponentEditorThemePanelMaintenanceForm::SetThemePanel(TiThemeSchemesOwner* panel)
{
    m_panel = panel;
    TiThemeSchemes& schemes = panel->Schemes();
    TStrings& categories = *m_themeListBox->Items();
    categories.Clear();
    for (int row = 0; row < panel->SchemeCount(); ++row)
        categories.AddObject(schemes.Row(row).Title, schemes.Row(row).List.get());
    // -1 means no row is shown, and StoreShownOrder then does nothing. For example, SchemeCount 2
    // gives entries 0 and 1 and selects 0; SchemeCount 0 gives -1.
    m_lastCategory = categories.Count() > 0 ? 0 : -1;
    m_themeListBox->SetItemIndex(m_lastCategory);
    // Cleared even when no row follows, so entries left from an earlier panel are not kept.
    m_reorderListBox->Items()->Clear();
    if (m_lastCategory >= 0)
        CopyEntries(*schemes.Row(0).List, *m_reorderListBox->Items());
}

void TiComponentEditorThemePanelMaintenanceForm::StoreShownOrder()
{
    // Nothing to write back before any row is shown, or after cleaning.
    if (m_lastCategory < 0)
        return;
    // The cast holds because SetThemePanel stored only TStringList objects as the entries'
    // objects.
    auto* list = static_cast<TStringList*>(m_themeListBox->Items()->GetObject(m_lastCategory));
    CopyEntries(*m_reorderListBox->Items(), *list);
}

void TiComponentEditorThemePanelMaintenanceForm::FThemeListBoxClick(TObject*)
{
    const int selected = m_themeListBox->ItemIndex();
    // A click that selects no entry leaves both the right list and the remembered row as they are.
    if (selected < 0)
        return;
    // The shown order must be stored before the right list is overwritten, or the reordering of
    // the row being left is lost. Clicking the row already shown stores its order and shows it
    // again unchanged.
    StoreShownOrder();
    CopyEntries(*static_cast<TStringList*>(m_themeListBox->Items()->GetObject(selected)), *m_reorderListBox->Items());
    // Updated only after the copy, so the next StoreShownOrder writes to the row now shown.
    m_lastCategory = selected;
}

// Only the shown row needs storing here; each row shown earlier was written back when another row
// was clicked.
void TiComponentEditorThemePanelMaintenanceForm::iComponentEditorButton1Click(TObject*) { StoreShownOrder(); }

void TiComponentEditorThemePanelMaintenanceForm::CleanAllSchemesButtonClick(TObject*)
{
    // Only an explicit No cancels; any other answer goes on to clean.
    if (MessageDlg("Are you sure you want to clean all schemes of missing/erroneous properties?", mtWarning,
                   {mbYes, mbNo}) == mrNo)
        return;
    // Cleaning frees and re-reads the panel's schemes: the lists here let go of them first.
    m_reorderListBox->Items()->Clear();
    m_themeListBox->Items()->Clear();
    // With -1, a later OK or row click stores nothing into the freed lists.
    m_lastCategory = -1;
    m_panel->CleanAllSchemes();
    // The form closes with mrCancel, so a caller that acts only on mrOk does not treat cleaning as
    // an OK.
    SetModalResult(mrCancel);
}

void TiComponentEditorThemePanelMaintenanceForm::FThemeListBoxGetData(int index, bool& drawColorBox, TColor& color,
                                                                      std::string& text)
{
    drawColorBox = true;
    // Every row entry draws the same blue box; only the scheme list colours by kind.
    color = clBlue;
    text = m_themeListBox->Items()->Get(index);
}

void TiComponentEditorThemePanelMaintenanceForm::ReorderListBoxGetData(int index, bool& drawColorBox, TColor& color,
                                                                       std::string& text)
{
    const TObject* scheme = m_reorderListBox->Items()->GetObject(index);
    const bool user = IsUserScheme(scheme);
    drawColorBox = true;
    color = user ? clBlue : clRed;
    // A predefined scheme shows a fixed text with a red box instead of its name; user schemes show
    // their name in blue.
    text = user ? m_reorderListBox->Items()->Get(index) : "Pravix Scheme Type Locked";
}
