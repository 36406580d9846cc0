/*
 * Builds and runs the plot's toolbar: TiPlotToolBar owns a row of TiPlotToolBarButton entries,
 * fourteen buttons and five spacers, and one image list that they all draw from. A click on an
 * entry goes through ClickEntry to a member action, which RunAction wraps in the host's
 * before-click and click events; the actions reach the plot only through IPlotHost calls. Each
 * Draw first brings spacer visibility and the Resume and Pause enabled state up to date with
 * change notices held back, then lays out the visible entries left to right and paints them.
 * Button bitmaps are loaded by name on first draw and loaded again after a switch between large
 * and small images.
 */
#include "plot/objects/iPlotToolBar.h"

#include "components/iGPFunctions.h"
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageList.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Scoped.h"
#include "platform/gui/Application.h"
#include "plot/core/iPlotManagers.h"
#include "plot/objects/iPlotAxis.h"

#include <cmath>
#include <exception>

namespace {

// Each image is centred in its button, so a 24-pixel image in a 30-pixel button leaves 3 pixels on
// each side, and a 16-pixel image in a 22-pixel button does the same.
constexpr int kLargeButtonSize = 30;
constexpr int kSmallButtonSize = 22;
constexpr int kLargeImageSize = 24;
constexpr int kSmallImageSize = 16;
constexpr int kSpacerWidth = 10;
// Room around the row of buttons, on every side.
constexpr int kBarMargin = 3;
// The face of a pressed button: white less $101010.
constexpr TColor kPressedFace = 0xEFEFEF;
// An image index meaning the bitmap was looked for and there is none: not looked for again
// until the image set changes.
constexpr int kNoImage = -2;

// The bitmap of each button, in the order of the button types; small ones add "SMALL".
constexpr const char* kImageNames[] = {"AUTO",   "PAUSE",  "SCROLL",     "ZOOM", "SELECT", "SCROLLBOX", "ZOOMOUT",
                                       "ZOOMIN", "CURSOR", "PROPERTIES", "COPY", "SAVE",   "PRINTER",   "PREVIEW"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TiPlotToolBarButton

TiPlotToolBarButton::TiPlotToolBarButton(IPlotHost* owner, TiPlotToolBar* toolBar)
    : TiPlotButton(owner, nullptr, nullptr, nullptr, nullptr), m_toolBar(toolBar)
{
    SetOwnerObject(toolBar);
}

// A resource that is missing or broken gives a button without a picture, once: painting must
// neither raise nor look for it again at every frame.
void TiPlotToolBarButton::LoadImage()
{
    // Marking first means every early return below leaves the no-image mark, and Draw only calls
    // LoadImage while the index is -1.
    m_imageIndex = kNoImage;
    if (!m_imageList)
        return;
    TBitmap bitmap;
    try {
        bitmap.LoadFromResourceName(m_imageName);
    } catch (const Exception&) {
        return;
    }
    // A bitmap whose size differs from the list's is refused, for example a 24x24 bitmap once the
    // list has been set to 16x16 for small buttons.
    if (bitmap.GetWidth() != m_imageList->GetWidth() || bitmap.GetHeight() != m_imageList->GetHeight())
        return;
    // The index that Add returns becomes the button's image index, which Draw uses from then on.
    m_imageIndex = m_imageList->Add(bitmap, clTeal);
}

// Two three-point lines on the rectangle less its last column and row.
void TiPlotToolBarButton::DrawFlatEdge(TCanvas& canvas, bool raised) const
{
    // For a rectangle from 3 to 33, the lines run along columns 3 and 32, so the edge stays inside
    // the last pixel.
    const TRect r = GetDrawRect();
    const int right = r.Right - 1, bottom = r.Bottom - 1;
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    // Raised puts the highlight on the top-left and the shadow on the bottom-right; sunken swaps
    // the two colours.
    canvas.Pen().SetColor(raised ? clBtnHighlight : clBtnShadow);
    canvas.Polyline({{r.Left, bottom}, {r.Left, r.Top}, {right, r.Top}});
    canvas.Pen().SetColor(raised ? clBtnShadow : clBtnHighlight);
    canvas.Polyline({{right, r.Top}, {right, bottom}, {r.Left, bottom}});
}

void TiPlotToolBarButton::Draw(TCanvas& canvas, TColor)
{
    // Spacers only take up room in the row, so they have nothing to paint.
    if (m_spacer)
        return;
    // Only the not-yet-loaded mark -1 triggers a load; kNoImage (-2) stops any retry until
    // SetupImages resets the index.
    if (m_imageIndex == -1 && !m_imageName.empty())
        LoadImage();
    const TRect r = GetDrawRect();
    const int imageWidth = m_imageList ? m_imageList->GetWidth() : 0;
    const int imageHeight = m_imageList ? m_imageList->GetHeight() : 0;
    // Centres the image: a 30-pixel button at Left 3 with a 24-pixel image gives x = 3 + 15 - 12 =
    // 6.
    int x = r.Left + r.Width() / 2 - imageWidth / 2;
    int y = r.Top + r.Height() / 2 - imageHeight / 2;
    // A button shows as pressed while the mouse is held on it or while its Down flag is latched,
    // as for a toggled Cursor.
    const bool pressed = MouseIsDown() || Down();
    const auto fillPressedFace = [&] {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(kPressedFace);
        canvas.FillRect(r);
    };
    if (m_flat) {
        // A pressed flat button under the mouse keeps the bar's face; it gets the pressed fill
        // only when the mouse is elsewhere.
        if (pressed && !m_mouseOver)
            fillPressedFace();
        // A disabled flat button draws no edge at all, whether pressed or hovered.
        if (Enabled()) {
            if (pressed) {
                DrawFlatEdge(canvas, false);
                // The image moves one pixel right and down while pressed, in both the flat and the
                // framed style.
                ++x;
                ++y;
            } else if (m_mouseOver) {
                DrawFlatEdge(canvas, true);
            }
        }
    } else if (pressed) {
        fillPressedFace();
        iDrawEdge(canvas, r, idesSunken);
        ++x;
        ++y;
    } else {
        iDrawEdge(canvas, r, idesRaised);
    }
    // Both -1 and kNoImage fail this test, so a button whose bitmap did not load draws only its
    // edge.
    if (m_imageList && m_imageIndex >= 0)
        m_imageList->Draw(canvas, x, y, m_imageIndex, Enabled());
}

void TiPlotToolBarButton::iMouseMove(TiHintData& hintData, TShiftState shift, int x, int y, int screenX, int screenY,
                                     bool doubleClick)
{
    TiPlotButton::iMouseMove(hintData, shift, x, y, screenX, screenY, doubleClick);
    // Only flat buttons change their look on hover, so only they ask for a repaint on every move.
    m_mouseOver = true;
    if (m_flat)
        TriggerChange(this);
}

void TiPlotToolBarButton::DoMouseNotOver()
{
    TiPlotButton::DoMouseNotOver();
    m_mouseOver = false;
    // A change is announced whether or not the button is flat.
    TriggerChange(this);
}

void TiPlotToolBarButton::DoMouseHint(const TiPlotMouseData&, TiHintData& hintData)
{
    hintData.Text = GetTranslation(m_hint);
    // The hint appears 3 pixels below the button, aligned with its left edge; the host may rewrite
    // the translated text through DoToolBarCustomizeHint.
    hintData.Top = GetDrawRect().Bottom + 3;
    hintData.Left = GetDrawRect().Left;
    Owner()->DoToolBarCustomizeHint(m_toolBar, hintData.Text);
}

PRAVIX_PUBLISH(TiPlotToolBarButton)

// ---------------------------------------------------------------------------------------------
// TiPlotToolBar: construction and entries

TiPlotToolBar::TiPlotToolBar(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                             TNotifyEvent onRename)
    : TiPlotLayoutObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename)),
      m_imageList(std::make_unique<TImageList>(kLargeImageSize, kLargeImageSize))
{
    // The entries below are added in display order; Draw lays them out in exactly this sequence.
    SetHorizontal(true);
    using T = TiPlotToolBar;
    // The group number pairs buttons for GroupClick: Scroll and Zoom share 2, Select and Zoom Box
    // share -1, and Cursor has -2 to itself.
    m_resume = AddEntry("Resume All (Tracking)", 0, "AUTO", &T::ResumeClick);
    m_pause = AddEntry("Pause All (Tracking)", 0, "PAUSE", &T::PauseClick);
    m_spacer1 = AddSpacer();
    m_scroll = AddEntry("Scroll (Axes)", 2, "SCROLL", &T::AxesModeScrollClick);
    m_zoom = AddEntry("Zoom (Axes)", 2, "ZOOM", &T::AxesModeZoomClick);
    m_spacer2 = AddSpacer();
    m_zoomOut = AddEntry("Zoom Out All Axes", 0, "ZOOMOUT", &T::ZoomOutClick);
    m_zoomIn = AddEntry("Zoom In All Axes", 0, "ZOOMIN", &T::ZoomInClick);
    m_spacer3 = AddSpacer();
    // Select and Zoom Box exclude each other; Cursor toggles alone.
    m_select = AddEntry("Select", -1, "SELECT", &T::SelectClick);
    m_zoomBox = AddEntry("Zoom Box", -1, "SCROLLBOX", &T::ZoomBoxClick);
    m_cursor = AddEntry("Cursor", -2, "CURSOR", &T::CursorClick);
    m_spacer4 = AddSpacer();
    m_edit = AddEntry("Properties", 0, "PROPERTIES", &T::EditClick);
    m_spacer5 = AddSpacer();
    m_copy = AddEntry("Copy to Clipboard", 0, "COPY", &T::CopyClick);
    m_save = AddEntry("Save to File", 0, "SAVE", &T::SaveClick);
    m_print = AddEntry("Print", 0, "PRINTER", &T::PrintClick);
    m_preview = AddEntry("Preview", 0, "PREVIEW", &T::PreviewClick);

    // Scroll starts as the pressed one of its pair.
    m_scroll->SetDown(true);
    // The Down-change handlers are bound only after Scroll's SetDown above, and only on the three
    // toggling buttons.
    m_cursor->OnDownChange = TNotifyEvent::Bind(this, &T::CursorDownChange);
    m_zoomBox->OnDownChange = TNotifyEvent::Bind(this, &T::ZoomBoxDownChange);
    m_select->OnDownChange = TNotifyEvent::Bind(this, &T::SelectDownChange);
    // Select and Preview start hidden, which matches their published Default(false).
    m_select->SetVisible(false);
    m_preview->SetVisible(false);
    // Sets each button's image name and sizes the list to 24x24 before the first draw.
    SetupLargeImages();
}

