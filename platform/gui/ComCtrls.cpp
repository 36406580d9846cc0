/*
 * Wraps Qt widgets as common controls: a page control with tab sheets, a status bar, a tree view,
 * a list view, an up-down pair of arrows and a date-time picker, followed by the tables of their
 * published properties. Each constructor creates its Qt widget and hands it to AttachWidget, and
 * later methods cast Handle() back to that widget type. Changes made by code raise m_silent
 * through TScopedIncrement, so the Qt signals they cause do not reach user handlers; signals that
 * pass run the handlers through DispatchToControl. Tree and list rows keep a pointer to their
 * TTreeNode or TListItem under kNodeRole, and both views share ImageListDelegate, which picks each
 * row's picture when the row is painted. The picker converts between day counts from 1899-12-30
 * and QDateTime, and turns region patterns into QDateTimeEdit display formats.
 */
#include "platform/gui/ComCtrls.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageList.h"
#include "platform/canvas/QtBridge_p.h"
#include "platform/canvas/QtCanvas_p.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Regional.h"
#include "platform/core/Scoped.h"
#include "platform/gui/ControlBridge_p.h"
#include "platform/gui/Published_p.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStyleOptionTabWidgetFrame>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// The data role under which column 0 of every tree and list row holds a void* to its TTreeNode or
// TListItem; NodeOf, Selected and both delegates read it back, and a row without it yields null.
constexpr int kNodeRole = Qt::UserRole + 1;

// Gives the first column of a view's rows their image from an image list, looked up when
// the row is painted or measured, so that the rows follow changes of the list and of the
// image indexes without being rebuilt.
class ImageListDelegate : public QStyledItemDelegate {
public:
    using ListOf = std::function<const TImageList*()>;
    using IndexOf = std::function<int(const QModelIndex&, bool selected)>;

    // Both functions are called on every paint and measure. m_list answers the current image list,
    // null meaning no pictures; m_index maps a row and whether it is selected to an image index.
    ImageListDelegate(QObject* parent, ListOf list, IndexOf index)
        : QStyledItemDelegate(parent), m_list(std::move(list)), m_index(std::move(index))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills text, font and state first, so option->state already holds the selection
        // flag read below.
        QStyledItemDelegate::initStyleOption(option, index);
        const TImageList* images = m_list();
        // Other columns, and views without a list, keep whatever decoration the base gave them.
        if (!images || index.column() != 0)
            return;
        option->features |= QStyleOptionViewItem::HasDecoration;
        // The slot takes the list's size, e.g. 16 x 16 for a 16 x 16 list, even when the index
        // yields no picture, so rows stay aligned.
        option->decorationSize = QSize(images->GetWidth(), images->GetHeight());
        // A selected tree row can show a different image than an unselected one; the index
        // function decides which.
        option->icon = IconOf(*images, m_index(index, option->state & QStyle::State_Selected));
    }

private:
    // The same picture in the selected mode too: the view must not tint it.
    static QIcon IconOf(const TImageList& images, int index)
    {
        // An index of -1, the answer for rows without a node, or one past the end gives an empty
        // icon and so a blank slot.
        if (index < 0 || index >= images.Count())
            return QIcon();
        TBitmap image;
        images.GetBitmap(index, image);
        // The pixmap is rebuilt on every call; nothing is cached between paints.
        const QPixmap picture = QPixmap::fromImage(TransparentImage(image));
        QIcon icon;
        icon.addPixmap(picture, QIcon::Normal);
        icon.addPixmap(picture, QIcon::Selected);
        return icon;
    }

    ListOf m_list;
    IndexOf m_index;
};

// Called when a view's image list is set or replaced; a null list gives an empty icon size.
void ShowImagesOf(QTreeWidget* view, const TImageList* images)
{
    if (!view)
        return;  // the window is gone (the control is being destroyed)
    // Row heights depend on the icon size, so doItemsLayout re-measures the rows before the
    // viewport is repainted.
    view->setIconSize(images ? QSize(images->GetWidth(), images->GetHeight()) : QSize());
    view->doItemsLayout();
    view->viewport()->update();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TPageControl and TTabSheet

namespace {

// A tab widget that tells the size of its page area without being shown: a hidden tab
// widget lays out its pages only when it appears.
class PageControlWidget : public QTabWidget {
public:
    // Measures the page area from the style's tab-contents rectangle for the widget's frame
    // option, which works on a hidden widget.
    QSize PageSize()
    {
        // Polishing first applies the style's metrics to the widget and its tab bar; unpolished,
        // the rectangle would come from unsettled metrics.
        ensurePolished();
        tabBar()->ensurePolished();
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).size();
    }
};

// Tabs with a few pixels beside the caption instead of the style's wide margin.
class CompactTabStyle : public QProxyStyle {
public:
    // Only the horizontal space beside tab captions changes, to 6 pixels; every other metric goes
    // to the proxied style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 6;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// One style for every compact page control; widgets refer to it for as long as they live, so
// it stays to the end of the program.
QStyle* CompactStyle()
{
    // Created on the first call and never deleted, so the tab bars that point at it never see it
    // freed.
    static QStyle* const style = new CompactTabStyle;
    return style;
}

}  // namespace

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner)
{
    auto* tabs = new PageControlWidget;
    // currentChanged also fires on setCurrentIndex, addTab and removeTab; those run with m_silent
    // raised, so only user tab clicks and SimulateSelect reach Change.
    QObject::connect(tabs, &QTabWidget::currentChanged, [this](int) {
        if (!m_silent)
            DispatchToControl([this] { Change(); });
    });
    AttachWidget(tabs);
    SetTabStop(true);
}

