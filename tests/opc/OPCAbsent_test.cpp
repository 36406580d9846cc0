// The binding without the library: raising wrappers raise the not-found text, quiet wrappers
// answer their defaults and leave the caller's records as they were.

#include "tests/opc/OPCTestSupport.h"

#include "components/iOPCExplorer.h"

#include <cstring>

namespace {

TEST(OPCAbsent, RaisingWrappersRaiseTheNotFoundText)
{
    // Every test here needs the library absent; the assertion stops the first test otherwise.
    ASSERT_TRUE(OPCDLLNotLoaded());
    EXPECT_EQ(OPCDLLModule(), nullptr);
    TOPCSignalUpdate signal([](const TOPCSignalSample&) {});
    // Each call's arguments would be valid with the library loaded, so only its absence can make
    // the call fail. Results are discarded; only the raised text is compared.
    const std::function<void()> calls[] = {
        [] { OPCDLLGroupGetCount(); },
        [&] {
            OPCDLLSignalAdd("Local", "Pravix.Simulation.1", "Sensors.Setpoint", "", 500, false, 0, signal.Interface());
        },
        [] { OPCDLLSignalRemove(1); },
        [] { OPCDLLSignalGetData(1); },
        [] { OPCDLLSignalSendData(1, TVariant(1.0)); },
        [] { OPCDLLGroupSetUpdateRate(1, 100); },
        [] { OPCDLLCloseAllServerConnections(); },
        [] { OPCDLLServerConnectionGetCount(); },
        [] { OPCDLLServerConnectionGetName(0); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(ExceptionText(call), "Pravix OPC DLL Not Found.");
}

TEST(OPCAbsent, QuietWrappersAnswerTheirDefaults)
{
    // Sessions start as -1, and counts, types and names come back as 0 or empty. Editor code can
    // therefore run on with nothing to show.
    EXPECT_EQ(OPCDLLEditorSessionStart(), -1);
    EXPECT_EQ(OPCDLLEditorServerGetCount(-1), 0);
    EXPECT_EQ(OPCDLLEditorComputerBranchGetItemCount(-1), 0);
    EXPECT_EQ(OPCDLLEditorItemGetBrowseType(-1), 0);
    EXPECT_EQ(OPCDLLEditorItemGetBranchItems(-1, ibtFlat), "");
    EXPECT_EQ(OPCDLLEditorItemGetQualifiedName(-1, "Ship", "Speed"), "");
    EXPECT_EQ(OPCDLLManagerCreated(), 0);
    EXPECT_EQ(OPCDLLLastCallErrorString(), "");
    // These calls take the -1 session that the failed start returned, and none of them may throw.
    EXPECT_NO_THROW({
        OPCDLLEditorSessionStop(-1);
        OPCDLLEditorComputerBranchOpen(-1, TiNetData{});
        OPCDLLEditorComputerBranchClose(-1);
        OPCDLLEditorServerSetup(-1, "Local");
        OPCDLLEditorItemSetup(-1, "Local", "Pravix.Simulation.1");
        OPCDLLEditorItemSetPath(-1, "Ship");
        OPCDLLManagerAddItem("Item", 1);
        OPCDLLManagerDestroyed();
    });
}

TEST(OPCAbsent, RecordResultsAreLeftAsTheCallerPassedThem)
{
    // Every field gets a nonzero value, and RemoteName points at a local buffer. Any write by the
    // call then shows in the byte comparison.
    char name[] = "kept";
    TiNetData net{};
    net.Valid = 1;
    net.Kind = inrtDomain;
    net.Scope = 7;
    net.RemoteName = name;
    TiNetData before = net;
    OPCDLLEditorComputerBranchGetItemData(-1, 0, net);
    // The comparison covers the RemoteName pointer itself, so re-pointing it fails the test as
    // well as changing a field.
    EXPECT_EQ(std::memcmp(&net, &before, sizeof net), 0);

    // The server record is checked the same way: a name and icon index already set must come back
    // unchanged.
    TOPCServerData server{"Old.Server", 4};
    OPCDLLEditorServerGetData(-1, 0, server);
    EXPECT_EQ(server.Name, "Old.Server");
    EXPECT_EQ(server.IconIndex, 4);
}

}  // namespace

#include "components/iOPCItem.h"
#include "components/iOPCManager.h"

namespace {

TEST(OPCAbsent, ItemsAndGroupsDoNothingUntilAskedForTheLibrary)
{
    TiOPCItemManager items;
    // Add returns an index, and GetItem turns it into the item.
    TiOPCItem* item = items.GetItem(items.Add());
    item->SetPropertyName("Value");
    item->SetServerName("Pravix.Simulation.1");
    item->SetItemName("Sensors.Setpoint");
    // Activating does not ask for the library. The item stays inactive with handle 0.
    EXPECT_NO_THROW(item->Activate());
    EXPECT_EQ(item->Handle(), 0);
    EXPECT_FALSE(item->GetActive());
    EXPECT_FALSE(item->GetUpdateSuspended());
    // 77 is a marker: the empty result must come with quality left unwritten.
    uint16_t quality = 77;
    EXPECT_TRUE(item->GetDataNow(quality).IsEmpty());
    EXPECT_EQ(quality, 77);

    TiOPCManager holder(nullptr);
    // The group is still added and kept at index 0, with handle 0.
    EXPECT_EQ(holder.GroupAdd("Deck", "Local", "Pravix.Simulation.1", 500), 0);
    TiOPCGroupObject* deck = holder.GetGroup(0);
    EXPECT_EQ(deck->Handle(), 0);
    EXPECT_NO_THROW(deck->SetUpdateRate(100));
    // Setting the rate is quiet, but Resume, Suspend and closing connections raise.
    EXPECT_EQ(ExceptionText([&] { deck->Resume(); }), "Pravix OPC DLL Not Found.");
    EXPECT_EQ(ExceptionText([&] { deck->Suspend(); }), "Pravix OPC DLL Not Found.");
    EXPECT_EQ(ExceptionText([&] { holder.CloseAllServerConnections(); }), "Pravix OPC DLL Not Found.");
    // The explorer is made, but listing the connections fails before it is shown.
    EXPECT_EQ(ExceptionText([&] { holder.ExplorerShow(); }), "Pravix OPC DLL Not Found.");
    // The shared window pointer is set even though listing failed and the window was never shown.
    ASSERT_NE(iOPCExplorerForm, nullptr);
    EXPECT_FALSE(iOPCExplorerForm->Visible());
}

}  // namespace
