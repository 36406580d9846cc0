// The OPC explorer against the stand-in library: what the window lists, that every showing
// lists anew, and the life of the program's one shared window.

#include "tests/opc/OPCTestSupport.h"

#include "components/iOPCExplorer.h"
#include "components/iOPCManager.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormDescription.h"
#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "tests/support/SourcePaths.h"

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace {

// Server names that the loaded test library serves.
const char* const kSimulation = "Pravix.Simulation.1";
const char* const kFlat = "Pravix.Flat.1";

class OPCExplorer : public testing::Test {
protected:
    // The library's state is reset and its worker paused before a new holder is made. Each test
    // then starts from no groups and no connections.
    void SetUp() override
    {
        ASSERT_FALSE(OPCDLLNotLoaded());
        TEST_EXPORT(iOPC2Test_Reset)();
        TEST_EXPORT(iOPC2Test_SetWorkerPaused)(1);
        m_holder = std::make_unique<TiOPCManager>(nullptr);
    }
    void TearDown() override
    {
        // Pending callbacks run after the holder is freed and before the reset, so none carries
        // over into the next test.
        m_holder.reset();
        m_queue.RunPending();
        TEST_EXPORT(iOPC2Test_Reset)();
    }

    // Children of the servers node are collected as a set, checking that each uses the connection
    // image. The tree sorts by text, and a set makes the comparison ignore order.
    static std::set<std::string> Connections(const TiOPCExplorerForm& explorer)
    {
        std::set<std::string> names;
        TTreeNode* servers = explorer.ServersNode();
        for (int i = 0; i < servers->Count(); ++i) {
            EXPECT_EQ(servers->Item(i)->ImageIndex(), TiOPCExplorerForm::imConnection);
            names.insert(servers->Item(i)->Text());
        }
        return names;
    }

    // Declared before m_holder, so it is destroyed after the holder.
    TCallbackQueue m_queue;
    std::unique_ptr<TiOPCManager> m_holder;
};

TEST_F(OPCExplorer, ListsTheOpenConnectionsUnderServersConnections)
{
    m_holder->GroupAdd("Deck", "Local", kSimulation, 500);
    // Same computer and same server, so the list gets two entries, not three.
    m_holder->GroupAdd("Engine", "Local", kSimulation, 250);  // the same connection
    m_holder->GroupAdd("Survey", "SURVEY1", kFlat, 1000);
    m_holder->ExplorerShow();

    TiOPCExplorerForm* explorer = iOPCExplorerForm;
    ASSERT_NE(explorer, nullptr);
    EXPECT_TRUE(explorer->Visible());
    EXPECT_EQ(explorer->Caption(), "Pravix OPC Explorer");
    EXPECT_EQ(explorer->Width(), 256);
    EXPECT_EQ(explorer->Height(), 319);
    EXPECT_EQ(explorer->Constraints()->MinWidth(), 250);
    EXPECT_EQ(explorer->Constraints()->MinHeight(), 300);
    EXPECT_EQ(explorer->FormStyle(), fsStayOnTop);
    EXPECT_EQ(explorer->Position(), poScreenCenter);
    EXPECT_EQ(explorer->BorderIcons(), TBorderIcons{biSystemMenu});
    TTreeView* tree = explorer->Tree();
    EXPECT_EQ(tree->Align(), alClient);
    EXPECT_TRUE(tree->ReadOnly());
    EXPECT_EQ(tree->SortType(), stText);
    EXPECT_EQ(explorer->Images().Count(), 3);
    EXPECT_EQ(tree->Images(), &explorer->Images());

    ASSERT_EQ(tree->TopCount(), 2);
    EXPECT_EQ(explorer->ServersNode()->Text(), "Servers Connections");
    EXPECT_EQ(explorer->ServersNode()->ImageIndex(), TiOPCExplorerForm::imServers);
    EXPECT_EQ(explorer->GroupsNode()->Text(), "Groups");
    EXPECT_EQ(explorer->GroupsNode()->ImageIndex(), TiOPCExplorerForm::imGroups);
    EXPECT_EQ(explorer->GroupsNode()->Count(), 0);  // the groups are not listed
    // Entries read computer, backslash, server. "Local" is listed under the name LABPC.
    EXPECT_EQ(Connections(*explorer), (std::set<std::string>{"LABPC\\Pravix.Simulation.1", "SURVEY1\\Pravix.Flat.1"}));
}

TEST_F(OPCExplorer, EveryShowingListsTheConnectionsAnewInTheSameWindow)
{
    m_holder->GroupAdd("Deck", "Local", kSimulation, 500);
    m_holder->ExplorerShow();
    TiOPCExplorerForm* explorer = iOPCExplorerForm;
    EXPECT_EQ(Connections(*explorer), std::set<std::string>{"LABPC\\Pravix.Simulation.1"});

    // With all connections closed and the window hidden, the next showing reuses the same window.
    // It rebuilds both top nodes with no connections under them.
    m_holder->CloseAllServerConnections();
    explorer->Hide();
    m_holder->ExplorerShow();
    EXPECT_EQ(iOPCExplorerForm, explorer);
    EXPECT_TRUE(explorer->Visible());
    EXPECT_EQ(explorer->Tree()->TopCount(), 2);
    EXPECT_TRUE(Connections(*explorer).empty());

    m_holder->GroupAdd("Survey", "SURVEY1", kFlat, 1000);
    // A group added while the window is shown does not update the list.
    EXPECT_TRUE(Connections(*explorer).empty());  // only a showing lists anew
    m_holder->ExplorerShow();
    EXPECT_EQ(Connections(*explorer), std::set<std::string>{"SURVEY1\\Pravix.Flat.1"});
}

TEST_F(OPCExplorer, ALibraryErrorWhileListingIsRaisedAndTheWindowStaysHidden)
{
    // The library's next ServerConnectionGetCount fails with this text, and ExplorerShow passes it
    // on.
    TEST_EXPORT(iOPC2Test_FailNextCall)("ServerConnectionGetCount", "The connection list is locked.");
    EXPECT_EQ(ExceptionText([&] { m_holder->ExplorerShow(); }), "The connection list is locked.");
    ASSERT_NE(iOPCExplorerForm, nullptr);
    EXPECT_FALSE(iOPCExplorerForm->Visible());
    // The failure applies to one call only.
    m_holder->ExplorerShow();  // the next showing works
    EXPECT_TRUE(iOPCExplorerForm->Visible());
}

TEST_F(OPCExplorer, EachHolderFreesTheSharedWindowAndANewHolderOrphansIt)
{
    m_holder->ExplorerShow();
    TiOPCExplorerForm* first = iOPCExplorerForm;

    // A new holder clears the shared pointer without freeing the first window.
    auto second = std::make_unique<TiOPCManager>(nullptr);
    EXPECT_EQ(iOPCExplorerForm, nullptr);  // the first window stays open, no longer shared
    EXPECT_TRUE(first->Visible());
    second->ExplorerShow();
    ASSERT_NE(iOPCExplorerForm, nullptr);
    EXPECT_NE(iOPCExplorerForm, first);

    // Freeing the second holder frees its own window and clears the pointer; the first window is
    // untouched.
    second.reset();
    EXPECT_EQ(iOPCExplorerForm, nullptr);
    EXPECT_TRUE(first->Visible());
    // No holder refers to the first window any more, so the test frees it itself.
    delete first;  // what the application does with it at the end of the program
}

TEST_F(OPCExplorer, AWindowFreedElsewhereIsNotFreedAgainByTheHolder)
{
    m_holder->ExplorerShow();
    // Deleting the window directly clears the shared pointer, so the holder's later destruction
    // finds nothing to free.
    delete iOPCExplorerForm;  // as the application frees its windows when the program ends
    EXPECT_EQ(iOPCExplorerForm, nullptr);
    m_holder.reset();
}

// Ends the application's message loop, so it comes last.
TEST(OPCExplorerFromADescription, AnExplorerDescribedInsideAnExplorerIsFreedCleanly)
{
    // Freeing the outer window once reached the tree's window after it was gone.
    std::ifstream in(SourcePath("tests/fixtures/forms/explorer-inside-explorer.txt"), std::ios::binary);
    // The whole description file is read as binary text. An empty read means the file was not
    // found.
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    try {
        // The component tree is built and freed at the end of the block. The test passes if that
        // freeing does not crash.
        std::unique_ptr<TComponent> root(CreateComponentFromText(text.str(), nullptr));
    } catch (const Exception&) {
        // A refused description is fine; only the freeing matters.
    }
}

TEST(OPCExplorerAtProgramEnd, TheApplicationFreesTheWindowBeforeTheFormHoldingTheHolder)
{
    ASSERT_FALSE(OPCDLLNotLoaded());
    TEST_EXPORT(iOPC2Test_Reset)();
    TCallbackQueue queue;
    TForm* main = nullptr;
    // main is made through the application, so the application frees it. The holder is owned by
    // main.
    Application->CreateForm(main);
    auto* holder = new TiOPCManager(main);
    holder->ExplorerShow();
    ASSERT_NE(iOPCExplorerForm, nullptr);
    EXPECT_NE(Application->MainForm(), iOPCExplorerForm);
    // Closing the main form, posted to the GUI queue, ends Run. While shutting down, the
    // application frees the explorer window before main.
    PostToGui([main] { main->Close(); });
    Application->Run();
    EXPECT_EQ(iOPCExplorerForm, nullptr);
    // A manager count of 0 shows the library saw the holder go.
    EXPECT_EQ(TEST_EXPORT(iOPC2Test_GetManagerCount)(), 0);  // the holder went with its form
}

}  // namespace