TiPlotToolBar::~TiPlotToolBar() = default;

TiPlotToolBarButton* TiPlotToolBar::AddEntry(const std::string& hint, int group, const std::string& imageName,
                                             TAction action)
{
    // The vector owns every entry; the raw pointer returned below stays valid when the vector
    // grows, since only the unique_ptrs move.
    auto button = std::make_unique<TiPlotToolBarButton>(Owner(), this);
    button->OnInvalidate = TNotifyEvent::Bind(this, &TiPlotToolBar::ButtonInvalidate);
    // Every click is routed through ClickEntry, so a failing action is reported instead of
    // escaping the mouse handler.
    button->OnClick = [this, action](TObject* sender) { ClickEntry(action, sender); };
    button->OnGroupClick = TNotifyEvent::Bind(this, &TiPlotToolBar::GroupClick);
    button->OnChange = TNotifyEvent::Bind(this, &TiPlotToolBar::EntryChange);
    button->SetHint(hint);
    button->SetGroupIndex(group);
    button->SetVisible(true);
    button->SetImageList(m_imageList.get());
    // -1 defers loading the bitmap to the first Draw.
    button->SetImageIndex(-1);
    button->SetImageName(imageName);
    m_entries.push_back(std::move(button));
    return m_entries.back().get();
}

