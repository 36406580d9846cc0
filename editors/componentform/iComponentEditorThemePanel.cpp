/*
 * Implements the theme panel of the component editor: a preview area on the left and, on the
 * right, rows that each hold a combo of schemes with "+" and "-" buttons. The scheme lists live in
 * m_schemes and are loaded from a pre-defined and a user XML file named after the preview's class.
 * Choosing a scheme writes its "Name = Value" lines into the preview through dotted
 * published-property paths, and Accept, or AutoAcceptPreview, raises OnAcceptChanges. Adding,
 * deleting, cleaning and maintenance all save the user file, and adding, cleaning and maintenance
 * also reload both files. Each combo holds the schemes as item objects, so ReleaseComboItems runs
 * before an entry is deleted from a row list.
 */
#include "editors/componentform/iComponentEditorThemePanel.h"

#include "components/iClasses.h"
#include "components/iVCLComponent.h"
#include "editors/componentform/iComponentEditorThemePanelAddDialog.h"
#include "editors/componentform/iComponentEditorThemePanelMaintenance.h"
#include "platform/canvas/SystemColors.h"
#include "platform/core/Conversions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Streams.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Prefix of the message shown when the user file cannot be written.
const char* const kSavingError = "Error Saving User-Defined Theme Settings - ";

// These legend squares use the same colours as the marks ComboBoxDrawItem draws: red for
// pre-defined schemes, blue for user schemes.
TShape* CreateLegendSquare(TiComponentEditorThemePanel* panel, TColor color)
{
    auto* shape = new TShape(panel);
    shape->SetParent(panel);
    shape->Brush()->SetColor(color);
    shape->Pen()->SetColor(clBlack);
    return shape;
}

// Owner and parent may differ: the two status labels are owned by the panel but sit inside the
// scroll box.
TLabel* CreateLabel(TWinControl* parent, TComponent* owner, const std::string& caption, int width)
{
    auto* label = new TLabel(owner);
    label->SetParent(parent);
    label->SetCaption(caption);
    label->SetBounds(0, 0, width, 13);
    return label;
}

}  // namespace

// --- The combo box ------------------------------------------------------------------------------

TiThemeComboBox::TiThemeComboBox(TComponent* owner) : TComboBox(owner) {}

PRAVIX_PUBLISH(TiThemeComboBox)

// --- Construction ---------------------------------------------------------------------------------

using TiPanel = TiComponentEditorThemePanel;

