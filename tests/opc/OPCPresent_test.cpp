// The binding with the stand-in library present: values delivered by the library's worker
// thread, the library's errors as exceptions, groups, browsing and the text boundary.

#include "tests/opc/OPCTestSupport.h"

#include <cstring>
#include <thread>
#include <vector>

namespace {

const char* const kComputer = "Local";
const char* const kSimulation = "Pravix.Simulation.1";

// Builds a VT_R8 value; VariantInit first puts the VARIANT into a defined empty state.
VARIANT Real(double d)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.u.dblVal = d;
    return v;
}

// Sets the item's value inside the library; a failed fatal assertion leaves only this helper, so
// the caller's following checks still run.
void SetItem(const char* item, double value, uint16_t quality = 0xC0, double timeStamp = 0)
{
    const VARIANT v = Real(value);
    ASSERT_TRUE(TEST_EXPORT(iOPC2Test_SetItemValue)(kComputer, kSimulation, item, &v, quality, timeStamp));
}

double Number(const TVariant& v) { return v.AsDouble(); }

// Each test starts from a reset library with its worker paused; every sample for m_signal is
// appended to m_samples, and each handle from AddSignal is kept for removal in TearDown.
class OPCPresent : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(OPCDLLNotLoaded());
        TEST_EXPORT(iOPC2Test_Reset)();
        TEST_EXPORT(iOPC2Test_SetWorkerPaused)(1);
    }
    void TearDown() override
    {
        // Removing a handle twice raises, so handles a test already removed are skipped by
        // catching the exception.
        for (int handle : m_handles) {
            try {
                OPCDLLSignalRemove(handle);
            } catch (const Exception&) {
                // removed by the test itself
            }
        }
        // Some tests unpause the worker; pausing it again before draining keeps new samples from
        // being posted while the pending work runs and before the reset.
        TEST_EXPORT(iOPC2Test_SetWorkerPaused)(1);
        m_queue.RunPending();
        TEST_EXPORT(iOPC2Test_Reset)();
    }

    // With a group, the server is passed empty (the first character of group decides), so the
    // group's server applies; a handle is recorded only when registration does not throw.
    int AddSignal(const char* item, int rate = 50, bool suspended = false, uint16_t type = 0, const char* group = "")
    {
        const int handle = OPCDLLSignalAdd(kComputer, *group ? "" : kSimulation, item, group, rate, suspended, type,
                                           m_signal.Interface());
        m_handles.push_back(handle);
        return handle;
    }

    TCallbackQueue m_queue;
    std::vector<TOPCSignalSample> m_samples;
    TOPCSignalUpdate m_signal{[this](const TOPCSignalSample& s) { m_samples.push_back(s); }};
    std::vector<int> m_handles;
};

TEST_F(OPCPresent, TheLibraryExportsEveryFunctionTheBindingLooksUp)
{
    const char* names[] = {"SignalAdd",
                           "SignalRemove",
                           "SignalSuspend",
                           "SignalResume",
                           "SignalGetActive",
                           "SignalGetUpdateSuspended",
                           "SignalGetGroupHandle",
                           "SignalSendData",
                           "SignalGetDataNow",
                           "SignalGetData",
                           "SignalGetTimeStamp",
                           "SignalGetQuality",
                           "EditorSessionStart",
                           "EditorSessionStop",
                           "EditorComputerBranchOpen",
                           "EditorComputerBranchClose",
                           "EditorComputerBranchGetItemCount",
                           "EditorComputerBranchGetItemData",
                           "EditorServerSetup",
                           "EditorServerGetCount",
                           "EditorServerGetData",
                           "EditorItemSetup",
                           "EditorItemGetBrowseType",
                           "EditorItemSetPath",
                           "EditorItemGetBranchItems",
                           "EditorItemGetQualifiedName",
                           "GroupAdd",
                           "GroupDelete",
                           "GroupResume",
                           "GroupSuspend",
                           "GroupGetCount",
                           "GroupGetHandleByName",
                           "GroupGetName",
                           "GroupGetComputerName",
                           "GroupGetOPCServerName",
                           "GroupGetUpdateRate",
                           "GroupSetUpdateRate",
                           "GroupGetHandle",
                           "CloseAllServerConnections",
                           "ServerConnectionGetCount",
                           "ServerConnectionGetName",
                           "ServerConnectionGetGroupCount",
                           "ServerConnectionGetGroupName",
                           "ServerConnectionReconnect",
                           "ServerConnectionDisconnect",
                           "ManagerCreated",
                           "ManagerAddItem",
                           "ManagerDestroyed",
                           "GetLastCallErrorString"};
    // The count guards the list itself: dropping an entry by mistake changes the size.
    EXPECT_EQ(std::size(names), 49u);
    for (const char* name : names)
        EXPECT_NE(GetProcAddress(OPCDLLModule(), name), nullptr) << name;
}

