// The host's four windows: built from their descriptions with every control the host logic
// addresses, and wired to the host core (user actions reach it, its warnings come back as
// boxes, File > Exit saves).

#include "app/forms/HostPort.h"
#include "app/forms/QX5Main.h"
#include "app/forms/password.h"
#include "app/forms/warning.h"
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/SystemColors.h"
#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/Timers.h"
#include "plot/control/iPlot.h"
#include "plot/objects/iPlotAxis.h"
#include "plot/objects/iPlotChannel.h"
#include "tests/app/core/HostFakes.h"
#include "tests/support/SourcePaths.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The four forms in their creation order, on a fake port and a pinned clock, in a fresh working
// folder (the state files land there).
class HostWindow : public testing::Test {
protected:
    // Working folder for the fixture; the constructor makes it the current path, so "last.rbs" and
    // "zuvpravix.rbs", which the tests open by bare name, are read and written here.
    TempDir dir;
    // Initialised before the constructor body runs, so it records the folder that was current
    // before the change into dir; the destructor returns to it.
    std::filesystem::path oldFolder = std::filesystem::current_path();
    PinnedClock clock;
    // The tests move time for the forms' timers through Advance, in steps of 55 ms with Ticks55 or
    // in one 1000 ms step for the state restore, so every delay checked below is counted in these
    // steps.
    TestHooks::TFakeTimers timers;
    // Records each message box in Messages and each file dialog in FileDialogs, and answers file
    // dialogs through OnFileDialog, which AnswerFileDialogs sets.
    TestHooks::TModalScript modal;
    // Non-owning: form1 owns the FakePort after the move, so this pointer is valid only while
    // form1 lives, and the destructor resets form1 last.
    FakePort* port = nullptr;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TSelectHPForm> selectHP;
    std::unique_ptr<TPasswordForm> password;
    // Each code passed to form1's ExitProgram is appended here instead of ending the test process;
    // the Exit test expects exactly {0}, and the close test expects nothing.
    std::vector<int> exitCodes;

    // The folder is changed before any form is built, so anything the forms read or write by
    // relative name during construction uses the temporary folder.
    HostWindow()
    {
        std::filesystem::current_path(dir.Folder());
        auto fakePort = std::make_unique<FakePort>();
        // The raw pointer must be taken before std::move hands ownership to TForm1; after the
        // move, fakePort is empty.
        port = fakePort.get();
        form1 = std::make_unique<TForm1>(nullptr, std::move(fakePort));
        // Replaces the exit hook, so File > Exit records its code here and the test keeps running
        // to inspect the saved files.
        form1->ExitProgram = [this](int code) { exitCodes.push_back(code); };
        form2 = std::make_unique<TForm2>(nullptr);
        selectHP = std::make_unique<TSelectHPForm>(nullptr);
        password = std::make_unique<TPasswordForm>(nullptr);
    }

    // The forms are reset in the reverse of their creation order while the temporary folder is
    // still current. The old folder is restored only afterwards, and before members such as dir
    // are destroyed.
    ~HostWindow() override
    {
        password.reset();
        selectHP.reset();
        form2.reset();
        form1.reset();
        std::filesystem::current_path(oldFolder);
    }

    // Looks a control up by name on any of the four forms and returns whatever FindControl<T>
    // yields. Most callers dereference the result at once, so a name missing from a form fails
    // there.
    template <class T>
    T* On(TForm& form, const std::string& name)
    {
        return form.FindControl<T>(name);
    }
    // Shorthand for a lookup on form1, the main window.
    template <class T>
    T* Main(const std::string& name)
    {
        return On<T>(*form1, name);
    }
    // Converts ticks of the 55 ms timer into fake milliseconds: Ticks55(10) advances 550 ms.
    void Ticks55(int count) { timers.Advance(55 * count); }
    // Makes every later file dialog, open or save alike, accept with this path until the next call
    // replaces it.
    void AnswerFileDialogs(const std::string& path)
    {
        // path is captured by value, so the lambda stays valid after the caller's string is gone.
        // Returning true reports the dialog as accepted.
        modal.OnFileDialog = [path](TFileDialogRequest& r) {
            r.FileName = path;
            return true;
        };
    }
    // Index 0 of CBHostPort is "Select Host Port", so index n selects "Host Port - COM n" (see
    // kItems); for example, ChoosePort(4) picks COM 4.
    void ChoosePort(int index) { Main<TComboBox>("CBHostPort")->SimulateSelect(index); }
};

// Joins the items with '|', the same form kItems uses: {"a","b","c"} gives "a|b|c", and an empty
// list gives "".
std::string Joined(const TStrings& items)
{
    std::string s;
    for (int i = 0; i < items.Count(); ++i)
        s += (i ? "|" : "") + items.Strings(i);
    return s;
}

// Menu items are handled first, because the other branch casts to TControl; a component of any
// third kind would give a null pointer there.
std::string TextOf(TComponent* c)
{
    if (auto* item = dynamic_cast<TMenuItem*>(c))
        return item->Caption();
    return dynamic_cast<TControl*>(c)->Caption();
}

// One expected control. Form is the key into the test's forms map, Name is the lookup name, and
// Class must match ClassName() exactly.
struct ControlSpec {
    const char* Form;
    const char* Name;
    const char* Class;
    const char* Text;  // nullptr: not checked
};

