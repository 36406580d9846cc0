/*
 * Gives plot objects their shared behaviour: setters that store and notify only on a real change,
 * a chain of notifications (a rename or a layout change also raises a change), the announcement
 * that precedes freeing an object, and mouse, wheel and keyboard dispatch that ends in the host's
 * events and popup menus. A press and its release share state: iMouseDown arms m_mouseIsDown and
 * m_popupPending, and iMouseUp consumes both. Layout objects add a percent span kept at least 1
 * percent long plus a draw rectangle for hit tests. Buttons add an auto-repeat timer that can be
 * released safely from inside its own tick.
 */
#include "plot/core/iPlotObjects.h"

#include "platform/core/Conversions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MathSupport.h"
#include "platform/gui/Application.h"
#include "platform/gui/Timers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kVirtualKeyF10 = 121;
constexpr int kVirtualKeyApps = 93;  // the context-menu key
// A held auto-repeat button first fires after 500 ms; TimerEvent then switches the timer to 50 ms
// for every later tick.
constexpr unsigned kFirstRepeatMs = 500;
constexpr unsigned kRepeatMs = 50;

// Decimal text left-padded with "0"; a sign counts as one of the characters.
std::string ZeroPadded(long long value, std::size_t width)
{
    // For example, 7 at width 3 gives "007", and 1234 at width 3 comes back unchanged because
    // longer text is never cut.
    std::string text = IntToStr(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// IPlotHost

namespace {

// Percent of a pixel extent to a pixel, to the nearest (halves to even), kept within the
// range the canvas handles; an empty extent gives its start.
int PercentToPixel(int start, int extent, double fraction)
{
    // A zero or negative extent would make the fraction meaningless, so the start edge stands in.
    if (extent <= 0)
        return start;
    // For example, start 50, extent 400 and fraction 0.25 give 150; the result is then held within
    // ±32000.
    const double pixel = std::nearbyint(extent * fraction + start);
    return int(std::clamp(pixel, -32000.0, 32000.0));
}

}  // namespace

int IPlotHost::PositionPercentToPixelsX(double percent)
{
    const TRect view = GetDataViewRect();
    // For example, 25 percent of a view with Left 50 and width 400 gives pixel 150.
    return PercentToPixel(view.Left, view.Width(), percent / 100);
}

int IPlotHost::PositionPercentToPixelsY(double percent)
{
    const TRect view = GetDataViewRect();
    // Y percent counts up from the bottom, so the fraction is flipped: Top 20, height 200 and 25
    // percent give fraction 0.75, which is pixel 170.
    return PercentToPixel(view.Top, view.Height(), (100 - percent) / 100);
}

const TiPlotChangeRoute& TiPlotChangeRoute::None()
{
    // A single shared empty route, built on first use, serves every object that has no owner.
    static const TiPlotChangeRoute route{};
    return route;
}

// ---------------------------------------------------------------------------------------------
// TiPlotObject

TiPlotObject::TiPlotObject(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                           TNotifyEvent onRename)
    : OnChange(std::move(onChange)),
      OnRemove(std::move(onRemove)),
      OnInsert(std::move(onInsert)),
      OnRename(std::move(onRename)),
      m_owner(owner),
      m_changeRoute(owner ? &owner->ChangeRoute() : &TiPlotChangeRoute::None())
{
}

TiPlotObject::~TiPlotObject() = default;

void TiPlotObject::AnnounceRemoval()
{
    // The flag is set before OnRemove runs, so a call made again from inside a handler, or a later
    // ReleasePlotObject, announces nothing a second time.
    if (m_removalAnnounced)
        return;
    m_removalAnnounced = true;
    OnRemove(this);
    // After the remove event, layout listeners hear of the change first, then the ordinary change
    // follows.
    TriggerLayoutChange(this);
}

bool HearsRenames(const TiPlotObject& object)
{
    const TClassInfo& info = object.ClassInfo();
    // When the class info does not describe the object itself, the object counts as hearing
    // renames; otherwise the class's kPlotClassHearsRenames mark decides.
    return !info.Describes(object) || (info.Marks() & kPlotClassHearsRenames) != 0;
}

void ReleasePlotObject(TiPlotObject* object)
{
    if (!object)
        return;
    // Removal is announced in every case, even when the owner then keeps the object instead of
    // letting it be deleted.
    object->AnnounceRemoval();
    if (object->m_owner && object->m_owner->KeepReleasedObject(object))
        return;
    delete object;
}

template <typename T>
void TiPlotObject::SetTypedProperty(const T& value, T& field, TNotification notify)
{
    // An equal value neither stores nor notifies; a null notify stores the value silently.
    if (value == field)
        return;
    field = value;
    if (notify)
        (this->*notify)(this);
}

void TiPlotObject::SetBooleanProperty(bool value, bool& field, TNotification notify)
{
    SetTypedProperty(value, field, notify);
}

void TiPlotObject::SetColorProperty(TColor value, TColor& field, TNotification notify)
{
    SetTypedProperty(value, field, notify);
}

void TiPlotObject::SetDoubleProperty(double value, double& field, TNotification notify)
{
    SetTypedProperty(value, field, notify);
}

void TiPlotObject::SetIntegerProperty(int value, int& field, TNotification notify)
{
    SetTypedProperty(value, field, notify);
}

void TiPlotObject::SetStringProperty(const std::string& value, std::string& field, TNotification notify)
{
    SetTypedProperty(value, field, notify);
}

void TiPlotObject::SetName(const std::string& value)
{
    if (value == m_name)
        return;
    // The old name is kept so that listeners such as the editor's name combo boxes can find
    // entries that still show it.
    m_previousName = m_name;
    m_name = value;
    TriggerRename(this);
}

void TiPlotObject::SetLayer(int value) { SetIntegerProperty(value, m_layer, &TiPlotObject::TriggerChange); }

void TiPlotObject::SetPopupEnabled(bool value)
{
    SetBooleanProperty(value, m_popupEnabled, &TiPlotObject::TriggerChange);
}

void TiPlotObject::SetCanFocus(bool value) { SetBooleanProperty(value, m_canFocus, &TiPlotObject::TriggerChange); }

// Selecting repaints at once, sends OnSetFocus to the hub and then tells the host that focus was
// gained; deselecting tells the host only that focus was lost.
void TiPlotObject::SetUserSelected(bool value)
{
    if (value == m_userSelected)
        return;
    m_userSelected = value;
    TriggerInvalidateNow(this);
    if (value) {
        TriggerSetFocus(this);
        DoSetFocus();
    } else {
        DoLostFocus();
    }
}

void TiPlotObject::SetVisible(bool value) { SetBooleanProperty(value, m_visible, &TiPlotObject::TriggerChange); }

void TiPlotObject::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    m_enabled = value;
    // A disabled object drops any press in progress and its selection before the change is
    // announced.
    if (!value) {
        m_mouseIsDown = false;
        SetUserSelected(false);
    }
    TriggerChange(this);
}

// Only stored: no notification follows, and later mouse data swaps its axis pixels.
void TiPlotObject::SetXYAxesReversed(bool value) { m_xyAxesReversed = value; }

void TiPlotObject::TriggerChange(TObject*)
{
    // The repaint that waits takes this change too; the notification is left out only when
    // that repaint is all it would lead to. Any other listener hears of every change.
    if (ChangeAbsorbed())
        return;
    OnChange(this);
}

// Layout listeners are told before the general change goes out.
void TiPlotObject::TriggerLayoutChange(TObject*)
{
    OnLayoutChange(this);
    TriggerChange(this);
}

void TiPlotObject::TriggerRename(TObject*)
{
    OnRename(this);
    TriggerChange(this);
}

void TiPlotObject::TriggerInvalidateNow(TObject*) { OnInvalidateNow(this); }

void TiPlotObject::TriggerSetFocus(TObject*) { OnSetFocus(this); }

// The base object ignores hub news; derived classes override these to react.
void TiPlotObject::NotificationRemove(TObject*) {}

void TiPlotObject::NotificationRename(TObject*) {}

void TiPlotObject::NotificationSetFocus(TObject*) {}

// Only marks the object as ready; derived classes do the actual setup.
void TiPlotObject::DrawSetup(TCanvas&) { m_readyToDraw = true; }

void TiPlotObject::Draw(TCanvas&, TColor) {}

TiPlotMouseData TiPlotObject::MakeMouseData(int x, int y, TShiftState shift, TMouseButton button,
                                            bool doubleClick) const
{
    TiPlotMouseData data;
    data.X = x;
    data.Y = y;
    CalcAxisPixels(x, y, data.XAxisPixels, data.YAxisPixels);
    data.Shift = shift;
    data.Button = button;
    data.DoubleClick = doubleClick;
    return data;
}

// m_popupPending is cleared on every press, and only a right press with popups enabled arms it
// again. A middle press sets neither flag but is still offered to the host.
void TiPlotObject::iMouseDown(TMouseButton button, TShiftState shift, int x, int y, int, int, TPopupMenu*)
{
    if (!m_enabled)
        return;
    const TiPlotMouseData data = MakeMouseData(x, y, shift, button, false);
    m_popupPending = false;
    if (button == mbRight) {
        m_popupPending = m_popupEnabled;
        m_mouseIsDown = true;
        DoMouseRight(data);
    } else if (button == mbLeft) {
        m_mouseIsDown = true;
        DoMouseLeft(data);
    }
    // The host's mouse-down event needs a hit; since the base hit test always returns false, base
    // objects never raise it.
    if (iMouseHitTest(data) && m_owner)
        m_owner->DoObjectMouseDown(this, button, shift, x, y);
}

void TiPlotObject::iMouseMove(TiHintData& hintData, TShiftState shift, int x, int y, int, int, bool doubleClick)
{
    // Moves are always labelled mbLeft: a pressed object gets drags, any other gets hint requests.
    const TiPlotMouseData data = MakeMouseData(x, y, shift, mbLeft, doubleClick);
    if (m_mouseIsDown)
        DoMouseMove(data);
    else
        DoMouseHint(data, hintData);
    if (iMouseHitTest(data) && m_owner)
        m_owner->DoObjectMouseMove(this, shift, x, y);
}

void TiPlotObject::iMouseUp(TMouseButton button, TShiftState shift, int x, int y, int screenX, int screenY,
                            bool doubleClick, TPopupMenu* popupMenu)
{
    const TiPlotMouseData data = MakeMouseData(x, y, shift, button, doubleClick);
    // The popup opens only when the press was an armed right press and the release still hits this
    // object.
    if (m_popupPending && iMouseHitTest(data))
        RunPopup(popupMenu, screenX, screenY, TPoint{screenX, screenY});
    m_popupPending = false;
    DoMouseUp(data);
    // The host's mouse-up goes out only for an object that recorded the press; DoMouseUp itself
    // runs either way.
    if (m_mouseIsDown) {
        m_mouseIsDown = false;
        if (m_owner)
            m_owner->DoObjectMouseUp(this, button, shift, x, y);
    }
}

void TiPlotObject::RunPopup(TPopupMenu* popupMenu, int screenX, int screenY, const std::optional<TPoint>& showAt)
{
    // The host can cancel the popup; with no menu nothing happens at all.
    bool cancel = false;
    if (m_owner)
        m_owner->DoPopUpMenuEvent(this, cancel, screenX, screenY);
    if (cancel || !popupMenu)
        return;
    // Items are rebuilt on each popup (the base version clears them). Without a position the items
    // are built but the menu is not shown.
    AddMenuItems(popupMenu);
    if (showAt)
        popupMenu->Popup(showAt->X, showAt->Y);
}

bool TiPlotObject::iMouseHitTest(const TiPlotMouseData&) { return false; }

bool TiPlotObject::iMouseWheel(int wheelDelta, TShiftState shift, TPoint mousePos)
{
    const bool handled = DoMouseWheel(wheelDelta, shift, mousePos.X, mousePos.Y);
    // The host hears of every wheel turn, whether or not the object handled it.
    if (m_owner)
        m_owner->DoObjectMouseWheel(this, wheelDelta, shift, mousePos.X, mousePos.Y);
    return handled;
}

void TiPlotObject::DoMouseHint(const TiPlotMouseData&, TiHintData&) {}

void TiPlotObject::DoMouseLeft(const TiPlotMouseData&) {}

void TiPlotObject::DoMouseRight(const TiPlotMouseData&) {}

void TiPlotObject::DoMouseMove(const TiPlotMouseData&) {}

void TiPlotObject::DoMouseUp(const TiPlotMouseData&) {}

void TiPlotObject::DoMouseDoubleClick(const TiPlotMouseData&) {}

bool TiPlotObject::DoMouseWheel(int, TShiftState, int, int) { return false; }

void TiPlotObject::DoSetFocus()
{
    if (m_owner)
        m_owner->DoObjectGotFocus(this);
}

void TiPlotObject::DoLostFocus()
{
    if (m_owner)
        m_owner->DoObjectLostFocus(this);
}

void TiPlotObject::DoMouseNotOver() {}

TiPlotObject* TiPlotObject::GetMouseObject(int, int)
{
    // Records this object as the one under the mouse, which GetMousePointer then relies on.
    m_mouseObject = this;
    return this;
}

TCursor TiPlotObject::GetMousePointer(TPoint p)
{
    // The first query with nothing recorded adopts this object and gives the default cursor; a
    // different recorded object answers for itself.
    if (!m_mouseObject) {
        m_mouseObject = this;
        return crDefault;
    }
    if (m_mouseObject != this)
        return m_mouseObject->GetMousePointer(p);
    return crDefault;
}

void TiPlotObject::iKeyDown(int& key, TShiftState shift, TPopupMenu* popupMenu)
{
    // Only Shift+F10 or the context-menu key opens a keyboard popup, and only while popups are
    // enabled.
    const bool shiftF10 = key == kVirtualKeyF10 && shift.count(ssShift);
    if (!(shiftF10 || key == kVirtualKeyApps) || !m_popupEnabled)
        return;
    std::optional<TPoint> showAt = KeyboardPopupCentre();
    // The centre arrives in plot client coordinates and must be converted; with no centre or no
    // owner the menu is built but not shown.
    if (showAt && m_owner)
        showAt = m_owner->PlotClientToScreen(*showAt);
    else
        showAt.reset();
    RunPopup(popupMenu, 0, 0, showAt);
}

std::optional<TPoint> TiPlotObject::KeyboardPopupCentre() const { return std::nullopt; }

// Loading counts as an insert, so a loaded object is filed through the same OnInsert as a newly
// made one.
void TiPlotObject::Loaded() { OnInsert(this); }

void TiPlotObject::AddMenuItems(TPopupMenu* popupMenu) { popupMenu->Items()->Clear(); }

void TiPlotObject::AddEditMenuItems(TPopupMenu* popupMenu)
{
    // Objects the user may not edit get no Edit item.
    if (!m_userCanEdit)
        return;
    auto* item = new TMenuItem(popupMenu);
    item->SetCaption(GetTranslation("Edit..."));
    item->SetVisible(true);
    item->OnClick = TNotifyEvent::Bind(this, &TiPlotObject::EditMenuItemClick);
    popupMenu->Items()->Add(item);
}

void TiPlotObject::EditMenuItemClick(TObject*) { OnEdit(this); }

// The default layer 100 gives "000100", so layers from 0 to 999999 sort as strings in numeric
// order.
std::string TiPlotObject::GetLayerString() const { return ZeroPadded(m_layer, 6); }

bool TiPlotObject::HitTest(int x, int y)
{
    TiPlotMouseData data;
    data.X = x;
    data.Y = y;
    return iMouseHitTest(data);
}

void TiPlotObject::CalcAxisPixels(int x, int y, int& xAxisPixels, int& yAxisPixels) const
{
    // With reversed axes the screen Y feeds the X axis and the screen X feeds the Y axis.
    xAxisPixels = m_xyAxesReversed ? y : x;
    yAxisPixels = m_xyAxesReversed ? x : y;
}

std::string TiPlotObject::GetTranslation(const std::string& text) const
{
    return m_owner ? m_owner->TranslateText(text) : text;
}

PRAVIX_PUBLISH(TiPlotObject, Prop("Name", &TiPlotObject::Name, &TiPlotObject::SetName),
               Prop("Visible", &TiPlotObject::Visible, &TiPlotObject::SetVisible).Default(true),
               Prop("Enabled", &TiPlotObject::Enabled, &TiPlotObject::SetEnabled).Default(true),
               Prop("Layer", &TiPlotObject::Layer, &TiPlotObject::SetLayer).Default(100),
               Prop("PopupEnabled", &TiPlotObject::PopupEnabled, &TiPlotObject::SetPopupEnabled).Default(true),
               Prop("CanFocus", &TiPlotObject::CanFocus, &TiPlotObject::SetCanFocus).Default(true))

// ---------------------------------------------------------------------------------------------
// TiPlotManagerObject

IPlotHost* CheckedPlotCallbacks(IPlotHost* owner, const char* noOwnerMessage, const TNotifyEvent& onChange,
                                const TNotifyEvent& onInsert, const TNotifyEvent& onRemove,
                                const TNotifyEvent& onRename)
{
    // The checks run in order and the first missing piece raises: the owner first, then OnChange,
    // OnInsert, OnRemove and OnRename.
    if (!owner)
        throw Exception(noOwnerMessage);
    if (!onChange)
        throw Exception("OnChange event handler can not be null");
    if (!onInsert)
        throw Exception("OnInsert event handler can not be null");
    if (!onRemove)
        throw Exception("OnRemove event handler can not be null");
    if (!onRename)
        throw Exception("AOnRename event handler can not be null");
    return owner;
}

// The checks run while the base-class argument is evaluated, so a missing owner or handler raises
// before TiPlotObject is built.
TiPlotManagerObject::TiPlotManagerObject(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                         TNotifyEvent onRemove, TNotifyEvent onRename)
    // Copies, not moves: the arguments of one call are evaluated in no fixed order.
    : TiPlotObject(CheckedPlotCallbacks(owner, "Owner must be assigned", onChange, onInsert, onRemove, onRename),
                   onChange, onInsert, onRemove, onRename)
{
}

PRAVIX_PUBLISH(TiPlotManagerObject)

// ---------------------------------------------------------------------------------------------
// TiPlotLayoutObject

TiPlotLayoutObject::TiPlotLayoutObject(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                       TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotManagerObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename))
{
}

