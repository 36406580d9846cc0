// The value converter: a number typed on one page shows on the others, and numbers far outside
// the dates a picker can show raise nothing.

#include "editors/toolkit/iValueConverterEdit.h"

#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Keys.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The nine edits in the order Fields prints them: the six interval edits, then the three price
// edits.
const char* const kFields[] = {"WeeksEdit",        "DaysEdit",       "HoursEdit",
                               "MinutesEdit",      "SecondsEdit",    "MilliSecondsEdit",
                               "PriceIntegerEdit", "Price32ndsEdit", "Price256thsEdit"};

// The form is shown and events are pumped until it is showing, with a limit of 2000. Type needs a
// showing form for focus and Enter to reach the edit.
struct TConverter {
    TiValueConverterEditForm form{nullptr};

    TConverter()
    {
        form.Show();
        TestHooks::PumpUntil([this] { return form.Showing(); }, 2000);
    }

    // Edits are looked up by their component name on the form.
    TiComponentEditorEdit& Edit(const char* name) { return *form.FindControl<TiComponentEditorEdit>(name); }

    // The user types the text into the edit and presses Enter.
    void Type(const char* name, const std::string& text)
    {
        TiComponentEditorEdit& edit = Edit(name);
        // Focus and select-all come first so the typed text replaces the old text. Enter is what
        // makes the form take the new text.
        edit.SetFocus();
        edit.SelectAll();
        edit.SimulateTyping(text);
        TestHooks::SendKey(edit, VK_RETURN);
    }

    // "Weeks Days Hours Minutes Seconds Milliseconds | Integer 32nds 256ths"
    std::string Fields()
    {
        std::string shown;
        for (const char* name : kFields)
            shown += (shown.empty() ? "" : name == std::string("PriceIntegerEdit") ? " | " : " ") + Edit(name).Text();
        return shown;
    }
};

}  // namespace

