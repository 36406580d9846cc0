#pragma once
// The value contract every value control of the editor toolkit keeps, so that code which
// moves values between controls and published properties (the page binder, the page switch,
// a copy between controls) asks the control and never its class:
//
//     TiEditorValueControl& control = ...;            // an edit, a check box, a picker ...
//     control.SetAsValue(ValueOf(property), translate);  // silent: fires nothing
//     property.SetString(control.GetAsValue(tkString, translate).String);
//     control.CommitEvent() = commit;                 // OnUpdate, OnClick or OnChange
//
// A new control kind implements this interface in its own class; nothing that uses the
// contract changes.

#include "editors/EditorsLayer.h"

#include "platform/core/Events.h"
#include "platform/core/Reflection.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

// The plot's translation of a text the user sees (the sentinels of the name combo boxes).
using TiEditorTranslate = std::function<std::string(const std::string&)>;

// A value as a control shows it and a property takes it: a text for a string property, an
// ordinal (integer, enumeration, Boolean, colour), a float, or an object that is assigned (a
// font).
struct TiEditorValue {
    enum { Text, Ordinal, Float, Object } Kind = Text;
    std::string String;
    std::int64_t Ord = 0;
    double Number = 0;
    TObject* Instance = nullptr;

    static TiEditorValue OfText(std::string text) { return {Text, std::move(text)}; }
    static TiEditorValue OfOrdinal(std::int64_t ord) { return {Ordinal, {}, ord}; }
    static TiEditorValue OfFloat(double number) { return {Float, {}, 0, number}; }
    static TiEditorValue OfObject(TObject* instance) { return {Object, {}, 0, 0, instance}; }
};

// The property's value in the form its kind has.
inline TiEditorValue PropertyValue(const TPropertyRef& property)
{
    switch (property.Info->Kind()) {
    case tkString: return TiEditorValue::OfText(property.GetString());
    case tkFloat: return TiEditorValue::OfFloat(double(property.GetFloat()));
    case tkClass: return TiEditorValue::OfObject(property.GetObject());
    default: return TiEditorValue::OfOrdinal(property.GetOrd());
    }
}

class TiEditorValueControl {
public:
    virtual ~TiEditorValueControl() = default;

    // Shows the value with the control's silent setter: no event fires and the form hears
    // nothing.
    virtual void SetAsValue(const TiEditorValue& value, const TiEditorTranslate& translate) = 0;
    // The shown value as a property of this kind takes it.
    virtual TiEditorValue GetAsValue(TTypeKind kind, const TiEditorTranslate& translate) const = 0;
    // The event that fires when the user commits a value: OnUpdate of edits and memos, OnClick
    // of check boxes, OnChange of the others.
    virtual TNotifyEvent& CommitEvent() = 0;

    virtual void Enable() = 0;
    // Greys the control and clears its value silently.
    virtual void Disable() = 0;
    // Greys the control; the value stays shown.
    virtual void DisableNoClear() = 0;
    // How the control follows its page when the page is switched by name prefix: Enable, or
    // Disable with the value cleared.
    virtual void SetPageEnabled(bool enabled)
    {
        if (enabled)
            Enable();
        else
            Disable();
    }
};
