// List boxes drag their items by the mouse's press, moves and release alone, report every
// click on an item, draw owner-drawn items themselves when no handler does, and keep their
// items in order when sorted; a memo's text is what was typed. Disabled buttons and check boxes
// write their captions in the disabled text colour.

#include "platform/gui/StdCtrls.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/SystemColors.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Keys.h"
#include "platform/gui/TestHooks.h"

#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list box that records the drags that reach it and takes the drops it is told to.
class TDropList : public TListBox {
public:
    using TListBox::TListBox;
    bool Takes = true;
    std::vector<std::string> Heard;

protected:
    bool DragOver(TObject* source, int x, int y) override
    {
        Heard.push_back("over " + Who(source) + " " + std::to_string(x) + "," + std::to_string(y));
        return Takes;
    }
    void DragDrop(TObject* source, int x, int y) override
    {
        Heard.push_back("drop " + Who(source) + " " + std::to_string(x) + "," + std::to_string(y));
    }

private:
    static std::string Who(TObject* source) { return static_cast<TComponent*>(source)->Name(); }
};

struct TTwoLists {
    TForm form{nullptr};
    TDropList* left = Make("Left", 10);
    TDropList* right = Make("Right", 200);

    TTwoLists()
    {
        form.SetBounds(0, 0, 400, 200);
        form.Show();
        TestHooks::PumpUntil([this] { return form.Showing(); }, 2000);
    }

    TDropList* Make(const char* name, int left)
    {
        auto* list = new TDropList(&form);
        list->SetName(name);
        list->SetParent(&form);
        list->SetBounds(left, 10, 150, 150);
        list->SetDragMode(dmAutomatic);
        for (const char* s : {"a", "b", "c"})
            list->Items()->Add(s);
        return list;
    }
};

}  // namespace

TEST(ListBoxDrag, APressAndAMoveOfFivePixelsStartADragThatDropsWhereReleased)
{
    TTwoLists f;
    const TRect row1 = f.left->ItemRect(1);
    const int x = row1.Left + 10;
    const int y = row1.Top + 5;
    TestHooks::SendMouseDown(*f.left, mbLeft, x, y);
    EXPECT_EQ(f.left->ItemIndex(), 1) << "the press selects as always";
    TestHooks::SendMouseMove(*f.left, x, y + 4, {ssLeft});
    EXPECT_TRUE(f.left->Heard.empty()) << "four pixels are no drag yet";
    TestHooks::SendMouseMove(*f.left, x, y + 30, {ssLeft});
    EXPECT_EQ(f.left->ItemIndex(), 1) << "the selection stays while dragging";
    ASSERT_EQ(f.left->Heard.size(), 1u);
    TestHooks::SendMouseUp(*f.left, mbLeft, x, y + 30);
    ASSERT_EQ(f.left->Heard.size(), 3u);
    EXPECT_EQ(f.left->Heard[1].substr(0, 12), "over Left 10");
    EXPECT_EQ(f.left->Heard[2].substr(0, 12), "drop Left 10");
    // The drop point is in the item area, where row 0 starts at y 0.
    const int itemY = std::stoi(f.left->Heard[2].substr(f.left->Heard[2].find(',') + 1));
    EXPECT_EQ(itemY, row1.Top - f.left->ItemRect(0).Top + 35);
}

