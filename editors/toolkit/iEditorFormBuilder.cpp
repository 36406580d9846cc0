// The form builder: the rows of the small language and the controls they make.

#include "editors/toolkit/iEditorFormBuilder.h"

#include "editors/toolkit/iEditorBasicComponents.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/SystemColors.h"
#include "platform/core/Reflection.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"

#include <algorithm>
#include <map>
#include <utility>

// ---------------------------------------------------------------------------------------------
// Rows

namespace {

// Every row factory below goes through this helper. Only kind, name, caption and cell are set
// here. All other fields keep the struct's defaults: Cell placing, no parent, no binding, and an
// up-down range of 0 to 100 step 1 that matters only once WithUpDown is called.
TiEditorControl Row(TiEditorKind kind, std::string name, std::string caption, TiEditorCell cell)
{
    TiEditorControl row;
    row.Kind = kind;
    row.Name = std::move(name);
    row.Caption = std::move(caption);
    row.Cell = cell;
    return row;
}

}  // namespace

// The With… modifiers are rvalue-qualified, so they chain only on a temporary such as
// `Edit(...).WithUpDown(0, 0)`. Each one moves the row out, which leaves the object it was called
// on in a moved-from state.
TiEditorControl TiEditorControl::WithUpDown(int min, int max, int increment) &&
{
    UpDown = true;
    UpDownMin = min;
    UpDownMax = max;
    UpDownIncrement = increment;
    return std::move(*this);
}

TiEditorControl TiEditorControl::WithConverter() &&
{
    Converter = true;
    return std::move(*this);
}

TiEditorControl TiEditorControl::WithCaptionWidth(int width) &&
{
    CaptionWidth = width;
    return std::move(*this);
}

TiEditorControl TiEditorControl::WithColumns(int columns) &&
{
    Columns = columns;
    return std::move(*this);
}

// Width and height are stored as right and bottom edges, and Place reads them back through Width()
// and Height(). So `WithBounds(6, 40, -6, -6)` gives Right = 0, Bottom = 34, Width() = -6 and
// Height() = -6, which Place turns into "6 px short of the parent's right and bottom edges".
TiEditorControl TiEditorControl::WithBounds(int left, int top, int width, int height) &&
{
    Placing = TiEditorPlacing::Bounds;
    Bounds = Rect(left, top, left + width, top + height);
    return std::move(*this);
}

TiEditorControl TiEditorControl::WithWidth(int width) &&
{
    Width = width;
    return std::move(*this);
}

// With Fill placing, Place ignores Cell, Width and the caption entirely, and the control takes the
// parent's whole client area.
TiEditorControl TiEditorControl::Filling() &&
{
    Placing = TiEditorPlacing::Fill;
    return std::move(*this);
}

// Only a row with a non-empty Property becomes a binding when BindingsOf walks the rows.
TiEditorControl TiEditorControl::Binds(std::string property) &&
{
    Property = std::move(property);
    return std::move(*this);
}

// Hiding a sheet keeps the sheet itself and hides its tab (PlaceSheet). Any other row is made
// invisible, together with its caption label if it has one.
TiEditorControl TiEditorControl::AsHidden() &&
{
    Hidden = true;
    return std::move(*this);
}

// Page controls, list boxes and popup menus get no caption and the default cell At(0, 0). They are
// usually placed with Filling or WithBounds.
TiEditorControl PageControl(std::string name) { return Row(TiEditorKind::PageControl, std::move(name), {}, {}); }

TiEditorControl Sheet(std::string name, std::string caption)
{
    return Row(TiEditorKind::Sheet, std::move(name), std::move(caption), {});
}

TiEditorControl Group(std::string name, std::string caption, TiEditorCell cell)
{
    return Row(TiEditorKind::Group, std::move(name), std::move(caption), cell);
}

TiEditorControl Label(std::string name, std::string caption, TiEditorCell cell)
{
    return Row(TiEditorKind::Label, std::move(name), std::move(caption), cell);
}

TiEditorControl Display(std::string name, std::string caption, TiEditorCell cell)
{
    return Row(TiEditorKind::Display, std::move(name), std::move(caption), cell);
}

TiEditorControl Edit(std::string name, std::string caption, TiEditorCell cell)
{
    return Row(TiEditorKind::Edit, std::move(name), std::move(caption), cell);
}

