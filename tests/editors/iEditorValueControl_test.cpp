// The value contract of the toolkit's value controls: a value set through the contract shows
// at once and comes back for a property of its kind, fires no event and tells the form
// nothing; the commit event is the one the control fires for a user's change; disabling
// without clearing keeps the value.

#include "editors/toolkit/iEditorValueControl.h"

#include "editors/toolkit/iEditorBasicComponents.h"
#include "platform/canvas/Graphics.h"
#include "tests/editors/EditorTestForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The value as text, for one comparison of every kind.
std::string Shown(const TiEditorValue& value)
{
    switch (value.Kind) {
    case TiEditorValue::Text: return "text " + value.String;
    case TiEditorValue::Ordinal: return "ord " + std::to_string(value.Ord);
    case TiEditorValue::Float: return "float " + std::to_string(value.Number);
    case TiEditorValue::Object: return "object";
    }
    return "";
}

std::string Same(const std::string& text) { return text; }

struct TValueCase {
    const char* Control;
    std::function<TiEditorValueControl*(TEditorTestForm&)> Make;
    TTypeKind Kind;
    TiEditorValue Value;
    const char* Expected;  // Shown of the value read back
};

template <class T>
TiEditorValueControl* Made(TEditorTestForm& form)
{
    return form.Add<T>("Probe", 10, 10, 120, 21);
}

TEST(EditorValueControl, SilentSetShowsTheValueAndFiresNothing)
{
    const std::vector<TValueCase> cases = {
        {"edit, integer", Made<TiComponentEditorEdit>, tkInteger, TiEditorValue::OfOrdinal(42), "ord 42"},
        {"edit, float", Made<TiComponentEditorEdit>, tkFloat, TiEditorValue::OfFloat(0.5), "float 0.500000"},
        {"edit, text", Made<TiComponentEditorEdit>, tkString, TiEditorValue::OfText("River"), "text River"},
        // A memo's text ends every line with a line break.
        {"memo", Made<TiComponentEditorMemo>, tkString, TiEditorValue::OfText("Line"), "text Line"},
        {"check box", Made<TiComponentEditorCheckBox>, tkEnumeration, TiEditorValue::OfOrdinal(1), "ord 1"},
        {"radio group",
         [](TEditorTestForm& form) {
             auto* radio = form.Add<TiComponentEditorRadioGroup>("Probe", 10, 10, 120, 60);
             radio->Items()->Add("One");
             radio->Items()->Add("Two");
             return static_cast<TiEditorValueControl*>(radio);
         },
         tkEnumeration, TiEditorValue::OfOrdinal(1), "ord 1"},
        {"combo box, item",
         [](TEditorTestForm& form) {
             auto* combo = form.Add<TiComponentEditorComboBox>("Probe", 10, 10, 120, 21);
             combo->SetStyle(csDropDownList);
             combo->Items()->Add("Solid");
             combo->Items()->Add("Dash");
             return static_cast<TiEditorValueControl*>(combo);
         },
         tkEnumeration, TiEditorValue::OfOrdinal(1), "ord 1"},
        {"name combo box, a name of no entry",
         [](TEditorTestForm& form) {
             auto* combo = form.Add<TiComponentEditorComboBox>("ProbeXAxisNameComboBox", 10, 10, 120, 21);
             combo->SetStyle(csDropDownList);
             combo->Items()->Add("<None>");
             return static_cast<TiEditorValueControl*>(combo);
         },
         tkString, TiEditorValue::OfText("Gone"), "text Gone"},
        {"colour picker", Made<TiComponentEditorColorPicker>, tkInteger, TiEditorValue::OfOrdinal(0x123456),
         "ord 1193046"},
        {"up-down, through its edit",
         [](TEditorTestForm& form) {
             auto* edit = form.Add<TiComponentEditorEdit>("ProbeEdit", 10, 10, 60, 21);
             auto* upDown = form.Add<TiUpDown>("Probe", 0, 0, 15, 21);
             upDown->SetAssociate(edit);
             return static_cast<TiEditorValueControl*>(upDown);
         },
         tkInteger, TiEditorValue::OfOrdinal(7), "ord 7"},
        {"open picker", Made<TiComponentEditorOpenPicker>, tkString, TiEditorValue::OfText("a.txt"), "text a.txt"},
        {"save picker", Made<TiComponentEditorSavePicker>, tkString, TiEditorValue::OfText("b.txt"), "text b.txt"},
        {"computer picker", Made<TiComponentEditorComputerPicker>, tkString, TiEditorValue::OfText("LAB"), "text LAB"},
        {"value-converter picker", Made<TiComponentEditorValueConverterPicker>, tkFloat, TiEditorValue::OfFloat(2.25),
         "float 2.250000"},
    };
    for (const TValueCase& c : cases) {
        SCOPED_TRACE(c.Control);
        TEditorTestForm form;
        TiEditorValueControl& control = *c.Make(form);
        control.CommitEvent() = form.Logs("e");
        control.SetAsValue(c.Value, Same);
        EXPECT_EQ(Shown(control.GetAsValue(c.Kind, Same)), c.Expected);
        control.DisableNoClear();
        EXPECT_EQ(Shown(control.GetAsValue(c.Kind, Same)), c.Expected) << "disabled without clearing";
        control.Enable();
        EXPECT_EQ(form.Log, "") << "a silent set fires nothing and tells the form nothing";
    }
}

// A font picker takes the font's attributes, not the font itself.
TEST(EditorValueControl, FontPickerTakesTheFontsAttributes)
{
    TEditorTestForm form;
    auto* picker = form.Add<TiComponentEditorFontPicker>("Probe", 10, 10, 75, 25);
    TFont font;
    TFontData data = font.Data();
    data.Height = -17;
    font.SetData(data);
    static_cast<TiEditorValueControl&>(*picker).SetAsValue(TiEditorValue::OfObject(&font), Same);
    const TiEditorValue shown = picker->GetAsValue(tkClass, Same);
    ASSERT_EQ(shown.Instance, picker->Font());
    EXPECT_NE(shown.Instance, &font);
    EXPECT_EQ(picker->Font()->Data().Height, -17);
}

// The commit event is the event a user's change fires: typing committed by Enter fires the
// edit's OnUpdate, a click the check box's OnClick.
TEST(EditorValueControl, CommitEventIsTheEventOfAUsersChange)
{
    TEditorTestForm form;
    auto* edit = form.Add<TiComponentEditorEdit>("ProbeEdit", 10, 10, 80, 21);
    auto* check = form.Add<TiComponentEditorCheckBox>("ProbeCheckBox", 10, 40, 120, 21);
    static_cast<TiEditorValueControl&>(*edit).CommitEvent() = form.Logs("e");
    static_cast<TiEditorValueControl&>(*check).CommitEvent() = form.Logs("k");
    edit->SetStringWithEvent("5");
    check->SetChecked(true);
    EXPECT_EQ(form.Log, "UeUUk");
}

}  // namespace
