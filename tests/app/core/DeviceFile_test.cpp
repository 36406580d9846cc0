/*
 * Tests for reading and writing .dev device files. ParseDeviceFile reads a sensor-name line, then
 * key=value rows that set column types, scales, offsets, wavelengths, water and PAR parameters in
 * s.Device. LoadDeviceFileClick runs it on a file picked through the fake dialogs and updates the
 * window. A failed parse must clear the columns and queue one warning joining the file's reason
 * with its path, and BPar_DeviceClick writes a PAR file that ParseDeviceFile reads back. The
 * fixture's warning queue is drained with TakeNext and BoxClosed between cases.
 */
#include "platform/core/Streams.h"
#include "tests/app/core/HostFakes.h"
#include "tests/support/SourcePaths.h"
#include "tests/support/TempDir.h"

#include "app/core/CFormat.h"
#include "app/core/DeviceFile.h"
#include "app/core/ParSetup.h"

namespace {

class DeviceFileTest : public HostFixture {
protected:
    // Holds every file a test writes.
    TempDir dir;

    // Opens in binary mode so CR LF line ends reach the parser unchanged.
    bool Parse(const std::string& text)
    {
        std::string path = dir.Write("d.dev", text);
        FilePtr f(std::fopen(path.c_str(), "rb"));
        return ParseDeviceFile(ctx, f.get(), path);
    }