TiEditorControl Memo(std::string name, std::string caption, TiEditorCell cell)
{
    return Row(TiEditorKind::Memo, std::move(name), std::move(caption), cell);
}

TiEditorControl CheckBox(std::string name, std::string caption, TiEditorCell cell)
{
    return Row(TiEditorKind::CheckBox, std::move(name), std::move(caption), cell);
}

// ComboBox and TextComboBox differ only in kind. Make turns that kind into a drop-down list or an
// editable drop-down.
TiEditorControl ComboBox(std::string name, std::string caption, TiEditorCell cell, std::vector<std::string> items)
{
    TiEditorControl row = Row(TiEditorKind::ComboBox, std::move(name), std::move(caption), cell);
    row.Items = std::move(items);
    return row;
}

TiEditorControl TextComboBox(std::string name, std::string caption, TiEditorCell cell, std::vector<std::string> items)
{
    TiEditorControl row = Row(TiEditorKind::TextComboBox, std::move(name), std::move(caption), cell);
    row.Items = std::move(items);
    return row;
}

TiEditorControl RadioGroup(std::string name, std::string caption, TiEditorCell cell, std::vector<std::string> items)
{
    TiEditorControl row = Row(TiEditorKind::RadioGroup, std::move(name), std::move(caption), cell);
    row.Items = std::move(items);
    return row;
}

TiEditorControl ColorPicker(std::string name, std::string caption, TiEditorCell cell)
{
    return Row(TiEditorKind::ColorPicker, std::move(name), std::move(caption), cell);
}

TiEditorControl FontPicker(std::string name, std::string caption, TiEditorCell cell)
{
    return Row(TiEditorKind::FontPicker, std::move(name), std::move(caption), cell);
}

TiEditorControl OpenPicker(std::string name, std::string caption, TiEditorCell cell)
{
    return Row(TiEditorKind::OpenPicker, std::move(name), std::move(caption), cell);
}

TiEditorControl SavePicker(std::string name, std::string caption, TiEditorCell cell)
{
    return Row(TiEditorKind::SavePicker, std::move(name), std::move(caption), cell);
}

TiEditorControl Button(std::string name, std::string caption, TiEditorCell cell)
{
    return Row(TiEditorKind::Button, std::move(name), std::move(caption), cell);
}

TiEditorControl ListBox(std::string name) { return Row(TiEditorKind::ListBox, std::move(name), {}, {}); }

// The class name is resolved only when the form is built. Make raises there if the created object
// is not a control.
TiEditorControl Custom(std::string name, std::string className)
{
    TiEditorControl row = Row(TiEditorKind::Custom, std::move(name), {}, {});
    row.ClassName = std::move(className);
    return row;
}

TiEditorControl PopupMenu(std::string name) { return Row(TiEditorKind::PopupMenu, std::move(name), {}, {}); }

TiEditorControl MenuItem(std::string name, std::string caption)
{
    return Row(TiEditorKind::MenuItem, std::move(name), std::move(caption), {});
}

// Every row's Parent is overwritten, including one set by an inner Within. Nested containers
// therefore go in as separate Within tables joined one after the other, and are not wrapped inside
// each other.
std::vector<TiEditorControl> Within(const std::string& parent, std::vector<TiEditorControl> rows)
{
    for (TiEditorControl& row : rows)
        row.Parent = parent;
    return rows;
}

// Tables are concatenated in argument order. That order is the build order, so a container's table
// must come before the tables of its children.
std::vector<TiEditorControl> Join(std::initializer_list<std::vector<TiEditorControl>> tables)
{
    std::vector<TiEditorControl> joined;
    for (const std::vector<TiEditorControl>& table : tables)
        joined.insert(joined.end(), table.begin(), table.end());
    return joined;
}

// ---------------------------------------------------------------------------------------------
// Names

namespace {

// The suffix is removed only when something is left before it: "ChannelLayerEdit" becomes
// "ChannelLayer", while "Edit" and "Count" stay as they are.
std::string_view WithoutEditSuffix(std::string_view editName)
{
    constexpr std::string_view kSuffix = "Edit";
    if (editName.size() > kSuffix.size() && editName.substr(editName.size() - kSuffix.size()) == kSuffix)
        editName.remove_suffix(kSuffix.size());
    return editName;
}

}  // namespace

