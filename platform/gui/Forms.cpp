/*
 * Runs each TForm as a Qt top-level window: a FormWidget holds an optional menu bar above a client
 * area and passes Enter/Escape, window-close requests and activation changes back to its form
 * through DispatchToControl. A registry of live forms lets ShowModal's event loop and Release's
 * posted deletion notice a form that has already been destroyed. Closing runs CloseQuery, then
 * DoClose, then ends the modal loop, terminates the application, hides or releases, depending on
 * the action and the form's role. A menu change rebuilds the bar while keeping the client height,
 * and SelectNext walks a depth-first tab order.
 */
#include "platform/gui/Forms.h"

#include "platform/canvas/Graphics.h"
#include "platform/canvas/QtBridge_p.h"
#include "platform/canvas/QtCanvas_p.h"
#include "platform/core/FormDescription.h"
#include "platform/core/Scoped.h"
#include "platform/gui/Application.h"
#include "platform/gui/ControlBridge_p.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menus.h"
#include "platform/gui/Modal_p.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestHooks.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <set>

namespace {

// Registry of forms that are constructed and not yet destroyed: the constructor inserts, the
// destructor erases, and code that may run after a deletion checks membership instead of touching
// the pointer.
std::set<TForm*>& LiveForms()
{
    static std::set<TForm*> forms;
    return forms;
}

// The window: an optional menu bar on top of the client area that holds the controls.
class FormWidget : public QWidget {
public:
    // The widget has no parent and its lifetime belongs to the form, so closing the window never
    // deletes it; m_form is the back pointer that Detach clears once the form is gone.
    explicit FormWidget(TForm* form) : QWidget(nullptr, Qt::Window), m_form(form)
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        client = new QWidget(this);
    }
    // After Detach the event handlers below stop forwarding to the form.
    void Detach() { m_form = nullptr; }

    QWidget* client;
    QMenuBar* bar = nullptr;

    // The bar's size hint gives its height; with no bar the client fills the window.
    int BarHeight() const { return bar ? bar->sizeHint().height() : 0; }

    // Example: a 240-high window with a 22-high bar puts the client at y 22, 218 high; the clamp
    // gives an empty client rather than a negative height when the window is shorter than the bar.
    void Arrange()
    {
        const int top = BarHeight();
        if (bar)
            bar->setGeometry(0, 0, width(), top);
        client->setGeometry(0, top, width(), std::max(0, height() - top));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        Arrange();
        QWidget::resizeEvent(event);
    }

    // Enter and Escape that no control took go to the form's Default or Cancel button.
    void keyPressEvent(QKeyEvent* event) override
    {
        // Escape maps to VK_ESCAPE, and Return and keypad Enter both map to VK_RETURN; any other
        // key is 0, skips DialogKey and goes to QWidget.
        const int key = event->key() == Qt::Key_Escape                                      ? VK_ESCAPE
                        : (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ? VK_RETURN
                                                                                            : 0;
        bool taken = false;
        if (key && m_form)
            DispatchToControl([&] { taken = m_form->DialogKey(key); });
        if (!taken)
            QWidget::keyPressEvent(event);
    }

    // The event is always ignored, so the window never closes by itself. Only spontaneous events
    // from the window system, such as the title-bar close button, ask the form; close() called
    // from code does nothing here.
    void closeEvent(QCloseEvent* event) override
    {
        // The form decides (OnCloseQuery, OnClose); the window only closes through it.
        event->ignore();
        if (m_form && event->spontaneous())
            DispatchToControl([&] { m_form->CloseRequested(); });
    }

    // Activation is reported to the form, and the event still gets Qt's default handling.
    bool event(QEvent* event) override
    {
        if (m_form && (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)) {
            const bool active = event->type() == QEvent::WindowActivate;
            DispatchToControl([&] { m_form->ActivationChanged(active); });
        }
        return QWidget::event(event);
    }

private:
    TForm* m_form;
};

}  // namespace

