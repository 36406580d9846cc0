/*
 * Tests the plot master manager against test kinds of plot object, a test host and a fake editor.
 * The fixture wires the manager's insert and remove callbacks into one log, and the fake editor
 * writes to the same log, so each expectation checks the order in which the plot and the editor
 * hear of adds, renames and removals. Take() empties that log between steps. The tests cover:
 * creating objects of each kind and the names and links they start with; passing renames, removals
 * and plot-wide switches to every object; releasing whole managers; reading and writing through
 * form descriptions and property text; the editor's life; and translation of forms and menus.
 */
#include "plot/core/iPlotMasterManager.h"

#include "tests/plot/PlotTestKinds.h"
#include "tests/support/TempDir.h"

#include "components/iClasses.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/FormDescription.h"
#include "platform/core/StringList.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Gives a plot object's name, or its class name while it has none, a plain object's class name, or
// "nil" for null. For example, an unnamed annotation logs as "Insert TTestAnnotation".
std::string Describe(TObject* sender)
{
    // dynamic_cast of a null pointer yields null, so null senders fall through to the "nil" case.
    if (auto* object = dynamic_cast<TiPlotObject*>(sender))
        return object->Name().empty() ? object->ClassName() : object->Name();
    return sender ? sender->ClassName() : "nil";
}

// A plot as far as the master manager and its objects need one, with its managers kept in its
// form description (one list of property lists per manager, the translation table too).
class TTestPlot : public TComponent {
    PRAVIX_CLASS(TTestPlot, TComponent)
public:
    // Host is declared before Master, so it is already constructed when Master receives its
    // address, and it is destroyed after Master.
    explicit TTestPlot(TComponent* owner) : TComponent(owner), Master(&Host) {}

    TTestPlotHost Host;
    TiPlotMasterManager Master;

    // Files each kind's manager as a property named from its class name without the "TiPlot"
    // prefix. For example, TiPlotXAxisManager becomes "XAxisManager". DoWriteToStream decides
    // whether anything is written.
    void DefineProperties(TFiler& filer) override
    {
        TComponent::DefineProperties(filer);
        for (int kind = 0; kind < kPlotObjectKindCount; ++kind) {
            // The manager is used without a null check, so every kind must still have its manager
            // whenever the plot is filed.
            TiPlotObjectManagerCustom* manager = Master.ManagerOf(TiPlotObjectKind(kind));
            filer.DefineProperty(
                std::string(manager->ClassName()).substr(std::string("TiPlot").size()),
                [manager](TReader& r) { manager->ReadFromStream(r); },
                [manager](TWriter& w) { manager->WriteToStream(w); }, manager->DoWriteToStream());
        }
        // The translation table is filed after the managers, under a fixed property name rather
        // than one derived from its class.
        TiPlotTranslationManager* table = Master.TranslationManager();
        filer.DefineProperty(
            "TranslationManager", [table](TReader& r) { table->ReadFromStream(r); },
            [table](TWriter& w) { table->WriteToStream(w); }, table->DoWriteToStream());
    }
};
PRAVIX_PUBLISH(TTestPlot)

// The plot editor as the master manager sees it: records what it is asked, in one log with the
// plot's own callbacks, so that the order shows.
class TFakeEditor : public IPlotEditor {
public:
    // The log is shared with the fixture, so editor calls interleave with the plot's Insert and
    // Remove entries. The alive flag is true exactly while this editor exists, which lets a test
    // see when the master manager has destroyed it.
    TFakeEditor(Log& log, bool* alive) : m_log(log), m_alive(alive), m_form(nullptr)
    {
        *m_alive = true;
        m_form.SetName("PlotEditorForm");
        m_form.SetCaption("Edit...");
    }
    ~TFakeEditor() override { *m_alive = false; }

    // Returned by Closing(); a test sets it to check that a closing editor's lists are left alone.
    bool IsClosing = false;
    // One page index per page control of the editor; at() throws std::out_of_range for a control
    // number beyond the count.
    std::array<int, TiPlotMasterManager::kEditorPageControlCount> Pages{};
    // Runs inside Show, so a test can act while the editor is shown: read or change pages, or
    // throw to make showing fail.
    std::function<void()> DuringShow;

    TForm& Form() override { return m_form; }
    bool Closing() const override { return IsClosing; }
    void AppendObject(TiPlotObjectKind, TiPlotObject* object) override
    {
        m_log.push_back("EditorAppend " + Describe(object));
    }
    void DeleteObject(TiPlotObjectKind, TiPlotObject* object) override
    {
        m_log.push_back("EditorDelete " + Describe(object));
    }
    void ObjectRenamed(TiPlotObjectKind, TiPlotObject* object) override
    {
        // Logs "previous>current". A newly named object logs ">Channel 1" because its previous
        // name is empty.
        m_log.push_back("EditorRenamed " + object->PreviousName() + ">" + object->Name());
    }
    void FillLists(TiPlotMasterManager&) override { m_log.push_back("EditorFill"); }
    void SelectObject(TiPlotObjectKind, TiPlotObject* object) override
    {
        m_log.push_back("EditorSelect " + Describe(object));
    }
    void UpdateAll() override { m_log.push_back("EditorUpdateAll"); }
    void StoreGeneralPages() override { m_log.push_back("EditorStore"); }
    void SetChannelAddRemoveVisible(bool visible) override
    {
        m_log.push_back(std::string("EditorAddRemove ") + (visible ? "shown" : "hidden"));
    }
    int PageIndex(int pageControl) const override { return Pages.at(std::size_t(pageControl)); }
    void SetPageIndex(int pageControl, int index) override { Pages.at(std::size_t(pageControl)) = index; }
    // Any exception thrown by DuringShow leaves Show and reaches whoever opened the editor.
    void Show(TiPlotEditorFormStyle style) override
    {
        m_log.push_back(style == ipfsModal ? "EditorShowModal" : "EditorShow");
        if (DuringShow)
            DuringShow();
    }

private:
    Log& m_log;
    bool* m_alive;
    TForm m_form;
};

