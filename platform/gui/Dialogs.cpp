/*
 * Runs the modal dialogs: message boxes, open and save file dialogs, and the colour, font and
 * print dialogs. Each dialog entry point first ends any mouse capture. It then either records the
 * request in the active test script and takes that script's answer, or shows a real Qt dialog,
 * which runs its own nested loop. File, colour and font requests are worked on as copies and
 * written back to the caller only when confirmed. Filters in the "description|patterns|..." form
 * are split by FilterEntries, turned into Qt name filters, and used to pick the extension a saved
 * name receives.
 */
#include "platform/gui/Dialogs.h"

#include "platform/canvas/Printer_p.h"
#include "platform/canvas/QtBridge_p.h"
#include "platform/canvas/QtCanvas_p.h"
#include "platform/gui/Application.h"
#include "platform/gui/Modal_p.h"
#include "platform/gui/TestHooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>

#include <algorithm>

namespace {

using TestHooks::TModalKind;
using TestHooks::TModalScript;

// QApplication::activeWindow gives nullptr when no window of the application is active; the dialog
// then opens without a parent.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// The scripted answer when the script has no OnMessage handler is the first of Yes, OK, Cancel, No
// that the set holds. {mbNo, mbCancel} gives mrCancel; an empty set, or one of only Abort, Retry
// and Ignore, gives mrOk.
TModalResult DefaultAnswer(const TMsgDlgButtons& buttons)
{
    for (auto [button, result] : {std::pair{mbYes, mrYes}, {mbOK, mrOk}, {mbCancel, mrCancel}, {mbNo, mrNo}}) {
        if (buttons.count(button))
            return result;
    }
    return mrOk;
}

// One row links a button of ours to its Qt standard button and to the result it returns;
// ShowRealBox reads the table both ways.
struct ButtonInfo {
    TMsgDlgBtn button;
    QMessageBox::StandardButton qt;
    TModalResult result;
};

constexpr ButtonInfo kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
};

