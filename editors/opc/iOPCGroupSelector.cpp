/*
 * Fills the shared one-column list with "<NONE>" followed by the OPC library's groups. Names
 * starting with "Single Group", in any letter case, are left out. A chosen "<NONE>" is turned back
 * into an empty group name.
 */
#include "editors/opc/iOPCGroupSelector.h"

#include "components/iOPCDLLLoader.h"
#include "editors/opc/iOPCSelectors_p.h"
#include "platform/core/StrUtils.h"

namespace {

constexpr const char* kNoGroup = "<NONE>";
enum TImage { imGroup, imNoGroup };

// The channels' own groups carry this prefix; they are nobody's to choose.
bool IsPrivateGroup(const std::string& name)
{
    constexpr std::string_view kPrefix = "Single Group";
    // A case-insensitive prefix test. Names shorter than the 12-character prefix, such as
    // "Single", are never private.
    return name.size() >= kPrefix.size() && SameText(name.substr(0, kPrefix.size()), kPrefix);
}

}  // namespace

TiOPCGroupSelectorForm::TiOPCGroupSelectorForm(TComponent* owner) : TiOPCListSelectorForm(owner)
{
    ReadDescription(OPCSelectorResource("iOPCGroupSelector"));
    SetUpList("OPCSELECTORGROUP", 200, 100);
}

void TiOPCGroupSelectorForm::Setup()
{
    ListView()->Clear();
    ListView()->AddItem(kNoGroup)->ImageIndex = imNoGroup;
    // While the library is not loaded, only "<NONE>" is offered.
    if (!OPCDLLNotLoaded()) {
        const int count = OPCDLLGroupGetCount();
        for (int i = 0; i < count; ++i) {
            const std::string name = OPCDLLGroupGetName(OPCDLLGroupGetHandle(i));
            if (!IsPrivateGroup(name))
                ListView()->AddItem(name)->ImageIndex = imGroup;
        }
    }
    ListView()->Refresh();
}

std::string TiOPCGroupSelectorForm::GetGroupName() const
{
    // SameText makes any letter case of "<NONE>" yield an empty name.
    return SameText(Choice(), kNoGroup) ? std::string() : Choice();
}

PRAVIX_PUBLISH(TiOPCGroupSelectorForm)
