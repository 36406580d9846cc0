/*
 * Implements the copy-based editor form and the bar with its OK, Cancel and Apply buttons.
 * SetupEditor fills the form's controls from the edited component and, when a theme panel is
 * present, the preview instance from the form. SetModified copies the form into the preview on
 * each call and refreshes Apply, and only ApplyChanges writes the controls into the component. A
 * button panel owned by the form stores itself in the form's m_buttonPanel when constructed and
 * clears that field when destroyed, and its clicks go back to OkClicked, CancelClicked and
 * ApplyClicked. Notification drops each stored pointer when that component is removed.
 */
#include "editors/componentform/iComponentEditorForm.h"

#include "components/iGPControls.h"
#include "components/iVCLComponent.h"
#include "editors/opc/iOPCBrowserPanel.h"
#include "platform/canvas/Graphics.h"
#include "platform/core/Assert.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"

// ---------------------------------------------------------------------------------------------
// TiComponentEditorForm

TiComponentEditorForm::TiComponentEditorForm(TComponent* owner, std::string_view description)
    : TiCustomEditorForm(owner)
{
    // The description is read before the loop below, which only sees the components that exist
    // once reading is done.
    ReadDescription(description);
    SetBorderStyle(bsDialog);
    // A radio group never grows wider than the form description made it.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* radio = dynamic_cast<TiComponentEditorRadioGroup*>(Components(i)))
            radio->Constraints()->SetMaxWidth(radio->Width());
    SetAutoScroll(false);
    SetPosition(poScreenCenter);
    // m_modified is still false here, so a button panel registered while the description was read
    // starts with Apply disabled.
    UpdateButtons();
}

void TiComponentEditorForm::Loaded()
{
    TiCustomEditorForm::Loaded();
    // If a component has this name but does not implement the link interface, the cast yields null
    // and every theme step below is skipped.
    m_themePanel = dynamic_cast<TiComponentEditorThemePanelLink*>(FindComponent("iComponentEditorThemePanel"));
    if (m_themePanel)
        m_themePanel->SetOnAcceptChanges(TNotifyEvent::Bind(this, &TiComponentEditorForm::ThemePanelAcceptChanges));
    // At design time each page control keeps its stored page. At run time each one opens on its
    // first page.
    if (IsDesigning())
        return;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* pages = dynamic_cast<TPageControl*>(Components(i)); pages && pages->PageCount() > 0)
            pages->SetActivePageIndex(0);
}

void TiComponentEditorForm::UserChange() { SetModified(true); }

void TiComponentEditorForm::SetupEditor()
{
    // SetupTheme runs first because it creates the preview that the copy below fills. It also
    // reads m_component's size, so SetComponent must have been called before SetupEditor.
    SetupTheme();
    CopyPropertiesToForm(m_component);
    if (m_previewInstance) {
        CopyPropertiesToComponent(m_previewInstance);
        // The preview keeps its own position but takes the edited component's current size.
        m_previewInstance->SetBounds(m_previewInstance->Left(), m_previewInstance->Top(), m_component->Width(),
                                     m_component->Height());
    }
}

void TiComponentEditorForm::SetupTheme()
{
    if (!m_themePanel)
        return;
    // The preview is created only on the first setup. Later calls, such as the one ApplyClicked
    // makes, only reset the panel's selection.
    if (!m_previewInstance) {
        CreateThemeInstance();
        // A concrete CreateThemeInstance must call SetPreviewInstance. Without it, the SetBounds
        // call below would dereference null.
        PRAVIX_ASSERT(m_previewInstance, "CreateThemeInstance gives the form its preview instance");
        m_previewInstance->SetBounds(m_previewInstance->Left(), m_previewInstance->Top(), m_component->Width(),
                                     m_component->Height());
        // The preview shows the settings but takes no input, its children neither.
        iSetDesigning(m_previewInstance);
        m_previewInstance->SetVisible(true);
        m_themePanel->SetiComponentPreview(m_previewInstance);
    }
    m_themePanel->ResetThemePanel();
}

void TiComponentEditorForm::ThemePanelAcceptChanges(TObject*)
{
    // The accepted scheme was written into the preview, so the form is refilled from the preview.
    // SetModified(true) then copies the form back into the preview and enables Apply.
    CopyPropertiesToForm(m_previewInstance);
    SetModified(true);
}

