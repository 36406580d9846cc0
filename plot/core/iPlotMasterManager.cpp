/*
 * Builds and holds one manager per object kind, the list of all objects, an optional layout
 * manager and a translation table, and wires each of them to its own change, insert, remove and
 * rename callbacks, so every object's Loaded, release and rename passes through it.
 * NotificationInsert files an object in the list of all objects, in the layout manager when it is
 * a layout object, and in the one typed manager of its kind, then hooks the object's focus, redraw
 * and edit callbacks. NotificationRemove fans removals out and forgets any manager that announces
 * its own removal. Plot-wide switches walk the typed managers in a fixed order. It also opens and
 * closes the plot editor from a registered factory and translates form texts through the
 * translation table.
 */
#include "plot/core/iPlotMasterManager.h"

#include "components/iRadioGroup.h"
#include "platform/core/Assert.h"
#include "platform/core/Scoped.h"
#include "platform/core/StringList.h"
#include "platform/gui/Application.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"

#include <optional>

// ---------------------------------------------------------------------------------------------
// What plugs in later

namespace {

// A function-local static is made on first use, so a registration from another unit's static
// initialiser does not depend on the order in which units start. It stays empty until
// RegisterPlotLayoutManager, and a master built before then has no layout manager.
std::optional<TiPlotLayoutManagerClass>& LayoutManagerClass()
{
    static std::optional<TiPlotLayoutManagerClass> layoutClass;
    return layoutClass;
}

// nullptr until RegisterXYPlotChannelClass; XYPlotChannelClass reads it back.
TiPlotObjectFactory& XYChannelClass()
{
    static TiPlotObjectFactory channelClass = nullptr;
    return channelClass;
}

// Empty until RegisterPlotEditor; CreateEditor does nothing while it is empty.
TiPlotEditorFactory& EditorFactory()
{
    static TiPlotEditorFactory factory;
    return factory;
}

// The kinds the plot editor lists, in the order the editor's lists are tested.
bool EditorListsKind(TiPlotObjectKind kind) { return kind != TiPlotObjectKind::Annotation; }

}  // namespace

// Replaces any earlier class. Only masters constructed afterwards make a layout manager from it,
// but SetXYAxesReverse reads the current registration on every call.
void RegisterPlotLayoutManager(TiPlotLayoutManagerClass layoutClass) { LayoutManagerClass() = std::move(layoutClass); }

void RegisterXYPlotChannelClass(TiPlotObjectFactory channelClass) { XYChannelClass() = channelClass; }

TiPlotObjectFactory XYPlotChannelClass() { return XYChannelClass(); }

void RegisterPlotEditor(TiPlotEditorFactory factory) { EditorFactory() = std::move(factory); }

// ---------------------------------------------------------------------------------------------
// Construction and destruction

template <class M>
TiPlotManagerPtr<M> TiPlotMasterManager::MakeManager()
{
    // The base manager constructor refuses a missing callback, so all four are bound to this
    // master. The owning pointer's deleter is ReleasePlotManager, so dropping it clears, announces
    // and frees the manager.
    return TiPlotManagerPtr<M>(new M(m_owner, TNotifyEvent::Bind(this, &TiPlotMasterManager::NotificationChange),
                                     TNotifyEvent::Bind(this, &TiPlotMasterManager::NotificationInsert),
                                     TNotifyEvent::Bind(this, &TiPlotMasterManager::NotificationRemove),
                                     TNotifyEvent::Bind(this, &TiPlotMasterManager::NotificationRename)));
}

template <class M>
void TiPlotMasterManager::ReleaseManager(TiPlotManagerPtr<M>& field)
{
    // The objects the manager clears are announced while the field still names it, and its
    // own removal reaches ForgetManager, which empties the field before the manager is freed.
    ReleasePlotManager(field.get());
    // If the field still held the manager here, its deleter would release it a second time when
    // the field is reset or destroyed.
    PRAVIX_ASSERT(!field, "a released manager is forgotten through its removal");
}

