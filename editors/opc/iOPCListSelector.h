#pragma once
// What the group, server and property selectors share: one column of names, each with its
// picture, to choose one from. Any selection enables OK and becomes the choice; a double click
// or Enter on an entry confirms it. Each selector reads its form description, then sets the
// list up with its pictures and column.

#include "editors/EditorsLayer.h"

#include "platform/canvas/ImageList.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include <string>

class TiOPCListSelectorForm : public TForm {
    PRAVIX_CLASS(TiOPCListSelectorForm, TForm)
public:
    explicit TiOPCListSelectorForm(TComponent* owner) : TForm(owner) {}
    ~TiOPCListSelectorForm() override;

    TListView* ListView() const { return m_listView; }
    TButton* OKButton() const { return m_okButton; }

protected:
    // Once the description is read: the column "Name", the pictures of the named resource and
    // the list's events.
    void SetUpList(const std::string& pictures, int columnWidth, int columnMinWidth);
    const std::string& Choice() const { return m_choice; }
    void SetChoice(const std::string& choice) { m_choice = choice; }

private:
    void ListViewSelectItem(TObject* sender, TListItem* item, bool selected);
    void ListViewDblClick(TObject* sender);
    void ListViewKeyDown(TObject* sender, int& key, TShiftState shift);

    TListView* m_listView = nullptr;
    TButton* m_okButton = nullptr;
    TImageList m_images;
    std::string m_choice;
};
