/*
 * The channel takes its points as X,Y pairs, either added by calls or read from two OPC items held
 * by m_opc, where item 0 gives X and item 1 gives Y. After each update of the pair's group,
 * AfterGroupUpdate appends one point from both current values. The published properties route to
 * item 0 or item 1 through m_opc.Set. Settings with no "2" variant go to item 0 only. Drawing and
 * the visible extremes always span every point, from index 0 to the last. The data cursor turns
 * pointer percents into axis values and formats them into the cursor's text.
 */
#include "plot/objects/iXYPlotChannel.h"

#include "components/iOPCItem.h"
#include "components/iOPCManager.h"
#include "plot/core/iPlotMasterManager.h"
#include "plot/objects/iPlotAxis.h"
#include "plot/objects/iPlotDataCursor.h"
#include "plot/objects/iPlotDataView.h"

#include <cmath>
#include <limits>
#include <utility>

TiXYPlotChannel::TiXYPlotChannel(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                                 TNotifyEvent onRename)
    : TiPlotChannelCustom(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename)),
      // Values reach the channel only as pairs, after each update of its private group.
      m_opc([this] { return Owner()->DoIsDesigning(); }, [this](TObject*, const std::string&) { AfterGroupUpdate(); })
{
}

TiXYPlotChannel::~TiXYPlotChannel() = default;

// ---------------------------------------------------------------------------------------------
// Published properties

std::string TiXYPlotChannel::OPCComputerName() const { return m_opc.Read(0).ComputerName(); }
void TiXYPlotChannel::SetOPCComputerName(const std::string& value)
{
    // Item 0 is the X item; the computer, server, update rate and auto-connect of the pair are
    // read from and written to it alone.
    m_opc.Set(0, &TiOPCItem::ComputerName, &TiOPCItem::SetComputerName, value);
}
std::string TiXYPlotChannel::OPCServerName() const { return m_opc.Read(0).ServerName(); }
void TiXYPlotChannel::SetOPCServerName(const std::string& value)
{
    m_opc.Set(0, &TiOPCItem::ServerName, &TiOPCItem::SetServerName, value);
}
std::string TiXYPlotChannel::OPCItemName() const { return m_opc.Read(0).ItemName(); }
void TiXYPlotChannel::SetOPCItemName(const std::string& value)
{
    m_opc.Set(0, &TiOPCItem::ItemName, &TiOPCItem::SetItemName, value);
}
int TiXYPlotChannel::OPCUpdateRate() const { return m_opc.Read(0).UpdateRate(); }
void TiXYPlotChannel::SetOPCUpdateRate(int value)
{
    m_opc.Set(0, &TiOPCItem::UpdateRate, &TiOPCItem::SetUpdateRate, value);
}
double TiXYPlotChannel::OPCScalar() const { return m_opc.Read(0).Scalar(); }
void TiXYPlotChannel::SetOPCScalar(double value) { m_opc.Set(0, &TiOPCItem::Scalar, &TiOPCItem::SetScalar, value); }
double TiXYPlotChannel::OPCOffset() const { return m_opc.Read(0).Offset(); }
void TiXYPlotChannel::SetOPCOffset(double value) { m_opc.Set(0, &TiOPCItem::Offset, &TiOPCItem::SetOffset, value); }
// The "2" properties address item 1, whose value becomes each new point's Y.
double TiXYPlotChannel::OPCScalar2() const { return m_opc.Read(1).Scalar(); }
void TiXYPlotChannel::SetOPCScalar2(double value) { m_opc.Set(1, &TiOPCItem::Scalar, &TiOPCItem::SetScalar, value); }
double TiXYPlotChannel::OPCOffset2() const { return m_opc.Read(1).Offset(); }
void TiXYPlotChannel::SetOPCOffset2(double value) { m_opc.Set(1, &TiOPCItem::Offset, &TiOPCItem::SetOffset, value); }
bool TiXYPlotChannel::OPCAutoConnect() const { return m_opc.Read(0).AutoConnect(); }
void TiXYPlotChannel::SetOPCAutoConnect(bool value)
{
    m_opc.Set(0, &TiOPCItem::AutoConnect, &TiOPCItem::SetAutoConnect, value);
}
std::string TiXYPlotChannel::OPCItem2Name() const { return m_opc.Read(1).ItemName(); }
void TiXYPlotChannel::SetOPCItem2Name(const std::string& value)
{
    m_opc.Set(1, &TiOPCItem::ItemName, &TiOPCItem::SetItemName, value);
}

