/*
 * Draws the canvas's records onto Qt surfaces, either straight into a QImage or through a QPainter
 * that belongs to someone else, such as a printer or a preview picture. Free helpers convert
 * colours and regions, swap a bitmap's transparent pixels for a key colour and back, and build
 * pixel-sized fonts. QtCanvasDevice::Draw sends each record to one routine per operation. On a
 * picture of plain words, most routines write the words themselves through TPixelWriter. Otherwise
 * they go through Paint, which sets up a painter with the record's background and clip for one
 * shape. The printer target strokes thin lines as paths and does not invert pixels; the factories
 * at the end bind a device to a painter or an image, which must outlive it.
 */
#include "platform/canvas/QtCanvas_p.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/QtRaster_p.h"
#include "platform/canvas/QtTextPictures_p.h"
#include "platform/canvas/SystemColors.h"
#include "platform/core/MathSupport.h"
#include "platform/core/StrUtils.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>

// Makes one QApplication for the process when none exists. When no platform is chosen and neither
// an X nor a Wayland display is set, it selects the offscreen platform so that fonts and painting
// work without a screen.
void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept static because QApplication holds on to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "pravix";
    static char* argv[] = {name, nullptr};
    // Lives for the rest of the process, like the application object it stands in for.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// The union of the region's rectangles; an empty region gives an empty QRegion.
QRegion ToQRegion(const TRegion& region)
{
    QRegion q;
    for (const TRect& r : region.Rects())
        q += QRect(r.Left, r.Top, r.Width(), r.Height());
    return q;
}

// Passes through ColorToRGB first, so only the red, green and blue parts reach Qt, and the result
// is always fully opaque.
QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QRgb ToQRgb(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor FromQRgb(QRgb rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// Picks a key colour (255, g, 255) with the lowest g that no opaque pixel uses, paints every fully
// clear pixel with it, drops alpha, and returns the key. For example, if opaque pixels use g 0 and
// 1, the key is (255, 2, 255). Partly transparent pixels keep their colour and become opaque.
TColor KeyTransparentPixels(QImage& image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<bool> used(256, false);
    bool anyClear = false;
    // Candidates are magenta variants (255, g, 255); note which of them opaque pixels use.
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                anyClear = true;
            else if (qRed(line[x]) == 255 && qBlue(line[x]) == 255)
                used[size_t(qGreen(line[x]))] = true;
        }
    }
    // This is the first free green value; when all 256 are taken, g 0 is used.
    const auto free = std::find(used.begin(), used.end(), false);
    const QRgb keyRgb = qRgb(255, free == used.end() ? 0 : int(free - used.begin()), 255);
    // Only fully clear pixels are rewritten; an image with none keeps every pixel as it was.
    if (anyClear) {
        for (int y = 0; y < image.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(line[x]) == 0)
                    line[x] = keyRgb;
        }
    }
    const TColor key = FromQRgb(keyRgb);
    // RGB32 drops the alpha channel, so the caller gets an opaque image and marks transparency
    // through the returned key alone.
    image = image.convertToFormat(QImage::Format_RGB32);
    return key;
}

// The reverse of the keying: every pixel whose red, green and blue equal the key becomes fully
// transparent, and all other pixels stay opaque as converted.
QImage KeyToAlpha(const QImage& image, TColor key)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off on both sides, so only the colour decides a match.
    const QRgb keyRgb = ToQColor(key).rgb() & 0xFFFFFF;
    for (int y = 0; y < result.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & 0xFFFFFF) == keyRgb)
                line[x] = 0;
    }
    return result;
}

// A bitmap without transparency is returned as its own image, with no conversion.
QImage TransparentImage(const TBitmap& bitmap)
{
    const QImage& image = BitmapAccess::Image(bitmap);
    return bitmap.GetTransparent() ? KeyToAlpha(image, bitmap.GetTransparentColor()) : image;
}

