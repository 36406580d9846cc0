/*
 * Tests the plot annotation object: how each style draws, where text sits, coordinate frames that
 * mix data view percent with channel units, clipping, hit areas, mouse moves and resizes, reversed
 * axes, change events, images, and saving and loading the annotation text file. AnnotationTest
 * builds a lone annotation against AnnotationHost, a ChannelHost that serves one channel by name
 * and one image list and logs each annotation callback into Events. Each test sets coordinates,
 * paints on a 640 x 480 bitmap and reads pixels, hit results or the event log back.
 * AnnotationFileTest names its files per process in the test temp directory and removes them on
 * teardown. The last test drives a whole TiPlot through sent mouse events instead of the object's
 * own mouse methods.
 */
#include "plot/objects/iPlotAnnotation.h"

#include "tests/plot/ChannelTestSupport.h"

#include "components/iGPFunctions.h"
#include "platform/canvas/ImageCodecs.h"
#include "platform/canvas/ImageList.h"
#include "platform/gui/TestHooks.h"
#include "plot/control/iPlot.h"
#include "plot/objects/iPlotDataView.h"
#include "plot/objects/iPlotToolBar.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TestPictures.h"

#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace {

constexpr TColor kBack = clBlack;
// Every annotation from New gets a red pen and a green brush, so a pixel read can tell outline
// from fill and both from the black background.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;

// A handler that does nothing, passed for each of the four notify events that every plot object
// constructor here takes.
TNotifyEvent Ignore()
{
    return [](TObject*) {};
}

// The channel host that also hands out its one channel by name, its image lists, and records
// the annotation events.
class AnnotationHost : public ChannelHost {
public:
    // GetChannelByName returns this channel only on an exact name match and null otherwise, which
    // is how tests leave a channel frame without its channel.
    TiPlotChannelCustom* Channel = nullptr;
    TImageList* Images = nullptr;
    // The last index passed to GetPlotImageList; it stays -1 until an annotation asks for a list.
    int ImageListAsked = -1;

    TiPlotChannelCustom* GetChannelByName(const std::string& name) override
    {
        return Channel && Channel->Name() == name ? Channel : nullptr;
    }
    TImageList* GetPlotImageList(int index) override
    {
        ImageListAsked = index;
        return Images;
    }
    // Each annotation callback appends a fixed word to the Events log from ChannelHost, and tests
    // compare whole sequences, so both order and count matter.
    void DoAnnotationCoordinatesChange(TiPlotObject*) override { Events.push_back("Change"); }
    void DoAnnotationMoveUser(TiPlotObject*) override { Events.push_back("Move"); }
    void DoAnnotationResizeUser(TiPlotObject*) override { Events.push_back("Resize"); }
    void DoAnnotationCoordinatesChangeFinished(TiPlotObject*) override { Events.push_back("Finished"); }
};

}  // namespace

// Data view (100, 50)-(500, 450) on a black 640 x 480 bitmap, so 1 percent is 4 pixels; channel
// "C" on an X axis 0 .. 100 over pixels 100 .. 500 and a Y axis 0 .. 100 over pixels 450 .. 50.
class AnnotationTest : public testing::Test {
protected:
    AnnotationTest()
    {
        // The whole bitmap is repainted by Clear before each draw, so every pixel read compares
        // against kBack.
        m_bitmap.SetSize(640, 480);
        m_xAxis = std::make_unique<TiPlotXAxis>(&Host, Ignore(), Ignore(), Ignore(), Ignore());
        m_yAxis = std::make_unique<TiPlotYAxis>(&Host, Ignore(), Ignore(), Ignore(), Ignore());
        m_xAxis->SetName("X");
        m_yAxis->SetName("Y");
        // Both axes get a minimum of 0 and a span of 100 over 400-pixel rects, so one unit is 4
        // pixels: X 50 is pixel 300 across and Y 50 is pixel 250 down.
        for (TiPlotAxis* axis : {static_cast<TiPlotAxis*>(m_xAxis.get()), static_cast<TiPlotAxis*>(m_yAxis.get())}) {
            axis->SetMinSpan(0, 100);
            axis->SetTrackingEnabled(false);
        }
        m_xAxis->SetDrawRect({100, 450, 500, 470});
        m_yAxis->SetDrawRect({20, 50, 80, 450});
        // Ticks are computed on the bitmap's canvas after the draw rects are set, before the axes
        // reach the host and the channel is built.
        m_xAxis->CalcTicks(Canvas());
        m_yAxis->CalcTicks(Canvas());
        Host.XAxis = m_xAxis.get();
        Host.YAxis = m_yAxis.get();
        m_channel = std::make_unique<TiPlotChannel>(&Host, Ignore(), Ignore(), Ignore(), Ignore());
        m_channel->SetName("C");
        m_channel->SetXAxisName("X");
        m_channel->SetYAxisName("Y");
        Host.Channel = m_channel.get();
        m_view = std::make_unique<TiPlotDataView>(&Host, Ignore(), Ignore(), Ignore(), Ignore());
        // The view's rect matches the axes' pixel ranges, so data view percent and channel units
        // fall on the same pixels until a test changes an axis.
        m_view->SetDrawRect({100, 50, 500, 450});
        Note = New();
    }