// Expands to the five published properties of row N, passing N-1 to the template accessors, so
// "Scheme1Title" addresses row 0.
#define PRAVIX_THEME_ROW(N)                                                                                         \
    Prop("Scheme" #N "EnableModify", &TiPanel::RowEnableModify<N - 1>, &TiPanel::SetRowEnableModify<N - 1>),        \
        Prop("Scheme" #N "IsOverall", &TiPanel::RowIsOverall<N - 1>, &TiPanel::SetRowIsOverall<N - 1>),             \
        Prop("Scheme" #N "PropertyNames", &TiPanel::RowPropertyNames<N - 1>, &TiPanel::SetRowPropertyNames<N - 1>), \
        Prop("Scheme" #N "Show", &TiPanel::RowShow<N - 1>, &TiPanel::SetRowShow<N - 1>),                            \
        Prop("Scheme" #N "Title", &TiPanel::RowTitle<N - 1>, &TiPanel::SetRowTitle<N - 1>)

PRAVIX_PUBLISH(TiComponentEditorThemePanel, PRAVIX_THEME_ROW(1), PRAVIX_THEME_ROW(2), PRAVIX_THEME_ROW(3),
               PRAVIX_THEME_ROW(4), PRAVIX_THEME_ROW(5),
               Prop("AutoAcceptPreview", &TiPanel::AutoAcceptPreview, &TiPanel::SetAutoAcceptPreview).Default(false),
               Prop("SchemeCount", &TiPanel::SchemeCount, &TiPanel::SetSchemeCount).Default(kThemeRowCount),
               Prop("Align", &TControl::Align, &TControl::SetAlign).Default(alClient))

#undef PRAVIX_THEME_ROW

TiComponentEditorThemePanel::TiComponentEditorThemePanel(TComponent* owner) : TCustomControl(owner)
{
    // The panel starts at 500 by 250 until the client alignment sizes it.
    SetBounds(Left(), Top(), 500, 250);
    SetAlign(alClient);
    SetColor(clBtnFace);

    m_previewBox = new TiComponentEditorGroupBox(this);
    m_previewBox->SetParent(this);
    m_previewBox->SetCaption("Preview");
    // A mouse press on the preview group opens maintenance, but OpenMaintenance acts only while
    // Shift, Ctrl and Alt are all held.
    m_previewBox->OnMouseDown = TMouseEvent::Bind(this, &TiPanel::OpenMaintenance);
    m_scrollBox = new TScrollBox(this);
    m_scrollBox->SetParent(m_previewBox);
    m_scrollBox->SetBorderStyle(bsNoBorder);
    m_scrollBox->OnResize = [this](TObject*) { ReCenterPreview(); };
    // Both status labels are created here with width 0. DoResize gives them their width and
    // position.
    for (TLabel** label : {&m_notInstalledLabel, &m_disabledLabel}) {
        *label = CreateLabel(m_scrollBox, this,
                             label == &m_notInstalledLabel ? "Themes Not Installed." : "Themes are Disabled.", 0);
        (*label)->Font()->SetStyle({fsBold});
        (*label)->SetAlignment(taCenter);
    }

    m_acceptButton = new TiComponentEditorButton(this);
    m_acceptButton->SetParent(this);
    m_acceptButton->SetCaption("&Accept Preview");
    m_acceptButton->SetBounds(0, 0, 99, 25);
    // Accept stays disabled until a scheme has been written into the preview.
    m_acceptButton->SetEnabled(false);
    m_acceptButton->OnClick = TNotifyEvent::Bind(this, &TiPanel::AcceptPreviewButtonClick);

    m_legendLabel = CreateLabel(this, this, "Legend", 60);
    m_legendLabel->Font()->SetStyle({fsUnderline});
    m_predefinedShape = CreateLegendSquare(this, clRed);
    m_predefinedLabel = CreateLabel(this, this, "Pre-Defined (Fixed)", 120);
    m_userShape = CreateLegendSquare(this, clBlue);
    m_userLabel = CreateLabel(this, this, "User Defined", 120);

    for (int row = 0; row < kThemeRowCount; ++row)
        CreateRow(row);
    // DoResize runs only after every row exists, because it reads the first row's title label and
    // positions all rows.
    DoResize();
}

TiComponentEditorThemePanel::~TiComponentEditorThemePanel()
{
    // The combos hold the row lists' schemes: they go first.
    for (TRow& r : m_rows)
        delete r.Combo;
}

void TiComponentEditorThemePanel::CreateRow(int row)
{
    TRow& r = m_rows[row];
    // The flags keep their defaults without their setters: every row's controls start visible
    // and live. The first row holds whole looks: picking one there clears the other rows.
    r.IsOverall = row == 0;
    r.PropertyNames = std::make_unique<TStringList>();

    r.Combo = new TiThemeComboBox(this);
    r.Combo->SetParent(this);
    r.Combo->SetStyle(csOwnerDrawFixed);
    r.Combo->SetItemHeight(12);
    r.Combo->SetBounds(0, 0, 184, 20);
    // Each lambda captures its row index, so the shared handlers know which row fired.
    r.Combo->OnChange = [this, row](TObject*) { SchemeComboChange(row); };
    r.Combo->OnDropDown = [this, row](TObject*) { SchemeComboDropDown(row); };
    r.Combo->OnDrawItem = TDrawItemEvent::Bind(this, &TiPanel::ComboBoxDrawItem);
    // The title label always shows the row's title followed by a colon; SetSchemeTitle keeps that
    // form.
    r.TitleLabel = CreateLabel(this, this, m_schemes.Row(row).Title + ":", 184);

    const auto makeButton = [this](const char* caption) {
        auto* button = new TiComponentEditorButton(this);
        button->SetParent(this);
        button->SetCaption(caption);
        button->SetBounds(0, 0, 21, 19);
        button->Font()->SetSize(12);
        button->Font()->SetStyle({fsBold});
        return button;
    };
    r.AddButton = makeButton("+");
    r.AddButton->OnClick = [this, row](TObject*) { SchemeAddButtonClick(row); };
    r.DeleteButton = makeButton("-");
    // Delete starts disabled; SchemeComboChange enables it when a user scheme is chosen.
    r.DeleteButton->SetEnabled(false);
    r.DeleteButton->OnClick = [this, row](TObject*) { SchemeDeleteButtonClick(row); };
}

void TiComponentEditorThemePanel::Loaded()
{
    TCustomControl::Loaded();
    DoResize();
}

void TiComponentEditorThemePanel::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
}

// --- Layout ------------------------------------------------------------------------------------------

void TiComponentEditorThemePanel::DoResize()
{
    // The rows are stacked from the top and right-aligned. With w=500, a 21-pixel Delete button
    // and a 184-pixel combo, Delete's left is 476, Add's is 455 and the combo's left is
    // 455-3-184=268. The title label sits one label height above the combo.
    const int w = Width();
    const int h = Height();
    const int labelHeight = m_rows[0].TitleLabel->Height();
    int comboTop = labelHeight + 3;
    int comboLeft = 0;
    for (TRow& r : m_rows) {
        r.DeleteButton->SetLeft(w - 3 - r.DeleteButton->Width());
        r.AddButton->SetLeft(r.DeleteButton->Left() - r.AddButton->Width());
        comboLeft = r.AddButton->Left() - 3 - r.Combo->Width();
        r.Combo->SetBounds(comboLeft, comboTop, r.Combo->Width(), r.Combo->Height());
        r.TitleLabel->SetBounds(comboLeft, comboTop - labelHeight, r.TitleLabel->Width(), labelHeight);
        for (TControl* button : {static_cast<TControl*>(r.AddButton), static_cast<TControl*>(r.DeleteButton)})
            button->SetTop(comboTop + r.Combo->Height() / 2 - button->Height() / 2);
        // For example, with a 13-pixel label and a 20-pixel combo, the first combo is at top 16
        // and the next at 16+20+13+1=50.
        comboTop += r.Combo->Height() + labelHeight + 1;
    }

    // The preview group fills the width to the left of the combos minus 10 pixels, using the last
    // row's comboLeft, which is the same for every row.
    m_previewBox->SetBounds(0, 0, comboLeft - 10, h);
    m_scrollBox->SetBounds(3, 20, m_previewBox->Width() - 6, m_previewBox->Height() - 23);
    const int boxWidth = m_scrollBox->Width();
    const int boxHeight = m_scrollBox->Height();
    // The "not installed" label sits three label heights above the middle of the scroll box, and
    // the "disabled" label at the middle.
    m_notInstalledLabel->SetBounds(0, boxHeight / 2 - 3 * m_notInstalledLabel->Height(), boxWidth - 5,
                                   m_notInstalledLabel->Height());
    m_disabledLabel->SetBounds(0, boxHeight / 2, boxWidth - 5, m_disabledLabel->Height());

    m_acceptButton->SetBounds(w - m_acceptButton->Width() - 3, h - m_acceptButton->Height() - 5,
                              m_acceptButton->Width(), m_acceptButton->Height());

    // The legend is stacked upward from the bottom of the combo column: the user square 5 pixels
    // above the bottom, the pre-defined square 2 pixels above it, and the title 5 pixels above
    // that.
    const int side = m_userLabel->Height();
    m_userShape->SetBounds(comboLeft, h - side - 5, side, side);
    m_userLabel->SetBounds(m_userShape->Left() + side + 3, m_userShape->Top(), m_userLabel->Width(), side);
    m_predefinedShape->SetBounds(comboLeft, m_userShape->Top() - 2 - side, side, side);
    m_predefinedLabel->SetBounds(m_predefinedShape->Left() + side + 3, m_predefinedShape->Top(),
                                 m_predefinedLabel->Width(), side);
    m_legendLabel->SetBounds(comboLeft, m_predefinedShape->Top() - m_legendLabel->Height() - 5, m_legendLabel->Width(),
                             m_legendLabel->Height());
}

void TiComponentEditorThemePanel::ReCenterPreview()
{
    if (!m_preview)
        return;
    // With a 300-pixel box and a 100-pixel preview, the offset is 150-50=100. A preview larger
    // than the box is placed at 0, so the scroll box shows it from its top-left corner.
    const auto centred = [](int box, int preview) { return box >= preview ? box / 2 - preview / 2 : 0; };
    m_preview->SetBounds(centred(m_scrollBox->Width(), m_preview->Width()),
                         centred(m_scrollBox->Height(), m_preview->Height()), m_preview->Width(), m_preview->Height());
}

// --- Row properties ------------------------------------------------------------------------------

void TiComponentEditorThemePanel::SetSchemeTitle(int row, const std::string& value)
{
    std::string& title = m_schemes.Row(row).Title;
    if (value == title)
        return;
    title = value;
    m_rows[row].TitleLabel->SetCaption(value + ":");
}

void TiComponentEditorThemePanel::SetSchemeShow(int row, bool value)
{
    TRow& r = m_rows[row];
    // Show only hides or shows the four controls. The row keeps its scheme list.
    m_schemes.Row(row).Show = value;
    for (TControl* control : {static_cast<TControl*>(r.Combo), static_cast<TControl*>(r.TitleLabel),
                              static_cast<TControl*>(r.AddButton), static_cast<TControl*>(r.DeleteButton)})
        control->SetVisible(value);
}

void TiComponentEditorThemePanel::SetSchemeEnableModify(int row, bool value)
{
    TRow& r = m_rows[row];
    r.EnableModify = value;
    r.AddButton->SetEnabled(value);
    r.DeleteButton->SetEnabled(value);
}

void TiComponentEditorThemePanel::SetSchemePropertyNames(int row, TStringList* value)
{
    // The given list's lines are copied, not kept. A null list leaves the row with no property
    // names.
    m_rows[row].PropertyNames->Clear();
    if (value)
        for (int i = 0; i < value->Count(); ++i)
            m_rows[row].PropertyNames->Add(value->Get(i));
}

// The value is clamped: -1 becomes 0, and anything above kThemeRowCount becomes kThemeRowCount. In
// this file only CleanAllSchemes reads the count.
void TiComponentEditorThemePanel::SetSchemeCount(int value) { m_schemeCount = std::clamp(value, 0, kThemeRowCount); }

void TiComponentEditorThemePanel::SetAutoAcceptPreview(bool value)
{
    if (value == m_autoAcceptPreview)
        return;
    m_autoAcceptPreview = value;
    m_acceptButton->SetVisible(value);
}

TStringList* TiComponentEditorThemePanel::GetSchemeList(int index) const
{
    // An index outside the rows gives null, and GetSchemeName gives an empty string in the same
    // case.
    return index >= 0 && index < kThemeRowCount ? m_schemes.Row(index).List.get() : nullptr;
}

std::string TiComponentEditorThemePanel::GetSchemeName(int index) const
{
    return index >= 0 && index < kThemeRowCount ? m_schemes.Row(index).Title : std::string();
}

// --- Preview --------------------------------------------------------------------------------------

void TiComponentEditorThemePanel::SetiComponentPreview(TWinControl* preview)
{
    m_preview = preview;
    // The preview is moved into the scroll box only when it has no parent yet. The panel is then
    // reset and the files for the preview's class are read.
    if (m_preview && !m_preview->Parent())
        m_preview->SetParent(m_scrollBox);
    ResetThemePanel();
    LoadFromXMLFile();
}

void TiComponentEditorThemePanel::ResetThemePanel()
{
    for (TRow& r : m_rows) {
        r.Combo->SetItemIndex(-1);
        r.DeleteButton->SetEnabled(false);
    }
    m_acceptButton->SetEnabled(false);
    ReCenterPreview();
}

void TiComponentEditorThemePanel::AcceptPreviewButtonClick(TObject*)
{
    OnAcceptChanges(this);
    m_acceptButton->SetEnabled(false);
    // After accepting, focus returns to the first row's combo when it can take focus.
    if (m_rows[0].Combo->CanFocus())
        m_rows[0].Combo->SetFocus();
}

std::string TiComponentEditorThemePanel::PreviewClassName() const
{
    // The preview's class name selects the scheme files. Without a preview it is empty.
    return m_preview ? m_preview->ClassInfo().Name() : std::string();
}

// --- Folders and files ------------------------------------------------------------------------------

void TiComponentEditorThemePanel::GetThemePaths(std::string& predefinedPath, std::string& userPath)
{
    TiVCLComponent::GetThemePaths(predefinedPath, userPath);
    // Themes count as installed when either folder is known. Otherwise the status labels show,
    // every row control is disabled and the preview is shrunk to 0 by 0, so only the labels are
    // visible.
    m_themesInstalled = !predefinedPath.empty() || !userPath.empty();
    m_notInstalledLabel->SetVisible(!m_themesInstalled);
    m_disabledLabel->SetVisible(!m_themesInstalled);
    if (m_themesInstalled)
        return;
    for (TRow& r : m_rows)
        for (TControl* control : {static_cast<TControl*>(r.Combo), static_cast<TControl*>(r.TitleLabel),
                                  static_cast<TControl*>(r.AddButton), static_cast<TControl*>(r.DeleteButton)})
            control->SetEnabled(false);
    if (m_preview)
        m_preview->SetBounds(m_preview->Left(), m_preview->Top(), 0, 0);
}

// Each combo's items hold the row list's scheme objects; clearing the items drops those references
// before the lists delete the schemes.
void TiComponentEditorThemePanel::ReleaseComboItems(int row) { m_rows[row].Combo->Items()->Clear(); }

void TiComponentEditorThemePanel::ClearAllSchemes()
{
    for (int row = 0; row < kThemeRowCount; ++row)
        ReleaseComboItems(row);
    m_schemes.Clear();
}

void TiComponentEditorThemePanel::LoadFromXMLFile()
{
    // Nothing is read at design time or before a preview exists.
    if (IsDesigning() || !m_preview)
        return;
    ClearAllSchemes();
    std::string predefinedPath;
    std::string userPath;
    GetThemePaths(predefinedPath, userPath);
    // The pre-defined file is read first, then the user file. With a TiCheckBox preview these are
    // "TiCheckBox.xml" and "TiCheckBoxUser.xml" in their folders.
    LoadFile(predefinedPath + PreviewClassName() + ".xml", TiPravixSchemeList::StaticClassInfo(),
             "Error Reading Pre-Defined Theme Settings - ");
    LoadFile(userPath + PreviewClassName() + "User.xml", TiUserSchemeList::StaticClassInfo(),
             "Error Reading User-Defined Theme Settings - ");
}

void TiComponentEditorThemePanel::LoadFile(const std::string& fileName, const TClassInfo& schemeClass,
                                           const char* errorPrefix)
{
    // A file that is there but cannot be read is reported like any other reading error, not
    // passed over as missing: the user file's schemes would then be lost by the next save.
    try {
        const std::optional<std::string> bytes = ReadFileBytesIfAny(Win1252ToUtf8(fileName), fileName);
        // An empty optional means there is no file, which is skipped without a message.
        if (!bytes)
            return;
        TiXMLMemoryStream stream;
        // The bytes are copied into the memory stream, which is rewound so Load reads from the
        // start.
        stream.WriteBuffer(*bytes);
        stream.SetPosition(0);
        m_schemes.Load(stream, schemeClass);
    } catch (const Exception& e) {
        // A reading error is shown but not rethrown, so a failing pre-defined file still lets the
        // user file load.
        MessageDlg(errorPrefix + e.Message(), mtInformation, {mbOK});
    }
}

bool TiComponentEditorThemePanel::SaveToXMLFile()
{
    if (!m_preview)
        return false;
    std::string predefinedPath;
    std::string userPath;
    // Besides the folders, this also refreshes the installed state and the status labels.
    GetThemePaths(predefinedPath, userPath);
    // The whole file is built first: a value it cannot hold leaves the stored file untouched.
    try {
        TiXMLMemoryStream stream;
        m_schemes.Save(stream);
        stream.SaveToFile(userPath + PreviewClassName() + "User.xml");
    } catch (const Exception& e) {
        // The error is shown and false is returned, so SchemeDeleteButtonClick deletes nothing
        // when its first save fails.
        MessageDlg(kSavingError + e.Message(), mtError, {mbOK});
        return false;
    }
    return true;
}

// --- Property access --------------------------------------------------------------------------------

const TPropInfo* TiComponentEditorThemePanel::GetPropertyInfo(TObject*& instance, const std::string& path)
{
    // The path is split at each dot and every segment is trimmed, so "Font . Color" becomes "Font"
    // and "Color".
    std::vector<std::string> segments;
    std::size_t start = 0;
    for (std::size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        segments.push_back(Trim(path.substr(start, dot - start)));
        start = dot + 1;
    }
    segments.push_back(Trim(path.substr(start)));
    // Every segment except the last must name an owned class-typed sub-object. instance moves down
    // the chain by reference, so the caller receives the object that holds the final property, or
    // null on any failed step.
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        const TPropInfo* p = instance ? instance->ClassInfo().FindProperty(segments[i]) : nullptr;
        // Owned sub-objects only: a reference to another component is not walked into.
        if (!p || p->Kind() != tkClass || !p->IsOwnedObject())
            return nullptr;
        instance = p->GetObject(*instance);
        if (!dynamic_cast<TPersistent*>(instance))
            return nullptr;
    }
    return instance ? instance->ClassInfo().FindProperty(segments.back()) : nullptr;
}

std::string TiComponentEditorThemePanel::GetProperty(TObject* instance, const std::string& path)
{
    const TPropInfo* p = GetPropertyInfo(instance, path);
    if (!p || !p->HasGetter())
        return {};
    // Ordinals come back as decimal integers and floats with "." as the decimal point; any other
    // kind gives an empty string.
    if (TPropInfo::IsOrdinalKind(p->Kind()))
        return std::to_string(p->GetOrd(*instance));
    if (p->Kind() == tkFloat)
        return FloatToStr(double(p->GetFloat(*instance)), '.');
    if (p->Kind() == tkString)
        return p->GetString(*instance);
    return {};
}

void TiComponentEditorThemePanel::SetProperty(TObject* instance, const std::string& path, const std::string& value)
{
    const TPropInfo* p = GetPropertyInfo(instance, path);
    if (!p || !p->HasSetter())
        return;
    if (p->Kind() == tkString) {
        // An empty value is stored as a single blank.
        p->SetString(*instance, value.empty() ? " " : value);
        return;
    }
    const bool ordinal = TPropInfo::IsOrdinalKind(p->Kind());
    // A property that is neither a number nor an ordinal, or a blank value, is skipped, and the
    // property keeps its value.
    if ((!ordinal && p->Kind() != tkFloat) || Trim(value).empty())
        return;
    if (ordinal)
        p->SetOrd(*instance, StrToInt(value));  // refuses enumeration ordinals out of range
    else
        p->SetFloat(*instance, FileStrToFloat(value));
}

void TiComponentEditorThemePanel::SeparateNameValue(const std::string& line, std::string& name, std::string& value)
{
    TiVCLComponent::SeparateNameValue(line, name, value);
}

// --- Selecting and drawing -------------------------------------------------------------------------

void TiComponentEditorThemePanel::ClearSelectedSchemes()
{
    for (TRow& r : m_rows) {
        r.Combo->SetItemIndex(-1);
        r.DeleteButton->SetEnabled(false);
    }
}

void TiComponentEditorThemePanel::SchemeComboChange(int row)
{
    TRow& r = m_rows[row];
    const int index = r.Combo->ItemIndex();
    if (index < 0 || !m_preview)
        return;
    // Choosing in the whole-look row clears every row's selection, then selects this row's entry
    // again.
    if (r.IsOverall) {
        ClearSelectedSchemes();
        r.Combo->SetItemIndex(index);  // fires nothing: no re-entry
    }
    // The item's object is the scheme. An item without a string-list object stops here.
    const auto* scheme = dynamic_cast<const TStringList*>(r.Combo->Items()->GetObject(index));
    if (!scheme)
        return;
    TransferSchemeData(*scheme);
    // Delete is enabled only for a user scheme.
    r.DeleteButton->SetEnabled(IsUserScheme(scheme));
    // With AutoAcceptPreview the choice is reported to the form at once, without the Accept
    // button.
    if (m_autoAcceptPreview)
        OnAcceptChanges(this);
}

void TiComponentEditorThemePanel::TransferSchemeData(const TStringList& scheme)
{
    std::string name;
    std::string value;
    for (int i = 0; i < scheme.Count(); ++i) {
        SeparateNameValue(scheme.Get(i), name, value);
        // A line without "=" gives an empty name and is skipped.
        if (!name.empty())
            SetProperty(m_preview, name, value);
    }
    ReCenterPreview();
    // Accept is enabled after each transfer, even when no line changed the preview.
    m_acceptButton->SetEnabled(true);
}

void TiComponentEditorThemePanel::SchemeComboDropDown(int row)
{
    TRow& r = m_rows[row];
    r.DeleteButton->SetEnabled(false);
    // Each drop-down refills the combo from the row's current list and drops the selection, so the
    // combo reflects the lists after every reload.
    r.Combo->Items()->Assign(*m_schemes.Row(row).List);
    r.Combo->SetItemIndex(-1);
}

void TiComponentEditorThemePanel::ComboBoxDrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state)
{
    auto* combo = static_cast<TComboBox*>(control);
    TCanvas& canvas = *combo->Canvas();
    const bool selected = state.count(odSelected) > 0;
    canvas.Brush().SetStyle(bsSolid);
    // A selected item is drawn teal with white text; others use the window colour with black text.
    canvas.Brush().SetColor(selected ? clTeal : clWindow);
    canvas.FillRect(rect);
    canvas.Font().SetColor(selected ? clWhite : clBlack);
    // The text starts 16 pixels in, to the right of the 10-by-10 mark drawn at 2 to 12 pixels.
    canvas.TextOut(rect.Left + 16, rect.Top, combo->Items()->Get(index));
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(IsUserScheme(combo->Items()->GetObject(index)) ? clBlue : clRed);
    canvas.Rectangle(rect.Left + 2, rect.Top + 2, rect.Left + 12, rect.Top + 12);
}

// --- Deleting and adding ------------------------------------------------------------------------------

void TiComponentEditorThemePanel::SchemeDeleteButtonClick(int row)
{
    TRow& r = m_rows[row];
    if (MessageDlg("Are you sure you want to permanentely delete this scheme entry?", mtConfirmation, {mbYes, mbNo}) !=
        mrYes)
        return;
    // The file is saved before deleting, so if that save fails nothing is removed. After the
    // deletion it is saved again.
    if (!SaveToXMLFile())
        return;
    const int index = r.Combo->ItemIndex();
    TStringList& list = *m_schemes.Row(row).List;
    // The combo's item object is found in the list by identity, so the right entry is deleted even
    // when names repeat.
    const int entry = index >= 0 ? list.IndexOfObject(r.Combo->Items()->GetObject(index)) : -1;
    // The combo releases its items before the list deletes and frees the scheme they point to.
    ReleaseComboItems(row);
    if (entry >= 0)
        list.Delete(entry);  // frees the scheme
    r.DeleteButton->SetEnabled(false);
    SaveToXMLFile();
}

void TiComponentEditorThemePanel::SchemeAddButtonClick(int row)
{
    if (m_preview)
        SchemeAdd(row);
}

int TiComponentEditorThemePanel::UserSchemeNameExist(const std::string& name, const TStringList& list)
{
    // The search runs from the end and compares only user schemes, case-sensitively, so a
    // pre-defined scheme of the same name never counts as existing.
    for (int i = list.Count() - 1; i >= 0; --i)
        if (IsUserScheme(list.GetObject(i)) && list.Get(i) == name)
            return i;
    return -1;
}

void TiComponentEditorThemePanel::SchemeAdd(int row)
{
    TRow& r = m_rows[row];
    TStringList& list = *m_schemes.Row(row).List;
    TiComponentEditorThemePanelAddDialogForm dialog(Owner());
    dialog.SetCaption("Add Scheme to " + m_schemes.Row(row).Title);
    // The dialog is pre-filled with the combo's current text.
    dialog.SchemeName()->SetText(r.Combo->Text());
    if (dialog.ShowModal() != mrOk)
        return;
    const std::string name = Trim(dialog.SchemeName()->Text());
    if (name.empty()) {
        MessageDlg("No name was entered. Aborting Save.", mtError, {mbOK});
        return;
    }
    if (const int existing = UserSchemeNameExist(name, list); existing >= 0) {
        if (MessageDlg("Do you want to overwrite " + name + "?", mtConfirmation, {mbYes, mbNo}) != mrYes)
            return;
        // When overwriting, the combo drops its items before the old user entry is deleted. The
        // new scheme is then appended by CreateNewScheme.
        ReleaseComboItems(row);
        list.Delete(existing);
    }
    CreateNewScheme(name, list, *r.PropertyNames);

    // CreateNewScheme has saved and reloaded the lists, so the combo is refilled from them, and
    // the first item whose name matches, ignoring case, is selected.
    SchemeComboDropDown(row);
    const TStrings& items = *r.Combo->Items();
    for (int i = 0; i < items.Count(); ++i)
        if (SameText(items.Get(i), name)) {
            r.Combo->SetItemIndex(i);
            break;
        }
    // The Accept state is restored around the transfer, because the new scheme was taken from the
    // preview, which already shows its values.
    const bool acceptEnabled = m_acceptButton->Enabled();
    SchemeComboChange(row);
    m_acceptButton->SetEnabled(acceptEnabled);
}

void TiComponentEditorThemePanel::CreateNewScheme(const std::string& name, TStringList& list,
                                                  const TStringList& propertyNames)
{
    try {
        // Each of the row's property names becomes one line of the new user scheme, built by
        // SchemeLine from the name and the preview's current value as text.
        auto scheme = std::make_unique<TiUserSchemeList>();
        for (int i = 0; i < propertyNames.Count(); ++i)
            scheme->Add(SchemeLine(propertyNames.Get(i), GetProperty(m_preview, propertyNames.Get(i))));
        // The list takes the scheme only after all its lines are built.
        list.AddObject(name, scheme.release());
        SaveToXMLFile();
        // The user file is saved, the panel reset and both files read again, so the lists are
        // rebuilt from what the files now hold.
        ResetThemePanel();
        LoadFromXMLFile();
    } catch (const Exception&) {
        // Swallowed: the reload shows what the files hold.
    }
}

// --- Cleaning and maintenance ---------------------------------------------------------------------

void TiComponentEditorThemePanel::CleanScheme(TStringList& list, const TStringList& propertyNames, bool silent)
{
    // silent skips the confirmation; CleanAllSchemes uses it.
    if (!silent && MessageDlg("Are you sure you want to clean this scheme of missing/erroneous properties?", mtWarning,
                              {mbYes, mbNo}) == mrNo)
        return;
    // Each scheme is passed on to the handler before it is stored again, so cleaning cannot run
    // without one.
    if (!OnAcceptChanges) {
        MessageDlg("OnAcceptChanges event not assigned.  Scheme clean aborted.", mtError, {mbOK});
        return;
    }
    // cleaned owns the rebuilt schemes until they are moved into list.
    TStringList cleaned(true);
    const int count = list.Count();
    // Every CreateNewScheme saves and reloads all rows: entry i is read from the list anew.
    for (int i = 0; i < count && i < list.Count(); ++i) {
        const std::string name = list.Get(i);
        // Each old scheme is applied to the preview and accepted. CreateNewScheme then reads the
        // row's property names back from the preview, so the rebuilt scheme holds just those
        // names.
        TransferSchemeData(*static_cast<const TStringList*>(list.GetObject(i)));
        OnAcceptChanges(this);
        CreateNewScheme(name, cleaned, propertyNames);
    }
    // Every row whose combo shows this list releases its items before the old entries are deleted.
    for (int row = 0; row < kThemeRowCount; ++row)
        if (m_schemes.Row(row).List.get() == &list)
            ReleaseComboItems(row);
    // Only the original entries are deleted, counted from the front and bounded by the list's
    // current size; the cleaned schemes are then appended after anything that remains.
    for (int i = std::min(count, list.Count()); i > 0; --i)
        list.Delete(0);
    // cleaned stops owning its schemes, so its destructor does not free the ones moved into list.
    cleaned.SetOwnsObjects(false);
    for (int i = 0; i < cleaned.Count(); ++i)
        list.AddObject(cleaned.Get(i), cleaned.GetObject(i));
    SaveToXMLFile();
    m_acceptButton->SetEnabled(true);
}

void TiComponentEditorThemePanel::CleanAllSchemes()
{
    // Only the first m_schemeCount rows are cleaned, without confirmation.
    for (int row = 0; row < m_schemeCount; ++row)
        CleanScheme(*m_schemes.Row(row).List, *m_rows[row].PropertyNames, true);
}

void TiComponentEditorThemePanel::OpenMaintenance(TObject*, TMouseButton, TShiftState shift, int, int)
{
    // Maintenance opens only with a preview and with Shift, Ctrl and Alt all held during the
    // press.
    if (!m_preview || !shift.count(ssShift) || !shift.count(ssCtrl) || !shift.count(ssAlt))
        return;
    TiComponentEditorThemePanelMaintenanceForm form(Owner());
    form.SetThemePanel(this);
    // The file is saved only when maintenance ends with OK. The panel is reset and the files are
    // read again either way.
    if (form.ShowModal() == mrOk)
        SaveToXMLFile();
    ResetThemePanel();
    LoadFromXMLFile();
}