namespace {

// Caches, per thread, the family each raw name resolves to. The name is converted from
// Windows-1252; an empty or unknown family falls back to DejaVu Sans.
QString FamilyFor(const std::string& name)
{
    // Asking the font configuration for a family takes far longer than making the font; every
    // control asks with its first font, and a plot of thousands of channels makes thousands.
    thread_local std::unordered_map<std::string, QString> answers;
    if (const auto found = answers.find(name); found != answers.end())
        return found->second;
    const QString family = QString::fromStdString(Win1252ToUtf8(name));
    const QString answer =
        !family.isEmpty() && QFontDatabase::hasFamily(family) ? family : QStringLiteral("DejaVu Sans");
    answers.emplace(name, answer);
    return answer;
}

// Height < 0: character (em) height; > 0: cell height (ascent + descent); 0: default.
int PixelSizeFor(QFont font, int height)
{
    // For example, a height of -12 gives a 12 px em. The value is negated in 64 bits and clamped
    // back to int.
    if (height < 0)
        return ClampToInt(-(long long)height);  // the lowest int has no opposite
    if (height == 0)
        return 11;
    // Measures the font at 100 px and scales. For example, a cell height of 20 with ascent plus
    // descent of 117 at 100 px gives round(20 × 100 / 117) = 17 px, and never less than 1.
    font.setPixelSize(100);
    const QFontMetrics fm(font);
    return std::max(1, int(std::lround(height * 100.0 / (fm.ascent() + fm.descent()))));
}

}  // namespace

// Builds a font for pixel-exact drawing: no antialiasing, full hinting and no kerning. The pixel
// size is set last, because PixelSizeFor measures the font with its family, style and pitch
// already applied.
QFont MakeQFont(const TFontData& data)
{
    EnsureGuiApplication();
    QFont font(FamilyFor(data.Name));
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    font.setBold(data.Style.count(fsBold));
    font.setItalic(data.Style.count(fsItalic));
    font.setUnderline(data.Style.count(fsUnderline));
    font.setStrikeOut(data.Style.count(fsStrikeOut));
    if (data.Pitch == fpFixed) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::Monospace);
    }
    font.setPixelSize(PixelSizeFor(font, data.Height));
    return font;
}

// The base device cannot read pixels back and answers black; the Qt device overrides this.
TColor TCanvasDevice::GetPixel(int, int) { return clBlack; }

// Widths are cached per text in the cached font. Since the font is reached by const reference, its
// Widths map must be mutable. Once the map holds 4096 entries, it is emptied all at once before
// the new width goes in. Height is ascent plus descent, and the third value is the ascent.
TTextSize TCanvasDevice::TextExtent(const TFontData& font, const std::u16string& text)
{
    const CachedFont& cached = FontFor(font);
    const QFontMetrics& fm = cached.Metrics;
    constexpr size_t kKeptWidths = 4096;
    auto found = cached.Widths.find(text);
    if (found == cached.Widths.end()) {
        if (cached.Widths.size() >= kKeptWidths)
            cached.Widths.clear();
        found = cached.Widths.emplace(text, fm.horizontalAdvance(QString::fromStdU16String(text))).first;
    }
    return {found->second, cached.Ascent + cached.Descent, cached.Ascent};
}

int TCanvasDevice::AverageCharWidth(const TFontData& font) { return MetricsFor(font).averageCharWidth(); }

// The base device treats every point as visible.
bool TCanvasDevice::IsVisible(int, int) { return true; }

