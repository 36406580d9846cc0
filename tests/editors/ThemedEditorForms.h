/*
 * Builds two editor forms for tests from one textual form description, so the two differ only in
 * their General-page controls and in the property paths given to their theme panel. The base
 * constructor reads the description first, and then the member initializers find the panel and the
 * General controls by the names the description gives them. CreateThemeInstance hands the base
 * form a new preview component, with the form passed as its owner. CopyPropertiesToForm and
 * CopyPropertiesToComponent move the same three values between the General controls and a
 * component, in opposite directions.
 */
#pragma once
// Two editors on the base editor form with a theme panel on their "Themes" page, as a
// component's editor would hold one: one for TiCheckBox (caption and colours) and one for a
// plot (background colour, title margin and title colour). The panel's rows 3 to 5 are hidden
// by the form description; the rows' property paths are set after it is read.

#include "components/iCheckBox.h"
#include "editors/componentform/iComponentEditorForm.h"
#include "editors/componentform/iComponentEditorThemePanel.h"
#include "plot/control/iPlot.h"

#include <initializer_list>
#include <string>

// The caption goes between quotes as it is given, so it must hold no double quote. The General
// controls text goes inside the GeneralTabSheet block, so it must be whole control entries. Every
// form built from this description gets the same page control, Themes page, panel name and button
// panel.
inline std::string ThemedEditorDescription(const char* caption, const char* generalControls)
{
    return std::string("TiComponentEditorForm ThemedEditorForm {\n  Caption = \"") + caption +
           "\"\n  Width = 540\n  Height = 360\n"
           "  TiComponentEditorPageControl PageControl {\n    Left = 4 Top = 4 Width = 524 Height = 280\n"
           "    TTabSheet GeneralTabSheet {\n      Caption = \"General\"\n" +
           generalControls +
           "    }\n    TTabSheet ThemesTabSheet {\n      Caption = \"Themes\"\n"
           "      TiComponentEditorThemePanel iComponentEditorThemePanel {\n"
           "        Scheme3Show = False Scheme4Show = False Scheme5Show = False\n      }\n    }\n  }\n"
           "  TiComponentEditorButtonPanel ButtonPanel { }\n}\n";
}

// The panel of the form, with the property paths of its two shown rows.
inline TiComponentEditorThemePanel& ThemePanelOf(TiComponentEditorForm& form,
                                                 std::initializer_list<const char*> presetPaths,
                                                 std::initializer_list<const char*> colorPaths)
{
    // This relies on the panel's name in ThemedEditorDescription; if either name changes, the
    // lookup no longer finds the panel.
    auto& panel = *form.FindControl<TiComponentEditorThemePanel>("iComponentEditorThemePanel");
    // Row 0 takes presetPaths and row 1 takes colorPaths. For example, the TiCheckBox form gives
    // row 0 three paths and row 1 two. Rows from 2 onward keep whatever paths the panel already
    // has.
    for (int row = 0; row < 2; ++row) {
        TStringList paths;
        for (const char* path : row == 0 ? presetPaths : colorPaths)
            paths.Add(path);
        panel.SetSchemePropertyNames(row, &paths);
    }
    return panel;
}

