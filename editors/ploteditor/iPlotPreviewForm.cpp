/*
 * Builds the print preview form from its resource description, wires its buttons and paint box to
 * its handlers, and registers ShowPlotPreview as the plot's preview hook when the program starts.
 * Each paint draws into an off-screen bitmap the size of the paint box and then copies that bitmap
 * to the box. The drawing runs inside DrawAsPrinted, so the snapshot is taken while the plot is in
 * its printing state. SheetFor turns the chosen paper and orientation into a page rectangle and a
 * pixel scale, and DrawSheet, DrawMessage and DrawSnapShot all draw from that result. The settings
 * button passes m_settings through a TiPlotPreviewSettingsForm and writes the accepted values back
 * into the plot.
 */
#include "editors/ploteditor/iPlotPreviewForm.h"

#include "editors/ploteditor/iPlotPreviewSettingsForm.h"
#include "editors/toolkit/iEditorBasicComponents.h"
#include "plot/control/iPlotComponent.h"
#include "plot/core/iPlotEditorHooks.h"
#include "plot/objects/iPlotToolBar.h"

#include "components/iGPPaper.h"
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Metafile.h"
#include "platform/core/Assert.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MathSupport.h"
#include "platform/core/Resources.h"
#include "platform/core/Scoped.h"
#include "platform/gui/StdCtrls.h"

#include <array>
#include <functional>
#include <utility>

namespace {

// The order matches PaperIndex in the settings and the entries of the settings form's paper combo
// box; PreviewPaperCode indexes this array directly.
constexpr std::array<std::int16_t, 5> kPaperCodes{1, 5, 8, 9, 11};  // Letter, Legal, A3, A4, A5

// Room left around the sheet in the paint box, and the shadow's offset.
constexpr int kSheetBorder = 20;
constexpr int kShadowOffset = 7;
// Room between the page's edge and a message shown on it.
constexpr int kMessageInset = 10;

// DrawMessage shows this in place of the snapshot. DrawPreview checks the margins first, so a plot
// with no size on a page with no room reports the margins.
const char* const kNoRoomText = "The print margins leave no room on the page";
const char* const kNoAreaText = "The plot has no width or height to print";

// The constructor needs this text before it looks up any control by name, so a missing resource
// throws rather than returning an empty description.
std::string FormDescription()
{
    std::string text;
    if (!ReadResource("iPlotPreviewForm", text))
        throw Exception("The form description iPlotPreviewForm is missing from the program.");
    return text;
}

// Hides toolbar 0, when the plot has one, until Restore or the end of the scope, whichever
// comes first.
class TToolBarZeroHidden {
public:
    // The visibility is read before the toolbar is hidden, so Restore puts back the state it
    // found. A plot without toolbars leaves m_toolBar null, and then every call does nothing.
    explicit TToolBarZeroHidden(TiPlotComponent& plot)
        : m_toolBar(plot.ToolBarCount() > 0 ? plot.GetToolBar(0) : nullptr),
          m_visible(m_toolBar && m_toolBar->Visible())
    {
        if (m_toolBar)
            m_toolBar->SetVisible(false);
    }
    // Copying is deleted because two copies would each restore the same toolbar.
    TToolBarZeroHidden(const TToolBarZeroHidden&) = delete;
    TToolBarZeroHidden& operator=(const TToolBarZeroHidden&) = delete;
    ~TToolBarZeroHidden() { Restore(); }
    void Restore()
    {
        if (m_toolBar)
            m_toolBar->SetVisible(m_visible);
        // Clearing the pointer makes the restore happen once: the destructor's call after an
        // explicit Restore changes nothing.
        m_toolBar = nullptr;
    }

private:
    TiPlotToolBar* m_toolBar;
    bool m_visible;
};

// Runs the drawing with the plot prepared as for printing: toolbar 0 hidden and OnBeforePrint
// run (Sender the preview form). Afterwards, also when the drawing fails, the toolbar shows as
// it did and OnAfterPrint fires; what the handlers changed of X axis 0, the size and the outer
// margins comes back in every case. A handler that raises after a drawing that succeeded is
// reported; after one that failed, the drawing's error is, and the program goes on.
void DrawAsPrinted(TiPlotComponent& plot, TObject* sender, const std::function<void()>& draw)
{
    // This is constructed first, so it is destroyed last: whatever it saves comes back after
    // OnAfterPrint has run.
    TiPlotPrintedState restore(plot);
    TToolBarZeroHidden hidden(plot);
    // OnBeforePrint runs before the scope guard exists. If it throws, OnAfterPrint does not fire,
    // while the destructors still restore the toolbar and the saved state.
    plot.OnBeforePrint(sender);
    TScopeExit afterPrint([&] {
        // The toolbar shows again before OnAfterPrint runs, so its handlers see the toolbar as it
        // was outside printing.
        hidden.Restore();
        plot.OnAfterPrint(sender);
    });
    draw();
}

// This is what the plot's preview hook calls. The form has no owner and lives on the stack for the
// length of the modal loop.
void ShowPlotPreview(TiPlotComponent& plot)
{
    TiPlotPreviewForm form(nullptr);
    form.SetPlot(&plot);
    // The caption uses the same format that SettingsButtonClick uses after the document name
    // changes.
    form.SetCaption(plot.PrintDocumentName() + " (Preview)");
    // This runs after SetPlot because DoTranslation does nothing without a plot.
    form.DoTranslation();
    form.ShowModal();
}

// The registration runs during the static initialisation of this file; the flag exists only so
// that the lambda is called.
[[maybe_unused]] const bool g_registered = [] {
    RegisterPlotPreview(&ShowPlotPreview);
    return true;
}();

}  // namespace