TTabSheet* TPageControl::Pages(int index) const
{
    // Out-of-range indexes raise the list index error, as TStrings lists do.
    if (index < 0 || index >= PageCount())
        RaiseListIndexError(index);
    return m_pages[std::size_t(index)];
}

TTabSheet* TPageControl::ActivePage() const
{
    const int index = ActivePageIndex();
    // m_pages and the widget's tabs are appended and removed together, so a tab index is a page
    // index; -1 (no tabs) gives null.
    return index >= 0 ? m_pages[std::size_t(index)] : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    // A page not in this control, null included, leaves the active page as it is.
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    if (it != m_pages.end())
        SetActivePageIndex(int(it - m_pages.begin()));
}

// Read from the widget, so it reflects user clicks as well as code.
int TPageControl::ActivePageIndex() const { return static_cast<QTabWidget*>(Handle())->currentIndex(); }

void TPageControl::SetActivePageIndex(int index)
{
    // Changing the page from code does not fire OnChange.
    TScopedIncrement quiet(m_silent);
    static_cast<QTabWidget*>(Handle())->setCurrentIndex(index);
}

// Stands in for a user click: not silenced, so OnChange fires as for a real click.
void TPageControl::SimulateSelect(int index)
{
    auto* tabs = static_cast<QTabWidget*>(Handle());
    // Out-of-range indexes and tabs hidden through TabVisible are ignored.
    if (index >= 0 && index < PageCount() && tabs->isTabVisible(index))
        tabs->setCurrentIndex(index);
}

void TPageControl::Change() { OnChange(this); }

void TPageControl::SetCompactTabs(bool value)
{
    if (value == m_compactTabs)
        return;
    m_compactTabs = value;
    // nullptr returns the tab bar to the default style. The tab height can change, so the pages
    // are laid out again.
    static_cast<QTabWidget*>(Handle())->tabBar()->setStyle(value ? CompactStyle() : nullptr);
    LayoutPages();
}

void TPageControl::SetBounds(int left, int top, int width, int height)
{
    // The page area follows the control's size, so every sheet is resized after it.
    TWinControl::SetBounds(left, top, width, height);
    LayoutPages();
}

void TPageControl::LayoutPages()
{
    auto* tabs = static_cast<PageControlWidget*>(Handle());
    // No widget means the control is being destroyed; there is nothing to lay out.
    if (!tabs)
        return;
    // Sizes below zero, e.g. a control smaller than its tab bar, are clamped to 0 for each sheet.
    const QSize page = tabs->PageSize();
    for (TTabSheet* sheet : m_pages)
        sheet->SetBounds(0, 0, std::max(0, page.width()), std::max(0, page.height()));
}

void TPageControl::InsertChildWidget(TControl* child)
{
    // Only tab sheets become pages; other children go to the ordinary child handling.
    auto* sheet = dynamic_cast<TTabSheet*>(child);
    if (!sheet) {
        TWinControl::InsertChildWidget(child);
        return;
    }
    // The sheet is appended to m_pages before addTab appends its tab, keeping both in the same
    // order.
    m_pages.push_back(sheet);
    // Adding the first tab makes it current, which would otherwise fire OnChange.
    TScopedIncrement quiet(m_silent);
    auto* tabs = static_cast<QTabWidget*>(Handle());
    const int index = tabs->addTab(sheet->Handle(), ToQString(sheet->Caption()));
    // A sheet whose TabVisible was cleared before insertion gets its tab hidden here.
    tabs->setTabVisible(index, sheet->TabVisible());
    LayoutPages();
}

// Found by identity: a sheet being destroyed is no longer a TTabSheet when it leaves.
void TPageControl::RemoveChildWidget(TControl* child)
{
    // Compares pointers after a static cast; no dynamic_cast is made on the child.
    const auto it = std::find_if(m_pages.begin(), m_pages.end(),
                                 [child](TTabSheet* page) { return static_cast<TControl*>(page) == child; });
    if (it == m_pages.end()) {
        TWinControl::RemoveChildWidget(child);
        return;
    }
    m_pages.erase(it);
    TScopedIncrement quiet(m_silent);
    // Without a widget (control being destroyed) only the page list is updated.
    if (auto* tabs = static_cast<QTabWidget*>(Handle())) {
        tabs->removeTab(tabs->indexOf(child->Handle()));
        // removeTab leaves the page widget in the tab widget's tree; clearing its parent means
        // destroying the tab widget no longer deletes it.
        child->Handle()->setParent(nullptr);
    }
}