TiPlotToolBarButton* TiPlotToolBar::AddSpacer()
{
    // A spacer gets no handlers, hint or image list, because its Draw returns at once.
    auto spacer = std::make_unique<TiPlotToolBarButton>(Owner(), this);
    spacer->SetSpacer(true);
    spacer->SetVisible(true);
    m_entries.push_back(std::move(spacer));
    return m_entries.back().get();
}

TiPlotToolBarButton* TiPlotToolBar::GetButton(TiPlotToolBarButtonType type) const
{
    // The order must match TiPlotToolBarButtonType and kImageNames; type must lie between
    // iptbbtResume and iptbbtPreview.
    TiPlotToolBarButton* const buttons[] = {m_resume, m_pause,  m_scroll, m_zoom, m_select, m_zoomBox, m_zoomOut,
                                            m_zoomIn, m_cursor, m_edit,   m_copy, m_save,   m_print,   m_preview};
    return buttons[type];
}

void TiPlotToolBar::SetupImages(bool small)
{
    // The type value indexes kImageNames directly, so Zoom becomes "SMALLZOOM" when small and
    // "ZOOM" when large.
    const std::string prefix = small ? "SMALL" : "";
    for (int type = iptbbtResume; type <= iptbbtPreview; ++type)
        GetButton(TiPlotToolBarButtonType(type))->SetImageName(prefix + kImageNames[type]);
    // Clearing the list invalidates every index it handed out, so each entry is reset to -1 and
    // reloads at the new size on its next draw.
    m_imageList->Clear();
    const int size = small ? kSmallImageSize : kLargeImageSize;
    m_imageList->SetSize(size, size);
    for (const auto& entry : m_entries)
        entry->SetImageIndex(-1);
}