    // Gives a fresh annotation painting into the fixture's view with the test colours and pen
    // width 1; tests that replace Note call it again so nothing from a previous case carries over.
    std::unique_ptr<TiPlotAnnotation> New()
    {
        auto note = std::make_unique<TiPlotAnnotation>(&Host, Ignore(), Ignore(), Ignore(), Ignore());
        note->SetPaintDataView(m_view.get());
        note->SetPenColor(kRed);
        note->SetBrushColor(kGreen);
        note->SetPenWidth(1);
        return note;
    }

    TCanvas& Canvas() { return m_bitmap.Canvas(); }
    TColor At(int x, int y) { return Canvas().GetPixel(x, y); }
    void Clear()
    {
        // The clip region is removed before the fill, so a fill that follows a clipped draw still
        // covers the whole bitmap and no earlier drawing survives.
        Canvas().SelectClipRgn(nullptr);
        Canvas().Brush().SetStyle(bsSolid);
        Canvas().Brush().SetColor(kBack);
        Canvas().FillRect(Rect(0, 0, 640, 480));
    }
    void Paint(TiPlotAnnotation& note)
    {
        Clear();
        note.Draw(Canvas(), kBack);
    }
    // Only X and Y are filled in; the result depends on the last paint and on the host's select
    // mode, as the hit-area test shows.
    bool Hit(int x, int y)
    {
        TiPlotMouseData at;
        at.X = x;
        at.Y = y;
        return Note->iMouseHitTest(at);
    }
    // Press, one move and release through the object's mouse protocol, with the repaint that
    // the plot makes between input events.
    void Drag(TPoint from, TPoint to)
    {
        // Painting first lays out the annotation at its current coordinates before the press, and
        // the annotation is marked selected so the press acts on it; screen and client coordinates
        // are passed equal.
        TiHintData hint;
        Paint(*Note);
        Note->SetUserSelected(true);
        Note->iMouseDown(mbLeft, {}, from.X, from.Y, from.X, from.Y, nullptr);
        Note->iMouseMove(hint, {}, to.X, to.Y, to.X, to.Y, false);
        Paint(*Note);
        Note->iMouseUp(mbLeft, {}, to.X, to.Y, to.X, to.Y, false, nullptr);
    }

    // Declared first, so it is constructed before the bitmap and destroyed after every other
    // member.
    TRegionGuard m_region;
    TBitmap m_bitmap;
    AnnotationHost Host;
    std::unique_ptr<TiPlotXAxis> m_xAxis;
    std::unique_ptr<TiPlotYAxis> m_yAxis;
    std::unique_ptr<TiPlotChannel> m_channel;
    std::unique_ptr<TiPlotDataView> m_view;
    std::unique_ptr<TiPlotAnnotation> Note;
};