// Every control the host logic or the user reaches, with its stored text.
const ControlSpec kControls[] = {
    {"Form1", "Form1", "TForm1", "ZUV Host v1.20 2009-03-05"},
    {"Form1", "LBHostDandT", "TLabel", "Host:  MM/DD/YY HH:MM:SS"},
    {"Form1", "LBZUVDandT", "TLabel", "ZUV:  MM/DD/YY HH:MM:SS"},
    {"Form1", "LBHz1", "TLabel", "Sample Rate:"},
    {"Form1", "LBRecordStatus", "TLabel", "Recording:  OFF"},
    {"Form1", "LBRawFileName", "TLabel", "Raw File:"},
    {"Form1", "LBRawFileSize", "TLabel", "Raw File Size:"},
    {"Form1", "LBEngrFileName", "TLabel", "Engr Units File:"},
    {"Form1", "LBEngrFileSize", "TLabel", "Engr Units File Size:"},
    {"Form1", "LBTotalIn", "TLabel", "Bytes Read:"},
    {"Form1", "LBDeviceFile", "TLabel", "Device File:"},
    {"Form1", "L_ShutterStatus", "TLabel", "Shutter Status"},
    {"Form1", "PStore", "TPanel", "Setup Not Stored"},
    {"Form1", "BTStopData", "TButton", "Stop Data"},
    {"Form1", "BTStartData", "TButton", "Start Data"},
    {"Form1", "BTRecordRaw", "TButton", "Record  Raw"},
    {"Form1", "BTStopRecord", "TButton", "Stop Record"},
    {"Form1", "BTRecordEngr", "TButton", "Record Engr"},
    {"Form1", "PMeterType", "TPanel", "Select Device File"},
    {"Form1", "CBHostPort", "TComboBox", nullptr},
    {"Form1", "CBBaudRate", "TComboBox", "19200 Baud"},
    {"Form1", "PCOMPort", "TPanel", "Select COM Port"},
    {"Form1", "PageControl1", "TPageControl", nullptr},
    {"Form1", "TSSetup", "TTabSheet", "Meter Setup"},
    {"Form1", "TSFLSetup", "TTabSheet", "FL-Setup"},
    {"Form1", "TSPARSetup", "TTabSheet", "PAR-Setup"},
    {"Form1", "TSNTUSetup", "TTabSheet", "NTU-Setup"},
    {"Form1", "TSRaw", "TTabSheet", "Raw Data"},
    {"Form1", "TSPlot", "TTabSheet", "Plot Data"},
    {"Form1", "TSTransferData", "TTabSheet", "Transfer Data"},
    {"Form1", "MEAverage", "TMaskEdit", "30"},
    {"Form1", "MEPacket", "TMaskEdit", "0"},
    {"Form1", "MESample", "TMaskEdit", "1"},
    {"Form1", "TimeInterval", "TEdit", "HHMMSS"},
    {"Form1", "BTAverage", "TButton", "Set Avg / Data Rate"},
    {"Form1", "BTPacket", "TButton", "Set Number of Samples"},
    {"Form1", "BTSample", "TButton", "Set Number of Cycles"},
    {"Form1", "BTInterval", "TButton", "Set Cycle Interval"},
    {"Form1", "BTGetDandT", "TButton", "Get Date/Time/Setup"},
    {"Form1", "BTGetSetup1", "TButton", "Get RAM Setup"},
    {"Form1", "BTSetDandTPC", "TButton", "Set Date and Time"},
    {"Form1", "BTSetTime", "TButton", "Set Time"},
    {"Form1", "BTLogging", "TButton", "Turn Logging On"},
    {"Form1", "BTErase", "TButton", "Erase Memory"},
    {"Form1", "BTOpen", "TButton", "Open Shutter"},
    {"Form1", "BTClose", "TButton", "Close Shutter"},
    {"Form1", "BTStoreToFlash1", "TButton", "Store To Flash"},
    {"Form1", "BTReloadSetup1", "TButton", "Reload Flash Setup"},
    {"Form1", "LBAVE", "TLabel", "Avg:"},
    {"Form1", "LBNS", "TLabel", "Number of Samples:"},
    {"Form1", "LBNC", "TLabel", "Number of Cycles:"},
    {"Form1", "LBCI", "TLabel", "Cycle Interval:"},
    {"Form1", "LBLog", "TLabel", "Logging:"},
    {"Form1", "LBStorageUsed", "TLabel", "Used:  "},
    {"Form1", "LBStorageFree", "TLabel", "Free:  "},
    {"Form1", "LBHz2", "TLabel", "Sample Rate:"},
    {"Form1", "BTflscale", "TButton", "Set Engr Scale"},
    {"Form1", "BTfloffset", "TButton", "Set Engr Offset"},
    {"Form1", "BTCal", "TButton", "Turn Engr Output ON"},
    {"Form1", "BTAnalogRange2", "TButton", "Set Analog Range"},
    {"Form1", "BTStoreToFlash2", "TButton", "Store To Flash"},
    {"Form1", "BTGetSetup2", "TButton", "Get FL RAM Setup"},
    {"Form1", "BTReloadSetup2", "TButton", "Reload Flash Setup"},
    {"Form1", "MEflscale", "TMaskEdit", "0.0001"},
    {"Form1", "MEfloffset", "TMaskEdit", "1"},
    {"Form1", "CBAnalogRange", "TComboBox", nullptr},
    {"Form1", "LBuglscale", "TLabel", ":"},
    {"Form1", "LBugloffset", "TLabel", ":"},
    {"Form1", "LBCal", "TLabel", ":"},
    {"Form1", "LBDFuglscale", "TLabel", ":"},
    {"Form1", "LBDFugloffset", "TLabel", ":"},
    {"Form1", "LBHiRes", "TLabel", nullptr},
    {"Form1", "LBStdRes", "TLabel", nullptr},
    {"Form1", "LBWideRange", "TLabel", nullptr},
    {"Form1", "HRArrow", "TLabel", "==>"},
    {"Form1", "SRArrow", "TLabel", "==>"},
    {"Form1", "WRArrow", "TLabel", "==>"},
    {"Form1", "E_a1", "TEdit", nullptr},
    {"Form1", "E_a0", "TEdit", nullptr},
    {"Form1", "L_a1", "TLabel", nullptr},
    {"Form1", "L_a0", "TLabel", nullptr},
    {"Form1", "L_Im", "TLabel", nullptr},
    {"Form1", "BPAR_Apply", "TButton", "Apply Changes"},
    {"Form1", "BPar_Device", "TButton", "Create Dev File"},
    {"Form1", "R_PARWater", "TRadioButton", "In Water (1.3589)"},
    {"Form1", "R_PARAir", "TRadioButton", "In Air (1.0)"},
    {"Form1", "CBAnalogRange4", "TComboBox", nullptr},
    {"Form1", "BTAnalogRange3", "TButton", "Set Analog Range"},
    {"Form1", "BTStoreToFlash3", "TButton", "Store To Flash"},
    {"Form1", "BTGetSetup3", "TButton", "Get RAM Setup"},
    {"Form1", "Button3", "TButton", "Reload Flash Setup"},
    {"Form1", "LBHiRes2", "TLabel", nullptr},
    {"Form1", "LBStdRes2", "TLabel", nullptr},
    {"Form1", "LBWideRange2", "TLabel", nullptr},
    {"Form1", "Memo1", "TMemo", ""},
    {"Form1", "EditSendText", "TEdit", "Enter Text"},
    {"Form1", "BTSendText", "TButton", "Send w/o CR LF"},
    {"Form1", "PlotTypeCB", "TComboBox", nullptr},
    {"Form1", "BBPlotCB", "TComboBox", nullptr},
    {"Form1", "StdDevCB", "TComboBox", nullptr},
    {"Form1", "iTempCB", "TComboBox", nullptr},
    {"Form1", "xTempCB", "TComboBox", nullptr},
    {"Form1", "PresCB", "TComboBox", nullptr},
    {"Form1", "BTGetData", "TButton", "Receive Data"},
    {"Form1", "BTErase2", "TButton", "Erase Memory"},
    {"Form1", "BitBtnCancel", "TBitBtn", "Cancel"},
    {"Form1", "LBReceiveFile", "TLabel", "Receive File:  "},
    {"Form1", "LBReceiveFileSize", "TLabel", "Receive File Size:  "},
    {"Form1", "LBReceiveStatus", "TLabel", "Receive Status:"},
    {"Form1", "LoadDeviceFile", "TMenuItem", "Load Device File"},
    {"Form1", "RealTimeData", "TMenuItem", "Real Time Data"},
    {"Form1", "ReplayRawFile", "TMenuItem", "Replay Raw File"},
    {"Form1", "MenuPowerUser", "TMenuItem", "Power User"},
    {"Form1", "EarlyCommands", "TMenuItem", "Alternate Commands"},
    {"Form1", "Exit1", "TMenuItem", "E&xit"},
    {"Form1", "Timer55ms", "TTimer", nullptr},
    {"Form1", "Timer500ms", "TTimer", nullptr},
    {"Form1", "Timer1Second", "TTimer", nullptr},
    {"Form2", "Form2", "TForm2", "WARNING!!!"},
    {"Form2", "Label1", "TLabel", "    Internal Memory is Full.  Internal Logging has been stopped.    "},
    {"Form2", "Button1", "TButton", "OK"},
    {"SelectHPForm", "SelectHPForm", "TSelectHPForm", "Select Host Port"},
    {"SelectHPForm", "HPRG", "TRadioGroup", nullptr},
    {"SelectHPForm", "BRRG", "TRadioGroup", "Baud Rate"},
    {"SelectHPForm", "BTOK", "TButton", nullptr},
    {"PasswordForm", "PasswordForm", "TPasswordForm", "PasswordForm"},
    {"PasswordForm", "Label1", "TLabel", "Warning:  "},
    {"PasswordForm", "Label2", "TLabel", "Changing Advanced Setup Parameters May Result in a Non-Functioning Meter!"},
    {"PasswordForm", "Label3", "TLabel", "Power User Password"},
    {"PasswordForm", "MEPassword", "TMaskEdit", ""},
    {"PasswordForm", "BTPasswordOK", "TButton", "OK"},
};