// The partner end moves silently so that the span stays at least 1 percent long. A level the
// keeper has still to settle depends on the spans as they were: it is settled first, here and
// in every setter of what decides levels and sides.
void TiPlotLayoutObject::SetStartPercent(double value)
{
    // Settling happens before the NaN check, so even an ignored value settles pending levels.
    Settle();
    if (std::isnan(value))
        return;
    if (value < 0)
        value = 0;
    if (value > 100)
        value = 100;
    // For example, start 50 with stop 50.5 pushes stop to 51; start 99.5 with stop 100 would push
    // stop past 100, so stop stays at 100 and start becomes 99.
    if (m_stopPercent - value < 1) {
        m_stopPercent = value + 1;
        if (m_stopPercent > 100) {
            m_stopPercent = 100;
            value = 99;
        }
    }
    SetDoubleProperty(value, m_startPercent, &TiPlotObject::TriggerChange);
}

void TiPlotLayoutObject::SetStopPercent(double value)
{
    Settle();
    if (std::isnan(value))
        return;
    if (value < 0)
        value = 0;
    if (value > 100)
        value = 100;
    // For example, stop 0.5 with start 0 would pull start to -0.5, so start stays at 0 and stop
    // becomes 1.
    if (value - m_startPercent < 1) {
        m_startPercent = value - 1;
        if (m_startPercent < 0) {
            m_startPercent = 0;
            value = 1;
        }
    }
    SetDoubleProperty(value, m_stopPercent, &TiPlotObject::TriggerChange);
}