void TPageControl::ShowTab(TTabSheet* sheet)
{
    auto* tabs = static_cast<QTabWidget*>(Handle());
    TScopedIncrement quiet(m_silent);
    // The tab is found by its page widget, so the call does not rely on the sheet's position.
    tabs->setTabVisible(tabs->indexOf(sheet->Handle()), sheet->TabVisible());
}

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) { AttachWidget(new QWidget); }

// Null when the sheet's parent is not a page control, e.g. before it is placed.
TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

int TTabSheet::PageIndex() const
{
    const TPageControl* pages = PageControl();
    if (!pages)
        return -1;
    // Outside a page control the answer is -1; inside, the position in m_pages, which equals the
    // tab index.
    const auto it = std::find(pages->m_pages.begin(), pages->m_pages.end(), this);
    return int(it - pages->m_pages.begin());
}

void TTabSheet::SetTabVisible(bool visible)
{
    // Stored before ShowTab reads it back; a sheet not yet in a page control gets the value
    // applied when it is inserted.
    m_tabVisible = visible;
    if (TPageControl* pages = PageControl())
        pages->ShowTab(this);
}

void TTabSheet::ColorChanged()
{
    QWidget* w = Handle();
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, ToQColor(Color()));
    w->setPalette(palette);
    // A plain widget paints no background of its own; without auto-fill the Window color would not
    // show.
    w->setAutoFillBackground(true);
}

void TTabSheet::TextChanged()
{
    if (TPageControl* pages = PageControl()) {
        auto* tabs = static_cast<QTabWidget*>(pages->Handle());
        // Only sheets inside a page control have a tab to rename; others pass their caption to
        // addTab when inserted.
        tabs->setTabText(tabs->indexOf(Handle()), ToQString(Caption()));
    }
}

// ---------------------------------------------------------------------------------------
// TStatusBar

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner)
{
    auto* bar = new QStatusBar;
    // No resize grip; the bar is docked at the bottom with a height of 19 pixels.
    bar->setSizeGripEnabled(false);
    AttachWidget(bar);
    SetHeight(19);
    SetAlign(alBottom);
}

void TStatusBar::SetSimpleText(const std::string& text)
{
    m_simpleText = text;
    // Shown without a timeout, so the text stays until the next call replaces it.
    static_cast<QStatusBar*>(Handle())->showMessage(ToQString(text));
}

// ---------------------------------------------------------------------------------------
// TTreeView

TTreeNode::TTreeNode(TTreeView& view, TTreeNode* parent, void* item) : m_view(view), m_parent(parent), m_item(item) {}

// A node's m_item is always the QTreeWidgetItem created for it in AddChild.
static QTreeWidgetItem* ItemOf(void* item) { return static_cast<QTreeWidgetItem*>(item); }

std::string TTreeNode::Text() const { return FromQString(ItemOf(m_item)->text(0)); }
void TTreeNode::SetText(const std::string& text) { ItemOf(m_item)->setText(0, ToQString(text)); }

TTreeNode* TTreeNode::Item(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_children[std::size_t(index)].get();
}