// Builds every manager, then links the channel, data view and limit managers to the axis managers,
// and the data cursor manager to the channel and data view managers.
TiPlotMasterManager::TiPlotMasterManager(IPlotHost* owner) : m_owner(owner)
{
    // Made into locals first and handed to the fields once all exist: a constructor that
    // throws leaves the managers made before it to their owning pointers, which release them
    // while no field names them yet.
    auto plotObjectManager = MakeManager<TiPlotObjectManager>();
    auto toolBarManager = MakeManager<TiPlotToolBarManager>();
    auto legendManager = MakeManager<TiPlotLegendManager>();
    auto tableManager = MakeManager<TiPlotTableManager>();
    auto channelManager = MakeManager<TiPlotChannelManager>();
    auto dataCursorManager = MakeManager<TiPlotDataCursorManager>();
    auto dataViewManager = MakeManager<TiPlotDataViewManager>();
    auto xAxisManager = MakeManager<TiPlotXAxisManager>();
    auto yAxisManager = MakeManager<TiPlotYAxisManager>();
    auto limitManager = MakeManager<TiPlotLimitManager>();
    auto labelManager = MakeManager<TiPlotLabelManager>();
    auto annotationManager = MakeManager<TiPlotAnnotationManager>();
    // Made only when a layout class with a Create has been registered; otherwise m_layoutManager
    // stays null, and every use of it tests for that.
    TiPlotManagerPtr<TiPlotObjectManagerCustom> layoutManager;
    if (const auto& layoutClass = LayoutManagerClass(); layoutClass && layoutClass->Create) {
        layoutManager.reset(layoutClass->Create(m_owner,
                                                TNotifyEvent::Bind(this, &TiPlotMasterManager::NotificationChange),
                                                TNotifyEvent::Bind(this, &TiPlotMasterManager::NotificationInsert),
                                                TNotifyEvent::Bind(this, &TiPlotMasterManager::NotificationRemove),
                                                TNotifyEvent::Bind(this, &TiPlotMasterManager::NotificationRename)));
    }
    // The translation table gets only the insert and remove callbacks, and it is held by an
    // ordinary owning pointer rather than released through ReleasePlotManager.
    auto translationManager =
        std::make_unique<TiPlotTranslationManager>(TNotifyEvent::Bind(this, &TiPlotMasterManager::NotificationInsert),
                                                   TNotifyEvent::Bind(this, &TiPlotMasterManager::NotificationRemove));
    // Callbacks reached before these moves find the fields still empty, which the hub methods test
    // before use.
    m_plotObjectManager = std::move(plotObjectManager);
    m_toolBarManager = std::move(toolBarManager);
    m_legendManager = std::move(legendManager);
    m_tableManager = std::move(tableManager);
    m_channelManager = std::move(channelManager);
    m_dataCursorManager = std::move(dataCursorManager);
    m_dataViewManager = std::move(dataViewManager);
    m_xAxisManager = std::move(xAxisManager);
    m_yAxisManager = std::move(yAxisManager);
    m_limitManager = std::move(limitManager);
    m_labelManager = std::move(labelManager);
    m_annotationManager = std::move(annotationManager);
    m_layoutManager = std::move(layoutManager);
    m_translationManager = std::move(translationManager);

    // The static casts hold because the channel, data view and limit managers all derive from
    // TiPlotAxisLinkedManager.
    for (TiPlotAxisLinkedManager* linked : {static_cast<TiPlotAxisLinkedManager*>(m_channelManager.get()),
                                            static_cast<TiPlotAxisLinkedManager*>(m_dataViewManager.get()),
                                            static_cast<TiPlotAxisLinkedManager*>(m_limitManager.get())}) {
        linked->SetXAxisManager(m_xAxisManager.get());
        linked->SetYAxisManager(m_yAxisManager.get());
    }
    m_dataCursorManager->SetChannelManager(m_channelManager.get());
    m_dataCursorManager->SetDataViewManager(m_dataViewManager.get());
    // Each object filed from now on gets SetUserCanEdit(true) until SetUserCanEditObjects changes
    // it.
    m_userCanEditObjects = true;
}

