// The plot toolbar's windows under a real X server, driven by the window system's own input:
// clicks go through the X server (XTest) as a user's do, not through the platform's event
// simulation. A click on Properties, Preview, Print or Save opens its modal window, and that
// window takes the user's next clicks: no pointer grab is left behind by the press that opened
// it (another X client can grab the pointer while it is open). Runs under xvfb-run (ctest);
// on the offscreen platform it is skipped.

#include "editors/toolkit/iEditorPageTable.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/Timers.h"
#include "plot/objects/iPlotToolBar.h"
#include "tests/editors/PlotEditorBench.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPictures.h"
#include "tests/support/XClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

bool OnRealScreen()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform && std::string(platform) == "xcb";
}

TPoint Centre(const TControl& control, const TRect& r)
{
    return control.ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
}

// The steps of one scene, run one after the other from a timer, which keeps ticking inside the
// nested loop of a modal window. A step answers true when it is done. One that is not done in
// time fails the test and closes whatever modal window is open, so that the test never hangs.
class TScene {
public:
    using TStep = std::pair<std::string, std::function<bool()>>;

    explicit TScene(std::vector<TStep> steps) : m_steps(std::move(steps))
    {
        m_timer.SetInterval(25);
        m_timer.OnTimer = [this](TObject*) { Tick(); };
    }

    // Runs the steps; true when every one was done.
    bool Run()
    {
        m_timer.SetEnabled(true);
        TestHooks::PumpUntil([this] { return m_next == m_steps.size() || m_failed; }, 60000);
        m_timer.SetEnabled(false);
        // Whatever closed last goes from the screen before the next scene clicks.
        TestHooks::PumpFor(300);
        return m_next == m_steps.size() && !m_failed;
    }

private:
    void Tick()
    {
        if (m_next == m_steps.size() || m_failed)
            return;
        if (m_steps[m_next].second()) {
            ++m_next;
            m_waited = 0;
            return;
        }
        if (++m_waited * 25 < 15000)
            return;
        ADD_FAILURE() << "not done in time: " << m_steps[m_next].first;
        m_failed = true;
        if (TForm* form = TestHooks::ActiveModalForm())
            form->Close();
        else
            TestHooks::CloseActiveModal();
    }

    std::vector<TStep> m_steps;
    TTimer m_timer;
    std::size_t m_next = 0;
    int m_waited = 0;
    bool m_failed = false;
};

struct TToolBarBench {
    TPlotEditorBench bench{ipfsModal};
    TXClient x;

    TToolBarBench()
    {
        TiPlotToolBar* bar = bench.plot->GetToolBar(0);
        bar->SetShowEditButton(true);
        bar->SetShowPreviewButton(true);
        bar->SetShowPrintButton(true);
        bar->SetShowSaveButton(true);
        TestHooks::PumpFor(100);
    }

    TPoint Button(TiPlotToolBarButtonType type)
    {
        TiPlotToolBarButton* button = bench.plot->GetToolBar(0)->GetButton(type);
        EXPECT_TRUE(button->Visible());
        return Centre(*bench.plot, button->GetDrawRect());
    }

    // A common dialog or message box is open and waits: no form of ours, a Cancel button.
    static bool CommonDialogOpen()
    {
        return !TestHooks::ActiveModalForm() && TestHooks::ActiveModalButton("Cancel").has_value();
    }

    // Clicks the toolbar button, then runs the scene of the common dialog it opens: no pointer
    // grab while it is open, the steps `whileOpen`, and a click on its Cancel closes it.
    void CancelDialogOf(TiPlotToolBarButtonType type, const std::vector<TScene::TStep>& whileOpen = {})
    {
        x.Click(Button(type));
        std::vector<TScene::TStep> steps{
            {"the dialog opens", &CommonDialogOpen},
            {"no pointer grab while it is open", [&] { return x.PointerFree(); }},
        };
        steps.insert(steps.end(), whileOpen.begin(), whileOpen.end());
        steps.push_back({"a click on Cancel", [&] {
                             const TRect cancel = *TestHooks::ActiveModalButton("Cancel");
                             x.Click({(cancel.Left + cancel.Right) / 2, (cancel.Top + cancel.Bottom) / 2});
                             return true;
                         }});
        steps.push_back({"the dialog closes", [] { return TestHooks::ActiveModalCaption().empty(); }});
        TScene scene(std::move(steps));
        EXPECT_TRUE(scene.Run());
    }
};

}  // namespace