QMessageBox::Icon IconFor(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

// Runs a real message box; its nested loop keeps timers and posted calls running.
TModalResult ShowRealBox(const std::string& caption, const std::string& text, TMsgDlgType type,
                         const TMsgDlgButtons& buttons)
{
    QMessageBox box(IconFor(type), ToQString(caption), ToQString(text), QMessageBox::NoButton, DialogParent());
    for (const ButtonInfo& b : kButtons) {
        if (buttons.count(b.button))
            box.addButton(b.qt);
    }
    // A box with no known button would give the user no way to answer, so it gets OK.
    if (box.buttons().isEmpty())
        box.addButton(QMessageBox::Ok);
    const int answer = box.exec();
    // An answer that matches no row of the table gives mrCancel.
    for (const ButtonInfo& b : kButtons) {
        if (answer == b.qt)
            return b.result;
    }
    return mrCancel;
}

// A message box, scripted or real.
TModalResult RunMessage(const TestHooks::TMessageRecord& record)
{
    // Capture ends for scripted runs too, so a script sees the same state as a real box would
    // leave.
    EndCaptureForModal();
    if (TModalScript* script = TModalScript::Active()) {
        // Shown keeps the order of every modal kind opened; Messages keeps the full record of the
        // message boxes alone.
        script->Shown.push_back(record.Kind);
        script->Messages.push_back(record);
        return script->OnMessage ? script->OnMessage(record) : DefaultAnswer(record.Buttons);
    }
    return ShowRealBox(record.Caption, record.Text, record.Type, record.Buttons);
}

// Strips leading '*' and '.' characters, so "*.txt", ".txt" and "txt" all give "txt". "*.*" loses
// all three characters and gives an empty extension.
std::string NormalisedExt(const std::string& defaultExt)
{
    std::string ext = defaultExt;
    while (!ext.empty() && (ext.front() == '*' || ext.front() == '.'))
        ext.erase(ext.begin());
    return ext;
}

// The parts of a filter: each entry's description and its patterns ("*.jpg;*.jpeg").
std::vector<std::pair<std::string, std::string>> FilterEntries(const std::string& filter)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    // The loop also runs when start equals the size, so a trailing bar still yields an empty last
    // part. An empty filter yields one empty part and so no entries.
    while (start <= filter.size()) {
        const auto bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    // Parts are paired two at a time and an odd last part is dropped. "Text|*.txt|All|*.*" gives
    // two entries; "Text|*.txt|" gives one.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        entries.emplace_back(parts[i], parts[i + 1]);
    return entries;
}

// The window system's file dialog, completing a typed name as the desktop's save dialog does:
// with the extension of the filter entry chosen when the user presses Save, so that the
// overwrite question is asked about the name that will be written.
class FileDialog : public QFileDialog {
public:
    explicit FileDialog(const TFileDialogRequest& r)
        : QFileDialog(DialogParent(), ToQString(r.Title), PathToQString(r.InitialDir),
                      ToQString(FilterToQtFilter(r.Filter))),
          m_request(r)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        // The entries read as their descriptions; Qt would repeat the patterns after them.
        setOption(QFileDialog::HideNameFilterDetails);
        setAcceptMode(r.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // In open mode, multiple selection needs existing files. Otherwise FileMustExist decides
        // whether a typed name of a file that isn't there is accepted.
        if (r.Save)
            setFileMode(QFileDialog::AnyFile);
        else
            setFileMode(r.AllowMultiSelect ? QFileDialog::ExistingFiles
                                           : (r.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
        // Save dialogs ask before overwriting only when OverwritePrompt is set.
        setOption(QFileDialog::DontConfirmOverwrite, !r.OverwritePrompt);
        // This suffix holds until accept replaces it with the extension of the filter entry chosen
        // then.
        setDefaultSuffix(QString::fromStdString(NormalisedExt(r.DefaultExt)));
        // FilterIndex is 1-based; a value out of range leaves Qt's first filter selected.
        if (r.FilterIndex >= 1 && r.FilterIndex <= nameFilters().size())
            selectNameFilter(nameFilters()[r.FilterIndex - 1]);
        if (!r.FileName.empty())
            selectFile(PathToQString(r.FileName));
        // Room for every column of the detail view, the modification time whole.
        resize(std::max(width(), 760), std::max(height(), 440));
        if (auto* details = findChild<QTreeView*>()) {
            details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
            details->header()->setStretchLastSection(false);
            // The name column takes the spare width; every other column fits its contents.
            details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        }
    }

    // The chosen entry, 1-based; 0 when none. With the patterns hidden the dialog names the
    // entry by its description.
    int ChosenFilter() const
    {
        const QString chosen = selectedNameFilter();
        const auto entries = FilterEntries(m_request.Filter);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The description is whitespace-simplified before the comparison, as the chosen filter
            // is compared in simplified form.
            if (ToQString(entries[i].first).simplified() == chosen)
                return int(i) + 1;
        }
        // The fallback matches the full Qt filter text; indexOf gives -1 when nothing matches,
        // which becomes 0.
        return int(nameFilters().indexOf(chosen)) + 1;
    }

    void accept() override
    {
        // The suffix is set before the base accept, so Qt's completion of the name and its
        // overwrite question both use it. With "PNG|*.png|JPEG|*.jpg;*.jpeg", JPEG chosen and
        // "photo" typed, the name becomes "photo.jpg".
        if (m_request.Save)
            setDefaultSuffix(
                QString::fromStdString(SaveExtension(m_request.Filter, ChosenFilter(), m_request.DefaultExt)));
        QFileDialog::accept();
    }

private:
    // Held by reference: the request must outlive the dialog, as the local one in
    // ExecuteFileDialog does.
    const TFileDialogRequest& m_request;
};

bool RunRealFileDialog(TFileDialogRequest& r)
{
    FileDialog dialog(r);
    // On cancel, or with no file selected, `r` is left untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    r.Files.clear();
    for (const QString& f : dialog.selectedFiles())
        r.Files.push_back(PathFromQString(f));
    r.FileName = r.Files.front();
    // FilterIndex changes only when ChosenFilter identifies an entry; 0 keeps the requested index.
    if (const int chosen = dialog.ChosenFilter())
        r.FilterIndex = chosen;
    return true;
}

}  // namespace

std::string MessageDlgCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    // mtCustom and any other type get an empty caption.
    default: return "";
    }
}

