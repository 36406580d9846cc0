// The toolkit's list box: entries drawn with a colour box, reordered by dragging.

#include "editors/toolkit/iEditorBasicComponents.h"

#include "editors/toolkit/iEditorBasicComponents_p.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/SystemColors.h"
#include "platform/gui/Keys.h"

#include <algorithm>

// The list draws its own rows at a fixed height and runs its own drags (automatic drag mode),
// which DragOver and DragDrop below turn into reordering.
TiComponentEditorListBox::TiComponentEditorListBox(TComponent* owner) : TListBox(owner)
{
    SetStyle(lbOwnerDrawFixed);
    SetDragMode(dmAutomatic);
}

// On an empty list Count() - 1 is -1.
void TiComponentEditorListBox::SelectLast() { SetItemIndex(Count() - 1); }

void TiComponentEditorListBox::DeleteSelectedObject()
{
    const int selected = ItemIndex();
    if (selected < 0)
        return;
    // The object pointer is read before the entry goes, because Delete drops the link from the
    // list to it; the object is then freed here.
    TObject* object = Items()->GetObject(selected);
    Items()->Delete(selected);
    delete object;
    // The selection moves to the entry that took the deleted one's place, or to the new last
    // entry: deleting index 4 of 5 selects 3.
    if (Count() > 0)
        SetItemIndex(std::min(selected, Count() - 1));
}

// Removes the entry holding the object but leaves the object alive, unlike DeleteSelectedObject;
// an object not in the list changes nothing.
void TiComponentEditorListBox::DeleteObjectIndex(TObject* object)
{
    const int found = Items()->IndexOfObject(object);
    if (found < 0)
        return;
    // The selection stays on its object when an entry before it goes.
    const int selected = ItemIndex() > found ? ItemIndex() - 1 : ItemIndex();
    // Example: selection 5 and object at 2 give selected 4, still the same object after the
    // delete; when the selected entry itself goes, the selection stays at its index, on the next
    // entry.
    Items()->Delete(found);
    if (Count() > 0)
        SetItemIndex(std::min(selected, Count() - 1));
}

void TiComponentEditorListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state)
{
    // A handler in OnDrawItem takes over all drawing through the base list box.
    if (OnDrawItem) {
        TListBox::DrawItem(index, rect, state);
        return;
    }
    std::string text = Items()->Get(index);
    bool drawColorBox = true;
    TColor boxColor = clRed;
    // OnGetData starts from a red box and the item's own text and may change the text, the colour
    // or whether the box is drawn.
    OnGetData(index, drawColorBox, boxColor, text);

    TCanvas& canvas = *Canvas();
    const bool selected = state.count(odSelected) > 0;
    canvas.Brush().SetStyle(bsSolid);
    // Selected rows are teal with white text, others window-coloured with black text.
    canvas.Brush().SetColor(selected ? clTeal : clWindow);
    canvas.FillRect(rect);
    canvas.Font().SetColor(selected ? clWhite : clBlack);
    if (!drawColorBox) {
        canvas.TextOut(rect.Left + 2, rect.Top, text);
        return;
    }
    // The text starts 22 pixels in, clear of the 16-pixel box drawn from 2 to 18 and one pixel in
    // from the row's top and bottom.
    canvas.TextOut(rect.Left + 22, rect.Top, text);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(boxColor);
    canvas.Rectangle(rect.Left + 2, rect.Top + 1, rect.Left + 18, rect.Bottom - 1);
}

// Entries move only within their own list.
bool TiComponentEditorListBox::DragOver(TObject* source, int, int) { return source == this; }

void TiComponentEditorListBox::DragDrop(TObject*, int, int y)
{
    const int selected = ItemIndex();
    if (selected < 0)
        return;
    // ItemHeight is held at least 1, so the division below never divides by zero.
    const int height = std::max(1, ItemHeight());
    // The drop row counts the scrolled-off rows plus y in rows, held to the list: TopIndex 3,
    // height 16, y 40 gives (48 + 40) / 16 = 5.
    const int target = std::clamp((TopIndex() * height + y) / height, 0, Count() - 1);
    if (target == selected)
        return;
    TStrings* items = Items();
    const std::string text = items->Get(selected);
    TObject* object = items->GetObject(selected);
    // The entry moves by removal and reinsertion of its text with the same object, so the object
    // is neither freed nor copied.
    items->Delete(selected);
    items->InsertObject(target, text, object);
    SetItemIndex(target);
    // OnItemMove fires only after an actual move; a drop on the entry's own row does nothing.
    OnItemMove(this);
}

void TiComponentEditorListBox::KeyDown(int& key, TShiftState shift)
{
    // The base list box sees the key first, then the toolkit's Tab, Enter and Escape handling.
    TListBox::KeyDown(key, shift);
    ToolkitKeyDown(*this, key, shift, true);
}

void TiComponentEditorListBox::KeyPress(char& key)
{
    // Here the order is reversed: the toolkit filters the character before the base list box gets
    // it.
    ToolkitKeyPress(key, true);
    TListBox::KeyPress(key);
}

// The published defaults match what the constructor sets.
PRAVIX_PUBLISH(TiComponentEditorListBox, Redeclare("Style").Default(lbOwnerDrawFixed),
               Redeclare("DragMode").Default(dmAutomatic), Field("OnGetData", &TiComponentEditorListBox::OnGetData),
               Field("OnItemMove", &TiComponentEditorListBox::OnItemMove))
