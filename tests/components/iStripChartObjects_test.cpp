/*
 * Checks the strip chart channel objects through their two concrete forms: the continuous form,
 * which ignores nulls, and the discontinuous form, which keeps nulls and can run as a fixed-size
 * ring. Each test drives one object through DataAdd, SetDataItem and the status and highest-index
 * queries, then checks the bounds errors and clearing. It also checks how the four limit colours
 * track the channel colour, and the starting values of a label channel.
 */
#include "components/iStripChartObjects.h"

#include "platform/core/StringList.h"
#include "tests/components/RingListModel.h"

#include <gtest/gtest.h>

#include <type_traits>

// Only the two derived forms can be made, so every test below builds one of them.
static_assert(std::is_abstract_v<TiStripChartChannelObject>, "the data operations belong to the two forms");

TEST(iStripChartObjects, ContinuousFormIgnoresNullsWrittenIntoIt)
{
    TiStripChartContinuousDataChannelObject channel;
    channel.DataAdd(1.5);
    channel.DataAdd(2.5);
    bool null = true;
    EXPECT_EQ(channel.GetDataItem(1, null), 2.5);
    EXPECT_FALSE(null);                             // never null here
    EXPECT_EQ(channel.GetDataStatus(1), icdsNull);  // as added
    // Plain adds never move the highest written index, which stays -1 until SetDataItem writes a
    // non-null status.
    EXPECT_EQ(channel.HighestIndex(), -1);

    // In the continuous form a write with status icdsNull changes neither the value nor the
    // highest index.
    channel.SetDataItem(0, 9, icdsNull);  // dropped
    EXPECT_EQ(channel.GetDataItem(0, null), 1.5);
    EXPECT_EQ(channel.HighestIndex(), -1);
    channel.SetDataItem(1, 7, icdsInterpolated);
    EXPECT_EQ(channel.GetDataItem(1, null), 7);
    EXPECT_EQ(channel.GetDataStatus(1), icdsInterpolated);
    EXPECT_EQ(channel.HighestIndex(), 1);
    // The highest index only rises. Writing index 0 after index 1 keeps it at 1.
    channel.SetDataItem(0, 3, icdsActual);  // a lower index leaves the highest
    EXPECT_EQ(channel.HighestIndex(), 1);

    EXPECT_EQ(RaisedBy([&] { channel.GetDataItem(2, null); }), "Index out of Bounds");
    EXPECT_EQ(RaisedBy([&] { channel.SetDataItem(-1, 0, icdsActual); }), "Index out of Bounds");
    EXPECT_EQ(RaisedBy([&] { channel.GetDataStatus(5); }), "Index out of Bounds");
    EXPECT_EQ(RaisedBy([&] { channel.DataDeleteRange(2); }), "Delete size out of Range");
    // A negative buffer size is refused with the list-size message, not the bounds message used
    // for indexes.
    EXPECT_EQ(RaisedBy([&] { channel.SetBufferSize(-4); }), "Exceed Maximum List Size");
    // Deleting one record from the front shifts the old index 1, which holds 7, down to index 0.
    channel.DataDeleteRange(1);
    EXPECT_EQ(channel.GetDataItem(0, null), 7);
    channel.DataClear();
    EXPECT_EQ(channel.List().Count(), 0);
}

TEST(iStripChartObjects, DiscontinuousFormKeepsNullsAndFollowsTheRing)
{
    TiStripChartDiscontinuousDataChannelObject channel;
    // With a ring of 3, adds past the third record drop the oldest instead of growing the list.
    channel.SetRingBufferSize(3);
    for (double v : {1.0, 2.0, 3.0})
        channel.DataAdd(v);
    channel.SetDataItem(2, 30, icdsActual);
    channel.SetDataItem(1, 20, icdsNull);
    bool null = false;
    EXPECT_EQ(channel.GetDataItem(1, null), 20);
    EXPECT_TRUE(null);
    EXPECT_EQ(channel.GetDataItem(2, null), 30);
    EXPECT_FALSE(null);
    EXPECT_EQ(channel.HighestIndex(), 2);

    // Each add to the full ring moves every record down one, the highest written with them.
    channel.DataAdd(4);
    // Trace: the highest was 2 (value 30). The fourth add shifts every record down one, so 30
    // moves to index 1 and the highest follows it to 1.
    EXPECT_EQ(channel.HighestIndex(), 1);
    EXPECT_EQ(channel.GetDataItem(1, null), 30);
    // The newly added 4 lands at index 2 with a null status, so the flag comes back true.
    EXPECT_EQ(channel.GetDataItem(2, null), 4);
    EXPECT_TRUE(null);

    // Back to a plain buffer: it grows again.
    channel.SetBufferSize(3);
    for (int i = 0; i < 5; ++i)
        channel.DataAdd(i);
    // The three ring records stay and the five plain adds are appended: 3 + 5 = 8. The adds write
    // no status, so the highest stays 1.
    EXPECT_EQ(channel.List().Count(), 8);
    EXPECT_EQ(channel.HighestIndex(), 1);
}

TEST(iStripChartObjects, LimitColoursFollowTheColourOnce)
{
    TiStripChartContinuousDataChannelObject channel;
    const auto limits = [&] {
        return std::vector<TColor>{channel.ControlLimitUpperColor(), channel.ControlLimitLowerColor(),
                                   channel.WarningLimitUpperColor(), channel.WarningLimitLowerColor()};
    };
    EXPECT_TRUE(channel.LimitColorsFollow());
    // The first SetColor copies red into all four limit colours.
    channel.SetColor(clRed);
    EXPECT_EQ(limits(), std::vector<TColor>(4, clRed));
    // Passing the colour on changed them, and a changed limit colour stops the following.
    EXPECT_FALSE(channel.LimitColorsFollow());
    channel.SetColor(clBlue);
    // That copy counts as a limit-colour change, so following has stopped. Blue reaches the
    // channel colour only.
    EXPECT_EQ(limits(), std::vector<TColor>(4, clRed));

    TiStripChartDiscontinuousDataChannelObject other;
    // Setting one limit colour by hand stops following before any SetColor, so the later red
    // reaches none of the limits. The untouched control limit keeps its starting 0.
    other.SetWarningLimitLowerColor(clLime);
    other.SetColor(clRed);
    EXPECT_EQ(other.WarningLimitLowerColor(), clLime);
    EXPECT_EQ(other.ControlLimitUpperColor(), 0);
}

TEST(iStripChartObjects, LabelChannelStartValues)
{
    TiLabelChannelObject label;
    EXPECT_EQ(label.Value, 50);
    EXPECT_EQ(label.Font().GetColor(), clWhite);
    EXPECT_EQ(label.Font().GetStyle(), TFontStyles{fsBold});
    EXPECT_EQ(label.Lines().Count(), 0);
    EXPECT_TRUE(label.Flag);
    EXPECT_EQ(label.ClassName(), "TiLabelChannelObject");
}
