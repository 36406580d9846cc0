// The toolkit's up-down: two self-drawn arrow buttons that step the associated edit.

#include "editors/toolkit/iEditorBasicComponents.h"

#include "components/iGPFunctions.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/SystemColors.h"
#include "platform/gui/Timers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Holding a button steps once at the press, again after 500 ms, then every 50 ms.
constexpr int kFirstRepeatMs = 500;
constexpr int kRepeatMs = 50;
const TColor kDisabledArrow = RGB(128, 128, 128);

int Clamp16(int value)
{
    // Min and Max are kept to the signed 16-bit range: SetMax(40000) stores 32767.
    return std::clamp(value, int(std::numeric_limits<std::int16_t>::min()),
                      int(std::numeric_limits<std::int16_t>::max()));
}

// The centre of a rectangle, by integer halving of its sums.
TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

}  // namespace

TiUpDown::TiUpDown(TComponent* owner) : TGraphicControl(owner), m_timer(new TTimer(this))
{
    // The timer runs only while the left button is held on the control.
    m_timer->SetEnabled(false);
    m_timer->OnTimer = TNotifyEvent::Bind(this, &TiUpDown::TimerEvent);
    SetBounds(Left(), Top(), 15, 21);
    // The buttons are laid out from the start size; Resize lays them out again.
    CalcButtons();
}

// The timer is owned and goes with the control's components.
TiUpDown::~TiUpDown() = default;

void TiUpDown::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    m_associate.Notification(component, operation);
}

void TiUpDown::SetMin(int value) { m_min = Clamp16(value); }
void TiUpDown::SetMax(int value) { m_max = Clamp16(value); }

// Without an associated edit the position reads 0.
int TiUpDown::GetPosition() const { return Associate() ? Associate()->GetAsInteger() : 0; }

// With Min and Max both 0 there is no limit; otherwise the value is held to Max first and then
// raised to Min, so a Min above Max wins.
void TiUpDown::SetPosition(int value)
{
    TiComponentEditorEdit* edit = Associate();
    if (!edit)
        return;
    if (m_min != 0 || m_max != 0)
        value = std::max(std::min(value, m_max), m_min);
    // m_withEvent is raised only around Step's call, so user steps go through the edit's event
    // setter while code that sets Position does not.
    if (m_withEvent)
        edit->SetIntegerWithEvent(value);
    else
        edit->SetAsInteger(value);
}

void TiUpDown::SetAsValue(const TiEditorValue& value, const TiEditorTranslate&) { SetAsInteger(int(value.Ord)); }

TiEditorValue TiUpDown::GetAsValue(TTypeKind, const TiEditorTranslate&) const
{
    return TiEditorValue::OfOrdinal(GetAsInteger());
}

TNotifyEvent& TiUpDown::CommitEvent()
{
    // Commits go through the associated edit's OnUpdate, so the edit must be set before the
    // up-down is wired; without one this throws.
    if (!Associate())
        throw Exception("The up-down " + Name() + " commits through an edit and has none");
    return Associate()->OnUpdate;
}

void TiUpDown::Enable()
{
    // Enabling, disabling and disabling without clearing all carry over to the associated edit.
    SetEnabled(true);
    if (Associate())
        Associate()->Enable();
    Invalidate();
}

void TiUpDown::Disable()
{
    SetEnabled(false);
    if (Associate())
        Associate()->Disable();
    Invalidate();
}

void TiUpDown::DisableNoClear()
{
    SetEnabled(false);
    if (Associate())
        Associate()->DisableNoClear();
    Invalidate();
}

void TiUpDown::CalcButtons()
{
    const int w = Width();
    const int h = Height();
    // Height 21 gives half 10: up spans 0 to 10 and down 11 to 21, with a gap between them.
    const int half = (h - 1) / 2;
    m_upRect = {0, 0, w, half};
    m_downRect = {0, h - half, w, h};
    const TPoint at{m_lastX, m_lastY};
    // The pressed flags come from the held state and the last mouse position, so a move off a held
    // button lifts it and a move back presses it again.
    m_upPressed = m_mouseDown && PtInRect(m_upRect, at);
    m_downPressed = m_mouseDown && PtInRect(m_downRect, at);
}