PRAVIX_PUBLISH(
    TiXYPlotChannel, Prop("OPCComputerName", &TiXYPlotChannel::OPCComputerName, &TiXYPlotChannel::SetOPCComputerName),
    Prop("OPCServerName", &TiXYPlotChannel::OPCServerName, &TiXYPlotChannel::SetOPCServerName),
    Prop("OPCItemName", &TiXYPlotChannel::OPCItemName, &TiXYPlotChannel::SetOPCItemName),
    Prop("OPCUpdateRate", &TiXYPlotChannel::OPCUpdateRate, &TiXYPlotChannel::SetOPCUpdateRate).Default(500),
    Prop("OPCScalar", &TiXYPlotChannel::OPCScalar, &TiXYPlotChannel::SetOPCScalar),
    Prop("OPCOffset", &TiXYPlotChannel::OPCOffset, &TiXYPlotChannel::SetOPCOffset),
    Prop("OPCScalar2", &TiXYPlotChannel::OPCScalar2, &TiXYPlotChannel::SetOPCScalar2),
    Prop("OPCOffset2", &TiXYPlotChannel::OPCOffset2, &TiXYPlotChannel::SetOPCOffset2),
    Prop("OPCAutoConnect", &TiXYPlotChannel::OPCAutoConnect, &TiXYPlotChannel::SetOPCAutoConnect).Default(true),
    Prop("OPCItem2Name", &TiXYPlotChannel::OPCItem2Name, &TiXYPlotChannel::SetOPCItem2Name))

namespace {

// Every XY plot makes its channels of this class.
const bool g_registered = [] {
    // The lambda runs once, during static initialisation of this file; g_registered only keeps its
    // result.
    RegisterXYPlotChannelClass(&CreatePlotObject<TiXYPlotChannel>);
    return true;
}();

}  // namespace

// ---------------------------------------------------------------------------------------------
// Adding points

int TiXYPlotChannel::AddNull()
{
    // The new point is stored at 0,0 with the first flag set; AddEmpty sets the second flag
    // instead. Both return the new point's index, which is the count less one.
    List().Add(0, 0, true, false);
    TriggerChange(this);
    return GetCount() - 1;
}

int TiXYPlotChannel::AddEmpty()
{
    List().Add(0, 0, false, true);
    TriggerChange(this);
    return GetCount() - 1;
}

// ---------------------------------------------------------------------------------------------
// OPC

void TiXYPlotChannel::Loaded()
{
    // The inherited load runs first, so item 0's streamed AutoConnect is in place before it is
    // read.
    inherited::Loaded();
    if (m_opc.Read(0).AutoConnect())
        OPCActivate();
}

void TiXYPlotChannel::OPCActivate()
{
    // At design time the channel never connects, and any existing connection is left as it is.
    if (Owner()->DoIsDesigning())
        return;
    // Both items are stopped before the group name is cleared and the pair is activated again.
    m_opc.DeactivateBoth();
    // The pair's group is the channel's own: a name left from an earlier server would name
    // a group that is gone.
    m_opc.Set(0, &TiOPCItem::GroupName, &TiOPCItem::SetGroupName, std::string());
    m_opc.ActivatePair(this);
}

void TiXYPlotChannel::OPCActivateSuspend()
{
    // The pair connects but its group is held, so no points arrive until OPCUpdateResume.
    OPCActivate();
    OPCUpdateSuspend();
}

