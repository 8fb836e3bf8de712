/*
 * Wraps Qt widgets as the form's list controls. ListBox drives a QListWidget that holds its own
 * items; FileListBox is a ListBox that refills itself from ListFiles; ComboBox drives a QComboBox.
 * VirtualListBox puts a QListView over a Source model that keeps only a row count and calls the
 * owner's text function whenever the view needs a row. The shared helpers SetCurrentRow, TopRow
 * and ScrollRowToTop serve both list views. Click is raised from Qt's selection signals, and item
 * edits made by code run under QSignalBlocker or a changing_ flag so that those edits raise no
 * Click.
 */
#include "platform/Lists.h"

#include "platform/Files.h"
#include "platform/QtRuntime.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// The static_cast does no check: it holds only for controls built by ListBox's constructor, which
// makes the widget a QListWidget.
QListWidget* ListOf(const Control& c) {
    return static_cast<QListWidget*>(WidgetOf(c));
}
QComboBox* ComboOf(const Control& c) {
    return static_cast<QComboBox*>(WidgetOf(c));
}

// A box the user types into keeps what was typed: the completer an editable combo box gets would
// fill in the rest of the first item that begins the same way, so that "Parlour" left with Tab
// became "Parlour Cards".
void SetTypable(QComboBox* combo, bool typable) {
    combo->setEditable(typable);
    if (typable) combo->setCompleter(nullptr);
}

// True for 0 to count - 1: InRange(2, 3) is true and InRange(3, 3) is false. Callers that insert
// pass count + 1, so that the end itself is a valid place.
bool InRange(int index, int count) {
    return index >= 0 && index < count;
}

int RowCount(const QListView* view) {
    return view->model()->rowCount();
}

// Makes a row the current one (and selects it), or none for an index outside the list.
void SetCurrentRow(QListView* view, int index) {
    // Outside the list, the selection is cleared and the current index made invalid with NoUpdate,
    // so that the current row reads -1 afterwards.
    if (!InRange(index, RowCount(view))) {
        view->clearSelection();
        view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // A single-select list replaces its selection with the row; an extended-selection list adds
    // the row to what is already selected.
    view->selectionModel()->setCurrentIndex(view->model()->index(index, 0),
                                            view->selectionMode() == QAbstractItemView::SingleSelection
                                                ? QItemSelectionModel::ClearAndSelect
                                                : QItemSelectionModel::Select);
}

int TopRow(const QListView* view) {
    // The item under the viewport's top-left pixel; an empty list has none and gives 0.
    const QModelIndex top = view->indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : 0;
}

// An index outside the list scrolls nothing.
void ScrollRowToTop(QListView* view, int index) {
    if (InRange(index, RowCount(view)))
        view->scrollTo(view->model()->index(index, 0), QAbstractItemView::PositionAtTop);
}

// Draws an item's tab-separated fields in columns: a list box's tab stops.
class ColumnDelegate : public QStyledItemDelegate {
  public:
    ColumnDelegate(QObject* parent, std::vector<int> starts)
        : QStyledItemDelegate(parent), starts_(std::move(starts)) {}

    // The style draws the item's background, selection and focus with the text removed; the fields
    // are then drawn one by one at their own x offsets.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        // Without this the style would also draw the raw text, tabs included, under the columns.
        item.text.clear();
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);
        const QRect area =
            style->subElementRect(QStyle::SE_ItemViewItemText, &item, view).adjusted(2, 0, -2, 0);
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                               : QPalette::Text));
        const QStringList fields = text.split(QLatin1Char('\t'));
        const QFontMetrics metrics(item.font);
        // -1 means that no field has been drawn yet, so the first one starts at its column alone.
        int end = -1;
        for (qsizetype k = 0; k < fields.size(); ++k) {
            // An empty field draws nothing and leaves end alone: in "a\t\tc", c takes column 2 or
            // follows a, whichever lies further right.
            if (fields[k].isEmpty()) continue;
            const int x = Start(k, end, metrics);
            const bool last = k == fields.size() - 1;
            // The cell runs from the field's start to the area's right edge and is kept at least 1
            // pixel wide when the field starts beyond it.
            const QRect cell(area.left() + x, area.top(), std::max(1, area.width() - x), area.height());
            // Only the last field may wrap, and only when the view has word wrap on.
            const int flags = Qt::AlignLeft | Qt::AlignTop |
                              (last && item.features & QStyleOptionViewItem::WrapText ? Qt::TextWordWrap : 0);
            painter->drawText(cell, flags, fields[k]);
            // end is the field's one-line right edge, which the next field must clear by a blank.
            end = x + metrics.horizontalAdvance(fields[k]);
        }
        painter->restore();
    }

    // Measures with the same Start rule as paint, so that the hint matches what paint draws.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // The height of one line of the item, its margins included.
        QStyleOptionViewItem oneLine = option;
        // The base hint for one line gives the margins: plain.height() - metrics.height() is what
        // the item adds around its text.
        oneLine.features &= ~QStyleOptionViewItem::WrapText;
        const QSize plain = QStyledItemDelegate::sizeHint(oneLine, index);
        const QStringList fields = item.text.split(QLatin1Char('\t'));
        const QFontMetrics metrics(item.font);
        int end = -1, x = 0;
        for (qsizetype k = 0; k < fields.size(); ++k) {
            if (fields[k].isEmpty()) continue;
            x = Start(k, end, metrics);
            end = x + metrics.horizontalAdvance(fields[k]);
        }
        // Without wrap, or before the view has a width, the item is one line tall and wide enough
        // for its last field plus 8 pixels.
        if (!(item.features & QStyleOptionViewItem::WrapText) || fields.isEmpty() || option.rect.width() <= 0)
            return {std::max(plain.width(), end + 8), plain.height()};
        // The last field breaks over lines within what is left of the list's width.
        const int room = std::max(1, option.rect.width() - x - 8);
        // The 100000-pixel height only keeps the box from limiting how many lines the text takes.
        const QRect lines = metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, fields.last());
        // For example, with a line height of 14, a one-line hint of 18 and three wrapped lines of
        // 42, the hint is 42 + 18 - 14 = 46 pixels tall.
        return {option.rect.width(),
                std::max(metrics.height(), lines.height()) + plain.height() - metrics.height()};
    }

  private:
    // Where field k starts (pixels): its column, or a blank after the field before it.
    int Start(qsizetype k, int end, const QFontMetrics& metrics) const {
        // Field k takes starts_[k], or the last start when k runs past the list: with starts {0,
        // 1440, 2880}, field 4 uses 2880 twips. With no starts every column is 0, so fields only
        // follow one another.
        const int column = starts_.empty()
                               ? 0
                               : PixelsFromTwipsX(starts_[static_cast<std::size_t>(
                                     std::min<qsizetype>(k, static_cast<qsizetype>(starts_.size()) - 1))]);
        // For example, a column at 100 px after a field ending at 120 px with a 4 px blank starts
        // at 124.
        return end < 0 ? column : std::max(column, end + metrics.horizontalAdvance(QLatin1Char(' ')));
    }

    std::vector<int> starts_;
};

} // namespace