void TiPlotLayoutObject::SetStartStopPercent(double start, double stop)
{
    // Neither clamping nor the 1 percent minimum is applied here, and a change is raised even when
    // nothing differs.
    Settle();
    m_startPercent = start;
    m_stopPercent = stop;
    TriggerChange(this);
}

void TiPlotLayoutObject::SetZOrder(int value)
{
    Settle();
    // Z order and orientation decide layout, so they raise a layout change instead of a plain
    // change.
    SetIntegerProperty(value, m_zOrder, &TiPlotObject::TriggerLayoutChange);
}

void TiPlotLayoutObject::SetHorizontal(bool value)
{
    Settle();
    SetBooleanProperty(value, m_horizontal, &TiPlotObject::TriggerLayoutChange);
}

void TiPlotLayoutObject::SetForceStacking(bool value)
{
    SetBooleanProperty(value, m_forceStacking, &TiPlotObject::TriggerLayoutChange);
}

void TiPlotLayoutObject::SetReverseSide(bool value)
{
    SetBooleanProperty(value, m_reverseSide, &TiPlotObject::TriggerChange);
}

// For example, Z order 5 gives "005".
std::string TiPlotLayoutObject::GetZOrderString() const { return ZeroPadded(ZOrder(), 3); }

// The setters keep the start within 0 .. 100; the clamp serves a span set whole, unchecked.
std::string TiPlotLayoutObject::GetStartPercentString() const
{
    return ZeroPadded(RoundClamp(m_startPercent, 0, 100), 3);
}

