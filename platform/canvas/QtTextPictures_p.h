#pragma once
// Platform-internal: the fonts a canvas on Qt drew or measured with lately, and the pictures
// of the texts drawn in them. Text without antialiasing sets whole pixels of the font colour
// or the background colour, the same wherever its cell is put, so a canvas on a picture puts
// an unrotated text together from the runs of pixels it set the first time.
//
//     const CachedFont& font = FontFor(state.Font);
//     const TextPicture& picture = TextPictureFor(font, "12.5", false);
//     if (picture.Exact)
//         for (const TextRun& run : picture.Runs) ...  // relative to the top-left of the cell

#include "platform/canvas/VisualLayer.h"

#include "platform/canvas/Graphics.h"

#include <QFont>
#include <QFontMetrics>

#include <string>
#include <unordered_map>
#include <vector>

// One row's run of the pixels a text sets: in the font colour (Ink) or the background colour.
struct TextRun {
    int Y;
    int Left;
    int Right;  // exclusive
    bool Ink;
};

// The pixels a line of unrotated text sets, relative to the top-left of its cell. Text
// without antialiasing sets whole pixels of the font colour or the background colour and
// leaves the rest, the same wherever the cell is put: a paint draws the same labels again
// and again, and laying out and drawing them each time costs more than the rest of an
// empty plot together.
struct TextPicture {
    std::vector<TextRun> Runs;
    // False when the text drew anything else (a font the system antialiases after all), or
    // when its picture would be too large to read through: such a text is drawn by the painter
    // every time.
    bool Exact = true;
};

// Text is drawn and measured far more often than fonts change, and making a font asks the
// font configuration to resolve its family: keep the fonts used lately, per thread. A paint
// switches between a handful of them (axes, legend, labels, title).
struct CachedFont {
    TFontData Data;
    QFont Font;
    QFontMetrics Metrics;
    // Asked of every text measured: each asking finds the font's engine under a lock.
    int Ascent;
    int Descent;
    // Widths of the texts measured in the font: a paint measures the same tick labels,
    // titles and legend entries every time, and each measurement shapes the text anew.
    mutable std::unordered_map<std::u16string, int> Widths;
    // The pictures of the texts drawn in the font, transparent [0] and opaque [1].
    mutable std::unordered_map<std::string, TextPicture> Pictures[2];
};

// The font of `data`, made the first time it is asked for and kept while it is among the
// fonts used lately on this thread.
const CachedFont& FontFor(const TFontData& data);
const QFontMetrics& MetricsFor(const TFontData& data);
// The picture of a text in the font, transparent or opaque, made the first time the text is
// drawn so.
const TextPicture& TextPictureFor(const CachedFont& font, const std::string& text, bool opaque);