void TiUpDown::Resize()
{
    TGraphicControl::Resize();
    CalcButtons();
}

// A step needs a button that shows pressed: a press between the buttons, or a held button
// the mouse slid off, steps nothing (the repeat goes on, and steps again when it is back).
void TiUpDown::Step()
{
    if (!m_upPressed && !m_downPressed)
        return;
    const long long position = GetPosition();
    // Summed in long long, so a step past the int range clamps instead of overflowing: position
    // INT_MAX plus 1 stays INT_MAX; SetPosition then applies Min and Max.
    const long long step = m_upPressed ? m_increment : -static_cast<long long>(m_increment);
    const long long next = std::clamp(position + step, static_cast<long long>(std::numeric_limits<int>::min()),
                                      static_cast<long long>(std::numeric_limits<int>::max()));
    TScopedFlag withEvent(m_withEvent);
    SetPosition(int(next));
}

void TiUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    // Only the left button on an enabled control starts stepping.
    if (button != mbLeft || !Enabled())
        return;
    m_lastX = x;
    m_lastY = y;
    m_mouseDown = true;
    CalcButtons();
    m_timer->SetInterval(kFirstRepeatMs);
    m_timer->SetEnabled(true);
    m_firstTick = true;
    // The first step comes at the press itself, before any tick.
    Step();
    Invalidate();
}

void TiUpDown::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    // The position is tracked even with no button held, so CalcButtons has it at the next press.
    m_lastX = x;
    m_lastY = y;
    if (!m_mouseDown)
        return;
    CalcButtons();
    Invalidate();
}

void TiUpDown::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseUp(button, shift, x, y);
    // Other buttons, or a release with no press, leave the stepping running as it is.
    if (!m_mouseDown || button != mbLeft)
        return;
    m_mouseDown = false;
    m_timer->SetEnabled(false);
    CalcButtons();
    Invalidate();
}

void TiUpDown::TimerEvent(TObject*)
{
    // The first tick, 500 ms after the press, switches the timer to the 50 ms repeat.
    if (m_firstTick) {
        m_timer->SetInterval(kRepeatMs);
        m_firstTick = false;
    }
    Step();
}

void TiUpDown::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(ClientRect());
    iDrawEdge(canvas, m_upRect, m_upPressed ? idesSunken : idesRaised);
    iDrawEdge(canvas, m_downRect, m_downPressed ? idesSunken : idesRaised);
    DrawArrow(m_upRect, true);
    DrawArrow(m_downRect, false);
}

void TiUpDown::DrawArrow(const TRect& button, bool up)
{
    TCanvas& canvas = *Canvas();
    const TColor colour = Enabled() ? clBlack : kDisabledArrow;
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetColor(colour);
    canvas.Brush().SetColor(colour);
    // The arrow scales with the smaller of half the height and the width: the default 15 by 21
    // gives s = min(10, 15) / 7 = 1.
    const int s = std::min(Height() / 2, Width()) / 7;
    const TPoint c = Centre(button);
    if (up)
        canvas.Polygon({{c.X - 2 * s, c.Y + s}, {c.X, c.Y - s}, {c.X + 2 * s, c.Y + s}});
    else
        canvas.Polygon({{c.X - 2 * s, c.Y - s}, {c.X + 2 * s, c.Y - s}, {c.X, c.Y + s}});
}

PRAVIX_PUBLISH(TiUpDown, Redeclare("Width").Default(15), Redeclare("Height").Default(21),
               Prop("Associate", &TiUpDown::Associate, &TiUpDown::SetAssociate),
               Prop("Min", &TiUpDown::Min, &TiUpDown::SetMin).Default(0),
               Prop("Max", &TiUpDown::Max, &TiUpDown::SetMax).Default(100),
               Prop("Increment", &TiUpDown::Increment, &TiUpDown::SetIncrement).Default(1))