class MasterManager : public testing::Test {
protected:
    MasterManager()
    {
        master.OnInsert = [this](TObject* s) { log.push_back("Insert " + Describe(s)); };
        // Runs while the object is still whole and still filed, so its index can be asked. Senders
        // that are not plot objects, whose kind is unknown or whose manager is gone log without "
        // @index", as in "Remove TiPlotXAxisManager".
        master.OnRemove = [this](TObject* s) {
            // The object is still whole and still has its index.
            auto* object = dynamic_cast<TiPlotObject*>(s);
            // Filled in by GetPlotObjectKind and read only when that call succeeds.
            TiPlotObjectKind kind;
            std::string index;
            if (object && GetPlotObjectKind(object, kind) && master.ManagerOf(kind))
                index = " @" + std::to_string(master.ManagerOf(kind)->GetIndex(object));
            log.push_back("Remove " + Describe(s) + index);
        };
        // Counts change notifications; the rename test expects one per rename.
        master.OnChange = [this](TObject*) { ++changes; };
        // Counts immediate repaints; selecting an object or switching axis reversal is expected to
        // add to it.
        master.OnInvalidateNow = [this](TObject*) { ++invalidations; };
    }

    // Assumes the kind's manager still exists; it is dereferenced unchecked.
    TiPlotObject* Item(TiPlotObjectKind kind, int index) { return master.ManagerOf(kind)->GetItem(index); }
    template <class T>
    T* Item(TiPlotObjectKind kind, int index)
    {
        return master.ManagerOf(kind)->GetItemAs<T>(index);
    }
    // Returns everything logged so far and leaves the log empty, so the next expectation sees only
    // the events of the steps after it.
    Log Take() { return std::exchange(log, {}); }

    // Every object of the plot, and whether any of them, or any manager, still refers to `gone`.
    bool AnyReferenceTo(const TiPlotObject* gone)
    {
        // Searches the plot-wide object list and each kind's manager, skipping released (null)
        // managers. It reports whether `gone` is still filed anywhere, or whether any remaining
        // object still holds it as its mouse object or in its test reference list.
        std::vector<TiPlotObjectManagerCustom*> managers{master.PlotObjectManager()};
        for (int kind = 0; kind < kPlotObjectKindCount; ++kind)
            managers.push_back(master.ManagerOf(TiPlotObjectKind(kind)));
        for (TiPlotObjectManagerCustom* manager : managers) {
            if (!manager)
                continue;
            if (manager->GetIndex(gone) >= 0)
                return true;
            for (int i = 0; i < manager->GetCount(); ++i) {
                TiPlotObject* object = manager->GetItem(i);
                if (object->MouseObject() == gone)
                    return true;
                // Objects other than data cursors and channels get the shared empty list from
                // ReferencesOf, so this finds nothing for them.
                for (const TTestReferences* refs : {&static_cast<TTestReferences&>(ReferencesOf(*object))}) {
                    if (std::find(refs->Pointers.begin(), refs->Pointers.end(), gone) != refs->Pointers.end())
                        return true;
                }
            }
        }
        return false;
    }
    static TTestReferences& ReferencesOf(TiPlotObject& object)
    {
        // One shared empty list for every object without references; the callers shown only read
        // it.
        static TTestReferences none;
        if (auto* o = dynamic_cast<TTestDataCursor*>(&object))
            return o->References;
        if (auto* o = dynamic_cast<TTestChannel*>(&object))
            return o->References;
        return none;
    }

    // Declared first, so it is constructed before the host and the master manager and destroyed
    // after them.
    TTestKinds kinds;
    TTestPlotHost host;
    Log log;
    int changes = 0;
    int invalidations = 0;
    // Declared last, so it is destroyed first, while the log and counters its callbacks capture
    // through `this` still exist.
    TiPlotMasterManager master{&host};
};

// Eleven kinds, one of each plot object kind except translation entries, which have their own
// AddTranslation. The axes come before channels, data views, cursors and limits, so the loops that
// add one of each give those objects axis names.
constexpr TiPlotObjectKind kEveryKind[] = {
    TiPlotObjectKind::ToolBar, TiPlotObjectKind::Legend,  TiPlotObjectKind::Table,      TiPlotObjectKind::XAxis,
    TiPlotObjectKind::YAxis,   TiPlotObjectKind::Channel, TiPlotObjectKind::DataView,   TiPlotObjectKind::DataCursor,
    TiPlotObjectKind::Limit,   TiPlotObjectKind::Label,   TiPlotObjectKind::Annotation,
};

}  // namespace