TModalResult MessageBox(const std::string& text, const std::string& caption)
{
    // mtCustom maps to no icon in IconFor; the only button is OK.
    return RunMessage({TModalKind::MessageBox, caption, text, mtCustom, {mbOK}});
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons)
{
    return RunMessage({TModalKind::MessageDlg, MessageDlgCaption(type), text, type, buttons});
}

TModalResult ShowErrorBox(const std::string& caption, const std::string& text)
{
    return RunMessage({TModalKind::ErrorBox, caption, text, mtError, {mbOK}});
}

void Beep()
{
    // The beep is counted even with no application object; the sound itself needs one.
    CountBeep();
    if (QApplication::instance())
        QApplication::beep();
}

std::string FilterToQtFilter(const std::string& filter)
{
    std::string result;
    // Semicolons become spaces, as Qt separates patterns that way: "Text|*.txt;*.log|All|*.*"
    // becomes "Text (*.txt *.log);;All (*.*)".
    for (auto [description, patterns] : FilterEntries(filter)) {
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        if (!result.empty())
            result += ";;";
        result += description + " (" + patterns + ")";
    }
    return result;
}

std::string SaveExtension(const std::string& filter, int filterIndex, const std::string& defaultExt)
{
    const auto entries = FilterEntries(filter);
    if (filterIndex >= 1 && filterIndex <= int(entries.size())) {
        const std::string& patterns = entries[std::size_t(filterIndex - 1)].second;
        const std::string first = patterns.substr(0, patterns.find(';'));
        // Only a plain "*.ext" first pattern yields an extension: "*.jpg;*.jpeg" gives "jpg".
        // "*.*" and "*.tx?" fail the wildcard test, and an index out of range also falls back to
        // DefaultExt.
        if (first.size() > 2 && first.compare(0, 2, "*.") == 0 && first.find_first_of("*?[", 2) == std::string::npos)
            return first.substr(2);
    }
    return NormalisedExt(defaultExt);
}

std::string AppendDefaultExt(const std::string& fileName, const std::string& defaultExt)
{
    const std::string ext = NormalisedExt(defaultExt);
    if (ext.empty() || fileName.empty())
        return fileName;
    // Only the name after the last slash or backslash is checked, so "dir.d/report" still becomes
    // "dir.d/report.txt".
    const auto slash = fileName.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Any dot in the name keeps it as typed: "report.old" stays, and a path ending in a separator
    // is returned unchanged.
    if (base.empty() || base.find('.') != std::string::npos)
        return fileName;
    return fileName + "." + ext;
}

bool ExecuteFileDialog(TFileDialogRequest& request)
{
    EndCaptureForModal();
    // The caller's request changes only on success, so a cancelled dialog leaves it as it was.
    TFileDialogRequest work = request;
    bool confirmed;
    if (TModalScript* script = TModalScript::Active()) {
        script->Shown.push_back(work.Save ? TModalKind::SaveDialog : TModalKind::OpenDialog);
        script->FileDialogs.push_back(work);
        confirmed = script->OnFileDialog && script->OnFileDialog(work);
        // A script that confirms after setting only FileName still yields a one-name Files list.
        if (confirmed && work.Files.empty())
            work.Files.push_back(work.FileName);
    } else {
        confirmed = RunRealFileDialog(work);
    }
    // A confirmed dialog with an empty name counts as cancelled.
    if (!confirmed || work.FileName.empty())
        return false;
    if (work.Save) {
        // The extension is applied here for scripted and real runs alike. A name the real dialog
        // already completed holds a dot, so it is left as it is.
        work.FileName = AppendDefaultExt(work.FileName, SaveExtension(work.Filter, work.FilterIndex, work.DefaultExt));
        work.Files = {work.FileName};
    }
    request = work;
    return true;
}

