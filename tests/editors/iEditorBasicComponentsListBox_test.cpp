// The toolkit's list box: entries dragged to another row with the mouse, entries removed with
// or without their objects, and each entry drawn with its colour box.

#include "editors/toolkit/iEditorBasicComponents.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/SystemColors.h"
#include "platform/gui/TestHooks.h"
#include "tests/editors/EditorTestForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An object that counts how many of its kind are alive.
class TCounted : public TObject {
public:
    explicit TCounted(int& alive) : m_alive(alive) { ++m_alive; }
    ~TCounted() override { --m_alive; }

private:
    int& m_alive;
};

struct TListOnForm {
    TEditorTestForm form;
    // The list sits at (10, 10) on the form, 120 by 100, so the other list in the drag test at x =
    // 200 lies clear to its right.
    TiComponentEditorListBox* list = form.Add<TiComponentEditorListBox>("List", 10, 10, 120, 100);
    int alive = 0;

    // With the default count of 4 the entries are "A" to "D", each holding a fresh TCounted, so
    // alive starts at the entry count.
    explicit TListOnForm(int count = 4)
    {
        for (int i = 0; i < count; ++i)
            list->Items()->AddObject(std::string(1, char('A' + i)), new TCounted(alive));
        // OnItemMove logs "m" and OnClick logs "k", so form.Log shows whether a press selected an
        // entry and whether a drop moved one.
        list->OnItemMove = form.Logs("m");
        list->OnClick = form.Logs("k");
        form.ShowWithFocus(*list);
    }

    // The destructor body runs before the members are destroyed, so alive still exists while each
    // remaining entry's object is deleted. Objects taken out by DeleteSelectedObject are already
    // gone, and the tests delete those taken out by DeleteObjectIndex themselves.
    ~TListOnForm()
    {
        for (int i = 0; i < list->Count(); ++i)
            delete list->Items()->GetObject(i);
    }

    // Each entry is one letter, so the concatenation reads as the current order, for example
    // "BCAD".
    std::string Order() const
    {
        std::string order;
        for (int i = 0; i < list->Count(); ++i)
            order += list->Items()->Get(i);
        return order;
    }

    // The middle of row `row` in the list's own coordinates (rows below the last included).
    TPoint RowPoint(int row) const
    {
        // Rows past the last entry are extrapolated from row 0's rectangle. If ItemHeight were 16
        // and row 0 began at Top 0, row 2 would give y = 0 + 32 + 8 = 40, at x = Left + 20.
        const TRect first = list->ItemRect(0);
        return {first.Left + 20, first.Top + row * list->ItemHeight() + list->ItemHeight() / 2};
    }

    // Presses on one row, moves in steps to another point and releases there.
    void Drag(int fromRow, TPoint to)
    {
        const TPoint from = RowPoint(fromRow);
        TestHooks::SendMouseDown(*list, mbLeft, from.X, from.Y);
        // The four intermediate moves, each with the left button held, carry the mouse a quarter
        // of the way at a time. Going from y = 8 to y = 40 they pass 16, 24, 32 and 40, so the
        // list sees real motion rather than a click.
        for (int step = 1; step <= 4; ++step) {
            TestHooks::SendMouseMove(*list, from.X + (to.X - from.X) * step / 4, from.Y + (to.Y - from.Y) * step / 4,
                                     {ssLeft});
        }
        TestHooks::SendMouseUp(*list, mbLeft, to.X, to.Y);
    }
};

}  // namespace

