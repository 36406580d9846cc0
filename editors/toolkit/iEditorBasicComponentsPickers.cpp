// The toolkit's pickers: the colour picker and the buttons that open the computer selector,
// the font, open and save dialogs and the value converter. Each dialog or form lives only
// while its picker shows it. The plot's image Save reaches the save picker through the hook
// registered at the end of this file.

#include "editors/toolkit/iEditorBasicComponents.h"

#include "editors/toolkit/iColorDialog.h"
#include "editors/toolkit/iEditorBasicComponents_p.h"
#include "editors/toolkit/iFontDialog.h"
#include "editors/toolkit/iOpenDialog.h"
#include "editors/toolkit/iSaveDialog.h"
#include "editors/toolkit/iValueConverterEdit.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/SystemColors.h"
#include "plot/core/iPlotEditorHooks.h"

#include <utility>

namespace {

// The colour picker's button is square, this many pixels a side before SetBounds stretches its
// height.
constexpr int kColorButtonSize = 21;

// The start name of a file dialog: "Untitled" in a folder given with a trailing separator.
std::string InitialDialogFileName(const std::string& fileName)
{
    // Example: "C:\Data\" becomes "C:\Data\Untitled"; any name without a trailing separator, empty
    // included, passes unchanged.
    if (!fileName.empty() && (fileName.back() == '/' || fileName.back() == '\\'))
        return fileName + "Untitled";
    return fileName;
}

TiComputerSelectorRunner& ComputerSelectorRunner()
{
    // A function-local static, so the runner exists from its first use; it starts
    // default-constructed, which Click treats as having no runner until SetComputerSelectorRunner
    // replaces it.
    static TiComputerSelectorRunner runner;
    return runner;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TiComponentEditorColorPicker

TiComponentEditorColorPicker::TiComponentEditorColorPicker(TComponent* owner)
    : TCustomControl(owner), m_button(new TButton(this))
{
    m_button->SetParent(this);
    m_button->SetCaption("...");
    m_button->Font()->SetStyle({fsBold});
    // The button takes no focus by Tab, so focus stays on the picker.
    m_button->SetTabStop(false);
    m_button->OnClick = TNotifyEvent::Bind(this, &TiComponentEditorColorPicker::ButtonClick);
    m_button->SetBounds(0, 0, kColorButtonSize, kColorButtonSize);
    // The base setter gives the start colour without the picker's own SetColor and its repaint.
    TCustomControl::SetColor(clRed);
    // This class's SetBounds also places the button: at 47 wide the 21-pixel button sits at x 26
    // and the swatch covers 0 to 25.
    SetBounds(Left(), Top(), 47, 21);
}

void TiComponentEditorColorPicker::SetColor(TColor value)
{
    // Setting the current colour again causes no repaint.
    if (value == Color())
        return;
    TCustomControl::SetColor(value);
    Invalidate();
}

// The button keeps to the right edge and takes the picker's height.
void TiComponentEditorColorPicker::SetBounds(int left, int top, int width, int height)
{
    TCustomControl::SetBounds(left, top, width, height);
    m_button->SetBounds(Width() - m_button->Width(), 0, m_button->Width(), Height());
}

void TiComponentEditorColorPicker::Enable()
{
    // Picker and button are enabled together; Paint reads Enabled to decide whether the swatch
    // shows the colour.
    SetEnabled(true);
    m_button->SetEnabled(true);
    Invalidate();
}

void TiComponentEditorColorPicker::Disable()
{
    SetEnabled(false);
    m_button->SetEnabled(false);
    Invalidate();
}

void TiComponentEditorColorPicker::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(ClientRect());
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetColor(clBlack);
    // A disabled picker fills the swatch with the face colour, hiding its colour.
    canvas.Brush().SetColor(Enabled() ? Color() : clBtnFace);
    // The swatch ends one pixel before the button.
    canvas.Rectangle(0, 0, Width() - m_button->Width() - 1, Height());
}

void TiComponentEditorColorPicker::ChooseColor()
{
    // The dialog lives only for this call and is freed on return, whether accepted or not.
    const std::unique_ptr<TiColorDialog> dialog = std::make_unique<TiColorDialog>(this);
    dialog->SetColor(Color());
    // A cancelled dialog leaves the colour unchanged and raises no events.
    if (!dialog->Execute())
        return;
    // The base setter skips SetColor's same-colour check; the repaint is asked for explicitly, and
    // NotifyUserChange runs before OnChange.
    TCustomControl::SetColor(dialog->Color());
    NotifyUserChange(this);
    Invalidate();
    OnChange(this);
}

void TiComponentEditorColorPicker::ButtonClick(TObject*) { ChooseColor(); }

void TiComponentEditorColorPicker::DblClick()
{
    // A double-click on the swatch opens the dialog as the button does.
    TCustomControl::DblClick();
    ChooseColor();
}

void TiComponentEditorColorPicker::KeyDown(int& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    ToolkitKeyDown(*this, key, shift, true);
}

// ---------------------------------------------------------------------------------------------
// TiComponentEditorComputerPicker

void SetComputerSelectorRunner(TiComputerSelectorRunner runner) { ComputerSelectorRunner() = std::move(runner); }

TiComponentEditorComputerPicker::TiComponentEditorComputerPicker(TComponent* owner) : TiComponentEditorButton(owner)
{
    SetCaption("...");
    SetBounds(Left(), Top(), 25, 25);
}

void TiComponentEditorComputerPicker::Click()
{
    // The base click runs first, then the registered runner.
    TiComponentEditorButton::Click();
    const TiComputerSelectorRunner& run = ComputerSelectorRunner();
    // The runner works on a copy, so a refused or cancelled choice leaves m_computerName as it
    // was; with no runner nothing happens.
    std::string name = m_computerName;
    if (!run || !run(*this, name))
        return;
    m_computerName = name;
    // Only OnChange is raised here, without NotifyUserChange or a repaint, unlike the other
    // pickers.
    OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// TiComponentEditorFontPicker

TiComponentEditorFontPicker::TiComponentEditorFontPicker(TComponent* owner)
    : TiComponentEditorButton(owner), m_font(std::make_unique<TFont>())
{
    SetCaption("Font");
    SetBounds(Left(), Top(), 75, 25);
}

TiComponentEditorFontPicker::~TiComponentEditorFontPicker() = default;

// The given font's settings are copied into the picker's own font; the pointer is not kept, and
// null is ignored.
void TiComponentEditorFontPicker::SetFont(TFont* value)
{
    if (value)
        m_font->Assign(*value);
}

void TiComponentEditorFontPicker::Click()
{
    TiComponentEditorButton::Click();
    const std::unique_ptr<TiFontDialog> dialog = std::make_unique<TiFontDialog>(this);
    // The dialog starts from the picker's font, and an accepted choice is copied back into it.
    dialog->SetFont(m_font.get());
    if (!dialog->Execute())
        return;
    m_font->Assign(*dialog->Font());
    NotifyUserChange(this);
    Invalidate();
    OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// TiComponentEditorOpenPicker

TiComponentEditorOpenPicker::TiComponentEditorOpenPicker(TComponent* owner)
    : TiComponentEditorButton(owner), m_files(std::make_unique<TStringList>())
{
    SetCaption("Open");
    SetBounds(Left(), Top(), 75, 25);
    SetTabStop(true);
}

TiComponentEditorOpenPicker::~TiComponentEditorOpenPicker() = default;

void TiComponentEditorOpenPicker::Click()
{
    TiComponentEditorButton::Click();
    const std::unique_ptr<TiOpenDialog> dialog = std::make_unique<TiOpenDialog>(this);
    // Every setting is handed to a new dialog on each click, so changes between clicks take
    // effect.
    dialog->SetFileMustExist(m_fileMustExist);
    dialog->SetMultiSelect(m_allowMultiSelect);
    dialog->SetFileName(InitialDialogFileName(m_fileName));
    dialog->SetFilter(m_filter);
    dialog->SetDefaultExt(m_defaultExt);
    if (!dialog->Execute())
        return;
    m_fileName = dialog->FileName();
    // The file list is replaced, not appended to, while FileName takes the dialog's single file
    // name.
    m_files->Clear();
    for (const std::string& file : dialog->Files())
        m_files->Add(file);
    NotifyUserChange(this);
    Invalidate();
    OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// TiComponentEditorSavePicker

TiComponentEditorSavePicker::TiComponentEditorSavePicker(TComponent* owner) : TiComponentEditorButton(owner)
{
    SetCaption("Save");
    SetBounds(Left(), Top(), 75, 25);
    SetTabStop(true);
}

// Shared by Click and the plot's save hook; returns whether the user accepted a name, and only
// then changes FileName and raises the events.
bool TiComponentEditorSavePicker::Execute()
{
    const std::unique_ptr<TiSaveDialog> dialog = std::make_unique<TiSaveDialog>(this);
    dialog->SetFileName(InitialDialogFileName(m_fileName));
    dialog->SetFilter(m_filter);
    dialog->SetDefaultExt(m_defaultExt);
    if (!dialog->Execute())
        return false;
    m_fileName = dialog->FileName();
    NotifyUserChange(this);
    Invalidate();
    OnChange(this);
    return true;
}

void TiComponentEditorSavePicker::Click()
{
    TiComponentEditorButton::Click();
    // Click ignores Execute's result; the events have fired already on acceptance.
    Execute();
}

// ---------------------------------------------------------------------------------------------
// TiComponentEditorValueConverterPicker

TiComponentEditorValueConverterPicker::TiComponentEditorValueConverterPicker(TComponent* owner)
    : TiComponentEditorButton(owner)
{
    SetCaption("...");
    SetBounds(Left(), Top(), 21, 21);
    SetTabStop(true);
}

void TiComponentEditorValueConverterPicker::Notification(TComponent* component, TOperation operation)
{
    TiComponentEditorButton::Notification(component, operation);
    // The associate holder hears every notification the button hears.
    m_associate.Notification(component, operation);
}

void TiComponentEditorValueConverterPicker::Click()
{
    TiComponentEditorButton::Click();
    const std::unique_ptr<TiValueConverterEditForm> form = std::make_unique<TiValueConverterEditForm>(this);
    // DefaultPage is cast straight to a page index, so its values must follow the order of the
    // form's pages.
    form->PageControl()->SetActivePageIndex(int(m_defaultPage));
    // TranslationMethod receives the form before it is shown.
    TranslationMethod(form.get());
    TiComponentEditorEdit* edit = Associate();
    // The form starts from the associated edit's value as a float, or from the stored date-time
    // when there is no edit.
    form->SetValue(edit ? edit->GetAsFloat() : m_dateTime);
    // Any result other than mrOk leaves the value and the edit unchanged.
    if (form->ShowModal() != mrOk)
        return;
    m_dateTime = form->GetValue();
    // The edit is updated through its event-raising setter, so its own handlers run before
    // OnChange.
    if (edit)
        edit->SetDoubleWithEvent(m_dateTime);
    OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// The value contract

void TiComponentEditorColorPicker::SetAsValue(const TiEditorValue& value, const TiEditorTranslate&)
{
    // The ordinal is taken as the colour itself.
    SetColor(TColor(value.Ord));
}

TiEditorValue TiComponentEditorColorPicker::GetAsValue(TTypeKind, const TiEditorTranslate&) const
{
    return TiEditorValue::OfOrdinal(Color());
}

void TiComponentEditorComputerPicker::SetAsValue(const TiEditorValue& value, const TiEditorTranslate&)
{
    SetComputerName(value.String);
}

TiEditorValue TiComponentEditorComputerPicker::GetAsValue(TTypeKind, const TiEditorTranslate&) const
{
    return TiEditorValue::OfText(ComputerName());
}

void TiComponentEditorFontPicker::SetAsValue(const TiEditorValue& value, const TiEditorTranslate&)
{
    // A value that is no font is ignored and the picker keeps its font.
    if (auto* font = dynamic_cast<TFont*>(value.Instance))
        SetFont(font);
}

TiEditorValue TiComponentEditorFontPicker::GetAsValue(TTypeKind, const TiEditorTranslate&) const
{
    return TiEditorValue::OfObject(Font());
}

void TiComponentEditorOpenPicker::SetAsValue(const TiEditorValue& value, const TiEditorTranslate&)
{
    SetFileName(value.String);
}

TiEditorValue TiComponentEditorOpenPicker::GetAsValue(TTypeKind, const TiEditorTranslate&) const
{
    return TiEditorValue::OfText(FileName());
}

void TiComponentEditorSavePicker::SetAsValue(const TiEditorValue& value, const TiEditorTranslate&)
{
    SetFileName(value.String);
}

TiEditorValue TiComponentEditorSavePicker::GetAsValue(TTypeKind, const TiEditorTranslate&) const
{
    return TiEditorValue::OfText(FileName());
}

void TiComponentEditorValueConverterPicker::SetAsValue(const TiEditorValue& value, const TiEditorTranslate&)
{
    // A Float value uses Number; every other kind goes through Ord, so Ordinal 3 becomes 3.0.
    SetDateTime(value.Kind == TiEditorValue::Float ? value.Number : double(value.Ord));
}

TiEditorValue TiComponentEditorValueConverterPicker::GetAsValue(TTypeKind, const TiEditorTranslate&) const
{
    return TiEditorValue::OfFloat(DateTime());
}

// ---------------------------------------------------------------------------------------------
// Published properties

PRAVIX_PUBLISH(TiComponentEditorColorPicker, Redeclare("Width").Default(47), Redeclare("Height").Default(21),
               Field("OnChange", &TiComponentEditorColorPicker::OnChange),
               Prop("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder))

PRAVIX_PUBLISH(TiComponentEditorComputerPicker, Redeclare("Width").Default(25), Redeclare("Height").Default(25),
               Prop("ComputerName", &TiComponentEditorComputerPicker::ComputerName,
                    &TiComponentEditorComputerPicker::SetComputerName),
               Field("OnChange", &TiComponentEditorComputerPicker::OnChange))

PRAVIX_PUBLISH(TiComponentEditorFontPicker, Redeclare("Width").Default(75), Redeclare("Height").Default(25),
               Prop("Font", &TiComponentEditorFontPicker::Font, &TiComponentEditorFontPicker::SetFont).Owned(),
               Field("OnChange", &TiComponentEditorFontPicker::OnChange))

PRAVIX_PUBLISH(TiComponentEditorOpenPicker, Redeclare("Width").Default(75), Redeclare("Height").Default(25),
               Prop("FileName", &TiComponentEditorOpenPicker::FileName, &TiComponentEditorOpenPicker::SetFileName),
               Prop("Filter", &TiComponentEditorOpenPicker::Filter, &TiComponentEditorOpenPicker::SetFilter),
               Prop("DefaultExt", &TiComponentEditorOpenPicker::DefaultExt,
                    &TiComponentEditorOpenPicker::SetDefaultExt),
               Prop("FileMustExist", &TiComponentEditorOpenPicker::FileMustExist,
                    &TiComponentEditorOpenPicker::SetFileMustExist)
                   .Default(false),
               Prop("AllowMultiSelect", &TiComponentEditorOpenPicker::AllowMultiSelect,
                    &TiComponentEditorOpenPicker::SetAllowMultiSelect)
                   .Default(false),
               Field("OnChange", &TiComponentEditorOpenPicker::OnChange))

PRAVIX_PUBLISH(TiComponentEditorSavePicker, Redeclare("Width").Default(75), Redeclare("Height").Default(25),
               Prop("FileName", &TiComponentEditorSavePicker::FileName, &TiComponentEditorSavePicker::SetFileName),
               Prop("Filter", &TiComponentEditorSavePicker::Filter, &TiComponentEditorSavePicker::SetFilter),
               Prop("DefaultExt", &TiComponentEditorSavePicker::DefaultExt,
                    &TiComponentEditorSavePicker::SetDefaultExt),
               Field("OnChange", &TiComponentEditorSavePicker::OnChange))

PRAVIX_PUBLISH(TiComponentEditorValueConverterPicker, Redeclare("Width").Default(21), Redeclare("Height").Default(21),
               Prop("DateTime", &TiComponentEditorValueConverterPicker::DateTime,
                    &TiComponentEditorValueConverterPicker::SetDateTime),
               Field("OnChange", &TiComponentEditorValueConverterPicker::OnChange),
               Prop("Associate", &TiComponentEditorValueConverterPicker::Associate,
                    &TiComponentEditorValueConverterPicker::SetAssociate),
               Prop("DefaultPage", &TiComponentEditorValueConverterPicker::DefaultPage,
                    &TiComponentEditorValueConverterPicker::SetDefaultPage)
                   .Default(ivcptInterval),
               Field("TranslationMethod", &TiComponentEditorValueConverterPicker::TranslationMethod))

// ---------------------------------------------------------------------------------------------
// The plot's image Save

namespace {

// The plot's hidden save picker: owned by and parented to the plot, made on first use.
TiComponentEditorSavePicker& HiddenSavePicker(TWinControl& plot)
{
    // The first save picker the plot owns is reused, so repeated saves share one picker and its
    // last file name.
    for (int i = 0; i < plot.ComponentCount(); ++i) {
        if (auto* picker = dynamic_cast<TiComponentEditorSavePicker*>(plot.Components(i)))
            return *picker;
    }
    // Owned by the plot, so it is freed with it; it stays hidden, since only its dialog is used.
    auto* picker = new TiComponentEditorSavePicker(&plot);
    picker->SetVisible(false);
    picker->SetParent(&plot);
    return *picker;
}

// Every program that loads the library gets the hooks.
const bool g_hooksRegistered = (RegisterEditorHooks(), true);

}  // namespace

void RegisterEditorHooks()
{
    // Each call replaces the picker's filter and start name; DefaultExt stays as the picker has
    // it.
    RegisterPlotSavePicker([](TWinControl& plot, const std::string& filter, std::string& fileName) {
        TiComponentEditorSavePicker& picker = HiddenSavePicker(plot);
        picker.SetFilter(filter);
        // A folder name with a trailing separator becomes "Untitled" inside it when Execute builds
        // the dialog.
        picker.SetFileName(fileName);
        if (!picker.Execute())
            return false;
        // fileName is written back only when the user accepts; a cancel leaves the caller's name
        // as passed.
        fileName = picker.FileName();
        return true;
    });
}