TEST_F(MasterManager, CreatesObjectsOfEveryKindWithTheirFirstSettings)
{
    // Each Add returns the new object's index in its own kind's manager, so the second channel
    // gets 1.
    EXPECT_EQ(master.AddXAxis(), 0);
    EXPECT_EQ(master.AddYAxis(), 0);
    EXPECT_EQ(master.AddChannel(), 0);
    EXPECT_EQ(master.AddChannel(), 1);
    EXPECT_EQ(master.AddDataView(), 0);
    EXPECT_EQ(master.AddDataCursor(), 0);
    EXPECT_EQ(master.AddLimit(), 0);
    EXPECT_EQ(master.AddLabel(), 0);
    EXPECT_EQ(master.AddAnnotation(), 0);
    EXPECT_EQ(master.AddToolBar(), 0);
    EXPECT_EQ(master.AddLegend(), 0);
    EXPECT_EQ(master.AddTable(), 0);
    EXPECT_EQ(master.AddTranslation(), 0);
    // Thirteen objects were made but the plot-wide list holds 12, so the translation entry is not
    // filed there.
    EXPECT_EQ(master.PlotObjectManager()->GetCount(), 12);

    // Each object is announced once it is filed and named: the rename of the naming comes
    // first, the plot's add event last.
    const Log expected{"Insert X-Axis 1",
                       "Insert Y-Axis 1",
                       "Insert Channel 1",
                       "Insert Channel 2",
                       "Insert Data View 1",
                       "Insert Cursor 1",
                       "Insert Limit 1",
                       "Insert Label 1",
                       "Insert TTestAnnotation",
                       "Insert Toolbar 1",
                       "Insert Legend 1",
                       "Insert Table 1",
                       "Insert TiPlotTranslationObject"};
    EXPECT_EQ(Take(), expected);

    EXPECT_EQ(Item<TTestXAxis>(TiPlotObjectKind::XAxis, 0)->Title(), "X-Axis 1");
    EXPECT_EQ(Item<TTestYAxis>(TiPlotObjectKind::YAxis, 0)->Title(), "Y-Axis 1");
    auto* channel = Item<TTestChannel>(TiPlotObjectKind::Channel, 1);
    EXPECT_EQ(channel->TitleText(), "Channel 2");
    // The colour test below calls 0xFFFF00 aqua and 0xFF0000 blue, so this value is yellow. It is
    // the second channel's colour, after the first channel's red.
    EXPECT_EQ(channel->Color(), 0x00FFFF);
    // A channel takes the names of the first X and Y axes that exist when it is made.
    EXPECT_EQ(channel->XAxisName(), "X-Axis 1");
    EXPECT_EQ(channel->YAxisName(), "Y-Axis 1");
    auto* view = Item<TTestDataView>(TiPlotObjectKind::DataView, 0);
    EXPECT_EQ(view->GridXAxisName(), "X-Axis 1");
    EXPECT_EQ(view->GridYAxisName(), "Y-Axis 1");
    auto* cursor = Item<TTestDataCursor>(TiPlotObjectKind::DataCursor, 0);
    EXPECT_EQ(cursor->ChannelName(), "Channel 1");
    // The cursor is linked to the data view that existed when it was made.
    EXPECT_EQ(cursor->References.Pointers, std::vector<TiPlotObject*>{view});
    EXPECT_EQ(Item<TTestLimit>(TiPlotObjectKind::Limit, 0)->XAxisName(), "X-Axis 1");
    EXPECT_EQ(Item<TTestLabel>(TiPlotObjectKind::Label, 0)->Caption(), "Label 1");
    // Annotations are left unnamed, which is why they log by class name.
    EXPECT_EQ(Item(TiPlotObjectKind::Annotation, 0)->Name(), "");

    // The remaining callbacks are wired: selection news reaches the hub, repaints the plot.
    TiPlotObject* axis = Item(TiPlotObjectKind::XAxis, 0);
    EXPECT_TRUE(axis->OnSetFocus.Assigned());
    EXPECT_TRUE(axis->OnEdit.Assigned());
    // Selecting the axis goes through the wired callbacks and repaints the plot once.
    axis->SetUserSelected(true);
    EXPECT_EQ(invalidations, 1);
}

TEST_F(MasterManager, ObjectsBeforeTheirAxesGetNoAxisNames)
{
    // No axis or data view exists yet, so the channel gets empty axis names and the cursor gets no
    // references.
    master.AddChannel();
    master.AddDataCursor();
    EXPECT_EQ(Item<TTestChannel>(TiPlotObjectKind::Channel, 0)->XAxisName(), "");
    EXPECT_TRUE(Item<TTestDataCursor>(TiPlotObjectKind::DataCursor, 0)->References.Pointers.empty());
}

TEST_F(MasterManager, TheChannelClassDecidesWhatAddChannelMakes)
{
    master.AddChannel();
    // Only channels made afterwards use the new class; the channel manager reports the same class
    // as the master.
    master.SetChannelClass(&CreatePlotObject<TTestXYChannel>);
    EXPECT_EQ(master.AddChannel(), 1);
    EXPECT_EQ(dynamic_cast<TTestXYChannel*>(Item(TiPlotObjectKind::Channel, 0)), nullptr);
    EXPECT_NE(dynamic_cast<TTestXYChannel*>(Item(TiPlotObjectKind::Channel, 1)), nullptr);
    EXPECT_EQ(master.ChannelManager()->ChannelClass(), master.ChannelClass());
}

TEST_F(MasterManager, AKindWithoutAClassIsRefusedAndLeavesNothing)
{
    // A registration with an empty kind class, held for the rest of the test. Adding a legend then
    // throws rather than making anything.
    TiPlotKindRegistration none(TiPlotObjectKind::Legend, TiPlotKindClass{});
    EXPECT_THROW(master.AddLegend(), Exception);
    // A class whose objects its kind does not recognise is refused; the object is released.
    TiPlotKindClass mismatched;
    mismatched.Create = &CreatePlotObject<TTestLabel>;
    // The kind rejects every object, so the label made for it must be released and the Add must
    // throw.
    mismatched.IsKind = [](const TObject*) { return false; };
    TiPlotKindRegistration wrong(TiPlotObjectKind::Table, mismatched);
    EXPECT_THROW(master.AddTable(), Exception);
    // After both failures neither the plot-wide list nor the table manager holds anything.
    EXPECT_EQ(master.PlotObjectManager()->GetCount(), 0);
    EXPECT_EQ(master.TableManager()->GetCount(), 0);
}

TEST_F(MasterManager, RenamesReachEveryObject)
{
    master.AddXAxis();
    master.AddYAxis();
    master.AddChannel();
    master.AddLimit();
    Take();
    const int changesBefore = changes;
    // Renaming the axes updates the axis names stored in the channel and the limit, which refer to
    // the axes by name.
    Item(TiPlotObjectKind::XAxis, 0)->SetName("Time");
    Item(TiPlotObjectKind::YAxis, 0)->SetName("Level");
    // The plot hears of a rename only as a change (a repaint), never as an add or remove.
    EXPECT_EQ(Take(), Log{});
    // Two renames give exactly two change notifications and nothing in the insert/remove log.
    EXPECT_EQ(changes, changesBefore + 2);
    EXPECT_EQ(Item<TTestChannel>(TiPlotObjectKind::Channel, 0)->XAxisName(), "Time");
    EXPECT_EQ(Item<TTestLimit>(TiPlotObjectKind::Limit, 0)->YAxisName(), "Level");
}