// One list-holding control. Items is the whole item list joined as Joined produces it, and Index
// is the expected ItemIndex, where -1 means nothing is selected.
struct ItemsSpec {
    const char* Form;
    const char* Name;
    const char* Items;
    int Index;
};

// Only CBHostPort starts with no selection (-1); every other list starts on a real entry. HPRG's
// entry 0 is "OFF", so its COM entries line up with CBHostPort's indexes.
const ItemsSpec kItems[] = {
    {"Form1", "CBHostPort",
     "Select Host Port|Host Port - COM 1|Host Port - COM 2|Host Port - COM 3|Host Port - COM 4|"
     "Host Port - COM 5|Host Port - COM 6|Host Port - COM 7|Host Port - COM 8|Host Port - COM 9|"
     "Host Port - COM 10|Host Port - COM 11|Host Port - COM 12",
     -1},
    {"Form1", "CBBaudRate", "4800 Baud|9600 Baud|19200 Baud|38400 Baud", 2},
    {"Form1", "CBAnalogRange", "ASV1:  Hi Res|ASV2:  Std Res|ASV4:  Wide Range", 1},
    {"Form1", "CBAnalogRange4", "ASV1:  Hi Res|ASV2:  Std Res|ASV4:  Wide Range", 1},
    {"Form1", "PlotTypeCB", "Raw Data|Engr Units", 0},
    {"Form1", "BBPlotCB", "Beta(117)|Beta Particles(117)|BackScatter Particles|Total Back Scatter", 0},
    {"Form1", "StdDevCB", "Raw Counts|Mean Value|Std Dev-15|Std Dev-60", 0},
    {"Form1", "iTempCB", "No Internal Temp Plot|Plot Internal Temp", 0},
    {"Form1", "xTempCB", "No External Temp Plot|Plot External Temp", 0},
    {"Form1", "PresCB", "No Pressure Plot|Plot Pressure", 0},
    {"SelectHPForm", "HPRG", "OFF|COM 1|COM 2|COM 3|COM4|COM5|COM6|COM7|COM8", 0},
    {"SelectHPForm", "BRRG", "4800 Baud|9600 Baud|19200 Baud|38400 Baud", 2},
};

}  // namespace

// Walks both tables. SCOPED_TRACE puts the control's name on every failure, so a single failing
// row can be found among many.
TEST_F(HostWindow, FormsHoldEveryControlUnderItsNameWithItsStoredText)
{
    // Maps each table row's Form column to the live form built by the fixture.
    std::map<std::string, TForm*> forms{{"Form1", form1.get()},
                                        {"Form2", form2.get()},
                                        {"SelectHPForm", selectHP.get()},
                                        {"PasswordForm", password.get()}};
    for (const ControlSpec& c : kControls) {
        SCOPED_TRACE(c.Name);
        TForm* form = forms.at(c.Form);
        // A form is not found among its own components, so a row whose Name is the form's own,
        // such as {"Form1","Form1","TForm1",...}, is matched against the form itself.
        TComponent* found = form->Name() == c.Name ? form : form->FindComponent(c.Name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->ClassName(), c.Class);
        // Rows with a null Text, such as combos, timers and the page control, are checked for name
        // and class only.
        if (c.Text) {
            EXPECT_EQ(TextOf(found), c.Text);
        }
    }
    // Anything in kItems that is not a combo box must be a radio group; the ASSERT stops the test
    // on any other class instead of dereferencing null.
    for (const ItemsSpec& c : kItems) {
        SCOPED_TRACE(c.Name);
        TComponent* found = forms.at(c.Form)->FindComponent(c.Name);
        if (auto* combo = dynamic_cast<TComboBox*>(found)) {
            EXPECT_EQ(Joined(*combo->Items()), c.Items);
            EXPECT_EQ(combo->ItemIndex(), c.Index);
        } else {
            auto* group = dynamic_cast<TRadioGroup*>(found);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(Joined(*group->Items()), c.Items);
            EXPECT_EQ(group->ItemIndex(), c.Index);
        }
    }
}