bool TiPlotLayoutObject::iMouseHitTest(const TiPlotMouseData& mouseData)
{
    // A layout object is hit wherever the point lies in its last draw rectangle.
    return PtInRect(m_drawRect, TPoint{mouseData.X, mouseData.Y});
}

void TiPlotLayoutObject::Loaded()
{
    TiPlotManagerObject::Loaded();
    // After the insert is announced, the layout is told to place the object.
    OnLayoutChange(this);
}

bool TiPlotLayoutObject::GetIsHorz() const { return m_horizontal; }

bool TiPlotLayoutObject::GetIsVert() const { return !m_horizontal; }

int TiPlotLayoutObject::GetRequiredWidth(TCanvas&) { return 0; }

int TiPlotLayoutObject::GetRequiredLengthGaurd(TCanvas&) { return 0; }

std::optional<TPoint> TiPlotLayoutObject::KeyboardPopupCentre() const
{
    // Integer division, cutting toward zero.
    return TPoint{(m_drawRect.Left + m_drawRect.Right) / 2, (m_drawRect.Top + m_drawRect.Bottom) / 2};
}

PRAVIX_PUBLISH(TiPlotLayoutObject,
               Prop("StopPercent", &TiPlotLayoutObject::StopPercent, &TiPlotLayoutObject::SetStopPercent),
               Prop("StartPercent", &TiPlotLayoutObject::StartPercent, &TiPlotLayoutObject::SetStartPercent),
               Prop("ZOrder", &TiPlotLayoutObject::ZOrder, &TiPlotLayoutObject::SetZOrder),
               Prop("Horizontal", &TiPlotLayoutObject::Horizontal, &TiPlotLayoutObject::SetHorizontal))

