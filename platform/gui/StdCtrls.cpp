/*
 * Wraps Qt widgets as the framework's standard controls: labels, push, bit and speed buttons,
 * single- and multi-line edits, combo and list boxes, check boxes, radio buttons and group boxes.
 * Each constructor creates a widget, connects its Qt signals to the control's handlers through
 * DispatchToControl and passes the widget to AttachWidget. Later getters and setters cast Handle()
 * back to the widget type that the constructor attached. Combo and list boxes keep their items in
 * TItemStrings, which copies each change to the widget through a View of callbacks and raises the
 * control's m_silent counter, so the signals the widget sends meanwhile are not taken as user
 * actions. Owner-drawn items reach the control's handlers through OwnerDrawDelegate and
 * DrawOnItemCanvas, and the file ends by publishing each control's properties with their defaults.
 */
#include "platform/gui/StdCtrls.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/ImageCodecs.h"
#include "platform/canvas/QtBridge_p.h"
#include "platform/canvas/QtCanvas_p.h"
#include "platform/core/Filer.h"
#include "platform/core/Scoped.h"
#include "platform/core/StrUtils.h"
#include "platform/gui/ControlBridge_p.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Published_p.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

namespace {

// "&x" shows x (the accelerator), "&&" shows "&".
QString WithoutAccelerator(const std::string& caption)
{
    // Copies the caption one character at a time and skips each '&' that has a character after it.
    // "&File" gives "File", "A&&B" gives "A&B" because the second '&' is copied as it stands, and
    // a trailing '&' is kept: "Save&" stays "Save&".
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return ToQString(shown);
}

// Sets one palette role to the colour. The Window role is the widget's own background, and Base is
// the text or item area of edits and lists.
void SetBackground(QWidget* w, TColor color, QPalette::ColorRole role, bool fill = true)
{
    QPalette palette = w->palette();
    palette.setColor(role, ToQColor(color));
    w->setPalette(palette);
    // For the Window role, auto-fill decides whether the colour is painted at all. With fill false
    // the palette changes but the parent still shows through. Other roles leave auto-fill as it
    // was.
    if (role == QPalette::Window)
        w->setAutoFillBackground(fill);
}

// Draws the items of an owner-drawn list through the control's handler, at the item height
// the control asks for.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    // Answers false when the item is drawn the standard way.
    using Draw = std::function<bool(QPainter&, int index, const QRect& rect, bool selected, bool focused)>;
    // The delegate gets the widget as its Qt parent, so the widget deletes it. draw paints one
    // row, and height gives the row height the control wants.
    OwnerDrawDelegate(QObject* parent, Draw draw, std::function<int()> height)
        : QStyledItemDelegate(parent), m_draw(std::move(draw)), m_height(std::move(height))
    {
    }

    // The row number is passed as the item index. When the handler declines (returns false), the
    // standard painting runs instead.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_draw(*painter, index.row(), option.rect, option.state & QStyle::State_Selected,
                    option.state & QStyle::State_HasFocus))
            QStyledItemDelegate::paint(painter, option, index);
    }

    // Only the height is replaced, and only when the control's answer is positive. A callback that
    // returns 20 gives rows 20 pixels high at the standard width, and 0 keeps Qt's own height.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (const int h = m_height(); h > 0)
            size.setHeight(h);
        return size;
    }

private:
    // Called once per visible row for each paint.
    Draw m_draw;
    // Read again at every size query, so changing the item height takes effect at the next layout.
    std::function<int()> m_height;
};

