/*
 * Tests a button that its owner draws. A left press followed by a release inside its drawing
 * rectangle fires OnChange. A setter fires OnInvalidate only when it changes a value. The button
 * paints a raised or sunken 3D edge with its caption, and the caption is embossed when the button
 * or its owner is disabled. Each test builds its own button, drives it with mouse calls or
 * setters, and checks counters or pixels.
 */
#include "components/iButton.h"

#include "components/iGPFunctions.h"
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/SystemColors.h"
#include "tests/platform/canvas/PixelTestUtil.h"

#include <gtest/gtest.h>

// The cases show that the rectangle TRect(10,10,40,30) is half-open. A release at (10,10) is a
// click, but one at x=40 or at y=30 is not.
TEST(iButton, MouseSequences)
{
    // One row per scenario. mouseDownBetween is the expected MouseDown() right after the press,
    // and clicks is the expected number of OnChange calls.
    struct Case {
        const char* why;
        bool enabled;
        std::vector<TPoint> downUp;  // press at the first point, release at the second
        bool mouseDownBetween;
        int clicks;
    };
    const Case cases[] = {
        {"a release inside is a click", true, {{15, 15}, {15, 15}}, true, 1},
        {"left and top edges lie inside", true, {{15, 15}, {10, 10}}, true, 1},
        {"right and bottom edges lie outside", true, {{15, 15}, {40, 20}}, true, 0},
        {"", true, {{15, 15}, {20, 30}}, true, 0},
        {"a release outside releases without a click", true, {{15, 15}, {100, 100}}, true, 0},
        {"a disabled button ignores both", false, {{15, 15}, {15, 15}}, false, 0},
    };
    for (const Case& c : cases) {
        // A fresh button for each case, so a press state or handler from one case cannot reach the
        // next.
        TiButton button;
        button.SetDrawRect(TRect(10, 10, 40, 30));
        button.SetEnabled(c.enabled);
        int clicks = 0;
        // The handler also checks that the sender is this button, so a click is counted only when
        // it is reported for the right object.
        button.OnChange = [&](TObject* sender) {
            EXPECT_EQ(sender, &button);
            ++clicks;
        };
        button.iMouseDown(mbLeft, {}, c.downUp[0].X, c.downUp[0].Y);
        EXPECT_EQ(button.MouseDown(), c.mouseDownBetween) << c.why;
        // A move to (0,0), outside the rectangle, while the button is held. The first case still
        // counts a click, so leaving the rectangle does not cancel a press if the release comes
        // back inside.
        button.iMouseMove({}, 0, 0);
        button.iMouseUp(mbLeft, {}, c.downUp[1].X, c.downUp[1].Y);
        // Wherever the release lands, the press state is cleared afterwards.
        EXPECT_FALSE(button.MouseDown()) << c.why;
        EXPECT_EQ(clicks, c.clicks) << c.why;
    }
}

TEST(iButton, ChangesAskTheOwnerToRepaint)
{
    // Six repaints: the first SetDrawRect, the first SetCaption, SetEnabled, SetVisible,
    // SetMouseDown and SetFont. The repeated rectangle and caption equal the current values and
    // add none.
    TiButton button;
    int repaints = 0;
    button.OnInvalidate = [&](TObject*) { ++repaints; };
    button.SetDrawRect(TRect(1, 2, 30, 20));
    button.SetDrawRect(TRect(1, 2, 30, 20));
    button.SetCaption("Go");
    button.SetCaption("Go");
    button.SetEnabled(false);
    button.SetVisible(false);
    button.SetMouseDown(true);
    TFont font;
    font.SetHeight(-16);
    button.SetFont(&font);
    EXPECT_EQ(repaints, 6);
    EXPECT_EQ(button.GetDrawRect(), TRect(1, 2, 30, 20));
    // Width and height are Right-Left and Bottom-Top: 30-1=29 and 20-2=18.
    EXPECT_EQ(button.GetWidth(), 29);
    EXPECT_EQ(button.GetHeight(), 18);
    EXPECT_EQ(button.Font()->GetHeight(), -16);
}

TEST(iButton, DrawsRaisedOrSunkenWithItsCaption)
{
    TiButton button;
    button.SetDrawRect(TRect(2, 2, 62, 24));
    button.SetCaption("Start");
    // Maps each colour to a letter so that Column can spell a run of pixels as a string.
    const std::vector<Legend> legend = {
        {clWhite, 'w'}, {ColorToRGB(cl3DLight), 'l'}, {ColorToRGB(clBtnShadow), 's'}, {ColorToRGB(cl3DDkShadow), 'd'}};
    auto bitmap = WhiteBitmap(64, 26);
    // Passing true as the owner's enabled state leaves only the button's own Enabled to decide how
    // it looks.
    button.Draw(bitmap->Canvas(), true);
    // Raised: light outside, highlight inside at the top; shadow, then dark shadow at the bottom.
    EXPECT_EQ(Column(*bitmap, 30, 2, 4, legend) + Column(*bitmap, 30, 22, 24, legend), "lwsd");
    // The non-white pixels fill exactly the drawing rectangle, so the edge covers all of it and
    // nothing is drawn outside it.
    const TRect ink = InkBox(*bitmap, clWhite);
    EXPECT_EQ(ink, TRect(2, 2, 62, 24));
    int black = 0;
    // Counts black pixels in the area inside the two-pixel edge. More than 20 of them can only
    // come from the caption's glyphs.
    for (int y = 4; y < 22; ++y)
        for (int x = 4; x < 60; ++x)
            black += bitmap->Canvas().GetPixel(x, y) == clBlack;
    EXPECT_GT(black, 20);  // the caption

    // Sunken reverses the edge: shadow and dark shadow at the top, light and white at the bottom,
    // spelling "sdlw".
    button.SetMouseDown(true);
    bitmap = WhiteBitmap(64, 26);
    button.Draw(bitmap->Canvas(), true);
    EXPECT_EQ(Column(*bitmap, 30, 2, 4, legend) + Column(*bitmap, 30, 22, 24, legend), "sdlw");

    // Disabled (by the button or by the owner): the caption embossed, no black.
    for (bool ownerEnabled : {true, false}) {
        // The loop covers both ways to be disabled: first the button off with its owner on, then
        // the button on with the owner passing false.
        button.SetEnabled(!ownerEnabled);
        bitmap = WhiteBitmap(64, 26);
        button.Draw(bitmap->Canvas(), ownerEnabled);
        int dark = 0;
        for (int y = 4; y < 22; ++y)
            for (int x = 4; x < 60; ++x)
                dark += bitmap->Canvas().GetPixel(x, y) == clBlack;
        // No black inside the edge means the caption was drawn embossed in other colours, not in
        // its normal ink.
        EXPECT_EQ(dark, 0);
    }
}
