/*
 * Drives a THostCore built on the fixture's fake windows, plot, port and pinned clock through its
 * timer ticks, warning queue, password panel and form activation. Each test calls core or context
 * members and reads the results back from the fakes' text, index, colour and visibility maps and
 * from the HostState s. Order matters: the first 55 ms tick prepares the window once, and later
 * ticks only refresh it. Two tests check the fakes themselves: the window fake refuses names the
 * stored forms lack, and the in-memory port is compared against a plain string model. The last
 * test shows ApplyDeviceLayout deriving pages and plot choices from the device's column types.
 */
#include "tests/app/core/HostFakes.h"

#include "app/core/DeviceLayout.h"
#include "app/core/SerialLink.h"

#include <gtest/gtest-spi.h>

namespace {

class HostCoreTimers : public HostFixture {};

TEST_F(HostCoreTimers, FirstTickPreparesTheWindow)
{
    // Non-default values are planted first so that the tick can be seen resetting them; the
    // channel vector is filled so that the tick can be seen emptying it.
    s.Device.TypeScale[25] = 3;
    s.Device.Theta = 0;
    plot.Channels.resize(2);
    core.Timer55msTimer();
    EXPECT_EQ(ui.Texts["Form1"], "ZUV View:  v1.20 2009-Mar-11   ZUV:  ");
    EXPECT_EQ(plot.ChannelCount(), 0);
    EXPECT_EQ(plot.Title, "ZUV Sensor");
    EXPECT_EQ(ui.Indexes["CBAnalogRange"], 1);
    EXPECT_FALSE(ui.IsVisible("TSFLSetup"));
    EXPECT_FALSE(ui.IsVisible("TSPARSetup"));
    EXPECT_FALSE(ui.IsVisible("TSNTUSetup"));
    // The first tick resets the device tables: the planted 3 comes back as 1.0, and RefBaseline is
    // filled with its marker value.
    EXPECT_EQ(s.Device.TypeScale[25], 1.0);
    EXPECT_EQ(s.Device.RefBaseline[31], -9999.9);
    EXPECT_NEAR(s.Device.Theta, 2.041975, 1e-6);
    EXPECT_EQ(s.TickCount, 1);
    EXPECT_FALSE(s.FirstTick55);
    // The title is overwritten here to show that only the first tick sets it: FirstTick55 is now
    // false, so the second tick leaves it alone.
    ui.Texts["Form1"] = "other";
    core.Timer55msTimer();
    EXPECT_EQ(ui.Texts["Form1"], "other");
}

TEST_F(HostCoreTimers, DateLabelsFollowAcceptedLines)
{
    core.Timer55msTimer();
    ui.Indexes["CBHostPort"] = 1;
    // Index 1 on the host port combo opens the fake port, so the next tick reads the queued
    // inbound bytes.
    CBHostPortChange(ctx);
    port.Inbound = "12.5\t-3\t7\n";
    core.Timer55msTimer();
    // An accepted data line marks the date labels dirty, and the tick redraws them and clears the
    // flag. The meter label shows the meter date and time, which no reply has set in this test,
    // and the host label shows the pinned clock.
    EXPECT_EQ(ui.Texts["LBZUVDandT"], "ZUV:   01/01/01  15:15:15");
    EXPECT_EQ(ui.Texts["LBHostDandT"], "Host:  03/07/26  09:05:04");
    EXPECT_FALSE(s.DateLabelsDirty);
}

TEST_F(HostCoreTimers, HalfSecondTickShowsTheMeterSetup)
{
    core.Timer500msTimer();
    EXPECT_EQ(ui.Texts.count("LBAVE"), 0u);  // nothing before the meter identified itself
    s.MeterIdentified = true;
    s.MeterAverage = 30;
    s.MeterLogging = 1;
    s.MeterEngrOutput = 0;
    core.Timer500msTimer();
    EXPECT_EQ(ui.Texts["LBAVE"], "Average: 30");
    EXPECT_EQ(ui.Texts["LBNS"], "Number of Sample: 1");
    EXPECT_EQ(ui.Texts["LBNC"], "Number of Cycles: 1");
    EXPECT_EQ(ui.Texts["LBCI"], "Cycle Interval: hhmmss");
    EXPECT_EQ(ui.Texts["LBLog"], "Logging: ON");
    EXPECT_EQ(ui.Texts["BTLogging"], "Turn Logging OFF");
    EXPECT_EQ(ui.Texts["LBCal"], "Engr Output: OFF");
    EXPECT_EQ(ui.Texts["BTCal"], "Turn Engr Output ON");
    // No memory reply yet (-1 blocks): 0 K used, 1056 K free.
    EXPECT_EQ(ui.Texts["LBStorageUsed"], "Used:  0 K  -0.0 %");
    EXPECT_EQ(ui.Texts["LBStorageFree"], "Free:  1056 K  100.0 %");
    // With 2000 blocks used, the K figures are truncated but the percentages are rounded from the
    // unrounded sizes. That is why 515 K plus 540 K falls one short of 1056 K, while 48.8 % and
    // 51.2 % add up to 100 %.
    s.MemoryBlocksUsed = 2000;
    core.Timer500msTimer();
    EXPECT_EQ(ui.Texts["LBStorageUsed"], "Used:  515 K  48.8 %");
    EXPECT_EQ(ui.Texts["LBStorageFree"], "Free:  540 K  51.2 %");
}

TEST_F(HostCoreTimers, HalfSecondTickShowsScaleOffsetRangesAndPages)
{
    s.EngrScaleReceived = true;
    s.MeterEngrScale = 255;
    s.EngrOffsetReceived = true;
    s.MeterEngrOffset = 7;
    s.Device.ASV1Range = 2.5f;
    s.Device.ASV2Range = 5.0f;
    s.Device.ASV4Range = 10.0f;
    s.Device.EngrUnits = "ug/l";
    // Analog range 4 selects the wide range, so only the ASV4 arrow is shown.
    s.MeterAnalogRange = 4;
    s.Device.DevEngrScale = 0.0121f;
    s.Device.DevEngrOffset = 48.0f;
    // A value for the NTU column is enough to make the NTU setup page visible.
    s.EngValue[TypeCode::NTU] = 1.5;
    core.Timer500msTimer();
    EXPECT_EQ(ui.Texts["LBuglscale"], "0.0255");
    EXPECT_EQ(ui.Texts["LBugloffset"], "7");
    EXPECT_FALSE(s.EngrScaleReceived);
    EXPECT_TRUE(ui.IsVisible("TSFLSetup"));
    EXPECT_EQ(ui.Texts["LBHiRes"], "ASV1:  Hi Resolution   0.0-2.5 ug/l");
    EXPECT_EQ(ui.Texts["LBStdRes2"], "ASV2:  Std Resolution  0.0-5.0 ug/l");
    EXPECT_EQ(ui.Texts["LBWideRange"], "ASV4:  Wide Range:     0.0-10.0 ug/l");
    EXPECT_FALSE(ui.IsVisible("HRArrow"));
    EXPECT_FALSE(ui.IsVisible("SRArrow"));
    EXPECT_TRUE(ui.IsVisible("WRArrow"));
    EXPECT_EQ(ui.Texts["LBDFuglscale"], "0.0121");
    EXPECT_EQ(ui.Texts["LBDFugloffset"], "48");
    EXPECT_TRUE(ui.IsVisible("TSNTUSetup"));
    EXPECT_FALSE(ui.IsVisible("TSPARSetup"));
}

TEST_F(HostCoreTimers, SecondTickShowsCountersAndTransferState)
{
    s.TotalBytesRead = 5000;
    s.RawFileSize = 3000;
    s.EngrFileSize = 1023;
    s.RawRecording = true;
    s.EngrRecording = true;
    s.ReceiveStatus = ReceiveState::Incomplete;
    s.ReceiveFileSize = 2048;
    core.Timer1SecondTimer();
    EXPECT_EQ(ui.Texts["LBTotalIn"], "Bytes Read: 5000");
    // File sizes are shown in whole K and truncated: 3000 bytes gives 2 K, 1023 gives 0 K, and
    // 2048 gives 2 K.
    EXPECT_EQ(ui.Texts["LBRawFileSize"], "Raw File Size: 2 K");
    EXPECT_EQ(ui.Texts["LBEngrFileSize"], "Engr Units File Size: 0 K");
    EXPECT_EQ(ui.Texts["LBRecordStatus"], "Recording:  Raw + Engr Units");
    EXPECT_EQ(ui.Texts["LBReceiveFileSize"], "Receive File Size: 2 K");
    EXPECT_EQ(ui.Texts["LBReceiveStatus"], "Receive File Status:  Incomplete");
    // An incomplete receive is flagged in red. With no receive, the status text is empty and the
    // size label returns to clBtnFace.
    EXPECT_EQ(ui.Colors["LBReceiveStatus"], clRed);
    s.RawRecording = false;
    s.ReceiveStatus = ReceiveState::None;
    core.Timer1SecondTimer();
    EXPECT_EQ(ui.Texts["LBRecordStatus"], "Recording:  Engr Units");
    EXPECT_EQ(ui.Texts["LBReceiveStatus"], "Receive File Status:  ");
    EXPECT_EQ(ui.Colors["LBReceiveFileSize"], clBtnFace);
}

TEST_F(HostCoreTimers, AtMostTenWarningsAreOpenOrWaiting)
{
    int notified = 0;
    core.Warnings().SetOnQueued([&] { ++notified; });
    for (int i = 0; i < 12; ++i)
        ctx.ShowWarning("c", std::to_string(i));
    // Ten is the cap on boxes that are open or waiting. Requests 10 and 11 are dropped without
    // notification, so only 10 notifications fire.
    EXPECT_EQ(s.WarningDepth, 10);
    EXPECT_EQ(notified, 10);
    // Taking the first box leaves nine waiting. The taken box still counts toward the cap while it
    // is open, so the next request is dropped.
    auto w = core.Warnings().TakeNext();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Text, "0");
    ctx.ShowWarning("c", "dropped: the taken box is still open");
    EXPECT_EQ(core.Warnings().Pending().size(), 9u);
    // Closing the open box frees one place, so "10" is queued behind the nine that wait.
    core.Warnings().BoxClosed();
    ctx.ShowWarning("c", "10");
    EXPECT_EQ(core.Warnings().Pending().back().Text, "10");
}

