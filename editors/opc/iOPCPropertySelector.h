#pragma once
// The property selector: the names of the properties of an object that an OPC item may feed
// (its special OPC targets, then every published property with a setter, owned sub-objects
// by their dotted paths), and "{Unassigned}" when the caller adds it. Any selection enables OK;
// a double click or Enter confirms it.

#include "editors/EditorsLayer.h"

#include "editors/opc/iOPCListSelector.h"

#include <string>

class TiOPCPropertySelectorForm : public TiOPCListSelectorForm {
    PRAVIX_CLASS(TiOPCPropertySelectorForm, TiOPCListSelectorForm)
public:
    explicit TiOPCPropertySelectorForm(TComponent* owner);

    void Setup(TObject* object, const std::string& prefix);
    void AddUnassigned();
    // The value of the named published property when it is an object, else nullptr.
    static TObject* GetObjectProperty(TObject* object, const std::string& name);
    std::string PropertyName() const { return Choice(); }
    void SetPropertyName(const std::string& name) { SetChoice(name); }

private:
    void AddProperties(TObject* object, const std::string& prefix);
};