bool TTreeNode::HasChildren() const
{
    // True with real children, or when SetHasChildren(true) forced the expand indicator on a node
    // whose children are not added yet.
    return Count() > 0 || ItemOf(m_item)->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

void TTreeNode::SetHasChildren(bool value)
{
    // Clearing uses DontShowIndicatorWhenChildless, so a node that gains real children still shows
    // the indicator.
    ItemOf(m_item)->setChildIndicatorPolicy(value ? QTreeWidgetItem::ShowIndicator
                                                  : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

bool TTreeNode::Expanded() const { return ItemOf(m_item)->isExpanded(); }
void TTreeNode::SetExpanded(bool value) { ItemOf(m_item)->setExpanded(value); }

void TTreeNode::SetImageIndex(int index)
{
    m_imageIndex = index;
    // The delegate reads the index when painting, so a repaint is all the change needs.
    static_cast<QTreeWidget*>(m_view.Handle())->viewport()->update();
}

void TTreeNode::SetSelectedIndex(int index)
{
    m_selectedIndex = index;
    static_cast<QTreeWidget*>(m_view.Handle())->viewport()->update();
}

// Counted through the parents: a root is level 0, its child level 1.
int TTreeNode::Level() const { return m_parent ? m_parent->Level() + 1 : 0; }

// Goes through the view so OnDeletion fires and the node leaves its sibling list.
void TTreeNode::Delete() { m_view.DeleteNode(this); }

void TTreeNode::DeleteChildren()
{
    // Each DeleteNode call erases the last child from m_children, so the loop ends when the list
    // is empty.
    while (!m_children.empty())
        m_view.DeleteNode(m_children.back().get());
}

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner)
{
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    // One column with its header hidden; items cannot be edited in place.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Selection changes made by code run silenced; user changes report the new node, null when
    // none.
    QObject::connect(tree, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* item) {
        if (!m_silent)
            DispatchToControl([&] { OnChange(this, NodeOf(item)); });
    });
    // Expansion is not silenced. A handler can clear allow to veto, which collapses the item
    // again; the tree is then sorted once more for children the handler added.
    QObject::connect(tree, &QTreeWidget::itemExpanded, [this, tree](QTreeWidgetItem* item) {
        DispatchToControl([&] {
            bool allow = true;
            OnExpanding(this, NodeOf(item), allow);
            if (!allow)
                tree->collapseItem(item);
            Sort();
        });
    });
    tree->setItemDelegate(new ImageListDelegate(
        tree, [this] { return m_images; },
        [](const QModelIndex& index, bool selected) {
            // The node pointer comes from kNodeRole; a row without it shows no picture.
            const auto* node = static_cast<const TTreeNode*>(index.data(kNodeRole).value<void*>());
            if (!node)
                return -1;
            // When selected and the node has a non-negative SelectedIndex, that index is used;
            // otherwise ImageIndex, e.g. ImageIndex 2 with SelectedIndex -1 shows picture 2 either
            // way.
            return selected && node->SelectedIndex() >= 0 ? node->SelectedIndex() : node->ImageIndex();
        }));
    AttachWidget(tree, tree->viewport());
    SetTabStop(true);
    SetColor(clWindow);
}

void TTreeView::SetImages(TImageList* images)
{
    // Kept for the delegate, which looks the list up on each paint.
    m_images = images;
    ShowImagesOf(static_cast<QTreeWidget*>(Handle()), images);
}

// The nodes go with the view; OnDeletion is not fired from the destructor, where the
// handler's owner may already be half gone.
TTreeView::~TTreeView() = default;

TTreeNode* TTreeView::NodeOf(void* item) const
{
    // Null for a null item and for an item carrying no node pointer.
    return item ? static_cast<TTreeNode*>(ItemOf(item)->data(0, kNodeRole).value<void*>()) : nullptr;
}

TTreeNode* TTreeView::AddChild(TTreeNode* parent, const std::string& text, void* data)
{
    auto* tree = static_cast<QTreeWidget*>(Handle());
    // A parent item appends the new item as its last child; otherwise it becomes the last
    // top-level item.
    auto* item = parent ? new QTreeWidgetItem(ItemOf(parent->m_item)) : new QTreeWidgetItem(tree);
    item->setText(0, ToQString(text));
    auto node = std::unique_ptr<TTreeNode>(new TTreeNode(*this, parent, item));
    node->Data = data;
    // The row points back at its node before the node is stored, so NodeOf works from here on.
    item->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(node.get())));
    TTreeNode* result = node.get();
    (parent ? parent->m_children : m_roots).push_back(std::move(node));
    // The node is owned by its parent's m_children or by m_roots, in insertion order; Qt sorting
    // reorders only the displayed rows, so TopItem and Item keep insertion order.
    Sort();
    return result;
}

TTreeNode* TTreeView::TopItem(int index) const
{
    if (index < 0 || index >= TopCount())
        RaiseListIndexError(index);
    return m_roots[std::size_t(index)].get();
}

void TTreeView::DeleteNode(TTreeNode* node)
{
    // Children go first, so OnDeletion fires for the deepest nodes before their parents.
    node->DeleteChildren();
    // The handler still sees the node linked into its parent and its row.
    OnDeletion(this, node);
    auto& siblings = node->m_parent ? node->m_parent->m_children : m_roots;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [node](const auto& n) { return n.get() == node; });
    // The node is kept alive in owned until its row is deleted and is freed when the function
    // returns.
    std::unique_ptr<TTreeNode> owned = std::move(*it);
    siblings.erase(it);
    // Deleting the current row moves the current item, which must not fire OnChange.
    TScopedIncrement quiet(m_silent);
    delete ItemOf(owned->m_item);
}

void TTreeView::Clear()
{
    // Removes roots from the back; each call erases one, so the loop ends.
    while (!m_roots.empty())
        DeleteNode(m_roots.back().get());
}

TTreeNode* TTreeView::Selected() const { return NodeOf(static_cast<QTreeWidget*>(Handle())->currentItem()); }

void TTreeView::SetSelected(TTreeNode* node)
{
    // Selecting from code does not fire OnChange; null clears the selection.
    TScopedIncrement quiet(m_silent);
    static_cast<QTreeWidget*>(Handle())->setCurrentItem(node ? ItemOf(node->m_item) : nullptr);
}

void TTreeView::SetSortType(TSortType value)
{
    m_sortType = value;
    Sort();
}

