#pragma once
// The group selector: "<NONE>" and the groups registered with the OPC library, without the
// private groups whose names begin with "Single Group". Any selection enables OK; a double click
// or Enter confirms it.

#include "editors/EditorsLayer.h"

#include "editors/opc/iOPCListSelector.h"

#include <string>

class TiOPCGroupSelectorForm : public TiOPCListSelectorForm {
    PRAVIX_CLASS(TiOPCGroupSelectorForm, TiOPCListSelectorForm)
public:
    explicit TiOPCGroupSelectorForm(TComponent* owner);

    void Setup();
    // The chosen group; empty for "<NONE>".
    std::string GetGroupName() const;
    void SetGroupName(const std::string& name) { SetChoice(name); }
};