TiPlotMasterManager::~TiPlotMasterManager()
{
    // The plot goes with its master manager: it is told nothing more.
    OnInvalidateNow = nullptr;
    OnChange = nullptr;
    OnInsert = nullptr;
    OnRemove = nullptr;
    OnAfterCloseEditor = nullptr;
    // Forgotten before it is freed, so nothing its closing triggers reaches it through us.
    std::unique_ptr<IPlotEditor> editor = std::move(m_editor);
    editor.reset();

    // Each release clears the manager's objects (announced one by one while the other
    // managers still hold them), then the manager's own removal clears its field here.
    ReleaseManager(m_toolBarManager);
    ReleaseManager(m_legendManager);
    ReleaseManager(m_tableManager);
    ReleaseManager(m_channelManager);
    ReleaseManager(m_xAxisManager);
    ReleaseManager(m_yAxisManager);
    ReleaseManager(m_dataViewManager);
    ReleaseManager(m_dataCursorManager);
    ReleaseManager(m_limitManager);
    ReleaseManager(m_labelManager);
    ReleaseManager(m_annotationManager);
    // A plain reset, because this field is no TiPlotManagerPtr.
    m_translationManager.reset();
    ReleaseManager(m_plotObjectManager);
    ReleaseManager(m_layoutManager);
}

// ---------------------------------------------------------------------------------------------
// The hub

std::array<TiPlotObjectOwnedManager*, kPlotObjectKindCount> TiPlotMasterManager::TypedManagers() const
{
    // Must follow the order of TiPlotObjectKind, because ManagerOf indexes this array by the
    // kind's value: Channel is 5, which gives m_channelManager. A released manager appears as
    // nullptr.
    return {m_toolBarManager.get(), m_legendManager.get(),  m_tableManager.get(),     m_xAxisManager.get(),
            m_yAxisManager.get(),   m_channelManager.get(), m_dataViewManager.get(),  m_dataCursorManager.get(),
            m_limitManager.get(),   m_labelManager.get(),   m_annotationManager.get()};
}

// Returns nullptr once the kind's manager has been released, so callers test the result. A value
// past Annotation makes at() throw std::out_of_range.
TiPlotObjectOwnedManager* TiPlotMasterManager::ManagerOf(TiPlotObjectKind kind) const
{
    // TypedManagers lists the managers in the order of the kinds.
    return TypedManagers().at(std::size_t(kind));
}

// An editor that is closing counts as shut, so no appends, deletes or renames reach a form on its
// way out.
bool TiPlotMasterManager::EditorOpen() const { return m_editor && !m_editor->Closing(); }

void TiPlotMasterManager::NotificationInsert(TObject* sender)
{
    // A translation entry is no plot object and goes to the translation table instead; any other
    // sender only reaches OnInsert.
    if (auto* object = ClassCast<TiPlotObject>(sender)) {
        if (m_plotObjectManager)
            m_plotObjectManager->NotificationInsert(object);
        // Layout objects are filed by the layout manager in addition to their typed manager.
        if (m_layoutManager && ClassCast<TiPlotLayoutObject>(object))
            m_layoutManager->NotificationInsert(object);
        // An object is of one kind: it is filed by that kind's manager alone, its kind found
        // once rather than asked of every manager (a file of thousands of objects).
        TiPlotObjectKind kind;
        // An object of no registered kind still enters the list of all objects and gets the hooks
        // below, but no typed manager files it.
        const bool known = GetPlotObjectKind(object, kind);
        if (TiPlotObjectOwnedManager* manager = known ? ManagerOf(kind) : nullptr) {
            // For the length of the filing, m_filing and m_filingManager name the object and its
            // manager, so a rename from the object's first settings reaches only that manager's
            // book of names (see NotificationRename).
            const TScopedValue<TObject*> filing(m_filing, object);
            const TScopedValue<TiPlotObjectOwnedManager*> filingManager(m_filingManager, manager);
            manager->NotificationInsert(object);
        }
        // These hooks overwrite whatever handlers the object had before it was filed.
        object->OnSetFocus = TNotifyEvent::Bind(this, &TiPlotMasterManager::NotificationSetFocus);
        // Through the master manager, so that a handler the plot sets later still reaches it.
        object->OnInvalidateNow = [this](TObject* s) { OnInvalidateNow(s); };
        // A new object takes on the current plot-wide switches, so it matches the objects filed
        // before it.
        object->SetUserCanEdit(m_userCanEditObjects);
        object->OnEdit = TNotifyEvent::Bind(this, &TiPlotMasterManager::EditLayoutObject);
        object->SetXYAxesReversed(m_xyAxesReverse);
        // The editor hears only of kinds it lists, so annotations never reach it.
        if (known && EditorOpen() && EditorListsKind(kind))
            m_editor->AppendObject(kind, object);
    } else if (auto* entry = dynamic_cast<TiPlotTranslationObject*>(sender)) {
        if (m_translationManager)
            m_translationManager->NotificationInsert(entry);
    }
    // Every sender reaches the plot, translation entries included, after filing is done.
    OnInsert(sender);
}