// Labels as a plot's user may derive them: they override NotificationRename and nothing else to
// hear renames. One declares itself to the class registry; one does not, and the registry
// answers for it with its base's information.
class THearingLabel : public TTestLabel {
    PRAVIX_CLASS(THearingLabel, TTestLabel)
public:
    using TTestLabel::TTestLabel;
    // Records the sender of each rename notification this label hears.
    Log Heard;
    void NotificationRename(TObject* sender) override { Heard.push_back(Describe(sender)); }
};
PRAVIX_PUBLISH(THearingLabel)

class TUndeclaredHearingLabel : public TTestLabel {
public:
    using TTestLabel::TTestLabel;
    // Same as THearingLabel, but without the class declaration macro, to check that an undeclared
    // class hears renames too.
    Log Heard;
    void NotificationRename(TObject* sender) override { Heard.push_back(Describe(sender)); }
};

// The renames a label of class `Label` hears in a plot of a plain label, an axis and itself.
template <class Label>
Log RenamesHeardBy()
{
    // Uses its own host and master rather than the fixture's, so it can run once for each label
    // class in one test.
    TTestPlotHost host;
    TiPlotMasterManager master(&host);
    master.AddLabel();
    // Registered after the first label is added, so that label is a plain TTestLabel; the label
    // added below is made as `Label`.
    const TiPlotKindRegistration labels = TiPlotKindRegistration::Of<Label, TTestLabel>(TiPlotObjectKind::Label);
    master.AddXAxis();
    auto* label = master.LabelManager()->GetItemAs<Label>(master.AddLabel());
    // Drops what the label heard while it was made and named, so only the three renames below
    // remain.
    label->Heard.clear();
    master.XAxisManager()->GetItem(0)->SetName("Time");
    master.LabelManager()->GetItem(0)->SetName("Plain");
    label->SetName("Mine");
    // Expected to hold the renames of the axis, the plain label and the label itself, in that
    // order.
    return label->Heard;
}

TEST_F(MasterManager, AnObjectThatOverridesNotificationRenameHearsEveryRename)
{
    const Log every{"Time", "Plain", "Mine"};
    EXPECT_EQ(RenamesHeardBy<THearingLabel>(), every);
    EXPECT_EQ(RenamesHeardBy<TUndeclaredHearingLabel>(), every);
}

TEST_F(MasterManager, RemovalIsAnnouncedFirstAndLeavesNoReference)
{
    master.AddXAxis();
    master.AddChannel();
    master.AddChannel();
    master.AddDataView();
    master.AddDataCursor();
    auto* first = Item<TTestChannel>(TiPlotObjectKind::Channel, 0);
    auto* second = Item<TTestChannel>(TiPlotObjectKind::Channel, 1);
    // Gives the first channel a pointer to the second, so the release must also clear that
    // reference.
    first->References.Pointers = {second};
    Item(TiPlotObjectKind::DataView, 0)->GetMouseObject(0, 0);
    Take();

    ReleasePlotObject(second);
    // The removal is logged with the channel's index (1) before it leaves its manager.
    EXPECT_EQ(Take(), Log{"Remove Channel 2 @1"});
    EXPECT_FALSE(AnyReferenceTo(second));
    EXPECT_EQ(master.ChannelManager()->GetCount(), 1);

    TiPlotObject* view = Item(TiPlotObjectKind::DataView, 0);
    ReleasePlotObject(view);
    EXPECT_EQ(Take(), Log{"Remove Data View 1 @0"});
    EXPECT_FALSE(AnyReferenceTo(view));
    // Five objects were made; releasing the second channel and the view leaves three in the
    // plot-wide list.
    EXPECT_EQ(master.PlotObjectManager()->GetCount(), 3);
}

TEST_F(MasterManager, RemovingAManagerClearsEveryLinkToIt)
{
    // Eleven objects from the loop plus a second X axis, so the axis manager holds two.
    for (TiPlotObjectKind kind : kEveryKind)
        master.AddObject(kind);
    master.AddObject(TiPlotObjectKind::XAxis);
    TiPlotObject* axis = Item(TiPlotObjectKind::XAxis, 1);
    Take();

    ReleasePlotManager(master.XAxisManager());
    // The first axis removed is at index 0, and the second has moved down to index 0 before its
    // own removal. The manager is then logged by class name, with no index.
    EXPECT_EQ(Take(), (Log{"Remove X-Axis 1 @0", "Remove X-Axis 2 @0", "Remove TiPlotXAxisManager"}));
    EXPECT_EQ(master.XAxisManager(), nullptr);
    EXPECT_EQ(master.ChannelManager()->XAxisManager(), nullptr);
    EXPECT_EQ(master.DataViewManager()->XAxisManager(), nullptr);
    EXPECT_EQ(master.LimitManager()->XAxisManager(), nullptr);
    EXPECT_NE(master.ChannelManager()->YAxisManager(), nullptr);
    EXPECT_FALSE(AnyReferenceTo(axis));
    // With its manager gone, adding an X axis throws.
    EXPECT_THROW(master.AddXAxis(), Exception);
    // Creation goes on without the removed manager.
    master.AddChannel();
    // The new channel is at index 1 after the one from the loop. It finds no X axis manager but
    // still gets the Y axis name.
    EXPECT_EQ(Item<TTestChannel>(TiPlotObjectKind::Channel, 1)->XAxisName(), "");
    EXPECT_EQ(Item<TTestChannel>(TiPlotObjectKind::Channel, 1)->YAxisName(), "Y-Axis 1");

    ReleasePlotManager(master.ChannelManager());
    ReleasePlotManager(master.DataViewManager());
    EXPECT_EQ(master.DataCursorManager()->ChannelManager(), nullptr);
    EXPECT_EQ(master.DataCursorManager()->DataViewManager(), nullptr);
    // A cursor is still made with neither a channel nor a data view manager, giving two cursors.
    master.AddDataCursor();
    EXPECT_EQ(master.DataCursorManager()->GetCount(), 2);
}