// Every style drawn into its own cell of a 4 x 3 grid: each must show its colour where the
// style puts it, and the gallery is written for a person to look at.
TEST_F(AnnotationTest, EveryStyleDrawsItsShape)
{
    TBitmap images;
    // A 16 x 16 red picture becomes the only image of a list the host hands out, so the image
    // style shows red at its centre.
    images.SetSize(16, 16);
    images.Canvas().Brush().SetColor(kRed);
    images.Canvas().FillRect(Rect(0, 0, 16, 16));
    TImageList list;
    list.SetSize(16, 16);
    list.Add(images, clNone);
    Host.Images = &list;
    Host.SelectMode = true;

    Clear();
    struct Case {
        TiPlotAnnotationStyle style;
        TPoint probe;  // offset from the cell centre where the colour must show
        TColor expected;
    };
    const Case cases[] = {
        {ipasText, {0, 0}, clWhite},      // the text's own colour somewhere near the anchor (checked below)
        {ipasLine, {10, 10}, kRed},       // diagonal from the centre down to the right
        {ipasRectangle, {0, 0}, kGreen},  // filled
        {ipasLineX, {0, 20}, kRed},       // vertical line over the whole data view
        {ipasLineY, {20, 0}, kRed},       // horizontal line over the whole data view
        {ipasImage, {0, 0}, kRed},        // the red image of list 0
        {ipasTextRectangle, {-15, -8}, kGreen},
        {ipasEllipse, {0, 0}, kGreen},
        {ipasTextBox, {-1, 0}, kGreen},
        {ipasEllipse2, {0, 0}, kGreen},
        {ipasPolygon, {0, 2}, kGreen},
        {ipasRectangle2, {0, 0}, kGreen},
    };
    std::vector<std::unique_ptr<TiPlotAnnotation>> notes;
    for (int i = 0; i < 12; ++i) {
        auto note = New();
        // Cell centre in percent: columns at 12.5, 37.5, 62.5 and 87.5 across, rows at 83.3, 50
        // and 16.7 up; i = 5 gives (37.5, 50).
        const double cx = 12.5 + 25 * (i % 4), cy = 83.3 - 33.3 * (i / 4);
        note->SetStyle(cases[i].style);
        note->SetX(cx);
        note->SetY(cy);
        note->SetX2(cx + 10);
        note->SetY2(cy - 10);
        note->SetWidth(16);
        note->SetHeight(16);
        // Case 8, the text box, gets only spaces, so no glyph covers the probe one pixel left of
        // its centre.
        note->SetText(i == 8 ? "   " : "Ab");
        note->SetOuterMargin(4);
        // The ellipse and the second rectangle take their size from the two corners, so the
        // corners are put 8 percent each way from the centre.
        if (cases[i].style == ipasEllipse || cases[i].style == ipasRectangle2) {
            note->SetX(cx - 8);
            note->SetY(cy + 8);
            note->SetX2(cx + 8);
            note->SetY2(cy - 8);
        }
        if (cases[i].style == ipasLineX || cases[i].style == ipasLineY)
            note->SetPenColor(kRed);
        if (cases[i].style == ipasPolygon) {
            note->PolyPointAdd(cx - 8, cy - 8);
            note->PolyPointAdd(cx + 8, cy - 8);
            note->PolyPointAdd(cx, cy + 8);
        }
        note->Draw(Canvas(), kBack);
        // Every style except the free line reports itself drawn.
        EXPECT_EQ(note->Drawn(), cases[i].style != ipasLine) << cases[i].style;
        notes.push_back(std::move(note));
    }
    SaveTestPicture(m_bitmap, "annotation-gallery.png");
    for (int i = 0; i < 12; ++i) {
        const TiPlotAnnotation& note = *notes[size_t(i)];
        // The same centre in pixels, truncated: 4 pixels per percent right of 100 and up from 450;
        // i = 5 gives (100 + 150, 450 - 200) = (250, 250).
        const int cx = 100 + int((12.5 + 25 * (i % 4)) * 4), cy = 450 - int((83.3 - 33.3 * (i / 4)) * 4);
        // Text pixels depend on the font, so the text style is checked by counting more than 5
        // white pixels in its hit rect instead of probing one pixel.
        if (cases[i].style == ipasText) {
            int white = 0;
            const TRect r = note.HitRect();
            for (int y = r.Top; y < r.Bottom; ++y)
                for (int x = r.Left; x < r.Right; ++x)
                    white += At(x, y) == clWhite;
            EXPECT_GT(white, 5);
            continue;
        }
        EXPECT_EQ(At(cx + cases[i].probe.X, cy + cases[i].probe.Y), cases[i].expected) << "style " << i;
    }
}

TEST_F(AnnotationTest, TextAlignmentPlacesTheTextAgainstTheAnchor)
{
    Note->SetText("Turbidity");
    Note->SetX(50);
    Note->SetY(50);
    Paint(*Note);
    // Centred, the hit rect's midpoint is the anchor (50, 50) percent: 100 + 200 = 300 across and
    // 450 - 200 = 250 down.
    const TRect centred = Note->HitRect();
    EXPECT_EQ((centred.Left + centred.Right) / 2, 300);
    EXPECT_EQ((centred.Top + centred.Bottom) / 2, 250);

    // The canvas takes the annotation's own font, so the measured width of "A" is the one the
    // annotation draws with.
    Canvas().Font().Assign(*Note->Font());
    const int a = iTextWidth(Canvas(), "A");
    Note->SetTextHorzAlignment(iahLeft);
    Paint(*Note);
    // Left alignment starts the text one "A" width right of the anchor and keeps its width.
    EXPECT_EQ(Note->HitRect().Left, 300 + a);
    EXPECT_EQ(Note->HitRect().Width(), centred.Width());
}

