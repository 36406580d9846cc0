// The toolkit's up-down: limits, stepping by press, the auto-repeat on a pinned clock, and
// how it looks.

#include "editors/toolkit/iEditorBasicComponents.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/SystemColors.h"
#include "platform/gui/TestHooks.h"
#include "tests/editors/EditorTestForm.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Points of a 15 x 21 up-down: the buttons are rows 0..9 and 11..20, row 10 lies between.
constexpr TPoint kUp{7, 4};
// At row 16 kDown is also the down arrow's centre, which the look test reads back as black.
constexpr TPoint kDown{7, 16};
// Row 10 belongs to neither button, so a press there is expected to change nothing and log
// nothing.
constexpr TPoint kBetween{7, 10};

// Members are built in declaration order, so the fake timers exist before the form and its
// controls, and the up-down's auto-repeat advances only through timers.Advance.
struct TUpDownOnForm {
    TestHooks::TFakeTimers timers;
    TEditorTestForm form;
    TiComponentEditorEdit* edit = form.Add<TiComponentEditorEdit>("CountEdit", 10, 10, 60, 21);
    // The 15 x 21 size matches the points above. Its position of 0, 0 is replaced once
    // SetAssociate places it beside the edit.
    TiUpDown* upDown = form.Add<TiUpDown>("CountUpDown", 0, 0, 15, 21);

    TUpDownOnForm()
    {
        // Once associated, every step is written into the edit's text, and the step reads its
        // starting value from that text.
        upDown->SetAssociate(edit);
        // OnUpdate logs "u" for each commit, so a press that changes the value shows as "UuU"
        // around the form's own "U" entries, and a press that keeps the value shows as "U" alone.
        edit->OnUpdate = form.Logs("u");
        form.Show();
        // The mouse events need a live window, so this waits up to 2000 ms for the form to show;
        // the result is not checked.
        TestHooks::PumpUntil([this] { return form.Showing(); }, 2000);
    }

    // All three helpers take the up-down's client coordinates. Move carries ssLeft so that it
    // reads as a drag with the button still held.
    void Press(TPoint at) { TestHooks::SendMouseDown(*upDown, mbLeft, at.X, at.Y); }
    void Move(TPoint at) { TestHooks::SendMouseMove(*upDown, at.X, at.Y, {ssLeft}); }
    void Release(TPoint at) { TestHooks::SendMouseUp(*upDown, mbLeft, at.X, at.Y); }
};

}  // namespace

TEST(ToolkitUpDown, StandsAgainstItsEditAndForgetsItWhenItGoes)
{
    TEditorTestForm form;
    auto* edit = form.Add<TiComponentEditorEdit>("Edit", 30, 40, 80, 25);
    auto* upDown = form.Add<TiUpDown>("UpDown", 0, 0, 15, 21);
    upDown->SetAssociate(edit);
    // The up-down stands against the edit's right side and takes its height: Left 30 + Width 80
    // gives x 110..125, and Top 40 + Height 25 gives y 40..65.
    EXPECT_EQ(upDown->BoundsRect(), (TRect{110, 40, 125, 65}));
    // Deleting the edit must clear Associate, or the later steps would reach a freed control.
    delete edit;
    EXPECT_EQ(upDown->Associate(), nullptr);
    EXPECT_EQ(upDown->GetPosition(), 0);
    upDown->SetPosition(5);  // nothing to show it in
    // With no edit to step, a click on the up button must not reach the form at all.
    TestHooks::SendClick(*upDown, kUp.X, kUp.Y);
    EXPECT_EQ(form.Log, "");
}