TEST_F(MasterManager, PlotWideSwitchesReachEveryObject)
{
    for (TiPlotObjectKind kind : kEveryKind)
        master.AddObject(kind);
    master.SetUserCanEditObjects(false);
    // The two switches together cause exactly one immediate repaint.
    master.SetXYAxesReverse(true);
    EXPECT_EQ(invalidations, 1);
    for (TiPlotObjectKind kind : kEveryKind) {
        EXPECT_FALSE(Item(kind, 0)->UserCanEdit()) << PlotObjectKindName(kind);
        EXPECT_TRUE(Item(kind, 0)->XYAxesReversed()) << PlotObjectKindName(kind);
    }
    // Objects made afterwards start with the plot's switches.
    master.AddAnnotation();
    EXPECT_FALSE(Item(TiPlotObjectKind::Annotation, 1)->UserCanEdit());
    EXPECT_TRUE(Item(TiPlotObjectKind::Annotation, 1)->XYAxesReversed());

    // Only toolbars are hidden; the legend stays visible.
    master.ShowToolBars(false);
    EXPECT_FALSE(Item(TiPlotObjectKind::ToolBar, 0)->Visible());
    EXPECT_TRUE(Item(TiPlotObjectKind::Legend, 0)->Visible());

    // Selecting one object takes the selection from the others; DeSelectAll clears it.
    Item(TiPlotObjectKind::Legend, 0)->SetUserSelected(true);
    Item(TiPlotObjectKind::Table, 0)->SetUserSelected(true);
    master.DeSelectAll();
    for (TiPlotObjectKind kind : kEveryKind)
        EXPECT_FALSE(Item(kind, 0)->UserSelected());
}

TEST_F(MasterManager, ClearAllDataReachesChannelsThenXAxesThenYAxes)
{
    Log cleared;
    // Copies a kind's registered class, replaces its factory, and makes its ClearData record the
    // object's name. It returns a registration held by the caller.
    auto withClearData = [&](TiPlotObjectKind kind, TiPlotObjectFactory create) {
        TiPlotKindClass kindClass = *FindPlotKindClass(kind);
        kindClass.Create = create;
        kindClass.ClearData = [&](TiPlotObject& object) { cleared.push_back(object.Name()); };
        return TiPlotKindRegistration(kind, kindClass);
    };
    // The Y axis kind is registered and made first, yet clearing reaches channels first, then X
    // axes, then Y axes.
    const auto y = withClearData(TiPlotObjectKind::YAxis, &CreatePlotObject<TTestYAxis>);
    const auto x = withClearData(TiPlotObjectKind::XAxis, &CreatePlotObject<TTestXAxis>);
    const auto channels = withClearData(TiPlotObjectKind::Channel, &CreatePlotObject<TTestChannel>);
    master.AddYAxis();
    master.AddXAxis();
    master.AddChannel();
    master.AddChannel();
    // The label kind keeps its registered class, so it adds nothing to `cleared`.
    master.AddLabel();
    master.ClearAllData();
    EXPECT_EQ(cleared, (Log{"Channel 1", "Channel 2", "X-Axis 1", "Y-Axis 1"}));
}

namespace {

// A layout manager as the layout unit plugs one in: it keeps the layout objects.
class TTestLayoutManager : public TiPlotObjectManagerCustom {
public:
    using TiPlotObjectManagerCustom::TiPlotObjectManagerCustom;
    // Must be set before the manager hears anything; it is dereferenced unchecked.
    Log* Heard = nullptr;
    // Set by the registration's second function when the plot switches axis reversal.
    bool Reversed = false;
    // Never makes objects itself; it only files the objects of the typed managers.
    TiPlotObjectPtr<TiPlotObject> CreateObject() override { return nullptr; }
    std::string GetName() const override { return "Layout"; }
    void NotificationInsert(TObject* sender) override
    {
        // Files the sender, assumed to be a plot object, before logging it, so GetCount reflects
        // every insert heard.
        InsertObject(static_cast<TiPlotObject*>(sender));
        Heard->push_back("LayoutInsert " + Describe(sender));
    }
    void NotificationRename(TObject* sender) override { Heard->push_back("LayoutRename " + Describe(sender)); }
};

}  // namespace

TEST(MasterManagerLayout, TheLayoutManagerPlugsInAndHearsTheNews)
{
    TTestKinds kinds;
    TTestPlotHost host;
    Log heard;
    RegisterPlotLayoutManager(
        {[&](IPlotHost* owner, TNotifyEvent change, TNotifyEvent insert, TNotifyEvent remove, TNotifyEvent rename) {
             // The factory receives the owner and the four callbacks and hands them to the
             // manager, which is how the layout manager hears the news.
             auto* layout = new TTestLayoutManager(owner, change, insert, remove, rename);
             layout->Heard = &heard;
             return layout;
         },
         [](TiPlotObjectManagerCustom& layout, bool reverse) {
             static_cast<TTestLayoutManager&>(layout).Reversed = reverse;
         }});
    {
        // Inside a block, so the master is destroyed before the registration is cleared below.
        TiPlotMasterManager master(&host);
        auto* layout = static_cast<TTestLayoutManager*>(master.LayoutManager());
        ASSERT_NE(layout, nullptr);
        master.AddXAxis();
        master.AddAnnotation();  // no layout object
        master.AddLabel();
        // Inserts arrive before naming, so the axis logs by class name and then hears its rename
        // to "X-Axis 1". The annotation never appears.
        EXPECT_EQ(heard, (Log{"LayoutInsert TTestXAxis", "LayoutRename X-Axis 1", "LayoutInsert TTestLabel",
                              "LayoutRename Label 1"}));
        EXPECT_EQ(layout->GetCount(), 2);
        master.SetXYAxesReverse(true);
        EXPECT_TRUE(layout->Reversed);
        ReleasePlotObject(master.XAxisManager()->GetItem(0));
        // Releasing the axis also takes it out of the layout manager.
        EXPECT_EQ(layout->GetCount(), 1);
        ReleasePlotManager(layout);
        EXPECT_EQ(master.LayoutManager(), nullptr);
        // Adding a label still works after the layout manager is released.
        master.AddLabel();  // goes on without it
    }
    // Clears the registration so that later masters are made without a layout manager.
    RegisterPlotLayoutManager({});
}