TEST_F(AnnotationTest, FramesMixDataViewPercentAndChannelUnits)
{
    Note->SetStyle(ipasRectangle);
    m_xAxis->SetMinSpan(50, 50);  // the channel's X axis now shows 50 .. 100
    m_xAxis->CalcTicks(Canvas());
    Note->SetReference(iprtXChannelYDataView);
    Note->SetChannelName("C");
    // X 75 lies halfway along 50 .. 100, pixel 300; Y 25 percent is 450 - 100 = 350 down.
    Note->SetX(75);  // channel units: the middle of the X axis
    Note->SetY(25);  // percent of the data view's height
    Note->SetWidth(10);
    Note->SetHeight(10);
    Paint(*Note);
    // X size in channel units: 10 of 50 across 400 pixels; Y size in percent: 40 pixels.
    EXPECT_EQ(Note->DrawnRect(), Rect(300 - 40, 350 - 20, 300 + 40, 350 + 20));

    Note->SetReferencePositionY(ipriChannel);  // Y on the channel's Y axis, Height still percent
    Paint(*Note);
    // Y 25 on the channel's Y axis 0 .. 100 over 450 .. 50 is again pixel 350, so the rect is
    // unchanged; Y 75 below maps to 450 - 300 = 150.
    EXPECT_EQ(Note->DrawnRect(), Rect(300 - 40, 350 - 20, 300 + 40, 350 + 20));
    Note->SetY(75);
    Paint(*Note);
    EXPECT_EQ(Note->DrawnRect(), Rect(300 - 40, 150 - 20, 300 + 40, 150 + 20));

    // A channel frame whose channel is missing draws nothing and cannot be hit.
    Note->SetChannelName("nothing");
    // Select mode is on, so the failed hit comes from the missing channel and not from the mouse
    // being ignored.
    Host.SelectMode = true;
    Paint(*Note);
    EXPECT_FALSE(Note->Drawn());
    EXPECT_FALSE(Hit(300, 150));
}

TEST_F(AnnotationTest, ClipToAxesKeepsTheDrawingInsideTheChannelsAxes)
{
    // The X axis keeps 0 .. 100 but now covers pixels 200 .. 400 only.
    m_xAxis->SetDrawRect({200, 450, 400, 470});  // the X axis spans only the middle half
    m_xAxis->CalcTicks(Canvas());
    Note->SetStyle(ipasRectangle);
    Note->SetX(50);
    Note->SetY(50);
    Note->SetWidth(90);
    Note->SetHeight(10);
    Note->SetChannelName("C");
    const struct {
        const char* why;
        bool clip;
        std::string channel;
        TColor outside;
    } rows[] = {
        {"unclipped it spans the data view", false, "C", kGreen},
        {"clipped to the axes' span", true, "C", kBack},
        {"without the channel it is clipped to the data view only", true, "none", kGreen},
    };
    for (const auto& row : rows) {
        Note->SetClipToAxes(row.clip);
        Note->SetChannelName(row.channel);
        Paint(*Note);
        // Pixel 150 lies inside the 90-wide rectangle but left of the axis span 200 .. 400, so it
        // shows the fill only when the drawing is not clipped to the axes; pixel 300 lies inside
        // both.
        EXPECT_EQ(At(150, 250), row.outside) << row.why;
        EXPECT_EQ(At(300, 250), kGreen) << row.why;
    }
}

TEST_F(AnnotationTest, HitAreasFollowTheStyle)
{
    Host.SelectMode = true;
    struct Case {
        const char* why;
        TiPlotAnnotationStyle style;
        double width;
        TPoint point;
        bool hit;
    };
    // Anchor at (50, 50) percent: pixel (300, 250).
    const Case cases[] = {
        {"a vertical line is grabbed 5 pixels to its left", ipasLineX, 0, {295, 60}, true},
        {"... 4 pixels to its right (right edge excluded)", ipasLineX, 0, {304, 440}, true},
        {"... but not 5", ipasLineX, 0, {305, 250}, false},
        {"a horizontal line over the data view's width", ipasLineY, 0, {101, 254}, true},
        {"a free line has no hit area", ipasLine, 0, {300, 250}, false},
        {"a rectangle inside", ipasRectangle, 10, {319, 269}, true},
        {"a rectangle of no width is not drawn", ipasRectangle, 0, {300, 250}, false},
    };
    // Each case resets style, all four corner coordinates and size, then repaints before hitting,
    // so no case inherits the previous one's drawing.
    for (const Case& c : cases) {
        Note->SetStyle(c.style);
        Note->SetX(50);
        Note->SetY(50);
        Note->SetX2(60);
        Note->SetY2(40);
        Note->SetWidth(c.width);
        Note->SetHeight(10);
        Paint(*Note);
        EXPECT_EQ(Hit(c.point.X, c.point.Y), c.hit) << c.why;
    }
    // Width and height 10 percent make a 40 x 40 pixel box centred on (300, 250), covering 280 ..
    // 319 and 230 .. 269, so (319, 269) is its last pixel inside.
    Note->SetWidth(10);
    Paint(*Note);
    Host.SelectMode = false;
    EXPECT_FALSE(Hit(319, 269)) << "select mode off: the mouse does not find it";
    // Clearing select-mode-only interaction lets the same point hit while the host's select mode
    // is still off.
    Note->SetSelectModeOnlyInteraction(false);
    EXPECT_TRUE(Hit(319, 269));
}