void TiPlotMasterManager::NotificationRemove(TObject* sender)
{
    // The plot hears first, while the sender is still filed everywhere.
    OnRemove(sender);
    // Managers are told apart by address only: one that is going away is not read.
    if (sender == m_translationManager.get() || sender == m_layoutManager.get() ||
        sender == m_plotObjectManager.get()) {
        // A manager's own removal stops here, so the managers' objects are not told about it.
        ForgetManager(sender);
        return;
    }
    for (TiPlotObjectOwnedManager* manager : TypedManagers()) {
        if (sender == manager) {
            ForgetManager(sender);
            return;
        }
    }
    // A translation entry concerns only the translation table.
    if (auto* entry = dynamic_cast<TiPlotTranslationObject*>(sender)) {
        if (m_translationManager)
            m_translationManager->NotificationRemove(entry);
        return;
    }
    auto* object = ClassCast<TiPlotObject>(sender);
    if (!object)
        return;
    TiPlotObjectKind kind;
    // The editor's entry goes before the managers drop the object.
    if (EditorOpen() && GetPlotObjectKind(object, kind) && EditorListsKind(kind))
        m_editor->DeleteObject(kind, object);
    if (m_plotObjectManager)
        m_plotObjectManager->NotificationRemove(object);
    if (m_layoutManager)
        m_layoutManager->NotificationRemove(object);
    // Every typed manager is told, not only the one of the object's kind.
    for (TiPlotObjectOwnedManager* manager : TypedManagers()) {
        if (manager)
            manager->NotificationRemove(object);
    }
}

// Drops a released manager from its field and from every link to it without freeing it:
// ReleasePlotManager frees it after the announcement, and a field that kept it would free it
// again.
void TiPlotMasterManager::ForgetManager(TObject* manager)
{
    // The field, and every link another manager holds to it.
    auto forget = [manager](auto& field) {
        // release() gives up ownership only; the manager is freed by the ReleasePlotManager call
        // already running.
        if (field.get() == manager)
            (void)field.release();
    };
    forget(m_toolBarManager);
    forget(m_legendManager);
    forget(m_tableManager);
    forget(m_xAxisManager);
    forget(m_yAxisManager);
    forget(m_channelManager);
    forget(m_dataViewManager);
    forget(m_dataCursorManager);
    forget(m_limitManager);
    forget(m_labelManager);
    forget(m_annotationManager);
    forget(m_translationManager);
    forget(m_layoutManager);
    forget(m_plotObjectManager);
    // A manager's removal returns early in NotificationRemove, before any typed manager is told,
    // so the linked managers' references are cleared here instead.
    for (TiPlotAxisLinkedManager* linked : {static_cast<TiPlotAxisLinkedManager*>(m_channelManager.get()),
                                            static_cast<TiPlotAxisLinkedManager*>(m_dataViewManager.get()),
                                            static_cast<TiPlotAxisLinkedManager*>(m_limitManager.get())}) {
        if (!linked)
            continue;
        if (linked->XAxisManager() == manager)
            linked->SetXAxisManager(nullptr);
        if (linked->YAxisManager() == manager)
            linked->SetYAxisManager(nullptr);
    }
    if (m_dataCursorManager) {
        if (m_dataCursorManager->ChannelManager() == manager)
            m_dataCursorManager->SetChannelManager(nullptr);
        if (m_dataCursorManager->DataViewManager() == manager)
            m_dataCursorManager->SetDataViewManager(nullptr);
    }
}