// The layout manager is made after every typed manager. When making it fails, the master
// manager was never made, and the managers made before must still be released: the
// sanitizer build's leak check fails this test for any that stay.
TEST(MasterManagerLayout, AThrowWhileMakingTheManagersLeavesNoneBehind)
{
    TTestKinds kinds;
    TTestPlotHost host;
    // Clears the registration on scope exit, including when the expectation below fails or throws.
    struct TRestoreLayout {
        ~TRestoreLayout() { RegisterPlotLayoutManager({}); }
    } restore;
    RegisterPlotLayoutManager(
        {[](IPlotHost*, TNotifyEvent, TNotifyEvent, TNotifyEvent, TNotifyEvent) -> TiPlotObjectManagerCustom* {
             throw Exception("No room for a layout manager");
         },
         nullptr});
    EXPECT_THROW(TiPlotMasterManager master(&host), Exception);
}

// The name and the colour of a new channel follow what happened to the channels before it:
// renamed, removed and recoloured ones count as they are now.
TEST_F(MasterManager, NewChannelsAreNamedAndColouredFromTheChannelsAsTheyAreNow)
{
    auto channel = [&](int index) { return Item<TTestChannel>(TiPlotObjectKind::Channel, index); };
    auto added = [&] { return channel(master.AddChannel()); };
    auto release = [&](const std::string& name) { ReleasePlotObject(master.ChannelManager()->GetObjectByName(name)); };
    // Three channels, named Channel 1 to Channel 3.
    added();
    added();
    added();
    channel(2)->SetName("Channel 9");
    // The highest number in use is 9, so the next name is Channel 10.
    EXPECT_EQ(added()->Name(), "Channel 10");
    release("Channel 10");
    EXPECT_EQ(added()->Name(), "Channel 10") << "the highest number left is 9";
    channel(2)->SetName("Flow");
    release("Channel 10");
    // After the rename to Flow and the release, the names left are Channel 1, Channel 2 and Flow,
    // so the highest number is 2 and the new channel is Channel 3.
    EXPECT_EQ(added()->Name(), "Channel 3");

    // Red, yellow, blue (Flow) and fuchsia; a new channel counts as red itself.
    channel(0)->SetColor(0xFFFF00);
    EXPECT_EQ(added()->Color(), 0x00FF00) << "aqua is taken now, lime is next";
    release("Flow");
    // Releasing Flow frees its colour, which the next channel takes.
    EXPECT_EQ(added()->Color(), 0xFF0000) << "blue is free again";
}

TEST_F(MasterManager, DestructionReleasesEverything)
{
    // A separate master on the fixture's host, with its own OnRemove, so its destruction can be
    // observed alone.
    auto doomed = std::make_unique<TiPlotMasterManager>(&host);
    Log heard;
    doomed->OnRemove = [&](TObject* s) { heard.push_back(Describe(s)); };
    for (TiPlotObjectKind kind : kEveryKind)
        doomed->AddObject(kind);
    doomed->AddTranslation();
    doomed.reset();              // the sanitizer build checks that nothing is left or read after its release
    EXPECT_TRUE(heard.empty());  // the plot goes with its master manager and is told nothing

    // The plot's own way: the objects' callbacks are cut first, so nothing calls back.
    doomed = std::make_unique<TiPlotMasterManager>(&host);
    for (TiPlotObjectKind kind : kEveryKind)
        doomed->AddObject(kind);
    doomed->AddDataCursor();
    // Cuts the objects' callbacks before the master is destroyed, as a plot does.
    doomed->PlotObjectManager()->ShutDownSetup();
    doomed.reset();
}

TEST_F(MasterManager, FilingThroughFormDescriptionsAndPropertyText)
{
    auto plot = std::make_unique<TTestPlot>(nullptr);
    plot->SetName("Plot");
    TiPlotMasterManager& source = plot->Master;
    for (TiPlotObjectKind kind : kEveryKind)
        source.AddObject(kind);
    source.AddXAxis();
    source.AddChannel();
    source.AddAnnotation();
    // Index 1 is the second X axis added above; its non-default values must survive both copies.
    auto* axis = source.XAxisManager()->GetItemAs<TTestXAxis>(1);
    axis->SetMin(-2.5);
    axis->SetHorizontal(true);
    axis->SetStartPercent(20);
    axis->SetZOrder(3);
    // A title with quotes, to check that they survive being written and read back.
    axis->SetTitle("Time \"s\"");
    auto* channel = source.ChannelManager()->GetItemAs<TTestChannel>(1);
    channel->SetColor(0x123456);
    channel->SetVisible(false);
    channel->SetLayer(7);
    channel->SetName("Flow");
    // Text with bytes outside ASCII, to check that they are kept as they are.
    source.AnnotationManager()->GetItemAs<TTestAnnotation>(1)->SetText("\xE9t\xE9");
    const int entry = source.AddTranslation();
    source.TranslationManager()->GetItem(entry)->SetOriginalString("Edit...");
    source.TranslationManager()->GetItem(entry)->SetReplacementString("Bearbeiten...");

    // Writes one object's properties as lines and returns them as one string, so two objects can
    // be compared by their whole text.
    auto propertyText = [](TiPlotObject& object) {
        TStringList lines;
        SaveObjectToStringList(&object, "", lines);
        return lines.Text();
    };
    // For each kind it compares the count, then each object's class and property text by position.
    // The ASSERT leaves only this lambda.
    auto expectSame = [&](TiPlotMasterManager& copy, const char* how) {
        for (TiPlotObjectKind kind : kEveryKind) {
            TiPlotObjectOwnedManager* from = source.ManagerOf(kind);
            TiPlotObjectOwnedManager* to = copy.ManagerOf(kind);
            ASSERT_EQ(to->GetCount(), from->GetCount()) << how << " " << PlotObjectKindName(kind);
            for (int i = 0; i < from->GetCount(); ++i) {
                EXPECT_EQ(to->GetItem(i)->ClassName(), from->GetItem(i)->ClassName());
                EXPECT_EQ(propertyText(*to->GetItem(i)), propertyText(*from->GetItem(i)))
                    << how << " " << PlotObjectKindName(kind) << " " << i;
            }
        }
    };

    // As a form description, read back into an empty plot.
    const std::string description = WriteComponentToText(*plot);
    // Confirms that the channel manager was filed under the name DefineProperties derives.
    EXPECT_NE(description.find("@ChannelManager = <"), std::string::npos) << description;
    std::unique_ptr<TComponent> read(CreateComponentFromText(description, nullptr));
    // The component read back is a TTestPlot, since its class name is what the description
    // records.
    auto& copy = static_cast<TTestPlot&>(*read).Master;
    expectSame(copy, "form description");
    // Read objects keep their stored names and colours and are filed everywhere.
    EXPECT_EQ(copy.ChannelManager()->GetItemAs<TTestChannel>(1)->Color(), 0x123456);
    // Objects read from a description are filed in the plot-wide list as well as in their kind's
    // manager.
    EXPECT_EQ(copy.PlotObjectManager()->GetCount(), source.PlotObjectManager()->GetCount());
    ASSERT_EQ(copy.TranslationManager()->GetCount(), 1);
    EXPECT_EQ(copy.TranslationManager()->FindReplacement("Edit..."), "Bearbeiten...");

    // As property text, one block per object, into objects made in another empty plot.
    TiPlotMasterManager other(&host);
    // Makes objects in the source's order and overwrites their first settings with the loaded
    // lines, so expectSame can compare position by position.
    for (TiPlotObjectKind kind : kEveryKind) {
        for (int i = 0; i < source.ManagerOf(kind)->GetCount(); ++i) {
            TStringList lines;
            lines.SetText(propertyText(*source.ManagerOf(kind)->GetItem(i)));
            const int index = other.AddObject(kind);
            LoadObjectFromStringList(other.ManagerOf(kind)->GetItem(index), "", lines);
        }
    }
    expectSame(other, "property text");
}