namespace {

// One bit of the 8 × 8 hatch cell, with the lines on row 7 and column 7. For example, bsCross at
// (7, 3) is set by the vertical line. Any style not listed sets every bit.
bool HatchBit(TBrushStyle style, int x, int y)
{
    const bool horizontal = y == 7;
    const bool vertical = x == 7;
    const bool forward = x == y;       // top-left to bottom-right
    const bool backward = x + y == 7;  // bottom-left to top-right
    switch (style) {
    case bsHorizontal: return horizontal;
    case bsVertical: return vertical;
    case bsFDiagonal: return forward;
    case bsBDiagonal: return backward;
    case bsCross: return horizontal || vertical;
    case bsDiagCross: return forward || backward;
    default: return true;
    }
}

// Each cell bit becomes a scale × scale block. For example, scale 2 gives a 16 × 16 image where
// pixel (x, y) takes bit (x / 2, y / 2). Unset pixels stay transparent, so whatever lies below
// shows through.
QImage HatchImage(TBrushStyle style, TColor color, int scale)
{
    scale = std::clamp(scale, 1, kMaxHatchScale);
    QImage image(8 * scale, 8 * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb rgb = ToQColor(color).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (HatchBit(style, x / scale, y / scale))
                image.setPixel(x, y, rgb);
    return image;
}

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// Orders the corners: for example, {10, 5, 2, 8} becomes {2, 5, 10, 8}.
TRect Normalized(TRect r)
{
    if (r.Right < r.Left)
        std::swap(r.Left, r.Right);
    if (r.Bottom < r.Top)
        std::swap(r.Top, r.Bottom);
    return r;
}

using Shape = std::function<void(QPainter&)>;

// Fills a shape with the brush; hatch gaps take the background colour in opaque mode.
void FillShape(QPainter& p, const TCanvasState& s, const Shape& shape)
{
    // A clear brush fills nothing, not even the background.
    if (s.Brush.Style == bsClear)
        return;
    p.setPen(Qt::NoPen);
    if (s.Brush.Style == bsSolid) {
        p.setBrush(ToQColor(s.Brush.Color));
        shape(p);
        return;
    }
    // In opaque mode the shape is first filled with the background colour; then the hatch, whose
    // gaps are transparent, goes over it.
    if (s.BkMode == bkOpaque) {
        p.setBrush(ToQColor(s.BkColor));
        shape(p);
    }
    // Anchors the hatch at the painter's origin, so neighbouring shapes line up.
    p.setBrushOrigin(0, 0);
    p.setBrush(QBrush(HatchImage(s.Brush.Style, s.Brush.Color, s.HatchScale)));
    shape(p);
}

// Only pens wider than 1 are stroked by Qt; widths of 0 or 1 are traced as exact pixels.
bool IsWide(const TPenData& pen) { return pen.Width > 1 && pen.Style != psClear; }

// A wide pen is always a solid line with round caps and joins, whatever its style.
QPen WidePen(const TPenData& pen)
{
    return QPen(ToQColor(pen.Color), pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Holds either an image (with a null painter) or a painter (with a null image), as the factories
// set it up. The target tells printer pages apart from screen and picture drawing.
class QtCanvasDevice final : public TCanvasDevice {
public:
    QtCanvasDevice(QImage* image, QPainter* painter, TPainterTarget target)
        : m_image(image), m_painter(painter), m_target(target)
    {
    }

    // Records that need a point but have none, or an image record without an image, are dropped
    // before the routines read Points[0] or *Image.
    void Draw(const TCanvasRecord& r) override
    {
        const bool needsPoint = r.Op == TCanvasOp::Pixel || r.Op == TCanvasOp::Text;
        if ((needsPoint && r.Points.empty()) || (r.Op == TCanvasOp::Image && !r.Image))
            return;
        switch (r.Op) {
        case TCanvasOp::Polyline: return DrawPolyline(r.State, r.Points, r.Closed);
        case TCanvasOp::Polygon: return DrawPolygon(r);
        case TCanvasOp::Rectangle: return DrawRectangle(r.State, Normalized(r.Rect));
        case TCanvasOp::Ellipse: return DrawEllipse(r.State, Normalized(r.Rect));
        case TCanvasOp::FillRect: return FillRect(r.State, r.Rect);
        case TCanvasOp::Pixel: return DrawPixels(r.State, {QPoint(r.Points[0].X, r.Points[0].Y)}, r.Color, false);
        case TCanvasOp::Text: return DrawText(r);
        case TCanvasOp::Image: return DrawImage(r);
        case TCanvasOp::FocusRect: return DrawFocusRect(r);
        case TCanvasOp::InvertRect: return InvertRect(r);
        }
    }

    // For an image, being visible means lying within its bounds. For a painter, the point is
    // mapped through the transform onto the device, then tested against the clip, which is in
    // drawing coordinates.
    bool IsVisible(int x, int y) override
    {
        if (m_image)
            return m_image->valid(x, y);
        const QRect device(0, 0, m_painter->device()->width(), m_painter->device()->height());
        const QPoint p = m_painter->transform().map(QPoint(x, y));
        if (!device.contains(p))
            return false;
        return !m_painter->hasClipping() || m_painter->clipRegion().contains(QPoint(x, y));
    }

    // Only image devices read back; painters and points off the image answer black.
    TColor GetPixel(int x, int y) override
    {
        if (!m_image || !m_image->valid(x, y))
            return clBlack;
        return FromQRgb(m_image->pixel(x, y));
    }

private:
    // Exactly one of m_image and m_painter is non-null, and it is borrowed, not owned.
    QImage* m_image;
    QPainter* m_painter;
    TPainterTarget m_target;

    // The device in drawing coordinates.
    QRect DrawingArea() const
    {
        // A picture is drawn unscaled, so its own rectangle is the area.
        if (m_image)
            return m_image->rect();
        const QRect device(0, 0, m_painter->device()->width(), m_painter->device()->height());
        // For example, a painter scaled by 2 on a 1000 × 800 device gives a 500 × 400 area. A
        // transform that cannot be inverted leaves the device rectangle as it is.
        bool invertible = false;
        const QTransform toDrawing = m_painter->transform().inverted(&invertible);
        return invertible ? toDrawing.mapRect(device) : device;
    }

    // On a foreign painter, save and restore keep one record's settings and clip from leaking into
    // the next. On an image, a new QPainter is made for each call and ends when it goes out of
    // scope. A null image draws nothing.
    void Paint(const TCanvasState& s, const Shape& draw)
    {
        if (m_painter) {
            m_painter->save();
            Setup(*m_painter, s);
            draw(*m_painter);
            m_painter->restore();
            return;
        }
        if (m_image->isNull())
            return;
        QPainter p(m_image);
        Setup(p, s);
        draw(p);
    }

    // Any clip already on the painter is intersected with, so the caller's clip stays in force.
    static void Setup(QPainter& p, const TCanvasState& s)
    {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.setBackgroundMode(s.BkMode == bkOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
        p.setBackground(ToQColor(s.BkColor));
        if (s.Clipped)
            p.setClipRegion(ToQRegion(s.Clip), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }

    // Exact pixels: straight into the image, or with the painter (XOR through a raster
    // operation) when drawing on a foreign device.
    void DrawPixels(const TCanvasState& s, const QVector<QPoint>& points, TColor color, bool exclusiveOr)
    {
        // No points means no painter set-up at all.
        if (points.isEmpty())
            return;
        // A plain XOR-free write through TPixelWriter, which takes the state's clip from s.
        if (m_image && !exclusiveOr && HoldsPlainWords(*m_image)) {
            TPixelWriter writer(*m_image, s);
            const QRgb rgb = ToQRgb(color);
            for (const QPoint& pt : points)
                writer.Put(pt.x(), pt.y(), rgb);
            return;
        }
        // The per-pixel path checks the image bounds and the state's clip itself.
        if (m_image) {
            const QRgb rgb = ToQRgb(color);
            for (const QPoint& pt : points) {
                if (!m_image->valid(pt) || (s.Clipped && !s.Clip.PtInRegion(pt.x(), pt.y())))
                    continue;
                const QRgb old = m_image->pixel(pt);
                // XOR flips the red, green and blue bits and forces alpha to opaque: for example,
                // white XOR white gives black.
                m_image->setPixel(pt, exclusiveOr ? (0xFF000000u | ((old ^ rgb) & 0xFFFFFFu)) : rgb);
            }
            return;
        }
        // A width-0 pen is cosmetic, one device pixel; XOR goes through Qt's raster operation.
        Paint(s, [&](QPainter& p) {
            if (exclusiveOr)
                p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.setPen(QPen(ToQColor(color), 0));
            p.drawPoints(points.data(), int(points.size()));
        });
    }

    // Cases in order: a clear pen or no points draws nothing; a wide pen is stroked by Qt; a
    // printer gets paths; a solid line on plain words is written directly; anything else is traced
    // pixel by pixel.
    void DrawPolyline(const TCanvasState& s, const std::vector<TPoint>& points, bool closed)
    {
        if (s.Pen.Style == psClear || points.empty())
            return;
        if (IsWide(s.Pen)) {
            Paint(s, [&](QPainter& p) {
                QPolygon polygon;
                for (const TPoint& pt : points)
                    polygon << QPoint(pt.X, pt.Y);
                p.setPen(WidePen(s.Pen));
                p.setBrush(Qt::NoBrush);
                if (closed)
                    p.drawPolygon(polygon);
                else
                    p.drawPolyline(polygon);
            });
            return;
        }
        if (m_target == TPainterTarget::Printer)
            return StrokeThinPolyline(s, points, closed);
        const bool dashed = IsDashed(s.Pen.Style);
        const bool direct = m_image && HoldsPlainWords(*m_image);
        if (direct && !dashed)
            return PutSolidPolyline(*m_image, s, points, closed);
        // Gaps first, then dashes: where the line crosses itself a dash covers a gap.
        const bool gaps = dashed && s.BkMode == bkOpaque;
        // This takes two passes over the same trace; the gap pass runs only when opaque mode fills
        // the gaps.
        if (direct) {
            for (const bool dashes : {false, true}) {
                if (!dashes && !gaps)
                    continue;
                TPixelWriter writer(*m_image, s);
                const QRgb rgb = ToQRgb(dashes ? s.Pen.Color : s.BkColor);
                TracePolyline(points.data(), points.size(), closed, s.Pen.Style, m_image->rect(),
                              [&](int x, int y, bool on) {
                                  if (on == dashes)
                                      writer.Put(x, y, rgb);
                              });
            }
            return;
        }
        // On a foreign painter, the trace is cut to the drawing area, and dash and gap pixels are
        // gathered separately. The gaps are drawn first, so dashes win where they overlap.
        QVector<QPoint> on, off;
        TracePolyline(points.data(), points.size(), closed, s.Pen.Style, DrawingArea(),
                      [&](int x, int y, bool dash) { (dash ? on : off).append(QPoint(x, y)); });
        if (gaps)
            DrawPixels(s, off, s.BkColor, false);
        DrawPixels(s, on, s.Pen.Color, false);
    }

    // A page is drawn at the printer's resolution, where a line traced pixel by pixel is
    // thousands of marks: a thin line goes to the printer as paths that cover the same pixels.
    // The target decides, not the device's type: the printer knows its page is drawn at its
    // resolution whatever engine stands behind the painter (a PDF writer, a platform's print
    // engine), while the print preview draws the same page on a picture, where pixels count.
    // In opaque mode the whole line goes first in the background colour and the dashes over
    // it, as the gaps and then the dashes go onto a picture.
    void StrokeThinPolyline(const TCanvasState& s, const std::vector<TPoint>& points, bool closed)
    {
        const QRect area = DrawingArea();
        Paint(s, [&](QPainter& p) {
            // Setup may have set opaque mode, in which Qt would fill dash gaps with the background
            // itself. The opaque gaps come only from the solid background pass.
            p.setBackgroundMode(Qt::TransparentMode);
            p.setBrush(Qt::NoBrush);
            if (IsDashed(s.Pen.Style) && s.BkMode == bkOpaque)
                StrokePaths(p, ThinLinePaths(points.data(), points.size(), closed, psSolid, area), s.BkColor, psSolid);
            StrokePaths(p, ThinLinePaths(points.data(), points.size(), closed, s.Pen.Style, area), s.Pen.Color,
                        s.Pen.Style);
        });
    }

    // Solid runs take a plain cosmetic pen with flat caps. Each dashed run starts its pattern at
    // its own offset, so the dashes carry on from run to run. A style with no pattern draws its
    // dashed runs solid.
    static void StrokePaths(QPainter& p, const TThinLinePaths& paths, TColor color, TPenStyle style)
    {
        QPen pen(ToQColor(color), 0, Qt::SolidLine, Qt::FlatCap);
        if (!paths.Solid.isEmpty()) {
            p.setPen(pen);
            p.drawPath(paths.Solid);
        }
        const std::vector<int>& pattern = DashPattern(style);
        if (!pattern.empty())
            pen.setDashPattern(QVector<qreal>(pattern.begin(), pattern.end()));
        for (const TThinLinePaths::TDashedRun& run : paths.Dashed) {
            pen.setDashOffset(run.Offset);
            p.setPen(pen);
            p.drawPath(run.Path);
        }
    }

    // The fast path needs corners in order; any other case goes to the painter through FillShape.
    void FillRect(const TCanvasState& s, const TRect& r)
    {
        // A solid brush on a picture fills the words itself: panels, buttons and the
        // background are filled every paint, and a painter costs more to set up than most of
        // them take to fill.
        if (m_image && HoldsPlainWords(*m_image) && s.Brush.Style == bsSolid && r.Right >= r.Left &&
            r.Bottom >= r.Top) {
            TPixelWriter(*m_image, s).Fill(r.Left, r.Top, r.Right, r.Bottom, ToQRgb(s.Brush.Color));
            return;
        }
        Paint(s, [&](QPainter& p) { FillShape(p, s, [&](QPainter& q) { q.drawRect(ToQRect(r)); }); });
    }

    // The fill uses the odd-even rule in its own Paint call, and the outline then follows
    // DrawPolyline's rules as a closed line.
    void DrawPolygon(const TCanvasRecord& r)
    {
        Paint(r.State, [&](QPainter& p) {
            QPolygon polygon;
            for (const TPoint& pt : r.Points)
                polygon << QPoint(pt.X, pt.Y);
            FillShape(p, r.State, [&](QPainter& q) { q.drawPolygon(polygon, Qt::OddEvenFill); });
        });
        DrawPolyline(r.State, r.Points, true);
    }

    // Right and Bottom lie outside the box. For example, (0, 0, 10, 5) gets a thin outline through
    // (0, 0), (9, 0), (9, 4) and (0, 4).
    void DrawRectangle(const TCanvasState& s, const TRect& r)
    {
        if (r.Width() < 1 || r.Height() < 1)
            return;
        const TRect inside{r.Left, r.Top, r.Right - 1, r.Bottom - 1};
        Paint(s, [&](QPainter& p) { FillShape(p, s, [&](QPainter& q) { q.drawRect(ToQRect(inside)); }); });
        if (s.Pen.Style == psClear)
            return;
        if (!IsWide(s.Pen)) {
            DrawPolyline(
                s, {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}}, true);
            return;
        }
        // With psInsideFrame and width 4, the inset of 2 keeps the whole stroke within the box.
        // Other styles centre the stroke on the outer pixels, so half of it lies outside.
        const double inset = s.Pen.Width / 2.0;
        Paint(s, [&](QPainter& p) {
            p.setPen(WidePen(s.Pen));
            p.setBrush(Qt::NoBrush);
            p.drawRect(s.Pen.Style == psInsideFrame
                           ? QRectF(r.Left + inset, r.Top + inset, r.Width() - 2 * inset, r.Height() - 2 * inset)
                           : QRectF(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
        });
    }

    // A box narrower or shorter than 2 draws nothing.
    void DrawEllipse(const TCanvasState& s, const TRect& r)
    {
        if (r.Width() < 2 || r.Height() < 2)
            return;
        // Pixel centres on the path: the outline touches the first and last column and row.
        const QRectF box(r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1);
        Paint(s, [&](QPainter& p) {
            FillShape(p, s, [&](QPainter& q) { q.drawEllipse(box); });
            if (s.Pen.Style == psClear)
                return;
            p.setBrush(Qt::NoBrush);
            if (IsWide(s.Pen)) {
                const double inset = s.Pen.Style == psInsideFrame ? s.Pen.Width / 2.0 : 0.0;
                p.setPen(WidePen(s.Pen));
                // Without an inset, the box grows by half a pixel on each side, so the stroke is
                // centred on the rectangle's edge. With psInsideFrame and width 4, it shrinks by
                // 1.5 on each side.
                p.drawEllipse(box.adjusted(inset - 0.5, inset - 0.5, 0.5 - inset, 0.5 - inset));
                return;
            }
            QPen pen(ToQColor(s.Pen.Color), 0);
            const std::vector<int>& pattern = DashPattern(s.Pen.Style);
            if (!pattern.empty())
                pen.setDashPattern(QVector<qreal>(pattern.begin(), pattern.end()));
            p.setPen(pen);
            p.drawEllipse(box);
        });
    }

    // The text picture is used only when it is Exact; otherwise, and for rotated text, the painter
    // draws the text.
    void DrawText(const TCanvasRecord& r)
    {
        const TCanvasState& s = r.State;
        const CachedFont& cached = FontFor(s.Font);
        // Unrotated text in a picture of plain words is put together from the runs it set
        // the first time; a box given the wrong way round is left to the painter's rules.
        if (m_image && HoldsPlainWords(*m_image) && s.Font.Escapement == 0 &&
            (r.Options == 0 || (r.Rect.Right >= r.Rect.Left && r.Rect.Bottom >= r.Rect.Top))) {
            const TextPicture& picture = TextPictureFor(cached, r.Text, s.BkMode == bkOpaque);
            if (picture.Exact)
                return PutTextPicture(r, picture);
        }
        Paint(s, [&](QPainter& p) {
            const QRect box = ToQRect(r.Rect);
            if (r.Options & kTextClipped)
                p.setClipRect(box, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            if (r.Options & kTextOpaque)
                p.fillRect(box, ToQColor(s.BkColor));
            // The record's text is Windows-1252 and is converted before Qt sees it.
            const QString text = QString::fromStdU16String(Win1252ToUtf16(r.Text));
            p.translate(r.Points[0].X, r.Points[0].Y);
            // Escapement is in tenths of a degree, and Qt's y axis points down. For example, 900
            // rotates by -90°, so the text runs upward.
            p.rotate(-double(s.Font.Escapement) / 10.0);  // -INT_MIN does not exist as an int
            // The opaque background covers only the text's own cell, starting at the reference
            // point.
            if (s.BkMode == bkOpaque)
                p.fillRect(QRect(0, 0, cached.Metrics.horizontalAdvance(text), cached.Ascent + cached.Descent),
                           ToQColor(s.BkColor));
            p.setFont(cached.Font);
            p.setPen(ToQColor(s.Font.Color));
            // The baseline is one ascent below the reference point, so the point marks the
            // top-left of the cell.
            p.drawText(QPoint(0, cached.Ascent), text);
        });
    }

    // Each run is one row of pixels, offset from the reference point. Ink runs take the font
    // colour and the others the background. The limit and the opaque fill come first, so runs are
    // clipped and drawn over the fill.
    void PutTextPicture(const TCanvasRecord& r, const TextPicture& picture)
    {
        const TCanvasState& s = r.State;
        TPixelWriter writer(*m_image, s);
        if (r.Options & kTextClipped)
            writer.Limit(r.Rect);
        const QRgb ink = ToQRgb(s.Font.Color), background = ToQRgb(s.BkColor);
        if (r.Options & kTextOpaque)
            writer.Fill(r.Rect.Left, r.Rect.Top, r.Rect.Right, r.Rect.Bottom, background);
        // These are held as long long, so their sums with the run offsets are done in 64 bits.
        const long long x = r.Points[0].X, y = r.Points[0].Y;
        for (const TextRun& run : picture.Runs)
            writer.Fill(x + run.Left, y + run.Y, x + run.Right, y + run.Y + 1, run.Ink ? ink : background);
    }

    // The size check subtracts in 64 bits, so extreme coordinates cannot overflow. The key is
    // passed with alpha masked off.
    void DrawImage(const TCanvasRecord& r)
    {
        const QImage& image = BitmapAccess::Image(*r.Image);
        const TRect box = Normalized(r.Rect);
        // A picture drawn at its own size onto a picture is copied word for word.
        if (m_image && HoldsPlainWords(*m_image) && image.format() == QImage::Format_RGB32 &&
            box.Right - (long long)box.Left == image.width() && box.Bottom - (long long)box.Top == image.height()) {
            TPixelWriter(*m_image, r.State).Copy(image, box.Left, box.Top, r.Transparent, ToQRgb(r.Color) & 0xFFFFFF);
            return;
        }
        // Any other case keys the transparent colour to alpha and lets the painter scale the image
        // into the box.
        const QImage source = r.Transparent ? KeyToAlpha(image, r.Color) : image;
        Paint(r.State, [&](QPainter& p) { p.drawImage(ToQRect(Normalized(r.Rect)), source); });
    }

    // The outline's pixels that lie on the device, each once: a frame far larger than the
    // device costs no more than the device's own edge.
    QVector<QPoint> FrameOutline(const TRect& r) const
    {
        QVector<QPoint> points;
        // An empty or inverted box has no outline.
        if (r.Right <= r.Left || r.Bottom <= r.Top)
            return points;
        const QRect area = DrawingArea();
        const int x0 = std::max(r.Left, area.left()), x1 = std::min(r.Right, area.right() + 1);
        // The rows at the top and bottom come from the first loop, so the columns start and end
        // one row inside, and no corner is listed twice.
        const int y0 = std::max(r.Top + 1, area.top()), y1 = std::min(r.Bottom - 1, area.bottom() + 1);
        for (int y : {r.Top, r.Bottom - 1}) {
            if (y >= area.top() && y <= area.bottom())
                for (int x = x0; x < x1; ++x)
                    points.append(QPoint(x, y));
            // A box one row high has the same top and bottom row, so that row is listed once. For
            // example, (0, 0, 4, 3) gives 4 + 4 row points and 1 + 1 column points: 10 in all.
            if (r.Bottom - 1 == r.Top)
                break;
        }
        for (int x : {r.Left, r.Right - 1}) {
            if (x >= area.left() && x <= area.right())
                for (int y = y0; y < y1; ++y)
                    points.append(QPoint(x, y));
            if (r.Right - 1 == r.Left)
                break;
        }
        return points;
    }

    // On paper, a dotted one-pixel outline in the font colour is drawn with transparent gaps.
    // Elsewhere, the outline pixels with even x + y are XORed, so drawing the same rectangle twice
    // restores the pixels.
    void DrawFocusRect(const TCanvasRecord& r)
    {
        const TRect box = Normalized(r.Rect);
        if (m_target == TPainterTarget::Printer) {
            TCanvasState s = r.State;
            s.Pen = {s.Font.Color, 1, psDot};
            s.BkMode = bkTransparent;
            DrawPolyline(s,
                         {{box.Left, box.Top},
                          {box.Right - 1, box.Top},
                          {box.Right - 1, box.Bottom - 1},
                          {box.Left, box.Bottom - 1}},
                         true);
            return;
        }
        QVector<QPoint> points = FrameOutline(box);
        points.erase(
            std::remove_if(points.begin(), points.end(), [](const QPoint& pt) { return (pt.x() + pt.y()) % 2 != 0; }),
            points.end());
        DrawPixels(r.State, points, r.Color, true);
    }

    // Nothing is inverted on a printer page. On a picture, the red, green and blue bits of each
    // pixel within the image and the clip are flipped, and alpha stays as it was.
    void InvertRect(const TCanvasRecord& r)
    {
        if (m_target == TPainterTarget::Printer)
            return;
        const TRect box = Normalized(r.Rect);
        if (m_image) {
            const TCanvasState& s = r.State;
            for (int y = std::max(box.Top, 0); y < std::min(box.Bottom, m_image->height()); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(m_image->scanLine(y));
                for (int x = std::max(box.Left, 0); x < std::min(box.Right, m_image->width()); ++x)
                    if (!s.Clipped || s.Clip.PtInRegion(x, y))
                        line[x] ^= 0xFFFFFF;
            }
            return;
        }
        // Only the part on the device: the points of a larger box would never be drawn.
        const QRect area = DrawingArea();
        QVector<QPoint> points;
        for (int y = std::max(box.Top, area.top()); y < std::min(box.Bottom, area.bottom() + 1); ++y)
            for (int x = std::max(box.Left, area.left()); x < std::min(box.Right, area.right() + 1); ++x)
                points.append(QPoint(x, y));
        // XOR with white flips every colour bit, as on a picture.
        DrawPixels(r.State, points, clWhite, true);
    }
};

}  // namespace

// The canvas owns its device; the painter is only borrowed and must outlive both.
std::unique_ptr<TCanvas> CreatePainterCanvas(QPainter& painter, TPainterTarget target)
{
    return std::make_unique<TCanvas>(CreatePainterDevice(painter, target));
}

std::unique_ptr<TCanvasDevice> CreatePainterDevice(QPainter& painter, TPainterTarget target)
{
    return std::make_unique<QtCanvasDevice>(nullptr, &painter, target);
}

// Image devices always use the screen target, so lines on a picture, including a print preview,
// are traced pixel by pixel.
std::unique_ptr<TCanvasDevice> CreateImageDevice(QImage& image)
{
    return std::make_unique<QtCanvasDevice>(&image, nullptr, TPainterTarget::Screen);
}