// A noisy line asks for "Input Buffer Overflow" again and again; a box identical to one that is
// open or waiting is not stacked on it, but every request is counted. Once its box is closed,
// the warning can come again.
TEST_F(HostCoreTimers, IdenticalWarningsAreNotStacked)
{
    TWarningQueue& q = core.Warnings();
    for (int i = 0; i < 40; ++i)
        ctx.ShowWarning("Input Buffer Overflow", "Check Baud Rate");
    ctx.ShowWarning("Input Buffer Overflow", "another text");
    // The 40 identical requests make one box and the different text makes a second, while every
    // request is still counted.
    EXPECT_EQ(q.Pending().size(), 2u);
    EXPECT_EQ(s.WarningDepth, 2);
    EXPECT_EQ(q.Requests("Input Buffer Overflow", "Check Baud Rate"), 40);

    ASSERT_TRUE(q.TakeNext());  // shown now
    ctx.ShowWarning("Input Buffer Overflow", "Check Baud Rate");
    EXPECT_EQ(q.Pending().size(), 1u);  // the open box says it already
    EXPECT_EQ(q.Requests("Input Buffer Overflow", "Check Baud Rate"), 41);
    q.BoxClosed();
    ctx.ShowWarning("Input Buffer Overflow", "Check Baud Rate");
    ASSERT_EQ(q.Pending().size(), 2u);
    EXPECT_EQ(q.Pending().back().Text, "Check Baud Rate");
    EXPECT_EQ(q.Requests("Input Buffer Overflow", "Check Baud Rate"), 42);
}

