#pragma once
// The OPC server selector: the OPC servers of one computer, as the library lists them. Any
// selection enables OK; a double click or Enter on a server confirms it.

#include "editors/EditorsLayer.h"

#include "editors/opc/iOPCListSelector.h"

#include <string>

class TiOPCServerSelectorForm : public TiOPCListSelectorForm {
    PRAVIX_CLASS(TiOPCServerSelectorForm, TiOPCListSelectorForm)
public:
    explicit TiOPCServerSelectorForm(TComponent* owner);

    // Lists the servers of the computer.
    void Setup(const std::string& computerName);
    int Session() const { return m_session; }
    void SetSession(int session) { m_session = session; }
    std::string ServerName() const { return Choice(); }
    void SetServerName(const std::string& name) { SetChoice(name); }

private:
    int m_session = 0;
};