void TiComponentEditorForm::SetModified(bool value)
{
    m_modified = value;
    // This happens for false as well as true, so the preview follows the form on every change of
    // the flag.
    if (m_previewInstance)
        CopyPropertiesToComponent(m_previewInstance);
    UpdateButtons();
}

void TiComponentEditorForm::ApplyChanges() { CopyPropertiesToComponent(m_component); }

void TiComponentEditorForm::ApplyClicked()
{
    // After the write, SetupEditor refills the form from the component, so the form shows what the
    // component actually took before the modified flag is cleared.
    ApplyChanges();
    SetupEditor();
    m_applied = true;
    SetModified(false);
    UpdateButtons();
}

void TiComponentEditorForm::OkClicked()
{
    // An unmodified OK leaves the component untouched. m_applied then stays as any earlier Apply
    // left it, so Applied() reports whether the component was changed at all during the session.
    if (m_modified) {
        ApplyChanges();
        m_applied = true;
    }
    SetModalResult(mrOk);
}

// Cancel does not undo changes already written by an earlier Apply.
void TiComponentEditorForm::CancelClicked() { SetModalResult(mrCancel); }

void TiComponentEditorForm::DisableAllEditControlsStartingWith(const std::string& prefix)
{
    ::DisableAllEditControlsStartingWith(this, prefix);
}

void TiComponentEditorForm::EnableAllEditControlsStartingWith(const std::string& prefix)
{
    ::EnableAllEditControlsStartingWith(this, prefix);
}

void TiComponentEditorForm::UpLoadOPCProperties(TiVCLComponent* component, TiOPCBrowserPanel* panel)
{
    // The panel is emptied first, so each AddItem appends at index i and the setters that follow
    // address that new entry.
    panel->RemoveAllItems();
    for (int i = 0; i < component->OPCItemCount(); ++i) {
        const TiOPCItem& item = *component->GetOPCItem(i);
        panel->AddItem();
        panel->SetPropertyName(i, item.PropertyName());
        panel->SetGroupName(i, item.GroupName());
        panel->SetComputerName(i, item.ComputerName());
        panel->SetServerName(i, item.ServerName());
        panel->SetItemName(i, item.ItemName());
        panel->SetScalar(i, item.Scalar());
        panel->SetOffset(i, item.Offset());
        panel->SetUpdateRate(i, item.UpdateRate());
        panel->SetAutoConnect(i, item.AutoConnect());
        panel->SetAutoError(i, item.AutoError());
    }
    // The panel gets the component only after its item list is complete.
    panel->SetComponent(component);
    panel->UpdateItemEdit();
}

void TiComponentEditorForm::DownLoadOPCProperties(TiVCLComponent* component, TiOPCBrowserPanel* panel)
{
    // The component's items are replaced outright. Each new item's index comes from OPCAddItem
    // instead of assuming it equals i.
    component->OPCRemoveAllItems();
    for (int i = 0; i < panel->ItemCount(); ++i) {
        TiOPCItem& item = *component->GetOPCItem(component->OPCAddItem());
        item.SetPropertyName(panel->GetPropertyName(i));
        item.SetGroupName(panel->GetGroupName(i));
        item.SetComputerName(panel->GetComputerName(i));
        item.SetServerName(panel->GetServerName(i));
        item.SetItemName(panel->GetItemName(i));
        item.SetScalar(panel->GetScalar(i));
        item.SetOffset(panel->GetOffset(i));
        item.SetUpdateRate(panel->GetUpdateRate(i));
        item.SetAutoConnect(panel->GetAutoConnect(i));
        item.SetAutoError(panel->GetAutoError(i));
        // Loaded is called only after every field of the item is set.
        item.Loaded();
    }
}

void TiComponentEditorForm::UpdateButtons()
{
    if (m_buttonPanel)
        m_buttonPanel->UpdateButtons();
}

void TiComponentEditorForm::Notification(TComponent* component, TOperation operation)
{
    TiCustomEditorForm::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == m_buttonPanel)
        m_buttonPanel = nullptr;
    if (component == m_previewInstance)
        m_previewInstance = nullptr;
    if (component == m_component)
        m_component = nullptr;
    // m_themePanel is held through the interface, so it is cast to TComponent* to compare it with
    // the removed component.
    if (component == dynamic_cast<TComponent*>(m_themePanel))
        m_themePanel = nullptr;
}