void TiPlotMasterManager::NotificationRename(TObject* sender)
{
    // An object named by its first settings while it is filed cannot be referred to by any
    // other yet: only the book of names of the one manager filing it hears of it. Telling
    // every object would make filing n objects cost n times n.
    if (sender == m_filing && m_filingManager) {
        // NameChanged updates the filing manager's book without passing the news to any object.
        m_filingManager->NameChanged(sender);
    } else {
        // Each typed manager updates its book when the sender is one of its objects and passes the
        // news on to its rename hearers.
        for (TiPlotObjectOwnedManager* manager : TypedManagers())
            if (manager)
                manager->NotificationRename(sender);
    }
    if (m_layoutManager)
        m_layoutManager->NotificationRename(sender);
    // The list of all objects answers look-ups by name too.
    if (m_plotObjectManager)
        m_plotObjectManager->SomeNameChanged();
    // The editor is told only of axis and channel renames.
    auto* object = ClassCast<TiPlotObject>(sender);
    TiPlotObjectKind kind;
    if (object && EditorOpen() && GetPlotObjectKind(object, kind) &&
        (kind == TiPlotObjectKind::XAxis || kind == TiPlotObjectKind::YAxis || kind == TiPlotObjectKind::Channel))
        m_editor->ObjectRenamed(kind, object);
}

void TiPlotMasterManager::NotificationChange(TObject* sender) { OnChange(sender); }

// Focus news goes to the typed managers and the layout manager, but not to the list of all
// objects.
void TiPlotMasterManager::NotificationSetFocus(TObject* sender)
{
    for (TiPlotObjectOwnedManager* manager : TypedManagers()) {
        if (manager)
            manager->NotificationSetFocus(sender);
    }
    if (m_layoutManager)
        m_layoutManager->NotificationSetFocus(sender);
}

// ---------------------------------------------------------------------------------------------
// Creation

int TiPlotMasterManager::AddObject(TiPlotObjectKind kind)
{
    // Fails once the kind's manager has been released.
    TiPlotObjectOwnedManager* manager = ManagerOf(kind);
    if (!manager)
        throw Exception(std::string("No manager for ") + PlotObjectKindName(kind));
    // Raises "No class is registered for <kind>" while the kind has no registered class.
    TiPlotObjectPtr<TiPlotObject> object = manager->CreateObject();
    // Made by the kind's factory, the object is filed as of that kind without asking the others.
    TakePlotObjectKind(*object, kind);
    // Loaded starts the insert notification through this master, which files the object with its
    // manager.
    object->Loaded();
    // -1 when the object ended up in another manager or none. The owning pointer still holds the
    // object when the exception is raised.
    const int index = manager->GetIndex(object.get());
    if (index < 0)
        throw Exception(std::string("The new object is no ") + PlotObjectKindName(kind));
    // The first channel of a plot returns 0 here, its index in the channel manager.
    object.release();  // the manager of its kind owns it now
    return index;
}

int TiPlotMasterManager::AddTranslation() { return m_translationManager->Add(); }

// ---------------------------------------------------------------------------------------------
// Plot-wide switches

void TiPlotMasterManager::SetChannelClass(TiPlotObjectFactory channelClass)
{
    // Passed to the channel manager, whose CreateObject makes this class from then on; nullptr
    // goes back to the registered default channel class.
    m_channelClass = channelClass;
    if (m_channelManager)
        m_channelManager->SetChannelClass(channelClass);
}

namespace {

// The kinds in the order plot-wide switches reach them.
constexpr TiPlotObjectKind kSwitchOrder[] = {
    TiPlotObjectKind::Channel, TiPlotObjectKind::XAxis,  TiPlotObjectKind::YAxis,      TiPlotObjectKind::DataView,
    TiPlotObjectKind::ToolBar, TiPlotObjectKind::Legend, TiPlotObjectKind::Table,      TiPlotObjectKind::DataCursor,
    TiPlotObjectKind::Limit,   TiPlotObjectKind::Label,  TiPlotObjectKind::Annotation,
};

}  // namespace