TEST_F(AnnotationTest, PolygonsNeedAnAreaAndDoNotMove)
{
    Host.SelectMode = true;
    Note->SetStyle(ipasPolygon);
    Note->SetUserCanMove(true);
    Note->PolyPointAdd(10, 10);
    Paint(*Note);
    EXPECT_FALSE(Note->Drawn()) << "one point";
    Note->PolyPointAdd(20, 20);
    Note->PolyPointAdd(30, 30);
    Paint(*Note);
    EXPECT_FALSE(Note->Drawn()) << "points on one line";
    // Moving the third point's Y from 30 to 10 takes it off the line through the first two, giving
    // the triangle (10, 10), (20, 20), (30, 10) an area.
    Note->SetPolyPointY(2, 10);
    Paint(*Note);
    EXPECT_TRUE(Note->Drawn());
    // Only indices 0 .. 2 exist.
    EXPECT_THROW(Note->GetPolyPointX(3), EListError);
    EXPECT_FALSE(Note->IsMoveable());
    // Although UserCanMove is set, the polygon is not moveable: the drag leaves its first point at
    // 10 and the host hears only a click.
    Drag({150, 400}, {160, 400});
    EXPECT_EQ(Note->GetPolyPointX(0), 10);
    EXPECT_EQ(Host.Events, Log{"ObjectClick"});
}

// Moves and resizes by the mouse: pixel (300, 250) is (50, 50) percent; 4 pixels per percent.
TEST_F(AnnotationTest, MouseMovesAndResizes)
{
    Host.SelectMode = true;
    struct Case {
        const char* why;
        TiPlotAnnotationStyle style;
        bool canMove, canSize;
        TPoint from, to;
        std::array<double, 6> expected;  // X, Y, X2, Y2, Width, Height
        Log events;
    };
    // Each coordinate set fires its change, then the move and one more change.
    const Log moved{"Change", "Change", "Move", "Change", "ObjectClick", "Finished"};
    const Case cases[] = {
        {"a centred rectangle moves by its anchor only",
         ipasRectangle,
         true,
         false,
         {310, 260},
         {350, 220},
         {60, 60, 60, 40, 10, 10},
         moved},
        {"a two-corner ellipse keeps its size",
         ipasEllipse,
         true,
         false,
         {310, 250},
         {350, 210},
         {60, 60, 70, 50, 10, 10},
         {"Change", "Change", "Change", "Change", "Move", "Change", "ObjectClick", "Finished"}},
        {"no size right: a press on a corner moves",
         ipasRectangle,
         true,
         false,
         {280, 230},
         {300, 250},
         {55, 45, 60, 40, 10, 10},
         moved},
        {"neither right: no drag, but a click",
         ipasRectangle,
         false,
         false,
         {300, 250},
         {310, 250},
         {50, 50, 60, 40, 10, 10},
         {"ObjectClick"}},
        {"the bottom-right handle resizes the centred box",
         ipasRectangle,
         true,
         true,
         {320, 270},
         {340, 290},
         {52.5, 47.5, 60, 40, 15, 15},
         {"Change", "Resize", "ObjectClick", "Finished"}},
        {"the top-left handle of a two-corner rectangle can pass the other corner",
         ipasRectangle2,
         false,
         true,
         {300, 250},
         {360, 300},
         {65, 37.5, 60, 40, 10, 10},
         {"Change", "Resize", "ObjectClick", "Finished"}},
    };
    // Each case starts from a fresh annotation anchored at (50, 50) with corner (60, 40) and size
    // 10 x 10 percent, 40 x 40 pixels, and clears the log so only this drag's events are compared.
    for (const Case& c : cases) {
        Note = New();
        Note->SetStyle(c.style);
        Note->SetX(50);
        Note->SetY(50);
        Note->SetX2(60);
        Note->SetY2(40);
        Note->SetWidth(10);
        Note->SetHeight(10);
        Note->SetUserCanMove(c.canMove);
        Note->SetUserCanSize(c.canSize);
        Host.Events.clear();
        Drag(c.from, c.to);
        // Pixels back to percent are exact only to rounding.
        auto r = [](double v) { return std::round(v * 1e6) / 1e6; };
        const std::array<double, 6> got{r(Note->X()),  r(Note->Y()),     r(Note->X2()),
                                        r(Note->Y2()), r(Note->Width()), r(Note->Height())};
        EXPECT_EQ(got, c.expected) << c.why;
        EXPECT_EQ(Host.Events, c.events) << c.why;
        EXPECT_TRUE(Note->Drawn()) << c.why;
    }
}

