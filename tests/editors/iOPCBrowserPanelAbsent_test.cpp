// Without the OPC library the browser panel says so, every browsing dialog comes up empty (the
// group selector offers only "<NONE>"), and nothing fails.

#include "editors/opc/iOPCBrowserPanel.h"

#include "components/iOPCDLLLoader.h"
#include "editors/opc/iOPCComputerSelector.h"
#include "editors/opc/iOPCGroupSelector.h"
#include "editors/opc/iOPCItemSelector.h"
#include "editors/opc/iOPCServerSelector.h"
#include "tests/editors/CheckBoxEditorForm.h"
#include "tests/editors/OPCBrowsingUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

TEST(OPCBrowserPanelWithoutLibrary, ShowsItsStatusAndBrowsesNothing)
{
    // Everything below checks the path without the library, so it must not be loaded here.
    ASSERT_TRUE(OPCDLLNotLoaded());
    TiCheckBox checkBox(nullptr);
    TiCheckBoxEditorForm form;
    form.SetComponent(&checkBox);
    form.SetupEditor();
    form.Show();
    TestHooks::PumpUntil([&] { return form.Showing(); }, 2000);
    // Page 1 of the check-box editor holds the OPC browser panel. Selecting it only after the form
    // shows lets the panel be laid out first.
    form.FindControl<TPageControl>("PageControl")->SimulateSelect(1);
    TiOPCBrowserPanel& panel = *form.OPCBrowserPanel;
    // Without the library no browse session was started.
    EXPECT_EQ(panel.Session(), -1);
    EXPECT_EQ(panel.StatusLabel()->Caption(), "Pravix OPC DLL Missing");

    // A server plus a group makes UpdateItemEdit look the group up. Without the library the status
    // keeps the missing-library text rather than turning to a not-found message.
    panel.SetServerName(panel.AddItem(), "Pravix.Simulation.1");
    panel.SetGroupName(0, "Tanks");
    panel.UpdateItemEdit();
    EXPECT_EQ(panel.StatusLabel()->Caption(), "Pravix OPC DLL Missing") << "no group can be looked up";
    // The group is emptied and the edits refreshed again, so the clicks below start from an item
    // that has only a server.
    panel.SetGroupName(0, "");
    panel.UpdateItemEdit();

    int shown = 0;
    TDialogUser user;
    // One step serves all four selectors: each dynamic_cast picks the checks for the dialog
    // actually shown and leaves the others out.
    auto expectEmpty = [&](TForm& dialog) {
        ++shown;
        if (auto* computers = dynamic_cast<TiOPCComputerSelectorForm*>(&dialog)) {
            EXPECT_EQ(computers->Tree()->TopCount(), 0);
        }
        if (auto* servers = dynamic_cast<TiOPCServerSelectorForm*>(&dialog)) {
            EXPECT_EQ(servers->ListView()->ItemCount(), 0);
        }
        if (auto* items = dynamic_cast<TiOPCItemSelectorForm*>(&dialog)) {
            EXPECT_EQ(items->Tree()->TopCount(), 0);
        }
        if (auto* groups = dynamic_cast<TiOPCGroupSelectorForm*>(&dialog)) {
            ASSERT_EQ(groups->ListView()->ItemCount(), 1);
            EXPECT_EQ(groups->ListView()->Item(0)->Caption, "<NONE>");
        }
    };
    // Five steps for four clicks leave one spare, so an extra dialog would still be handled and
    // then fail the count below.
    user.Steps.assign(5, expectEmpty);
    for (TiComponentEditorButton* button :
         {panel.ComputerButton(), panel.ServerButton(), panel.ItemButton(), panel.GroupButton()})
        TestHooks::SendClick(*button, 5, 5);
    // Four dialogs shown means every button still opened its selector even though nothing could be
    // browsed.
    EXPECT_EQ(shown, 4);
    SavePicture(form, "opc_browser_panel_without_library");
}