// ListBox

ListBox::ListBox(NativeWidget* parent, bool multiSelect)
    : Control(ToNativeWidget(new QListWidget(ToQWidget(parent))), false) {
    SetBackColor(kSystemColourFlag | 5);
    SetForeColor(kSystemColourFlag | 8);
    QListWidget* list = ListOf(*this);
    // Extended selection gives the click, Ctrl+click and Shift+click behaviour that the header
    // describes.
    list->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
    // Every item is one line of one font: the list need not measure each one to lay them out.
    list->setUniformItemSizes(true);
    // A list that keeps one choice says so when the choice moves; a multi-select list whenever an
    // item is picked or let go.
    if (multiSelect)
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this] { RaiseClick(); });
    else
        QObject::connect(list, &QListWidget::currentRowChanged, list, [this] { RaiseClick(); });
    // Using the list as the context object drops these connections when the list is destroyed.
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this] {
        if (auto h = OnDblClick) h();
    });
    // The items lie on the list's viewport, which receives the mouse: its presses, moves and
    // releases are the list's (a right-button release opens a list's pop-up menu).
    list->viewport()->setMouseTracking(true);
    // The returned hook is kept so that the destructor can detach it.
    viewportHook_ = InstallMouseHook(
        list->viewport(), MouseHandlers{nullptr, nullptr, &OnMouseDown, &OnMouseMove, &OnMouseUp}, false);
}
ListBox::~ListBox() {
    // The hook went with the list if a container deleted the list first.
    if (WidgetOf(*this)) DetachMouseHook(viewportHook_);
}
// Any index outside 0 to count appends: with 3 items, both 3 and 7 add at the end. The blocker
// keeps a shift of the current row from raising Click.
void ListBox::AddItem(const std::string& text, int index) {
    QListWidget* list = ListOf(*this);
    const int at = InRange(index, list->count() + 1) ? index : list->count();
    const QSignalBlocker block(list);
    list->insertItem(at, ToQString(text));
    newIndex_ = at;
}
// A single addItems call, after which NewIndex is the last item added.
void ListBox::AddItems(const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    QListWidget* list = ListOf(*this);
    QStringList items;
    items.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        items.push_back(ToQString(text));
    const QSignalBlocker block(list);
    list->addItems(items);
    newIndex_ = list->count() - 1;
}
// The blocker keeps a current row that moves because of the removal from raising Click.
void ListBox::RemoveItem(int index) {
    QListWidget* list = ListOf(*this);
    if (!InRange(index, list->count())) return;
    const QSignalBlocker block(list);
    delete list->takeItem(index);
}
void ListBox::Clear() {
    QListWidget* list = ListOf(*this);
    const QSignalBlocker block(list);
    list->clear();
}
int ListBox::ListCount() const {
    return ListOf(*this)->count();
}
// item() gives null outside the list, hence "".
std::string ListBox::List(int index) const {
    QListWidgetItem* item = ListOf(*this)->item(index);
    return item ? FromQString(item->text()) : std::string();
}
void ListBox::SetList(int index, const std::string& text) {
    if (QListWidgetItem* item = ListOf(*this)->item(index)) item->setText(ToQString(text));
}
int ListBox::ListIndex() const {
    return ListOf(*this)->currentRow();
}
// Not blocked: a change of the current item raises Click through the signal that was connected in
// the constructor.
void ListBox::SetListIndex(int index) {
    SetCurrentRow(ListOf(*this), index);
}
// The number lives in Qt::UserRole. It is 0 for an index outside the list, and also for an item
// that never had data, since an invalid QVariant converts to 0.
long ListBox::ItemData(int index) const {
    QListWidgetItem* item = ListOf(*this)->item(index);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}