void TOpenDialog::Prepare(TFileDialogRequest& r) const
{
    r.Title = Title;
    r.Filter = Filter;
    r.FilterIndex = FilterIndex;
    r.DefaultExt = DefaultExt;
    r.InitialDir = InitialDir;
    r.FileName = FileName;
    r.FileMustExist = FileMustExist;
    r.AllowMultiSelect = AllowMultiSelect;
}

void TSaveDialog::Prepare(TFileDialogRequest& r) const
{
    TOpenDialog::Prepare(r);
    // Save requests always allow one file only, whatever AllowMultiSelect says.
    r.Save = true;
    r.AllowMultiSelect = false;
    r.OverwritePrompt = OverwritePrompt;
    r.PathMustExist = PathMustExist;
}

bool TOpenDialog::Execute()
{
    TFileDialogRequest request;
    Prepare(request);
    // FileName, Files and FilterIndex change only when the dialog is confirmed.
    if (!ExecuteFileDialog(request))
        return false;
    FileName = request.FileName;
    Files = request.Files;
    FilterIndex = request.FilterIndex;
    return true;
}

bool ExecuteColorDialog(TColorRequest& request)
{
    EndCaptureForModal();
    TColorRequest work = request;
    // The starting colour goes through QColor and back, so both the script and the real dialog see
    // it in the RGB form the dialog returns.
    work.Color = FromQRgb(ToQColor(work.Color).rgb());
    bool confirmed;
    if (TModalScript* script = TModalScript::Active()) {
        script->Shown.push_back(TModalKind::ColorDialog);
        script->ColorDialogs.push_back(work);
        confirmed = script->OnColorDialog && script->OnColorDialog(work);
    } else {
        // Qt's 16 custom colours are application-wide. They are loaded from the request before
        // showing and read back only when the user confirms.
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, ToQColor(work.CustomColors[std::size_t(i)]));
        QColorDialog dialog(ToQColor(work.Color), DialogParent());
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        confirmed = dialog.exec() == QDialog::Accepted;
        if (confirmed) {
            work.Color = FromQRgb(dialog.selectedColor().rgb());
            for (int i = 0; i < 16; ++i)
                work.CustomColors[std::size_t(i)] = FromQRgb(QColorDialog::customColor(i).rgb());
        }
    }
    if (confirmed)
        request = work;
    return confirmed;
}

bool TColorDialog::Execute()
{
    TColorRequest request{Color, CustomColors};
    if (!ExecuteColorDialog(request))
        return false;
    Color = request.Color;
    CustomColors = request.CustomColors;
    return true;
}

namespace {

// A small square of the colour, for the colour button.
QIcon ColourSwatch(TColor colour)
{
    QPixmap swatch(16, 16);
    swatch.fill(ToQColor(colour));
    return QIcon(swatch);
}

// The real font dialog: a form of the font's parts, a sample of the font as chosen so far in
// its colour, OK and Cancel.
bool RunRealFontDialog(TFontData& font)
{
    // Every widget below is parented to the dialog on the stack, so all of them go when the
    // function returns.
    QDialog dialog(DialogParent());
    dialog.setWindowTitle(QStringLiteral("Font"));
    auto* form = new QFormLayout(&dialog);
    auto* face = new QFontComboBox(&dialog);
    face->setCurrentFont(MakeQFont(font));
    face->setEditText(ToQString(font.Name));
    TFont start;
    start.SetData(font);
    auto* size = new QSpinBox(&dialog);
    size->setRange(1, 999);
    // The size shown is the one a TFont built from the data reports.
    size->setValue(start.GetSize());
    auto* charset = new QSpinBox(&dialog);
    charset->setRange(0, 255);
    charset->setValue(font.Charset);
    form->addRow(QStringLiteral("Font:"), face);
    form->addRow(QStringLiteral("Size:"), size);
    const std::pair<TFontStyle, const char*> styles[] = {
        {fsBold, "Bold"}, {fsItalic, "Italic"}, {fsUnderline, "Underline"}, {fsStrikeOut, "Strikeout"}};
    std::vector<std::pair<TFontStyle, QCheckBox*>> boxes;
    for (auto [style, name] : styles) {
        auto* box = new QCheckBox(QString::fromLatin1(name), &dialog);
        box->setChecked(font.Style.count(style) > 0);
        form->addRow(QString(), box);
        boxes.push_back({style, box});
    }
    TColorRequest colour{font.Color, {}};
    // The nested colour dialog starts with all 16 custom colours white each time it opens from
    // here.
    colour.CustomColors.fill(clWhite);
    auto* colourButton = new QPushButton(QStringLiteral("Colour..."), &dialog);
    // Without this, Enter in the dialog could open the colour dialog instead of confirming.
    colourButton->setAutoDefault(false);
    form->addRow(QStringLiteral("Colour:"), colourButton);
    form->addRow(QStringLiteral("Character set:"), charset);
    auto* sample = new QLabel(QStringLiteral("AaBbYyZz"), &dialog);
    sample->setAlignment(Qt::AlignCenter);
    sample->setMinimumHeight(48);
    sample->setFrameShape(QFrame::StyledPanel);
    form->addRow(QStringLiteral("Sample:"), sample);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);