TEST_F(HostCoreTimers, PowerUserPassword)
{
    struct Case {
        const char* entry;
        bool power;
    };
    // An entry passes when it begins with the whole password, so trailing characters are accepted.
    // A shorter entry, a differently cased entry or an empty one fails.
    for (Case c : {Case{"MarbleKey", true}, Case{"MarbleKeyAndMore", true}, Case{"MarbleKe", false},
                   Case{"marblekey", false}, Case{"", false}}) {
        ui.Texts["MEPassword"] = c.entry;
        // The click toggles: while power-user mode is on, a click only switches it off and does
        // not open the form, so each case first returns to the off state.
        if (s.PowerUser) {  // a click while on only switches it off
            core.PowerUserPanelClick();
            EXPECT_FALSE(s.PowerUser);
            EXPECT_FALSE(ui.IsVisible("PasswordForm"));
        }
        core.PowerUserPanelClick();
        EXPECT_TRUE(ui.IsVisible("PasswordForm"));
        core.BTPasswordOKClick();
        EXPECT_FALSE(ui.IsVisible("PasswordForm"));
        EXPECT_EQ(s.PowerUser, c.power) << c.entry;
    }
}

TEST_F(HostCoreTimers, FormActivateOnlySetsTheShownChoice)
{
    s.ITempPlot = 0;
    core.FormActivate();
    EXPECT_EQ(ui.Indexes["PresCB"], 1);
    EXPECT_EQ(ui.Indexes["xTempCB"], 1);
    EXPECT_EQ(ui.Indexes["iTempCB"], 1);
    // FormActivate sets the three combos to index 1 but leaves ITempPlot as it was.
    EXPECT_EQ(s.ITempPlot, 0);
}

