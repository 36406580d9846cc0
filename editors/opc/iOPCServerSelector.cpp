/*
 * Lists the OPC servers the library reports for one computer under m_session, each shown with the
 * picture index the library supplies.
 */
#include "editors/opc/iOPCServerSelector.h"

#include "components/iOPCDLLLoader.h"
#include "editors/opc/iOPCSelectors_p.h"

TiOPCServerSelectorForm::TiOPCServerSelectorForm(TComponent* owner) : TiOPCListSelectorForm(owner)
{
    ReadDescription(OPCSelectorResource("iOPCServerSelector"));
    SetUpList("OPCSELECTORSERVER", 221, 0);
}

void TiOPCServerSelectorForm::Setup(const std::string& computerName)
{
    ListView()->Clear();
    // This call must come first: the count and data reads that follow refer to the computer set up
    // here.
    OPCDLLEditorServerSetup(m_session, computerName);
    const int count = OPCDLLEditorServerGetCount(m_session);
    for (int i = 0; i < count; ++i) {
        TOPCServerData data;
        OPCDLLEditorServerGetData(m_session, i, data);
        ListView()->AddItem(data.Name)->ImageIndex = data.IconIndex;
    }
    ListView()->Refresh();
}

PRAVIX_PUBLISH(TiOPCServerSelectorForm)
