// Canvases on a painter owned by someone else: the widget and printer paths.

#include "tests/platform/canvas/PixelTestUtil.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/CanvasRecord.h"
#include "platform/canvas/QtCanvas_p.h"
#include "tests/support/TestPictures.h"

#include <QPaintEngine>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

void Drawing(TCanvas& c)
{
    c.Pen().SetStyle(psDashDot);
    c.Brush().SetColor(clYellow);
    c.Rectangle(2, 2, 30, 20);
    c.Brush().SetStyle(bsCross);
    c.Brush().SetColor(clBlue);
    c.Ellipse(5, 22, 35, 38);
    c.Font().SetColor(clRed);
    c.TextOut(4, 4, "Aq");
    // Slanted and underlined text leaning out of a box it is clipped to.
    c.Font().SetStyle({fsItalic, fsUnderline});
    c.TextRect({20, 2, 31, 12}, 19, 3, "Wf");
    // A dotted line that crosses itself, gaps in the background colour, in a clip of several
    // rectangles: the bitmap writes these pixels itself, the painter draws them.
    const TRegion ell = TRegion::FromRects({{0, 24, 20, 40}, {0, 32, 40, 40}});
    c.SelectClipRgn(&ell);
    c.Pen().SetStyle(psDot);
    c.Pen().SetColor(clGreen);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clFuchsia);
    c.Polyline({{1, 25}, {38, 39}, {38, 25}, {1, 39}, {30, 20}});
    // Solid lines along rows and columns are runs, the others traced, ends far off or not.
    c.Pen().SetStyle(psSolid);
    c.Polyline({{-100, 30}, {39, 30}, {39, 26}, {25, 33}, {25, 60}, {10, 36}});
    c.Brush().SetColor(clAqua);
    c.FillRect({30, 21, 45, 35});
    // A picture at its own size is copied, its transparent colour (black) left out.
    TBitmap icon;
    icon.SetSize(8, 8);
    icon.Canvas().Brush().SetColor(clRed);
    icon.Canvas().FillRect({1, 1, 7, 4});
    icon.SetTransparent(true);
    c.Draw(14, 28, icon);
}

QImage WhiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TColor At(const QImage& image, int x, int y) { return FromQRgb(image.pixel(x, y)); }

}  // namespace