class DeviceLayoutTest : public HostFixture {};

// The fake windows know the controls of the stored forms, in any letter case, and fail the
// test that names another: a misspelt name in the host logic cannot pass unseen.
TEST(FakeWindow, KnowsTheStoredControlsAndRefusesOthers)
{
    // SetText and the other setters call CheckName, which raises a non-fatal gtest failure for any
    // name missing from the stored forms. Names are compared in lower case, which is why "hprg" is
    // accepted.
    FakeUi ui;
    ui.SetText("PStore", "Setup Not Stored");  // the main window
    ui.SetItemIndex("hprg", 1);                // the host port form, in another case
    ui.SetVisible("PasswordForm", true);       // a form itself
    // EXPECT_NONFATAL_FAILURE from gtest-spi catches the expected failure and checks that its
    // message contains the given text, so the refusal itself does not fail this test.
    EXPECT_NONFATAL_FAILURE(ui.SetText("PStorage", "x"), "the host's windows have no control \"PStorage\"");
    EXPECT_NONFATAL_FAILURE(ui.GetItemIndex("NoSuchCombo"), "no control");
}

// The in-memory port delivers its bytes as reading from the front of a plain string and
// erasing them did, whatever the mix of settings, additions and reads of any size: scripted
// edge cases, then a long random run that passes its dropping of delivered bytes many times.
TEST(HeadlessPort, ReadsDeliverWhatErasingFromTheFrontDid)
{
    enum TStep { Set, Add, Read };
    struct TAction {
        TStep Step;
        std::string Bytes;  // set or added
        std::size_t Count;  // read
    };
    // Each action is applied both to a fresh THeadlessPort and to a plain string that is read by
    // erasing from its front. After every action the two must hold the same bytes, and each read
    // must return the front of the string.
    const auto play = [](const std::vector<TAction>& actions) {
        THeadlessPort port;
        std::string plain;
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const TAction& a = actions[i];
            SCOPED_TRACE("action " + std::to_string(i));
            if (a.Step == Set) {
                port.Inbound = a.Bytes;
                plain = a.Bytes;
            } else if (a.Step == Add) {
                port.Inbound += a.Bytes;
                plain += a.Bytes;
            } else {
                // The buffer is pre-filled with '?' and then cut to the count that Read returns,
                // so bytes beyond the count are never compared.
                std::string got(a.Count, '?');
                got.resize(port.Read(got.data(), a.Count));
                const std::size_t taken = std::min(a.Count, plain.size());
                ASSERT_EQ(got, plain.substr(0, taken));
                plain.erase(0, taken);
            }
            ASSERT_EQ(port.Inbound.Size(), plain.size());
            ASSERT_EQ(std::string_view(port.Inbound), plain);
        }
    };
    play({{Read, "", 5}, {Set, "abc", 0}, {Read, "", 0}, {Read, "", 2}, {Set, "xyz", 0}, {Read, "", 10}});
    play({{Set, "0123456789", 0}, {Read, "", 6}, {Add, "ab", 0}, {Read, "", 1}, {Add, "", 0}, {Read, "", 5}});
    play({{Add, "line 1\r\n", 0}, {Read, "", 8}, {Read, "", 1}, {Add, "2", 0}, {Read, "", 100}, {Read, "", 1}});

    std::vector<TAction> random;
    // A fixed seed makes the random run repeat exactly from one test run to the next. next() is a
    // linear congruential step that takes the high bits modulo the bound.
    unsigned state = 12345;
    const auto next = [&state](unsigned below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    };
    for (int i = 0; i < 20000; ++i) {
        const unsigned kind = next(100);
        // The byte string is drawn on every iteration, including reads, so the sequence of draws
        // does not depend on which kind of action is chosen.
        std::string bytes(next(300), ' ');
        for (char& c : bytes)
            c = char('a' + next(26));
        // About 2 % of actions replace the bytes, 48 % add up to 299 letters, and 50 % read up to
        // 399 bytes. Reads outweigh additions, so the port is often drained.
        random.push_back(kind < 2    ? TAction{Set, bytes, 0}
                         : kind < 50 ? TAction{Add, bytes, 0}
                                     : TAction{Read, "", next(400)});
    }
    play(random);
}