void TiXYPlotChannel::OPCDeactivate() { m_opc.DeactivateBoth(); }
// Group 0 is the pair's one group, so suspending or resuming it affects both items.
void TiXYPlotChannel::OPCUpdateSuspend() { m_opc.Manager().GetGroup(0)->Suspend(); }
void TiXYPlotChannel::OPCUpdateResume() { m_opc.Manager().GetGroup(0)->Resume(); }
bool TiXYPlotChannel::GetOPCActive() const { return Item(0).GetActive(); }
bool TiXYPlotChannel::GetOPCQualityGood() const { return Item(0).GetQualityGood(); }

// Each group update adds exactly one point, even when only one of the two values changed.
void TiXYPlotChannel::AfterGroupUpdate() { AddXY(m_opc.Value(0), m_opc.Value(1)); }

// ---------------------------------------------------------------------------------------------
// Drawing

void TiXYPlotChannel::CalcStartXIndex() { SetDrawStartIndex(0); }

// With no points this is -1, which keeps DrawSetup from marking the channel ready.
void TiXYPlotChannel::CalcStopXIndex() { SetDrawStopIndex(GetCount() - 1); }

void TiXYPlotChannel::DrawSetup(TCanvas&)
{
    // Ready is cleared first, so each early return leaves the channel undrawn. For example, with 5
    // points the range becomes 0 to 4 and the channel is ready.
    SetReadyToDraw(false);
    if (!AxesValid() || !Visible() || GetCount() == 0)
        return;
    CalcStartXIndex();
    CalcStopXIndex();
    SetReadyToDraw(DrawStartIndex() != -1 && DrawStopIndex() != -1);
}

void TiXYPlotChannel::Draw(TCanvas& canvas, TColor backGroundColor)
{
    // The connecting lines are drawn before the markers, so the markers sit on top of them.
    DrawWithinAxes(canvas, [&](bool reverse) {
        DrawConnectPoints(canvas, reverse, backGroundColor);
        DrawMarkers(canvas, reverse, backGroundColor);
    });
}

// ---------------------------------------------------------------------------------------------
// Visible extremes

double TiXYPlotChannel::VisibleExtreme(double (TiPlotChannelCustom::*extent)(int), bool maximum)
{
    // The indices are recomputed here because this may run without DrawSetup.
    CalcStartXIndex();
    CalcStopXIndex();
    // This sentinel is returned when nothing qualifies: -1e300 for a maximum and 1e300 for a
    // minimum.
    double result = maximum ? -1e300 : 1e300;
    if (!AxesValid() || !Visible() || DrawStartIndex() < 0 || DrawStopIndex() < 0)
        return result;
    for (int i = DrawStartIndex(); i <= DrawStopIndex(); ++i) {
        if (!GetDataValid(i))
            continue;
        // The member pointer picks each point's extent, for example GetDataXDrawMax for
        // GetVisibleMaxX.
        const double value = (this->*extent)(i);
        result = maximum ? std::max(result, value) : std::min(result, value);
    }
    return result;
}

double TiXYPlotChannel::GetVisibleMaxX() { return VisibleExtreme(&TiPlotChannelCustom::GetDataXDrawMax, true); }
double TiXYPlotChannel::GetVisibleMinX() { return VisibleExtreme(&TiPlotChannelCustom::GetDataXDrawMin, false); }
double TiXYPlotChannel::GetVisibleMaxY() { return VisibleExtreme(&TiPlotChannelCustom::GetDataYDrawMax, true); }
double TiXYPlotChannel::GetVisibleMinY() { return VisibleExtreme(&TiPlotChannelCustom::GetDataYDrawMin, false); }

// ---------------------------------------------------------------------------------------------
// Data cursor