// Checks the states stored with the main window apart from the texts: page order, visibility,
// colours, menu layout, timers, and the small forms' styles.
TEST_F(HostWindow, StoredLayoutStates)
{
    auto* pages = Main<TPageControl>("PageControl1");
    const char* order[] = {"TSSetup", "TSFLSetup", "TSPARSetup", "TSNTUSetup", "TSRaw", "TSPlot", "TSTransferData"};
    // Exactly seven pages, which the loop below indexes 0 to 6.
    ASSERT_EQ(pages->PageCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pages->Pages(i)->Name(), order[i]);
    // Tab index 5, the plot page, is active on start, not the first page.
    EXPECT_EQ(pages->ActivePage()->Name(), "TSPlot");

    // All thirteen of these start hidden, including every plot choice combo.
    for (const char* hidden : {"L_ShutterStatus", "PStore", "BTSetTime", "L_Im", "HRArrow", "SRArrow", "WRArrow",
                               "PlotTypeCB", "BBPlotCB", "StdDevCB", "iTempCB", "xTempCB", "PresCB"})
        EXPECT_FALSE(Main<TControl>(hidden)->Visible()) << hidden;
    EXPECT_EQ(Main<TPanel>("PStore")->Color(), clYellow);
    EXPECT_EQ(Main<TPanel>("PMeterType")->Color(), clYellow);
    EXPECT_EQ(Main<TPanel>("PCOMPort")->Color(), clYellow);
    EXPECT_TRUE(Main<TRadioButton>("R_PARWater")->Checked());
    EXPECT_TRUE(Main<TMemo>("Memo1")->ReadOnly());
    EXPECT_EQ(Main<TButton>("BTAverage")->Hint(), "High Count = Lower Hz ... Low Count = High Hz");
    EXPECT_EQ(Main<TMaskEdit>("MEflscale")->Text(), "0.0001");
    EXPECT_EQ(form1->Position(), poScreenCenter);

    // File menu: groups split by separators, "Real Time Data" ticked, "Power User" hidden.
    TMenuItem* file = form1->Menu()->Items()->Items(0);
    // The first top-level menu item is the File menu.
    EXPECT_EQ(file->Caption(), "&File");
    std::vector<std::string> captions;
    for (int i = 0; i < file->Count(); ++i)
        captions.push_back(file->Items(i)->Caption());
    // Separators appear as items captioned "-", so the whole menu compares as one list of
    // captions.
    EXPECT_EQ(captions, (std::vector<std::string>{"Load Device File", "-", "Real Time Data", "Replay Raw File", "-",
                                                  "Power User", "Alternate Commands", "-", "E&xit"}));
    EXPECT_TRUE(Main<TMenuItem>("RealTimeData")->Checked());
    EXPECT_FALSE(Main<TMenuItem>("MenuPowerUser")->Visible());

    // All three timers are enabled on start at their stored periods, given here in milliseconds.
    const std::pair<const char*, unsigned> intervals[] = {
        {"Timer55ms", 55}, {"Timer500ms", 500}, {"Timer1Second", 1000}};
    for (const auto& [name, ms] : intervals) {
        EXPECT_EQ(Main<TTimer>(name)->Interval(), ms);
        EXPECT_TRUE(Main<TTimer>(name)->Enabled());
    }
    // Only the 55 ms timer is checked for precise timing.
    EXPECT_TRUE(Main<TTimer>("Timer55ms")->Precise());

    // The warning form's background is red.
    EXPECT_EQ(form2->Color(), clRed);
    EXPECT_EQ(On<TMaskEdit>(*password, "MEPassword")->PasswordChar(), '*');
    EXPECT_EQ(On<TRadioGroup>(*selectHP, "HPRG")->Columns(), 3);
    EXPECT_EQ(On<TRadioGroup>(*selectHP, "BRRG")->Columns(), 2);
}

// Measures the delay of the setup request from the port choice, not from start-up.
TEST_F(HostWindow, ChoosingAPortOpensItAndTheSetupRequestFollowsTenTicksLater)
{
    // Five ticks run before the choice; if the count began at start-up, the request would appear
    // earlier than the ten ticks checked below.
    Ticks55(5);
    ChoosePort(1);
    // The port opens once, at the path ComPortPath gives for COM 1, as soon as the combo selection
    // is made.
    ASSERT_EQ(port->Opened, std::vector<std::string>{ComPortPath(1)});
    // The baud is the preselected CBBaudRate entry, index 2, "19200 Baud".
    EXPECT_EQ(port->Baud, 19200);
    // The yellow "Select COM Port" prompt hides once a port is chosen.
    EXPECT_FALSE(Main<TPanel>("PCOMPort")->Visible());
    // After nine ticks, nothing has been written yet.
    Ticks55(9);
    EXPECT_EQ(port->Written, "");
    // The tenth tick sends the request.
    Ticks55(1);
    EXPECT_EQ(port->Written, "$mnu\r\n");

    // A baud change alone reopens the port and repeats the request.
    port->TakeWritten();
    // Index 3 is "38400 Baud". This needs no new port choice to trigger a reopen.
    Main<TComboBox>("CBBaudRate")->SimulateSelect(3);
    // Opened counts every open, so 2 means one reopen for the baud change.
    EXPECT_EQ(port->Opened.size(), 2u);
    EXPECT_EQ(port->Baud, 38400);
    // The request again comes ten ticks after the change.
    Ticks55(10);
    EXPECT_EQ(port->Written, "$mnu\r\n");
}

// Clicks and keys on the main window must produce the matching text on the port.
TEST_F(HostWindow, ButtonsAndMenuItemsReachTheMeter)
{
    // Port COM 2 is chosen and ten ticks pass, so the setup request has gone out. TakeWritten then
    // discards it, so only the clicks' output is compared.
    ChoosePort(2);
    Ticks55(10);
    port->TakeWritten();
    Main<TButton>("BTStartData")->Click();
    Main<TButton>("BTStopData")->Click();
    Main<TButton>("BTStoreToFlash3")->Click();
    Main<TButton>("BTOpen")->Click();
    // One TakeWritten after all four clicks returns their output joined in the order it was
    // written, so both the texts and the click order must match.
    EXPECT_EQ(port->TakeWritten(), "$run\r\n!!!!!$sto\r\n$mvs 1\r\n");

    // Sends the stored MEAverage text, "30", as the argument.
    Main<TButton>("BTAverage")->Click();
    EXPECT_EQ(port->TakeWritten(), "$AVE 30\r\n");
    // PStore starts hidden and becomes visible after a setup change is sent.
    EXPECT_TRUE(Main<TPanel>("PStore")->Visible());

    // Alternate Commands: the menu item toggles its tick and swaps the date buttons.
    Main<TMenuItem>("EarlyCommands")->Click();
    // One click ticks Alternate Commands.
    EXPECT_TRUE(Main<TMenuItem>("EarlyCommands")->Checked());
    // With it ticked, the hidden "Set Time" button shows, and the date button's caption shortens
    // to "Set Date".
    EXPECT_TRUE(Main<TButton>("BTSetTime")->Visible());
    EXPECT_EQ(Main<TButton>("BTSetDandTPC")->Caption(), "Set Date");

    // Enter in the send edit sends its text with CR LF.
    auto* edit = Main<TEdit>("EditSendText");
    // SetText replaces the stored "Enter Text".
    edit->SetText("$ver");
    // Key 13 is Enter. Only the key press causes a send here; SetText alone writes nothing.
    TestHooks::SendKey(*edit, 13);
    EXPECT_EQ(port->TakeWritten(), "$ver\r\n");
    // The edit is emptied once its text is sent.
    EXPECT_EQ(edit->Text(), "");
}

// The port dialog's selection is carried over to the main window's combos and opens the port.
TEST_F(HostWindow, PortDialogAppliesItsChoiceToTheMainWindow)
{
    // Clicking the yellow prompt panel shows the dialog.
    Main<TPanel>("PCOMPort")->Click();
    EXPECT_TRUE(selectHP->Visible());
    // HPRG index 3 is "COM 3", since index 0 is "OFF", and it lands on CBHostPort index 3, "Host
    // Port - COM 3". BRRG index 1, "9600 Baud", lands on CBBaudRate index 1.
    On<TRadioGroup>(*selectHP, "HPRG")->SimulateClick(3);
    On<TRadioGroup>(*selectHP, "BRRG")->SimulateClick(1);
    On<TButton>(*selectHP, "BTOK")->Click();
    // OK hides the dialog as well as applying the choice.
    EXPECT_FALSE(selectHP->Visible());
    EXPECT_EQ(port->Opened, std::vector<std::string>{ComPortPath(3)});
    EXPECT_EQ(port->Baud, 9600);
    EXPECT_EQ(Main<TComboBox>("CBHostPort")->ItemIndex(), 3);
    EXPECT_EQ(Main<TComboBox>("CBBaudRate")->ItemIndex(), 1);
}

