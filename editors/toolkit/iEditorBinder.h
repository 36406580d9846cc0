#pragma once
// The binder of the editor forms' small language (iEditorPageTable.h): one binding row per
// edited property (control name -> published property, in the order the page writes them)
// serves a page's update and write-back. The controls keep the value contract
// (iEditorValueControl.h), so the binder asks no control for its class.

#include "editors/EditorsLayer.h"

#include "editors/toolkit/iEditorFormBuilder.h"
#include "editors/toolkit/iEditorValueControl.h"
#include "platform/core/Component.h"
#include "platform/core/Events.h"

#include <span>
#include <string_view>
#include <vector>

// One edited property: the control that shows it and the published property it edits.
// WriteWhenChanged: the setter is called only when the control's value differs from the
// object's (a property whose setter refuses some states, such as a log name while logging).
struct TiEditorBinding {
    std::string_view Control;
    std::string_view Property;
    bool WriteWhenChanged = false;
};

// The bindings of the rows that lie in `container` (in it, or in a container within it) and
// name the property they edit, in table order: a page whose controls are listed in the order
// the page writes them names each control once. The bindings point into the rows.
std::vector<TiEditorBinding> BindingsOf(std::span<const TiEditorControl> rows, std::string_view container);

// Copies every bound property of the object into its control with the silent setters.
void LoadBoundControls(const TComponent& form, std::span<const TiEditorBinding> bindings, TObject& object,
                       const TiEditorTranslate& translate);
// Calls the setter of every bound property with its control's value, in table order,
// whether or not the value changed (but see WriteWhenChanged).
void StoreBoundControls(const TComponent& form, std::span<const TiEditorBinding> bindings, TObject& object,
                        const TiEditorTranslate& translate);
// Makes `commit` the commit event of every bound control: OnUpdate of edits and memos,
// OnClick of check boxes, OnChange of combo boxes, radio groups and the pickers.
void WireBoundControls(const TComponent& form, std::span<const TiEditorBinding> bindings, const TNotifyEvent& commit);
void WireCommit(TComponent& control, const TNotifyEvent& commit);