    // Builds the choice on the incoming data, so parts the dialog doesn't show are kept. The face
    // name is the combo box's text, so a typed name that isn't in the list is kept too.
    auto chosen = [&] {
        TFont result;
        result.SetData(font);
        result.SetName(FromQString(face->currentText()));
        result.SetSize(size->value());
        TFontStyles picked;
        for (auto [style, box] : boxes) {
            if (box->isChecked())
                picked.insert(style);
        }
        result.SetStyle(picked);
        result.SetColor(colour.Color);
        result.SetCharset(charset->value());
        return result.Data();
    };
    auto showChoice = [&] {
        const TFontData now = chosen();
        sample->setFont(MakeQFont(now));
        QPalette palette = sample->palette();
        palette.setColor(QPalette::WindowText, ToQColor(now.Color));
        sample->setPalette(palette);
        colourButton->setIcon(ColourSwatch(now.Color));
    };
    QObject::connect(colourButton, &QPushButton::clicked, [&] {
        // Only the `colour` request changes here; a cancelled colour dialog leaves the colour as
        // it was.
        ExecuteColorDialog(colour);
        showChoice();
    });
    QObject::connect(face, &QFontComboBox::currentTextChanged, showChoice);
    QObject::connect(size, &QSpinBox::valueChanged, showChoice);
    for (auto [style, box] : boxes)
        QObject::connect(box, &QCheckBox::toggled, showChoice);
    // Shows the sample and the colour swatch before the user changes anything.
    showChoice();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // `font` is overwritten only on OK, from the widgets' final state.
    font = chosen();
    return true;
}

}  // namespace

bool ExecuteFontDialog(TFontData& font)
{
    EndCaptureForModal();
    TFontData work = font;
    bool confirmed;
    if (TModalScript* script = TModalScript::Active()) {
        script->Shown.push_back(TModalKind::FontDialog);
        script->FontDialogs.push_back(work);
        // With no OnFontDialog handler, a scripted run counts as cancelled.
        confirmed = script->OnFontDialog && script->OnFontDialog(work);
    } else {
        confirmed = RunRealFontDialog(work);
    }
    if (confirmed)
        font = work;
    return confirmed;
}

bool TFontDialog::Execute()
{
    TFontData data = m_font.Data();
    if (!ExecuteFontDialog(data))
        return false;
    m_font.SetData(data);
    return true;
}

bool TPrintDialog::Execute()
{
    EndCaptureForModal();
    if (TModalScript* script = TModalScript::Active()) {
        script->Shown.push_back(TModalKind::PrintDialog);
        // A scripted print dialog answers only through OnPrintDialog; with no handler it counts as
        // cancelled.
        return script->OnPrintDialog && script->OnPrintDialog();
    }
    QPrintDialog dialog(PrinterDevice(), DialogParent());
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // The printer the user picked is taken over only when the dialog is accepted.
    if (confirmed)
        PrinterSelectedByDialog();
    return confirmed;
}