TEST_F(DeviceLayoutTest, PagesAndChoicesFollowTheColumns)
{
    s.Device.SensorName = "Sensor X";
    // With only column 0 set, no column is counted, so there is no plot-type choice and the
    // general setup page stays visible.
    s.Device.ColumnTypes[0] = TypeCode::IEngr;  // the first column is not counted
    ApplyDeviceLayout(ctx);
    EXPECT_EQ(plot.Title, "Sensor X");
    EXPECT_FALSE(ui.IsVisible("PlotTypeCB"));
    EXPECT_TRUE(ui.IsVisible("TSSetup"));

    s.Device.ColumnTypes[1] = TypeCode::FirstLambda;
    s.Device.ColumnTypes[2] = TypeCode::ITemp;
    s.Device.ColumnTypes[3] = TypeCode::PAR;
    s.Device.ColumnTypes[4] = TypeCode::VSF125;
    // The plot-type index is set before the layout is applied, so that ITempPlot picks up the
    // choice and the iTemp combo echoes it.
    ui.Indexes["PlotTypeCB"] = 1;
    ApplyDeviceLayout(ctx);
    EXPECT_TRUE(ui.IsVisible("PlotTypeCB"));
    EXPECT_TRUE(ui.IsVisible("iTempCB"));
    EXPECT_EQ(s.ITempPlot, 1);
    EXPECT_EQ(ui.Indexes["iTempCB"], 1);  // the combo says what is plotted
    EXPECT_FALSE(ui.IsVisible("xTempCB"));
    EXPECT_EQ(s.XTempPlot, 0);
    EXPECT_TRUE(ui.IsVisible("BBPlotCB"));
    EXPECT_TRUE(ui.IsVisible("TSPARSetup"));
    EXPECT_FALSE(ui.IsVisible("TSNTUSetup"));
    EXPECT_FALSE(ui.IsVisible("TSSetup"));
    EXPECT_FALSE(ui.IsVisible("TSTransferData"));

    // Counted afresh each time, and pages hide again.
    ApplyDeviceLayout(ctx);
    // A second apply with the same columns still counts one ITemp, because the counts are rebuilt
    // on each apply rather than added to.
    EXPECT_EQ(s.PresenceCounts[TypeCode::ITemp], 1);
    // Replacing PAR with TypeCode::Columns removes the only PAR column, so its page is hidden
    // again.
    s.Device.ColumnTypes[3] = TypeCode::Columns;
    ApplyDeviceLayout(ctx);
    EXPECT_FALSE(ui.IsVisible("TSPARSetup"));

    // Clearing all types and setting a single Counter column hides the plot-type choice again.
    s.Device.ColumnTypes = {};
    s.Device.ColumnTypes[1] = TypeCode::Counter;
    ApplyDeviceLayout(ctx);
    EXPECT_FALSE(ui.IsVisible("PlotTypeCB"));
}

}  // namespace