void TiPlotToolBar::SetupLargeImages() { SetupImages(false); }

void TiPlotToolBar::SetupSmallImages() { SetupImages(true); }

// Any button's invalidation asks for an immediate repaint of the whole toolbar.
void TiPlotToolBar::ButtonInvalidate(TObject*) { TriggerInvalidateNow(this); }

void TiPlotToolBar::EntryChange(TObject*)
{
    // Changes made while Draw refreshes the entries are not passed on.
    if (!m_refreshingEntries)
        TriggerChange(this);
}

void TiPlotToolBar::GroupClick(TObject* sender)
{
    // Senders other than toolbar buttons are ignored.
    const auto* clicked = dynamic_cast<TiPlotToolBarButton*>(sender);
    if (!clicked)
        return;
    for (const auto& entry : m_entries)
        if (entry.get() != clicked && entry->GroupIndex() == clicked->GroupIndex())
            entry->SetDown(false);
}

// ---------------------------------------------------------------------------------------------
// Properties

bool TiPlotToolBar::ShowResumeButton() const { return m_resume->Visible(); }
void TiPlotToolBar::SetShowResumeButton(bool value) { m_resume->SetVisible(value); }
bool TiPlotToolBar::ShowPauseButton() const { return m_pause->Visible(); }
void TiPlotToolBar::SetShowPauseButton(bool value) { m_pause->SetVisible(value); }
// The pair is always shown or hidden together, so Scroll alone answers for both.
bool TiPlotToolBar::ShowAxesModeButtons() const { return m_scroll->Visible(); }
void TiPlotToolBar::SetShowAxesModeButtons(bool value)
{
    m_scroll->SetVisible(value);
    m_zoom->SetVisible(value);
}
// Zoom In answers for the Zoom Out and Zoom In pair, which its setter keeps equal.
bool TiPlotToolBar::ShowZoomInOutButtons() const { return m_zoomIn->Visible(); }
void TiPlotToolBar::SetShowZoomInOutButtons(bool value)
{
    m_zoomOut->SetVisible(value);
    m_zoomIn->SetVisible(value);
}
bool TiPlotToolBar::ShowSelectButton() const { return m_select->Visible(); }
void TiPlotToolBar::SetShowSelectButton(bool value) { m_select->SetVisible(value); }
bool TiPlotToolBar::ShowZoomBoxButton() const { return m_zoomBox->Visible(); }
void TiPlotToolBar::SetShowZoomBoxButton(bool value) { m_zoomBox->SetVisible(value); }
bool TiPlotToolBar::ShowCursorButton() const { return m_cursor->Visible(); }
void TiPlotToolBar::SetShowCursorButton(bool value) { m_cursor->SetVisible(value); }
bool TiPlotToolBar::ShowEditButton() const { return m_edit->Visible(); }
void TiPlotToolBar::SetShowEditButton(bool value) { m_edit->SetVisible(value); }
bool TiPlotToolBar::ShowCopyButton() const { return m_copy->Visible(); }
void TiPlotToolBar::SetShowCopyButton(bool value) { m_copy->SetVisible(value); }
bool TiPlotToolBar::ShowSaveButton() const { return m_save->Visible(); }
void TiPlotToolBar::SetShowSaveButton(bool value) { m_save->SetVisible(value); }
bool TiPlotToolBar::ShowPrintButton() const { return m_print->Visible(); }
void TiPlotToolBar::SetShowPrintButton(bool value) { m_print->SetVisible(value); }
bool TiPlotToolBar::ShowPreviewButton() const { return m_preview->Visible(); }
void TiPlotToolBar::SetShowPreviewButton(bool value) { m_preview->SetVisible(value); }