TEST_F(HostWindow, SmallFormsAreShownAndHiddenByTheCore)
{
    // The core shows the warning form through its UI context, addressing it by form name.
    form1->Core().Context().ui.SetVisible("Form2", true);
    EXPECT_TRUE(form2->Visible());
    // The warning form's OK button hides it again.
    On<TButton>(*form2, "Button1")->Click();
    EXPECT_FALSE(form2->Visible());

    // The power user action shows the password form.
    form1->Core().PowerUserPanelClick();
    EXPECT_TRUE(password->Visible());
    On<TMaskEdit>(*password, "MEPassword")->SetText("MarbleKeyXY");
    // OK hides the password form and, with the text entered above, turns power user mode on in the
    // core state.
    On<TButton>(*password, "BTPasswordOK")->Click();
    EXPECT_FALSE(password->Visible());
    EXPECT_TRUE(form1->Core().State().PowerUser);
}

// Twelve clicks before the first box shows ask for the same warning twelve times: one box, with
// its beep, says it (identical boxes are not stacked), and the requests are counted.
TEST_F(HostWindow, CoreWarningsAreShownAfterTheHandlerWithABeepNotStacked)
{
    // The stored scale is "0.0001". An entry of 5 lies outside the range named in the warning
    // below, so every click is refused.
    Main<TMaskEdit>("MEflscale")->SetText("5");
    // The beep count is global to the process, so this test compares against a baseline instead of
    // zero.
    const int beeps = TestHooks::BeepCount();
    for (int i = 0; i < 12; ++i)
        Main<TButton>("BTflscale")->Click();
    // The box is shown only after the click handler returns, so nothing is recorded while the
    // twelve clicks run.
    EXPECT_TRUE(modal.Messages.empty());  // nothing shown inside the click
    // Pumps events for up to 2000 ms until the first box appears.
    ASSERT_TRUE(TestHooks::PumpUntil([&] { return !modal.Messages.empty(); }, 2000));
    // Pumps another 50 ms, so that a second box, if any were queued, would be recorded before the
    // count is checked.
    TestHooks::PumpFor(50);
    ASSERT_EQ(modal.Messages.size(), 1u);
    EXPECT_EQ(modal.Messages[0].Kind, TestHooks::TModalKind::MessageBox);
    EXPECT_EQ(modal.Messages[0].Caption, "Warning - Invalid Entry");
    EXPECT_EQ(modal.Messages[0].Text, "The valid range for the engr scale is 0.0001-0.0255");
    // One beep goes with the single box, not one per request.
    EXPECT_EQ(TestHooks::BeepCount() - beeps, 1);
    // The warning nesting depth is back at 0 once the box has returned.
    EXPECT_EQ(form1->Core().State().WarningDepth, 0);
    // Every one of the twelve requests is counted, even though only one box was shown.
    EXPECT_EQ(form1->Core().Warnings().Requests("Warning - Invalid Entry",
                                                "The valid range for the engr scale is 0.0001-0.0255"),
              12);

    // Once the box is closed, the same warning shows again.
    Main<TButton>("BTflscale")->Click();
    // A click after the first box has returned shows a second box with the same text.
    ASSERT_TRUE(TestHooks::PumpUntil([&] { return modal.Messages.size() == 2; }, 2000));
}

TEST_F(HostWindow, PortFailureIsACommErrorBoxWithoutBeep)
{
    // Makes the fake port's open fail, so choosing a port shows an error box.
    port->OpenResult = false;
    const int beeps = TestHooks::BeepCount();
    // Index 10 is "Host Port - COM 10".
    ChoosePort(10);
    ASSERT_TRUE(TestHooks::PumpUntil([&] { return !modal.Messages.empty(); }, 2000));
    EXPECT_EQ(modal.Messages[0].Caption, "Comm Error");
    // The text names both the COM number and the path the fake was asked to open.
    EXPECT_EQ(modal.Messages[0].Text, "Could Not Open COM10 (" + ComPortPath(10) + ")");
    // Unlike a core warning, this box adds no beep.
    EXPECT_EQ(TestHooks::BeepCount(), beeps);
}

TEST_F(HostWindow, FileDialogsCarryTheirTitlesAndReplaySlowsTheInputTimer)
{
    // The sample device file is given to every dialog from here until the next call.
    AnswerFileDialogs(SampleDevice("fluorometer.dev"));
    Main<TMenuItem>("LoadDeviceFile")->Click();
    ASSERT_EQ(modal.FileDialogs.size(), 1u);
    // Save false means an open dialog.
    EXPECT_FALSE(modal.FileDialogs[0].Save);
    EXPECT_EQ(modal.FileDialogs[0].Title, "Open Device File");
    EXPECT_EQ(modal.FileDialogs[0].Filter, "Device File (*.dev)|*.dev|All files (*.*)|*.*");
    // Once a device file is loaded, the "Select Device File" prompt hides and the page switches to
    // index 4, "Raw Data".
    EXPECT_FALSE(Main<TPanel>("PMeterType")->Visible());
    EXPECT_EQ(Main<TPageControl>("PageControl1")->ActivePageIndex(), 4);

    // A save dialog appends the default extension to a bare name.
    AnswerFileDialogs(dir.Path("record"));
    // The save dialog is answered with "record", a name with no extension.
    Main<TButton>("BTRecordRaw")->Click();
    EXPECT_TRUE(modal.FileDialogs.back().Save);
    EXPECT_EQ(modal.FileDialogs.back().Title, "Record Raw Data");
    // The recording file is created under the name with ".raw" appended.
    EXPECT_TRUE(std::filesystem::exists(dir.Path("record.raw")));
    // The recording is stopped before the replay starts.
    Main<TButton>("BTStopRecord")->Click();

    // dir.Write creates the file and returns its path; the two CR LF lines give the replay
    // something to read.
    AnswerFileDialogs(dir.Write("old.raw", "1,2\r\n3,4\r\n"));
    Main<TMenuItem>("ReplayRawFile")->Click();
    // 220 ms is four 55 ms ticks, so a replay reads input at a quarter of the live rate.
    EXPECT_EQ(Main<TTimer>("Timer55ms")->Interval(), 220u);
    EXPECT_TRUE(Main<TMenuItem>("ReplayRawFile")->Checked());
    // Choosing "Real Time Data" brings the timer back to 55 ms.
    Main<TMenuItem>("RealTimeData")->Click();
    EXPECT_EQ(Main<TTimer>("Timer55ms")->Interval(), 55u);
}