void TTreeView::Sort()
{
    // Only stText and stBoth sort; Qt sorts every level by the column 0 text in ascending order.
    // Other sort types leave the rows as they are.
    if (m_sortType == stText || m_sortType == stBoth)
        static_cast<QTreeWidget*>(Handle())->sortItems(0, Qt::AscendingOrder);
}

// ---------------------------------------------------------------------------------------
// TListView

TListView::TListView(TComponent* owner) : TWinControl(owner)
{
    auto* view = new QTreeWidget;
    view->setRootIsDecorated(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Flat rows without expand decoration, no in-place editing and one selected row at most.
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // On a user change the old item is reported as deselected first, then the new one as selected;
    // either is skipped when null.
    QObject::connect(view, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (m_silent)
            return;
        DispatchToControl([&] {
            if (before)
                OnSelectItem(this, static_cast<TListItem*>(before->data(0, kNodeRole).value<void*>()), false);
            if (now)
                OnSelectItem(this, static_cast<TListItem*>(now->data(0, kNodeRole).value<void*>()), true);
        });
    });
    // Small images only, in column 0; the same index is used whether the row is selected or not.
    view->setItemDelegate(new ImageListDelegate(
        view, [this] { return m_smallImages; },
        [](const QModelIndex& index, bool) {
            const auto* item = static_cast<const TListItem*>(index.data(kNodeRole).value<void*>());
            return item ? item->ImageIndex : -1;
        }));
    AttachWidget(view, view->viewport());
    SetTabStop(true);
    SetColor(clWindow);
}

TListView::~TListView() = default;

void TListView::SetSmallImages(TImageList* images)
{
    m_smallImages = images;
    ShowImagesOf(static_cast<QTreeWidget*>(Handle()), images);
}

TListColumn* TListView::AddColumn(const std::string& caption, int width)
{
    // MinWidth starts at 0. The column appears only when Refresh next rebuilds the view.
    m_columns.push_back(std::make_unique<TListColumn>(TListColumn{caption, width, 0}));
    return m_columns.back().get();
}

TListColumn* TListView::Column(int index) const
{
    if (index < 0 || index >= ColumnCount())
        RaiseListIndexError(index);
    return m_columns[std::size_t(index)].get();
}

TListItem* TListView::AddItem(const std::string& caption)
{
    // The item shows only after the next Refresh.
    m_items.push_back(std::make_unique<TListItem>());
    m_items.back()->Caption = caption;
    return m_items.back().get();
}

TListItem* TListView::Item(int index) const
{
    if (index < 0 || index >= ItemCount())
        RaiseListIndexError(index);
    return m_items[std::size_t(index)].get();
}

void TListView::DeleteItem(int index)
{
    // Called only for its range check, which raises before anything is erased.
    Item(index);
    m_items.erase(m_items.begin() + index);
    Refresh();
}

void TListView::Clear()
{
    // Frees every item; Refresh then empties the view.
    m_items.clear();
    Refresh();
}

void TListView::SetSortType(TSortType value)
{
    m_sortType = value;
    Refresh();
}

// Rebuilds the whole view from m_columns and m_items; m_silent stays raised throughout, so the
// clear and the reselection fire no OnSelectItem.
void TListView::Refresh()
{
    auto* view = static_cast<QTreeWidget*>(Handle());
    TScopedIncrement quiet(m_silent);
    // Read before clear() removes the rows that hold the pointer.
    TListItem* selected = Selected();
    view->clear();
    // At least one column, so captions show even when no columns are defined.
    view->setColumnCount(std::max(1, ColumnCount()));
    QStringList headers;
    for (int i = 0; i < ColumnCount(); ++i) {
        headers << ToQString(m_columns[std::size_t(i)]->Caption);
        // The larger of Width and MinWidth, e.g. Width 40 with MinWidth 60 gives 60.
        view->setColumnWidth(i, std::max(m_columns[std::size_t(i)]->Width, m_columns[std::size_t(i)]->MinWidth));
    }
    view->setHeaderLabels(headers);
    // Sorts m_items itself, so Item(i) follows the shown order; captions compare as std::string
    // bytes, case-sensitive, and equal captions keep their order.
    if (m_sortType == stText || m_sortType == stBoth)
        std::stable_sort(m_items.begin(), m_items.end(),
                         [](const auto& a, const auto& b) { return a->Caption < b->Caption; });
    for (const auto& item : m_items) {
        auto* row = new QTreeWidgetItem(view);
        row->setText(0, ToQString(item->Caption));
        // Sub-items fill columns 1, 2 and so on after the caption in column 0.
        for (std::size_t c = 0; c < item->SubItems.size(); ++c)
            row->setText(int(c) + 1, ToQString(item->SubItems[c]));
        row->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(item.get())));
    }
    // Restores the earlier selection by pointer; when no row carries it, the selection is cleared.
    SetSelected(selected);
}