void TiXYPlotChannel::PointerValues(TiPlotAxis& axis, TObject* cursor, double p1, double p2, double& v1, double& v2)
{
    // Pointer positions are percents of the axis. For example, p1 = 25 becomes
    // PercentToPosition(0.25).
    v1 = axis.PercentToPosition(p1 / 100);
    v2 = axis.PercentToPosition(p2 / 100);
    auto* dataCursor = dynamic_cast<TiPlotDataCursor*>(cursor);
    TiPlotDataView* view = dataCursor ? dataCursor->DataView() : nullptr;
    // Without a data view, or for an axis covering its whole side, the plain percent mapping
    // stands.
    if (!view || (axis.StartPercent() == 0 && axis.StopPercent() == 100))
        return;
    // An axis on part of its side maps the data view's percent through the pixels it covers.
    // The pixels run along the axis, across the view when the axes are reversed.
    auto pixelOf = [&](double percent) {
        return axis.GetIsHorz() ? view->PositionPercentToPixelsX(percent) : view->PositionPercentToPixelsY(percent);
    };
    v1 = axis.PixelsToPosition(pixelOf(p1));
    v2 = axis.PixelsToPosition(pixelOf(p2));
}

// Cursors that are not data cursor targets are ignored.
void TiXYPlotChannel::DataCursorUpate(TObject* cursor)
{
    auto* target = dynamic_cast<IPlotDataCursorTarget*>(cursor);
    if (!target)
        return;
    const TiPlotDataCursorStyle style = target->CursorStyle();
    double x = 0;
    double y = 0;
    TiPlotXAxis* xAxis = GetXAxis();
    TiPlotYAxis* yAxis = GetYAxis();
    // Without both axes, x and y stay 0 and are still reported with valid status.
    if (xAxis && yAxis) {
        const double p1 = target->CursorPointer1Position();
        const double p2 = target->CursorPointer2Position();
        double x1, x2, y1, y2;
        PointerValues(*xAxis, cursor, p1, p2, x1, x2);
        PointerValues(*yAxis, cursor, p1, p2, y1, y2);
        switch (style) {
        case ipcsValueXY:  // pointer 1 is the vertical line, pointer 2 the horizontal one
            x = x1;
            y = y2;
            break;
        case ipcsValueX: x = x1; break;
        case ipcsValueY: y = y2; break;
        // The deltas are absolute, so the order of the pointers does not matter.
        case ipcsDeltaX: x = std::fabs(x1 - x2); break;
        case ipcsDeltaY: y = std::fabs(y1 - y2); break;
        case ipcsInverseDeltaX: {
            const double scaler = xAxis->CursorScaler();
            // For example, x1 = 2, x2 = 1.5 and a scaler of 1 give 1/0.5 = 2. Equal pointers or a
            // zero scaler give infinity, which the display text shows as "Infinite" because X >=
            // 1e301.
            x = x1 == x2 || scaler == 0 ? std::numeric_limits<double>::infinity() : std::fabs(1 / (scaler * (x1 - x2)));
            break;
        }
        }
    }
    target->SetCursorData(x, y, ipdpsValid);
    target->SetCursorDisplayText(GetDataCursorDisplayText(style, x, y, ipdpsValid));
}

std::string TiXYPlotChannel::GetDataCursorDisplayText(TiPlotDataCursorStyle Style, double X, double Y,
                                                      TiPlotDataPointStatus Status)
{
    // The cache is reset and filled before any early return, so it always holds the latest
    // request, even when there is no X axis.
    m_cursorCache = {};
    m_cursorCache.X = X;
    m_cursorCache.Y = Y;
    m_cursorCache.Status = Status;
    if (!GetXAxis())
        return GetTranslation("No X-Axis");
    // A Null or Empty status replaces the Y value in the text.
    auto yText = [&]() -> std::string {
        if (!GetYAxis())
            return "No Y-Axis";
        if (Status == ipdpsNull)
            return GetTranslation("Null");
        if (Status == ipdpsEmpty)
            return GetTranslation("Empty");
        return GetYValueText(Y);
    };
    switch (Style) {
    case ipcsValueXY: return GetXValueText(X) + ", " + yText();
    case ipcsValueX:
    case ipcsDeltaX: return GetXValueText(X);
    case ipcsValueY: return yText();
    // DeltaY shows the value whatever the status, unlike the other Y styles.
    case ipcsDeltaY: return GetYAxis() ? GetYValueText(Y) : "No Y-Axis";
    case ipcsInverseDeltaX: return X >= 1e301 ? GetTranslation("Infinite") : GetXValueText(X);
    }
    // A style not listed above yields empty text.
    return {};
}