// ---------------------------------------------------------------------------------------------
// TiPlotButton

TiPlotButton::TiPlotButton(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                           TNotifyEvent onRename)
    : TiPlotObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename))
{
    // Inside this constructor the call resolves to TiPlotButton's own SetEnabled.
    SetEnabled(true);
}

// If a tick is running, DestroyTimer defers freeing the timer until that tick returns.
TiPlotButton::~TiPlotButton() { DestroyTimer(); }

void TiPlotButton::SetDown(bool value)
{
    if (value == m_down)
        return;
    // The repaint request comes before OnDownChange; an unchanged value raises neither.
    m_down = value;
    Invalidate();
    OnDownChange(this);
}

void TiPlotButton::Invalidate() { OnInvalidate(this); }

void TiPlotButton::TimerEvent(TObject*)
{
    // The click handler may free the button (its owner leaves the plot); nothing of the
    // button is touched after that.
    struct TickScope {
        TiPlotButton& button;
        std::weak_ptr<bool> alive;
        ~TickScope()
        {
            if (!alive.expired())
                button.m_insideTimerEvent = false;
        }
    } scope{*this, m_alive};
    // This flag tells DestroyTimer that the running tick belongs to this timer.
    m_insideTimerEvent = true;
    // Only the first tick changes the interval: from 500 ms down to 50 ms.
    if (m_firstRepeat) {
        m_repeatTimer->SetInterval(kRepeatMs);
        m_firstRepeat = false;
    }
    OnClick(this);
    if (!scope.alive.expired())
        Invalidate();
}