TListItem* TListView::Selected() const
{
    const QTreeWidgetItem* current = static_cast<QTreeWidget*>(Handle())->currentItem();
    return current ? static_cast<TListItem*>(current->data(0, kNodeRole).value<void*>()) : nullptr;
}

void TListView::SetSelected(TListItem* item)
{
    auto* view = static_cast<QTreeWidget*>(Handle());
    TScopedIncrement quiet(m_silent);
    // A linear search through the top-level rows for the one holding the item's pointer.
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = view->topLevelItem(i);
        if (row->data(0, kNodeRole).value<void*>() == item) {
            view->setCurrentItem(row);
            return;
        }
    }
    view->setCurrentItem(nullptr);
}

// ---------------------------------------------------------------------------------------
// TUpDown

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Two stacked arrow buttons: up steps by btNext, down by btPrev.
    for (TUDBtnType button : {btNext, btPrev}) {
        auto* arrow = new QToolButton(widget);
        arrow->setArrowType(button == btNext ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        // Holding an arrow repeats its click every 50 ms after a 500 ms delay.
        arrow->setAutoRepeatDelay(500);
        arrow->setAutoRepeatInterval(50);
        // The arrows take no focus, so clicking them leaves focus where it was.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QObject::connect(arrow, &QToolButton::clicked, [this, button] { DispatchToControl([&] { StepBy(button); }); });
        layout->addWidget(arrow);
    }
    AttachWidget(widget);
    SetBounds(0, 0, 17, 21);
}

void TUpDown::SetMin(int value)
{
    m_min = value;
    // The current position is clamped again to the new bounds and shown.
    SetPosition(m_position);
}
void TUpDown::SetMax(int value)
{
    m_max = value;
    SetPosition(m_position);
}

void TUpDown::SetPosition(int value)
{
    // Bounds apply only when Max exceeds Min; with Min and Max both 0 any position is kept.
    if (m_max > m_min)
        value = std::clamp(value, m_min, m_max);
    m_position = value;
    ShowPosition();
}

void TUpDown::SetAssociate(TWinControl* control)
{
    // The free notification is moved to the new control, so Notification clears the pointer if the
    // associate is freed.
    if (m_associate)
        m_associate->RemoveFreeNotification(this);
    m_associate = control;
    if (control)
        control->FreeNotification(this);
    ShowPosition();
}

void TUpDown::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component == m_associate)
        m_associate = nullptr;
    TWinControl::Notification(component, operation);
}

void TUpDown::Loaded()
{
    TWinControl::Loaded();
    // ShowPosition does nothing while loading, so the position is shown once loading ends.
    ShowPosition();
}

void TUpDown::ShowPosition()
{
    // Writes the position as decimal text into the associated control, e.g. 42 as "42".
    if (m_associate && !IsLoading())
        m_associate->SetText(std::to_string(m_position));
}

void TUpDown::StepBy(TUDBtnType button)
{
    bool allow = true;
    // OnChanging can clear allow to cancel the step before the position moves.
    OnChanging(this, allow);
    if (!allow)
        return;
    int next = m_position + (button == btNext ? m_increment : -m_increment);
    // Past a bound, Wrap jumps to the other bound, not by the overshoot: Max 100, Increment 5,
    // Position 98 gives 103, then Min with Wrap or 100 without.
    if (m_max > m_min) {
        if (next > m_max)
            next = m_wrap ? m_min : m_max;
        else if (next < m_min)
            next = m_wrap ? m_max : m_min;
    }
    SetPosition(next);
    // OnClick fires after the new position is set and shown.
    OnClick(this, button);
}

// ---------------------------------------------------------------------------------------
// TDateTimePicker