void ListBox::SetItemData(int index, long data) {
    if (QListWidgetItem* item = ListOf(*this)->item(index)) item->setData(Qt::UserRole, qlonglong(data));
}
bool ListBox::Selected(int index) const {
    QListWidgetItem* item = ListOf(*this)->item(index);
    return item && item->isSelected();
}
void ListBox::SetSelected(int index, bool selected) {
    if (QListWidgetItem* item = ListOf(*this)->item(index)) item->setSelected(selected);
}
int ListBox::SelCount() const {
    return static_cast<int>(ListOf(*this)->selectedItems().size());
}
int ListBox::TopIndex() const {
    return TopRow(ListOf(*this));
}
void ListBox::SetTopIndex(int index) {
    ScrollRowToTop(ListOf(*this), index);
}
void ListBox::SetWordWrap(bool wrap) {
    QListWidget* list = ListOf(*this);
    // Items of several lines differ in height, and the lines break anew when the list's width
    // changes.
    list->setUniformItemSizes(!wrap);
    list->setWordWrap(wrap);
    // Adjust lays the items out again when the list is resized, so that wrapped lines break at the
    // new width; ElideNone stops the text from being cut with an ellipsis.
    list->setResizeMode(wrap ? QListView::Adjust : QListView::Fixed);
    list->setTextElideMode(wrap ? Qt::ElideNone : Qt::ElideRight);
    list->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}
// The new delegate is parented to the list. The old one is deleted later, and only when the list
// is its parent, so that a delegate owned elsewhere is left alone.
void ListBox::SetColumns(const std::vector<int>& starts) {
    QListWidget* list = ListOf(*this);
    QAbstractItemDelegate* old = list->itemDelegate();
    list->setItemDelegate(new ColumnDelegate(list, starts));
    if (old && old->parent() == list) old->deleteLater();
}
// Copies the selection mode and the word wrap; the columns of SetColumns are not copied.
void ListBox::CopyDesign(const Control& base) {
    Control::CopyDesign(base);
    if (auto* other = dynamic_cast<const ListBox*>(&base)) {
        QListWidget* list = ListOf(*this);
        list->setSelectionMode(ListOf(*other)->selectionMode());
        SetWordWrap(ListOf(*other)->wordWrap());
    }
}

// VirtualListBox

// The items as the view sees them: a number, and texts read from the owner when asked for.
class VirtualListBox::Source : public QAbstractListModel {
  public:
    explicit Source(QObject* parent) : QAbstractListModel(parent) {}

    std::function<std::string(int)> text;
    int count = 0;

