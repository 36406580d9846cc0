/*
 * Drives the Qt widgets behind the program's controls for tests. It turns virtual keys, shift
 * states and mouse buttons into Qt events and sends them straight to the widget that takes input,
 * and it pumps the event loop until a condition holds or a time limit passes. It also grabs
 * pictures of forms, controls and menus, and inspects or answers whatever modal window is active,
 * such as message boxes and file or print dialogs. Modal and URL-opener scripts register
 * themselves in file-level pointers while they live. Events go through sendEvent, so their
 * handlers have run when a hook returns.
 */
#include "platform/gui/TestHooks.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/QtBridge_p.h"
#include "platform/canvas/QtCanvas_p.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ControlBridge_p.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/gui/Modal_p.h"
#include "platform/gui/StdCtrls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QWindow>

#include <QThread>
#include <QWheelEvent>

#include <set>

namespace {

// Set by each TModalScript's constructor, so the most recently built live script is the active
// one; destroying it leaves no script active, not an older one.
TestHooks::TModalScript* g_script = nullptr;
// Beeps counted by CountBeep since the last ResetBeepCount.
int g_beeps = 0;

// Digits and upper-case letters keep their code, and 112..135 map onto the function keys (114
// gives Key_F1 + 2). The table covers the remaining keys, and any other code gives Key_unknown.
int QtKeyFromVirtual(int vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk;
    if (vk >= 112 && vk <= 135)
        return Qt::Key_F1 + (vk - 112);
    static const std::pair<int, int> keys[] = {
        {8, Qt::Key_Backspace}, {9, Qt::Key_Tab},       {13, Qt::Key_Return}, {16, Qt::Key_Shift},
        {17, Qt::Key_Control},  {18, Qt::Key_Alt},      {27, Qt::Key_Escape}, {32, Qt::Key_Space},
        {33, Qt::Key_PageUp},   {34, Qt::Key_PageDown}, {35, Qt::Key_End},    {36, Qt::Key_Home},
        {37, Qt::Key_Left},     {38, Qt::Key_Up},       {39, Qt::Key_Right},  {40, Qt::Key_Down},
        {45, Qt::Key_Insert},   {46, Qt::Key_Delete},   {93, Qt::Key_Menu},
    };
    for (auto [v, q] : keys) {
        if (v == vk)
            return q;
    }
    return Qt::Key_unknown;
}

// Only Shift, Ctrl and Alt carry over; the mouse-button members of a shift state are passed to
// SendMouse as held buttons instead.
Qt::KeyboardModifiers Modifiers(const TShiftState& shift)
{
    Qt::KeyboardModifiers m;
    if (shift.count(ssShift))
        m |= Qt::ShiftModifier;
    if (shift.count(ssCtrl))
        m |= Qt::ControlModifier;
    if (shift.count(ssAlt))
        m |= Qt::AltModifier;
    return m;
}

// Any button that is neither right nor middle counts as left.
Qt::MouseButton QtButton(TMouseButton b)
{
    return b == mbRight ? Qt::RightButton : b == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}

// held is the set of buttons down after the event: the pressed button for a press, none for a
// release.
void SendMouse(TControl& control, QEvent::Type type, TMouseButton button, int x, int y, const TShiftState& shift,
               Qt::MouseButtons held)
{
    // A scrolling control (list, memo, tree) takes its mouse in its viewport, as it does from
    // the window system; the coordinates stay the control's.
    QWidget* w = control.Handle();
    QWidget* input = ControlBridge::InputWidgetOf(control);
    // Maps the control-relative point into the input widget. For example, a viewport placed at
    // (1,1) inside the control turns (10,10) into (9,9).
    const QPointF local = input->mapFrom(w, QPointF(x, y));
    // A move carries no acting button of its own, only the held set; a press or release carries
    // the button that acted.
    QMouseEvent e(type, local, input->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : QtButton(button),
                  held, Modifiers(shift));
    QCoreApplication::sendEvent(input, &e);
}

}  // namespace

// Defined at file scope, outside TestHooks, so code that beeps can count without the test
// namespace.
void CountBeep() { ++g_beeps; }

