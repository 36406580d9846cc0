// The "Layout" page: the layout viewer and its popup menu, which acts on the block the mouse
// pressed.

#include "editors/ploteditor/iPlotEditor.h"

#include "editors/ploteditor/iPlotLayoutViewer.h"
#include "platform/gui/Menus.h"

#include <string>

namespace {

// Looks up a popup menu item by its component name on the form.
TMenuItem& Item(const TComponent& form, const char* name) { return EditorControl<TMenuItem>(form, name); }

}  // namespace

// Any change in the viewer shows every page again. A mouse press remembers the block under the
// mouse, the popup sets up its items from that block, and all seven items share LayoutMenuClick.
void TiPlotEditorForm::WireLayoutPage()
{
    m_layoutViewer->OnChange = [this](TObject*) { UpdateAll(); };
    m_layoutViewer->OnMouseDown = TMouseEvent::Bind(this, &TiPlotEditorForm::LayoutMouseDown);
    m_layoutViewer->SetPopupMenu(m_layoutPopup);
    m_layoutPopup->OnPopup = TNotifyEvent::Bind(this, &TiPlotEditorForm::LayoutPopup);
    for (const char* name :
         {"LayoutXYAxesReverseMenuItem", "LayoutAddXAxisMenuItem", "LayoutAddYAxisMenuItem", "LayoutAddLabelMenuItem",
          "LayoutDeleteMenuItem", "LayoutVisibleMenuItem", "LayoutEditMenuItem"})
        Item(*this, name).OnClick = TNotifyEvent::Bind(this, &TiPlotEditorForm::LayoutMenuClick);
}

// May store null when no block is under the mouse. The popup and the menu act on this stored
// block, so the press must come before the popup opens.
void TiPlotEditorForm::LayoutMouseDown(TObject*, TMouseButton, TShiftState, int x, int y)
{
    m_layoutObject = m_layoutViewer->GetMouseOverBlock(x, y);
}

void TiPlotEditorForm::LayoutPopup(TObject*)
{
    Item(*this, "LayoutXYAxesReverseMenuItem").SetChecked(m_master && m_master->XYAxesReverse());
    TMenuItem& remove = Item(*this, "LayoutDeleteMenuItem");
    TMenuItem& visible = Item(*this, "LayoutVisibleMenuItem");
    TMenuItem& edit = Item(*this, "LayoutEditMenuItem");
    // Everything that acts on a block starts disabled, so on empty space or a block of unknown
    // kind only the reverse and add items stay usable.
    remove.SetEnabled(false);
    visible.SetEnabled(false);
    visible.SetChecked(false);
    edit.SetEnabled(false);
    TiPlotObjectKind kind;
    if (!m_layoutObject || !GetPlotObjectKind(m_layoutObject, kind))
        return;
    // The label at index 0 of the label manager is the plot's title.
    const bool titleLabel = kind == TiPlotObjectKind::Label && m_master && m_master->LabelManager() &&
                            m_master->LabelManager()->GetIndex(m_layoutObject) == 0;
    // Only axes, tables and labels other than the title can be deleted; a legend block, for
    // example, leaves Delete disabled.
    remove.SetEnabled(kind == TiPlotObjectKind::XAxis || kind == TiPlotObjectKind::YAxis ||
                      kind == TiPlotObjectKind::Table || (kind == TiPlotObjectKind::Label && !titleLabel));
    // A data view cannot be hidden from here; every other kind can toggle its visibility.
    visible.SetEnabled(kind != TiPlotObjectKind::DataView);
    visible.SetChecked(m_layoutObject->Visible());
    edit.SetEnabled(true);
}

void TiPlotEditorForm::LayoutMenuClick(TObject* sender)
{
    if (!m_master)
        return;
    const std::string name = dynamic_cast<TComponent*>(sender)->Name();
    if (name == "LayoutXYAxesReverseMenuItem") {
        m_master->SetXYAxesReverse(!m_master->XYAxesReverse());
    } else if (name == "LayoutAddXAxisMenuItem") {
        m_master->AddXAxis();
    } else if (name == "LayoutAddYAxisMenuItem") {
        m_master->AddYAxis();
    } else if (name == "LayoutAddLabelMenuItem") {
        m_master->AddLabel();
    } else if (m_layoutObject) {
        TiPlotLayoutObject* object = m_layoutObject;
        if (name == "LayoutDeleteMenuItem") {
            // The removal clears the stored object too (DeleteObject), before it is freed.
            ReleasePlotObject(object);
            // Cleared so that a later popup or click does not act on the released block.
            m_layoutObject = nullptr;
            UpdateAll();
        } else if (name == "LayoutVisibleMenuItem") {
            object->SetVisible(!object->Visible());
            UpdateAll();
        } else if (name == "LayoutEditMenuItem") {
            TiPlotObjectKind kind;
            // Edit opens the block's own page only when its kind is known.
            if (GetPlotObjectKind(object, kind))
                ShowObject(kind, object);
        }
    }
}