TEST(ToolkitUpDown, APressStepsWithinTheLimits)
{
    struct Case {
        const char* Why;
        int Min, Max;
        const char* Start;
        TPoint Button;
        const char* Shown;
        const char* Log;
    };
    // Each press starts from text set silently. Traced example: with Min 0, Max 100 and start
    // "150", the down button shows 100, not 149; the value is clamped first and not stepped.
    const Case cases[] = {
        {"Min and Max both 0: no limit", 0, 0, "100", kUp, "101", "UuU"},
        {"", 0, 0, "-5", kDown, "-6", "UuU"},
        {"at Max the up button keeps the value, and the press still reaches the form", 0, 100, "100", kUp, "100", "U"},
        {"a value above Max is brought down to it", 0, 100, "150", kDown, "100", "UuU"},
        {"at Min the down button keeps the value", 0, 100, "0", kDown, "0", "U"},
        {"with Min above Max, Min wins", 5, 3, "0", kUp, "5", "UuU"},
        {"text that is no number steps from 0", 0, 100, "abc", kUp, "1", "UuU"},
        {"a press between the buttons steps nothing", 0, 100, "7", kBetween, "7", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        // A fresh fixture per case keeps each case's limits and log from leaking into the next.
        TUpDownOnForm f;
        f.upDown->SetMin(c.Min);
        f.upDown->SetMax(c.Max);
        // SetAsString is silent, so the log holds only what the press and release cause.
        f.edit->SetAsString(c.Start);
        f.Press(c.Button);
        f.Release(c.Button);
        EXPECT_EQ(f.edit->Text(), c.Shown);
        EXPECT_EQ(f.form.Log, c.Log);
    }
    TUpDownOnForm f;
    f.upDown->SetMin(-40000);
    f.upDown->SetMax(40000);
    // The limits are clamped to the 16-bit range, so -40000 becomes -32768 and 40000 becomes
    // 32767.
    EXPECT_EQ(f.upDown->Min(), -32768) << "the limits are 16-bit";
    EXPECT_EQ(f.upDown->Max(), 32767);
    // 99999 lies above Max and is shown as 32767.
    f.upDown->SetAsInteger(99999);
    EXPECT_EQ(f.edit->Text(), "32767");
    EXPECT_EQ(f.form.Log, "") << "SetAsInteger is silent";
}

// Holding a button steps once at the press, again after 500 ms and then every 50 ms, while the
// button shows pressed; releasing stops it.
TEST(ToolkitUpDown, HoldingAButtonRepeatsOnThePinnedClock)
{
    TUpDownOnForm f;
    // The silent start leaves the log empty, so the final log counts only the value changes the
    // steps make.
    f.edit->SetAsInteger(0);
    struct Step {
        const char* Why;
        char Action;  // 'p' press up, 'm' move to the point, 'r' release, 'a' advance the clock
        TPoint At;
        int Milliseconds;
        const char* Shown;
    };
    // x 40 lies beyond the up-down's 15-pixel width, so a move there leaves both buttons.
    const TPoint outside{40, 4};
    // Trace: the press shows "1"; at 500 ms it shows "2"; at 550 ms "3"; the next 100 ms adds two
    // repeats, giving "5". After the slide onto the down button, 100 ms takes two steps down, from
    // 6 to 4.
    const Step steps[] = {
        {"the press steps at once", 'p', kUp, 0, "1"},
        {"nothing more before 500 ms", 'a', {}, 499, "1"},
        {"the first repeat", 'a', {}, 1, "2"},
        {"then every 50 ms", 'a', {}, 49, "2"},
        {"", 'a', {}, 1, "3"},
        {"", 'a', {}, 100, "5"},
        {"slid off the button: the repeat pauses", 'm', outside, 0, "5"},
        {"", 'a', {}, 200, "5"},
        {"back on it: it goes on", 'm', kUp, 0, "5"},
        {"", 'a', {}, 50, "6"},
        {"slid onto the down button: it counts down", 'm', kDown, 0, "6"},
        {"", 'a', {}, 100, "4"},
        {"released: it stops", 'r', kDown, 0, "4"},
        {"", 'a', {}, 1000, "4"},
    };
    for (const Step& s : steps) {
        switch (s.Action) {
        case 'p': f.Press(s.At); break;
        case 'm': f.Move(s.At); break;
        case 'r': f.Release(s.At); break;
        // Any action other than 'p', 'm' or 'r' advances the fake clock by the step's
        // milliseconds.
        default: f.timers.Advance(s.Milliseconds); break;
        }
        EXPECT_EQ(f.edit->Text(), s.Shown) << s.Why << " (" << s.Action << " " << s.Milliseconds << ")";
    }
    // Every step committed and told the form.
    std::string expected;
    // Eight value changes happen: 1 through 6 going up, then 5 and 4 going down. Each one logs
    // "UuU".
    for (int i = 0; i < 8; ++i)
        expected += "UuU";
    EXPECT_EQ(f.form.Log, expected);
}

TEST(ToolkitUpDown, DisableTakesItsEditAlongAndGreysTheArrows)
{
    TUpDownOnForm f;
    f.edit->SetAsInteger(3);
    TBitmap enabled, pressed, disabled;
    // The enabled and pressed pictures are grabbed before Disable, so the button-state pixel
    // checks compare two shots of the same value.
    TestHooks::GrabControl(*f.upDown, enabled);
    f.Press(kUp);
    TestHooks::GrabControl(*f.upDown, pressed);
    f.Release(kUp);
    // Disable carries over to the associated edit, which is also emptied.
    f.upDown->Disable();
    EXPECT_FALSE(f.upDown->Enabled());
    EXPECT_FALSE(f.edit->Enabled());
    EXPECT_EQ(f.edit->Text(), "");
    TestHooks::GrabControl(*f.upDown, disabled);
    f.upDown->Enable();
    EXPECT_TRUE(f.edit->Enabled());

    // The arrows point up and down from the buttons' centres (7, 5) and (7, 16).
    EXPECT_EQ(enabled.Canvas().GetPixel(7, 5), clBlack);
    EXPECT_EQ(enabled.Canvas().GetPixel(7, 16), clBlack);
    EXPECT_EQ(enabled.Canvas().GetPixel(7, 3), ColorToRGB(clBtnFace)) << "the up arrow's tip is one pixel up";
    // A disabled arrow is drawn in RGB(128, 128, 128) where the enabled one is black.
    EXPECT_EQ(disabled.Canvas().GetPixel(7, 5), RGB(128, 128, 128));
    // Raised buttons are lit at their top left; the pressed one is shaded there.
    EXPECT_NE(enabled.Canvas().GetPixel(0, 0), pressed.Canvas().GetPixel(0, 0));
    EXPECT_EQ(enabled.Canvas().GetPixel(0, 12), pressed.Canvas().GetPixel(0, 12)) << "the down button stays raised";
}