    // Queues the path as the fake open dialog's answer before the click, so no real dialog is
    // shown.
    void Load(const std::string& text)
    {
        dialogs.Answers.push_back(dir.Write("load.dev", text));
        LoadDeviceFileClick(ctx);
    }
};

TEST_F(DeviceFileTest, EveryColumnRow)
{
    ASSERT_TRUE(Parse("My\tSensor\r\n"
                      "Columns=40\r\n"
                      "Date=1\nTime=2\nCHL=3 2.5 10\nCHLREF=4\nPHYCOCYANIN=5 1 2\nPHYCOCYANINE=6 3 4\n"
                      "PHYCOCYANINEREF=7\nPHYCOERYTHRIN=8 1 1\nPHYCOERYTHRINREF=9\nURANINE=10 1 1\nURANINEREF=11\n"
                      "RHODAMINE=12 1 1\nRHODAMINEREF=13\nCDOM=14 1 1\nCDOMREF=15\nLSS=16 1 1\nLSSREF=17\n"
                      "NTU=18 1 1\nNTUREF=19\niTemp=20 0.01 -40\nxTemp=21 1 0\nPRES=22 1 0\nVSF100=23 1 0\n"
                      "VSF125=24 1 0\nVSF150=25 1 0\nIENGR=26\nREF=27\nN/U=28\nCOUNTER=29\nRAW=30\nENGR1=31 1 0\n"
                      "PAR=32\nLambda=33 0.5 40 470 470\nLambdaref=3 1 0\nLambdaref=34 2 5\n"));
    // Type codes expected for columns 1 to 33, in row order.
    const int expected[] = {1,  2,  17, 31, 28, 28, 34, 29, 35, 27, 33, 30, 36, 26, 32, 37, 38,
                            52, 53, 39, 40, 41, 54, 55, 56, 51, 42, 42, 57, 58, 59, 60, 7};
    for (int col = 0; col < 33; ++col)
        EXPECT_EQ(s.Device.ColumnTypes[col], expected[col]) << "column " << col + 1;
    EXPECT_EQ(s.Device.ColumnTypes[33], 0);  // Lambdaref for column 34 keeps the column's (empty) type
    EXPECT_EQ(s.Device.DataFieldCount, 34);  // PAR and Columns are not counted
    EXPECT_EQ(s.Device.ExpectedColumns, 40);
    EXPECT_EQ(s.Device.SensorName, "My Sensor");
    // PHYCOCYANINE=6 3 4 shares code 28 with PHYCOCYANIN=5 1 2 and overwrites its scale and
    // offset.
    EXPECT_EQ(s.Device.TypeScale[28], 3.0);
    EXPECT_EQ(s.Device.TypeOffset[28], 4.0);
    EXPECT_EQ(s.Device.TypeScale[31], 1.0);
    // Compared as float, since 0.01 has no exact double.
    EXPECT_FLOAT_EQ(float(s.Device.TypeScale[39]), 0.01f);
    // The Lambda row's 470 becomes the wavelength of type 7 and sets its colour.
    EXPECT_EQ(s.Device.TypeWavelength[7], 470);
    EXPECT_EQ(s.Device.TypeColor[7], RGB(0, 153, 255));
    EXPECT_EQ(s.Device.TypeScale[0], 2.0);  // Lambdaref on an untyped column recalibrates type 0
    // After a load the reference baseline sits at 9999.9 until a data line captures one.
    EXPECT_EQ(s.Device.RefBaseline[31], 9999.9);
    EXPECT_TRUE(s.PlotSetupPending);
    EXPECT_TRUE(ui.IsVisible("TSPARSetup"));
}

TEST_F(DeviceFileTest, ParametersAndTexts)
{
    // Keys match in any letter case, and a CR before the LF is not kept in iengrunits.
    ASSERT_TRUE(Parse("P\nsalinity=35\nWater=SEA\nWater=PURE\nXFACTOR=1.2\nTheta=117\nASV1=0.5\nASV2=1\nASV4=2\n"
                      "maxvoltage=5\niengrscaleoffset=3\niengrunits=ug/l\r\nCHL=3 0.0121 48\nIM=1.3589\nA0=0.1\n"
                      "a1=2.5e-7\ncolumns=3\n"));
    EXPECT_FLOAT_EQ(float(s.Device.Salinity), 35.0f);
    EXPECT_EQ(s.Device.WaterKind, 0);
    EXPECT_FLOAT_EQ(float(s.Device.Chi), 1.2f);
    // Theta=117 is stored in radians: 117 * pi / 180 ≈ 2.041975.
    EXPECT_NEAR(s.Device.Theta, 2.041975, 1e-6);
    // ASV ranges come out five times the given values: 0.5 gives 2.5 and 2 gives 10.
    EXPECT_FLOAT_EQ(s.Device.ASV1Range, 2.5f);
    EXPECT_FLOAT_EQ(s.Device.ASV4Range, 10.0f);
    EXPECT_EQ(s.Device.EngrUnits, "ug/l");
    // The CHL row's scale and offset also become the engineering scale and offset.
    EXPECT_FLOAT_EQ(s.Device.DevEngrScale, 0.0121f);
    EXPECT_FLOAT_EQ(s.Device.DevEngrOffset, 48.0f);
    EXPECT_EQ(s.Device.PARIm, 1.3589);
    EXPECT_EQ(ui.Texts["L_Im"], "1.3589");
    EXPECT_EQ(ui.Texts["R_PARWater"], "In Water (1.358900)");
    EXPECT_EQ(ui.Texts["E_a0"], "0.1");
    EXPECT_EQ(ui.Texts["L_a1"], "2.5E-7");
    EXPECT_EQ(s.Device.ExpectedColumns, 3);
    EXPECT_EQ(s.Device.ColumnTypes[2], 0);  // "Columns=" after the column's own line clears it
}

TEST_F(DeviceFileTest, FailuresLeaveNoDeviceFile)
{
    struct Case {
        const char* text;
        const char* caption;  // nullptr: no message of its own
        const char* message;
    };
    // The caption follows the key: A1 and IM rows give the PAR caption, the rest the ZUV one.
    // Column 76, column 0 and a negative PAR column fail without a message of their own.
    const Case cases[] = {
        {"", nullptr, nullptr},
        {"S\nColumns=4\nCHL=1 1 1\nCDOM=2 1 1\nLSS=3 1 1\nNTU=4 1 1\nRAW=5\n", "ZUV Device File Error",
         "More Data Fields (5) than Columns (4) in *.dev"},
        {"S\nCHL=x\n", "ZUV Device File Error", "Invalid Line 'CHL=x' in *.dev file"},
        {"S\nA1=bad\r\n", "PAR Device File Error", "Invalid Line 'A1=bad' in *.dev file"},
        {"S\nCHL=76 1 1\n", nullptr, nullptr},
        {"S\nCHL=0 1 1\n", nullptr, nullptr},
        {"S\nPAR=-3\n", nullptr, nullptr},
        {"S\nColumns=99999999999\n", "ZUV Device File Error", "Invalid Line 'Columns=99999999999' in *.dev file"},
        {"S\nLambda=1 1 1 1e20 500\n", "ZUV Device File Error", "Invalid Line 'Lambda=1 1 1 1e20 500' in *.dev file"},
        {"S\nSalinity=1e60\n", "ZUV Device File Error", "Invalid Line 'Salinity=1e60' in *.dev file"},
        // The line end, CR LF or LF, stays out of the quotes; a last line without one loses nothing.
        {"S\nColumns=abc\r\n", "ZUV Device File Error", "Invalid Line 'Columns=abc' in *.dev file"},
        {"S\nCDOM=2 1 x", "ZUV Device File Error", "Invalid Line 'CDOM=2 1 x' in *.dev file"},
        {"S\nColumns=20\nLambda=1 1 1 400 400\nLambda=2 1 1 400 400\nLambda=3 1 1 400 400\nLambda=4 1 1 400 400\n"
         "Lambda=5 1 1 400 400\nLambda=6 1 1 400 400\nLambda=7 1 1 400 400\nLambda=8 1 1 400 400\n"
         "Lambda=9 1 1 400 400\nLambda=10 1 1 400 400\n",
         "Device File Error", "Unable to Process more that 9 lambdas"},
    };
    for (const Case& c : cases) {
        // Each case starts from a good load, so the failure is seen to clear the field count and
        // column types.
        ASSERT_TRUE(Parse("Good\nColumns=1\nCHL=1 2 3\n"));
        size_t before = Warnings().size();
        EXPECT_FALSE(Parse(c.text)) << c.text;
        EXPECT_EQ(s.Device.DataFieldCount, 0) << c.text;
        EXPECT_EQ(s.Device.ColumnTypes[0], 0) << c.text;
        auto w = Warnings();
        if (c.caption) {
            ASSERT_EQ(w.size(), before + 1) << c.text;
            EXPECT_EQ(w.back().Caption, c.caption);
            EXPECT_EQ(w.back().Text,
                      std::string(c.message) + "\nMissing or Invalid device file '" + dir.Path("d.dev") + "'");
        } else {
            EXPECT_EQ(w.size(), before) << c.text;
        }
        // Take and close the queued box so the next case counts from a clean queue.
        core.Warnings().TakeNext();
        core.Warnings().BoxClosed();
    }
}

TEST_F(DeviceFileTest, LongLinesAreReadInPiecesOf98)
{
    // X and 97 blanks fill one 98-character piece, so "CHL=1 1 1" starts the next piece and is
    // read as its own row.
    ASSERT_TRUE(Parse("N\nColumns=1\nX" + std::string(97, ' ') + "CHL=1 1 1\n"));
    EXPECT_EQ(s.Device.ColumnTypes[0], TypeCode::CHL);
}

TEST_F(DeviceFileTest, LoadingFromTheMenu)
{
    Load("Loaded Sensor\nColumns=2\nCHL=1 1 0\nNTU=2 1 0\n");
    EXPECT_EQ(s.DevicePath, dir.Path("load.dev"));
    EXPECT_EQ(ui.Texts["LBDeviceFile"], "Device File:  " + dir.Path("load.dev"));
    EXPECT_FALSE(ui.IsVisible("PMeterType"));
    EXPECT_EQ(ui.ActivePage, 4);
    EXPECT_TRUE(ui.IsVisible("TSNTUSetup"));
    EXPECT_EQ(dialogs.Requests[0].Title, "Open Device File");
    EXPECT_EQ(dialogs.Requests[0].Filter, "Device File (*.dev)|*.dev|All files (*.*)|*.*");

    // With no answer queued, the path and warnings stay as they were.
    LoadDeviceFileClick(ctx);  // cancelled
    EXPECT_EQ(s.DevicePath, dir.Path("load.dev"));
    EXPECT_TRUE(Warnings().empty());
}

// A load from the menu that fails says why in one message, the file's own reason first, and
// leaves the window showing that no device file is loaded.
TEST_F(DeviceFileTest, AFailedLoadSaysWhyFirstAndShowsNothingLoaded)
{
    struct Case {
        const char* Text;  // nullptr: the chosen file does not open
        const char* Caption;
        const char* Reason;  // nullptr: the file gives no reason of its own
    };
    const Case cases[] = {
        {"Bad\r\nColumns=abc\r\n", "ZUV Device File Error", "Invalid Line 'Columns=abc' in *.dev file"},
        {"Bad\nColumns=99999999999\n", "ZUV Device File Error", "Invalid Line 'Columns=99999999999' in *.dev file"},
        {"Bad\nIM=x\n", "PAR Device File Error", "Invalid Line 'IM=x' in *.dev file"},
        {"Bad\nColumns=1\nCHL=1 1 1\nRAW=2\n", "ZUV Device File Error",
         "More Data Fields (2) than Columns (1) in *.dev"},
        {"Bad\nCHL=76 1 1\n", "Device File Error", nullptr},
        {nullptr, "Device File Error", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text ? c.Text : "no file");
        // Each case starts from a good load, so the failure is seen to reset the label, DevicePath
        // and meter-type panel.
        Load("Good\nColumns=1\nCHL=1 1 0\n");
        ASSERT_EQ(ui.Texts["LBDeviceFile"], "Device File:  " + dir.Path("load.dev"));
        const std::string path = c.Text ? dir.Write("bad.dev", c.Text) : dir.Path("missing.dev");
        dialogs.Answers.push_back(path);
        LoadDeviceFileClick(ctx);

        const std::string failed = "Missing or Invalid device file '" + path + "'";
        const std::vector<TWarning> w = Warnings();
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0].Caption, c.Caption);
        EXPECT_EQ(w[0].Text, c.Reason ? std::string(c.Reason) + "\n" + failed : failed);
        EXPECT_EQ(s.DevicePath, "");
        EXPECT_EQ(s.Device.DataFieldCount, 0);
        EXPECT_EQ(ui.Texts["LBDeviceFile"], "Device File:");
        EXPECT_TRUE(ui.IsVisible("PMeterType"));
        core.Warnings().TakeNext();
        core.Warnings().BoxClosed();
    }
}