// Runs `draw` on a canvas over an owner-drawn item, set up as the desktop does: highlight
// colours for a selected item, the control's colours otherwise.
template <class C, class Draw>
void DrawOnItemCanvas(C& control, TCanvas*& canvasSlot, QPainter& painter, const QRect& rect, bool selected,
                      bool focused, Draw&& draw)
{
    // The canvas wraps this painter only for the length of this call.
    std::unique_ptr<TCanvas> canvas = CreatePainterCanvas(painter);
    canvas->Font().Assign(*control.Font());
    // The brush is the fill colour a handler or the default drawing uses for the item's
    // background.
    canvas->Brush().SetColor(selected ? clHighlight : control.Color());
    if (selected)
        canvas->Font().SetColor(clHighlightText);
    // Focus and selection come separately from the view, so an item can be focused but not
    // selected.
    TOwnerDrawState state;
    if (selected)
        state.insert(odSelected);
    if (focused)
        state.insert(odFocused);
    // Declared after canvas, so it is destroyed first and the slot stops pointing at the canvas
    // before the canvas itself goes.
    TScopedValue<TCanvas*> drawing(canvasSlot, canvas.get());
    // The right and bottom edges are computed as left plus width, so they lie one past the last
    // pixel. A QRect at (10,20) of 100 by 16 gives {10,20,110,36}, where QRect::right() would give
    // 109.
    const TRect r{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    // The handler runs through DispatchToControl like every other call from a widget into control
    // code in this file.
    DispatchToControl([&] { draw(r, state); });
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Item lists of combo and list boxes: the strings and objects live here; the widget shows
// the strings.

class TItemStrings : public TStrings {
public:
    // Callbacks from the owning control, each keeping the widget's rows in step with one kind of
    // change to the store, by row index.
    struct View {
        std::function<void(int, const QString&)> insert;
        std::function<void(int)> remove;
        std::function<void(int, const QString&)> set;
        std::function<void()> clear;
    };

    // silent refers to the owning control's counter. The control holds this object in a
    // unique_ptr, so the counter lives at least as long as the reference.
    TItemStrings(View view, int& silent) : m_view(std::move(view)), m_silent(silent) {}

    // The count comes from the store, not from the widget.
    int Count() const override { return int(m_items.size()); }

    // The index is checked against the count before the vector is read.
    std::string Get(int index) const override
    {
        CheckIndex(index, Count());
        return m_items[std::size_t(index)].text;
    }

    // Objects are kept only here; the widget never sees them.
    TObject* GetObject(int index) const override
    {
        CheckIndex(index, Count());
        return m_items[std::size_t(index)].object;
    }

    // The store changes first, then the widget row is renamed while the counter is raised, so
    // selection or text signals caused by the rename are dropped. Listeners are notified last,
    // when both agree.
    void Put(int index, const std::string& s) override
    {
        CheckIndex(index, Count());
        m_items[std::size_t(index)].text = s;
        TScopedIncrement quiet(m_silent);
        m_view.set(index, ToQString(s));
        NotifyChanged();
    }

    // An object is not shown, so the widget is not touched and no change is reported.
    void PutObject(int index, TObject* object) override
    {
        CheckIndex(index, Count());
        m_items[std::size_t(index)].object = object;
    }

    // Count()+1 as the bound lets index equal the count, which appends. The string is put at
    // exactly this index, sorted or not; only AddObject looks for the sorted place.
    void InsertObject(int index, const std::string& s, TObject* object) override
    {
        CheckIndex(index, Count() + 1);
        m_items.insert(m_items.begin() + index, {s, object});
        TScopedIncrement quiet(m_silent);
        m_view.insert(index, ToQString(s));
        NotifyChanged();
    }

    // Store and widget lose the same row, with the widget's signals silenced.
    void Delete(int index) override
    {
        CheckIndex(index, Count());
        m_items.erase(m_items.begin() + index);
        TScopedIncrement quiet(m_silent);
        m_view.remove(index);
        NotifyChanged();
    }

    // Needs no index check, and it reports a change even when the list was already empty.
    void Clear() override
    {
        m_items.clear();
        TScopedIncrement quiet(m_silent);
        m_view.clear();
        NotifyChanged();
    }

    // A sorted list adds each string in its place, ignoring case and before equal ones;
    // sorting switched on puts the present items in order.
    bool Sorted() const { return m_sorted; }

    // Only switching from off to on reorders. Switching off keeps the present order, and switching
    // on again when already on does nothing.
    void SetSorted(bool sorted)
    {
        if (sorted && !m_sorted) {
            // The stable sort keeps strings that compare equal in their present order: "b","A","a"
            // becomes "A","a","b".
            std::stable_sort(m_items.begin(), m_items.end(),
                             [](const Item& a, const Item& b) { return CompareText(a.text, b.text) < 0; });
            TScopedIncrement quiet(m_silent);
            // The widget is rebuilt from the sorted store, row by row, under one raised counter,
            // and then one change is reported.
            m_view.clear();
            for (std::size_t i = 0; i < m_items.size(); ++i)
                m_view.insert(int(i), ToQString(m_items[i].text));
            NotifyChanged();
        }
        m_sorted = sorted;
    }

    // An unsorted list takes the base class's way of adding.
    int AddObject(const std::string& s, TObject* object) override
    {
        if (!m_sorted)
            return TStrings::AddObject(s, object);
        // lower_bound finds the first item not less than s. With "Apple","Cherry", "banana" lands
        // at index 1, and "apple" lands at 0, before the equal "Apple".
        const auto at =
            std::lower_bound(m_items.begin(), m_items.end(), s,
                             [](const Item& item, const std::string& key) { return CompareText(item.text, key) < 0; });
        const int index = int(at - m_items.begin());
        // Goes through InsertObject, so the widget and the listeners are updated as for any
        // insert.
        InsertObject(index, s, object);
        return index;
    }

private:
    // One entry: the shown text and the object the program attached to it, null by default.
    struct Item {
        std::string text;
        TObject* object = nullptr;
    };
    // The store that answers every read; the widget only mirrors the texts.
    std::vector<Item> m_items;
    View m_view;
    // The owning control's counter. While it is above zero, the control ignores selection and text
    // signals from its widget.
    int& m_silent;
    // Off at start, so items stay in the order they were added until SetSorted(true).
    bool m_sorted = false;
};

// ---------------------------------------------------------------------------------------
// TLabel

TLabel::TLabel(TComponent* owner) : TControl(owner)
{
    // Plain text, so a caption is never read as rich-text markup. Only the accelerator marks are
    // removed, in TextChanged.
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    AttachWidget(label);
}

// Only the horizontal alignment is chosen; the text always starts at the top.
void TLabel::SetAlignment(TAlignment value)
{
    m_alignment = value;
    auto* label = static_cast<QLabel*>(Handle());
    // taCenter and taRightJustify map to their Qt flags, and every other value maps to left.
    const Qt::Alignment h = value == taCenter         ? Qt::AlignHCenter
                            : value == taRightJustify ? Qt::AlignRight
                                                      : Qt::AlignLeft;
    label->setAlignment(h | Qt::AlignTop);
}

// Paints the background again at once, because transparency decides whether it is filled.
void TLabel::SetTransparent(bool value)
{
    m_transparent = value;
    ColorChanged();
}

void TLabel::SetWordWrap(bool value)
{
    m_wordWrap = value;
    static_cast<QLabel*>(Handle())->setWordWrap(value);
}

// Shows the caption with its accelerator marks removed, because a QLabel does not read them
// itself.
void TLabel::TextChanged() { static_cast<QLabel*>(Handle())->setText(WithoutAccelerator(Caption())); }

// A label whose colour was never changed shows its parent's background.
void TLabel::ColorChanged()
{
    // Filled only when not transparent and not clBtnFace. A transparent label coloured clRed gets
    // red in its palette but paints nothing, so the parent shows through.
    SetBackground(Handle(), Color(), QPalette::Window, !m_transparent && Color() != clBtnFace);
}

// ---------------------------------------------------------------------------------------
// Buttons

namespace {

// A focused push button is pressed by Enter as by Space; it never becomes a form's default.
class PushButtonWidget : public QPushButton {
protected:
    // The event is consumed for both Return keys, so it is not passed on to the widgets around the
    // button.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

// Default handling is switched off on the widget, so Qt never presses this button for an Enter
// typed elsewhere in the window.
TButton::TButton(TComponent* owner) : TWinControl(owner)
{
    auto* button = new PushButtonWidget;
    button->setAutoDefault(false);
    button->setDefault(false);
    // A Qt click, whether from the mouse, Space, Enter or click(), runs the control's Click
    // through the dispatcher.
    QObject::connect(button, &QPushButton::clicked, [this] { DispatchToControl([this] { Click(); }); });
    AttachWidget(button);
    SetTabStop(true);
}

// A button with a modal result sets it on its form first and then runs the base click. A button
// with no parent form only runs the base click.
void TButton::Click()
{
    if (m_modalResult != mrNone) {
        if (TForm* form = ParentForm())
            form->SetModalResult(m_modalResult);
    }
    TWinControl::Click();
}

// The caption goes to the widget unchanged, accelerator marks included, since a QPushButton reads
// them itself.
void TButton::TextChanged() { static_cast<QPushButton*>(Handle())->setText(ToQString(Caption())); }

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

// A speed button never takes the keyboard focus, so clicking it leaves the focus where it was.
TSpeedButton::TSpeedButton(TComponent* owner) : TControl(owner), m_glyph(std::make_unique<TBitmap>())
{
    auto* button = new QToolButton;
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, [this] { DispatchToControl([this] { Click(); }); });
    AttachWidget(button);
    m_glyph->SetTransparent(true);
    // Every change reported by the glyph bitmap rebuilds the icon and the button style.
    m_glyph->OnChange = [this] { ShowGlyph(); };
}

TSpeedButton::~TSpeedButton() = default;

// Assign copies the source's transparency too; a glyph is always transparent.
void TSpeedButton::SetGlyph(const TBitmap* value)
{
    if (value)
        m_glyph->Assign(*value);
    else
        m_glyph->SetSize(0, 0);
    m_glyph->SetTransparent(true);
}

// An empty glyph removes the icon. Otherwise the icon is shown at the bitmap's own size, so it is
// never scaled.
void TSpeedButton::ShowGlyph()
{
    auto* button = static_cast<QToolButton*>(Handle());
    if (m_glyph->Empty()) {
        button->setIcon(QIcon());
    } else {
        // TransparentImage gives the image the transparent form the glyph is shown in.
        const QPixmap picture = QPixmap::fromImage(TransparentImage(*m_glyph));
        button->setIcon(QIcon(picture));
        button->setIconSize(picture.size());
    }
    // Picks text-only, icon-only or text-beside-icon again, since the choice depends on whether
    // there is a glyph.
    TextChanged();
}

// The glyph is streamed as a binary property holding BMP bytes, and written only when it is not
// empty.
void TSpeedButton::DefineProperties(TFiler& filer)
{
    TControl::DefineProperties(filer);
    filer.DefineProperty(
        "Glyph", [this](TReader& r) { m_glyph->LoadFromBytes(r.ReadBinary()); },
        [this](TWriter& w) { w.WriteBinary(WriteBMP(*m_glyph)); }, !m_glyph->Empty());
}

// Auto-raise is the flat look: the button shows a frame only while the mouse is over it.
void TSpeedButton::SetFlat(bool value)
{
    m_flat = value;
    static_cast<QToolButton*>(Handle())->setAutoRaise(value);
}

// Down is the widget's checked state, not a stored field.
bool TSpeedButton::Down() const { return static_cast<QToolButton*>(Handle())->isChecked(); }

// Qt ignores setChecked on a button that is not checkable. So a button outside any group becomes
// checkable while it is pressed down, and SetDown(false) makes it plain again.
void TSpeedButton::SetDown(bool value)
{
    auto* button = static_cast<QToolButton*>(Handle());
    button->setCheckable(m_groupIndex != 0 || value);
    button->setChecked(value);
}

// Only group 0 leaves the button uncheckable. Exclusive checking follows AllowAllUp as it is at
// the moment of this call.
void TSpeedButton::SetGroupIndex(int value)
{
    m_groupIndex = value;
    auto* button = static_cast<QToolButton*>(Handle());
    button->setCheckable(value != 0);
    button->setAutoExclusive(value != 0 && !m_allowAllUp);
}

// No glyph gives text only. A glyph with an empty caption gives icon only, and a glyph with a
// caption gives text beside the icon.
void TSpeedButton::TextChanged()
{
    auto* button = static_cast<QToolButton*>(Handle());
    button->setText(ToQString(Caption()));
    if (m_glyph->Empty())
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    else
        button->setToolButtonStyle(Caption().empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

// ---------------------------------------------------------------------------------------
// TEdit

TEdit::TEdit(TComponent* owner) : TWinControl(owner)
{
    // QLineEdit sends textChanged for changes made by the program too, so setting the text from
    // code also runs Change.
    auto* edit = new QLineEdit;
    QObject::connect(edit, &QLineEdit::textChanged, [this] { DispatchToControl([this] { Change(); }); });
    AttachWidget(edit);
    SetTabStop(true);
    SetColor(clWindow);
}

// Read live from the widget, so typing shows up at once without a stored copy.
std::string TEdit::Caption() const { return FromQString(static_cast<QLineEdit*>(Handle())->text()); }

// Reads the stored caption through the base class, because this class's Caption reads the widget.
void TEdit::TextChanged() { static_cast<QLineEdit*>(Handle())->setText(ToQString(TControl::Caption())); }

// Base is the colour behind the typed text.
void TEdit::ColorChanged() { SetBackground(Handle(), Color(), QPalette::Base); }

void TEdit::Change() { OnChange(this); }

bool TEdit::ReadOnly() const { return static_cast<QLineEdit*>(Handle())->isReadOnly(); }
void TEdit::SetReadOnly(bool value) { static_cast<QLineEdit*>(Handle())->setReadOnly(value); }

// Any non-zero character turns masking on. The widget shows its own mask character; value is kept
// only to be read back.
void TEdit::SetPasswordChar(char value)
{
    m_passwordChar = value;
    static_cast<QLineEdit*>(Handle())->setEchoMode(value ? QLineEdit::Password : QLineEdit::Normal);
}

// 32767 is QLineEdit's own default limit, here read as no limit. SetMaxLength(0) stores 32767 and
// MaxLength() then answers 0, and so does an explicit 32767.
int TEdit::MaxLength() const
{
    const int length = static_cast<QLineEdit*>(Handle())->maxLength();
    return length == 32767 ? 0 : length;
}

void TEdit::SetMaxLength(int value) { static_cast<QLineEdit*>(Handle())->setMaxLength(value > 0 ? value : 32767); }

void TEdit::SelectAll() { static_cast<QLineEdit*>(Handle())->selectAll(); }

// With no selection the start is the cursor position, so SelStart always answers.
int TEdit::SelStart() const
{
    auto* edit = static_cast<QLineEdit*>(Handle());
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void TEdit::SetSelStart(int value) { static_cast<QLineEdit*>(Handle())->setCursorPosition(value); }

// Counted in the QString's UTF-16 units.
int TEdit::SelLength() const { return int(static_cast<QLineEdit*>(Handle())->selectedText().size()); }

// Selects from the cursor, so SetSelStart must come first: SetSelStart(2) then SetSelLength(3)
// selects characters 2 to 4.
void TEdit::SetSelLength(int value)
{
    auto* edit = static_cast<QLineEdit*>(Handle());
    edit->setSelection(edit->cursorPosition(), value);
}

// Inserts at the cursor in place of any selected text, as typing does, and sends textChanged, so
// Change runs.
void TEdit::SimulateTyping(const std::string& text) { static_cast<QLineEdit*>(Handle())->insert(ToQString(text)); }

TMaskEdit::TMaskEdit(TComponent* owner) : TEdit(owner) {}

// ---------------------------------------------------------------------------------------
// TMemo

// The memo's lines, read from and written to its document.
class TMemoStrings : public TStrings {
public:
    // Keeps no lines of its own; every call reads or edits the memo's document through Handle().
    explicit TMemoStrings(TMemo& memo) : m_memo(memo) {}

    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(m_memo.Handle()); }

    // An empty document still has one block, so it is counted as zero lines. "a\nb" counts 2, and
    // "a\n" also counts 2, the last one empty.
    int Count() const override
    {
        const QTextDocument* doc = Edit()->document();
        return doc->isEmpty() ? 0 : doc->blockCount();
    }

    // Line n is block n of the document.
    std::string Get(int index) const override
    {
        CheckIndex(index, Count());
        return FromQString(Edit()->document()->findBlockByNumber(index).text());
    }

    // A memo line holds no object: reads give null and writes are dropped.
    TObject* GetObject(int) const override { return nullptr; }
    void PutObject(int, TObject*) override {}

    // Replaces only the text of the line; the line break after it stays.
    void Put(int index, const std::string& s) override
    {
        CheckIndex(index, Count());
        QTextCursor cursor(Edit()->document()->findBlockByNumber(index));
        // The whole-block selection is dropped again by the next move. Moving to StartOfBlock and
        // then to EndOfBlock with the anchor kept selects exactly the line's text.
        cursor.select(QTextCursor::BlockUnderCursor);
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(ToQString(s));
    }

    // appendPlainText adds one paragraph at the end, so the new line's index is the new count
    // minus one.
    int AddObject(const std::string& s, TObject*) override
    {
        Edit()->appendPlainText(ToQString(s));
        return Count() - 1;
    }

    // An index equal to the count appends. Any other index puts the text and a line break at the
    // start of that line, pushing it down: a,b with "x" at 1 gives a,x,b.
    void InsertObject(int index, const std::string& s, TObject*) override
    {
        const int count = Count();
        CheckIndex(index, count + 1);
        if (index == count) {
            AddObject(s, nullptr);
            return;
        }
        QTextCursor cursor(Edit()->document()->findBlockByNumber(index));
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.insertText(ToQString(s) + QChar('\n'));
    }

    // Deleting the only line clears the document, so Count drops to 0 and no empty block is left.
    void Delete(int index) override
    {
        const int count = Count();
        CheckIndex(index, count);
        if (count == 1) {
            Edit()->clear();
            return;
        }
        QTextCursor cursor(Edit()->document()->findBlockByNumber(index));
        cursor.movePosition(QTextCursor::StartOfBlock);
        // A line with lines after it is removed together with its own line break. For a,b deleting
        // 0 removes "a\n" and leaves b.
        if (index + 1 < count) {
            cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        } else {
            // The last line is removed from the end of the line before it, taking that break with
            // it: a,b,c deleting 2 leaves a,b.
            cursor.movePosition(QTextCursor::PreviousBlock);
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
    }

    // Clearing the widget leaves the one empty block, which Count reports as zero.
    void Clear() override { Edit()->clear(); }

private:
    // The memo owns this object through a unique_ptr, so the reference stays valid for as long as
    // the object lives.
    TMemo& m_memo;
};

// Starts without wrapping, matching the published WordWrap default of false. Tab moves the focus
// away in the widget itself; WantTabs is answered through WantsKey.
TMemo::TMemo(TComponent* owner) : TWinControl(owner)
{
    auto* edit = new QPlainTextEdit;
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setTabChangesFocus(true);
    QObject::connect(edit, &QPlainTextEdit::textChanged, [this] {
        if (!m_silent)
            DispatchToControl([this] { Change(); });
    });
    AttachWidget(edit, edit->viewport());
    // Made after the widget is attached, since every method reads the widget through Handle().
    m_lines = std::make_unique<TMemoStrings>(*this);
    SetTabStop(true);
    SetColor(clWindow);
}

TMemo::~TMemo() = default;

// The memo keeps ownership; callers use the pointer without deleting it.
TStrings* TMemo::Lines() const { return m_lines.get(); }

// Fills the memo's own list from value through Assign; the memo never takes value itself. Null is
// ignored.
void TMemo::SetLines(TStrings* value)
{
    if (value)
        m_lines->Assign(*value);
}

// The text as typed: lines joined by CR LF, with no line break after the last one unless the
// user typed one (Lines()->Text() ends every line with one).
std::string TMemo::Caption() const
{
    // Each '\n' becomes CR LF: "a\nb" gives "a\r\nb".
    return FromQString(
        static_cast<QPlainTextEdit*>(Handle())->toPlainText().replace(QChar('\n'), QStringLiteral("\r\n")));
}

// Shows the stored caption through the base class, because this class's Caption reads the widget.
void TMemo::TextChanged() { static_cast<QPlainTextEdit*>(Handle())->setPlainText(ToQString(TControl::Caption())); }

// Base is the colour behind the text.
void TMemo::ColorChanged() { SetBackground(Handle(), Color(), QPalette::Base); }

// Runs from the widget's textChanged unless the memo's counter is raised.
void TMemo::Change() { OnChange(this); }

bool TMemo::ReadOnly() const { return static_cast<QPlainTextEdit*>(Handle())->isReadOnly(); }
// A read-only memo is written only by the program, as a log is: it keeps no undo history, which
// would otherwise hold every line ever added or trimmed for as long as the program runs.
void TMemo::SetReadOnly(bool value)
{
    auto* edit = static_cast<QPlainTextEdit*>(Handle());
    edit->setReadOnly(value);
    // Making the memo editable again turns undo back on, starting from an empty history.
    edit->setUndoRedoEnabled(!value);
}

// Any wrap mode other than none counts as wrapping.
bool TMemo::WordWrap() const
{
    return static_cast<QPlainTextEdit*>(Handle())->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TMemo::SetWordWrap(bool value)
{
    // WidgetWidth breaks lines at the widget's visible width.
    static_cast<QPlainTextEdit*>(Handle())->setLineWrapMode(value ? QPlainTextEdit::WidgetWidth
                                                                  : QPlainTextEdit::NoWrap);
}

// A chosen direction always shows its scroll bar. A direction that is not chosen, ssNone included,
// still shows one when the text needs it.
void TMemo::SetScrollBars(TScrollStyle value)
{
    m_scrollBars = value;
    auto* edit = static_cast<QPlainTextEdit*>(Handle());
    const bool h = value == ssHorizontal || value == ssBoth;
    const bool v = value == ssVertical || value == ssBoth;
    edit->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    edit->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

// Clears through the line list, so there is one path for clearing.
void TMemo::Clear() { m_lines->Clear(); }
// Selects the whole text.
void TMemo::SelectAll() { static_cast<QPlainTextEdit*>(Handle())->selectAll(); }

// Return is wanted only with WantReturns, Tab only with WantTabs, and every other key never, so
// VK_TAB with WantTabs off answers false.
bool TMemo::WantsKey(int key) const { return (key == VK_RETURN && m_wantReturns) || (key == VK_TAB && m_wantTabs); }

// ---------------------------------------------------------------------------------------
// TComboBox

namespace {

// A combo box that calls a hook just before its list opens.
class ComboWidget : public QComboBox {
public:
    // Empty until the control sets it; when unset the list opens with no call.
    std::function<void()> beforePopup;

protected:
    // The hook runs before the list is shown, so an OnDropDown handler can fill the items first.
    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

}  // namespace

// Editable at start, matching csDropDown as the published default style. NoInsert keeps Enter from
// adding the typed text as a new item.
TComboBox::TComboBox(TComponent* owner) : TWinControl(owner)
{
    auto* combo = new ComboWidget;
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->beforePopup = [this] { DispatchToControl([this] { DropDown(); }); };
    // activated comes from a user's choice and from the emit in SimulateSelect; UserPicked filters
    // both.
    QObject::connect(combo, &QComboBox::activated, [this](int index) { UserPicked(index); });
    // textEdited reports typing in the edit part.
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, [this] {
        if (!m_silent)
            DispatchToControl([this] { Change(); });
    });
    AttachWidget(combo);
    // The item store drives the widget's rows through these four callbacks.
    TItemStrings::View view{
        [combo](int i, const QString& s) { combo->insertItem(i, s); },
        [combo](int i) { combo->removeItem(i); },
        [combo](int i, const QString& s) { combo->setItemText(i, s); },
        [combo] { combo->clear(); },
    };
    m_items = std::make_unique<TItemStrings>(std::move(view), m_silent);
    // Only the two owner-draw styles with a handler are drawn by the program. Only the fixed style
    // sets the height, so the variable style keeps Qt's height.
    combo->setItemDelegate(new OwnerDrawDelegate(
        combo,
        [this](QPainter& p, int index, const QRect& r, bool selected, bool focused) {
            if ((m_style != csOwnerDrawFixed && m_style != csOwnerDrawVariable) || !OnDrawItem)
                return false;
            DrawOnItemCanvas(*this, m_canvas, p, r, selected, focused,
                             [&](const TRect& rect, TOwnerDrawState state) { OnDrawItem(this, index, rect, state); });
            return true;
        },
        [this] { return m_style == csOwnerDrawFixed ? m_itemHeight : 0; }));
    // No item is chosen at start, matching the published ItemIndex default of -1.
    combo->setCurrentIndex(-1);
    SetTabStop(true);
    SetColor(clWindow);
}

TComboBox::~TComboBox() = default;

TStrings* TComboBox::Items() const { return m_items.get(); }

// Sorting lives in the item store.
bool TComboBox::Sorted() const { return m_items->Sorted(); }

// Switching on sorts the present items at once.
void TComboBox::SetSorted(bool value) { m_items->SetSorted(value); }

// Fills the combo's own list from value; null is ignored.
void TComboBox::SetItems(TStrings* value)
{
    if (value)
        m_items->Assign(*value);
}

// -1 when no item is chosen.
int TComboBox::ItemIndex() const { return static_cast<QComboBox*>(Handle())->currentIndex(); }

// Silenced, so choosing from code runs no Change or Select. Any index outside 0 to count-1 chooses
// no item.
void TComboBox::SetItemIndex(int index)
{
    TScopedIncrement quiet(m_silent);
    auto* combo = static_cast<QComboBox*>(Handle());
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    // A negative index in an editable combo also empties the typed text.
    if (index < 0 && combo->isEditable())
        combo->setEditText(QString());
}

// The index is saved because switching between editable and list-only may change it. It is put
// back silently afterwards.
void TComboBox::SetStyle(TComboBoxStyle value)
{
    m_style = value;
    auto* combo = static_cast<QComboBox*>(Handle());
    const int index = combo->currentIndex();
    const bool wasEditable = combo->isEditable();
    combo->setEditable(value == csDropDown || value == csSimple);
    // A combo that becomes editable gets a new line edit, to be heard once.
    if (combo->isEditable() && !wasEditable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, [this] {
            if (!m_silent)
                DispatchToControl([this] { Change(); });
        });
    }
    TScopedIncrement quiet(m_silent);
    combo->setCurrentIndex(index);
}

// The number of items the open list shows before it scrolls.
int TComboBox::DropDownCount() const { return static_cast<QComboBox*>(Handle())->maxVisibleItems(); }
void TComboBox::SetDropDownCount(int value) { static_cast<QComboBox*>(Handle())->setMaxVisibleItems(value); }

// The edit text when editable, otherwise the chosen item's text.
std::string TComboBox::Caption() const { return FromQString(static_cast<QComboBox*>(Handle())->currentText()); }

// Setting the text of a list-only combo selects the item with that text (or none).
void TComboBox::TextChanged()
{
    auto* combo = static_cast<QComboBox*>(Handle());
    const QString text = ToQString(TControl::Caption());
    TScopedIncrement quiet(m_silent);
    // MatchFixedString ignores case, so "apple" chooses the item "Apple". No match gives -1, which
    // chooses no item.
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
}

void TComboBox::ColorChanged() { SetBackground(Handle(), Color(), QPalette::Base); }

// Runs OnChange with the combo as sender.
void TComboBox::Change() { OnChange(this); }
// Runs OnSelect with the combo as sender.
void TComboBox::Select() { OnSelect(this); }
// Runs OnDropDown with the combo as sender.
void TComboBox::DropDown() { OnDropDown(this); }

// Ignores silenced changes and the -1 sent when nothing is chosen. Otherwise runs Change and then
// Select, in that order, in one dispatch.
void TComboBox::UserPicked(int index)
{
    if (m_silent || index < 0)
        return;
    DispatchToControl([this] {
        Change();
        Select();
    });
}

// An out-of-range index does nothing.
void TComboBox::SimulateSelect(int index)
{
    auto* combo = static_cast<QComboBox*>(Handle());
    if (index < 0 || index >= combo->count())
        return;
    {
        // The silence ends at the closing brace, before the emit, so UserPicked sees a zero
        // counter and runs as for a user's pick.
        TScopedIncrement quiet(m_silent);
        combo->setCurrentIndex(index);
    }
    emit combo->activated(index);
}

// ---------------------------------------------------------------------------------------
// TListBox

// The list widget hands its mouse to the list box's dragging first: while an item is
// dragged the view must not move its selection along with the mouse.
class ListWidget : public QListWidget {
public:
    // Keeps the list box to call its drag methods and counter directly.
    explicit ListWidget(TListBox& list) : m_list(list) {}

protected:
    // The view makes its first item current when it takes the focus without one; a list box
    // taking the focus selects nothing and tells nobody.
    void focusInEvent(QFocusEvent* event) override
    {
        // Raised for the whole event, so the row change the base class may make sends no Click.
        TScopedIncrement quiet(m_list.m_silent);
        const bool none = currentRow() < 0;
        QListWidget::focusInEvent(event);
        // NoUpdate clears the current item without selecting or deselecting anything.
        if (none)
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }

    // Every click on an item is a click, also on the item already selected, whose selection
    // does not change and so reports nothing by itself.
    void mousePressEvent(QMouseEvent* event) override
    {
        // The row before the press, to tell a click on the selected item from one that changes the
        // selection.
        const int before = currentRow();
        QListWidget::mousePressEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        // Reports a click only when the row did not change and the press landed on that same item,
        // not on empty space below the last row.
        if (before >= 0 && currentRow() == before && itemAt(event->position().toPoint()) == item(before))
            m_list.ClickSelected();
        // Every left press is passed on, so a drag can start on any item.
        m_list.DragPress(At(event));
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // DragMove answers true while a press may still become a drag, and the base class then
        // does not move the selection.
        if (!m_list.DragMove(At(event)))
            QListWidget::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base class handles the release first; the drop follows.
        QListWidget::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton)
            m_list.DragRelease(At(event));
    }

private:
    // Positions are in the viewport's coordinates, the same ones itemAt takes.
    static TPoint At(const QMouseEvent* event)
    {
        const QPoint p = event->position().toPoint();
        return {p.x(), p.y()};
    }
    TListBox& m_list;
};

// One item at a time, all rows the same height.
TListBox::TListBox(TComponent* owner) : TWinControl(owner)
{
    auto* list = new ListWidget(*this);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    // Every change of current row, by mouse or keyboard, runs Click unless the counter is raised.
    QObject::connect(list, &QListWidget::currentRowChanged, [this](int) {
        if (!m_silent)
            DispatchToControl([this] { Click(); });
    });
    AttachWidget(list, list->viewport());
    // takeItem hands the row over, and delete frees it.
    TItemStrings::View view{
        [list](int i, const QString& s) { list->insertItem(i, s); },
        [list](int i) { delete list->takeItem(i); },
        [list](int i, const QString& s) { list->item(i)->setText(s); },
        [list] { list->clear(); },
    };
    m_items = std::make_unique<TItemStrings>(std::move(view), m_silent);
    // Every style other than lbStandard draws through DrawItem, which falls back to a plain fill
    // and text when there is no handler.
    list->setItemDelegate(new OwnerDrawDelegate(
        list,
        [this](QPainter& p, int index, const QRect& r, bool selected, bool focused) {
            if (m_style == lbStandard)
                return false;
            DrawOnItemCanvas(*this, m_canvas, p, r, selected, focused,
                             [&](const TRect& rect, TOwnerDrawState state) { DrawItem(index, rect, state); });
            return true;
        },
        [this] { return m_style == lbStandard ? 0 : m_itemHeight; }));
    SetTabStop(true);
    SetColor(clWindow);
}

TListBox::~TListBox() = default;

// The list box keeps ownership of the returned store.
TStrings* TListBox::Items() const { return m_items.get(); }

bool TListBox::Sorted() const { return m_items->Sorted(); }

// Switching on sorts the present items at once.
void TListBox::SetSorted(bool value) { m_items->SetSorted(value); }

// Fills the list's own items from value; null is ignored.
void TListBox::SetItems(TStrings* value)
{
    if (value)
        m_items->Assign(*value);
}

// Taken from the store, which matches the widget's rows.
int TListBox::Count() const { return m_items->Count(); }

int TListBox::ItemIndex() const { return static_cast<QListWidget*>(Handle())->currentRow(); }

// Silenced, so no Click. Out of range gives no current row, and a negative index also clears the
// selection.
void TListBox::SetItemIndex(int index)
{
    TScopedIncrement quiet(m_silent);
    auto* list = static_cast<QListWidget*>(Handle());
    list->setCurrentRow(index >= 0 && index < list->count() ? index : -1);
    if (index < 0)
        list->clearSelection();
}

// The item at the viewport's top-left corner. With none there it answers 0 if there are items and
// -1 for an empty list.
int TListBox::TopIndex() const
{
    auto* list = static_cast<QListWidget*>(Handle());
    const QListWidgetItem* item = list->itemAt(0, 0);
    return item ? list->row(item) : (list->count() ? 0 : -1);
}

// An index with no item does nothing.
void TListBox::SetTopIndex(int index)
{
    auto* list = static_cast<QListWidget*>(Handle());
    if (QListWidgetItem* item = list->item(index))
        list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// Laying the items out again asks the delegate for the height once more, so the new height applies
// at once.
void TListBox::SetItemHeight(int value)
{
    m_itemHeight = value;
    static_cast<QListWidget*>(Handle())->doItemsLayout();
}

// p is in the list widget's coordinates and is moved into the viewport before the hit test. No
// item there gives -1.
int TListBox::ItemAtPos(TPoint p) const
{
    auto* list = static_cast<QListWidget*>(Handle());
    const QPoint at = list->viewport()->mapFrom(list, QPoint(p.X, p.Y));
    const QListWidgetItem* item = list->itemAt(at);
    return item ? list->row(item) : -1;
}

// Moved back from viewport to widget coordinates, with right and bottom one past the edge as in
// DrawOnItemCanvas. A missing index gives an empty rectangle.
TRect TListBox::ItemRect(int index) const
{
    auto* list = static_cast<QListWidget*>(Handle());
    const QListWidgetItem* item = list->item(index);
    if (!item)
        return {};
    const QRect r = list->visualItemRect(item).translated(list->viewport()->pos());
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// setCurrentRow sends nothing when the row stays the same, so clicking the selected item goes
// through ClickSelected. -1 with nothing selected does nothing.
void TListBox::SimulateClick(int index)
{
    if (index >= 0 && index == ItemIndex())
        ClickSelected();
    else
        static_cast<QListWidget*>(Handle())->setCurrentRow(index);
}

// Runs Click through the dispatcher, as a row change does.
void TListBox::ClickSelected()
{
    DispatchToControl([this] { Click(); });
}

void TListBox::ColorChanged() { SetBackground(Handle(), Color(), QPalette::Base); }

// Every key but Tab stays in the list, so arrows and letters move the selection.
bool TListBox::WantsKey(int key) const { return key != VK_TAB; }

// m_canvas is set only while the delegate paints a row, so this is reached only from painting.
void TListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state)
{
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    // The brush is already highlight or the control's colour. The text is drawn 2 pixels in from
    // the left edge.
    m_canvas->FillRect(rect);
    m_canvas->TextOut(rect.Left + 2, rect.Top, m_items->Get(index));
}

// A plain list box refuses every drag and ignores drops.
bool TListBox::DragOver(TObject*, int, int) { return false; }
void TListBox::DragDrop(TObject*, int, int) {}

namespace {

// The desktop's distance a pressed mouse must move before a press becomes a drag.
constexpr int kDragThreshold = 5;

// The list box under a point of the item area of `from`, and the point in its own item area.
TListBox* ListBoxUnder(QAbstractScrollArea& from, TPoint at, TPoint& local)
{
    // Uses the window's deepest widget under the point, so only list boxes in the same window as
    // the source can be found, the source itself included.
    QWidget* window = from.window();
    const QPoint inWindow = from.viewport()->mapTo(window, QPoint(at.X, at.Y));
    auto* target = dynamic_cast<TListBox*>(ControlBridge::ControlOf(window->childAt(inWindow)));
    if (!target)
        return nullptr;
    // The point is mapped from window to the target's viewport, the coordinates its DragOver and
    // DragDrop receive.
    const QPoint p = static_cast<QAbstractScrollArea*>(target->Handle())->viewport()->mapFrom(window, inWindow);
    local = {p.x(), p.y()};
    return target;
}

}  // namespace

// A press can become a drag only in automatic mode and only on an item. Each press resets the drag
// state.
void TListBox::DragPress(TPoint at)
{
    auto* list = static_cast<QListWidget*>(Handle());
    m_dragging = false;
    m_dragPressed = m_dragMode == dmAutomatic && list->itemAt(at.X, at.Y) != nullptr;
    m_dragStart = at;
}

// No possible drag gives false, so the view handles the move as usual.
bool TListBox::DragMove(TPoint at)
{
    if (!m_dragPressed)
        return false;
    // Until the mouse moves 5 pixels on either axis the move is swallowed. From (10,10), (13,14)
    // does nothing, while (10,15) starts the drag, and after that distance is no longer checked.
    if (!m_dragging && std::abs(at.X - m_dragStart.X) < kDragThreshold &&
        std::abs(at.Y - m_dragStart.Y) < kDragThreshold)
        return true;
    m_dragging = true;
    auto* list = static_cast<QListWidget*>(Handle());
    TPoint local;
    TListBox* target = ListBoxUnder(*list, at, local);
    bool accepted = false;
    if (target)
        DispatchToControl([&] { accepted = target->DragOver(this, local.X, local.Y); });
    // The cursor tells the user whether the list box under the mouse would take the drop.
    list->viewport()->setCursor(accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    return true;
}

bool TListBox::DragRelease(TPoint at)
{
    // The flags are reset before anything else, so every left release ends the press. A release
    // that never became a drag answers false.
    const bool dropping = m_dragging;
    m_dragPressed = false;
    m_dragging = false;
    if (!dropping)
        return false;
    auto* list = static_cast<QListWidget*>(Handle());
    list->viewport()->unsetCursor();
    TPoint local;
    // At the drop point the target is asked DragOver again, and DragDrop runs only when it
    // accepts.
    if (TListBox* target = ListBoxUnder(*list, at, local)) {
        DispatchToControl([&] {
            if (target->DragOver(this, local.X, local.Y))
                target->DragDrop(this, local.X, local.Y);
        });
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Check boxes and radio buttons

bool TButtonControl::Checked() const { return static_cast<QAbstractButton*>(Handle())->isChecked(); }

// Checking from code also sends toggled, so the OnClick handlers below run for the program's
// changes too.
void TButtonControl::SetChecked(bool value) { static_cast<QAbstractButton*>(Handle())->setChecked(value); }

// click() toggles the widget as a user click would.
void TButtonControl::Click() { static_cast<QAbstractButton*>(Handle())->click(); }

// The widget reads the accelerator marks itself.
void TButtonControl::TextChanged() { static_cast<QAbstractButton*>(Handle())->setText(ToQString(Caption())); }

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner)
{
    auto* box = new QCheckBox;
    // Both checking and unchecking run OnClick.
    QObject::connect(box, &QCheckBox::toggled, [this] { DispatchToControl([this] { OnClick(this); }); });
    AttachWidget(box);
    SetTabStop(true);
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner)
{
    auto* button = new QRadioButton;
    // Only the button turned on reports; the one turned off beside it stays quiet.
    QObject::connect(button, &QRadioButton::toggled, [this](bool on) {
        if (on)
            DispatchToControl([this] { OnClick(this); });
    });
    AttachWidget(button);
    SetTabStop(true);
}

// ---------------------------------------------------------------------------------------
// TGroupBox

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) { AttachWidget(new QGroupBox); }

// The caption becomes the group's title.
void TGroupBox::TextChanged() { static_cast<QGroupBox*>(Handle())->setTitle(ToQString(Caption())); }

// The palette is set but the background is not filled, so the parent's background shows around the
// group frame.
void TGroupBox::ColorChanged() { SetBackground(Handle(), Color(), QPalette::Window, false); }

// ---------------------------------------------------------------------------------------
// Published properties

PRAVIX_PUBLISH_GROUPS(TLabel,
                      {Prop("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify),
                       Prop("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(false)},
                      CaptionProps(), VisualProps(),
                      {Prop("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false),
                       Prop("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false)},
                      MouseEventProps())

PRAVIX_PUBLISH_GROUPS(TButton, {Prop("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false)}, CaptionProps(),
                      {Prop("Default", &TButton::Default, &TButton::SetDefault).Default(false),
                       Prop("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(0)},
                      VisualProps(), TabProps(), MouseEventProps(), KeyEventProps())

PRAVIX_PUBLISH(TBitBtn)

PRAVIX_PUBLISH_GROUPS(TSpeedButton,
                      {Prop("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false),
                       Prop("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0),
                       Prop("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false)},
                      CaptionProps(), {Prop("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false)},
                      VisualProps(), MouseEventProps())

PRAVIX_PUBLISH_GROUPS(TEdit, VisualProps(),
                      {Prop("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0),
                       Prop("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar).Default(char(0)),
                       Prop("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false)},
                      TabProps(), TextProps(), {Field("OnChange", &TEdit::OnChange)}, MouseEventProps(),
                      KeyEventProps())

PRAVIX_PUBLISH_GROUPS(TMaskEdit, {Prop("EditMask", &TMaskEdit::EditMask, &TMaskEdit::SetEditMask)})

PRAVIX_PUBLISH_GROUPS(TMemo, VisualProps(),
                      {Prop("Lines", &TMemo::Lines, &TMemo::SetLines).Owned(),
                       Prop("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly).Default(false),
                       Prop("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars).Default(ssNone)},
                      TabProps(),
                      {Prop("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns).Default(true),
                       Prop("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs).Default(false),
                       Prop("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).Default(false),
                       Field("OnChange", &TMemo::OnChange)},
                      MouseEventProps(), KeyEventProps())

PRAVIX_PUBLISH_GROUPS(TComboBox, {Prop("Style", &TComboBox::Style, &TComboBox::SetStyle).Default(csDropDown)},
                      VisualProps(),
                      {Prop("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8),
                       Prop("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight),
                       Prop("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex).Default(-1),
                       Prop("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted).Default(false)},
                      TabProps(), TextProps(),
                      {Prop("Items", &TComboBox::Items, &TComboBox::SetItems).Owned(),
                       Field("OnChange", &TComboBox::OnChange), Field("OnDrawItem", &TComboBox::OnDrawItem),
                       Field("OnDropDown", &TComboBox::OnDropDown), Field("OnSelect", &TComboBox::OnSelect)},
                      KeyEventProps())

PRAVIX_PUBLISH_GROUPS(TListBox, VisualProps(),
                      {Prop("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight),
                       Prop("Items", &TListBox::Items, &TListBox::SetItems).Owned(),
                       Prop("Style", &TListBox::Style, &TListBox::SetStyle).Default(lbStandard),
                       Prop("DragMode", &TListBox::DragMode, &TListBox::SetDragMode).Default(dmManual),
                       Prop("Sorted", &TListBox::Sorted, &TListBox::SetSorted).Default(false)},
                      TabProps(), {Field("OnDrawItem", &TListBox::OnDrawItem)}, MouseEventProps(), KeyEventProps())

PRAVIX_PUBLISH(TButtonControl)

PRAVIX_PUBLISH_GROUPS(TCheckBox, CaptionProps(),
                      {Prop("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).Default(false)}, VisualProps(),
                      TabProps(), MouseEventProps(), KeyEventProps())

PRAVIX_PUBLISH_GROUPS(TRadioButton, CaptionProps(),
                      {Prop("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false)},
                      VisualProps(), TabProps(), MouseEventProps(), KeyEventProps())

PRAVIX_PUBLISH_GROUPS(TGroupBox, CaptionProps(), VisualProps(), TabProps(), MouseEventProps())