// With the axes reversed X runs up the screen and Y across it: placement, moves and resizes
// exchange their screen directions.
TEST_F(AnnotationTest, ReversedAxesExchangeTheScreenDirections)
{
    Host.SelectMode = true;
    Note->SetXYAxesReversed(true);
    Note->SetStyle(ipasRectangle);
    Note->SetUserCanMove(true);
    Note->SetUserCanSize(true);
    Note->SetX(25);
    Note->SetY(50);
    Note->SetWidth(10);   // along X: 40 pixels high
    Note->SetHeight(20);  // along Y: 80 pixels wide
    // X 25 is 450 - 100 = 350 down and Y 50 is 300 across; the X size of 10 spans 40 pixels
    // vertically, the Y size of 20 spans 80 horizontally.
    Paint(*Note);
    EXPECT_EQ(Note->DrawnRect(), Rect(300 - 40, 350 - 20, 300 + 40, 350 + 20));

    Drag({300, 350}, {340, 330});  // 40 pixels right is Y + 10, 20 pixels up is X + 5
    EXPECT_DOUBLE_EQ(Note->X(), 30);
    EXPECT_DOUBLE_EQ(Note->Y(), 60);

    // After the move the box is centred at (340, 330): 300 .. 380 across and 310 .. 350 down, so
    // (380, 350) is its bottom-right handle; 20 pixels is 5 in Y size, and the centre moves half
    // of it, from 60 to 62.5.
    Drag({380, 350}, {400, 350});  // the bottom-right handle, 20 pixels right: Y size grows by 5
    EXPECT_DOUBLE_EQ(Note->Height(), 25);
    EXPECT_DOUBLE_EQ(Note->Width(), 10);
    EXPECT_DOUBLE_EQ(Note->Y(), 62.5);
}

TEST_F(AnnotationTest, SettingACoordinateToItsValueReportsNothing)
{
    Note->SetX(5);
    // The log is cleared after the first set, so only the repeat of X = 5 and the width set are
    // checked; neither may add an event.
    Host.Events.clear();
    Note->SetX(5);
    Note->SetWidth(0);
    EXPECT_TRUE(Host.Events.empty());
}

TEST_F(AnnotationTest, ImagesOutsideTheirListOrEmptyDrawNothing)
{
    Host.SelectMode = true;
    TImageList list;
    list.SetSize(16, 16);
    // The list has its image size set but holds no image.
    Host.Images = &list;
    Note->SetStyle(ipasImage);
    Note->SetX(50);
    Note->SetY(50);
    Note->SetImageListIndex(5);
    Paint(*Note);
    EXPECT_EQ(Host.ImageListAsked, 2) << "any index but 0 and 1 names list 2";
    EXPECT_FALSE(Note->Drawn()) << "an empty list has no image 0";
    EXPECT_FALSE(Hit(300, 250));

    TBitmap empty;
    Note->SetImage(&empty);
    Paint(*Note);
    EXPECT_FALSE(Note->Drawn()) << "an empty own image counts as none";

    // An own image is drawn with its bottom-left pixel's colour transparent.
    TBitmap own;
    own.SetSize(10, 10);
    own.Canvas().Brush().SetColor(kGreen);
    own.Canvas().FillRect(Rect(0, 0, 10, 10));
    own.Canvas().SetPixel(0, 9, kRed);
    own.Canvas().SetPixel(9, 0, kRed);
    Note->SetImage(&own);
    Paint(*Note);
    EXPECT_TRUE(Note->Drawn());
    // Centred on (300, 250), the 10 x 10 image's top-left is pixel (295, 245), so (304, 245) is
    // its pixel (9, 0), red like the bottom-left pixel and so transparent.
    EXPECT_EQ(At(300, 250), kGreen);
    EXPECT_EQ(At(295 + 9, 245), kBack) << "the transparent colour";
}

// ---------------------------------------------------------------------------------------------
// The annotation file