// Negative and too-large indexes both fall back to the first code. For example, -1 and 5 give
// kPaperCodes[0], while 3 gives kPaperCodes[3].
std::int16_t PreviewPaperCode(int paperIndex)
{
    return paperIndex >= 0 && paperIndex < int(kPaperCodes.size()) ? kPaperCodes[paperIndex] : kPaperCodes[0];
}

// The sheet in paint-box pixels: the page rectangle, the pixels per inch, and the room the
// margins leave for the picture (none when they are wider than the page).
struct TiPlotPreviewForm::TSheet {
    // Callers treat Right <= Left as no sheet. SheetFor returns the sheet untouched when the paint
    // box is smaller than the border.
    TRect Page;
    // This is a whole number rounded from the page width, so the margins and the picture's origin
    // use the same rounded scale.
    int PixelsPerInch = 0;
    // This is the page size minus both margins in pixels. It is zero or negative when the margins
    // take the whole page.
    int DrawWidth = 0;
    int DrawHeight = 0;
};

// The description must be read before any FindControl call. The glyph bitmap is a local that is
// handed to SetGlyph while it still exists.
TiPlotPreviewForm::TiPlotPreviewForm(TComponent* owner) : TForm(owner)
{
    ReadDescription(FormDescription());
    m_preview = FindControl<TiPaintBox>("Preview");
    m_preview->OnPaint = TNotifyEvent::Bind(this, &TiPlotPreviewForm::PreviewPaint);
    FindControl<TButton>("CloseButton")->OnClick = TNotifyEvent::Bind(this, &TiPlotPreviewForm::CloseButtonClick);
    FindControl<TButton>("SettingsButton")->OnClick = TNotifyEvent::Bind(this, &TiPlotPreviewForm::SettingsButtonClick);
    auto* printButton = FindControl<TSpeedButton>("PrintButton");
    printButton->OnClick = TNotifyEvent::Bind(this, &TiPlotPreviewForm::PrintButtonClick);
    TBitmap glyph;
    glyph.LoadFromResourceName("PRINTER");
    printButton->SetGlyph(&glyph);
}

// A null plot only clears m_plot and keeps the current settings. PaperIndex is never taken from
// the plot.
void TiPlotPreviewForm::SetPlot(TiPlotComponent* plot)
{
    m_plot = plot;
    if (!plot)
        return;
    m_settings.MarginLeft = plot->PrintMarginLeft();
    m_settings.MarginTop = plot->PrintMarginTop();
    m_settings.MarginRight = plot->PrintMarginRight();
    m_settings.MarginBottom = plot->PrintMarginBottom();
    m_settings.Orientation = plot->PrintOrientation();
    m_settings.DocumentName = plot->PrintDocumentName();
    m_preview->Invalidate();
}

