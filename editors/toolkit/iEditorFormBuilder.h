#pragma once
// The form builder of the editor forms' small language (iEditorPageTable.h): one row per
// control (kind, name, caption, items, place), made into the controls of a form.

#include "editors/EditorsLayer.h"

#include "platform/core/Types.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TForm;

constexpr int kEditorRowHeight = 24;
constexpr int kEditorMargin = 6;
constexpr int kEditorCaptionWidth = 78;

enum class TiEditorKind {
    PageControl,   // TiComponentEditorPageControl
    Sheet,         // TTabSheet of the parent page control
    Group,         // TiComponentEditorGroupBox
    Label,         // TLabel: a caption
    Display,       // TLabel showing a value, with a caption label
    Edit,          // TiComponentEditorEdit, with a caption label
    Memo,          // TiComponentEditorMemo, with a caption label
    CheckBox,      // TiComponentEditorCheckBox
    ComboBox,      // TiComponentEditorComboBox, a drop-down list, with a caption label
    TextComboBox,  // TiComponentEditorComboBox, editable, with a caption label
    RadioGroup,    // TiComponentEditorRadioGroup
    ColorPicker,   // TiComponentEditorColorPicker, with a caption label
    FontPicker,    // TiComponentEditorFontPicker
    OpenPicker,    // TiComponentEditorOpenPicker
    SavePicker,    // TiComponentEditorSavePicker
    Button,        // TiComponentEditorButton
    ListBox,       // TiComponentEditorListBox
    Custom,        // a control of a registered class (ClassName)
    PopupMenu,     // TPopupMenu
    MenuItem,      // TMenuItem of the parent popup menu
};

// A place in the grid of the parent container: column, row, and how many of each it spans.
struct TiEditorCell {
    int Col = 0;
    int Row = 0;
    int ColSpan = 1;
    int RowSpan = 1;
};
inline TiEditorCell At(int col, int row, int colSpan = 1, int rowSpan = 1) { return {col, row, colSpan, rowSpan}; }

enum class TiEditorPlacing { Cell, Bounds, Fill };

// One control of an editor form.
struct TiEditorControl {
    TiEditorKind Kind = TiEditorKind::Label;
    std::string Name;
    std::string Caption;
    TiEditorCell Cell;
    std::vector<std::string> Items;  // combo box and radio group items
    std::string Parent;              // the container (or popup menu); the form when empty

    TiEditorPlacing Placing = TiEditorPlacing::Cell;
    TRect Bounds{};        // TiEditorPlacing::Bounds: a negative left or top counts from the parent's
                           // right or bottom edge, a width or height <= 0 reaches that far short of it
    int Width = 0;         // when > 0, the control's width within its cells (after the caption)
    int CaptionWidth = 0;  // labelled kinds; 0 = kEditorCaptionWidth
    int Columns = 0;       // containers: grid columns (0 = 3 for sheets, the span for groups); radio group columns
    bool Hidden = false;   // a sheet without its tab, an invisible group or control
    bool UpDown = false;   // edits: an up-down beside it
    int UpDownMin = 0;
    int UpDownMax = 100;
    int UpDownIncrement = 1;
    bool Converter = false;  // edits: a value-converter picker beside it
    std::string ClassName;   // TiEditorKind::Custom
    std::string Property;    // value controls: the published property the control edits (BindingsOf)

    TiEditorControl WithUpDown(int min, int max, int increment = 1) &&;
    TiEditorControl WithConverter() &&;
    TiEditorControl WithCaptionWidth(int width) &&;
    TiEditorControl WithColumns(int columns) &&;
    TiEditorControl WithBounds(int left, int top, int width, int height) &&;
    TiEditorControl WithWidth(int width) &&;
    TiEditorControl Filling() &&;
    TiEditorControl AsHidden() &&;
    TiEditorControl Binds(std::string property) &&;
};

TiEditorControl PageControl(std::string name);
TiEditorControl Sheet(std::string name, std::string caption);
TiEditorControl Group(std::string name, std::string caption, TiEditorCell cell);
TiEditorControl Label(std::string name, std::string caption, TiEditorCell cell);
TiEditorControl Display(std::string name, std::string caption, TiEditorCell cell);
TiEditorControl Edit(std::string name, std::string caption, TiEditorCell cell);
TiEditorControl Memo(std::string name, std::string caption, TiEditorCell cell);
TiEditorControl CheckBox(std::string name, std::string caption, TiEditorCell cell);
TiEditorControl ComboBox(std::string name, std::string caption, TiEditorCell cell, std::vector<std::string> items);
TiEditorControl TextComboBox(std::string name, std::string caption, TiEditorCell cell,
                             std::vector<std::string> items = {});
TiEditorControl RadioGroup(std::string name, std::string caption, TiEditorCell cell, std::vector<std::string> items);
TiEditorControl ColorPicker(std::string name, std::string caption, TiEditorCell cell);
TiEditorControl FontPicker(std::string name, std::string caption, TiEditorCell cell);
TiEditorControl OpenPicker(std::string name, std::string caption, TiEditorCell cell);
TiEditorControl SavePicker(std::string name, std::string caption, TiEditorCell cell);
TiEditorControl Button(std::string name, std::string caption, TiEditorCell cell);
TiEditorControl ListBox(std::string name);
TiEditorControl Custom(std::string name, std::string className);
TiEditorControl PopupMenu(std::string name);
TiEditorControl MenuItem(std::string name, std::string caption);

// The rows with their parent set to `parent`.
std::vector<TiEditorControl> Within(const std::string& parent, std::vector<TiEditorControl> rows);
// The tables one after the other.
std::vector<TiEditorControl> Join(std::initializer_list<std::vector<TiEditorControl>> tables);

// Makes every control of the table, in table order, owned by the form and named as the row
// says; a row's parent must come before it. Raises when a parent is missing or a name is
// taken.
void BuildEditorControls(TForm& form, std::span<const TiEditorControl> rows);

// The derived names of a row's companions.
std::string CaptionLabelName(std::string_view controlName);
std::string UpDownName(std::string_view editName);
std::string ConverterName(std::string_view editName);