TEST(PainterCanvas, DrawsTheSamePixelsAsABitmapCanvas)
{
    auto bitmap = WhiteBitmap(40, 40);
    Drawing(bitmap->Canvas());
    QImage image = WhiteImage(40, 40);
    {
        QPainter painter(&image);
        auto canvas = CreatePainterCanvas(painter);
        Drawing(*canvas);
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(At(image, x, y), bitmap->Canvas().GetPixel(x, y)) << x << "," << y;
}

TEST(PainterCanvas, KeepsThePaintersClipAndInvertsOnScreen)
{
    QImage image = WhiteImage(40, 40);
    QPainter painter(&image);
    painter.setClipRect(0, 0, 10, 10);
    auto canvas = CreatePainterCanvas(painter);
    canvas->Brush().SetColor(clRed);
    canvas->FillRect({0, 0, 40, 40});
    EXPECT_TRUE(canvas->PtVisible(5, 5));
    EXPECT_FALSE(canvas->PtVisible(20, 20));
    canvas->InvertRect({0, 0, 2, 1});
    canvas->Font().SetColor(clWhite);
    canvas->Brush().SetColor(clBlack);
    canvas->DrawFocusRect({4, 4, 8, 8});
    painter.end();
    EXPECT_EQ(At(image, 9, 9), clRed);
    EXPECT_EQ(At(image, 10, 10), clWhite);
    EXPECT_EQ(At(image, 0, 0), clAqua);
    EXPECT_EQ(At(image, 4, 4), clAqua);  // red XOR white
    EXPECT_EQ(At(image, 5, 4), clRed);
}

// A focus rectangle or an inversion far larger than the device (a stretched metafile) works on
// the device's pixels only: listing every pixel of the rectangle would take gigabytes.
TEST(PainterCanvas, FarLargerRectanglesCostNoMoreThanTheDevice)
{
    QImage image = WhiteImage(40, 40);
    {
        QPainter painter(&image);
        auto canvas = CreatePainterCanvas(painter);
        canvas->Font().SetColor(clWhite);
        canvas->Brush().SetColor(clBlack);
        canvas->DrawFocusRect({20, 20, 1000000000, 1000000000});
        canvas->InvertRect({-1000000000, -1000000000, 10, 1000000000});
    }
    EXPECT_EQ(At(image, 20, 20), clBlack);  // the frame's corner, dotted
    EXPECT_EQ(At(image, 22, 20), clBlack);
    EXPECT_EQ(At(image, 21, 20), clWhite);
    EXPECT_EQ(At(image, 20, 22), clBlack);
    EXPECT_EQ(At(image, 30, 30), clWhite);  // inside the frame
    EXPECT_EQ(At(image, 0, 0), clBlack);    // inverted
    EXPECT_EQ(At(image, 9, 39), clBlack);
    EXPECT_EQ(At(image, 10, 0), clWhite);
}

TEST(PainterCanvas, PrinterGetsDottedFocusRectanglesAndNoInversion)
{
    QImage image = WhiteImage(30, 10);
    {
        QPainter painter(&image);
        auto canvas = CreatePainterCanvas(painter, TPainterTarget::Printer);
        canvas->Font().SetColor(clBlue);
        canvas->Brush().SetColor(clBlack);
        canvas->DrawFocusRect({0, 0, 20, 5});
        canvas->InvertRect({22, 0, 30, 10});
    }
    std::string top;
    for (int x = 0; x < 12; ++x)
        top += At(image, x, 0) == clBlue ? '#' : '.';
    EXPECT_EQ(top, "###...###...");
    EXPECT_EQ(At(image, 25, 5), clWhite);
}

namespace {

// A device that only counts what a painter sends it: single points, or lines and paths.
class TCountingDevice final : public QPaintDevice {
public:
    struct TEngine final : QPaintEngine {
        TEngine() : QPaintEngine(AllFeatures) {}
        int Points = 0;
        int Lines = 0;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPoints(const QPointF*, int count) override { Points += count; }
        void drawPoints(const QPoint*, int count) override { Points += count; }
        void drawLines(const QLineF*, int count) override { Lines += count; }
        void drawLines(const QLine*, int count) override { Lines += count; }
        void drawPath(const QPainterPath&) override { ++Lines; }
        Type type() const override { return User; }
    };
    mutable TEngine Engine;
    QPaintEngine* paintEngine() const override { return &Engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return 40;
        case PdmWidthMM:
        case PdmHeightMM: return 1;
        case PdmNumColors: return 0;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1200;
        }
    }
};

// Where one picture has a pixel of the colour with none of it within a pixel in the other:
// "x,y", or "" when every one has.
std::string Unmatched(const QImage& from, const QImage& in, TColor color)
{
    const QRgb rgb = ToQRgb(color);
    for (int y = 0; y < from.height(); ++y)
        for (int x = 0; x < from.width(); ++x) {
            if (from.pixel(x, y) != rgb)
                continue;
            bool near = false;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, in.height() - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, in.width() - 1); ++nx)
                    near = near || in.pixel(nx, ny) == rgb;
            if (!near)
                return std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

}  // namespace