namespace {

// Reads the whole file in binary; a file that cannot be opened gives an empty string, so a
// comparison fails instead of the test crashing.
std::string ReadFile(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A failed ASSERT here returns only from this helper, not from the calling test.
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

TiPlotAnnotation& AnnotationOf(TiPlot& plot, int index)
{
    return *dynamic_cast<TiPlotAnnotation*>(plot.GetAnnotation(index));
}

class AnnotationFileTest : public testing::Test {
protected:
    // The process id in the name keeps concurrent runs apart; each path is recorded for TearDown,
    // and a name asked for twice is recorded twice, the second removal failing quietly.
    std::string Path(const std::string& name)
    {
        m_paths.push_back(testing::TempDir() + "annotations_" + std::to_string(getpid()) + "_" + name);
        return m_paths.back();
    }
    void TearDown() override
    {
        for (const std::string& path : m_paths)
            std::remove(path.c_str());
    }
    TRegionGuard m_region;
    std::vector<std::string> m_paths;
};

}  // namespace

TEST_F(AnnotationFileTest, WrittenReadAndWrittenAgainIsTheSameFile)
{
    TiPlot plot(nullptr);
    // The plot's default pen width 3 differs from the declared default 1, so the test can tell
    // which one a loaded annotation receives.
    plot.SetAnnotationDefaultPenWidth(3);
    TiPlotAnnotation& text = AnnotationOf(plot, plot.AddAnnotation());
    text.SetText("Limit 4.5 NTU");
    text.SetX(12.25);
    text.SetTextHorzAlignment(iahLeft);
    text.Font()->SetSize(11);
    TiPlotAnnotation& box = AnnotationOf(plot, plot.AddAnnotation());
    box.SetStyle(ipasRectangle2);
    box.SetReference(iprtChannel);
    box.SetChannelName("Turbidity");
    // A tiny negative value checks that numbers are written precisely enough to read back equal.
    box.SetX2(-1e-7);
    box.SetPenWidth(1);  // the declared default: left out, so a load gives it the plot's default
    box.SetUserCanMove(true);

    const std::string first = Path("first.txt"), second = Path("second.txt");
    plot.SaveAnnotationsToFile(first);
    // The loading plot starts with three annotations; the load must replace them, leaving exactly
    // the two from the file.
    TiPlot other(nullptr);
    other.SetAnnotationDefaultPenWidth(3);
    other.AddAnnotation();
    other.AddAnnotation();
    other.AddAnnotation();
    other.LoadAnnotationsFromFile(first);
    ASSERT_EQ(other.AnnotationCount(), 2);
    EXPECT_EQ(AnnotationOf(other, 0).Text(), "Limit 4.5 NTU");
    EXPECT_EQ(AnnotationOf(other, 0).Font()->GetSize(), 11);
    EXPECT_EQ(AnnotationOf(other, 1).Style(), ipasRectangle2);
    EXPECT_EQ(AnnotationOf(other, 1).X2(), -1e-7);
    EXPECT_TRUE(AnnotationOf(other, 1).UserCanMove());
    EXPECT_EQ(AnnotationOf(other, 1).PenWidth(), 3) << "a value at its declared default takes the plot's default";
    // Returning the pen width to 1 makes the second save match the first byte for byte.
    AnnotationOf(other, 1).SetPenWidth(1);
    other.SaveAnnotationsToFile(second);
    EXPECT_EQ(ReadFile(second), ReadFile(first));
    // The file must begin with the count line, ended by CR LF.
    EXPECT_EQ(ReadFile(first).rfind("AnnotationCount = 2\r\n", 0), 0u);
}

// White is the colours' declared default: an annotation in white writes no line for it, and a
// load gives it the plot's default for new annotations instead.
TEST_F(AnnotationFileTest, WhiteColoursAreLeftOutAndLoadAsThePlotsDefaults)
{
    struct Case {
        const char* property;
        void (TiPlotAnnotation::*set)(TColor);
        TColor (TiPlotAnnotation::*get)() const;
        void (TiPlotComponent::*setDefault)(TColor);
    };
    const Case cases[] = {
        {"PenColor", &TiPlotAnnotation::SetPenColor, &TiPlotAnnotation::PenColor,
         &TiPlotComponent::SetAnnotationDefaultPenColor},
        {"BrushColor", &TiPlotAnnotation::SetBrushColor, &TiPlotAnnotation::BrushColor,
         &TiPlotComponent::SetAnnotationDefaultBrushColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        // For each property, annotation 0 is white and annotation 1 blue; the file must have no
        // line for annotation 0 and the decimal value of blue for annotation 1.
        TiPlot plot(nullptr);
        (AnnotationOf(plot, plot.AddAnnotation()).*c.set)(clWhite);
        (AnnotationOf(plot, plot.AddAnnotation()).*c.set)(clBlue);
        const std::string file = Path("colours.txt");
        plot.SaveAnnotationsToFile(file);
        const std::string text = ReadFile(file);
        EXPECT_EQ(text.find(std::string("Annotation0.") + c.property), std::string::npos);
        EXPECT_NE(text.find(std::string("Annotation1.") + c.property + " = " + std::to_string(clBlue)),
                  std::string::npos);

        TiPlot other(nullptr);
        (other.*c.setDefault)(clRed);
        other.LoadAnnotationsFromFile(file);
        ASSERT_EQ(other.AnnotationCount(), 2);
        EXPECT_EQ((AnnotationOf(other, 0).*c.get)(), clRed);
        EXPECT_EQ((AnnotationOf(other, 1).*c.get)(), clBlue);
    }
}

TEST_F(AnnotationFileTest, MalformedFilesChangeNothing)
{
    struct Case {
        const char* why;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"a value that does not convert, in the second annotation",
         "AnnotationCount = 2\r\nAnnotation0.X = 5\r\nAnnotation1.Y = many\r\n", "Error Loading Annotations - "},
        {"an unknown style", "AnnotationCount = 1\r\nAnnotation0.Style = ipasCloud\r\n",
         "Error Loading Annotations - "},
        {"a count far beyond the lines", "AnnotationCount = 2000000000\r\nAnnotation0.X = 5\r\n",
         "Error Loading Annotations - "},
        {"a count that is no number", "AnnotationCount = lots\r\n", "Error Loading Annotations - "},
    };
    // Each bad file is loaded into a plot holding one annotation with text "kept"; the error must
    // start with the shared prefix and that annotation must remain alone and unchanged, even when
    // Annotation0 parsed before the failing line.
    for (const Case& c : cases) {
        TiPlot plot(nullptr);
        AnnotationOf(plot, plot.AddAnnotation()).SetText("kept");
        const std::string path = Path("bad.txt");
        WriteFile(path, c.text);
        const std::string error = ErrorOf([&] { plot.LoadAnnotationsFromFile(path); });
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.why << ": " << error;
        ASSERT_EQ(plot.AnnotationCount(), 1) << c.why;
        EXPECT_EQ(AnnotationOf(plot, 0).Text(), "kept") << c.why;
    }
    // A file that does not exist reports the same prefix.
    TiPlot plot(nullptr);
    EXPECT_EQ(
        ErrorOf([&] { plot.LoadAnnotationsFromFile(Path("missing.txt")); }).rfind("Error Loading Annotations - ", 0),
        0u);
}

// ---------------------------------------------------------------------------------------------
// In a plot, through its own mouse input

TEST(AnnotationInPlotTest, DragsAndResizesThroughTheMouse)
{
    const TiPlotKindRegistration toolBars = TiPlotKindRegistration::Of<TiPlotToolBar>(TiPlotObjectKind::ToolBar);
    const TiPlotKindRegistration dataViews = TiPlotKindRegistration::Of<TiPlotDataView>(TiPlotObjectKind::DataView);
    TestHooks::TModalScript modal;  // context menus pick nothing
    TiPlot plot(nullptr);
    plot.SetBounds(0, 0, 600, 400);
    auto* note = dynamic_cast<TiPlotAnnotation*>(plot.GetAnnotation(plot.AddAnnotation()));
    ASSERT_NE(note, nullptr);
    note->SetStyle(ipasRectangle2);
    note->SetUserCanMove(true);
    note->SetUserCanSize(true);
    TBitmap screen;
    auto paint = [&] { TestHooks::GrabControl(plot, screen); };
    Log log;
    // Builds a handler that logs the given word followed by the annotation index, e.g. "Move 0".
    auto record = [&log](const char* what) {
        return [&log, what](TObject*, int index) { log.push_back(what + std::to_string(index)); };
    };
    plot.OnAnnotationMoveUser = record("Move ");
    plot.OnAnnotationResizeUser = record("Resize ");
    plot.OnAnnotationCoordinatesChangeFinished = record("Finished ");
    plot.Events(TiPlotObjectKind::Annotation).OnClick = record("Click ");

    // Each row: select mode, press and release points in percent of the data view; what the host
    // heard and the corners afterwards (to the nearest percent).
    const struct {
        const char* why;
        bool selectMode;
        TPoint press, to;
        Log events;
        std::array<long, 4> corners;
    } rows[] = {
        {"outside select mode the mouse passes it by", false, {50, 50}, {70, 70}, {}, {40, 60, 60, 40}},
        {"a press inside drags it whole",
         true,
         {50, 50},
         {70, 60},
         {"Move 0", "Click 0", "Finished 0"},
         {60, 70, 80, 50}},
        {"the top-left handle moves that corner only",
         true,
         {40, 60},
         {20, 80},
         {"Resize 0", "Click 0", "Finished 0"},
         {20, 80, 60, 40}},
    };
    auto* view = dynamic_cast<TiPlotDataView*>(plot.GetDataView(0));
    ASSERT_NE(view, nullptr);
    // Each row resets the corners to (40, 60)-(60, 40) and the select mode, paints so the plot
    // lays out, then turns percent points into pixels through the data view; dragging the inside
    // from (50, 50) to (70, 60) shifts all corners by 20 and 10, giving (60, 70)-(80, 50).
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        note->SetX(40);
        note->SetY(60);
        note->SetX2(60);
        note->SetY2(40);
        plot.SetSelectModeActive(row.selectMode);
        paint();
        log.clear();
        const TPoint from{view->PositionPercentToPixelsX(row.press.X), view->PositionPercentToPixelsY(row.press.Y)};
        const TPoint to{view->PositionPercentToPixelsX(row.to.X), view->PositionPercentToPixelsY(row.to.Y)};
        TestHooks::SendMouseDown(plot, mbLeft, from.X, from.Y);
        // The move carries the left button state, so the plot sees a drag rather than a hover.
        TestHooks::SendMouseMove(plot, to.X, to.Y, {ssLeft});
        // A repaint between move and release, as the plot makes between input events.
        paint();
        TestHooks::SendMouseUp(plot, mbLeft, to.X, to.Y);
        EXPECT_EQ(log, row.events);
        const std::array<long, 4> corners{std::lround(note->X()), std::lround(note->Y()), std::lround(note->X2()),
                                          std::lround(note->Y2())};
        EXPECT_EQ(corners, row.corners);
    }
    SaveTestPicture(screen, "annotation-in-plot.png");
}