TEST_F(DeviceFileTest, ParDeviceFileRoundTrip)
{
    s.Device.PARIm = 1.3589;
    s.Device.PARa0 = 1000;
    s.Device.PARa1 = 500;
    // Given without an extension, the file is written as mypar.dev.
    dialogs.Answers.push_back(dir.Path("mypar"));
    BPar_DeviceClick(ctx);
    EXPECT_EQ(ReadFileBytes(dir.Path("mypar.dev")),
              "ZUV PAR\r\nCreated on:03/07/26\r\n\r\n\r\nCOLUMNS=3\r\nDATE=1\r\nTIME=2\r\nPAR=3\r\n"
              "im=1.358900\r\na1=500.000000\r\na0=1000.000000\r\n");
    // Zeroed, so the values read back must come from the file.
    s.Device.PARIm = s.Device.PARa0 = s.Device.PARa1 = 0;
    FilePtr f(std::fopen(dir.Path("mypar.dev").c_str(), "rb"));
    ASSERT_TRUE(ParseDeviceFile(ctx, f.get(), dir.Path("mypar.dev")));
    EXPECT_EQ(s.Device.ExpectedColumns, 3);
    EXPECT_EQ(s.Device.ColumnTypes[2], TypeCode::PAR);
    EXPECT_EQ(s.Device.PARa1, 500);
    EXPECT_EQ(s.Device.SensorName, "ZUV PAR");

    // A path in a missing directory cannot be opened and gives one warning.
    dialogs.Answers.push_back(dir.Path("no/such/dir/x.dev"));
    BPar_DeviceClick(ctx);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0].Text, "Error opening fille");
}