void TiPlotButton::DestroyTimer()
{
    if (!m_repeatTimer)
        return;
    // The timer is disabled first so that it fires no further ticks, whichever way it is then
    // freed.
    m_repeatTimer->SetEnabled(false);
    if (m_insideTimerEvent) {
        // The running tick belongs to this timer: free it once the tick has returned.
        std::shared_ptr<TTimer> running(m_repeatTimer.release());
        PostToGui([running] {});
    } else {
        m_repeatTimer.reset();
    }
}

void TiPlotButton::SetEnabled(bool value)
{
    TiPlotObject::SetEnabled(value);
    // Disabling a button also stops any auto-repeat.
    if (!Enabled())
        DestroyTimer();
}

void TiPlotButton::DoMouseLeft(const TiPlotMouseData&)
{
    if (m_autoRepeat) {
        // The timer is made once and reused; each press restarts the 500 ms delay and binds the
        // handler again.
        if (!m_repeatTimer) {
            m_repeatTimer = std::make_unique<TTimer>();
            // A coarse timer may stretch each 50 ms step; a held button must not slow down.
            m_repeatTimer->SetPrecise(true);
        }
        m_repeatTimer->SetInterval(kFirstRepeatMs);
        m_repeatTimer->SetEnabled(true);
        m_repeatTimer->OnTimer = TNotifyEvent::Bind(this, &TiPlotButton::TimerEvent);
        m_firstRepeat = true;
    }
    Invalidate();
}

