/*
 * Tests for the host's serial link. Picking a port in the host-port box opens that COM number's
 * device at the rate chosen by index, and schedules the setup request for a later tick of the 55
 * ms timer. The device path comes from an environment variable named after the port, or else from
 * a /dev/ttyS default. A failed open or rate setting is shown as a comm error and leaves the port
 * number at zero.
 */
#include "tests/app/core/HostFakes.h"

#include "app/core/MeterCommands.h"
#include "app/core/SerialLink.h"

#include <cstdlib>

namespace {

// Named like the suite, so each TEST_F gets a fresh HostFixture with its fake ui, port, state and
// context.
class SerialLink : public HostFixture {};

TEST_F(SerialLink, PortChoiceOpensConfiguresAndSchedulesTheSetupRequest)
{
    setenv("COM10", "/dev/pts/fake10", 1);
    ui.Indexes["CBHostPort"] = 10;
    ui.Indexes["CBBaudRate"] = 3;
    // Zeroed first, so the later check for 10 proves the port change itself set the countdown.
    s.SetupRequestCountdown = 0;
    CBHostPortChange(ctx);
    EXPECT_EQ(port.Opened.back(), "/dev/pts/fake10");
    EXPECT_EQ(port.Baud, 38400);
    EXPECT_EQ(s.BaudIndex, 3);
    EXPECT_EQ(s.PortNumber, 10);
    EXPECT_EQ(s.PortIndex, 10);
    EXPECT_EQ(s.SetupRequestCountdown, 10);
    EXPECT_FALSE(ui.IsVisible("PCOMPort"));

    // Only the rate changes: the port is closed and opened again.
    ui.Indexes["CBBaudRate"] = 0;
    CBHostPortChange(ctx);
    EXPECT_EQ(port.Closes, 1);
    EXPECT_EQ(port.Opened.size(), 2u);
    EXPECT_EQ(port.Baud, 4800);
    unsetenv("COM10");
}

TEST_F(SerialLink, SetupRequestGoesOutOnTheTenthTick)
{
    ui.Indexes["CBHostPort"] = 1;
    CBHostPortChange(ctx);
    // Nine ticks leave the countdown above zero, so nothing has been written yet.
    for (int tick = 1; tick <= 9; ++tick) {
        core.Timer55msTimer();
        EXPECT_EQ(port.Written, "") << tick;
    }
    core.Timer55msTimer();
    EXPECT_EQ(port.TakeWritten(), "$mnu\r\n");
    // The request goes out only once: twenty more ticks write nothing.
    for (int tick = 0; tick < 20; ++tick)
        core.Timer55msTimer();
    EXPECT_EQ(port.Written, "");
}

// The report names the device the COM number stands for on this system.
TEST_F(SerialLink, FailedOpenLeavesNoPortAndReports)
{
    setenv("COM10", "/dev/pts/fake10", 1);
    ui.Indexes["CBHostPort"] = 10;
    port.OpenResult = false;
    CBHostPortChange(ctx);
    unsetenv("COM10");
    EXPECT_EQ(s.PortNumber, 0);
    ASSERT_EQ(ui.CommErrors.size(), 1u);
    EXPECT_EQ(ui.CommErrors[0], "Could Not Open COM10 (/dev/pts/fake10)");
    EXPECT_FALSE(ui.IsVisible("PCOMPort"));
    EXPECT_EQ(s.PortIndex, 10);
    EXPECT_TRUE(Warnings().empty());  // comm errors are not host warnings

    // Nothing is open: writes are lost, reads give nothing, no close is attempted.
    BTGetSetupClick(ctx);
    // With no port open, a read returns zero bytes.
    char buf[10];
    EXPECT_EQ(ReadComm(ctx, buf, 10), 0u);
    CloseCommPort(ctx);
    EXPECT_EQ(port.Closes, 0);
}

// A port that opens but refuses the rate is reported as one that would not open, and is not
// left open: it would read at the wrong rate.
TEST_F(SerialLink, APortThatRefusesTheRateIsNotOpen)
{
    // With COM3 unset, the default path is used: COM n maps to /dev/ttyS(n-1), here /dev/ttyS2.
    unsetenv("COM3");
    ui.Indexes["CBHostPort"] = 3;
    ui.Indexes["CBBaudRate"] = 3;
    port.ConfigureResult = false;
    CBHostPortChange(ctx);
    EXPECT_EQ(port.Baud, 38400);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(s.PortNumber, 0);
    ASSERT_EQ(ui.CommErrors.size(), 1u);
    EXPECT_EQ(ui.CommErrors[0], "Could Not Open COM3 (/dev/ttyS2)");
}

TEST_F(SerialLink, NoPortItemShowsThePanelAndBadRateFallsBack)
{
    ui.Indexes["CBHostPort"] = 0;
    // Index 9 lies outside the rate list, so both the box and the state fall back to index 2.
    ui.Indexes["CBBaudRate"] = 9;
    CBHostPortChange(ctx);
    EXPECT_TRUE(port.Opened.empty());
    EXPECT_TRUE(ui.IsVisible("PCOMPort"));
    EXPECT_EQ(ui.Indexes["CBBaudRate"], 2);
    EXPECT_EQ(s.BaudIndex, 2);
}

TEST_F(SerialLink, CloseFailureIsReported)
{
    ui.Indexes["CBHostPort"] = 2;
    CBHostPortChange(ctx);
    // The port opened above fails its close, yet its number is still cleared.
    port.CloseResult = false;
    CloseCommPort(ctx);
    ASSERT_EQ(ui.CommErrors.size(), 1u);
    EXPECT_EQ(ui.CommErrors[0], "Could Not Close Comm  Port");
    EXPECT_EQ(s.PortNumber, 0);
}

TEST_F(SerialLink, PortDialog)
{
    PCOMPortClick(ctx);
    EXPECT_TRUE(ui.IsVisible("SelectHPForm"));
    // HPRG picks the port and BRRG the rate; OK copies these to the main form and opens COM3 at
    // 9600.
    ui.Indexes["HPRG"] = 3;
    ui.Indexes["BRRG"] = 1;
    SelectHPFormBTOKClick(ctx);
    EXPECT_EQ(ui.Indexes["CBHostPort"], 3);
    EXPECT_EQ(s.PortNumber, 3);
    EXPECT_EQ(port.Baud, 9600);
    EXPECT_FALSE(ui.IsVisible("SelectHPForm"));
}

TEST_F(SerialLink, ComPortPaths)
{
    unsetenv("COM4");
    EXPECT_EQ(ComPortPath(4), "/dev/ttyS3");
    setenv("COM4", "/dev/ttyUSB0", 1);
    EXPECT_EQ(ComPortPath(4), "/dev/ttyUSB0");
    unsetenv("COM4");
}

TEST_F(SerialLink, SetBaudIndexKeepsUnknownRates)
{
    SetBaudIndex(ctx, 9600);
    EXPECT_EQ(s.BaudIndex, 1);
    // 115200 is not in the list, so the index stays at the 1 set for 9600.
    SetBaudIndex(ctx, 115200);
    EXPECT_EQ(s.BaudIndex, 1);
}

}  // namespace