// Relies on Handle() being the FormWidget attached in the constructor.
static FormWidget* WindowOf(const TForm* form) { return static_cast<FormWidget*>(form->Handle()); }

// Registers first, then attaches the window. It starts hidden through TControl::SetVisible, so no
// OnShow or centring runs, and the flags are applied after the default size is set because
// fixed-size styles pin the current size.
TForm::TForm(TComponent* owner) : TWinControl(owner)
{
    LiveForms().insert(this);
    auto* widget = new FormWidget(this);
    AttachWidget(widget);
    TControl::SetVisible(false);
    SetBounds(0, 0, 320, 240);
    ApplyWindowFlags();
}

// Leaves the registry before OnDestroy, so a modal loop or a pending Release that runs later sees
// the form as gone. Detach comes last, so the window stops forwarding events only once the form's
// own handlers are finished.
TForm::~TForm()
{
    Destroying();
    // Owned menus and items go after this part of the form; they must not call back.
    if (m_menu)
        m_menu->Items()->OnItemsChanged = nullptr;
    LiveForms().erase(this);
    Application->ForgetForm(this);
    if (!IsLoading())
        CallGuarded([this] { OnDestroy(this); });
    if (auto* w = static_cast<FormWidget*>(Handle()))
        w->Detach();
}

// OnCreate fires after all properties are read, so the handler sees the loaded state.
void TForm::ReadDescription(std::string_view utf8Text)
{
    ReadComponentFromText(*this, utf8Text);
    OnCreate(this);
}

QWidget* TForm::ClientWidget() const { return WindowOf(this)->client; }

int TForm::MenuBarHeight() const { return WindowOf(this)->BarHeight(); }

// Client width is the whole width; client height excludes the bar, so setting a ClientHeight of
// 200 with a 22-high bar makes the form 222 high.
int TForm::ClientWidth() const { return Width(); }
void TForm::SetClientWidth(int value) { SetWidth(value); }
int TForm::ClientHeight() const { return std::max(0, Height() - MenuBarHeight()); }
void TForm::SetClientHeight(int value) { SetHeight(value + MenuBarHeight()); }

// The old menu is unhooked so it no longer rebuilds this form. The free notification lets
// Notification clear m_menu if the menu is destroyed first.
void TForm::SetMenu(TMainMenu* menu)
{
    if (m_menu) {
        m_menu->Items()->OnItemsChanged = nullptr;
        m_menu->RemoveFreeNotification(this);
    }
    m_menu = menu;
    if (menu) {
        menu->FreeNotification(this);
        menu->Items()->OnItemsChanged = [this] { RebuildMenuBar(); };
    }
    RebuildMenuBar();
}

// The client height is read before the bar changes. Adding a 22-high bar to a 240-high form with
// no bar makes it 262 high, and removing the bar shrinks it back. The bar is cleared and refilled
// from the root's top-level items on every call.
void TForm::RebuildMenuBar()
{
    FormWidget* w = WindowOf(this);
    const int clientHeight = ClientHeight();
    if (!m_menu) {
        delete w->bar;
        w->bar = nullptr;
    } else {
        if (!w->bar)
            w->bar = new QMenuBar(w);
        w->bar->clear();
        TMenuItem* root = m_menu->Items();
        for (int i = 0; i < root->Count(); ++i)
            w->bar->addAction(root->Items(i)->Action());
        w->bar->show();
    }
    // The client area keeps its size; the window grows or shrinks by the bar.
    SetBounds(Left(), Top(), Width(), clientHeight + MenuBarHeight());
    w->Arrange();
}

// The menu is being freed: forget it so the bar is removed and nothing refers to it.
void TForm::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component == m_menu) {
        m_menu = nullptr;
        RebuildMenuBar();
    }
    TWinControl::Notification(component, operation);
}