    // A flat list: no row has children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Only the display text is given; a row with no text function shows blank.
        if (role != Qt::DisplayRole || !index.isValid() || !InRange(index.row(), count) || !text) return {};
        return ToQString(text(index.row()));
    }

    // A reset drops the current index, and a negative count becomes 0.
    void Reset(int rows) {
        beginResetModel();
        count = std::max(rows, 0);
        endResetModel();
    }
    // first == count appends: with 5 rows, Insert(5, 2) adds rows 5 and 6, which gives 7. A bad
    // first or a non-positive count changes nothing.
    void Insert(int first, int rows) {
        if (rows <= 0 || first < 0 || first > count) return;
        beginInsertRows(QModelIndex(), first, first + rows - 1);
        count += rows;
        endInsertRows();
    }
    // The count is cut to the rows from first on: with 5 rows, Remove(3, 10) removes rows 3 and 4.
    void Remove(int first, int rows) {
        rows = std::min(rows, count - first);
        if (rows <= 0 || first < 0) return;
        beginRemoveRows(QModelIndex(), first, first + rows - 1);
        count -= rows;
        endRemoveRows();
    }
    // Cut the same way, then dataChanged makes the view read the texts again.
    void Changed(int first, int rows) {
        rows = std::min(rows, count - first);
        if (rows <= 0 || first < 0) return;
        emit dataChanged(index(first), index(first + rows - 1), {Qt::DisplayRole});
    }
};

namespace {

QListView* ViewOf(const Control& c) {
    return static_cast<QListView*>(WidgetOf(c));
}

} // namespace

VirtualListBox::VirtualListBox(NativeWidget* parent)
    : Control(ToNativeWidget(new QListView(ToQWidget(parent))), false) {
    SetBackColor(kSystemColourFlag | 5);
    SetForeColor(kSystemColourFlag | 8);
    QListView* view = ViewOf(*this);
    // Parented to the view, so the model is destroyed with it.
    source_ = new Source(view);
    view->setModel(source_);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every item is one line of one font: the view measures one item, not all of them.
    view->setUniformItemSizes(true);
    // changing_ silences the current-row moves that Reset, Insert and Remove cause.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view, [this] {
        if (!changing_) RaiseClick();
    });
    QObject::connect(view, &QAbstractItemView::doubleClicked, view, [this] {
        if (auto h = OnDblClick) h();
    });
}
VirtualListBox::~VirtualListBox() {
    // The view goes after this object, with the base: it must not ask the owner for a text then.
    source_->text = nullptr;
}
void VirtualListBox::SetItemSource(std::function<std::string(int)> text) {
    source_->text = std::move(text);
}
void VirtualListBox::ResetItems(int count) {
    changing_ = true;
    source_->Reset(count);
    changing_ = false;
}
void VirtualListBox::ItemsInserted(int index, int count) {
    changing_ = true;
    source_->Insert(index, count);
    changing_ = false;
}
void VirtualListBox::ItemsRemoved(int index, int count) {
    changing_ = true;
    source_->Remove(index, count);
    changing_ = false;
}
// No flag here: dataChanged does not move the current row.
void VirtualListBox::ItemsChanged(int index, int count) {
    source_->Changed(index, count);
}
int VirtualListBox::ListCount() const {
    return source_->count;
}
std::string VirtualListBox::List(int index) const {
    return InRange(index, source_->count) && source_->text ? source_->text(index) : std::string();
}
int VirtualListBox::ListIndex() const {
    // The row of an invalid index is -1.
    return ViewOf(*this)->currentIndex().row();
}
void VirtualListBox::SetListIndex(int index) {
    SetCurrentRow(ViewOf(*this), index);
}
int VirtualListBox::TopIndex() const {
    return TopRow(ViewOf(*this));
}
void VirtualListBox::SetTopIndex(int index) {
    ScrollRowToTop(ViewOf(*this), index);
}

// ComboBox

ComboBox::ComboBox(NativeWidget* parent, int style)
    : Control(ToNativeWidget(new QComboBox(ToQWidget(parent))), false) {
    SetBackColor(kSystemColourFlag | 5);
    SetForeColor(kSystemColourFlag | 8);
    QComboBox* combo = ComboOf(*this);
    // Only style 2 is not editable; every other style lets the user type.
    SetTypable(combo, style != 2);
    // With NoInsert, Enter does not add the typed text as a new item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Clearing the choice (index -1) raises no Click.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this](int index) {
        if (index >= 0) RaiseClick();
    });
    // The line edit exists only for an editable box. textEdited fires for the user's typing, not
    // for text that code sets.
    if (QLineEdit* edit = combo->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, combo, [this, combo, edit] {
            // Typing leaves the chosen item.
            if (combo->currentIndex() >= 0) {
                const QSignalBlocker block(combo);
                const QString text = edit->text();
                const int caret = edit->cursorPosition();
                // Leaving the item also clears the edit line, so the typed text and the caret are
                // put back; the blocker keeps the combo's signals quiet meanwhile.
                combo->setCurrentIndex(-1);
                edit->setText(text);
                edit->setCursorPosition(caret);
            }
            if (auto h = OnChange) h();
        });
}
ComboBox::~ComboBox() = default;