TEST_F(DeviceFileTest, ApplyParCoefficients)
{
    // "2.5xyz" keeps its leading number, 2.5, and "junk" reads as 0.
    ui.Texts["E_a1"] = "2.5xyz";
    ui.Texts["E_a0"] = "junk";
    s.Device.PARIm = 1.0;
    BPAR_ApplyClick(ctx);
    EXPECT_EQ(s.Device.PARa1, 2.5);
    EXPECT_EQ(s.Device.PARa0, 0.0);
    EXPECT_EQ(ui.Texts["L_a1"], "2.5");
    EXPECT_EQ(ui.Texts["L_a0"], "0");
    EXPECT_EQ(ui.Texts["L_Im"], "1");
}

TEST_F(DeviceFileTest, RandomFilesNeverBreakTheModel)
{
    const char* pieces[] = {
        "Columns=", "Lambda=", "Lambdaref=", "CHL=", "PAR=", "iengrunits=", "IM=", "-", "999999999999", "1e39",
        "0",        "75",      "76",         " ",    "\t",   "\r\n",        "\n",  "=", "\xff",         "3.5"};
    unsigned seed = 12345;
    // A linear congruential step from a fixed seed, keeping 15 bits of the upper half, so every
    // run builds the same 300 files.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int file = 0; file < 300; ++file) {
        std::string text = "Sensor\n";
        int parts = int(next() % 60);
        for (int i = 0; i < parts; ++i)
            text += pieces[next() % std::size(pieces)];
        Parse(text);
        EXPECT_GE(s.Device.DataFieldCount, 0);
        // Whatever the text, the field count stays between 0 and the expected columns, or
        // kMaxColumns when none are set.
        EXPECT_LE(s.Device.DataFieldCount, s.Device.ExpectedColumns > 0 ? s.Device.ExpectedColumns : kMaxColumns);
        EXPECT_LE(s.Device.EngrUnits.size(), 83u);
        while (core.Warnings().TakeNext())
            core.Warnings().BoxClosed();
    }
}

// Plain text for 0.1 and 100, E notation with no padding for 1e15 and 1e-6.
TEST(ShortFloat, Texts)
{
    EXPECT_EQ(ShortFloatText(0.1), "0.1");
    EXPECT_EQ(ShortFloatText(100), "100");
    EXPECT_EQ(ShortFloatText(1e15), "1E15");
    EXPECT_EQ(ShortFloatText(0.000001), "1E-6");
    EXPECT_EQ(ShortFloatText(-2.5e-7), "-2.5E-7");
    EXPECT_EQ(ShortFloatText(1.3589), "1.3589");
    EXPECT_EQ(ShortFloatText(0), "0");
}

}  // namespace