namespace TestHooks {

TModalScript::TModalScript() { g_script = this; }

TModalScript::~TModalScript()
{
    // Clears the pointer only while this script is still the registered one, so destroying an
    // older script leaves a newer one in force.
    if (g_script == this)
        g_script = nullptr;
}

TModalScript* TModalScript::Active() { return g_script; }

namespace {
TUrlOpenerScript* g_urlScript = nullptr;
}  // namespace

TUrlOpenerScript::TUrlOpenerScript() { g_urlScript = this; }

TUrlOpenerScript::~TUrlOpenerScript()
{
    if (g_urlScript == this)
        g_urlScript = nullptr;
}

TUrlOpenerScript* TUrlOpenerScript::Active() { return g_urlScript; }

int BeepCount() { return g_beeps; }

void ResetBeepCount() { g_beeps = 0; }

// Checks done before each round, so a condition that already holds returns true without pumping.
// Each round processes events for up to 5 ms, then sleeps 1 ms. It returns false once more than
// timeoutMs has passed with done still false.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void PumpFor(int milliseconds)
{
    // A condition that never holds turns the pump into a plain wait; the false result is dropped.
    PumpUntil([] { return false; }, milliseconds);
}

namespace {

void SendKeyEvent(QEvent::Type type, TWinControl& control, int virtualKey, TShiftState shift, const std::string& typed)
{
    QString text = ToQString(typed);
    // When the caller gives no text, Return, Escape, Tab and Backspace still get their character,
    // as a real key press would carry it; any text the caller gives wins.
    if (text.isEmpty()) {
        if (virtualKey == 13)
            text = QStringLiteral("\r");
        else if (virtualKey == 27)
            text = QString(QChar(27));
        else if (virtualKey == 9)
            text = QStringLiteral("\t");
        else if (virtualKey == 8)
            text = QStringLiteral("\b");
    }
    QKeyEvent event(type, QtKeyFromVirtual(virtualKey), Modifiers(shift), text);
    // Keys arrive where the control's focus goes (a page control's tab bar).
    QWidget* target = control.Handle();
    if (QWidget* proxy = target->focusProxy())
        target = proxy;
    QCoreApplication::sendEvent(target, &event);
}

}  // namespace

void SendKeyDown(TWinControl& control, int virtualKey, TShiftState shift, const std::string& typed)
{
    SendKeyEvent(QEvent::KeyPress, control, virtualKey, shift, typed);
}

void SendKeyUp(TWinControl& control, int virtualKey, TShiftState shift, const std::string& typed)
{
    SendKeyEvent(QEvent::KeyRelease, control, virtualKey, shift, typed);
}

// Press then release, both with the same modifiers and text.
void SendKey(TWinControl& control, int virtualKey, TShiftState shift, const std::string& typed)
{
    SendKeyDown(control, virtualKey, shift, typed);
    SendKeyUp(control, virtualKey, shift, typed);
}

void SendMouseDown(TControl& control, TMouseButton button, int x, int y, TShiftState shift)
{
    SendMouse(control, QEvent::MouseButtonPress, button, x, y, shift, QtButton(button));
}

void SendMouseUp(TControl& control, TMouseButton button, int x, int y, TShiftState shift)
{
    SendMouse(control, QEvent::MouseButtonRelease, button, x, y, shift, Qt::NoButton);
}

void SendClick(TControl& control, int x, int y, TMouseButton button)
{
    SendMouseDown(control, button, x, y);
    SendMouseUp(control, button, x, y);
}

// Follows the window system's order: a full click, then the double-click event with the left
// button held, then a second release.
void SendDoubleClick(TControl& control, int x, int y)
{
    SendClick(control, x, y);
    SendMouse(control, QEvent::MouseButtonDblClick, mbLeft, x, y, {}, Qt::LeftButton);
    SendMouseUp(control, mbLeft, x, y);
}

// The held buttons come from the ssLeft, ssRight and ssMiddle members of shift. The button passed
// to SendMouse is ignored for moves.
void SendMouseMove(TControl& control, int x, int y, TShiftState shift)
{
    Qt::MouseButtons held;
    if (shift.count(ssLeft))
        held |= Qt::LeftButton;
    if (shift.count(ssRight))
        held |= Qt::RightButton;
    if (shift.count(ssMiddle))
        held |= Qt::MiddleButton;
    SendMouse(control, QEvent::MouseMove, mbLeft, x, y, shift, held);
}

void SendWheel(TControl& control, int delta, int x, int y, TShiftState shift)
{
    // Unlike mouse buttons, the wheel goes to the control's own widget, with unmapped coordinates
    // and delta as the vertical angle.
    QWidget* w = control.Handle();
    const QPointF local(x, y);
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Modifiers(shift),
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

void SendFocus(TWinControl& control, bool in)
{
    // Only delivers the event to the widget; the application's focus widget is not changed.
    QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(control.Handle(), &e);
}

TWindowImage GrabWindow(TForm& form, const std::string& pngPath)
{
    TWindowImage result;
    QWidget* w = form.Handle();
    // A hidden or unexposed form yields the default TWindowImage, with Exposed left as it was
    // constructed.
    if (!w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed())
        return result;
    QPixmap pixmap = w->screen()->grabWindow(w->winId());
    // When the screen grab fails, the widget renders itself instead.
    if (pixmap.isNull())
        pixmap = w->grab();
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    result.Exposed = !image.isNull();
    result.Width = image.width();
    result.Height = image.height();
    std::set<QRgb> colours;
    // The 1000 limit is checked once per row, so one row can push the set past it; the min below
    // caps the reported count.
    for (int y = 0; y < image.height() && colours.size() < 1000; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        colours.insert(line, line + image.width());
    }
    result.DistinctColours = int(std::min<std::size_t>(colours.size(), 1000));
    // The PNG is written only when a path is given.
    if (!pngPath.empty())
        image.save(PathToQString(pngPath), "PNG");
    return result;
}

void GrabControl(TControl& control, TBitmap& bitmap)
{
    // Replaces the bitmap's image with the widget's rendering. Transparency is switched off so
    // every pixel counts.
    BitmapAccess::Image(bitmap) = control.Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    bitmap.SetTransparent(false);
}

void GrabMenu(TMenuItem& item, TBitmap& bitmap)
{
    QMenu* menu = item.SubMenu();
    // Polishing and sizing to the size hint let a menu that was never shown render at its full
    // size.
    menu->ensurePolished();
    menu->resize(menu->sizeHint());
    BitmapAccess::Image(bitmap) = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    bitmap.SetTransparent(false);
}

bool GrabActiveModal(const std::string& pngPath)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return false;
    QPixmap pixmap;
    // The screen is grabbed only for an exposed window; otherwise the widget renders itself. The
    // result is whether the PNG was saved.
    if (modal->windowHandle() && modal->windowHandle()->isExposed())
        pixmap = modal->screen()->grabWindow(modal->winId());
    if (pixmap.isNull())
        pixmap = modal->grab();
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32).save(PathToQString(pngPath), "PNG");
}