namespace {

// Depth-first search in control order that returns the first showing, enabled button marked
// Default (for Return) or Cancel (for Escape). Child containers are searched as they are met, so a
// nested match can come before a later sibling.
TButton* FindDialogButton(TWinControl* parent, int key)
{
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (auto* b = dynamic_cast<TButton*>(c);
            b && b->Showing() && b->Enabled() && (key == VK_RETURN ? b->Default() : b->Cancel()))
            return b;
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            if (TButton* found = FindDialogButton(w, key))
                return found;
        }
    }
    return nullptr;
}

}  // namespace

// True only when a button was clicked, so the window passes the key on to Qt otherwise.
bool TForm::DialogKey(int key)
{
    TButton* button = FindDialogButton(this, key);
    if (!button)
        return false;
    button->Click();
    return true;
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    m_borderStyle = style;
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(const TBorderIcons& icons)
{
    m_borderIcons = icons;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle style)
{
    m_formStyle = style;
    ApplyWindowFlags();
}

// Flags are rebuilt from scratch each time. CustomizeWindowHint shows only the buttons asked for,
// and bsNone replaces everything with a frameless window. Any button needs biSystemMenu; minimize
// is dropped for bsDialog, and maximize is kept only for sizeable styles. Qt hides a widget whose
// flags change, so a visible form is shown again. Non-sizeable styles pin the current size, while
// sizeable ones lift any earlier pin.
void TForm::ApplyWindowFlags()
{
    QWidget* w = Handle();
    if (!w)
        return;
    const bool wasVisible = w->isVisible();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_borderStyle == bsNone)
        flags = Qt::Window | Qt::FramelessWindowHint;
    if (m_borderStyle == bsToolWindow || m_borderStyle == bsSizeToolWin)
        flags |= Qt::Tool;
    if (m_borderIcons.count(biSystemMenu)) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        const bool sizeable = m_borderStyle == bsSizeable || m_borderStyle == bsSizeToolWin;
        if (m_borderIcons.count(biMinimize) && m_borderStyle != bsDialog)
            flags |= Qt::WindowMinimizeButtonHint;
        if (m_borderIcons.count(biMaximize) && sizeable)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (m_formStyle == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    w->setWindowFlags(flags);
    if (m_borderStyle != bsSizeable && m_borderStyle != bsSizeToolWin)
        w->setFixedSize(w->size());
    else
        w->setMinimumSize(0, 0), w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (wasVisible)
        w->show();
}

// Auto-fill is needed for the palette's Window colour to be painted at all.
void TForm::ColorChanged()
{
    if (QWidget* w = Handle()) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, ToQColor(Color()));
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    }
}

void TForm::TextChanged()
{
    if (QWidget* w = Handle())
        w->setWindowTitle(ToQString(Caption()));
}

// Prefers the control that owns Qt's focus widget in this window. It falls back to the stored
// control when focus is on no control or on the form itself.
TWinControl* TForm::ActiveControl() const
{
    if (QWidget* w = Handle(); w && w->focusWidget()) {
        if (auto* c = dynamic_cast<TWinControl*>(ControlBridge::ControlOf(w->focusWidget())); c && c != this)
            return c;
    }
    return m_activeControl;
}

// The control is always stored, but it is focused now only on a visible form; otherwise SetVisible
// focuses it when the form is shown.
void TForm::SetActiveControl(TWinControl* control)
{
    m_activeControl = control;
    if (control && Visible() && control->CanFocus())
        control->SetFocus();
}

void TForm::SetModalResult(TModalResult result) { m_modalResult = result; }

// Uses the primary screen's available area. Example: an area of 1920x1040 at 0,0 with a 320x240
// form gives left 800 and top 400; with no screen the bounds stay as they are.
void TForm::CenterOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    SetBounds(area.left() + (area.width() - Width()) / 2, area.top() + (area.height() - Height()) / 2, Width(),
              Height());
}