void TiPlotButton::DoMouseMove(const TiPlotMouseData&) {}

bool TiPlotButton::RepeatTimerPrecise() const { return m_repeatTimer && m_repeatTimer->Precise(); }

void TiPlotButton::DoMouseUp(const TiPlotMouseData& mouseData)
{
    // The button clears the pressed state itself, so a release stops the repeat and repaints
    // before deciding on a click.
    if (!MouseIsDown())
        return;
    SetMouseIsDown(false);
    DestroyTimer();
    Invalidate();
    // Releasing outside the draw rectangle cancels the click.
    if (!PtInRect(m_drawRect, TPoint{mouseData.X, mouseData.Y}))
        return;
    // Grouped buttons raise the group click before the ordinary click.
    if (m_groupIndex != 0)
        OnGroupClick(this);
    OnClick(this);
}

PRAVIX_PUBLISH(TiPlotButton)

bool PlotObjectBelongsTo(const TiPlotObject* object, const TiPlotObject* removed)
{
    // An object belongs to a removed one when it is that object, or a button whose owner object it
    // is; null on either side gives false.
    if (!object || !removed)
        return false;
    if (object == removed)
        return true;
    const auto* button = dynamic_cast<const TiPlotButton*>(object);
    return button && button->OwnerObject() == removed;
}

// ---------------------------------------------------------------------------------------------
// TiMenuItem, TiPlotRectObject

TiMenuItem::TiMenuItem(TComponent* owner) : TMenuItem(owner) {}

PRAVIX_PUBLISH(TiMenuItem)
PRAVIX_PUBLISH(TiPlotRectObject)