namespace {

// Day 0 of the day count: 1.0 is 1899-12-31 and -1.0 is 1899-12-29.
const QDate kDayZero(1899, 12, 30);

QDateTime FromDays(double value)
{
    // The whole days carry the sign; the fraction is taken as a magnitude and added as time of
    // day.
    const double days = std::trunc(value);
    // E.g. -1.25: days -1 and 0.25 of a day, 21600000 ms, giving 1899-12-29 06:00.
    const qint64 ms = std::llround(std::fabs(value - days) * 86400000.0);
    return QDateTime(kDayZero.addDays(qint64(days)), QTime(0, 0)).addMSecs(ms);
}

double ToDays(const QDateTime& when)
{
    const qint64 days = kDayZero.daysTo(when.date());
    const double fraction = when.time().msecsSinceStartOfDay() / 86400000.0;
    // The inverse of FromDays: the time is subtracted for negative days, so 1899-12-29 06:00 gives
    // -1 - 0.25 = -1.25.
    return days >= 0 ? days + fraction : days - fraction;
}

// Text that the window system's date edit shows as it stands: quoted when it holds letters,
// which the edit would take for its own fields.
QString EditLiteral(const std::string& text)
{
    // Text with no letters and no apostrophe is used unchanged; otherwise it is quoted with inner
    // apostrophes doubled, e.g. o'clock becomes 'o''clock'.
    const bool plain = std::none_of(text.begin(), text.end(),
                                    [](char c) { return c == '\'' || std::isalpha(static_cast<unsigned char>(c)); });
    if (plain)
        return ToQString(text);
    return QLatin1Char('\'') + ToQString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A FormatDateTime pattern of the region ("m/d/yyyy", "hh:nn:ss") as a display format of the
// window system's date edit ("M/d/yyyy", "HH:mm:ss"), with the region's separators.
QString EditFormat(const std::string& format, const TFormatSettings& region)
{
    // The lowercase copy is for matching tokens; literal text is taken from the original format.
    std::string lower = format;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const auto at = [&](std::size_t i, const char* text) { return lower.compare(i, std::strlen(text), text) == 0; };
    // Twelve-hour mode is decided once for the whole pattern, so an AM/PM marker after the hour
    // still turns h into h rather than H.
    const bool twelveHours = lower.find("am/pm") != std::string::npos || lower.find("a/p") != std::string::npos ||
                             lower.find("ampm") != std::string::npos;
    QString out;
    std::string literal;  // shown as it stands, quoted as one piece before the next field
    // Emits the pending literal text as one piece before each field, so separators between fields
    // are quoted together.
    const auto field = [&](const QString& qt) {
        if (!literal.empty())
            out += EditLiteral(literal);
        literal.clear();
        out += qt;
    };
    bool afterHour = false;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = lower[i];
        // run counts equal letters from i, e.g. 3 for "mmm".
        std::size_t run = 1;
        while (i + run < format.size() && lower[i + run] == c)
            ++run;
        std::size_t used = run;
        if (c == '"' || c == '\'') {
            // A quoted run is copied without its quotes; a quote left open takes the rest of the
            // format.
            const std::size_t end = format.find(format[i], i + 1);
            literal += format.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            used = end == std::string::npos ? format.size() - i : end + 1 - i;
        } else if (at(i, "am/pm") || at(i, "ampm") || at(i, "a/p")) {
            field(QStringLiteral("AP"));
            // Consumes the whole marker: 5 letters for am/pm, 4 for ampm, 3 for a/p.
            used = at(i, "am/pm") ? 5 : at(i, "ampm") ? 4 : 3;
        } else if (c == 'c') {
            // c expands to the region's short date and long time, each converted by this function;
            // one character is used, so "cc" gives the pair twice.
            field(EditFormat(region.ShortDateFormat, region) + QLatin1Char(' ') +
                  EditFormat(region.LongTimeFormat, region));
            used = 1;
        } else if (c == 'd') {
            // One to four d map to the same count; five or more stand for the region's short date
            // format.
            field(run >= 5 ? EditFormat(region.ShortDateFormat, region) : QString(int(run), QLatin1Char('d')));
        } else if (c == 'm') {
            const char* months[] = {"M", "MM", "MMM", "MMMM"};
            // m or mm right after an hour field means minutes; otherwise months, capped at four
            // letters, so "hh:mm" gives minutes and "m/d" gives M/d.
            field(QLatin1String(afterHour && run <= 2 ? (run == 1 ? "m" : "mm")
                                                      : months[std::min<std::size_t>(run, 4) - 1]));
        } else if (c == 'y') {
            // One or two y give a two-digit year; three or more give four digits.
            field(QLatin1String(run <= 2 ? "yy" : "yyyy"));
        } else if (c == 'h') {
            field(QLatin1String(twelveHours ? (run == 1 ? "h" : "hh") : (run == 1 ? "H" : "HH")));
        } else if (c == 'n') {
            field(QLatin1String(run == 1 ? "m" : "mm"));
        } else if (c == 's') {
            field(QLatin1String(run == 1 ? "s" : "ss"));
        } else if (c == 'z') {
            // Fewer than three z give z; three or more give zzz.
            field(QLatin1String(run < 3 ? "z" : "zzz"));
        } else {
            // Other characters join the literal one at a time, with / and : replaced by the
            // region's date and time separators.
            literal += c == '/' ? region.DateSeparator : c == ':' ? region.TimeSeparator : format[i];
            used = 1;
        }
        // Only letters update afterHour, so a separator between hh and mm keeps the hour context.
        if (std::isalpha(static_cast<unsigned char>(c)))
            afterHour = c == 'h';
        i += used;
    }
    // An empty field flushes any trailing literal text.
    field({});
    return out;
}

}  // namespace

// Both ends are widened by one day, so any time on the last allowed day still passes.
bool IsPickerDateTime(double value) { return value > kFirstPickerDay - 1 && value < kLastPickerDay + 1; }