// Shows the caption and two colours of a TiCheckBox on its General page.
class TiCheckBoxThemedEditorForm : public TiComponentEditorForm {
public:
    TiCheckBoxThemedEditorForm()
        : TiComponentEditorForm(nullptr, ThemedEditorDescription("TiCheckBox Editor", R"(
      TLabel CaptionLabel { Left = 8 Top = 14 Width = 50 Height = 16 Caption = "Caption" }
      TiComponentEditorEdit CaptionEdit { Left = 100 Top = 10 Width = 150 }
      TLabel BackLabel { Left = 8 Top = 44 Width = 90 Height = 16 Caption = "Background" }
      TiComponentEditorColorPicker BackGroundColorPicker { Left = 100 Top = 40 Width = 60 Height = 21 }
      TLabel FontLabel { Left = 8 Top = 74 Width = 90 Height = 16 Caption = "Text colour" }
      TiComponentEditorColorPicker FontColorPicker { Left = 100 Top = 70 Width = 60 Height = 21 }
)")),
          Panel(
              ThemePanelOf(*this, {"BackGroundColor", "Font.Color", "Font.Style"}, {"BackGroundColor", "Font.Color"})),
          CaptionEdit(FindControl<TiComponentEditorEdit>("CaptionEdit")),
          BackGroundColorPicker(FindControl<TiComponentEditorColorPicker>("BackGroundColorPicker")),
          FontColorPicker(FindControl<TiComponentEditorColorPicker>("FontColorPicker"))
    {
    }

    // Each call passes a new TiCheckBox to SetPreviewInstance, with the form as its owner.
    void CreateThemeInstance() override { SetPreviewInstance(new TiCheckBox(this)); }

    void CopyPropertiesToForm(TWinControl* component) override
    {
        // A dynamic_cast to a reference throws std::bad_cast when the component is not a
        // TiCheckBox, so the editor must only be given one.
        auto& box = dynamic_cast<TiCheckBox&>(*component);
        CaptionEdit->SetAsString(box.Caption());
        BackGroundColorPicker->SetColor(box.BackGroundColor());
        FontColorPicker->SetColor(box.Font()->GetColor());
    }

    void CopyPropertiesToComponent(TWinControl* component) override
    {
        auto& box = dynamic_cast<TiCheckBox&>(*component);
        box.SetCaption(CaptionEdit->GetAsString());
        box.SetBackGroundColor(BackGroundColorPicker->Color());
        box.Font()->SetColor(FontColorPicker->Color());
    }

    // Members are initialized in declaration order after the base form has read its description.
    // Panel is bound first, so the row paths are set before the controls are looked up.
    TiComponentEditorThemePanel& Panel;
    TiComponentEditorEdit* CaptionEdit;
    TiComponentEditorColorPicker* BackGroundColorPicker;
    TiComponentEditorColorPicker* FontColorPicker;
};

// Shows the background colour, title margin and title colour of a TiPlot on its General page.
class TiPlotThemedEditorForm : public TiComponentEditorForm {
public:
    TiPlotThemedEditorForm()
        : TiComponentEditorForm(nullptr, ThemedEditorDescription("TiPlot Editor", R"(
      TLabel BackLabel { Left = 8 Top = 14 Width = 90 Height = 16 Caption = "Background" }
      TiComponentEditorColorPicker BackGroundColorPicker { Left = 100 Top = 10 Width = 60 Height = 21 }
      TLabel MarginLabel { Left = 8 Top = 44 Width = 90 Height = 16 Caption = "Title margin" }
      TiComponentEditorEdit TitleMarginEdit { Left = 100 Top = 40 Width = 60 }
      TLabel TitleLabel { Left = 8 Top = 74 Width = 90 Height = 16 Caption = "Title colour" }
      TiComponentEditorColorPicker TitleColorPicker { Left = 100 Top = 70 Width = 60 Height = 21 }
)")),
          Panel(ThemePanelOf(*this, {"BackGroundColor", "TitleFont.Color"}, {"BackGroundColor", "TitleMargin"})),
          BackGroundColorPicker(FindControl<TiComponentEditorColorPicker>("BackGroundColorPicker")),
          TitleMarginEdit(FindControl<TiComponentEditorEdit>("TitleMarginEdit")),
          TitleColorPicker(FindControl<TiComponentEditorColorPicker>("TitleColorPicker"))
    {
    }

    void CreateThemeInstance() override { SetPreviewInstance(new TiPlot(this)); }

    void CopyPropertiesToForm(TWinControl* component) override
    {
        auto& plot = dynamic_cast<TiPlot&>(*component);
        BackGroundColorPicker->SetColor(plot.BackGroundColor());
        // The margin is shown as a number in the edit, and CopyPropertiesToComponent reads it back
        // with GetAsFloat.
        TitleMarginEdit->SetAsFloat(plot.TitleMargin());
        TitleColorPicker->SetColor(plot.TitleFont()->GetColor());
    }

    void CopyPropertiesToComponent(TWinControl* component) override
    {
        auto& plot = dynamic_cast<TiPlot&>(*component);
        plot.SetBackGroundColor(BackGroundColorPicker->Color());
        plot.SetTitleMargin(TitleMarginEdit->GetAsFloat());
        plot.TitleFont()->SetColor(TitleColorPicker->Color());
    }

    TiComponentEditorThemePanel& Panel;
    TiComponentEditorColorPicker* BackGroundColorPicker;
    TiComponentEditorEdit* TitleMarginEdit;
    TiComponentEditorColorPicker* TitleColorPicker;
};