void TiPlotMasterManager::SetUserCanEditObjects(bool value)
{
    // Kept for objects filed later (NotificationInsert) and applied to the existing ones below.
    m_userCanEditObjects = value;
    for (TiPlotObjectKind kind : kSwitchOrder) {
        if (TiPlotObjectOwnedManager* manager = ManagerOf(kind)) {
            for (int i = 0; i < manager->GetCount(); ++i)
                manager->GetObject(i)->SetUserCanEdit(value);
        }
    }
}

// Stores the value for objects filed later, calls the layout class's hook only when both a layout
// manager and a hook exist, then sets every typed object and asks for an immediate redraw.
void TiPlotMasterManager::SetXYAxesReverse(bool value)
{
    m_xyAxesReverse = value;
    if (const auto& layoutClass = LayoutManagerClass(); m_layoutManager && layoutClass && layoutClass->SetXYAxesReverse)
        layoutClass->SetXYAxesReverse(*m_layoutManager, value);
    for (TiPlotObjectKind kind : kSwitchOrder) {
        if (TiPlotObjectOwnedManager* manager = ManagerOf(kind)) {
            for (int i = 0; i < manager->GetCount(); ++i)
                manager->GetObject(i)->SetXYAxesReversed(value);
        }
    }
    OnInvalidateNow(this);
}

void TiPlotMasterManager::ShowToolBars(bool value)
{
    // Changes only the visibility of the existing toolbars; nothing is stored for toolbars added
    // later.
    if (!m_toolBarManager)
        return;
    for (int i = 0; i < m_toolBarManager->GetCount(); ++i)
        m_toolBarManager->GetObject(i)->SetVisible(value);
}

// Channels are cleared first, then X and Y axes, each through the ClearData of its kind's
// registration; a kind with no ClearData is passed over.
void TiPlotMasterManager::ClearAllData()
{
    for (TiPlotObjectKind kind : {TiPlotObjectKind::Channel, TiPlotObjectKind::XAxis, TiPlotObjectKind::YAxis}) {
        const TiPlotKindClass* kindClass = FindPlotKindClass(kind);
        TiPlotObjectOwnedManager* manager = ManagerOf(kind);
        if (!manager || !kindClass || !kindClass->ClearData)
            continue;
        for (int i = 0; i < manager->GetCount(); ++i)
            kindClass->ClearData(*manager->GetObject(i));
    }
}

// Selections are kept by the objects, which the list of all objects reaches.
void TiPlotMasterManager::DeSelectAll()
{
    if (m_plotObjectManager)
        m_plotObjectManager->ClearAllUserSelections();
}

// ---------------------------------------------------------------------------------------------
// The plot editor

void TiPlotMasterManager::CreateEditor()
{
    if (!EditorFactory())
        return;
    // The factory may return no editor, and then nothing else is done.
    m_editor = EditorFactory()(*this);
    if (!m_editor)
        return;
    m_editor->FillLists(*this);
    // Restores the page each of the editor's page controls showed when the last editor closed
    // (saved in EditProperties).
    for (int i = 0; i < kEditorPageControlCount; ++i)
        m_editor->SetPageIndex(i, m_pageIndexes[std::size_t(i)]);
    m_editor->SetChannelAddRemoveVisible(m_userCanAddRemoveChannels);
    // Needs the lists already filled, so their texts are translated too.
    DoTranslation(&m_editor->Form());
}

void TiPlotMasterManager::EditProperties()
{
    if (!m_editor)
        CreateEditor();
    if (!m_editor)
        return;
    // Copied, so a change to the style while the editor runs does not change whether this call
    // frees it.
    const TiPlotEditorFormStyle style = m_editorFormStyle;
    // A modal editor is freed however its run ends, and forgotten before it is freed.
    struct ModalRelease {
        TiPlotMasterManager& master;
        bool modal;
        // Runs however Show ends, exceptions included: the moved-out local frees the editor only
        // after m_editor is already empty.
        ~ModalRelease()
        {
            if (modal) {
                std::unique_ptr<IPlotEditor> editor = std::move(master.m_editor);
            }
        }
    } release{*this, style == ipfsModal};
    // Refreshes the editor's pages from the plot before it is shown.
    m_editor->UpdateAll();
    m_editor->Form().SetPosition(poScreenCenter);
    OnAfterOpenEditor(this);
    m_editor->Show(style);
    // A non-modal editor may already have been handed off by EditorClose; a modal one is still
    // held here, until ModalRelease ends.
    if (m_editor) {
        // Saved for the next editor this master creates.
        for (int i = 0; i < kEditorPageControlCount; ++i)
            m_pageIndexes[std::size_t(i)] = m_editor->PageIndex(i);
    }
}