// A device file that fails to load from the menu: one box, its reason first and no line end
// inside the quotes, and the window no longer names the file that was loaded before.
TEST_F(HostWindow, AFailedDeviceLoadIsOneBoxAndLeavesNoFileNamed)
{
    // A good load comes first, so the label names a file that the failed load must then clear.
    AnswerFileDialogs(SampleDevice("fluorometer.dev"));
    Main<TMenuItem>("LoadDeviceFile")->Click();
    // The label reads "Device File:" followed by two spaces and the path as the dialog returned
    // it.
    ASSERT_EQ(Main<TLabel>("LBDeviceFile")->Caption(), "Device File:  " + SampleDevice("fluorometer.dev"));

    // The "Columns=abc" line is the one the error names.
    const std::string bad = dir.Write("bad.dev", "Sensor\r\nColumns=abc\r\nDate=1\r\n");
    AnswerFileDialogs(bad);
    Main<TMenuItem>("LoadDeviceFile")->Click();
    ASSERT_TRUE(TestHooks::PumpUntil([&] { return !modal.Messages.empty(); }, 2000));
    // Pumps 100 ms more, so that a second box would be seen before the count is checked.
    TestHooks::PumpFor(100);
    ASSERT_EQ(modal.Messages.size(), 1u);
    EXPECT_EQ(modal.Messages[0].Caption, "ZUV Device File Error");
    // The parser's reason comes first, then a single '\n', then the file message with the full
    // path in quotes.
    EXPECT_EQ(modal.Messages[0].Text,
              "Invalid Line 'Columns=abc' in *.dev file\nMissing or Invalid device file '" + bad + "'");
    // The label falls back to the bare caption with no trailing spaces.
    EXPECT_EQ(Main<TLabel>("LBDeviceFile")->Caption(), "Device File:");
    // The "Select Device File" prompt shows again.
    EXPECT_TRUE(Main<TPanel>("PMeterType")->Visible());
}

TEST_F(HostWindow, ExitSavesTheStateAndEndsWithCodeZero)
{
    AnswerFileDialogs(SampleDevice("fluorometer.dev"));
    Main<TMenuItem>("LoadDeviceFile")->Click();
    // Port index 4 is chosen; the baud stays at its default index 2.
    ChoosePort(4);
    Main<TMenuItem>("Exit1")->Click();
    // Exit calls the hook once with code 0.
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    // Read by relative name, since the fixture made the temporary folder current.
    std::ifstream state("last.rbs", std::ios::binary);
    std::stringstream text;
    text << state.rdbuf();
    // The first two fields are the host port index (4) and the baud index (2), the same pair the
    // restore test and the process test use. The second line is the device file's bare name, not
    // its full path.
    EXPECT_EQ(text.str(), "4 2 0 0 0 0 1 0 1 0 0 0\r\nfluorometer.dev\r\n");
    // Only the existence of the plot settings file is checked, not its content.
    EXPECT_TRUE(std::filesystem::exists("zuvpravix.rbs"));
}

TEST_F(HostWindow, ClosingTheWindowSavesNothing)
{
    AnswerFileDialogs(SampleDevice("fluorometer.dev"));
    Main<TMenuItem>("LoadDeviceFile")->Click();
    ChoosePort(4);
    // Closing the window is a different path from File > Exit: the exit hook is not called and no
    // state file is written.
    form1->Close();
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_FALSE(std::filesystem::exists("last.rbs"));
}

TEST_F(HostWindow, StateFileRestoresPortAndDeviceAfterOneSecond)
{
    // The state file names the device by bare name, so the sample file is copied into the working
    // folder first.
    std::filesystem::copy_file(SampleDevice("fluorometer.dev"), "fluorometer.dev");
    // Port index 5, baud index 1, and the device file name, all in the format written by Exit.
    std::ofstream("last.rbs", std::ios::binary) << "5 1 0 0 0 0 0 0 0 0 0 0\r\nfluorometer.dev\r\n";
    // One 1000 ms step is enough for the saved state to be applied.
    timers.Advance(1000);
    // The port opens once, at COM 5's path.
    EXPECT_EQ(port->Opened, std::vector<std::string>{ComPortPath(5)});
    EXPECT_EQ(Main<TComboBox>("CBHostPort")->ItemIndex(), 5);
    // The label shows the name as stored in the state file, without a folder.
    EXPECT_EQ(Main<TLabel>("LBDeviceFile")->Caption(), "Device File:  fluorometer.dev");
    EXPECT_FALSE(Main<TPanel>("PMeterType")->Visible());
}

// The "Plot Data" page holds the plot control read with its stored objects, and the feed
// reaches it: one channel per plotted column, a point per accepted line, current titles.
TEST_F(HostWindow, ThePlotDataPageShowsTheLivePlot)
{
    // The plot is found by name although kControls does not list it; it must exist before anything
    // else here is checked.
    auto* plot = Main<TiPlot>("iPlot1");
    ASSERT_NE(plot, nullptr);
    // The plot's parent is the "Plot Data" page.
    EXPECT_EQ(plot->Parent(), Main<TTabSheet>("TSPlot"));
    EXPECT_EQ(plot->LogFileName(), "ZUV Log.txt");
    EXPECT_FALSE(plot->UserCanEditObjects());
    EXPECT_EQ(plot->ToolBarCount(), 1);
    EXPECT_EQ(plot->DataViewCount(), 1);
    EXPECT_EQ(plot->GetXAxis(0)->Name(), "X-Axis 1");
    EXPECT_EQ(plot->GetYAxis(0)->Name(), "Y-Axis 1");
    // The stored plot's title is "ZUV" and its data cursor hidden, wherever the plot has them.
    if (plot->LabelCount() > 0) {
        // This check runs only when the plot has a label to carry the title.
        EXPECT_EQ(plot->TitleText(), "ZUV");
    }
    // Every data cursor present starts hidden.
    for (int i = 0; i < plot->DataCursorCount(); ++i)
        EXPECT_FALSE(plot->GetDataCursor(i)->Visible());

    AnswerFileDialogs(SampleDevice("fluorometer.dev"));
    // A device file and a port are needed before any input line is plotted.
    Main<TMenuItem>("LoadDeviceFile")->Click();
    ChoosePort(1);
    // Two tab-separated lines with six fields each, whose time fields are one second apart.
    port->Inbound = "01/02/26\t10:11:12\t1300\t1400\t1500\t1600\r\n01/02/26\t10:11:13\t1310\t1410\t1510\t1610\r\n";
    // Twelve ticks pass the ten-tick setup delay and leave the 55 ms timer time to read the queued
    // input.
    Ticks55(12);
    ASSERT_EQ(plot->ChannelCount(), 3);  // CHL, iTemp, Pres in column order
    const TiPlotChannel* chl = plot->GetChannel(0);
    // Two accepted lines give two points.
    EXPECT_EQ(chl->GetCount(), 2);
    // The x span equals the one-second gap between the two lines' times.
    EXPECT_EQ(chl->GetXLast() - chl->GetXFirst(), 1.0);
    // rfind with position 0 returns 0 only for a prefix match, so this checks that the title
    // begins with "CHL: ".
    EXPECT_EQ(chl->TitleText().rfind("CHL: ", 0), 0u) << chl->TitleText();
    EXPECT_EQ(chl->Color(), TColor(0x00FF00FF));
}