TEST(iValueConverterEdit, SetValueFillsEveryPage)
{
    struct Case {
        double Value;
        const char* Fields;
        double Date;
        double Time;
    };
    // Days count all whole days, and weeks are whole days divided by 7. Example 1.1: one day; 0.1
    // day is 2.4 h, shown as 2 h 24 min. On the price page 0.1 * 32 = 3.2 gives 3 32nds, and (0.1
    // - 3/32) * 256 = 1.6 gives 1 256th. For -1.25, the price fraction -0.25 is -8 32nds.
    const Case cases[] = {
        {1.5, "0 1 12 0 0 0 | 1 16 0", 1, 0.5},
        {0, "0 0 0 0 0 0 | 0 0 0", 0, 0},
        {15.75, "2 15 18 0 0 0 | 15 24 0", 15, 0.75},
        {1.1, "0 1 2 24 0 0 | 1 3 1", 1, 0.1},
        // Before 1899-12-30 the time of day counts from the fraction's absolute value.
        {-1.25, "0 -1 6 0 0 0 | -1 -8 0", -1, -0.25},
        // Whole days beyond 32 bits stay whole.
        {5e9, "714285714 5000000000 0 0 0 0 | 5000000000 0 0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        TConverter f;
        f.form.SetValue(c.Value);
        // The value must come back exactly, not just nearly.
        EXPECT_EQ(f.form.GetValue(), c.Value);
        EXPECT_EQ(f.Fields(), c.Fields);
        if (IsPickerDateTime(c.Value)) {
            EXPECT_EQ(f.form.DatePicker()->DateTime(), c.Date);
            // The time picker holds the fraction's absolute value, so for -1.25 it holds 0.25.
            EXPECT_NEAR(f.form.TimePicker()->DateTime(), std::fabs(c.Time), 1e-8);
        }
    }
}

// Each step is what the user does on one page; the number and the pages then show the result.
TEST(iValueConverterEdit, AValueTypedOnOnePageShowsOnTheOthers)
{
    struct Case {
        const char* Why;
        double Start;
        const char* Edit;
        const char* Typed;
        double Value;
        const char* Fields;
    };
    // Example, first case: from 1.5, typing 6 hours gives 1 + 6/24 = 1.25, and the price page
    // shows 0.25 * 32 = 8. Typing 32nds changes the value but leaves the interval page as it was.
    const Case cases[] = {
        {"hours on the interval page", 1.5, "HoursEdit", "6", 1.25, "0 1 6 0 0 0 | 1 8 0"},
        {"two weeks with no time: 14, whatever the days held", 3, "WeeksEdit", "2", 14, "2 14 0 0 0 0 | 14 0 0"},
        {"the number itself: every page follows", 0, "ValueEdit", "2.5", 2.5, "0 2 12 0 0 0 | 2 16 0"},
        {"32nds on the price page: the other pages stay", 1.5, "Price32ndsEdit", "8", 1.25, "0 1 12 0 0 0 | 1 8 0"},
        {"milliseconds", 0, "MilliSecondsEdit", "500", 0.5 / 86400, "0 0 0 0 0 500 | 0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        TConverter f;
        f.form.SetValue(c.Start);
        f.Type(c.Edit, c.Typed);
        // Values built from time parts are not exact in binary, hence a tolerance rather than
        // equality.
        EXPECT_NEAR(f.form.GetValue(), c.Value, 1e-12);
        EXPECT_EQ(f.Fields(), c.Fields);
    }
}

TEST(iValueConverterEdit, PickersButtonsAndUpDownsSetTheValue)
{
    TConverter f;
    TDateTimePicker* date = f.form.DatePicker();
    TDateTimePicker* time = f.form.TimePicker();
    const TLabel* dateLabel = f.form.FindControl<TLabel>("DateLabel");
    EXPECT_EQ(date->Left(), dateLabel->Left() + dateLabel->Width() + 5);
    EXPECT_EQ(date->Top(), dateLabel->Top() - 3);
    EXPECT_EQ(date->Width(), 137);
    EXPECT_EQ(time->Kind(), dtkTime);

    f.form.SetValue(0.25);
    // Editing the date keeps the time of day 0.25. Editing the time then keeps the date. 0.75 day
    // is 18 hours.
    date->SimulateEdit(EncodeDate(2020, 1, 2));
    EXPECT_DOUBLE_EQ(f.form.GetValue(), EncodeDate(2020, 1, 2) + 0.25);
    time->SimulateEdit(0.75);
    EXPECT_DOUBLE_EQ(f.form.GetValue(), EncodeDate(2020, 1, 2) + 0.75);
    EXPECT_EQ(f.Edit("HoursEdit").Text(), "18");

    // The clock override fixes what the Now button reads, so the result can be compared exactly.
    TClockOverride clock(EncodeDate(2021, 6, 1) + 0.5);
    f.form.FindControl<TButton>("SetNowButton")->Click();
    EXPECT_DOUBLE_EQ(f.form.GetValue(), EncodeDate(2021, 6, 1) + 0.5);
    // This button clears the value to 0, and every page follows.
    f.form.FindControl<TButton>("iComponentEditorButton1")->Click();
    EXPECT_EQ(f.form.GetValue(), 0);
    EXPECT_EQ(f.Fields(), "0 0 0 0 0 0 | 0 0 0");

    // The hours' up-down steps an hour at a time and stops at 23.
    TiUpDown* hours = f.form.FindControl<TiUpDown>("HoursUpDown");
    EXPECT_EQ(hours->Associate(), &f.Edit("HoursEdit"));
    // Three clicks from 22 reach 23 on the first and stay there. With the date at 0 after
    // clearing, the value is 23/24.
    f.Edit("HoursEdit").SetAsInteger(22);
    for (int i = 0; i < 3; ++i)
        TestHooks::SendClick(*hours, 5, 3);
    EXPECT_EQ(f.Edit("HoursEdit").Text(), "23");
    EXPECT_NEAR(f.form.GetValue(), 23.0 / 24, 1e-12);
    TiUpDown* ms = f.form.FindControl<TiUpDown>("MilliSecondsUpDown");
    // One click takes the milliseconds from 0 to 100.
    TestHooks::SendClick(*ms, 5, 3);
    EXPECT_EQ(f.Edit("MilliSecondsEdit").Text(), "100");
}

TEST(iValueConverterEdit, ValuesFarOutsideTheDatesRaiseNothingAndSaySo)
{
    struct Case {
        const char* Why;
        double Value;
        bool Message;
        const char* Fields;
    };
    // Example: 2958465.5 gives weeks 2958465 / 7 = 422637 and 12 hours. One day more is past what
    // a picker shows, and the range label appears.
    const Case cases[] = {
        {"ten billion days: no date to show", 1e10, true, "1428571428 10000000000 0 0 0 0 | 10000000000 0 0"},
        {"", -1e10, true, "-1428571428 -10000000000 0 0 0 0 | -10000000000 0 0"},
        {"above 1e14 only the time of day is taken", 1e20 + 0, false, "0 0 0 0 0 0 | 1 16 0"},
        {"the last day a picker shows", 2958465.5, false, "422637 2958465 12 0 0 0 | 2958465 16 0"},
        {"the day after it", 2958466.5, true, "422638 2958466 12 0 0 0 | 2958466 16 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        TConverter f;
        f.form.SetValue(1.5);
        // The date is recorded while the value is one the pickers can show. The out-of-range cases
        // then check that the pickers kept it.
        const double date = f.form.DatePicker()->DateTime();
        EXPECT_NO_THROW(f.form.SetValue(c.Value));
        EXPECT_EQ(f.form.FindControl<TLabel>("DateRangeLabel")->Visible(), c.Message);
        if (c.Message) {
            EXPECT_EQ(f.form.DatePicker()->DateTime(), date) << "the pickers keep what they showed";
        }
        EXPECT_EQ(f.Fields(), c.Fields);
    }
}

// A time edit holding more than a day allows is reported by the time encoding, and the value
// stays as it was.
TEST(iValueConverterEdit, ATimeOutsideADayIsReported)
{
    TConverter f;
    f.form.SetValue(1.5);
    // The script is set up before typing so it captures the error box instead of letting it wait
    // for a user.
    TestHooks::TModalScript script;
    // 75 minutes is more than an hour holds, and the time encoding rejects it.
    f.Type("MinutesEdit", "75");
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_EQ(script.Messages[0].Kind, TestHooks::TModalKind::ErrorBox);
    EXPECT_EQ(script.Messages[0].Text, "Invalid argument to time encode");
    EXPECT_EQ(f.form.GetValue(), 1.5);
}

// Each caption shows its whole text and keeps clear of the box it names.
TEST(iValueConverterEdit, CaptionsKeepClearOfTheirBoxes)
{
    TConverter c;
    const char* const labels[] = {"WeeksLabel",       "DaysLabel",         "HoursLabel",        "MinutesLabel",
                                  "SecondsLabel",     "MilliSecondsLabel", "PriceIntegerLabel", "Price32ndsLabel",
                                  "Price256thsLabel", "ValueLabel"};
    for (const char* name : labels) {
        TLabel& label = *c.form.FindControl<TLabel>(name);
        // The edit's name comes from replacing the trailing "Label" (5 characters) with "Edit":
        // "HoursLabel" becomes "HoursEdit", "ValueLabel" becomes "ValueEdit".
        const std::string edit = std::string(name).substr(0, std::string(name).size() - 5) + "Edit";
        EXPECT_LE(TestHooks::PreferredWidth(label), label.Width()) << name << " cuts off its text";
        // The text's full width plus a 2-pixel gap must end at or before the box's left edge.
        EXPECT_LE(label.Left() + TestHooks::PreferredWidth(label) + 2, c.Edit(edit.c_str()).Left())
            << name << " touches its box";
    }
}