// For example, "ChannelNameEdit" gives "ChannelNameEditLabel". Place gives exactly this name to
// the caption label it creates.
std::string CaptionLabelName(std::string_view controlName) { return std::string(controlName) + "Label"; }

// For example, "ChannelLayerEdit" gives "ChannelLayerUpDown", and "Count" gives "CountUpDown".
std::string UpDownName(std::string_view editName) { return std::string(WithoutEditSuffix(editName)) + "UpDown"; }

std::string ConverterName(std::string_view editName)
{
    return std::string(WithoutEditSuffix(editName)) + "ConverterPicker";
}

// ---------------------------------------------------------------------------------------------
// The builder

namespace {

// Heights of the controls of one grid row; a row is kEditorRowHeight pixels apart.
constexpr int kLineHeight = 21;
// Buttons and the three dialog pickers use this height; a plain label heading a row of buttons is
// centred against it.
constexpr int kButtonHeight = 23;
constexpr int kLabelHeight = 16;
// Each control is made this much narrower than its cells, so neighbouring columns keep a gap.
constexpr int kCellGap = 4;
// A group's rows start below its title and the top line of its frame.
constexpr int kGroupCaptionHeight = 20;
// The up-down and converter widths are taken off the edit's width in PlaceCompanions.
constexpr int kUpDownWidth = 15;
constexpr int kConverterWidth = 21;

// Only these kinds get a separate caption label from Place. Check boxes and radio groups show the
// row caption themselves, and pickers and buttons take it through Captioned.
bool IsLabelled(TiEditorKind kind)
{
    switch (kind) {
    case TiEditorKind::Display:
    case TiEditorKind::Edit:
    case TiEditorKind::Memo:
    case TiEditorKind::ComboBox:
    case TiEditorKind::TextComboBox:
    case TiEditorKind::ColorPicker: return true;
    default: return false;
    }
}

// This is the height of a control spanning one grid row. A control spanning several rows gets its
// height from RowSpan in CellRect instead.
int KindHeight(TiEditorKind kind)
{
    switch (kind) {
    case TiEditorKind::Button:
    case TiEditorKind::FontPicker:
    case TiEditorKind::OpenPicker:
    case TiEditorKind::SavePicker: return kButtonHeight;
    case TiEditorKind::Label:
    case TiEditorKind::Display: return kLabelHeight;
    default: return kLineHeight;
    }
}

// A container's grid: where column 0 and row 0 start and how wide a column is.
struct TGrid {
    int Left = 0;
    int Top = 0;
    // GridOf and GridOfParent never let this drop below 1, even when the container is narrower
    // than its margins.
    int ColumnWidth = 0;
};

// One builder lives for one BuildEditorControls call. It remembers the grid of each sheet and
// group it has built, keyed by name, so that later rows naming that container as parent are placed
// in its grid.
class TFormBuilder {
public:
    explicit TFormBuilder(TForm& form) : m_form(form) {}

    // Menus are neither parented nor placed. Every other control gets its parent before Place
    // runs, because placing reads the parent's client size. A container's grid is recorded only
    // after the container is placed, so the grid uses the container's final client width.
    void Add(const TiEditorControl& row)
    {
        switch (row.Kind) {
        case TiEditorKind::PopupMenu: AddPopupMenu(row); return;
        case TiEditorKind::MenuItem: AddMenuItem(row); return;
        default: break;
        }
        TWinControl& parent = ParentOf(row);
        TControl& control = Make(row);
        control.SetName(row.Name);
        control.SetParent(&parent);
        Place(row, control, parent);
        if (row.Hidden && row.Kind != TiEditorKind::Sheet)
            control.SetVisible(false);
        // Only sheets and groups record a grid. Children of the form, a page control or a custom
        // container fall back to the default three-column grid in GridOfParent.
        if (auto* container = dynamic_cast<TWinControl*>(&control);
            container && (row.Kind == TiEditorKind::Sheet || row.Kind == TiEditorKind::Group))
            m_grids[row.Name] = GridOf(row, *container);
    }

private:
    // The parent is looked up by name among the form's components, so it must have been built by
    // an earlier row. A missing parent, or one that is not a windowed control, raises.
    TWinControl& ParentOf(const TiEditorControl& row) const
    {
        if (row.Parent.empty())
            return m_form;
        auto* parent = dynamic_cast<TWinControl*>(m_form.FindComponent(row.Parent));
        if (!parent)
            throw Exception("The editor's control " + row.Name + " has no container " + row.Parent);
        return *parent;
    }