// Showing a form that is already visible only raises and activates it, without firing OnShow
// again. Centring happens on the first show only, and all four centred positions use the primary
// screen. OnShow runs after focus is set, and OnHide after the window is hidden.
void TForm::SetVisible(bool visible)
{
    QWidget* w = Handle();
    if (visible && Visible()) {
        w->raise();
        w->activateWindow();
        return;
    }
    if (visible == Visible())
        return;
    if (visible && !m_shownOnce) {
        m_shownOnce = true;
        if (m_position == poScreenCenter || m_position == poDesktopCenter || m_position == poMainFormCenter ||
            m_position == poOwnerFormCenter)
            CenterOnScreen();
    }
    TControl::SetVisible(visible);
    if (visible) {
        w->activateWindow();
        if (m_activeControl && m_activeControl->CanFocus())
            m_activeControl->SetFocus();
        OnShow(this);
    } else {
        OnHide(this);
    }
}

// m_modal is set only for this call's duration.
TModalResult TForm::ShowModal()
{
    if (Visible() || m_modal)
        throw Exception("Cannot make a visible window modal");
    EndCaptureForModal();
    m_modalResult = mrNone;
    TScopedFlag modal(m_modal);
    // Under a test script no window is shown: the handler's answer (mrCancel without a handler) is
    // used, unless the handler already set a result itself, for example through Close or
    // SetModalResult.
    if (TestHooks::TModalScript* script = TestHooks::TModalScript::Active()) {
        script->Shown.push_back(TestHooks::TModalKind::ShowModal);
        script->ModalForms.push_back(Name());
        const TModalResult answer = script->OnShowModal ? script->OnShowModal(*this) : mrCancel;
        if (m_modalResult == mrNone)
            m_modalResult = answer;
        return m_modalResult;
    }
    QWidget* w = Handle();
    w->setWindowModality(Qt::ApplicationModal);
    SetVisible(true);
    QEventLoop loop;
    // Waits until a result is set, the application terminates, or the form is destroyed; in the
    // last case the window is not touched again and mrCancel is returned. Termination with no
    // result also gives mrCancel.
    while (m_modalResult == mrNone && !Application->Terminated() && LiveForms().count(this))
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (!LiveForms().count(this))
        return mrCancel;
    SetVisible(false);
    w->setWindowModality(Qt::NonModal);
    return m_modalResult == mrNone ? mrCancel : m_modalResult;
}

// Closing is allowed unless OnCloseQuery clears the flag.
bool TForm::CloseQuery()
{
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::DoClose(TCloseAction& action) { OnClose(this, action); }

// The main form defaults to caFree and others to caHide; OnClose may change the action, and caNone
// stops the close. A modal form only ends its loop, with mrCancel unless a result is already set,
// and ShowModal then hides it. The main form hides and terminates the application whatever action
// remains. Otherwise caHide hides and any other action releases.
void TForm::Close()
{
    if (!CloseQuery())
        return;
    const bool isMain = Application->MainForm() == this;
    TCloseAction action = isMain ? caFree : caHide;
    DoClose(action);
    if (action == caNone)
        return;
    if (m_modal) {
        if (m_modalResult == mrNone)
            m_modalResult = mrCancel;
        return;
    }
    if (isMain) {
        SetVisible(false);
        Application->Terminate();
        return;
    }
    if (action == caHide)
        SetVisible(false);
    else
        Release();
}

void TForm::CloseRequested() { Close(); }

// Deletion is posted so the caller, such as one of this form's handlers, can return first. The
// pending flag prevents a second post, and the registry check skips a form already deleted by
// then.
void TForm::Release()
{
    if (m_releasePending)
        return;
    m_releasePending = true;
    SetVisible(false);
    PostToGui([form = this] {
        if (LiveForms().count(form))
            delete form;
    });
}

void TForm::ActivationChanged(bool active)
{
    if (active)
        OnActivate(this);
    else
        OnDeactivate(this);
}

namespace {

// Pre-order walk: siblings are stable-sorted by TabOrder, negative orders go last, and ties keep
// control order. Every windowed control is listed; TabStop is filtered in SelectNext.
void CollectTabStops(TWinControl* parent, std::vector<TWinControl*>& out)
{
    std::vector<TWinControl*> children;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i)))
            children.push_back(w);
    }
    std::stable_sort(children.begin(), children.end(), [](TWinControl* a, TWinControl* b) {
        const int ta = a->TabOrder() < 0 ? INT32_MAX : a->TabOrder();
        const int tb = b->TabOrder() < 0 ? INT32_MAX : b->TabOrder();
        return ta < tb;
    });
    for (TWinControl* c : children) {
        out.push_back(c);
        CollectTabStops(c, out);
    }
}

}  // namespace