void TiPlotToolBar::SetZoomInOutFactor(double value)
{
    // Below 1 Zoom Out would zoom in; NaN would make every later zoom raise.
    if (!(value >= 1.0))
        value = 1.0;
    // 0.5 and NaN both fail the test above and are stored as 1.0.
    SetDoubleProperty(value, m_zoomInOutFactor, &TiPlotObject::TriggerChange);
}

void TiPlotToolBar::SetFlatBorder(bool value) { SetBooleanProperty(value, m_flatBorder, &TiPlotObject::TriggerChange); }

void TiPlotToolBar::SetFlatButtons(bool value)
{
    // Returning early on an unchanged value avoids a needless change notice.
    if (value == m_flatButtons)
        return;
    m_flatButtons = value;
    // Spacers are set flat as well; this is harmless, since they draw nothing.
    for (const auto& entry : m_entries)
        entry->SetFlat(value);
    TriggerChange(this);
}

void TiPlotToolBar::SetSmallButtons(bool value)
{
    if (value == m_smallButtons)
        return;
    m_smallButtons = value;
    // Swaps the image names and resizes the list; the button size follows m_smallButtons at the
    // next Draw.
    SetupImages(value);
    TriggerChange(this);
}

// ---------------------------------------------------------------------------------------------
// State

bool TiPlotToolBar::GetCursorActive() const { return m_cursor->Down(); }

// Each of these reads the Down flag of its button, which is the only state the toolbar keeps for
// these modes.
bool TiPlotToolBar::GetZoomBoxActive() const { return m_zoomBox->Down(); }

bool TiPlotToolBar::GetSelectActive() const { return m_select->Down(); }

void TiPlotToolBar::TurnOffCursor() { m_cursor->SetDown(false); }

// ---------------------------------------------------------------------------------------------
// Actions

std::vector<TiPlotAxis*> TiPlotToolBar::AllAxes() const
{
    // X axes come first, then Y axes; the list is rebuilt on each call, so it reflects axes added
    // or removed since the last one.
    std::vector<TiPlotAxis*> axes;
    for (int i = 0; i < Owner()->XAxisCount(); ++i)
        axes.push_back(Owner()->GetXAxis(i));
    for (int i = 0; i < Owner()->YAxisCount(); ++i)
        axes.push_back(Owner()->GetYAxis(i));
    return axes;
}

