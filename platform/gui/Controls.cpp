/*
 * Maps each control onto a Qt widget: TControl keeps its own bounds, visibility, colour, font,
 * caption, hint and parent, and copies them onto the widget once AttachWidget gives it one. A
 * bounds change goes through SetBounds, which clamps by constraints and hard limits, moves the
 * widget, renews the anchor rules, and realigns the control's children and its parent before
 * firing Resize. TWinControl holds the child list, lays aligned children out in Realign, and then
 * moves the others by their anchors. The mouse capture is held in one file-wide pointer, and a
 * teardown counter keeps self-drawn widgets from painting while a control deletes its widget.
 */
#include "platform/gui/Controls.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/QtBridge_p.h"
#include "platform/canvas/QtCanvas_p.h"
#include "platform/core/MathSupport.h"
#include "platform/core/Scoped.h"
#include "platform/gui/ControlBridge_p.h"
#include "platform/gui/Controls_p.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menus.h"
#include "platform/gui/Modal_p.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Raised by the control destructor around the deletion of its widget; WidgetsTearingDown reads it
// so that paint events arriving during that deletion are skipped.
int g_teardown = 0;
// The single control that holds the mouse for all controls. It is cleared on release and when the
// holder is destroyed, so it never points at a freed control.
TControl* g_capture = nullptr;

// The self-drawn widget: opaque, nothing erased, hover moves delivered; it paints through
// the control that made it.
class CustomWidget : public QWidget {
public:
    // The attributes tell Qt the widget covers every pixel itself, so nothing is erased before a
    // paint. Mouse tracking delivers moves with no button held. The focus policy is the caller's:
    // StrongFocus for custom controls, NoFocus for graphic ones.
    CustomWidget(std::function<void()> paint, Qt::FocusPolicy focus) : m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAutoFillBackground(false);
        setMouseTracking(true);
        setFocusPolicy(focus);
    }

    // Called from the owning control's destructor, so that a paint arriving after that point
    // cannot call into a half-destroyed control through the captured this.
    void Detach() { m_paint = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_paint && !WidgetsTearingDown())
            m_paint();
    }

private:
    std::function<void()> m_paint;
};

// Runs a control's Paint on a canvas over its widget. A failing paint shows its message in
// place of the control, and in the error box once until a paint succeeds again (a box on
// every repaint would never let the user go on).
void PaintThroughCanvas(QWidget* w, TCanvas*& canvasSlot, std::string& lastError, const std::function<void()>& paint)
{
    // The one painter serves both the canvas and, after a failure, the drawing of the error text.
    QPainter painter(w);
    std::string error;
    try {
        std::unique_ptr<TCanvas> canvas = CreatePainterCanvas(painter);
        // canvasSlot is the control's canvas member; it points at this canvas while paint runs, so
        // Canvas() inside Paint returns it. The canvas itself is freed when the try block ends.
        TScopedValue<TCanvas*> painting(canvasSlot, canvas.get());
        paint();
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "Unknown exception";
    }
    // A successful paint forgets the last error, so the same failure happening later shows its box
    // again.
    if (error.empty()) {
        lastError.clear();
        return;
    }
    painter.fillRect(w->rect(), Qt::black);
    painter.setPen(Qt::white);
    painter.drawText(w->rect(), Qt::AlignCenter | Qt::TextWordWrap, ToQString(error));
    // Only a message different from the last one opens the box. For example, a Paint that throws
    // "x" on every repaint opens one box; after a good paint clears lastError, the next "x" opens
    // another.
    if (error != lastError) {
        lastError = error;
        PostToGui([error] { Application->ShowException(error); });
    }
}

}  // namespace

bool WidgetsTearingDown() { return g_teardown > 0; }

// ---------------------------------------------------------------------------------------
// TSizeConstraints

