// The font dialog takes face, height, style and colour, and the character set only with a new
// face.

#include "editors/toolkit/iFontDialog.h"

#include "platform/canvas/Graphics.h"
#include "platform/gui/TestHooks.h"

#include <gtest/gtest.h>

TEST(iFontDialog, TheCharacterSetFollowsOnlyANewFace)
{
    struct Case {
        const char* Why;
        const char* ChosenName;
        int ExpectedCharset;
    };
    // The font starts with set 0, and the script always answers set 2. "ARIAL" differs from the
    // default "Arial" only in letter case, so it counts as the same face and the set stays 0.
    // "Courier New" is a new face, so its 2 is taken.
    const Case cases[] = {
        {"the same face, written otherwise: the set stays", "ARIAL", 0},
        {"a new face brings its set", "Courier New", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        TiFontDialog dialog(nullptr);
        dialog.Font()->SetCharset(0);
        TestHooks::TModalScript script;
        // Plays the user: it edits the dialog's font data and returns true, as if OK were pressed.
        script.OnFontDialog = [&](TFontData& f) {
            f.Name = c.ChosenName;
            f.Charset = 2;
            f.Color = clMaroon;
            f.Height = -15;
            f.Style = {fsItalic, fsStrikeOut};
            return true;
        };
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.Font()->GetName(), c.ChosenName);
        EXPECT_EQ(dialog.Font()->GetCharset(), c.ExpectedCharset);
        EXPECT_EQ(dialog.Font()->GetColor(), clMaroon);
        EXPECT_EQ(dialog.Font()->GetHeight(), -15);
        EXPECT_EQ(dialog.Font()->GetStyle(), (TFontStyles{fsItalic, fsStrikeOut}));
    }
    // This script sets no OnFontDialog and is answered as a cancel. Execute returns false, and the
    // font keeps its default face.
    TiFontDialog dialog(nullptr);
    TestHooks::TModalScript cancel;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Font()->GetName(), "Arial");
}