    // Every control is created with the form as owner. The Custom branch deletes its object itself
    // when the object turns out not to be a control.
    TControl& Make(const TiEditorControl& row)
    {
        switch (row.Kind) {
        case TiEditorKind::PageControl: {
            // An editor's dialog is small for its many pages.
            auto* pages = new TiComponentEditorPageControl(&m_form);
            pages->SetCompactTabs(true);
            return *pages;
        }
        case TiEditorKind::Sheet: {
            auto* sheet = new TTabSheet(&m_form);
            sheet->SetCaption(row.Caption);
            // The face colour of the self-drawn check boxes and radio groups on it.
            sheet->SetColor(clBtnFace);
            return *sheet;
        }
        case TiEditorKind::Group: {
            auto* group = new TiComponentEditorGroupBox(&m_form);
            group->SetCaption(row.Caption);
            return *group;
        }
        case TiEditorKind::Label: {
            auto* label = new TLabel(&m_form);
            label->SetCaption(row.Caption);
            return *label;
        }
        case TiEditorKind::Display: {
            auto* value = new TLabel(&m_form);
            value->SetTransparent(false);
            value->SetColor(clWindow);
            return *value;
        }
        case TiEditorKind::Edit: return *new TiComponentEditorEdit(&m_form);
        case TiEditorKind::Memo: return *new TiComponentEditorMemo(&m_form);
        case TiEditorKind::CheckBox: {
            auto* check = new TiComponentEditorCheckBox(&m_form);
            check->SetCaption(row.Caption);
            return *check;
        }
        case TiEditorKind::ComboBox:
        case TiEditorKind::TextComboBox: {
            auto* combo = new TiComponentEditorComboBox(&m_form);
            // ComboBox gives csDropDownList, which only selects from the items; TextComboBox gives
            // csDropDown, which also accepts typed text.
            combo->SetStyle(row.Kind == TiEditorKind::ComboBox ? csDropDownList : csDropDown);
            for (const std::string& item : row.Items)
                combo->Items()->Add(item);
            return *combo;
        }
        case TiEditorKind::RadioGroup: {
            auto* radio = new TiComponentEditorRadioGroup(&m_form);
            radio->SetCaption(row.Caption);
            for (const std::string& item : row.Items)
                radio->Items()->Add(item);
            // A Columns value of 0 or less gives a one-column radio group.
            radio->SetColumns(std::max(1, row.Columns));
            return *radio;
        }
        case TiEditorKind::ColorPicker: return *new TiComponentEditorColorPicker(&m_form);
        case TiEditorKind::FontPicker: return Captioned(new TiComponentEditorFontPicker(&m_form), row);
        case TiEditorKind::OpenPicker: return Captioned(new TiComponentEditorOpenPicker(&m_form), row);
        case TiEditorKind::SavePicker: return Captioned(new TiComponentEditorSavePicker(&m_form), row);
        case TiEditorKind::Button: return Captioned(new TiComponentEditorButton(&m_form), row);
        case TiEditorKind::ListBox: return *new TiComponentEditorListBox(&m_form);
        case TiEditorKind::Custom: {
            TObject* object = CreateObject(row.ClassName, &m_form);
            auto* control = dynamic_cast<TControl*>(object);
            if (!control) {
                delete object;
                throw Exception("The editor's control " + row.Name + " is no control");
            }
            return *control;
        }
        // Menu rows never reach Make, because Add handles them first. Falling out of the switch
        // raises.
        case TiEditorKind::PopupMenu:
        case TiEditorKind::MenuItem: break;
        }
        throw Exception("The editor's control " + row.Name + " is of no known kind");
    }

    // A picker or button keeps its own caption unless the row gives one.
    static TControl& Captioned(TControl* control, const TiEditorControl& row)
    {
        if (!row.Caption.empty())
            control->SetCaption(row.Caption);
        return *control;
    }

