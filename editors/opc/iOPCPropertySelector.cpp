/*
 * Lists the property names an OPC item may feed. For a TiVCLComponent, its refreshed special list
 * comes first. Then come published properties with a setter and a simple kind, and owned object
 * properties are descended into with dotted paths. Each path is cut to 255 characters, and the
 * top-level "Name" is skipped.
 */
#include "editors/opc/iOPCPropertySelector.h"

#include "components/iVCLComponent.h"
#include "editors/opc/iOPCSelectors_p.h"
#include "platform/core/StrUtils.h"

namespace {

constexpr size_t kLongestPath = 255;

bool FeedableKind(TTypeKind kind)
{
    switch (kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
    case tkFloat:
    case tkString: return true;
    default: return false;
    }
}

}  // namespace

TiOPCPropertySelectorForm::TiOPCPropertySelectorForm(TComponent* owner) : TiOPCListSelectorForm(owner)
{
    ReadDescription(OPCSelectorResource("iOPCPropertySelector"));
    SetUpList("OPCSELECTORPROPERTY", 200, 100);
}

void TiOPCPropertySelectorForm::Setup(TObject* object, const std::string& prefix)
{
    if (auto* component = dynamic_cast<TiVCLComponent*>(object)) {
        component->UpdateOPCSpecialList();
        const TStringList& special = component->OPCSpecialList();
        for (int i = 0; i < special.Count(); ++i)
            ListView()->AddItem(special[i])->ImageIndex = 0;
    }
    AddProperties(object, prefix);
    ListView()->Refresh();
}

void TiOPCPropertySelectorForm::AddProperties(TObject* object, const std::string& prefix)
{
    if (!object)
        return;
    // A blank or whitespace-only prefix means the top level, so names appear without a leading
    // dot.
    const bool hasPrefix = !Trim(prefix).empty();
    for (const TPropInfo* p : object->ClassInfo().Properties()) {
        if (!p->HasSetter())
            continue;
        std::string path = hasPrefix ? prefix + "." + p->Name() : p->Name();
        // Cutting happens before the "Name" check; for example, a 300-character dotted path is
        // listed as its first 255 characters.
        path.resize(std::min(path.size(), kLongestPath));
        // Only the exact path "Name" is skipped; a sub-object path such as "Font.Name" is still
        // listed.
        if (path == "Name")
            continue;
        // Simple kinds become entries. Owned object properties recurse with their path as the
        // prefix, and a null value stops at the check at the top.
        if (FeedableKind(p->Kind()))
            ListView()->AddItem(path)->ImageIndex = 0;
        else if (p->Kind() == tkClass && p->IsOwnedObject())
            // Owned sub-objects only: a reference may lead to another component, or back here.
            AddProperties(dynamic_cast<TPersistent*>(p->GetObject(*object)), path);
    }
}

void TiOPCPropertySelectorForm::AddUnassigned()
{
    ListView()->AddItem("{Unassigned}")->ImageIndex = 0;
    ListView()->Refresh();
}

TObject* TiOPCPropertySelectorForm::GetObjectProperty(TObject* object, const std::string& name)
{
    if (!object)
        return nullptr;
    // The first name that matches in any letter case decides the result; a property that is not an
    // object gives nullptr.
    for (const TPropInfo* p : object->ClassInfo().Properties())
        if (SameText(p->Name(), name))
            return p->Kind() == tkClass ? p->GetObject(*object) : nullptr;
    return nullptr;
}

PRAVIX_PUBLISH(TiOPCPropertySelectorForm)