TEST(ToolkitListBox, DraggingAnEntryMovesItWithItsObject)
{
    struct Case {
        const char* Why;
        int From;
        int ToRow;  // the row the mouse is released over
        const char* Order;
        int Selected;
        // A press logs "k" before any "m", so a successful move reads "km".
        const char* Log;  // "k" the press selected, "m" OnItemMove
    };
    const Case cases[] = {
        {"down two rows", 0, 2, "BCAD", 2, "km"},
        {"up to the top", 3, 0, "DABC", 0, "km"},
        {"below the last row: to the last row", 1, 5, "ACDB", 3, "km"},
        {"onto its own row: nothing", 2, 2, "ABCD", 2, "k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        // Each case builds a fresh list, so every case starts from "ABCD" with an empty log.
        TListOnForm f;
        // The object is captured before the drag so the test can check it travels with its entry
        // to the new selected index.
        TObject* moved = f.list->Items()->GetObject(c.From);
        f.Drag(c.From, f.RowPoint(c.ToRow));
        EXPECT_EQ(f.Order(), c.Order);
        EXPECT_EQ(f.list->ItemIndex(), c.Selected);
        EXPECT_EQ(f.list->Items()->GetObject(c.Selected), moved);
        EXPECT_EQ(f.form.Log, c.Log);
    }
}

TEST(ToolkitListBox, OnlyDragsWithinTheListAreTaken)
{
    TListOnForm f;
    auto* other = f.form.Add<TiComponentEditorListBox>("Other", 200, 10, 120, 100);
    other->Items()->Add("X");
    other->OnItemMove = f.form.Logs("M");
    // A click without a move is no drag.
    const TPoint at = f.RowPoint(1);
    // A press and release with no movement must not reorder anything.
    TestHooks::SendClick(*f.list, at.X, at.Y);
    EXPECT_EQ(f.Order(), "ABCD");
    // Released over the other list: refused there.
    f.Drag(0, {other->Left() - f.list->Left() + 20, 20});
    EXPECT_EQ(f.Order(), "ABCD");
    EXPECT_EQ(other->Count(), 1);
    // Neither list may have fired OnItemMove: "m" is the first list's log letter and "M" the
    // other's.
    EXPECT_EQ(f.form.Log.find_first_of("mM"), std::string::npos);
}

// A list that lets the test drop onto it directly.
class TOpenListBox : public TiComponentEditorListBox {
public:
    using TiComponentEditorListBox::DragDrop;
    using TiComponentEditorListBox::TiComponentEditorListBox;
};

TEST(ToolkitListBox, ADropWithoutASelectionIsIgnored)
{
    // The list has no owner or form, and DragDrop is called directly with the list as its own
    // source. With ItemIndex at -1 there is no entry to move.
    TOpenListBox list(nullptr);
    for (const char* s : {"A", "B"})
        list.Items()->Add(s);
    int moves = 0;
    list.OnItemMove = [&](TObject*) { ++moves; };
    list.SetItemIndex(-1);
    list.DragDrop(&list, 5, 20);
    EXPECT_EQ(list.Items()->Get(0), "A");
    EXPECT_EQ(moves, 0);
}

TEST(ToolkitListBox, DeletingEntries)
{
    struct Case {
        const char* Why;
        int Selected;
        const char* Order;
        int NewSelected;
        int Alive;
    };
    // DeleteSelectedObject removes the selected entry and frees its object. The selection then
    // clamps to the new last index, or stays on the same index for an entry in the middle.
    const Case cases[] = {
        {"the last of three: the new last is selected", 2, "AB", 1, 2},
        {"the middle: the entry after it takes its place", 1, "AC", 1, 2},
        {"nothing selected: nothing happens", -1, "ABC", -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        TListOnForm f(3);
        f.list->SetItemIndex(c.Selected);
        f.list->DeleteSelectedObject();
        EXPECT_EQ(f.Order(), c.Order);
        EXPECT_EQ(f.list->ItemIndex(), c.NewSelected);
        EXPECT_EQ(f.alive, c.Alive) << "the deleted entry's object is freed";
    }
    // A second fixture exercises DeleteObjectIndex, which finds the entry by its object rather
    // than by the selection.
    TListOnForm f(3);
    f.list->SelectLast();
    EXPECT_EQ(f.list->ItemIndex(), 2);
    TObject* last = f.list->Items()->GetObject(2);
    // Removing entry 2 while it is selected leaves the selection past the end, so it clamps to 1.
    // The object stays alive, and the test deletes it itself.
    f.list->DeleteObjectIndex(last);
    EXPECT_EQ(f.Order(), "AB");
    EXPECT_EQ(f.list->ItemIndex(), 1) << "past the end: the last entry";
    EXPECT_EQ(f.alive, 3) << "DeleteObjectIndex leaves the object to its owner";
    delete last;
    // The stranger is counted in alive but held by no entry, so removing it by object changes
    // nothing. After emptying the list, it is the one object left.
    TCounted stranger(f.alive);
    f.list->DeleteObjectIndex(&stranger);
    EXPECT_EQ(f.Order(), "AB");
    while (f.list->Count() > 0) {
        f.list->SetItemIndex(0);
        f.list->DeleteSelectedObject();
    }
    EXPECT_EQ(f.alive, 1) << "only the stranger is left";
    // Deleting on an empty list must do nothing, and no deletion fires OnItemMove.
    f.list->DeleteSelectedObject();  // an empty list: nothing
    EXPECT_EQ(f.form.Log.find('m'), std::string::npos);

    TListOnForm g(3);
    g.list->SetItemIndex(1);
    TObject* first = g.list->Items()->GetObject(0);
    // Removing entry 0 while entry 1 is selected shifts the selection to 0 so it stays on "B". The
    // object again has to be freed by the test.
    g.list->DeleteObjectIndex(first);
    EXPECT_EQ(g.Order(), "BC");
    EXPECT_EQ(g.list->ItemIndex(), 0) << "an entry before the selection goes: the selection stays on its entry";
    delete first;
}

TEST(ToolkitListBox, EntriesDrawTheirColourBoxAndTheSelectionInTeal)
{
    TListOnForm f(3);
    // Entry 0 keeps the default red box, entry 1 gets blue, and entry 2 drops the box and replaces
    // its text.
    f.list->OnGetData = [](int index, bool& drawColorBox, TColor& color, std::string& text) {
        if (index == 1)
            color = clBlue;
        if (index == 2) {
            drawColorBox = false;
            text = "no box";
        }
    };
    f.list->SetItemIndex(1);
    TBitmap picture;
    TestHooks::GrabControl(*f.list, picture);
    TCanvas& c = picture.Canvas();
    const TRect row0 = f.list->ItemRect(0);
    const TRect row1 = f.list->ItemRect(1);
    const TRect row2 = f.list->ItemRect(2);
    // The box: a black outline from (2, 1) to (18, bottom - 1), filled with the colour.
    EXPECT_EQ(c.GetPixel(row0.Left + 10, row0.Top + row0.Height() / 2), clRed) << "red by default";
    // x = 2 is the box's left outline, and x = 20 at Top + 1 lies just past the box on the plain
    // window background.
    EXPECT_EQ(c.GetPixel(row0.Left + 2, row0.Top + row0.Height() / 2), clBlack);
    EXPECT_EQ(c.GetPixel(row0.Left + 20, row0.Top + 1), ColorToRGB(clWindow));
    EXPECT_EQ(c.GetPixel(row1.Left + 10, row1.Top + row1.Height() / 2), clBlue);
    // The selected row's background is teal, while its box still shows blue.
    EXPECT_EQ(c.GetPixel(row1.Left + 20, row1.Top + 1), clTeal) << "the selected entry";
    EXPECT_EQ(c.GetPixel(row0.Left + 10, row0.Top + 1), clBlack) << "the box's top edge";
    EXPECT_EQ(c.GetPixel(row2.Left + 10, row2.Top + 1), ColorToRGB(clWindow)) << "an entry without its box";
    // White text on the teal, black text elsewhere.
    auto hasInk = [&](const TRect& r, TColor ink) {
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left + 22; x < r.Right; ++x)
                if (c.GetPixel(x, y) == ink)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasInk(row1, clWhite));
    EXPECT_TRUE(hasInk(row0, clBlack));
    // Widening row 2 by 20 to the left moves the scan's start to Left + 2, where text begins once
    // the box is dropped.
    EXPECT_TRUE(hasInk({row2.Left - 20, row2.Top, row2.Right, row2.Bottom}, clBlack)) << "the text 2 pixels in";
}