int PreferredWidth(TControl& control)
{
    // A page control's whole content is the row of all its tabs.
    if (auto* tabs = qobject_cast<QTabWidget*>(control.Handle()))
        return std::max(tabs->sizeHint().width(), tabs->tabBar()->sizeHint().width());
    return control.Handle()->sizeHint().width();
}

// Qt's right and bottom are inclusive, TRect's are not: QRect(0,0,100,20) has right 99 and becomes
// right 100.
TRect ContentsRect(TControl& control)
{
    const QRect r = control.Handle()->contentsRect();
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// Treats the memo's handle as a QPlainTextEdit and reports how many undo steps its document holds.
int MemoUndoSteps(TMemo& memo) { return static_cast<QPlainTextEdit*>(memo.Handle())->document()->availableUndoSteps(); }

TForm* ActiveModalForm()
{
    // A dialog's parent window may be a form: only the modal window's own form counts.
    const QWidget* modal = QApplication::activeModalWidget();
    auto* form = dynamic_cast<TForm*>(ControlBridge::ControlOf(modal));
    return form && form->Handle() == modal ? form : nullptr;
}

std::string ActiveModalCaption()
{
    const QWidget* modal = QApplication::activeModalWidget();
    // Empty when no modal window is active.
    return modal ? FromQString(modal->windowTitle()) : std::string();
}

std::string ActiveModalText()
{
    // Empty when there is no modal window or it is not a message box.
    const auto* box = qobject_cast<const QMessageBox*>(QApplication::activeModalWidget());
    return box ? FromQString(box->text()) : std::string();
}

std::optional<TRect> ActiveModalButton(const std::string& caption)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return std::nullopt;
    // The first visible button whose text, with '&' mnemonic marks removed, equals caption ("&Yes"
    // matches "Yes"). Its screen rectangle is returned with exclusive right and bottom.
    for (const QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
        std::string text = FromQString(button->text());
        std::erase(text, '&');
        if (!button->isVisible() || text != caption)
            continue;
        const QPoint topLeft = button->mapToGlobal(QPoint(0, 0));
        return TRect{topLeft.x(), topLeft.y(), topLeft.x() + button->width(), topLeft.y() + button->height()};
    }
    return std::nullopt;
}

