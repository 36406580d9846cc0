/*
 * Wraps the platform font dialog around a font the component owns: SetFont copies into it, and
 * Execute lets the user edit a copy of its data, then writes the chosen fields back.
 */
#include "editors/toolkit/iFontDialog.h"

#include "platform/canvas/Graphics.h"
#include "platform/core/StrUtils.h"
#include "platform/gui/Dialogs.h"

TiFontDialog::TiFontDialog(TComponent* owner) : TComponent(owner), m_font(std::make_unique<TFont>()) {}

TiFontDialog::~TiFontDialog() = default;

void TiFontDialog::SetFont(TFont* value)
{
    if (value)
        m_font->Assign(*value);
}

bool TiFontDialog::Execute()
{
    TFontData chosen = m_font->Data();
    if (!ExecuteFontDialog(chosen))
        return false;
    // Starting from the font's current data keeps every field the dialog does not set; the
    // character set follows the dialog only when the face name changed, compared ignoring case.
    TFontData result = m_font->Data();
    if (!SameText(chosen.Name, result.Name))
        result.Charset = chosen.Charset;
    result.Color = chosen.Color;
    result.Name = chosen.Name;
    result.Height = chosen.Height;
    result.Style = chosen.Style;
    m_font->SetData(result);
    return true;
}

PRAVIX_PUBLISH(TiFontDialog, Prop("Font", &TiFontDialog::Font, &TiFontDialog::SetFont).Owned())
