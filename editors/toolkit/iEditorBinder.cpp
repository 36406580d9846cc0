// The binder: values between a page's value controls and an object's published properties.

#include "editors/toolkit/iEditorBinder.h"

#include "editors/toolkit/iEditorValueControl.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Reflection.h"

#include <map>
#include <string>

namespace {

// A bound name that is missing from the form, or that names a control editing no property, throws
// rather than being skipped.
TiEditorValueControl& BoundControl(const TComponent& form, std::string_view name)
{
    TComponent* component = form.FindComponent(name);
    if (!component)
        throw Exception("The editor has no control " + std::string(name));
    auto* control = dynamic_cast<TiEditorValueControl*>(component);
    if (!control)
        throw Exception("The editor's control " + component->Name() + " edits no property");
    return *control;
}

// Object values always count as differing, so they are always written; floats compare exactly.
bool DiffersFromObject(const TiEditorValue& value, const TPropertyRef& property)
{
    switch (value.Kind) {
    case TiEditorValue::Text: return value.String != property.GetString();
    case TiEditorValue::Ordinal: return value.Ord != property.GetOrd();
    case TiEditorValue::Float: return value.Number != double(property.GetFloat());
    case TiEditorValue::Object: return true;
    }
    // A kind outside the switch counts as differing and is written.
    return true;
}

void StoreValue(const TiEditorValue& value, const TPropertyRef& property)
{
    switch (value.Kind) {
    case TiEditorValue::Text: property.SetString(value.String); return;
    case TiEditorValue::Ordinal:
        // A combo box or radio group without a choice (-1) is refused as an ordinal out of range.
        if (TPropInfo::IsOrdinalKind(property.Info->Kind()))
            property.SetOrd(value.Ord);
        else
            property.SetFloat(value.Ord);
        return;
    case TiEditorValue::Float: property.SetFloat(value.Number); return;
    case TiEditorValue::Object: property.SetObject(value.Instance); return;
    }
}

}  // namespace

// Only rows whose parent lies within the container are bound; the container's own row never is,
// even with a Property, and a row whose parent has not come yet counts as outside.
std::vector<TiEditorBinding> BindingsOf(std::span<const TiEditorControl> rows, std::string_view container)
{
    // A row's parent comes before it, so whether a container lies within `container` is known
    // by the time its own rows come.
    std::map<std::string_view, bool> inside;
    std::vector<TiEditorBinding> bindings;
    for (const TiEditorControl& row : rows) {
        const auto parent = inside.find(row.Parent);
        const bool parentInside = parent != inside.end() && parent->second;
        // A repeated name overwrites the earlier entry for the rows that follow.
        inside[row.Name] = parentInside || row.Name == container;
        if (parentInside && !row.Property.empty())
            bindings.push_back({row.Name, row.Property});
    }
    return bindings;
}

void LoadBoundControls(const TComponent& form, std::span<const TiEditorBinding> bindings, TObject& object,
                       const TiEditorTranslate& translate)
{
    for (const TiEditorBinding& binding : bindings) {
        TiEditorValueControl& control = BoundControl(form, binding.Control);
        // Properties the object lacks are skipped, while a missing control still throws.
        if (const TPropertyRef property = FindProperty(object, binding.Property))
            control.SetAsValue(PropertyValue(property), translate);
    }
}

void StoreBoundControls(const TComponent& form, std::span<const TiEditorBinding> bindings, TObject& object,
                        const TiEditorTranslate& translate)
{
    for (const TiEditorBinding& binding : bindings) {
        const TiEditorValueControl& control = BoundControl(form, binding.Control);
        const TPropertyRef property = FindProperty(object, binding.Property);
        if (!property)
            continue;
        // The control receives the property's kind to shape the value it returns.
        const TiEditorValue value = control.GetAsValue(property.Info->Kind(), translate);
        // With WriteWhenChanged, a value equal to the object's is not written, so its setter does
        // not run.
        if (binding.WriteWhenChanged && !DiffersFromObject(value, property))
            continue;
        StoreValue(value, property);
    }
}

void WireCommit(TComponent& control, const TNotifyEvent& commit)
{
    auto* value = dynamic_cast<TiEditorValueControl*>(&control);
    if (!value)
        throw Exception("The editor's control " + control.Name() + " commits nothing");
    // The commit handler replaces whatever the control's commit event held before.
    value->CommitEvent() = commit;
}

void WireBoundControls(const TComponent& form, std::span<const TiEditorBinding> bindings, const TNotifyEvent& commit)
{
    for (const TiEditorBinding& binding : bindings)
        BoundControl(form, binding.Control).CommitEvent() = commit;
}