TEST_F(OPCPresent, WorkerThreadDeliversEachNewValueWithTimeStampAndQuality)
{
    const int handle = AddSignal("Sensors.Setpoint");
    TEST_EXPORT(iOPC2Test_SetWorkerPaused)(0);
    // The first sample after unpausing carries the item's initial value 12.5.
    ASSERT_TRUE(m_queue.RunUntil([&] { return m_samples.size() >= 1; }));
    EXPECT_EQ(m_samples[0].Handle, handle);
    EXPECT_EQ(Number(m_samples[0].Data), 12.5);
    EXPECT_EQ(m_samples[0].Quality, 0xC0);
    EXPECT_GT(m_samples[0].TimeStamp, 40000.0);
    // The sample reached the queue from the library's worker thread, not from this one.
    EXPECT_TRUE(m_queue.PostedFromOtherThread);

    // The value, quality 0x40 and time stamp set here come back unchanged in the next sample.
    SetItem("Sensors.Setpoint", 42, 0x40, 45000.5);
    ASSERT_TRUE(m_queue.RunUntil([&] { return m_samples.size() >= 2; }));
    EXPECT_EQ(Number(m_samples[1].Data), 42);
    EXPECT_EQ(m_samples[1].Quality, 0x40);
    EXPECT_EQ(m_samples[1].TimeStamp, 45000.5);
    EXPECT_EQ(m_samples[1].Error, "");
}

TEST_F(OPCPresent, SimulatedItemsChangeOnTheirOwn)
{
    AddSignal("Sensors.Counter", 100);  // counts seconds
    TEST_EXPORT(iOPC2Test_SetWorkerPaused)(0);
    // Allows up to five seconds, as the item changes once a second; two consecutive samples differ
    // by exactly one.
    ASSERT_TRUE(m_queue.RunUntil([&] { return m_samples.size() >= 2; }, std::chrono::seconds(5)));
    EXPECT_EQ(m_samples[0].Data.VarType(), varSmallint);
    EXPECT_EQ(Number(m_samples[1].Data), Number(m_samples[0].Data) + 1);
}

TEST_F(OPCPresent, SuspendedSignalsReceiveNothingUntilResumed)
{
    const int handle = AddSignal("Sensors.Setpoint", 50, true);
    EXPECT_TRUE(OPCDLLSignalGetUpdateSuspended(handle));
    // Registered suspended, so a delivery pass finds nothing to hand over.
    EXPECT_EQ(TEST_EXPORT(iOPC2Test_DeliverNow)(), 0);
    OPCDLLSignalResume(handle);
    EXPECT_FALSE(OPCDLLSignalGetUpdateSuspended(handle));
    // Resuming makes the current value due, so one delivery pass hands it over.
    EXPECT_EQ(TEST_EXPORT(iOPC2Test_DeliverNow)(), 1);
    EXPECT_EQ(TEST_EXPORT(iOPC2Test_DeliverNow)(), 0);  // only news is delivered
    // Suspended again, a changed value is held back and never queued.
    OPCDLLSignalSuspend(handle);
    SetItem("Sensors.Setpoint", 1);
    EXPECT_EQ(TEST_EXPORT(iOPC2Test_DeliverNow)(), 0);
    m_queue.RunPending();
    // Only the sample delivered after resuming ever reached the callback.
    ASSERT_EQ(m_samples.size(), 1u);
}