    // Columns are chosen as an explicit Columns value, else a group's own ColSpan, else 3. For
    // example, a 400 px wide sheet gives (400 - 12) / 3 = 129 px columns starting at 6, 6. A group
    // placed At(0, 2, 2) gets two columns, and its rows start 20 px down, below its title.
    TGrid GridOf(const TiEditorControl& row, const TWinControl& container) const
    {
        const bool group = row.Kind == TiEditorKind::Group;
        const int columns = row.Columns > 0 ? row.Columns : group ? row.Cell.ColSpan : 3;
        const int top = group ? kGroupCaptionHeight : kEditorMargin;
        const int width = container.ClientWidth() - 2 * kEditorMargin;
        return {kEditorMargin, top, std::max(1, width / columns)};
    }

    // When the parent recorded no grid, the form's or any other container's client width is split
    // into three columns inside the margin.
    TGrid GridOfParent(const TiEditorControl& row, const TWinControl& parent) const
    {
        const auto it = m_grids.find(row.Parent);
        if (it != m_grids.end())
            return it->second;
        return {kEditorMargin, kEditorMargin, std::max(1, (parent.ClientWidth() - 2 * kEditorMargin) / 3)};
    }

    // With a grid of left 6, top 6 and column width 129, an edit At(1, 2, 2) gets left 135, top
    // 54, width 2 × 129 - 4 = 254 and height 21. With RowSpan 3, the height would be 3 × 24 - 3 =
    // 69.
    TRect CellRect(const TiEditorControl& row, const TWinControl& parent) const
    {
        const TGrid grid = GridOfParent(row, parent);
        const int left = grid.Left + row.Cell.Col * grid.ColumnWidth;
        const int top = grid.Top + row.Cell.Row * kEditorRowHeight;
        const int width = row.Cell.ColSpan * grid.ColumnWidth - kCellGap;
        const int height = row.Cell.RowSpan > 1 ? row.Cell.RowSpan * kEditorRowHeight - 3 : KindHeight(row.Kind);
        return Rect(left, top, left + width, top + height);
    }

    // Fill and Bounds skip the grid, the caption label and Width. Only Bounds still adds an edit's
    // companions.
    void Place(const TiEditorControl& row, TControl& control, TWinControl& parent)
    {
        switch (row.Placing) {
        case TiEditorPlacing::Fill: control.SetBounds(0, 0, parent.ClientWidth(), parent.ClientHeight()); return;
        case TiEditorPlacing::Bounds: {
            const TRect& b = row.Bounds;
            // In a 400 × 300 parent, WithBounds(-80, -30, 75, 23) gives left 320, top 270 and a 75
            // × 23 size. WithBounds(6, 40, -6, -6) gives 388 × 254. A negative result is clamped
            // to 0.
            const int left = b.Left >= 0 ? b.Left : parent.ClientWidth() + b.Left;
            const int top = b.Top >= 0 ? b.Top : parent.ClientHeight() + b.Top;
            const int width = b.Width() > 0 ? b.Width() : parent.ClientWidth() - left + b.Width();
            const int height = b.Height() > 0 ? b.Height() : parent.ClientHeight() - top + b.Height();
            control.SetBounds(left, top, std::max(0, width), std::max(0, height));
            PlaceCompanions(row, control, parent);
            return;
        }
        case TiEditorPlacing::Cell: break;
        }
        if (row.Kind == TiEditorKind::Sheet) {
            PlaceSheet(row, control, parent);
            return;
        }
        TRect cell = CellRect(row, parent);
        // With the default caption width of 78, the label sits at the cell's left edge, 2 px lower
        // ((21 - 16) / 2), and is 74 px wide. The control then starts 78 px to the right in the
        // remaining width.
        if (IsLabelled(row.Kind) && !row.Caption.empty()) {
            const int captionWidth = row.CaptionWidth > 0 ? row.CaptionWidth : kEditorCaptionWidth;
            auto* caption = new TLabel(&m_form);
            caption->SetName(CaptionLabelName(row.Name));
            caption->SetParent(&parent);
            caption->SetCaption(row.Caption);
            caption->SetBounds(cell.Left, cell.Top + (kLineHeight - kLabelHeight) / 2, captionWidth - kCellGap,
                               kLabelHeight);
            if (row.Hidden)
                caption->SetVisible(false);
            cell.Left += captionWidth;
        }
        // A display's text is lowered by the same 2 px as a caption label, so the value lines up
        // with its caption.
        if (row.Kind == TiEditorKind::Display)
            cell.Top += (kLineHeight - kLabelHeight) / 2;
        // A caption of its own heads a row of buttons: its text lines up with theirs.
        if (row.Kind == TiEditorKind::Label)
            cell = Rect(cell.Left, cell.Top + (kButtonHeight - kLabelHeight) / 2, cell.Right,
                        cell.Top + (kButtonHeight + kLabelHeight) / 2);
        // Width can only narrow the control within its cells; it never widens it past them.
        if (row.Width > 0)
            cell.Right = std::min(cell.Right, cell.Left + row.Width);
        control.SetBounds(cell.Left, cell.Top, cell.Width(), cell.Height());
        // Companions come last because they take their width from the edit's final bounds.
        PlaceCompanions(row, control, parent);
    }