TRect TabRect(TPageControl& pages, int index)
{
    auto* tabs = static_cast<QTabWidget*>(pages.Handle());
    // tabRect is in tab-bar coordinates; shifting by the tab bar's offset within the page control
    // puts it in the control's coordinates.
    const QRect r = tabs->tabBar()->tabRect(index).translated(tabs->tabBar()->mapTo(tabs, QPoint(0, 0)));
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

std::vector<std::string> ActiveFileDialogFilters()
{
    std::vector<std::string> entries;
    // Empty unless the modal window is a QFileDialog containing a combo box named "fileTypeCombo".
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        if (auto* list = dialog->findChild<QComboBox*>("fileTypeCombo")) {
            for (int i = 0; i < list->count(); ++i)
                entries.push_back(FromQString(list->itemText(i)));
        }
    }
    return entries;
}

bool AcceptActiveFileDialog(const std::string& fileName, int filterIndex)
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
    if (!name || !buttons)
        return false;
    const QStringList filters = dialog->nameFilters();
    // filterIndex counts from 1; 0 or an index past the last filter leaves the current filter
    // selected.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog->selectNameFilter(filters[filterIndex - 1]);
    name->setText(PathToQString(fileName));
    // Prefers Save over Open, so the same call answers both kinds of dialog; it returns false if
    // neither button exists.
    QAbstractButton* accept = buttons->button(QDialogButtonBox::Save);
    if (!accept)
        accept = buttons->button(QDialogButtonBox::Open);
    if (!accept)
        return false;
    accept->click();
    return true;
}

bool AcceptActivePrintDialog(const std::string& fileName)
{
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    auto* printers = dialog ? dialog->findChild<QComboBox*>("printers") : nullptr;
    auto* file = dialog ? dialog->findChild<QLineEdit*>("filename") : nullptr;
    auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
    // Fails without changing anything unless the printer list, file name edit and OK button are
    // all found.
    if (!printers || !file || !buttons || !buttons->button(QDialogButtonBox::Ok))
        return false;
    // The entry for printing to a file comes after the installed printers.
    printers->setCurrentIndex(printers->count() - 1);
    file->setText(PathToQString(fileName));
    buttons->button(QDialogButtonBox::Ok)->click();
    return true;
}

std::optional<std::string> ActivePrintDialogFileName()
{
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    auto* file = dialog ? dialog->findChild<QLineEdit*>("filename") : nullptr;
    if (!file)
        return std::nullopt;
    // The file name edit's current text, whether or not printing to a file is selected.
    return PathFromQString(file->text());
}

bool CloseActiveModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    // A message box is answered with its escape button, or else its first button; without buttons
    // it falls through to close.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QAbstractButton* button = box->escapeButton();
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().front();
        if (button) {
            button->click();
            return true;
        }
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        // Any other dialog is rejected, as Escape would do.
        dialog->reject();
        return true;
    }
    // Other modal windows are asked to close; the result is whether they did.
    return modal->close();
}

}  // namespace TestHooks