TEST_F(OPCPresent, NoCallbackArrivesAfterTheSignalIsRemoved)
{
    std::atomic<int> calls = 0;
    // Counted on the library's thread itself, at the moment of the hand-over.
    SetOPCCallbackDispatcher([&](std::function<void()>) { ++calls; });
    // A rate of 0 on the flat server still delivers repeatedly; the dispatcher above only counts
    // and drops the work, so m_signal is never called.
    const int handle =
        OPCDLLSignalAdd(kComputer, "Pravix.Flat.1", "Random.Int2", "", 0, false, 0, m_signal.Interface());
    TEST_EXPORT(iOPC2Test_SetWorkerPaused)(0);
    // No deadline: the test waits until three hand-overs have been counted.
    while (calls < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    OPCDLLSignalRemove(handle);
    // After removal the count must stay fixed for 400 ms while the worker is still running.
    const int after = calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(calls, after);
    SetOPCCallbackDispatcher(nullptr);
    EXPECT_EQ(TEST_EXPORT(iOPC2Test_GetSignalCount)(), 0);
    // A removed handle is rejected with an error naming it.
    EXPECT_EQ(ExceptionText([&] { OPCDLLSignalGetActive(handle); }),
              "Invalid signal handle " + std::to_string(handle) + ".");
}

TEST_F(OPCPresent, HandlerIsDroppedWhenTheReceiverIsGoneBeforeTheHandOver)
{
    int calls = 0;
    {
        // The receiver lives only in this scope: one sample is queued for it, then the signal is
        // removed and the receiver destroyed before the queue runs, so nothing may reach it.
        TOPCSignalUpdate receiver([&](const TOPCSignalSample&) { ++calls; });
        const int handle =
            OPCDLLSignalAdd(kComputer, kSimulation, "Sensors.Setpoint", "", 50, false, 0, receiver.Interface());
        EXPECT_EQ(TEST_EXPORT(iOPC2Test_DeliverNow)(), 1);  // packaged and queued, not yet applied
        OPCDLLSignalRemove(handle);
    }
    m_queue.RunPending();
    EXPECT_EQ(calls, 0);
}

TEST_F(OPCPresent, RequestedTextTypeAndImmediateRead)
{
    // VT_BSTR asks the library for text, so the numeric 12.5 arrives as a string.
    const int text = AddSignal("Sensors.Setpoint", 50, false, VT_BSTR);
    const int plain = AddSignal("Sensors.Setpoint");
    // GetDataNow reads at once and stores the result; GetData only returns what was stored, which
    // is why plain is still empty below.
    OPCDLLSignalGetDataNow(text);
    EXPECT_EQ(OPCDLLSignalGetData(text).VarType(), varOleStr);
    EXPECT_EQ(OPCDLLSignalGetData(text).AsText(), "12.5");
    EXPECT_EQ(OPCDLLSignalGetData(plain).VarType(), varEmpty);  // nothing delivered or read yet
    EXPECT_EQ(OPCDLLSignalGetQuality(plain), 0);
    // The value, time stamp and quality set in the library all appear after one immediate read.
    SetItem("Sensors.Setpoint", 7.25, 0xC0, 45001);
    OPCDLLSignalGetDataNow(plain);
    EXPECT_EQ(Number(OPCDLLSignalGetData(plain)), 7.25);
    EXPECT_EQ(OPCDLLSignalGetTimeStamp(plain), 45001);
    EXPECT_EQ(OPCDLLSignalGetQuality(plain), 0xC0);
}

TEST_F(OPCPresent, WritesReachTheItemAndTextCrossesAsUtf16)
{
    const int status = AddSignal("Sensors.Status");
    // The single-byte text is widened to UTF-16 on the way out: byte 0xE9 becomes U+00E9 and 0x80
    // becomes U+20AC, as checked below.
    OPCDLLSignalSendData(status, TVariant("Stopp\xE9 \x80"));  // e-acute, euro sign
    ASSERT_EQ(TEST_EXPORT(iOPC2Test_GetWriteCount)(), 1);
    BSTR id = nullptr;
    VARIANT value;
    VariantInit(&value);
    ASSERT_TRUE(TEST_EXPORT(iOPC2Test_GetWrite)(0, &id, &value));
    // The item id as written: 14 characters, the length of "Sensors.Status".
    EXPECT_EQ(BstrLen(id), 14u);
    ASSERT_EQ(value.vt, VT_BSTR);
    const std::u16string written(reinterpret_cast<const char16_t*>(value.u.bstrVal), BstrLen(value.u.bstrVal));
    EXPECT_EQ(written, u"Stopp\u00E9 \u20AC");
    // The test owns both the id string and the value it got back, and frees them here.
    BstrFree(id);
    VariantClear(&value);

    OPCDLLSignalGetDataNow(status);
    // Read back through the library, the text narrows to the same bytes that were sent.
    EXPECT_EQ(OPCDLLSignalGetData(status).AsText(), "Stopp\xE9 \x80");

    const int speed = AddSignal("Ship.Engine.Speed");
    // Writing to a read-only item raises the library's message.
    EXPECT_EQ(ExceptionText([&] { OPCDLLSignalSendData(speed, TVariant(1.0)); }),
              "Item \"Ship.Engine.Speed\" is read-only.");
}

TEST_F(OPCPresent, LibraryErrorsAreRaisedWithTheLibrarysExactText)
{
    // Only the next SignalAdd fails, with this text; AddSignal therefore throws before recording a
    // handle.
    TEST_EXPORT(iOPC2Test_FailNextCall)("SignalAdd", "Server busy \xE9");
    EXPECT_EQ(ExceptionText([&] { AddSignal("Sensors.Setpoint"); }), "Server busy \xE9");
    EXPECT_EQ(OPCDLLLastCallErrorString(), "Server busy \xE9");
    const int handle = AddSignal("Sensors.Setpoint");  // the failure was for one call only
    EXPECT_NE(handle, 0);
    EXPECT_EQ(OPCDLLLastCallErrorString(), "");  // cleared by the successful call

    struct Case {
        const char* item;
        const char* server;
        const char* group;
        const char* message;
    };
    // Each failure names what is missing; the local computer appears as LABPC in the server
    // message, and with a group the server name is left empty.
    const Case cases[] = {
        {"No.Such", kSimulation, "", "Item \"No.Such\" not found on \"Pravix.Simulation.1\"."},
        {"Sensors.Setpoint", "Nope.1", "", "OPC server \"Nope.1\" not found on \"LABPC\"."},
        {"Sensors.Setpoint", "", "Missing", "Group \"Missing\" not found."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExceptionText([&] {
                      OPCDLLSignalAdd(kComputer, c.server, c.item, c.group, 50, false, 0, m_signal.Interface());
                  }),
                  c.message);

    // Quiet wrappers stay quiet only about a missing library: a library error is raised.
    const int session = OPCDLLEditorSessionStart();
    TEST_EXPORT(iOPC2Test_FailNextCall)("EditorServerGetCount", "Access denied");
    EXPECT_EQ(ExceptionText([&] { OPCDLLEditorServerGetCount(session); }), "Access denied");
    OPCDLLEditorSessionStop(session);
}

TEST_F(OPCPresent, ActiveStateFollowsTheServerConnection)
{
    const int handle = AddSignal("Sensors.Setpoint");
    EXPECT_TRUE(OPCDLLSignalGetActive(handle));
    EXPECT_FALSE(OPCDLLSignalGetActive(0));  // an unregistered item asks without an error
    ASSERT_EQ(OPCDLLServerConnectionGetCount(), 1);
    // A connection is named computer\server, with the local computer shown as LABPC.
    EXPECT_EQ(OPCDLLServerConnectionGetName(0), "LABPC\\Pravix.Simulation.1");
    // Closing every connection makes the signal inactive and stops all delivery.
    OPCDLLCloseAllServerConnections();
    EXPECT_EQ(OPCDLLServerConnectionGetCount(), 0);
    EXPECT_FALSE(OPCDLLSignalGetActive(handle));
    EXPECT_EQ(TEST_EXPORT(iOPC2Test_DeliverNow)(), 0);
    // Reconnecting by that name brings the signal back; disconnecting matches the name while
    // ignoring case.
    OPCDLLServerConnectionReconnect("LABPC\\Pravix.Simulation.1");
    EXPECT_TRUE(OPCDLLSignalGetActive(handle));
    OPCDLLServerConnectionDisconnect("labpc\\pravix.simulation.1");
    EXPECT_FALSE(OPCDLLSignalGetActive(handle));
    EXPECT_EQ(ExceptionText([] { OPCDLLServerConnectionGetName(0); }), "Connection index 0 out of range.");
}

TEST_F(OPCPresent, GroupUpdatesFrameTheNewDataOfTheirSignals)
{
    std::vector<std::string> events;
    // Both callbacks log into one list, so the order of group and signal events can be compared.
    TOPCGroupUpdate groupUpdate([&](TOPCGroupUpdate::TKind kind, int handle) {
        events.push_back((kind == TOPCGroupUpdate::TKind::BeforeUpdate ? "before " : "after ") +
                         std::to_string(handle));
    });
    TOPCSignalUpdate signalUpdate(
        [&](const TOPCSignalSample& s) { events.push_back("data " + std::to_string(s.Handle)); });

    SetItem("Ship.Position.Depth", 10);  // fixed, so that only the changes made here count
    const int group = OPCDLLGroupAdd("Fast", kComputer, kSimulation, 100, groupUpdate.Interface());
    // Group names match ignoring case: "FAST" and "fast" both join the group created as "Fast".
    const int depth =
        OPCDLLSignalAdd(kComputer, "", "Ship.Position.Depth", "FAST", 0, false, 0, signalUpdate.Interface());
    const int setpoint =
        OPCDLLSignalAdd(kComputer, "", "Sensors.Setpoint", "fast", 0, false, 0, signalUpdate.Interface());
    EXPECT_EQ(OPCDLLSignalGetGroupHandle(depth), group);
    // Both signals have news, and one pass delivers them framed by a single before/after pair
    // carrying the group's handle.
    EXPECT_EQ(TEST_EXPORT(iOPC2Test_DeliverNow)(), 2);
    m_queue.RunPending();
    const std::vector<std::string> expected = {"before " + std::to_string(group), "data " + std::to_string(depth),
                                               "data " + std::to_string(setpoint), "after " + std::to_string(group)};
    EXPECT_EQ(events, expected);

    // The description of the group as the library keeps it.
    EXPECT_EQ(OPCDLLGroupGetCount(), 1);
    EXPECT_EQ(OPCDLLGroupGetHandle(0), group);
    EXPECT_EQ(OPCDLLGroupGetHandleByName("fAST"), group);
    EXPECT_EQ(OPCDLLGroupGetHandleByName("Slow"), 0);
    EXPECT_EQ(OPCDLLGroupGetName(group), "Fast");
    EXPECT_EQ(OPCDLLGroupGetComputerName(group), "Local");
    EXPECT_EQ(OPCDLLGroupGetOPCServerName(group), kSimulation);
    OPCDLLGroupSetUpdateRate(group, 250);
    EXPECT_EQ(OPCDLLGroupGetUpdateRate(group), 250);
    // A second group with the same name gets its own handle; the connection then lists two groups.
    const int twin = OPCDLLGroupAdd("Fast", kComputer, kSimulation, 500, groupUpdate.Interface());
    EXPECT_EQ(OPCDLLServerConnectionGetGroupCount(), 2);  // equal names are accepted
    EXPECT_EQ(OPCDLLServerConnectionGetGroupName(1), "Fast");

    // A suspended group delivers nothing; a deleted one leaves its signals inactive.
    SetItem("Sensors.Setpoint", 3);
    // While the group is suspended the changed setpoint is held; resuming delivers it in one pass.
    OPCDLLGroupSuspend(group);
    EXPECT_EQ(TEST_EXPORT(iOPC2Test_DeliverNow)(), 0);
    OPCDLLGroupResume(group);
    EXPECT_EQ(TEST_EXPORT(iOPC2Test_DeliverNow)(), 1);
    // Deleting the group leaves its signals registered but inactive, and its handle is then
    // rejected.
    OPCDLLGroupDelete(group);
    OPCDLLGroupDelete(twin);
    EXPECT_FALSE(OPCDLLSignalGetActive(setpoint));
    EXPECT_EQ(ExceptionText([&] { OPCDLLGroupGetName(group); }), "Invalid group handle " + std::to_string(group) + ".");
    // These signals were added directly rather than through AddSignal, so they are not in
    // m_handles and must be removed here.
    OPCDLLSignalRemove(depth);
    OPCDLLSignalRemove(setpoint);
    m_queue.RunPending();
}

TEST_F(OPCPresent, BrowsingWalksNetworkServersAndNameSpaces)
{
    const int session = OPCDLLEditorSessionStart();
    ASSERT_GT(session, 0);

    // Opens one level of the network tree, copies each entry's kind and name, and closes the level
    // again.
    auto level = [&](const TiNetData& open) {
        OPCDLLEditorComputerBranchOpen(session, open);
        std::vector<std::pair<int, std::string>> entries;
        for (int i = 0; i < OPCDLLEditorComputerBranchGetItemCount(session); ++i) {
            TiNetData entry{};
            OPCDLLEditorComputerBranchGetItemData(session, i, entry);
            const char* remote = entry.RemoteName;  // packed: read by value, never by reference
            entries.emplace_back(int(entry.Kind), std::string(remote));
        }
        OPCDLLEditorComputerBranchClose(session);
        return entries;
    };
    // A zeroed entry (Valid 0) opens the top of the tree.
    TiNetData open{};
    EXPECT_EQ(level(open), (std::vector<std::pair<int, std::string>>{{inrtNetwork, "Pravix Network"}}));
    std::string name = "Pravix Network";
    // RemoteName points into name's buffer, so name must live through each call; after every
    // assignment to name the pointer is taken again, since the buffer may move.
    open.Valid = 1;
    open.RemoteName = name.data();
    EXPECT_EQ(level(open), (std::vector<std::pair<int, std::string>>{{inrtDomain, "OCEAN"}}));
    name = "OCEAN";
    open.RemoteName = name.data();
    EXPECT_EQ(level(open),
              (std::vector<std::pair<int, std::string>>{{inrtComputer, "LABPC"}, {inrtComputer, "SURVEY1"}}));
    name = "Atlantis";
    open.RemoteName = name.data();
    // An unknown resource raises an error naming it.
    EXPECT_EQ(ExceptionText([&] { OPCDLLEditorComputerBranchOpen(session, open); }),
              "Network resource \"Atlantis\" not found.");

    // Lists the servers on the named computer; entry 1 carries its name and icon index.
    OPCDLLEditorServerSetup(session, "Local");
    ASSERT_EQ(OPCDLLEditorServerGetCount(session), 2);
    TOPCServerData server;
    OPCDLLEditorServerGetData(session, 1, server);
    EXPECT_EQ(server.Name, "Pravix.Flat.1");
    EXPECT_EQ(server.IconIndex, 1);

    OPCDLLEditorItemSetup(session, "Local", kSimulation);
    // A hierarchical server reports a non-zero browse type and lists its branches as
    // CRLF-separated names.
    EXPECT_NE(OPCDLLEditorItemGetBrowseType(session), 0);
    EXPECT_EQ(OPCDLLEditorItemGetBranchItems(session, ibtBranch), "Ship\r\nSensors");
    OPCDLLEditorItemSetPath(session, "Engine\r\nShip");  // leaf first
    // The path Engine, Ship is the branch Ship.Engine, which holds only leaves.
    EXPECT_EQ(OPCDLLEditorItemGetBranchItems(session, ibtLeaf), "Temperature\r\nSpeed");
    EXPECT_EQ(OPCDLLEditorItemGetBranchItems(session, ibtBranch), "");
    // The qualified name also accepts a plain LF-separated path, and joins it root first with
    // dots.
    EXPECT_EQ(OPCDLLEditorItemGetQualifiedName(session, "Engine\nShip", "Temperature"), "Ship.Engine.Temperature");
    // The error shows the unknown path in root-first order.
    EXPECT_EQ(ExceptionText([&] { OPCDLLEditorItemSetPath(session, "Hold\r\nShip"); }),
              "Branch \"Ship\r\nHold\" not found.");

    OPCDLLEditorItemSetup(session, "SURVEY1", "Pravix.Flat.1");
    // A flat server reports browse type 0 and lists every item at once; its qualified names are
    // the bare item names.
    EXPECT_EQ(OPCDLLEditorItemGetBrowseType(session), 0);
    EXPECT_EQ(OPCDLLEditorItemGetBranchItems(session, ibtFlat), "Random.Real8\r\nRandom.Int2\r\nBucket.Text");
    EXPECT_EQ(OPCDLLEditorItemGetQualifiedName(session, "", "Bucket.Text"), "Bucket.Text");
    OPCDLLEditorSessionStop(session);
    EXPECT_EQ(ExceptionText([&] { OPCDLLEditorServerGetCount(session); }),
              "Invalid browse session " + std::to_string(session) + ".");
}

TEST_F(OPCPresent, GroupHoldersAnnounceThemselves)
{
    // Announcing a holder returns a non-zero value and raises the library's holder count; adding
    // an item leaves that count at 1, and the matching Destroyed call brings it back to 0.
    const int holder = OPCDLLManagerCreated();
    EXPECT_NE(holder, 0);
    OPCDLLManagerAddItem("Channel 1", 3);
    EXPECT_EQ(TEST_EXPORT(iOPC2Test_GetManagerCount)(), 1);
    OPCDLLManagerDestroyed();
    EXPECT_EQ(TEST_EXPORT(iOPC2Test_GetManagerCount)(), 0);
}

TEST_F(OPCPresent, CallbackTablesCountNoReferences)
{
    // The callback table answers QueryInterface for its own interface with the same pointer.
    IOPCSignalUpdate* signal = m_signal.Interface();
    void* obj = nullptr;
    EXPECT_EQ(signal->lpVtbl->QueryInterface(signal, &IID_IOPCSignalUpdate, &obj), 0);
    EXPECT_EQ(obj, signal);
    // Another interface is refused with a failure code and a null result.
    EXPECT_EQ(signal->lpVtbl->QueryInterface2(signal, &IID_IOPCGroupUpdate, &obj), int32_t(0x80004002u));
    EXPECT_EQ(obj, nullptr);
    // AddRef and Release2 both answer -1 rather than a count, so the library's calls leave no
    // count for this table to track.
    EXPECT_EQ(signal->lpVtbl->AddRef(signal), -1);
    EXPECT_EQ(signal->lpVtbl->Release2(signal), -1);
}

}  // namespace

namespace {

TEST_F(OPCPresent, EveryValueKindCrossesTheBoundaryBothWays)
{
    // One value of each kind the binding passes: empty, null, integers of every width and sign,
    // floating point, currency, date, boolean, and single-byte text with bytes above 0x7F.
    const TVariant values[] = {
        TVariant(),
        TVariant::Null(),
        TVariant::OfInteger(varSmallint, -5),
        TVariant(70000),
        TVariant::OfInteger(varByte, 200),
        TVariant::OfInteger(varShortInt, -7),
        TVariant::OfInteger(varWord, 65535),
        TVariant::OfInteger(varLongWord, 4000000000LL),
        TVariant(1099511627776LL),
        TVariant::OfUInt64(18000000000000000000ULL),
        TVariant::OfSingle(1.5f),
        TVariant(2.25),
        TVariant::OfCurrency(12.3456),
        TVariant::OfDate(45000.25),
        TVariant(true),
        TVariant("Z\xFCrich \x80"),
    };
    const int handle = AddSignal("Sensors.Setpoint");
    int index = 0;
    // Each value is written, the written VARIANT is fed back as the item's value, and an immediate
    // read must give the same type and text.
    for (const TVariant& value : values) {
        OPCDLLSignalSendData(handle, value);
        BSTR id = nullptr;
        VARIANT written;
        VariantInit(&written);
        // index counts the writes, since each SendData records exactly one.
        ASSERT_TRUE(TEST_EXPORT(iOPC2Test_GetWrite)(index++, &id, &written));
        EXPECT_EQ(written.vt, value.VarType());
        ASSERT_TRUE(TEST_EXPORT(iOPC2Test_SetItemValue)(kComputer, kSimulation, "Sensors.Setpoint", &written, 0xC0, 0));
        OPCDLLSignalGetDataNow(handle);
        const TVariant back = OPCDLLSignalGetData(handle);
        EXPECT_EQ(back.VarType(), value.VarType());
        EXPECT_EQ(back.AsText(), value.AsText()) << value.VarType();
        BstrFree(id);
        VariantClear(&written);
    }
    // A byte array is refused with an error.
    const TVariant array = TVariant::ByteArray("ab", 2);
    EXPECT_EQ(ExceptionText([&] { OPCDLLSignalSendData(handle, array); }),
              "Arrays cannot be passed to the OPC library");
}

}  // namespace