// Cyclic search starting just past current. An unknown current starts before the first control
// going forward, or after the last going backward. The double modulo wraps negatives: n = 3, index
// 0, backward gives ((-1) % 3 + 3) % 3 = 2. It stops on reaching current again, so focus stays put
// when nothing else qualifies.
void TForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop)
{
    std::vector<TWinControl*> order;
    CollectTabStops(this, order);
    if (order.empty())
        return;
    const auto it = std::find(order.begin(), order.end(), current);
    const int n = int(order.size());
    int index = it == order.end() ? (forward ? -1 : n) : int(it - order.begin());
    for (int step = 0; step < n; ++step) {
        index = ((forward ? index + 1 : index - 1) % n + n) % n;
        TWinControl* candidate = order[std::size_t(index)];
        if (candidate == current)
            break;
        if ((!checkTabStop || candidate->TabStop()) && candidate->CanFocus()) {
            candidate->SetFocus();
            return;
        }
    }
}

// Full primary-screen size, not the available area; 0 when there is no screen.
int ScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int ScreenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

// Publishes ClientWidth and ClientHeight rather than the outer size, so form descriptions store
// client sizes that the menu bar is added to.
PRAVIX_PUBLISH(TForm, Prop("Caption", &TForm::Caption, &TForm::SetCaption),
               Prop("Color", &TForm::Color, &TForm::SetColor).AsColor(),
               Prop("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth),
               Prop("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight),
               Prop("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle).Default(bsSizeable),
               Prop("BorderIcons", &TForm::BorderIcons, &TForm::SetBorderIcons),
               Prop("FormStyle", &TForm::FormStyle, &TForm::SetFormStyle).Default(fsNormal),
               Prop("Position", &TForm::Position, &TForm::SetPosition).Default(poDesigned),
               Prop("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview).Default(false),
               Prop("AutoScroll", &TForm::AutoScroll, &TForm::SetAutoScroll).Default(false),
               Prop("Visible", &TForm::Visible, &TForm::SetVisible).Default(false),
               Prop("Enabled", &TForm::Enabled, &TForm::SetEnabled).Default(true),
               Prop("Constraints", &TForm::Constraints, &TForm::SetConstraints).Owned(),
               Prop("Font", &TForm::Font, &TForm::SetFont).Owned(),
               Prop("ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl),
               Prop("Menu", &TForm::Menu, &TForm::SetMenu),
               Prop("ShowHint", &TForm::ShowHint, &TForm::SetShowHint).Default(false),
               Field("OnCreate", &TForm::OnCreate), Field("OnDestroy", &TForm::OnDestroy),
               Field("OnShow", &TForm::OnShow), Field("OnHide", &TForm::OnHide),
               Field("OnActivate", &TForm::OnActivate), Field("OnDeactivate", &TForm::OnDeactivate),
               Field("OnClose", &TForm::OnClose), Field("OnCloseQuery", &TForm::OnCloseQuery),
               Field("OnResize", &TForm::OnResize), Field("OnKeyDown", &TForm::OnKeyDown),
               Field("OnKeyPress", &TForm::OnKeyPress))