TEST(ListBoxDrag, TheListUnderTheReleaseDecidesAndManualListsDoNotDrag)
{
    TTwoLists f;
    TestHooks::SendMouseDown(*f.left, mbLeft, 20, 5);
    TestHooks::SendMouseMove(*f.left, 120, 5, {ssLeft});
    TestHooks::SendMouseMove(*f.left, 220, 5, {ssLeft});
    TestHooks::SendMouseUp(*f.left, mbLeft, 220, 5);
    ASSERT_FALSE(f.right->Heard.empty());
    EXPECT_EQ(f.right->Heard.back().substr(0, 9), "drop Left");

    f.right->Heard.clear();
    f.right->Takes = false;
    TestHooks::SendMouseDown(*f.left, mbLeft, 20, 5);
    TestHooks::SendMouseMove(*f.left, 220, 5, {ssLeft});
    TestHooks::SendMouseUp(*f.left, mbLeft, 220, 5);
    EXPECT_EQ(f.right->Heard.back().substr(0, 9), "over Left") << "refused: no drop";

    f.right->SetDragMode(dmManual);
    const int lastRow = f.right->ItemRect(2).Top + 3;
    TestHooks::SendMouseDown(*f.right, mbLeft, 20, 5);
    TestHooks::SendMouseMove(*f.right, 20, lastRow, {ssLeft});
    TestHooks::SendMouseUp(*f.right, mbLeft, 20, lastRow);
    EXPECT_EQ(f.right->Heard.back().substr(0, 9), "over Left");
    EXPECT_EQ(f.right->ItemIndex(), 2) << "without dragging the press and move select as usual";
}

// The plot editor refreshes an object's page when its entry is clicked, also when the entry
// is already selected; a click beside the items and a change by the program report nothing.
TEST(ListBoxClick, EveryClickOnAnItemAndEveryKeyboardMoveReportsAClick)
{
    TTwoLists f;
    int clicks = 0;
    f.left->OnClick = [&](TObject*) { ++clicks; };
    const TRect row1 = f.left->ItemRect(1);
    TestHooks::SendClick(*f.left, row1.Left + 10, row1.Top + 3);
    EXPECT_EQ(clicks, 1);
    TestHooks::SendClick(*f.left, row1.Left + 10, row1.Top + 3);
    EXPECT_EQ(clicks, 2) << "the item already selected";
    TestHooks::SendKey(*f.left, VK_DOWN);
    EXPECT_EQ(f.left->ItemIndex(), 2);
    EXPECT_EQ(clicks, 3) << "a move by the keyboard";
    TestHooks::SendClick(*f.left, 10, f.left->ItemRect(2).Bottom + 20);
    f.left->SetItemIndex(0);
    f.left->SimulateClick(0);
    EXPECT_EQ(clicks, 4) << "below the items nothing; by the program nothing; simulated, the selected item";
}

TEST(ListBoxOwnerDraw, WithoutAHandlerItemsAreFilledAndWritten)
{
    TTwoLists f;
    f.left->SetStyle(lbOwnerDrawFixed);
    f.left->SetItemHeight(20);
    f.left->SetItemIndex(0);
    f.left->Repaint();
    TBitmap picture;
    TestHooks::GrabControl(*f.left, picture);
    const TRect row0 = f.left->ItemRect(0);
    const TRect row1 = f.left->ItemRect(1);
    EXPECT_EQ(row1.Height(), 20);
    int highlighted = 0, ink = 0;
    for (int x = row0.Left; x < row0.Right; ++x)
        highlighted += picture.Canvas().GetPixel(x, row0.Top + 1) == ColorToRGB(clHighlight);
    for (int y = row1.Top; y < row1.Bottom; ++y)
        for (int x = row1.Left; x < row1.Left + 12; ++x)
            ink += picture.Canvas().GetPixel(x, y) == ColorToRGB(clWindowText);
    EXPECT_GT(highlighted, row0.Width() / 2);
    EXPECT_GT(ink, 0) << "the text 2 pixels from the left";
}

namespace {

// How many pixels of the control's picture have the colour, and the picture saved for a look.
int PixelsOf(TControl& control, TColor color, const std::string& png)
{
    TBitmap picture;
    TestHooks::GrabControl(control, picture);
    SaveTestPicture(picture, png);
    int count = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            count += picture.Canvas().GetPixel(x, y) == ColorToRGB(color);
    return count;
}

}  // namespace