// This replaces every setting, the paper included, and repaints; the plot itself is not changed.
void TiPlotPreviewForm::SetSettings(const TiPlotPreviewSettings& settings)
{
    m_settings = settings;
    m_preview->Invalidate();
}

void TiPlotPreviewForm::DoTranslation()
{
    if (m_plot)
        m_plot->MasterManager().DoTranslation(this);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TiPlotPreviewForm::PreviewPaint(TObject*)
{
    // All drawing goes to this bitmap first, so the box receives the finished picture in one Draw.
    TBitmap bitmap;
    bitmap.SetSize(m_preview->Width(), m_preview->Height());
    // Without a plot there is no printing state to enter, so only the sheet is drawn.
    if (m_plot)
        DrawAsPrinted(*m_plot, this, [&] { DrawPreview(bitmap); });
    else
        DrawPreview(bitmap);
    m_preview->Canvas()->Draw(0, 0, bitmap);
}

void TiPlotPreviewForm::DrawPreview(TBitmap& bitmap)
{
    const TSheet sheet = SheetFor(bitmap);
    DrawSheet(bitmap, sheet);
    // The background and the sheet are drawn even when nothing follows. A box too small for a
    // sheet, or a form without a plot, stops here.
    if (sheet.Page.Right <= sheet.Page.Left || !m_plot)
        return;
    // The margins are tested before the plot's size, so kNoRoomText wins when both cases apply.
    if (sheet.DrawWidth <= 0 || sheet.DrawHeight <= 0)
        DrawMessage(bitmap, sheet, kNoRoomText);
    else if (m_plot->Width() <= 0 || m_plot->Height() <= 0)
        DrawMessage(bitmap, sheet, kNoAreaText);
    else
        DrawSnapShot(bitmap, sheet);
}

// The text in the middle of the page, wrapped to its width, where the picture would be.
void TiPlotPreviewForm::DrawMessage(TBitmap& bitmap, const TSheet& sheet, const std::string& text) const
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetColor(clBlack);
    // The message keeps kMessageInset pixels clear on every side of the page.
    TRect area{sheet.Page.Left + kMessageInset, sheet.Page.Top + kMessageInset, sheet.Page.Right - kMessageInset,
               sheet.Page.Bottom - kMessageInset};
    TRect measured = area;
    // With DT_CALCRECT the call only measures: it sets the height of measured for the wrapped text
    // and draws nothing.
    canvas.DrawText(text, measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    // The area moves down by half of the unused height. For example, an area 200 high with text 40
    // high moves down 80, which centres the text vertically.
    OffsetRect(area, 0, ((area.Bottom - area.Top) - (measured.Bottom - measured.Top)) / 2);
    canvas.DrawText(text, area, DT_CENTER | DT_WORDBREAK);
}

TiPlotPreviewForm::TSheet TiPlotPreviewForm::SheetFor(const TBitmap& bitmap) const
{
    double paperWidth = 0, paperHeight = 0;
    GetPaperTypePaperSize(PreviewPaperCode(m_settings.PaperIndex), paperWidth, paperHeight);
    // Landscape swaps the sides, so the paper's longer side runs across the box.
    if (m_settings.Orientation == poLandscape)
        std::swap(paperWidth, paperHeight);
    const int boxWidth = bitmap.GetWidth(), boxHeight = bitmap.GetHeight();
    const int available = boxWidth - kSheetBorder, availableHeight = boxHeight - kSheetBorder;
    TSheet sheet;
    // A paint box smaller than the border around the sheet has no sheet to show.
    if (available <= 0 || availableHeight <= 0)
        return sheet;
    int pageWidth = availableHeight;
    int pageHeight = availableHeight;
    // Both scales that would fit are compared, and the smaller one wins so the whole sheet fits.
    // For example, with room 380 by 280 and paper 8.5 by 11, 280/11 ≈ 25.5 is smaller than 380/8.5
    // ≈ 44.7. The else branch therefore keeps pageHeight at 280 and sets pageWidth to
    // round(280/11×8.5) = 216.
    if (availableHeight / paperHeight > available / paperWidth) {
        pageWidth = available;
        pageHeight = RoundClamp(available / paperWidth * paperHeight);
    } else {
        pageWidth = RoundClamp(availableHeight / paperHeight * paperWidth);
    }
    // In the example, 216/8.5 ≈ 25.4 rounds to 25 pixels per inch. Margins of 1 inch on each side
    // then take 50 pixels, which leaves DrawWidth 166 and DrawHeight 230.
    sheet.PixelsPerInch = RoundClamp(pageWidth / paperWidth);
    const double ppi = sheet.PixelsPerInch;
    sheet.DrawWidth = pageWidth - RoundClamp((m_settings.MarginLeft + m_settings.MarginRight) * ppi);
    sheet.DrawHeight = pageHeight - RoundClamp((m_settings.MarginTop + m_settings.MarginBottom) * ppi);
    // The page is centred on the box's middle and shifted 5 pixels up and left. Halving each side
    // separately spans 2×(pageWidth/2) pixels, so 216 stays 216 and 217 becomes 216.
    sheet.Page = TRect{boxWidth / 2 - pageWidth / 2 - 5, boxHeight / 2 - pageHeight / 2 - 5,
                       boxWidth / 2 + pageWidth / 2 - 5, boxHeight / 2 + pageHeight / 2 - 5};
    return sheet;
}

void TiPlotPreviewForm::DrawSheet(TBitmap& bitmap, const TSheet& sheet) const
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    // The whole bitmap is filled first, so the area around the sheet has the button-face colour
    // even when no sheet is drawn.
    canvas.FillRect(TRect{0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
    if (sheet.Page.Right <= sheet.Page.Left)
        return;
    // The shadow is drawn before the page and the page covers it, so only strips kShadowOffset
    // pixels wide stay visible on the right and at the bottom.
    TRect shadow = sheet.Page;
    OffsetRect(shadow, kShadowOffset, kShadowOffset);
    canvas.Brush().SetColor(clBlack);
    canvas.Rectangle(shadow);
    canvas.Brush().SetColor(clWhite);
    canvas.Rectangle(sheet.Page);
}

// The snapshot keeps the plot's proportions inside the room the margins leave, at the top-left
// margin corner.
void TiPlotPreviewForm::DrawSnapShot(TBitmap& bitmap, const TSheet& sheet) const
{
    // DrawPreview calls this only when the plot has both a width and a height; the assertion
    // restates that condition for the snapshot.
    const TPicture& picture = *m_plot->GetSnapShotPicture();
    const double pictureWidth = picture.GetWidth(), pictureHeight = picture.GetHeight();
    PRAVIX_ASSERT(pictureWidth > 0 && pictureHeight > 0, "the snapshot has the plot's size, checked above");
    int width = sheet.DrawWidth, height = sheet.DrawHeight;
    // The tighter of the two ratios decides the size. For example, with room 166 by 230 and a 400
    // by 200 picture, 166/400 = 0.415 is smaller than 230/200 = 1.15. The width therefore stays
    // 166 and the height becomes 200×166/400 = 83.
    if (sheet.DrawWidth / pictureWidth < sheet.DrawHeight / pictureHeight)
        height = RoundClamp(pictureHeight * sheet.DrawWidth / pictureWidth);
    else
        width = RoundClamp(pictureWidth * sheet.DrawHeight / pictureHeight);
    // The picture starts at the left and top margins, measured with the same rounded pixels per
    // inch as the drawing room. Any room left over stays on the right or at the bottom.
    const int left = sheet.Page.Left + RoundClamp(sheet.PixelsPerInch * m_settings.MarginLeft);
    const int top = sheet.Page.Top + RoundClamp(sheet.PixelsPerInch * m_settings.MarginTop);
    picture.StretchDraw(bitmap.Canvas(), TRect{left, top, left + width, top + height});
}

// ---------------------------------------------------------------------------------------------
// Buttons

void TiPlotPreviewForm::CloseButtonClick(TObject*) { SetModalResult(mrOk); }

void TiPlotPreviewForm::PrintButtonClick(TObject*)
{
    // Without a plot the button does nothing.
    if (!m_plot)
        return;
    m_plot->PrintChart();
    m_preview->Invalidate();
}

// The dialog is local and modal. Cancel or closing it leaves both m_settings and the plot
// untouched.
void TiPlotPreviewForm::SettingsButtonClick(TObject*)
{
    TiPlotPreviewSettingsForm form(nullptr);
    FillSettingsForm(form);
    if (m_plot)
        m_plot->MasterManager().DoTranslation(&form);
    if (form.ShowModal() != mrOk)
        return;
    TakeSettingsForm(form);
    // PaperIndex stays in m_settings only; the plot receives every other field.
    if (m_plot) {
        m_plot->SetPrintMarginLeft(m_settings.MarginLeft);
        m_plot->SetPrintMarginTop(m_settings.MarginTop);
        m_plot->SetPrintMarginRight(m_settings.MarginRight);
        m_plot->SetPrintMarginBottom(m_settings.MarginBottom);
        m_plot->SetPrintOrientation(m_settings.Orientation);
        m_plot->SetPrintDocumentName(m_settings.DocumentName);
    }
    // The caption follows the new document name even when there is no plot.
    SetCaption(m_settings.DocumentName + " (Preview)");
    m_preview->Invalidate();
}

// Each field of m_settings goes to the control of the matching name in the settings form's
// description.
void TiPlotPreviewForm::FillSettingsForm(TForm& form) const
{
    form.FindControl<TiComponentEditorEdit>("PrintMarginLeftEdit")->SetAsFloat(m_settings.MarginLeft);
    form.FindControl<TiComponentEditorEdit>("PrintMarginTopEdit")->SetAsFloat(m_settings.MarginTop);
    form.FindControl<TiComponentEditorEdit>("PrintMarginRightEdit")->SetAsFloat(m_settings.MarginRight);
    form.FindControl<TiComponentEditorEdit>("PrintMarginBottomEdit")->SetAsFloat(m_settings.MarginBottom);
    form.FindControl<TiComponentEditorRadioGroup>("PrintOrientationRadioGroup")->SetAsInteger(m_settings.Orientation);
    form.FindControl<TiComponentEditorEdit>("PrintDocumentNameEdit")->SetAsString(m_settings.DocumentName);
    form.FindControl<TiComponentEditorComboBox>("PrintPaperSizeComboBox")->SetAsInteger(m_settings.PaperIndex);
}

void TiPlotPreviewForm::TakeSettingsForm(const TForm& form)
{
    m_settings.MarginLeft = form.FindControl<TiComponentEditorEdit>("PrintMarginLeftEdit")->GetAsFloat();
    m_settings.MarginTop = form.FindControl<TiComponentEditorEdit>("PrintMarginTopEdit")->GetAsFloat();
    m_settings.MarginRight = form.FindControl<TiComponentEditorEdit>("PrintMarginRightEdit")->GetAsFloat();
    m_settings.MarginBottom = form.FindControl<TiComponentEditorEdit>("PrintMarginBottomEdit")->GetAsFloat();
    const int orientation = form.FindControl<TiComponentEditorRadioGroup>("PrintOrientationRadioGroup")->GetAsInteger();
    // Any index other than poPortrait, including -1 for no selection, reads as landscape.
    m_settings.Orientation = orientation == poPortrait ? poPortrait : poLandscape;
    m_settings.DocumentName = form.FindControl<TiComponentEditorEdit>("PrintDocumentNameEdit")->GetAsString();
    // The combo's index is stored without a check; PreviewPaperCode maps any out-of-range value,
    // -1 included, to the first paper.
    m_settings.PaperIndex = form.FindControl<TiComponentEditorComboBox>("PrintPaperSizeComboBox")->GetAsInteger();
}

PRAVIX_PUBLISH(TiPlotPreviewForm)