    // A sheet gets no bounds of its own; it only checks that its parent is a page control. A
    // hidden sheet keeps existing but loses its tab.
    void PlaceSheet(const TiEditorControl& row, TControl& control, TWinControl& parent)
    {
        auto* pages = dynamic_cast<TPageControl*>(&parent);
        auto* sheet = dynamic_cast<TTabSheet*>(&control);
        if (!pages || !sheet)
            throw Exception("The editor's sheet " + row.Name + " lies on no page control");
        if (row.Hidden)
            sheet->SetTabVisible(false);
    }

    // The up-down and the value converter beside an edit take their width from its right end.
    void PlaceCompanions(const TiEditorControl& row, TControl& control, TWinControl& parent)
    {
        // Only toolkit edits get companions; the UpDown or Converter flag on any other kind is
        // ignored. For example, a 254 px edit with both becomes 254 - 15 - 21 = 218 px wide. The
        // companions are named from the edit's name so that they share its prefix.
        auto* edit = dynamic_cast<TiComponentEditorEdit*>(&control);
        if (!edit || (!row.UpDown && !row.Converter))
            return;
        if (row.UpDown) {
            edit->SetWidth(edit->Width() - kUpDownWidth);
            auto* upDown = new TiUpDown(&m_form);
            upDown->SetName(UpDownName(row.Name));
            upDown->SetParent(&parent);
            upDown->SetMin(row.UpDownMin);
            upDown->SetMax(row.UpDownMax);
            upDown->SetIncrement(row.UpDownIncrement);
            upDown->SetAssociate(edit);
        }
        if (row.Converter) {
            edit->SetWidth(edit->Width() - kConverterWidth);
            auto* converter = new TiComponentEditorValueConverterPicker(&m_form);
            converter->SetName(ConverterName(row.Name));
            converter->SetParent(&parent);
            converter->SetAssociate(edit);
        }
    }

    // A popup menu has no parent and no place. It is only owned and named, so that its items can
    // find it by name.
    void AddPopupMenu(const TiEditorControl& row)
    {
        auto* menu = new TPopupMenu(&m_form);
        menu->SetName(row.Name);
    }

    // The item's Parent must name a popup menu built by an earlier row. The item is owned by the
    // form but listed among that menu's items.
    void AddMenuItem(const TiEditorControl& row)
    {
        auto* menu = dynamic_cast<TPopupMenu*>(m_form.FindComponent(row.Parent));
        if (!menu)
            throw Exception("The editor's menu item " + row.Name + " lies in no popup menu");
        auto* item = new TMenuItem(&m_form);
        item->SetName(row.Name);
        item->SetCaption(row.Caption);
        menu->Items()->Add(item);
    }

    TForm& m_form;
    // The grids are keyed by container name, so a container built under an existing name replaces
    // the grid recorded for it.
    std::map<std::string, TGrid> m_grids;
};

}  // namespace

// Rows are built strictly in table order. Grids do not carry over between calls: a row whose
// parent sheet was built in an earlier call still finds that sheet by name, but is placed in the
// default three-column grid.
void BuildEditorControls(TForm& form, std::span<const TiEditorControl> rows)
{
    TFormBuilder builder(form);
    for (const TiEditorControl& row : rows)
        builder.Add(row);
}