// A damaged plot settings file is reported; the plot keeps its place, gets its channels for
// the device and is fed as before.
TEST_F(HostWindow, ADamagedPlotSettingsFileIsReportedAndThePlotStaysUsable)
{
    // Same setup as the restore test, with a settings file added that opens with a valid header
    // and then holds a value that is not a number and stray bytes.
    std::filesystem::copy_file(SampleDevice("fluorometer.dev"), "fluorometer.dev");
    std::ofstream("last.rbs", std::ios::binary) << "1 2 0 0 0 0 0 0 0 0 0 0\r\nfluorometer.dev\r\n";
    std::ofstream("zuvpravix.rbs", std::ios::binary)
        << "File Type = TiPlot\r\nOuterMarginLeft = twelve\r\n\x01\xff\r\n";
    auto* plot = Main<TiPlot>("iPlot1");
    // The plot's place is recorded before the restore, so the failed load can be shown to leave it
    // unchanged.
    const TRect place = plot->BoundsRect();
    // The one-second step restores the port and device and tries to load the plot settings.
    timers.Advance(1000);
    // Exactly one box is shown for the damaged file.
    ASSERT_EQ(modal.Messages.size(), 1u);
    // A starts-with check, as in the plot test above.
    EXPECT_EQ(modal.Messages[0].Text.rfind("Error Loading Properties - ", 0), 0u) << modal.Messages[0].Text;
    EXPECT_EQ(plot->BoundsRect(), place);
    // The failed load does not leave the plot stuck in its updating state.
    EXPECT_FALSE(plot->Updating());
    // One line with six fields must still reach the plot as one point.
    port->Inbound = "01/02/26\t10:11:12\t1300\t1400\t1500\t1600\r\n";
    Ticks55(12);
    ASSERT_EQ(plot->ChannelCount(), 3);
    EXPECT_EQ(plot->GetChannel(0)->GetCount(), 1);
}

// An enlarged window gives the room to the pages and the plot; the controls anchored to the
// left and top stay where they were stored.
TEST_F(HostWindow, ThePlotGrowsWithTheWindow)
{
    auto* plot = Main<TiPlot>("iPlot1");
    auto* pages = Main<TPageControl>("PageControl1");
    const TRect plotBefore = plot->BoundsRect();
    const TRect pagesBefore = pages->BoundsRect();
    const TRect comboBefore = Main<TComboBox>("PresCB")->BoundsRect();
    // The window grows by 400 in width and 300 in height, keeping its top-left corner.
    form1->SetBounds(form1->Left(), form1->Top(), form1->Width() + 400, form1->Height() + 300);
    EXPECT_EQ(pages->Width(), pagesBefore.Width() + 400);
    EXPECT_EQ(pages->Height(), pagesBefore.Height() + 300);
    // The plot keeps its left and top and takes all of the growth on its right and bottom edges.
    EXPECT_EQ(plot->BoundsRect(),
              (TRect{plotBefore.Left, plotBefore.Top, plotBefore.Right + 400, plotBefore.Bottom + 300}));
    // Controls anchored to the left and top, here PresCB, keep their stored rectangles.
    EXPECT_EQ(Main<TComboBox>("PresCB")->BoundsRect(), comboBefore);
    // The plot lies inside its page with the margins it was stored with.
    EXPECT_LE(plot->BoundsRect().Right, Main<TTabSheet>("TSPlot")->Width());
    EXPECT_LE(plot->BoundsRect().Bottom, Main<TTabSheet>("TSPlot")->Height());
}

// The plot choices show their whole texts ("No Internal Temp Plot", "No Pressure Plot") above
// the plot, none over another.
TEST_F(HostWindow, ThePlotChoicesShowTheirWholeTexts)
{
    // The combos must sit entirely above this rectangle's top.
    const TRect plot = Main<TiPlot>("iPlot1")->BoundsRect();
    const int pageWidth = Main<TTabSheet>("TSPlot")->Width();
    std::vector<TRect> placed;
    for (const char* name : {"PlotTypeCB", "BBPlotCB", "StdDevCB", "iTempCB", "xTempCB", "PresCB"}) {
        SCOPED_TRACE(name);
        auto* combo = Main<TComboBox>(name);
        const TRect r = combo->BoundsRect();
        // PreferredWidth is the width needed to show the combo's widest text whole.
        EXPECT_GE(combo->Width(), TestHooks::PreferredWidth(*combo));
        EXPECT_LE(r.Right, pageWidth);
        // r.Bottom may equal plot.Top, so a combo touching the plot's top edge still passes.
        EXPECT_LE(r.Bottom, plot.Top);
        for (const TRect& other : placed)
            EXPECT_FALSE(r.Left < other.Right && other.Left < r.Right && r.Top < other.Bottom && other.Top < r.Bottom);
        // Each combo is compared only with the ones placed before it, so every pair is checked
        // once.
        placed.push_back(r);
    }
}

// Every control below `parent` lies inside its parent, and no two of one parent overlap.
void ExpectWholeAndApart(TWinControl& parent, int width, int height)
{
    // width and height are the parent's client size, so the bounds are checked in the parent's
    // client coordinates.
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* control = parent.Controls(i);
        const TRect r = control->BoundsRect();
        SCOPED_TRACE(control->Name());
        // Page controls are noted here, so they can be recursed into below.
        auto* sheets = dynamic_cast<TPageControl*>(control);
        // Tab sheets are not checked for bounds or overlap, only searched for their own children.
        if (!dynamic_cast<TTabSheet*>(control)) {
            EXPECT_GE(r.Left, 0);
            EXPECT_GE(r.Top, 0);
            EXPECT_LE(r.Right, width);
            EXPECT_LE(r.Bottom, height);
            EXPECT_GT(r.Width(), 0);
            EXPECT_GT(r.Height(), 0);
            // Starting at i + 1 checks each pair of siblings once.
            for (int j = i + 1; j < parent.ControlCount(); ++j) {
                const TRect o = parent.Controls(j)->BoundsRect();
                EXPECT_FALSE(r.Left < o.Right && o.Left < r.Right && r.Top < o.Bottom && o.Top < r.Bottom)
                    << "over " << parent.Controls(j)->Name();
            }
        }
        // Only page controls and tab sheets are entered; the children of other containers, such as
        // panels, are not checked.
        if (auto* container = dynamic_cast<TWinControl*>(control);
            container && (sheets || dynamic_cast<TTabSheet*>(control)))
            ExpectWholeAndApart(*container, container->ClientWidth(), container->ClientHeight());
    }
}

// The window cannot be made smaller than the size that shows every control whole: at 640 x 480
// the port and rate choices were cut off.
TEST_F(HostWindow, AtItsSmallestTheWindowShowsEveryControlWhole)
{
    // The window's minimum size must be set, or the clamp checked below would have nothing to
    // clamp to.
    const TSizeConstraints& smallest = *form1->Constraints();
    ASSERT_GT(smallest.MinWidth(), 0);
    ASSERT_GT(smallest.MinHeight(), 0);
    form1->Show();
    // 640 x 480 is below the minimum, so the window must stop at the minimum instead of shrinking.
    form1->SetBounds(form1->Left(), form1->Top(), 640, 480);
    EXPECT_EQ(form1->Width(), smallest.MinWidth());
    EXPECT_EQ(form1->Height(), smallest.MinHeight());
    // Pumps events so the layout at the new size settles before it is measured.
    TestHooks::PumpFor(20);
    ExpectWholeAndApart(*form1, form1->ClientWidth(), form1->ClientHeight());
    // Saves an image of the smallest window to the pictures folder; nothing is asserted about it.
    TestHooks::GrabWindow(*form1, TestPicturePath("host_window_smallest.png"));
}