// A disabled push button shows its caption in the disabled text colour, whatever its font's
// colour, as a disabled check box does; enabled again, the font's colour returns.
TEST(DisabledCaption, ButtonsAndCheckBoxesWriteInTheDisabledTextColour)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetBounds(8, 8, 120, 25);
    button->SetCaption("Deactivate");
    auto* bold = new TButton(&form);
    bold->SetParent(&form);
    bold->SetBounds(8, 40, 120, 25);
    bold->SetCaption("Remove");
    bold->Font()->SetStyle({fsBold});
    bold->Font()->SetColor(clNavy);
    auto* check = new TCheckBox(&form);
    check->SetParent(&form);
    check->SetBounds(140, 8, 120, 17);
    check->SetCaption("Log to file");
    form.Show();
    TestHooks::PumpUntil([&] { return form.Showing(); }, 2000);
    struct Case {
        TControl* control;
        TColor enabledInk;
        const char* name;
    };
    for (const Case& c : {Case{button, clBtnText, "button"}, Case{bold, clNavy, "bold_button"},
                          Case{check, clWindowText, "check_box"}}) {
        SCOPED_TRACE(c.name);
        const std::string png = std::string("disabled_caption_") + c.name;
        EXPECT_GT(PixelsOf(*c.control, c.enabledInk, png + "_enabled.png"), 20);
        EXPECT_EQ(PixelsOf(*c.control, clGrayText, png + "_enabled.png"), 0);
        c.control->SetEnabled(false);
        EXPECT_EQ(PixelsOf(*c.control, c.enabledInk, png + ".png"), 0);
        EXPECT_GT(PixelsOf(*c.control, clGrayText, png + ".png"), 20);
        c.control->SetEnabled(true);
        EXPECT_GT(PixelsOf(*c.control, c.enabledInk, png + "_enabled.png"), 20);
    }
}

TEST(ListBoxSorted, ItemsAddedGoInTheirPlaceAndSwitchingItOnSortsThePresentOnes)
{
    TForm form(nullptr);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    const auto items = [list] {
        std::vector<std::string> texts;
        for (int i = 0; i < list->Items()->Count(); ++i)
            texts.push_back(list->Items()->Strings(i));
        return texts;
    };
    for (const char* s : {"delta", "Alpha", "charlie"})
        list->Items()->Add(s);
    EXPECT_EQ(items(), (std::vector<std::string>{"delta", "Alpha", "charlie"})) << "unsorted: in the order added";
    list->SetSorted(true);
    EXPECT_EQ(items(), (std::vector<std::string>{"Alpha", "charlie", "delta"}));
    EXPECT_EQ(list->Items()->Add("Bravo"), 1);
    EXPECT_EQ(list->Items()->Add("alpha"), 0) << "before an equal item, ignoring case";
    EXPECT_EQ(items(), (std::vector<std::string>{"alpha", "Alpha", "Bravo", "charlie", "delta"}));
    list->SetItemIndex(2);
    EXPECT_EQ(list->ItemIndex(), 2) << "the window shows the sorted order";
    list->SetSorted(false);
    list->Items()->Add("aardvark");
    EXPECT_EQ(items().back(), "aardvark");
}

// What a memo's text reads is what was typed: line breaks between lines, none after the last
// unless typed (its Lines ends every line with one).
TEST(Memo, TextReadsBackWhatWasTyped)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    memo->SetBounds(10, 10, 200, 100);
    form.Show();
    ASSERT_TRUE(TestHooks::PumpUntil([&] { return form.Showing(); }, 2000));
    memo->SetFocus();
    TestHooks::SendKey(*memo, 'A', {}, "a");
    TestHooks::SendKey(*memo, 'B', {}, "b");
    EXPECT_EQ(memo->Text(), "ab");
    EXPECT_EQ(memo->Lines()->Text(), "ab\r\n");
    TestHooks::SendKey(*memo, VK_RETURN, {}, "\r");
    EXPECT_EQ(memo->Text(), "ab\r\n") << "a typed line break stays";
    TestHooks::SendKey(*memo, 'C', {}, "c");
    EXPECT_EQ(memo->Text(), "ab\r\nc");
    memo->SetText("one\r\ntwo");
    EXPECT_EQ(memo->Text(), "one\r\ntwo");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    memo->Clear();
    EXPECT_EQ(memo->Text(), "");
}
