// Menus as they draw themselves: an item whose caption is "-" is a separator line, in a
// form's main menu and in popup menus alike.

#include "platform/gui/Menus.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Graphics.h"
#include "platform/core/FormDescription.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestHooks.h"

#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kMenuForm = R"desc(
TForm MenuForm {
  Menu = MainMenu1
  TMainMenu MainMenu1 {
    TMenuItem File1 {
      Caption = "&File"
      TMenuItem Open1 { Caption = "Open" }
      TMenuItem N1 { Caption = "-" }
      TMenuItem Exit1 { Caption = "Exit" }
    }
  }
  TPopupMenu Popup1 {
    TMenuItem Copy1 { Caption = "Copy" }
    TMenuItem N2 { Caption = "-" }
    TMenuItem Paste1 { Caption = "Paste" }
  }
}
)desc";

// The rows of the picture that hold ink: pixels much darker than the menu's background.
std::vector<int> InkRows(TBitmap& picture)
{
    std::vector<int> rows;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        int dark = 0;
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const TColor c = picture.Canvas().GetPixel(x, y);
            dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96;
        }
        if (dark > 0)
            rows.push_back(y);
    }
    return rows;
}

// Groups of neighbouring rows: one per line of text.
int TextLines(const std::vector<int>& rows)
{
    int lines = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        lines += i == 0 || rows[i] != rows[i - 1] + 1;
    return lines;
}

}  // namespace

TEST(Menus, ADashIsASeparatorLineInMainMenusAndPopups)
{
    std::unique_ptr<TForm> form(dynamic_cast<TForm*>(CreateComponentFromText(kMenuForm, nullptr)));
    ASSERT_NE(form, nullptr);
    struct Case {
        const char* picture;
        TMenuItem* menu;
        TMenuItem* separator;
    };
    const Case cases[] = {
        {"menu_main_separator.png", form->FindControl<TMenuItem>("File1"), form->FindControl<TMenuItem>("N1")},
        {"menu_popup_separator.png", form->FindControl<TPopupMenu>("Popup1")->Items(),
         form->FindControl<TMenuItem>("N2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_TRUE(c.separator->IsLine());
        TBitmap picture;
        TestHooks::GrabMenu(*c.menu, picture);
        SaveTestPicture(picture, c.picture);
        // Two captions (without accelerators, whose underline would count as a line of its own),
        // and nothing written between them: the separator draws no "-".
        EXPECT_EQ(TextLines(InkRows(picture)), 2);
        // The line: a row across most of the menu in one colour that differs from the menu's.
        const TColor background = picture.Canvas().GetPixel(picture.GetWidth() / 2, 2);
        bool line = false;
        for (int y = 0; y < picture.GetHeight() && !line; ++y) {
            int same = 0;
            const TColor first = picture.Canvas().GetPixel(picture.GetWidth() / 4, y);
            for (int x = picture.GetWidth() / 4; x < picture.GetWidth() * 3 / 4; ++x)
                same += picture.Canvas().GetPixel(x, y) == first;
            line = first != background && same == picture.GetWidth() * 3 / 4 - picture.GetWidth() / 4;
        }
        EXPECT_TRUE(line);
    }
}