// Below the pages the window shows its own face and nothing else: no control cut at the
// window's bottom edge. (A window manager's frame may draw a resize handle there, with a grip
// at each corner; that is the frame's, not the window's.)
TEST_F(HostWindow, TheWindowsBottomEdgeShowsNoControl)
{
    form1->Show();
    // Waits up to 5000 ms for the window to be showing, so the grab has pixels to read.
    ASSERT_TRUE(TestHooks::PumpUntil([&] { return form1->Showing(); }, 5000));
    // Checks both the stored height and the minimum height.
    for (int height : {form1->Height(), form1->Constraints()->MinHeight()}) {
        form1->SetBounds(form1->Left(), form1->Top(), form1->Width(), height);
        TestHooks::PumpFor(20);
        TBitmap picture;
        TestHooks::GrabControl(*form1, picture);
        // below is the number of client rows under the page control's bottom edge.
        const int below = form1->ClientHeight() - Main<TPageControl>("PageControl1")->BoundsRect().Bottom;
        // More than 4 rows are needed, so the scanned band is not empty.
        ASSERT_GT(below, 4);
        int others = 0;
        // Scanning starts two rows under the pages. For example, with a 500-row picture and below
        // = 10, rows 492 to 499 are scanned.
        for (int y = picture.GetHeight() - below + 2; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                others += picture.Canvas().GetPixel(x, y) != ColorToRGB(clBtnFace);
        EXPECT_EQ(others, 0) << "at a height of " << height;
    }
}

// The program as main() runs it: File > Exit in the running message loop saves the state
// and ends the process at once with code 0.
TEST(HostProgram, ExitEndsTheProcessWithCodeZero)
{
    // The fast style forks without running the binary again, so the child keeps the working folder
    // set below and writes "last.rbs" where the parent reads it.
    GTEST_FLAG_SET(death_test_style, "fast");  // the child shares this working folder
    TempDir dir;
    const auto oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(dir.Folder());
    std::filesystem::copy_file(SampleDevice("fluorometer.dev"), "fluorometer.dev");
    // Runs only in the forked child, as the program's main() would: the forms are created through
    // Application in the fixture's order, and then the message loop runs.
    auto runAndExit = [] {
        TestHooks::TModalScript modal;
        modal.OnFileDialog = [](TFileDialogRequest& r) {
            r.FileName = "fluorometer.dev";
            return true;
        };
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(SelectHPForm);
        Application->CreateForm(PasswordForm);
        // The clicks are queued to run once Application->Run has started, so File > Exit happens
        // inside the running message loop.
        PostToGui([] {
            Form1->FindControl<TMenuItem>("LoadDeviceFile")->Click();
            Form1->FindControl<TComboBox>("CBBaudRate")->SimulateSelect(1);
            // SetItemIndex puts CBHostPort on index 0, "Select Host Port", which is saved as port
            // 0 below.
            Form1->SetItemIndex("CBHostPort", 0);
            Form1->FindControl<TMenuItem>("Exit1")->Click();
        });
        Application->Run();
        std::exit(3);  // Run returned: the exit did not happen
    };
    // An empty pattern accepts any stderr output; only the exit code 0 is required.
    EXPECT_EXIT(runAndExit(), testing::ExitedWithCode(0), "");
    // Read in the parent after the child has exited; the file is there because both processes
    // share the folder.
    std::ifstream state("last.rbs", std::ios::binary);
    std::stringstream text;
    text << state.rdbuf();
    // The first two fields, 0 and 1, are the port index and the baud index set in the posted
    // steps.
    EXPECT_EQ(text.str(), "0 1 0 0 0 0 1 0 1 0 0 0\r\nfluorometer.dev\r\n");
    std::filesystem::current_path(oldFolder);
}

// Under a real X server: the window appears, and each page, once shown, shows its controls.
// The window images go to the build's pictures folder (host_window_<page>.png).
TEST(HostWindowOnScreen, EveryPageShowsItsControls)
{
    // This test runs only when the Qt platform variable names xcb; under any other setting it is
    // skipped.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "xcb")
        GTEST_SKIP() << "needs a real X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    TempDir dir;
    const auto oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(dir.Folder());
    {
        PinnedClock clock;
        TestHooks::TFakeTimers timers;  // the pages stay as stored while we look at them
        // The fake port is owned by form1 alone, since nothing here writes to the port.
        auto form1 = std::make_unique<TForm1>(nullptr, std::make_unique<FakePort>());
        auto form2 = std::make_unique<TForm2>(nullptr);
        auto selectHP = std::make_unique<TSelectHPForm>(nullptr);
        auto password = std::make_unique<TPasswordForm>(nullptr);
        form1->Show();
        // Waits up to 5000 ms for the window to show before anything is checked.
        ASSERT_TRUE(TestHooks::PumpUntil([&] { return form1->Showing(); }, 5000));
        // Activation picks the "Plot ..." entries of the temperature and pressure choices.
        EXPECT_TRUE(
            TestHooks::PumpUntil([&] { return form1->FindControl<TComboBox>("iTempCB")->ItemIndex() == 1; }, 5000));
        EXPECT_EQ(form1->FindControl<TComboBox>("xTempCB")->ItemIndex(), 1);
        EXPECT_EQ(form1->FindControl<TComboBox>("PresCB")->ItemIndex(), 1);
        auto* pages = form1->FindControl<TPageControl>("PageControl1");
        for (int i = 0; i < pages->PageCount(); ++i) {
            TTabSheet* sheet = pages->Pages(i);
            SCOPED_TRACE(sheet->Name());
            // Each page is made active in turn, and 100 ms of pumping lets it be drawn before it
            // is checked.
            pages->SetActivePageIndex(i);
            TestHooks::PumpFor(100);
            for (int c = 0; c < sheet->ControlCount(); ++c) {
                TControl* control = sheet->Controls(c);
                // On the active page, every control is showing exactly when it is visible.
                EXPECT_EQ(control->Showing(), control->Visible()) << control->Name();
                // Combo boxes show their whole texts in the window system's own style too.
                if (dynamic_cast<TComboBox*>(control)) {
                    EXPECT_GE(control->Width(), TestHooks::PreferredWidth(*control)) << control->Name();
                }
            }
            // The grab both saves the image under the page's name and returns facts about it.
            const TestHooks::TWindowImage image =
                TestHooks::GrabWindow(*form1, TestPicturePath("host_window_" + sheet->Name() + ".png"));
            // The window must have been exposed, at least half its width must be in the image, and
            // at least eight distinct colours must appear.
            EXPECT_TRUE(image.Exposed);
            EXPECT_GE(image.Width, form1->Width() / 2);
            EXPECT_GE(image.DistinctColours, 8);
        }
    }
    // The old folder is restored after the block has destroyed the forms.
    std::filesystem::current_path(oldFolder);
}