TEST_F(MasterManager, ABadItemInAFormDescriptionLeavesNothingHalfMade)
{
    auto plot = std::make_unique<TTestPlot>(nullptr);
    plot->SetName("Plot");
    plot->Master.AddXAxis();
    std::string description = WriteComponentToText(*plot);
    const std::size_t at = description.find("Min = ");
    ASSERT_NE(at, std::string::npos) << description;
    // Makes Min a string and adds an unknown property, so reading the description must throw.
    description.replace(at, 6, "Min = \"text\" Zzz = ");
    EXPECT_THROW(std::unique_ptr<TComponent>(CreateComponentFromText(description, nullptr)), Exception);
}

TEST_F(MasterManager, EditorListsFollowTheObjectsInTheHubsOrder)
{
    bool alive = false;
    TFakeEditor* editor = nullptr;
    // The factory gives ownership of the editor to the master manager; the raw pointer is kept
    // only for test access.
    RegisterPlotEditor([&](TiPlotMasterManager&) {
        auto made = std::make_unique<TFakeEditor>(log, &alive);
        editor = made.get();
        return made;
    });
    master.AddXAxis();
    // A non-modal style makes the editor log "EditorShow". Forbidding channel add/remove hides
    // those controls.
    master.SetEditorFormStyle(ipfsStayOnTop);
    master.SetUserCanAddRemoveChannels(false);
    Take();
    master.EditProperties();
    // The editor is filled, its add/remove controls set and everything updated before it is shown.
    EXPECT_EQ(Take(), (Log{"EditorFill", "EditorAddRemove hidden", "EditorUpdateAll", "EditorShow"}));
    ASSERT_TRUE(alive);

    // The editor's list takes a new object before the plot announces it; a removal reaches
    // the plot first, while the object has its index.
    // Its naming is a rename from the empty name: the editor's name lists hear of it too.
    master.AddChannel();
    // The naming rename and the editor's append both come before the plot's Insert.
    EXPECT_EQ(Take(), (Log{"EditorRenamed >Channel 1", "EditorAppend Channel 1", "Insert Channel 1"}));
    master.AddAnnotation();
    EXPECT_EQ(Take(), Log{"Insert TTestAnnotation"});  // annotations have no editor list
    Item(TiPlotObjectKind::XAxis, 0)->SetName("Time");
    EXPECT_EQ(Take(), Log{"EditorRenamed X-Axis 1>Time"});
    ReleasePlotObject(Item(TiPlotObjectKind::Channel, 0));
    // The plot's Remove, with the object's index, comes before the editor's delete.
    EXPECT_EQ(Take(), (Log{"Remove Channel 1 @0", "EditorDelete Channel 1"}));
    master.BasicPropertyChanged();
    // A basic property change makes the open editor store its general pages.
    EXPECT_EQ(Take(), Log{"EditorStore"});

    // While the editor closes, its lists are left alone.
    editor->IsClosing = true;
    master.AddLabel();
    master.BasicPropertyChanged();
    // While closing, neither the append nor the store reaches the editor; the plot still hears the
    // insert.
    EXPECT_EQ(Take(), Log{"Insert Label 1"});
    // The master forgets the form at once, but the editor is destroyed only after pending messages
    // are pumped.
    master.EditorClose(nullptr);
    EXPECT_EQ(master.EditorForm(), nullptr);
    EXPECT_TRUE(alive);  // freed once its closing has completed
    TestHooks::PumpFor(10);
    EXPECT_FALSE(alive);
    // Unregisters the factory, whose lambda captures locals of this test.
    RegisterPlotEditor(nullptr);
}