// "<NONE>", in any letter case, stands for no group.
TEST(OPCBrowserPanelWithoutLibrary, ChoosingNoneClearsTheGroup)
{
    TiCheckBox checkBox(nullptr);
    TiCheckBoxEditorForm form;
    form.SetComponent(&checkBox);
    form.SetupEditor();
    form.Show();
    TestHooks::PumpUntil([&] { return form.Showing(); }, 2000);
    form.FindControl<TPageControl>("PageControl")->SimulateSelect(1);
    TiOPCBrowserPanel& panel = *form.OPCBrowserPanel;
    // The item is given a group first, so that clearing it is visible.
    panel.SetGroupName(panel.AddItem(), "Tanks");
    panel.UpdateItemEdit();

    TDialogUser user;
    user.Steps = {[](TForm& dialog) {
        auto& selector = dynamic_cast<TiOPCGroupSelectorForm&>(dialog);
        // OK stays disabled until a line is chosen. Enter on the list then confirms the dialog.
        EXPECT_FALSE(selector.OKButton()->Enabled());
        ASSERT_TRUE(ArrowToLine(*selector.ListView(), "<NONE>"));
        EXPECT_TRUE(selector.OKButton()->Enabled());
        TestHooks::SendKey(*selector.ListView(), VK_RETURN);
    }};
    TestHooks::SendClick(*panel.GroupButton(), 5, 5);
    // Choosing "<NONE>" empties both the edit and the item's group, and marks the editor form
    // modified.
    EXPECT_EQ(panel.GroupNameEdit()->GetAsString(), "");
    EXPECT_EQ(panel.GetGroupName(0), "");
    EXPECT_TRUE(form.Modified());

    TiOPCGroupSelectorForm selector(nullptr);
    selector.SetGroupName("<none>");
    EXPECT_EQ(selector.GetGroupName(), "");
}

// The switches squeeze the parts they hide to nothing; the rest keeps its place.
TEST(OPCBrowserPanelLayout, HiddenPartsGetNoWidth)
{
    struct TCase {
        const char* Why;
        std::function<void(TiOPCBrowserPanel&)> Switch;
        std::function<bool(TiOPCBrowserPanel&)> Holds;
    };
    const TCase cases[] = {
        {"everything shown at first", [](TiOPCBrowserPanel&) {},
         [](TiOPCBrowserPanel& p) {
             // Integer division gives 500/3 = 166 for the list, and 166/11 = 15, times 5 = 75, for
             // the Add button. The second item's edit has no width until a second item is switched
             // on.
             return p.ItemList()->Width() == 500 / 3 && p.AddButton()->Width() == 500 / 3 / 11 * 5 &&
                    p.PropertyButton()->Width() > 0 && p.GroupButton()->Width() > 0 && p.Item2NameEdit()->Width() == 0;
         }},
        {"without the property the list goes too", [](TiOPCBrowserPanel& p) { p.SetShowProperty(false); },
         [](TiOPCBrowserPanel& p) {
             // Hiding the property also takes the list and the Add button. The group edit rises to
             // top 8, and the computer edit stays to the right of x = 13.
             return p.ItemList()->Width() == 0 && p.AddButton()->Width() == 0 && p.PropertyNameEdit()->Width() == 0 &&
                    p.GroupNameEdit()->Top() == 8 && p.ComputerNameEdit()->Left() > 13;
         }},
        {"without the item", [](TiOPCBrowserPanel& p) { p.SetShowItem(false); },
         [](TiOPCBrowserPanel& p) { return p.ItemNameEdit()->Width() == 0 && p.ItemButton()->Width() == 0; }},
        {"a group typed in has no button", [](TiOPCBrowserPanel& p) { p.SetGroupEditStyle(iopcgesEdit); },
         [](TiOPCBrowserPanel& p) { return p.GroupButton()->Width() == 0 && p.GroupNameEdit()->Width() > 0; }},
        {"a second item shows its row and its own scalar and offset",
         [](TiOPCBrowserPanel& p) { p.SetItem2Visible(true); },
         [](TiOPCBrowserPanel& p) {
             const TRect first = p.ScalarEdit()->BoundsRect();
             const TRect second = p.Scalar2Edit()->BoundsRect();
             // The second scalar edit is 60 wide, sits right of the first, and ends where the item
             // name edit ends.
             return p.Item2NameEdit()->Width() > 0 && second.Width() == 60 && first.Right < second.Left &&
                    second.Right == p.ItemNameEdit()->Left() + p.ItemNameEdit()->Width();
         }},
        {"without both check boxes",
         [](TiOPCBrowserPanel& p) {
             p.SetShowAutoConnect(false);
             p.SetShowAutoError(false);
         },
         [](TiOPCBrowserPanel& p) {
             return p.AutoConnectCheckBox()->Width() == 0 && p.AutoErrorCheckBox()->Width() == 0;
         }},
    };
    for (const TCase& c : cases) {
        // Each case gets a fresh 500×260 panel, so one case's switches never carry into the next.
        TiOPCBrowserPanel panel(nullptr);
        panel.SetBounds(0, 0, 500, 260);
        c.Switch(panel);
        EXPECT_TRUE(c.Holds(panel)) << c.Why;
    }
}

}  // namespace