// A click ends here, with what the action raised: the control drops what its mouse handlers
// raise, and an action that failed (a save that wrote nothing, a print or copy that stopped)
// must not pass for one that did. The actions only raise, so one that runs another (Zoom In
// pauses first) fails with one message, and a program that runs them through DoButtonClick...
// reports the failure itself.
void TiPlotToolBar::ClickEntry(TAction action, TObject* sender)
{
    // Calls the member bound in AddEntry, with the clicked button as sender.
    try {
        (this->*action)(sender);
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}

template <typename Action>
void TiPlotToolBar::RunAction(TiPlotToolBarButtonType type, const Action& action, bool clickEvent)
{
    // A before-click handler vetoes the action by setting cancel to true; it starts as false.
    bool cancel = false;
    Owner()->DoToolBarButtonBeforeClick(this, type, cancel);
    if (cancel)
        return;
    action();  // a failure raises past the click event: the action was not done
    if (clickEvent)
        Owner()->DoToolBarButtonClick(this, type);
}

void TiPlotToolBar::ResumeClick(TObject*)
{
    RunAction(iptbbtResume, [this] {
        // Releases Cursor and Select through their own actions, each with its own before-click and
        // click events, and only when they are down, since those actions toggle.
        if (m_cursor->Down())
            DoButtonClickCursor();
        if (m_select->Down())
            DoButtonClickSelect();
        for (TiPlotObject* object : Owner()->GetAllObjects())
            object->SetUserSelected(false);
        Owner()->EnableAllTracking();
    });
}

void TiPlotToolBar::PauseClick(TObject*)
{
    RunAction(iptbbtPause, [this] { Owner()->DisableAllTracking(); });
}

void TiPlotToolBar::AxesModeScrollClick(TObject*)
{
    RunAction(iptbbtScrollAxesMode, [this] {
        // Both flags are set explicitly, so a call through DoButtonClickScrollAxesMode leaves the
        // pair in the same state a click would.
        m_scroll->SetDown(true);
        m_zoom->SetDown(false);
        for (TiPlotAxis* axis : AllAxes())
            axis->SetMode(ipamScroll);
    });
}

void TiPlotToolBar::AxesModeZoomClick(TObject*)
{
    RunAction(iptbbtZoomAxesMode, [this] {
        m_zoom->SetDown(true);
        m_scroll->SetDown(false);
        for (TiPlotAxis* axis : AllAxes())
            axis->SetMode(ipamZoom);
    });
}

// A log axis zooms by decades whatever the factor: one out, one in.
void TiPlotToolBar::ZoomOutClick(TObject*)
{
    RunAction(iptbbtZoomOut, [this] {
        // Tracking is paused first through the Pause action, which runs its own events; a veto
        // there does not stop the zoom.
        DoButtonClickPause();
        for (TiPlotAxis* axis : AllAxes())
            axis->Zoom(axis->ScaleType() == ipstLog10 ? 1.0 : m_zoomInOutFactor);
    });
}

void TiPlotToolBar::ZoomInClick(TObject*)
{
    RunAction(iptbbtZoomIn, [this] {
        DoButtonClickPause();
        for (TiPlotAxis* axis : AllAxes())
            axis->Zoom(axis->ScaleType() == ipstLog10 ? -1.0 : 1.0 / m_zoomInOutFactor);
    });
}

void TiPlotToolBar::SelectClick(TObject*)
{
    RunAction(iptbbtSelect, [this] {
        // Toggles Select and releases Zoom Box, keeping the two exclusive even when called
        // directly, without GroupClick.
        m_select->SetDown(!m_select->Down());
        m_zoomBox->SetDown(false);
    });
}

void TiPlotToolBar::ZoomBoxClick(TObject*)
{
    RunAction(iptbbtZoomBox, [this] {
        // The mirror of SelectClick: Select is released and Zoom Box is toggled.
        m_select->SetDown(false);
        m_zoomBox->SetDown(!m_zoomBox->Down());
    });
}

void TiPlotToolBar::CursorClick(TObject*)
{
    // Toggling Down fires CursorDownChange through the handler bound in the constructor.
    RunAction(iptbbtCursor, [this] { m_cursor->SetDown(!m_cursor->Down()); });
}

// The editor reports its own changes; no click event follows it.
void TiPlotToolBar::EditClick(TObject*)
{
    RunAction(
        iptbbtEdit, [this] { Owner()->EditProperties(); }, false);
}

void TiPlotToolBar::CopyClick(TObject*)
{
    RunAction(iptbbtCopy, [this] { Owner()->CopyToClipBoard(); });
}

void TiPlotToolBar::SaveClick(TObject*)
{
    RunAction(iptbbtSave, [this] { Owner()->Save(); });
}

void TiPlotToolBar::PrintClick(TObject*)
{
    RunAction(iptbbtPrint, [this] { Owner()->PrintChart(); });
}

void TiPlotToolBar::PreviewClick(TObject*)
{
    RunAction(iptbbtPreview, [this] { Owner()->PreviewChart(); });
}

void TiPlotToolBar::CursorDownChange(TObject*)
{
    IPlotHost* plot = Owner();
    // Every data cursor is shown or hidden to match the button.
    const bool down = m_cursor->Down();
    for (int i = 0; i < plot->DataCursorCount(); ++i)
        plot->GetDataCursorObject(i)->SetVisible(down);
    if (!down)
        return;
    // On press, tracking stops and the first data cursor, if there is one, becomes the selected
    // one.
    plot->DisableAllTracking();
    if (plot->DataCursorCount() > 0)
        plot->GetDataCursorObject(0)->SetUserSelected(true);
}

void TiPlotToolBar::ZoomBoxDownChange(TObject*) {}

void TiPlotToolBar::SelectDownChange(TObject*)
{
    // Entering select mode also stops tracking; leaving it only clears the mode.
    if (m_select->Down()) {
        Owner()->DisableAllTracking();
        Owner()->SetSelectModeActive(true);
    } else {
        Owner()->SetSelectModeActive(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Plot-object operations

void TiPlotToolBar::NotificationSetFocus(TObject* sender)
{
    TiPlotLayoutObject::NotificationSetFocus(sender);
    // When another object that is user-selected takes focus, the toolbar drops its own selection.
    const auto* other = dynamic_cast<TiPlotObject*>(sender);
    if (other && other != this && other->UserSelected())
        SetUserSelected(false);
}

void TiPlotToolBar::UpdateSpacers()
{
    // Each spacer shows only if a button in the group it follows is visible; hiding Resume and
    // Pause hides spacer1, so the row does not start with a gap.
    m_spacer1->SetVisible(m_resume->Visible() || m_pause->Visible());
    m_spacer2->SetVisible(m_scroll->Visible() || m_zoom->Visible());
    m_spacer3->SetVisible(m_zoomIn->Visible() || m_zoomOut->Visible());
    m_spacer4->SetVisible(m_select->Visible() || m_zoomBox->Visible() || m_cursor->Visible());
    m_spacer5->SetVisible(m_edit->Visible());
}

void TiPlotToolBar::UpdateResumePauseButtons()
{
    // With one axis tracking and one not, both buttons are enabled; with no axes at all, both are
    // disabled.
    bool anyOff = false, anyOn = false;
    for (TiPlotAxis* axis : AllAxes())
        (axis->TrackingEnabled() ? anyOn : anyOff) = true;
    m_resume->SetEnabled(anyOff);
    m_pause->SetEnabled(anyOn);
}

void TiPlotToolBar::Draw(TCanvas& canvas, TColor backGroundColor)
{
    // The base object draws first; nothing of the toolbar is painted when it is hidden.
    TiPlotLayoutObject::Draw(canvas, backGroundColor);
    if (!Visible())
        return;
    const int buttonSize = m_smallButtons ? kSmallButtonSize : kLargeButtonSize;
    {
        // What the draw brings up to date is no change of the toolbar's: what moved it (an axis's
        // tracking, a button shown or hidden) announced itself and asked for this paint, and a
        // paint announces nothing.
        const TScopedFlag refreshing(m_refreshingEntries);
        // Both updates must run before the layout loop, which reads each entry's Visible flag.
        UpdateSpacers();
        UpdateResumePauseButtons();
    }
    const TRect bar = GetDrawRect();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    canvas.Pen().SetWidth(1);
    canvas.FillRect({bar.Left, bar.Top, bar.Right + 1, bar.Bottom});
    if (!m_flatBorder)
        iDrawEdge(canvas, bar, idesRaised);
    // One row from the left edge, also on a bar placed along a side.
    int x = bar.Left + kBarMargin;
    // With large buttons, Resume spans Left+3 to 33, Pause 33 to 63, spacer1 63 to 73 and Scroll
    // 73 to 103; hidden entries take no room.
    for (const auto& entry : m_entries) {
        if (!entry->Visible())
            continue;
        const int width = entry->Spacer() ? kSpacerWidth : buttonSize;
        // Every entry is as tall as a button and starts kBarMargin below the bar's top; hidden
        // entries keep their old rectangle.
        entry->SetDrawRect({x, bar.Top + kBarMargin, x + width, bar.Top + kBarMargin + buttonSize});
        entry->Draw(canvas, backGroundColor);
        x += width;
    }
}

TiPlotObject* TiPlotToolBar::GetMouseObject(int x, int y)
{
    for (const auto& entry : m_entries) {
        // Checking Visible here means hidden entries, whose old rectangles were not updated, are
        // never hit.
        if (entry->Visible() && PtInRect(entry->GetDrawRect(), TPoint{x, y})) {
            // The first visible entry under the point is recorded and returned; otherwise the base
            // class decides.
            SetMouseObject(entry.get());
            return entry.get();
        }
    }
    return TiPlotLayoutObject::GetMouseObject(x, y);
}

void TiPlotToolBar::AddMenuItems(TPopupMenu* popupMenu)
{
    TiPlotLayoutObject::AddMenuItems(popupMenu);
    // Adds the shared edit items after the base menu items.
    AddEditMenuItems(popupMenu);
}

int TiPlotToolBar::GetRequiredWidth(TCanvas&)
{
    // One button plus the margin on both sides: 30 + 6 = 36, or 22 + 6 = 28 with small buttons.
    return (m_smallButtons ? kSmallButtonSize : kLargeButtonSize) + 2 * kBarMargin;
}

// The defaults match the constructor's state: only Select and Preview are hidden, and
// ZoomInOutFactor is published without a default.
PRAVIX_PUBLISH(
    TiPlotToolBar,
    Prop("ShowResumeButton", &TiPlotToolBar::ShowResumeButton, &TiPlotToolBar::SetShowResumeButton).Default(true),
    Prop("ShowPauseButton", &TiPlotToolBar::ShowPauseButton, &TiPlotToolBar::SetShowPauseButton).Default(true),
    Prop("ShowAxesModeButtons", &TiPlotToolBar::ShowAxesModeButtons, &TiPlotToolBar::SetShowAxesModeButtons)
        .Default(true),
    Prop("ShowZoomInOutButtons", &TiPlotToolBar::ShowZoomInOutButtons, &TiPlotToolBar::SetShowZoomInOutButtons)
        .Default(true),
    Prop("ShowSelectButton", &TiPlotToolBar::ShowSelectButton, &TiPlotToolBar::SetShowSelectButton).Default(false),
    Prop("ShowZoomBoxButton", &TiPlotToolBar::ShowZoomBoxButton, &TiPlotToolBar::SetShowZoomBoxButton).Default(true),
    Prop("ShowCursorButton", &TiPlotToolBar::ShowCursorButton, &TiPlotToolBar::SetShowCursorButton).Default(true),
    Prop("ShowEditButton", &TiPlotToolBar::ShowEditButton, &TiPlotToolBar::SetShowEditButton).Default(true),
    Prop("ShowCopyButton", &TiPlotToolBar::ShowCopyButton, &TiPlotToolBar::SetShowCopyButton).Default(true),
    Prop("ShowSaveButton", &TiPlotToolBar::ShowSaveButton, &TiPlotToolBar::SetShowSaveButton).Default(true),
    Prop("ShowPrintButton", &TiPlotToolBar::ShowPrintButton, &TiPlotToolBar::SetShowPrintButton).Default(true),
    Prop("ShowPreviewButton", &TiPlotToolBar::ShowPreviewButton, &TiPlotToolBar::SetShowPreviewButton).Default(false),
    Prop("ZoomInOutFactor", &TiPlotToolBar::ZoomInOutFactor, &TiPlotToolBar::SetZoomInOutFactor),
    Prop("FlatBorder", &TiPlotToolBar::FlatBorder, &TiPlotToolBar::SetFlatBorder).Default(false),
    Prop("FlatButtons", &TiPlotToolBar::FlatButtons, &TiPlotToolBar::SetFlatButtons).Default(false),
    Prop("SmallButtons", &TiPlotToolBar::SmallButtons, &TiPlotToolBar::SetSmallButtons).Default(false))

// The toolbar as the plot's toolbar kind.
static const TiPlotKindRegistration toolBarKind = TiPlotKindRegistration::Of<TiPlotToolBar>(TiPlotObjectKind::ToolBar);
