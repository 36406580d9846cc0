#pragma once
// Editor forms from tables, a small language in two parts: the form builder
// (iEditorFormBuilder.h) makes one control per row (kind, name, caption, items, place), and
// the binder (iEditorBinder.h) serves a page's update and write-back from one binding per
// edited property (control name -> published property, in the order the page writes them).
// A row may name the property it binds; a page whose rows stand in its write order then takes
// its bindings from them, and names each control once.
//
//     const std::vector<TiEditorControl> kRows = Join({
//         Within("ChannelGeneralTabSheet", {
//             Edit("ChannelNameEdit", "Name", At(0, 0, 2)).Binds("Name"),
//             Edit("ChannelLayerEdit", "Layer", At(0, 1)).WithUpDown(0, 0).Binds("Layer"),
//             ComboBox("ChannelDataStyleComboBox", "Data Style", At(0, 2, 2), {"Standard", "Compact"}),
//         }),
//     });
//     BuildEditorControls(form, kRows);                  // every control, named as in the table
//
//     const std::vector<TiEditorBinding> bindings = BindingsOf(kRows, "ChannelGeneralTabSheet");
//     // or, where the write order differs from the rows', a table of its own:
//     constexpr TiEditorBinding kBindings[] = {{"ChannelLayerEdit", "Layer"}, {"ChannelNameEdit", "Name"}};
//     LoadBoundControls(form, bindings, *channel, translate);    // silent: fires nothing
//     StoreBoundControls(form, bindings, *channel, translate);   // every setter, in table order
//     WireBoundControls(form, bindings, TNotifyEvent::Bind(&form, &TMyForm::ChannelChange));
//
// Places: the controls of a sheet or group sit in the cells of its grid: Columns() equal
// columns across the container's width and rows of kEditorRowHeight pixels from the top left
// margin. A labelled control (edit, combo box, colour picker, display) shows its caption in
// the left part of its cells, CaptionWidth pixels wide, and fills the rest; an up-down or a
// value-converter picker beside an edit takes its width from the edit's right end. A row
// may give explicit bounds instead, or fill its parent.
//
// Derived names: the caption label of control X is "XLabel"; the up-down and the value
// converter beside edit "BaseEdit" are "BaseUpDown" and "BaseConverterPicker", so that they
// share the edit's name prefix and follow it when a page is enabled or disabled by prefix.
//
// Binding: the value moves through the value contract of the toolkit's controls
// (iEditorValueControl.h), by the control's kind and the property's kind: an edit shows a
// string, integer or float property; a check box a Boolean; a drop-down combo box, a radio
// group an enumeration's ordinal (its item index); an editable combo box a string; a colour
// picker a colour; a font picker a font (assigned). A name combo box (a drop-down list whose
// name ends with "NameComboBox") lists object names after a translated sentinel ("<None>",
// "<All>"): it selects the stored name ignoring letter case, keeps a stored name that matches
// no entry as an entry of its own (so the write-back stores it unchanged instead of
// unbinding the object), and writes the sentinel untranslated. A row whose property the object does
// not publish is skipped (the extras of one channel class on a channel of another).

#include "editors/EditorsLayer.h"

#include "editors/toolkit/iEditorBinder.h"
#include "editors/toolkit/iEditorFormBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"

#include <string>
#include <string_view>

// The control of that name on the form, raising when there is none or it has another class.
template <class T>
T& EditorControl(const TComponent& form, std::string_view name)
{
    T* control = dynamic_cast<T*>(form.FindComponent(name));
    if (!control)
        throw Exception("The editor has no " + std::string(name));
    return *control;
}