TDateTimePicker::TDateTimePicker(TComponent* owner) : TWinControl(owner)
{
    auto* edit = new QDateTimeEdit;
    // The range 100-01-01 to 9999-12-31 23:59:59.999 matches the years named in the errors below.
    edit->setMinimumDateTime(QDateTime(QDate(100, 1, 1), QTime(0, 0)));
    edit->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
    edit->setDisplayFormat(EditFormat(Region().ShortDateFormat, Region()));
    edit->setCalendarPopup(true);
    // dateTimeChanged also fires on setDateTime from code; those calls run silenced.
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, [this] {
        if (!m_silent)
            DispatchToControl([this] { OnChange(this); });
    });
    AttachWidget(edit);
    SetTabStop(true);
    SetBounds(0, 0, 137, 21);
}

void TDateTimePicker::SetKind(TDateTimeKind kind)
{
    m_kind = kind;
    auto* edit = static_cast<QDateTimeEdit*>(Handle());
    const TFormatSettings& region = Region();
    // dtkDate shows the short date with a calendar popup; any other kind shows the long time
    // without one.
    edit->setDisplayFormat(EditFormat(kind == dtkDate ? region.ShortDateFormat : region.LongTimeFormat, region));
    edit->setCalendarPopup(kind == dtkDate);
}

// The text the edit shows, in its display format.
std::string TDateTimePicker::Caption() const { return FromQString(static_cast<QDateTimeEdit*>(Handle())->text()); }

double TDateTimePicker::DateTime() const { return ToDays(static_cast<QDateTimeEdit*>(Handle())->dateTime()); }

void TDateTimePicker::SetDateTime(double value)
{
    // An out-of-range value raises before the widget is touched; setting from code fires no
    // OnChange.
    if (!IsPickerDateTime(value))
        throw EConvertError("The date lies outside the years 100 to 9999");
    TScopedIncrement quiet(m_silent);
    static_cast<QDateTimeEdit*>(Handle())->setDateTime(FromDays(value));
}

void TDateTimePicker::SimulateEdit(double value)
{
    // Stands in for a user edit: not silenced, so OnChange fires.
    if (!IsPickerDateTime(value))
        throw EConvertError("The date lies outside the years 100 to 9999");
    static_cast<QDateTimeEdit*>(Handle())->setDateTime(FromDays(value));
}

// ---------------------------------------------------------------------------------------
// Published properties

PRAVIX_PUBLISH_GROUPS(TPageControl,
                      {Prop("ActivePageIndex", &TPageControl::ActivePageIndex, &TPageControl::SetActivePageIndex),
                       Prop("CompactTabs", &TPageControl::CompactTabs, &TPageControl::SetCompactTabs).Default(false)},
                      VisualProps(), TabProps(), {Field("OnChange", &TPageControl::OnChange)}, MouseEventProps())

PRAVIX_PUBLISH_GROUPS(TTabSheet, CaptionProps(),
                      {Prop("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true),
                       Prop("PageControl", &TTabSheet::PageControl, &TTabSheet::SetPageControl)},
                      MouseEventProps())

PRAVIX_PUBLISH_GROUPS(TStatusBar, VisualProps(),
                      {Prop("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(true),
                       Prop("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText)})

PRAVIX_PUBLISH_GROUPS(TTreeView, VisualProps(),
                      {Prop("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly).Default(true),
                       Prop("SortType", &TTreeView::SortType, &TTreeView::SetSortType).Default(stNone)},
                      TabProps(),
                      {Field("OnChange", &TTreeView::OnChange), Field("OnDeletion", &TTreeView::OnDeletion),
                       Field("OnExpanding", &TTreeView::OnExpanding)},
                      MouseEventProps(), KeyEventProps())

PRAVIX_PUBLISH_GROUPS(TListView, VisualProps(),
                      {Prop("SortType", &TListView::SortType, &TListView::SetSortType).Default(stNone)}, TabProps(),
                      {Field("OnSelectItem", &TListView::OnSelectItem)}, MouseEventProps(), KeyEventProps())

PRAVIX_PUBLISH_GROUPS(TUpDown,
                      {Prop("Associate", &TUpDown::Associate, &TUpDown::SetAssociate),
                       Prop("Increment", &TUpDown::Increment, &TUpDown::SetIncrement).Default(1),
                       Prop("Max", &TUpDown::Max, &TUpDown::SetMax).Default(100),
                       Prop("Min", &TUpDown::Min, &TUpDown::SetMin).Default(0),
                       Prop("Position", &TUpDown::Position, &TUpDown::SetPosition).Default(0),
                       Prop("Wrap", &TUpDown::Wrap, &TUpDown::SetWrap).Default(false),
                       Field("OnChanging", &TUpDown::OnChanging), Field("OnClick", &TUpDown::OnClick)},
                      VisualProps(), TabProps())

PRAVIX_PUBLISH_GROUPS(TDateTimePicker,
                      {Prop("DateTime", &TDateTimePicker::DateTime, &TDateTimePicker::SetDateTime),
                       Prop("Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind).Default(dtkDate),
                       Field("OnChange", &TDateTimePicker::OnChange)},
                      VisualProps(), TabProps(), KeyEventProps())