// The text is saved first because QComboBox chooses the first item put into an empty box; that
// choice is undone and the typed text restored.
void ComboBox::AddItem(const std::string& text, int index) {
    QComboBox* combo = ComboOf(*this);
    const QSignalBlocker block(combo);
    const QString edit = combo->currentText();
    // The same index rule as ListBox::AddItem: an index outside 0 to count appends.
    combo->insertItem(InRange(index, combo->count() + 1) ? index : combo->count(), ToQString(text));
    // The first item is not chosen by being added.
    if (combo->count() == 1) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->setEditText(edit);
    }
}
void ComboBox::RemoveItem(int index) {
    QComboBox* combo = ComboOf(*this);
    const QSignalBlocker block(combo);
    if (InRange(index, combo->count())) combo->removeItem(index);
}
void ComboBox::Clear() {
    QComboBox* combo = ComboOf(*this);
    const QSignalBlocker block(combo);
    combo->clear();
}
int ComboBox::ListCount() const {
    return ComboOf(*this)->count();
}
std::string ComboBox::List(int index) const {
    QComboBox* combo = ComboOf(*this);
    return InRange(index, combo->count()) ? FromQString(combo->itemText(index)) : std::string();
}
int ComboBox::ListIndex() const {
    return ComboOf(*this)->currentIndex();
}
void ComboBox::SetListIndex(int index) {
    QComboBox* combo = ComboOf(*this);
    // Not blocked: moving to a valid index raises Click, while -1 clears the choice without one.
    combo->setCurrentIndex(InRange(index, combo->count()) ? index : -1);
}
long ComboBox::ItemData(int index) const {
    QComboBox* combo = ComboOf(*this);
    return InRange(index, combo->count()) ? combo->itemData(index).toLongLong() : 0;
}
void ComboBox::SetItemData(int index, long data) {
    QComboBox* combo = ComboOf(*this);
    if (InRange(index, combo->count())) combo->setItemData(index, qlonglong(data));
}
std::string ComboBox::Text() const {
    return FromQString(ComboOf(*this)->currentText());
}
bool ComboBox::TextFitsCodePage() const {
    return FitsAnsi(ComboOf(*this)->currentText());
}
// An editable box clears its choice and takes the text with signals blocked, then raises OnChange
// once. A drop-down list chooses the first item whose text matches ignoring case, or clears the
// choice when none does.
void ComboBox::SetText(const std::string& text) {
    QComboBox* combo = ComboOf(*this);
    if (combo->isEditable()) {
        {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(-1);
            combo->setEditText(ToQString(text));
        }
        if (auto h = OnChange) h();
        return;
    }
    combo->setCurrentIndex(combo->findText(ToQString(text), Qt::MatchFixedString));
}
// Copies only whether the box can be typed in.
void ComboBox::CopyDesign(const Control& base) {
    Control::CopyDesign(base);
    if (auto* other = dynamic_cast<const ComboBox*>(&base))
        SetTypable(ComboOf(*this), ComboOf(*other)->isEditable());
}

// FileListBox

FileListBox::FileListBox(NativeWidget* parent) : ListBox(parent) {
    // Reads the program folder with "*.*" at once, so the list is filled before any path is set.
    Refresh();
}
void FileListBox::SetPath(const std::string& path) {
    path_ = path;
    Refresh();
}
void FileListBox::SetPattern(const std::string& pattern) {
    pattern_ = pattern;
    Refresh();
}
std::string FileListBox::FileName() const {
    // With nothing chosen the index is -1, and List gives "" for it.
    return List(ListIndex());
}
// Each ";"-separated pattern is listed in turn, a name that more than one pattern matches is kept
// once, and an empty pattern_ falls back to "*.*".
void FileListBox::Refresh() {
    std::vector<std::string> names;
    std::string patterns = pattern_.empty() ? "*.*" : pattern_;
    for (std::size_t start = 0; start <= patterns.size();) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        for (std::string& name : ListFiles(path_, patterns.substr(start, end - start)))
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
        start = end + 1;
    }
    // Byte-wise, ignoring case: "apple" sorts before "Banana". Names that differ only in case have
    // no fixed order between them, because std::sort is not stable.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    });
    QListWidget* list = ListOf(*this);
    const QSignalBlocker block(list);
    // With signals blocked, clearing drops the current item without a Click, and NewIndex ends at
    // the last name added.
    list->clear();
    for (const std::string& name : names)
        AddItem(name);
}

} // namespace platform