TEST_F(MasterManager, AModalEditorKeepsItsPagesAndIsFreedEvenWhenShowingFails)
{
    bool alive = false;
    int opened = 0;
    TFakeEditor* editor = nullptr;
    RegisterPlotEditor([&](TiPlotMasterManager&) {
        ++opened;
        auto made = std::make_unique<TFakeEditor>(log, &alive);
        editor = made.get();
        return made;
    });
    // The sender must be the master itself; anything else logs "?".
    master.OnAfterOpenEditor = [this](TObject* s) { log.push_back(s == &master ? "AfterOpen" : "?"); };
    master.AddChannel();
    master.AddXAxis();
    Take();

    // Choosing "Edit..." on the axis opens the editor on the axis's page; the user ends on page 2.
    Item(TiPlotObjectKind::XAxis, 0)->DoEditMenuItemClick();
    // The axis is selected before the update. AfterOpen fires before the modal show, and the
    // editor is freed as soon as the show returns.
    EXPECT_EQ(Take(), (Log{"EditorFill", "EditorAddRemove shown", "EditorSelect X-Axis 1", "EditorUpdateAll",
                           "AfterOpen", "EditorShowModal"}));
    EXPECT_FALSE(alive);
    EXPECT_EQ(master.EditorForm(), nullptr);

    RegisterPlotEditor([&](TiPlotMasterManager&) {
        auto made = std::make_unique<TFakeEditor>(log, &alive);
        editor = made.get();
        // Checks that a fresh master starts on page 0, then leaves page control 0 on page 2 and
        // control 13 on page 1.
        made->DuringShow = [&] {
            EXPECT_EQ(editor->Pages[0], 0);
            editor->Pages[0] = 2;
            editor->Pages[13] = 1;
        };
        return made;
    });
    master.EditProperties();
    // After a modal show the master keeps the page indexes the editor ended on.
    EXPECT_EQ(master.EditorPageIndex(0), 2);
    EXPECT_EQ(master.EditorPageIndex(13), 1);
    RegisterPlotEditor([&](TiPlotMasterManager&) {
        auto made = std::make_unique<TFakeEditor>(log, &alive);
        editor = made.get();
        made->DuringShow = [&] {
            EXPECT_EQ(editor->Pages[0], 2);  // the next opening starts where the last ended
            // A show that throws must still free the editor and leave no form behind.
            throw Exception("broken");
        };
        return made;
    });
    EXPECT_THROW(master.EditProperties(), Exception);
    EXPECT_FALSE(alive);
    EXPECT_EQ(master.EditorForm(), nullptr);
    RegisterPlotEditor(nullptr);
    // Without an editor unit nothing opens.
    master.EditProperties();
    EXPECT_EQ(master.EditorForm(), nullptr);
}

TEST_F(MasterManager, FormsAreTranslatedExceptTheirEditsAndNameLists)
{
    TForm form(nullptr);
    form.SetCaption("Edit...");
    auto* label = new TLabel(&form);
    label->SetCaption("Title");
    auto* button = new TButton(&form);
    button->SetCaption("OK");
    auto* check = new TCheckBox(&form);
    check->SetCaption("Visible");
    auto* edit = new TEdit(&form);
    edit->SetText("Title");
    auto* memo = new TMemo(&form);
    memo->SetText("Title");
    const std::string memoText = memo->Text();
    auto* styles = new TComboBox(&form);
    styles->SetName("ChannelTraceStyleComboBox");
    styles->Items()->Add("Visible");
    styles->Items()->Add("Other");
    auto* names = new TComboBox(&form);
    names->SetName("ChannelXAxisNameComboBox");
    names->Items()->Add("Title");
    auto* group = new TRadioGroup(&form);
    group->SetCaption("Title");
    group->Items()->Add("OK");
    auto* menu = new TPopupMenu(&form);
    auto* item = new TMenuItem(menu);
    item->SetCaption("Edit...");
    menu->Items()->Add(item);

    // An empty table changes nothing.
    master.DoTranslation(&form);
    EXPECT_EQ(form.Caption(), "Edit...");

    for (auto [from, to] :
         {std::pair{"Edit...", "Modifier..."}, {"Title", "Titre"}, {"OK", "D'accord"}, {"Visible", "Visible\xE9"}}) {
        const int index = master.AddTranslation();
        master.TranslationManager()->GetItem(index)->SetOriginalString(from);
        master.TranslationManager()->GetItem(index)->SetReplacementString(to);
    }
    // A null form is accepted.
    master.DoTranslation(&form);
    master.DoTranslation(nullptr);
    EXPECT_EQ(form.Caption(), "Modifier...");
    EXPECT_EQ(label->Caption(), "Titre");
    EXPECT_EQ(button->Caption(), "D'accord");
    EXPECT_EQ(check->Caption(), "Visible\xE9");
    // Edit and memo texts are left as they were.
    EXPECT_EQ(edit->Text(), "Title");
    EXPECT_EQ(memo->Text(), memoText);
    // The two combo boxes differ only by name: the style list is translated, but the list of axis
    // names keeps its items.
    EXPECT_EQ(styles->Items()->Strings(0), "Visible\xE9");
    EXPECT_EQ(styles->Items()->Strings(1), "Other");
    EXPECT_EQ(names->Items()->Strings(0), "Title");
    // A radio group's caption and items are both translated.
    EXPECT_EQ(group->Caption(), "Titre");
    EXPECT_EQ(group->Items()->Strings(0), "D'accord");
    // Popup menu items owned by the form are translated too.
    EXPECT_EQ(item->Caption(), "Modifier...");
}

TEST_F(MasterManager, TheObjectsMenusReadTheTablesTranslations)
{
    TempDir dir;
    // Routes the host's translation to the table, which is where the objects' menus get their
    // texts.
    host.Translate = [this](const std::string& text) { return master.TranslationManager()->FindReplacement(text); };
    // Two tab-separated entries with CRLF line ends; the second has an empty replacement.
    const std::string file = dir.Write("plot.txt", "Edit...\tBearbeiten...\r\nTitle\t\r\n");
    master.TranslationManager()->LoadFromFile(file);
    master.AddLabel();
    // A found entry gives its replacement. An entry with an empty replacement gives the empty
    // string, and text with no entry comes back unchanged.
    EXPECT_EQ(Item(TiPlotObjectKind::Label, 0)->GetTranslation("Edit..."), "Bearbeiten...");
    EXPECT_EQ(Item(TiPlotObjectKind::Label, 0)->GetTranslation("Title"), "");
    EXPECT_EQ(Item(TiPlotObjectKind::Label, 0)->GetTranslation("Other"), "Other");
    // Entries announced themselves through the hub as they were made.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Insert TiPlotTranslationObject"), 2);
}