TEST(PlotToolBarOnScreen, PropertiesOpensTheEditorWhoseTabsTakeClicks)
{
    if (!OnRealScreen())
        GTEST_SKIP() << "needs a real X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    TToolBarBench t;
    ASSERT_TRUE(t.x.Connected());
    ASSERT_TRUE(t.x.PointerFree());
    t.x.Click(t.Button(iptbbtEdit));
    TiPlotEditorForm* editor = nullptr;
    TPageControl* pages = nullptr;
    int tab = -1;
    TScene scene({
        {"the editor opens",
         [&] {
             editor = t.bench.EditorOpen() ? &t.bench.Editor() : nullptr;
             return editor && editor->Showing() && TestHooks::ActiveModalForm() == editor;
         }},
        {"no pointer grab while it is open", [&] { return t.x.PointerFree(); }},
        {"a click on the next tab",
         [&] {
             pages = &EditorControl<TPageControl>(*editor, "PageControl");
             tab = pages->ActivePageIndex() + 1;
             t.x.Click(Centre(*pages, TestHooks::TabRect(*pages, tab)));
             return true;
         }},
        {"its page shows", [&] { return pages->ActivePageIndex() == tab; }},
        {"a picture of it",
         [&] {
             TestHooks::PumpFor(100);
             const TestHooks::TWindowImage image =
                 TestHooks::GrabWindow(*editor, TestPicturePath("plot_editor_from_toolbar.png"));
             EXPECT_TRUE(image.Exposed);
             EXPECT_GE(image.DistinctColours, 8);
             editor->Close();
             return true;
         }},
        {"the editor closes", [&] { return !t.bench.EditorOpen(); }},
    });
    EXPECT_TRUE(scene.Run());
    EXPECT_TRUE(t.x.PointerFree());
}

TEST(PlotToolBarOnScreen, PreviewClosesByItsCloseButton)
{
    if (!OnRealScreen())
        GTEST_SKIP() << "needs a real X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    TToolBarBench t;
    ASSERT_TRUE(t.x.Connected());
    t.x.Click(t.Button(iptbbtPreview));
    TForm* preview = nullptr;
    TScene scene({
        {"the preview opens",
         [&] {
             preview = TestHooks::ActiveModalForm();
             return preview && preview->Showing();
         }},
        {"no pointer grab while it is open", [&] { return t.x.PointerFree(); }},
        {"a click on Close",
         [&] {
             TButton* close = preview->FindControl<TButton>("CloseButton");
             t.x.Click(Centre(*close, close->ClientRect()));
             return true;
         }},
        {"the preview closes", [] { return TestHooks::ActiveModalForm() == nullptr; }},
    });
    EXPECT_TRUE(scene.Run());
}

TEST(PlotToolBarOnScreen, PrintAndSaveDialogsCancelByTheirCancelButtons)
{
    if (!OnRealScreen())
        GTEST_SKIP() << "needs a real X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    TToolBarBench t;
    ASSERT_TRUE(t.x.Connected());
    {
        SCOPED_TRACE("print dialog");
        t.CancelDialogOf(iptbbtPrint);
    }
    {
        SCOPED_TRACE("save dialog");
        t.CancelDialogOf(iptbbtSave);
    }
    EXPECT_TRUE(t.x.PointerFree());
}

// The print dialog proposes a file named after the plot's document, in the working folder or
// the home folder, when no print of the run chose one yet.
TEST(PlotToolBarOnScreen, ThePrintDialogProposesTheDocumentsName)
{
    if (!OnRealScreen())
        GTEST_SKIP() << "needs a real X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    TToolBarBench t;
    ASSERT_TRUE(t.x.Connected());
    t.bench.plot->SetPrintDocumentName("Sea trial 7");
    std::string proposed;
    t.CancelDialogOf(iptbbtPrint, {{"it proposes a file", [&] {
                                        proposed = TestHooks::ActivePrintDialogFileName().value_or("");
                                        return !proposed.empty();
                                    }}});
    EXPECT_TRUE(proposed.ends_with("/Sea trial 7.pdf")) << proposed;
}

// Save with the JPEG entry chosen and a name ending in "JPG": the ending is compared as it is
// written, so nothing is saved, and the dialog does not close as if it had saved. A box names
// the endings that are taken and closes by a click on its OK.
TEST(PlotToolBarOnScreen, SaveUnderAnEndingNotTakenSaysSoAndWritesNothing)
{
    if (!OnRealScreen())
        GTEST_SKIP() << "needs a real X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    TToolBarBench t;
    TempDir dir;
    ASSERT_TRUE(t.x.Connected());
    const std::string name = dir.Path("pic4.JPG");
    t.x.Click(t.Button(iptbbtSave));
    TScene scene({
        {"the save dialog opens", &TToolBarBench::CommonDialogOpen},
        {"the JPEG entry, the name and Save", [&] { return TestHooks::AcceptActiveFileDialog(name, 3); }},
        {"a box says nothing was saved",
         [&] {
             return TestHooks::ActiveModalText() ==
                    "Nothing was saved to \"" + name +
                        "\": a picture is saved only under a name ending in bmp, emf, jpg or png, written in small "
                        "letters.";
         }},
        {"no pointer grab while it is open", [&] { return t.x.PointerFree(); }},
        {"a click on its OK",
         [&] {
             const std::optional<TRect> ok = TestHooks::ActiveModalButton("OK");
             if (ok)
                 t.x.Click({(ok->Left + ok->Right) / 2, (ok->Top + ok->Bottom) / 2});
             return ok.has_value();
         }},
        {"the box closes", [] { return TestHooks::ActiveModalCaption().empty(); }},
    });
    EXPECT_TRUE(scene.Run());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Folder()));
}