void TSizeConstraints::SetMaxHeight(int value)
{
    // A negative value becomes 0, and 0 means no limit for SetBounds and ApplyConstraints. Changed
    // reaches the owning control, which applies the new limits at once.
    m_maxHeight = std::max(0, value);
    Changed();
}
void TSizeConstraints::SetMaxWidth(int value)
{
    m_maxWidth = std::max(0, value);
    Changed();
}
void TSizeConstraints::SetMinHeight(int value)
{
    m_minHeight = std::max(0, value);
    Changed();
}
void TSizeConstraints::SetMinWidth(int value)
{
    m_minWidth = std::max(0, value);
    Changed();
}

// Copies all four limits and then fires Changed once, so the control re-clamps a single time. Any
// other source goes to TPersistent::Assign.
void TSizeConstraints::Assign(const TPersistent& source)
{
    if (auto* s = dynamic_cast<const TSizeConstraints*>(&source)) {
        m_maxHeight = s->m_maxHeight;
        m_maxWidth = s->m_maxWidth;
        m_minHeight = s->m_minHeight;
        m_minWidth = s->m_minWidth;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TSizeConstraints::Changed()
{
    if (OnChange)
        OnChange();
}

// The default of 0 (no limit) keeps unset limits out of the stored form.
PRAVIX_PUBLISH(TSizeConstraints,
               Prop("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight).Default(0),
               Prop("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth).Default(0),
               Prop("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight).Default(0),
               Prop("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth).Default(0))

// ---------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* owner) : TComponent(owner), d(std::make_unique<Private>())
{
    // The constraints and font are owned by the control. Their change events re-clamp the bounds
    // and re-apply the font to the widget.
    d->constraints.OnChange = [this] { ApplyConstraints(); };
    d->font.OnChange = [this] { FontChanged(); };
}

// The order matters. The global capture must not dangle. The bridge stops routing events before
// the parent unlinks this control. The menu stops notifying a freed object. The widget is deleted
// last, with the teardown counter raised so that paint callbacks do nothing during the deletion.
TControl::~TControl()
{
    Destroying();
    if (g_capture == this)
        g_capture = nullptr;
    if (d->bridge)
        d->bridge->Detach();
    if (d->parent) {
        if (d->widget)
            d->parent->RemoveChildWidget(this);
        d->parent->RemoveControl(this);
    }
    if (d->popupMenu)
        d->popupMenu->RemoveFreeNotification(this);
    TScopedIncrement teardown(g_teardown);
    delete d->widget.data();
}

QWidget* TControl::Handle() const { return d->widget; }

// inputWidget is the widget that takes the events (the viewport of a scrolling widget, for
// example). Without it, the outer widget takes them.
void TControl::AttachWidget(QWidget* widget, QWidget* inputWidget)
{
    d->widget = widget;
    widget->setObjectName(QString::fromStdString(Name()));
    widget->setMouseTracking(true);
    d->bridge = std::make_unique<ControlBridge>(this, widget, inputWidget ? inputWidget : widget);
    // A new widget with no parent would be a window of its own. Only a form may show as one, so
    // any other parentless control stays hidden until it gets a parent.
    if (!Parent() && !dynamic_cast<TForm*>(this)) {
        widget->hide();
        // Qt posts each new widget a request to polish itself, and every widget that goes
        // with a posted event searches the thread's whole queue. A hidden control without a
        // parent is polished when it is shown; without its request the queue stays short
        // while a program makes thousands of such controls (a plot's channels each hold one)
        // before its event loop turns.
        QCoreApplication::removePostedEvents(widget, QEvent::PolishRequest);
    }
    // The state set before the widget existed (bounds, enabled, font, caption, colour) is copied
    // onto it here, so a control configured early still shows its settings.
    ApplyGeometry();
    widget->setEnabled(d->enabled);
    FontChanged();
    TextChanged();
    ColorChanged();
}

int TControl::Left() const { return d->bounds.Left; }
int TControl::Top() const { return d->bounds.Top; }
int TControl::Width() const { return d->bounds.Width(); }
int TControl::Height() const { return d->bounds.Height(); }
void TControl::SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
void TControl::SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
void TControl::SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
void TControl::SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }

// The constraints are applied before the hard limits, and a maximum wins over a minimum. For
// example, MinWidth 100, MaxWidth 50 and width 70 give max(70,100)=100, then min(100,50)=50.
void TControl::SetBounds(int left, int top, int width, int height)
{
    const TSizeConstraints& c = d->constraints;
    if (c.MinWidth())
        width = std::max(width, c.MinWidth());
    if (c.MaxWidth())
        width = std::min(width, c.MaxWidth());
    if (c.MinHeight())
        height = std::max(height, c.MinHeight());
    if (c.MaxHeight())
        height = std::min(height, c.MaxHeight());
    width = std::clamp(width, 0, kMaxControlExtent);
    height = std::clamp(height, 0, kMaxControlExtent);
    left = std::clamp(left, -kMaxControlPosition, kMaxControlPosition);
    top = std::clamp(top, -kMaxControlPosition, kMaxControlPosition);
    const TRect bounds{left, top, left + width, top + height};
    // Returning on unchanged bounds keeps the Realign and Resize below from running again each
    // time a parent's layout sets the same place.
    if (bounds == d->bounds)
        return;
    const bool resized = bounds.Width() != d->bounds.Width() || bounds.Height() != d->bounds.Height();
    d->bounds = bounds;
    ApplyGeometry();
    // A move made by the parent's own Realign or ApplyAnchors must not become the new distances
    // the anchors keep. Such moves leave the rules as they were.
    if (!IsLoading() && !(d->parent && d->parent->Aligning()))
        UpdateAnchorRules();
    // A control that changed size lays out its own children. An aligned control also makes its
    // parent lay out again, since its size takes a share of the parent's room.
    if (auto* self = dynamic_cast<TWinControl*>(this); self && resized && !IsLoading())
        self->Realign();
    if (d->parent && d->align != alNone && !IsLoading())
        d->parent->Realign();
    if (resized && !IsLoading())
        Resize();
}

// Records one value per axis: the size when both edges are anchored, the position when only the
// far edge is, and the centre when neither is. For example, left 10 and width 80 give 80, 10 and
// 50 for those three cases. Left and top alone (the default) record nothing, and ApplyAnchors then
// leaves the control alone.
void TControl::UpdateAnchorRules()
{
    const TAnchors& a = d->anchors;
    // A parent without a size yet gives no distances to keep.
    d->anchored =
        d->parent && a != TAnchors{akLeft, akTop} && d->parent->ClientWidth() > 0 && d->parent->ClientHeight() > 0;
    if (!d->anchored)
        return;
    auto rule = [](bool nearEdge, bool farEdge, int position, int size) {
        if (farEdge)
            return nearEdge ? size : position;
        return position + size / 2;
    };
    d->anchorRules = {rule(a.contains(akLeft), a.contains(akRight), Left(), Width()),
                      rule(a.contains(akTop), a.contains(akBottom), Top(), Height())};
    // Distances are measured against this client size, so it is stored together with the rules.
    d->originalParentSize = {d->parent->ClientWidth(), d->parent->ClientHeight()};
}

// Per direction: anchored to both edges the control keeps both distances (it stretches),
// to the far edge only it keeps that distance, to neither it keeps its centre at the same
// fraction of the parent.
void TControl::ApplyAnchors(int parentWidth, int parentHeight)
{
    if (!d->anchored)
        return;
    const TAnchors& a = d->anchors;
    // For a parent grown from 400 to 500 with rules from left 10 and width 80: both edges give
    // width 500-(400-80)=180, so the right margin stays 310. Far edge only gives left
    // 500-(400-10)=110. A near edge alone changes nothing.
    auto place = [](bool nearEdge, bool farEdge, int rule, int original, int parent, int& position, int& size) {
        if (farEdge) {
            if (nearEdge)
                size = parent - (original - rule);
            else
                position = parent - (original - rule);
        } else if (!nearEdge) {
            // Keeps the centre at the same fraction of the parent. Centre 50 of 400 becomes
            // 50*500/400=62.5, which rounds half-even to 62; minus half the width of 80 gives left
            // 22.
            position = int(RoundHalfEven(double(rule) * parent / original)) - size / 2;
        }
    };
    int left = Left(), top = Top(), width = Width(), height = Height();
    place(a.contains(akLeft), a.contains(akRight), d->anchorRules.X, d->originalParentSize.X, parentWidth, left, width);
    place(a.contains(akTop), a.contains(akBottom), d->anchorRules.Y, d->originalParentSize.Y, parentHeight, top,
          height);
    // Goes through SetBounds, so the constraints still apply to the stretched size.
    SetBounds(left, top, width, height);
}

void TControl::ApplyGeometry()
{
    if (!d->widget)
        return;
    // On a window, Qt's move places the frame while setGeometry places the client area. So Left
    // and Top of a window mean its frame corner, and Width and Height its client size.
    if (d->widget->isWindow()) {
        d->widget->resize(Width(), Height());
        d->widget->move(Left(), Top());
    } else {
        d->widget->setGeometry(Left(), Top(), Width(), Height());
    }
}

void TControl::ApplyConstraints()
{
    if (d->widget) {
        const TSizeConstraints& c = d->constraints;
        d->widget->setMinimumSize(c.MinWidth(), c.MinHeight());
        // A zero maximum means no limit, so Qt gets its largest widget size.
        d->widget->setMaximumSize(c.MaxWidth() ? c.MaxWidth() : QWIDGETSIZE_MAX,
                                  c.MaxHeight() ? c.MaxHeight() : QWIDGETSIZE_MAX);
    }
    // Re-clamps the bounds already stored against the new limits. The call does nothing when they
    // already fit.
    SetBounds(Left(), Top(), Width(), Height());
}

TRect TControl::BoundsRect() const { return d->bounds; }
int TControl::ClientWidth() const { return Width(); }
int TControl::ClientHeight() const { return Height(); }
void TControl::SetClientWidth(int value) { SetWidth(value); }
void TControl::SetClientHeight(int value) { SetHeight(value); }
TRect TControl::ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

TWinControl* TControl::Parent() const { return d->parent; }

// The old parent drops the widget before its control entry. The new parent takes the entry first
// and then the widget. During loading, Loaded sets the anchor rules once the parent has its stored
// size.
void TControl::SetParent(TWinControl* parent)
{
    if (parent == d->parent)
        return;
    if (d->parent) {
        if (d->widget)
            d->parent->RemoveChildWidget(this);
        d->parent->RemoveControl(this);
    }
    d->parent = parent;
    if (parent) {
        parent->InsertControl(this);
        if (d->widget)
            parent->InsertChildWidget(this);
    }
    if (!IsLoading())
        UpdateAnchorRules();
    if (parent && d->align != alNone)
        parent->Realign();
}

void TControl::SetParentComponent(TComponent* parent)
{
    if (auto* control = dynamic_cast<TWinControl*>(parent))
        SetParent(control);
}

TComponent* TControl::GetParentComponent() const { return d->parent; }

// Starts with the control itself, so a form returns itself.
TForm* TControl::ParentForm() const
{
    const TControl* c = this;
    while (c) {
        if (auto* form = dynamic_cast<const TForm*>(c))
            return const_cast<TForm*>(form);
        c = c->Parent();
    }
    return nullptr;
}

bool TControl::Visible() const { return d->visible; }

// A widget without a parent that is not a window stays hidden whatever the flag says.
// InsertChildWidget applies the stored flag once it gets a parent. Hidden aligned controls take no
// room, so the parent lays out again.
void TControl::SetVisible(bool visible)
{
    if (visible == d->visible)
        return;
    d->visible = visible;
    if (d->widget && (d->parent || d->widget->isWindow()))
        d->widget->setVisible(visible);
    if (d->parent && d->align != alNone)
        d->parent->Realign();
}

// Unlike Visible, this follows Qt's isVisible, which is false while any ancestor is hidden or no
// widget exists.
bool TControl::Showing() const { return d->widget && d->widget->isVisible(); }

bool TControl::Enabled() const { return d->enabled; }

void TControl::SetEnabled(bool enabled)
{
    if (enabled == d->enabled)
        return;
    d->enabled = enabled;
    EnabledChanged();
}

void TControl::EnabledChanged()
{
    if (d->widget)
        d->widget->setEnabled(d->enabled);
}

TAlign TControl::Align() const { return d->align; }

void TControl::SetAlign(TAlign align)
{
    if (align == d->align)
        return;
    d->align = align;
    // While loading, the alignment is only stored; Loaded realigns once the reading is done.
    if (d->parent && !IsLoading())
        d->parent->Realign();
}

TAnchors TControl::Anchors() const { return d->anchors; }
void TControl::SetAnchors(const TAnchors& anchors)
{
    d->anchors = anchors;
    if (!IsLoading())
        UpdateAnchorRules();
}
TSizeConstraints* TControl::Constraints() const { return &d->constraints; }

// Copies the values into the control's own constraints object; the argument stays the caller's.
void TControl::SetConstraints(TSizeConstraints* value)
{
    if (value)
        d->constraints.Assign(*value);
}

TCursor TControl::Cursor() const { return d->cursor; }

void TControl::SetCursor(TCursor cursor)
{
    d->cursor = cursor;
    if (!d->widget)
        return;
    // Unsetting the cursor lets the widget show its parent's cursor, as Qt does for an unset
    // cursor.
    if (cursor == crDefault)
        d->widget->unsetCursor();
    else
        d->widget->setCursor(CursorShapeFor(cursor));
}

std::string TControl::Hint() const { return d->hint; }

// The text is kept even while hints are off, so turning ShowHint on again restores the tooltip.
void TControl::SetHint(const std::string& hint)
{
    d->hint = hint;
    if (d->widget)
        d->widget->setToolTip(d->showHint ? ToQString(hint) : QString());
}

bool TControl::ShowHint() const { return d->showHint; }

void TControl::SetShowHint(bool show)
{
    d->showHint = show;
    SetHint(d->hint);
}

TColor TControl::Color() const { return d->color; }

// ColorChanged lets a subclass pass the colour to its widget before the repaint.
void TControl::SetColor(TColor color)
{
    if (color == d->color)
        return;
    d->color = color;
    ColorChanged();
    Invalidate();
}

void TControl::ColorChanged() {}

TPopupMenu* TControl::PopupMenu() const { return d->popupMenu; }

// The free notification makes Notification clear the pointer when the menu is destroyed first.
void TControl::SetPopupMenu(TPopupMenu* menu)
{
    if (d->popupMenu)
        d->popupMenu->RemoveFreeNotification(this);
    d->popupMenu = menu;
    if (menu)
        menu->FreeNotification(this);
}

TFont* TControl::Font() const { return &d->font; }

void TControl::SetFont(TFont* font)
{
    if (font)
        d->font.Assign(*font);
}

void TControl::FontChanged()
{
    if (!d->widget)
        return;
    d->widget->setFont(MakeQFont(d->font.Data()));
    QPalette palette = d->widget->palette();
    const QColor text = ToQColor(d->font.GetColor());
    // A disabled control writes in the disabled text colour whatever its font's colour.
    const QColor disabled = ToQColor(clGrayText);
    // The text colour is set for active and inactive windows; disabled always uses the grey text
    // colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
        palette.setColor(QPalette::Disabled, role, disabled);
    }
    d->widget->setPalette(palette);
    Invalidate();
}

std::string TControl::Caption() const { return d->caption; }

void TControl::SetCaption(const std::string& caption)
{
    // An unchanged caption does not call TextChanged.
    if (caption == Caption())
        return;
    d->caption = caption;
    TextChanged();
}

void TControl::TextChanged() {}

// A scrolling control (list, memo) draws its content in its viewport, which an update of the
// frame around it leaves as it was.
void TControl::Invalidate()
{
    // The counter rises even without a widget, so RepaintRequestCount records every request made.
    ++d->repaintRequests;
    if (!d->widget)
        return;
    d->widget->update();
    if (QWidget* content = ControlBridge::InputWidgetOf(*this); content && content != d->widget)
        content->update();
}

void TControl::Repaint()
{
    ++d->repaintRequests;
    if (!d->widget)
        return;
    // Unlike Invalidate's update, repaint paints before returning.
    d->widget->repaint();
    if (QWidget* content = ControlBridge::InputWidgetOf(*this); content && content != d->widget)
        content->repaint();
}

// Does nothing for a hidden widget, and does not count as a request.
void TControl::Update()
{
    if (d->widget && d->widget->isVisible())
        d->widget->repaint();
}

void TControl::BringToFront()
{
    if (d->widget)
        d->widget->raise();
}

void TControl::SendToBack()
{
    if (d->widget)
        d->widget->lower();
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    if (!d->widget)
        return p;
    const QPoint q = d->widget->mapToGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

// Without a widget, points come back unchanged in both directions.
TPoint TControl::ScreenToClient(TPoint p) const
{
    if (!d->widget)
        return p;
    const QPoint q = d->widget->mapFromGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

namespace {

// A window behind an open modal window or popup menu is disabled: it cannot take the mouse
// (a timer of a control in it, such as a hint's, would leave the pointer grabbed away from
// the window the user must answer).
bool BehindModalWindow(const QWidget* widget)
{
    if (QApplication::activePopupWidget())
        return true;
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    // Windows opened over the modal one, its children, stay enabled.
    for (const QWidget* w = widget->window(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == modal)
            return false;
    }
    return true;
}

}  // namespace

void EndCaptureForModal()
{
    if (TControl* holder = g_capture)
        holder->ReleaseCapture();
}

void TControl::SetCapture()
{
    // A control behind a modal window or open popup is refused the capture, so the grab cannot
    // take the mouse from the window the user must answer.
    if (g_capture == this || (d->widget && BehindModalWindow(d->widget)))
        return;
    TControl* previous = g_capture;
    g_capture = this;
    if (d->widget)
        d->widget->grabMouse();
    // The former holder learns through CaptureChanged which control took the mouse from it.
    if (previous)
        DispatchToControl([&] { previous->CaptureChanged(this); });
}

void TControl::ReleaseCapture()
{
    if (g_capture != this)
        return;
    g_capture = nullptr;
    if (d->widget)
        d->widget->releaseMouse();
    // CaptureChanged(nullptr) tells the holder that no control has the mouse now.
    DispatchToControl([&] { CaptureChanged(nullptr); });
}

bool TControl::GetCapture() const { return g_capture == this; }
TControl* TControl::CaptureControl() { return g_capture; }

int TControl::RepaintRequestCount() const { return d->repaintRequests; }

void TControl::Click() { OnClick(this); }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) { OnMouseUp(this, button, shift, x, y); }

void TControl::MouseMove(TShiftState shift, int x, int y) { OnMouseMove(this, shift, x, y); }
void TControl::DblClick() { OnDblClick(this); }
void TControl::Resize() { OnResize(this); }
void TControl::CaptureChanged(TControl*) {}

// Clears the popup menu pointer when that menu is being destroyed.
void TControl::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component == d->popupMenu)
        d->popupMenu = nullptr;
    TComponent::Notification(component, operation);
}

// The anchor rules are set here because setters called while loading skip them.
void TControl::Loaded()
{
    TComponent::Loaded();
    // The parent has its stored size now: the place read is what the anchors keep.
    UpdateAnchorRules();
    if (auto* self = dynamic_cast<TWinControl*>(this))
        self->Realign();
}

// ---------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// The children are freed later by their owner. With their parent pointer cleared, their
// destructors do not call RemoveControl on this dying object.
TWinControl::~TWinControl()
{
    // The children outlive this part of the object; they must not call back.
    for (TControl* child : m_controls)
        child->d->parent = nullptr;
    m_controls.clear();
}

int TWinControl::ControlCount() const { return int(m_controls.size()); }

TControl* TWinControl::Controls(int index) const
{
    // An index outside 0..ControlCount()-1 raises through RaiseListIndexError before the vector is
    // read.
    if (index < 0 || index >= ControlCount())
        RaiseListIndexError(index);
    return m_controls[std::size_t(index)];
}

void TWinControl::InsertControl(TControl* control) { m_controls.push_back(control); }

void TWinControl::RemoveControl(TControl* control) { std::erase(m_controls, control); }

QWidget* TWinControl::ClientWidget() const { return Handle(); }

// The widget goes into ClientWidget, which a container can change to an inner area. Geometry is
// applied again because it is relative to the new parent, and visibility comes from the stored
// flag.
void TWinControl::InsertChildWidget(TControl* child)
{
    QWidget* w = child->Handle();
    w->setParent(ClientWidget());
    child->ApplyGeometry();
    w->setVisible(child->Visible());
}

void TWinControl::RemoveChildWidget(TControl* child)
{
    child->Handle()->hide();
    child->Handle()->setParent(nullptr);
}

bool TWinControl::TabStop() const { return m_tabStop; }

void TWinControl::SetTabStop(bool value)
{
    // Without a tab stop the widget still takes focus on a click.
    m_tabStop = value;
    if (QWidget* w = Handle())
        w->setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
}

int TWinControl::TabOrder() const { return m_tabOrder; }
void TWinControl::SetTabOrder(int value) { m_tabOrder = value; }

bool TWinControl::Focused() const
{
    QWidget* w = Handle();
    return w && w->hasFocus();
}

// Every control from this one up to the top must be visible and enabled, and a widget must exist.
bool TWinControl::CanFocus() const
{
    for (const TControl* c = this; c; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled())
            return false;
    }
    return Handle() != nullptr;
}

void TWinControl::SetFocus()
{
    QWidget* w = Handle();
    if (!w)
        return;
    // A visible window is activated first, so that the focus goes to a window the user can see.
    if (QWidget* window = w->window(); window && window->isVisible())
        window->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

void TWinControl::KeyDown(int& key, TShiftState shift) { OnKeyDown(this, key, shift); }
void TWinControl::KeyUp(int& key, TShiftState shift) { OnKeyUp(this, key, shift); }
void TWinControl::KeyPress(char& key) { OnKeyPress(this, key); }
void TWinControl::DoEnter(TWinControl*) { OnEnter(this); }
void TWinControl::DoExit(TWinControl*) { OnExit(this); }

bool TWinControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    // Stays false unless an OnMouseWheel handler sets it.
    bool handled = false;
    OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    return handled;
}

bool TWinControl::WantsKey(int) const { return false; }

// Lays out the aligned children the way the desktop does: top, bottom, left, right, then
// client, each taking its share of what is left, in creation order. Children without an
// alignment follow their anchors in the whole client, hidden ones too, so that they show in
// their place when they appear.
void TWinControl::Realign()
{
    // While this counter is raised, the children's SetBounds calls keep their anchor rules.
    TScopedIncrement aligning(m_aligning);
    TRect rest = ClientRect();
    auto place = [&](TAlign which) {
        for (TControl* c : m_controls) {
            if (c->Align() != which || !c->Visible())
                continue;
            switch (which) {
            case alTop:
                // For example, a client of 400x300 with a top child of height 30, a bottom child
                // of 20, a left child of width 100 and a client child: top takes 0..30, bottom
                // 280..300, left x 0..100 over 30..280, and the client child gets (100,30) with
                // size 300x250.
                c->SetBounds(rest.Left, rest.Top, rest.Width(), c->Height());
                rest.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(rest.Left, rest.Bottom - c->Height(), rest.Width(), c->Height());
                rest.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(rest.Left, rest.Top, c->Width(), rest.Height());
                rest.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(rest.Right - c->Width(), rest.Top, c->Width(), rest.Height());
                rest.Right -= c->Width();
                break;
            case alClient: c->SetBounds(rest.Left, rest.Top, rest.Width(), rest.Height()); break;
            default: break;
            }
        }
    };
    // Each alignment is placed over all children before the next one, so the order of alignments
    // decides the layout and creation order only ranks children of the same alignment.
    for (TAlign which : {alTop, alBottom, alLeft, alRight, alClient})
        place(which);
    for (TControl* c : m_controls) {
        // Anchored children are measured against the whole client area, not what the aligned
        // children leave.
        if (c->Align() == alNone)
            c->ApplyAnchors(ClientWidth(), ClientHeight());
    }
}

// ---------------------------------------------------------------------------------------
// TCustomControl

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner)
{
    // The first call only records the flag, since no widget exists yet; the second, after
    // AttachWidget, sets the widget's focus policy.
    SetTabStop(true);
    AttachWidget(new CustomWidget([this] { ControlBridge::Paint(*this); }, Qt::StrongFocus));
    SetTabStop(true);
}

TCustomControl::~TCustomControl()
{
    // Handle is the CustomWidget made in the constructor. It is detached here because TControl's
    // destructor, which deletes it, runs after this object's own part is gone.
    if (auto* w = static_cast<CustomWidget*>(Handle()))
        w->Detach();
}

TCanvas* TCustomControl::Canvas() const { return m_canvas; }

void TCustomControl::Paint() {}

bool TCustomControl::WantsKey(int) const { return m_wantAllKeys; }

void TCustomControl::PaintEvent()
{
    // The canvas is reachable through Canvas() only for the duration of this call.
    PaintThroughCanvas(Handle(), m_canvas, m_lastPaintError, [this] { Paint(); });
}

// ---------------------------------------------------------------------------------------
// TGraphicControl

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner)
{
    AttachWidget(new CustomWidget([this] { PaintEvent(); }, Qt::NoFocus));
}

TGraphicControl::~TGraphicControl()
{
    if (auto* w = static_cast<CustomWidget*>(Handle()))
        w->Detach();
}

// By default the control fills its whole client area with its Color.
void TGraphicControl::Paint()
{
    m_canvas->Brush().SetColor(Color());
    m_canvas->FillRect(ClientRect());
}

void TGraphicControl::PaintEvent()
{
    PaintThroughCanvas(Handle(), m_canvas, m_lastPaintError, [this] { Paint(); });
}

// Makes an image of at least 1x1, filled with the parent's colour (or the control's own when it
// has no parent), and marks it as not transparent. It returns false with only that fill when the
// parent widget is missing or not visible. Otherwise it renders the parent's background under the
// control's place into the image. DrawWindowBackground without DrawChildren leaves out sibling
// widgets.
bool GrabParentBeneath(const TControl& control, TBitmap& picture)
{
    QWidget* own = control.Handle();
    QWidget* parent = own->parentWidget();
    QImage& image = BitmapAccess::Image(picture);
    image = QImage(std::max(control.Width(), 1), std::max(control.Height(), 1), QImage::Format_RGB32);
    image.fill(ToQColor(control.Parent() ? control.Parent()->Color() : control.Color()));
    picture.SetTransparent(false);
    if (!parent || !parent->isVisible())
        return false;
    parent->render(&image, QPoint(0, 0), QRegion(own->geometry()), QWidget::DrawWindowBackground);
    return true;
}

// The position and size properties have no default, so they are always stored.
PRAVIX_PUBLISH(TControl, Prop("Left", &TControl::Left, &TControl::SetLeft),
               Prop("Top", &TControl::Top, &TControl::SetTop), Prop("Width", &TControl::Width, &TControl::SetWidth),
               Prop("Height", &TControl::Height, &TControl::SetHeight),
               Prop("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault),
               Prop("Hint", &TControl::Hint, &TControl::SetHint),
               Prop("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0))

PRAVIX_PUBLISH(TWinControl)
PRAVIX_PUBLISH(TCustomControl)
PRAVIX_PUBLISH(TGraphicControl)
