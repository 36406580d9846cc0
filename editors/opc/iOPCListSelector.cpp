/*
 * Holds the list, OK button, pictures and current choice that the group, server and property
 * selectors share. Each subclass calls SetUpList after reading its description. Selection events
 * then copy the entry's caption into the choice that the subclasses' getters return.
 */
#include "editors/opc/iOPCListSelector.h"

#include "editors/opc/iOPCSelectors_p.h"

TiOPCListSelectorForm::~TiOPCListSelectorForm()
{
    // SetUpList may never have run, so the list can be null. The list is detached from the member
    // image list before that list goes.
    if (m_listView)
        m_listView->SetSmallImages(nullptr);
}

void TiOPCListSelectorForm::SetUpList(const std::string& pictures, int columnWidth, int columnMinWidth)
{
    m_listView = FindControl<TListView>("ListView");
    m_okButton = FindControl<TButton>("OKButton");
    m_listView->AddColumn("Name", columnWidth)->MinWidth = columnMinWidth;
    LoadOPCSelectorImages(m_images, pictures);
    m_listView->SetSmallImages(&m_images);
    m_listView->OnSelectItem = TLVSelectItemEvent::Bind(this, &TiOPCListSelectorForm::ListViewSelectItem);
    m_listView->OnDblClick = TNotifyEvent::Bind(this, &TiOPCListSelectorForm::ListViewDblClick);
    m_listView->OnKeyDown = TKeyEvent::Bind(this, &TiOPCListSelectorForm::ListViewKeyDown);
}

void TiOPCListSelectorForm::ListViewSelectItem(TObject*, TListItem* item, bool selected)
{
    // Deselection events leave both the choice and the OK button as they were.
    if (!selected || !item)
        return;
    m_choice = item->Caption;
    m_okButton->SetEnabled(true);
}

void TiOPCListSelectorForm::ListViewDblClick(TObject*)
{
    if (m_listView->Selected())
        SetModalResult(mrOk);
}

void TiOPCListSelectorForm::ListViewKeyDown(TObject*, int& key, TShiftState)
{
    ConfirmOnEnter(*this, key, m_listView->Selected() != nullptr);
}

PRAVIX_PUBLISH(TiOPCListSelectorForm)