// On a printer a thin line goes out as lines, not as a dot for each of its pixels, and covers
// the pixels the traced line covers on a picture, to within one: the ends each segment keeps
// and leaves out, the dash pattern's phase along the polyline (on slanted segments too, where
// a pen's own dashes would measure another length), gaps in the background colour, lines cut
// where they come from far off the device.
TEST(PainterCanvas, PrinterLinesAreLinesOnTheTracedPixels)
{
    struct Case {
        std::string Name;
        TCanvasOp Op;  // a polyline, a polygon's outline or a rectangle's frame (its corners)
        std::vector<TPoint> Points;
        TPenStyle Style = psSolid;
        TBkMode Mode = bkTransparent;
    };
    const std::vector<TPoint> zigzag{{2, 3}, {37, 3}, {37, 20}, {3, 36}, {20, 14}, {20, 30}};
    std::vector<Case> cases{
        {"horizontal", TCanvasOp::Polyline, {{2, 5}, {37, 5}}},
        {"vertical upwards", TCanvasOp::Polyline, {{5, 37}, {5, 2}}},
        {"diagonal", TCanvasOp::Polyline, {{2, 2}, {37, 37}}},
        {"shallow", TCanvasOp::Polyline, {{37, 30}, {2, 19}}},
        {"steep", TCanvasOp::Polyline, {{10, 2}, {16, 37}}},
        {"zigzag", TCanvasOp::Polyline, zigzag},
        {"closed", TCanvasOp::Polygon, {{3, 3}, {35, 10}, {12, 35}}},
        {"a single point", TCanvasOp::Polyline, {{20, 20}, {20, 20}}},
        {"rectangle frame", TCanvasOp::Rectangle, {{4, 6}, {33, 30}}},
        {"dashed rectangle frame", TCanvasOp::Rectangle, {{4, 6}, {33, 30}}, psDash, bkOpaque},
        {"from far off", TCanvasOp::Polyline, {{-1000000, 2}, {30, 2}, {30, 38}, {-1000000, 1000000}}, psDashDot},
    };
    for (TPenStyle style : {psDash, psDot, psDashDot, psDashDotDot})
        for (TBkMode mode : {bkTransparent, bkOpaque})
            cases.push_back({"zigzag in style " + std::to_string(int(style)) + (mode == bkOpaque ? ", opaque" : ""),
                             TCanvasOp::Polyline, zigzag, style, mode});
    const auto draw = [](TCanvas& canvas, const Case& c) {
        canvas.Pen().SetColor(clBlue);
        canvas.Pen().SetStyle(c.Style);
        canvas.Brush().SetStyle(bsClear);
        canvas.SetBkColor(clYellow);
        canvas.SetBkMode(c.Mode);
        if (c.Op == TCanvasOp::Rectangle)
            canvas.Rectangle(c.Points[0].X, c.Points[0].Y, c.Points[1].X, c.Points[1].Y);
        else if (c.Op == TCanvasOp::Polygon)
            canvas.Polygon(c.Points);
        else
            canvas.Polyline(c.Points);
    };
    // Each case's traced line beside its printed one, for a person to look at.
    QImage sheet(90, 45 * int(cases.size()), QImage::Format_RGB32);
    sheet.fill(Qt::gray);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Name);
        auto traced = WhiteBitmap(40, 40);
        draw(traced->Canvas(), c);
        const QImage& tracedImage = BitmapAccess::Image(*traced);
        QImage printed = WhiteImage(40, 40);
        TCountingDevice counting;
        for (QPaintDevice* device : {static_cast<QPaintDevice*>(&printed), static_cast<QPaintDevice*>(&counting)}) {
            QPainter painter(device);
            draw(*CreatePainterCanvas(painter, TPainterTarget::Printer), c);
        }
        EXPECT_EQ(counting.Engine.Points, 0);
        EXPECT_EQ(counting.Engine.Lines == 0, c.Name == "a single point");
        for (TColor color : {clBlue, clYellow}) {
            EXPECT_EQ(Unmatched(tracedImage, printed, color), "") << "traced, not printed";
            EXPECT_EQ(Unmatched(printed, tracedImage, color), "") << "printed, not traced";
        }
        QPainter(&sheet).drawImage(QPoint(3, 45 * int(i) + 3), tracedImage);
        QPainter(&sheet).drawImage(QPoint(47, 45 * int(i) + 3), printed);
    }
    sheet.scaled(sheet.size() * 4).save(QString::fromStdString(TestPicturePath("printer_lines.png")));
}