void TiPlotMasterManager::EditorClose(TObject*)
{
    // A modal editor is freed by EditProperties's ModalRelease, so nothing is done here.
    if (m_editorFormStyle == ipfsModal || !m_editor)
        return;
    // The close handler runs inside the editor: it is freed once its closing has completed.
    std::shared_ptr<IPlotEditor> closing(m_editor.release());
    PostToGui([closing] {});
}

// Bound to every filed object's OnEdit: selects the object in the editor's list when the editor
// lists its kind, then shows the editor.
void TiPlotMasterManager::EditLayoutObject(TObject* sender)
{
    if (!m_editor)
        CreateEditor();
    auto* object = ClassCast<TiPlotObject>(sender);
    TiPlotObjectKind kind;
    if (m_editor && object && GetPlotObjectKind(object, kind) && EditorListsKind(kind))
        m_editor->SelectObject(kind, object);
    EditProperties();
}

void TiPlotMasterManager::BasicPropertyChanged()
{
    // Only an open editor stores its general pages; a closing one is passed over.
    if (EditorOpen())
        m_editor->StoreGeneralPages();
}

// ---------------------------------------------------------------------------------------------
// Translation of forms

namespace {

bool EndsWith(const std::string& text, std::string_view suffix)
{
    // "XNameComboBox" ends with "NameComboBox": 13 >= 12, and the last 12 characters match.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void TranslateItems(TStrings& items, const TiPlotTranslationManager& table)
{
    // Each item is replaced by whatever FindReplacement returns for it.
    for (int i = 0; i < items.Count(); ++i)
        items.Put(i, table.FindReplacement(items.Strings(i)));
}

void TranslateComponent(TComponent& component, const TiPlotTranslationManager& table)
{
    // Texts the user typed or that name objects are written back into the plot: left alone.
    if (dynamic_cast<TEdit*>(&component) || dynamic_cast<TMemo*>(&component) || dynamic_cast<TListBox*>(&component))
        return;
    if (auto* combo = dynamic_cast<TComboBox*>(&component)) {
        // A combo box named "...NameComboBox" lists object names and is left untranslated.
        if (!EndsWith(combo->Name(), "NameComboBox"))
            TranslateItems(*combo->Items(), table);
        return;
    }
    if (auto* menu = dynamic_cast<TPopupMenu*>(&component)) {
        TMenuItem* items = menu->Items();
        // Only the menu's first level of items is translated.
        for (int i = 0; i < items->Count(); ++i)
            items->Items(i)->SetCaption(table.FindReplacement(items->Items(i)->Caption()));
        return;
    }
    if (auto* control = dynamic_cast<TControl*>(&component)) {
        // Every control's caption is translated, and the items of radio groups of either class as
        // well.
        control->SetCaption(table.FindReplacement(control->Caption()));
        if (auto* radioGroup = dynamic_cast<TRadioGroup*>(control))
            TranslateItems(*radioGroup->Items(), table);
        else if (auto* editorRadioGroup = dynamic_cast<TiRadioGroup*>(control))
            TranslateItems(*editorRadioGroup->Items(), table);
    }
}

}  // namespace

void TiPlotMasterManager::DoTranslation(TForm* form)
{
    // Nothing without a translation table, or with an empty one.
    if (!form || !m_translationManager || m_translationManager->GetCount() == 0)
        return;
    // The form of a closing editor is left alone.
    if (m_editor && &m_editor->Form() == form && m_editor->Closing())
        return;
    form->SetCaption(m_translationManager->FindReplacement(form->Caption()));
    // Covers each component the form owns, through TranslateComponent's rules.
    for (int i = 0; i < form->ComponentCount(); ++i)
        TranslateComponent(*form->Components(i), *m_translationManager);
}

PRAVIX_PUBLISH(TiPlotMasterManager)