PRAVIX_PUBLISH(TiComponentEditorForm)

// ---------------------------------------------------------------------------------------------
// TiComponentEditorButtonPanel

namespace {

// Gap in pixels between neighbouring buttons and between the Apply button and the right edge.
constexpr int kButtonGap = 10;

}  // namespace

TiComponentEditorButtonPanel::TiComponentEditorButtonPanel(TComponent* owner) : TCustomControl(owner)
{
    // Form() casts the owner, so with an owner that is no editor form, the panel registers nowhere
    // and its clicks do nothing.
    if (TiComponentEditorForm* form = Form())
        form->m_buttonPanel = this;
    SetHeight(37);
    SetColor(clBtnFace);
    SetAlign(alBottom);
    SetCaption(" ");
    m_okButton = AddButton("&OK", &TiComponentEditorButtonPanel::OkButtonClick);
    m_cancelButton = AddButton("&Cancel", &TiComponentEditorButtonPanel::CancelButtonClick);
    m_cancelButton->SetModalResult(mrCancel);
    m_applyButton = AddButton("&Apply", &TiComponentEditorButtonPanel::ApplyButtonClick);
    // Resize skips the layout until this flag is set, so resizes triggered by SetHeight or
    // SetAlign above never touch buttons that do not exist yet.
    m_created = true;
    Resize();
}

TiComponentEditorButtonPanel::~TiComponentEditorButtonPanel()
{
    // The field is cleared only while it still points at this panel, so a panel registered later
    // is not lost.
    if (TiComponentEditorForm* form = Form(); form && form->m_buttonPanel == this)
        form->m_buttonPanel = nullptr;
}

TButton* TiComponentEditorButtonPanel::AddButton(const char* caption,
                                                 void (TiComponentEditorButtonPanel::*click)(TObject*))
{
    auto* button = new TButton(this);
    button->SetParent(this);
    // The buttons are 25 pixels high, placed 8 pixels from the top of the 37-pixel bar, which
    // leaves 4 pixels below them.
    button->SetBounds(0, 8, 70, 25);
    button->SetCaption(caption);
    button->OnClick = TNotifyEvent::Bind(this, click);
    return button;
}

TiComponentEditorForm* TiComponentEditorButtonPanel::Form() const
{
    return dynamic_cast<TiComponentEditorForm*>(Owner());
}

void TiComponentEditorButtonPanel::OkButtonClick(TObject*)
{
    if (TiComponentEditorForm* form = Form())
        form->OkClicked();
}

void TiComponentEditorButtonPanel::CancelButtonClick(TObject*)
{
    if (TiComponentEditorForm* form = Form())
        form->CancelClicked();
}

void TiComponentEditorButtonPanel::ApplyButtonClick(TObject*)
{
    if (TiComponentEditorForm* form = Form())
        form->ApplyClicked();
}

void TiComponentEditorButtonPanel::UpdateButtons()
{
    if (TiComponentEditorForm* form = Form())
        m_applyButton->SetEnabled(form->Modified());
}

// The panel shows its colour behind its children.
void TiComponentEditorButtonPanel::Paint()
{
    Canvas()->Brush().SetColor(Color());
    Canvas()->FillRect(ClientRect());
}

// A panel read with its form gets its width from the form's alignment while it is loading,
// when no Resize runs.
void TiComponentEditorButtonPanel::Loaded()
{
    TCustomControl::Loaded();
    Resize();
}

void TiComponentEditorButtonPanel::Resize()
{
    TCustomControl::Resize();
    if (!m_created)
        return;
    // The buttons are placed from right to left. With Width 400 and 70-pixel buttons, Apply's left
    // edge is 400-70-10=320, Cancel's is 320-70-10=240 and OK's is 240-70-10=160.
    m_applyButton->SetLeft(Width() - m_applyButton->Width() - kButtonGap);
    m_cancelButton->SetLeft(m_applyButton->Left() - m_cancelButton->Width() - kButtonGap);
    m_okButton->SetLeft(m_cancelButton->Left() - m_okButton->Width() - kButtonGap);
}

PRAVIX_PUBLISH(TiComponentEditorButtonPanel)
