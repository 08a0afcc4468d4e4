// Lists and tables as assistive technology sees them: their cells, and a table's header cells.
#include "runtime/accessible_internal.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

namespace rt::detail {

namespace {

// A list or table (a list box, a table, a ring's open list): its cells as children, row by row,
// and on the table interface. A cell, row or column asked for out of range (-1 included) is
// answered as none: not selected, no extent, no text. The bus reads the cell it asks for without
// checking for none (IsSelected, GetRowExtentAt ...), so a cell asked for out of range is one
// that stands for no cell rather than a null one, as Qt's own interface gives.
// A table's children are numbered as its view numbers them in the focus and selection events it
// sends: the corner first, then the column headers, then each row as its row header followed by
// its cells; so the cell at (row, column) is child (row + 1) * (columns + 1) + column + 1, and a
// screen reader told of a focused cell reads that cell, with its headers.
class ItemViewAccessible;

// 1 for a table, whose first row and column of children are its headers; 0 for a list.
int Headed(const QAbstractItemView* view) { return qobject_cast<const QTableView*>(view) ? 1 : 0; }

// The columns of `view` as assistive technology counts them: a list shows its first only.
int ShownColumns(const QAbstractItemView* view) {
    const QAbstractItemModel* m = view->model();
    if (!m) return 0;
    const int columns = std::max(0, m->columnCount(view->rootIndex()));
    return qobject_cast<const QListView*>(view) ? std::min(1, columns) : columns;
}

// The child index of the cell at `row`, `column` of `view` (-1: the header row or column).
int ChildIndex(const QAbstractItemView* view, int row, int column) {
    const int headed = Headed(view);
    return (row + headed) * (ShownColumns(view) + headed) + column + headed;
}

// A node of an item view with no children of its own (a cell, a header cell): its window and
// parent are the view's.
template <class View>
class ViewLeafAccessible : public QAccessibleInterface {
public:
    explicit ViewLeafAccessible(View* view) : view_(view) {}
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QPointer<View> view_;
};

// A table's header cell: the label of a column (a column header) or of a row (a row header), or
// the corner where the two headers meet (section -1). It is read, not acted on. Its name is the
// text the header gives assistive technology where it gives one (a row whose label shows nothing
// may still say what it is), else the label shown.
class HeaderAccessible : public ViewLeafAccessible<QTableView> {
public:
    HeaderAccessible(QTableView* view, Qt::Orientation orientation, int section)
        : ViewLeafAccessible(view), orientation_(orientation), section_(section) {}

    bool isValid() const override { return view_ && view_->model() && section_ < Sections(); }
    QString text(QAccessible::Text t) const override {
        if (section_ < 0 || !isValid()) return {};
        if (t == QAccessible::Name) {
            const QString read = view_->model()->headerData(section_, orientation_, Qt::AccessibleTextRole).toString();
            return read.isEmpty() ? view_->model()->headerData(section_, orientation_, Qt::DisplayRole).toString() : read;
        }
        if (t == QAccessible::Description) return view_->model()->headerData(section_, orientation_, Qt::ToolTipRole).toString();
        return {};
    }
    QRect rect() const override {
        QHeaderView* header = Header();
        if (section_ < 0 || !isValid() || !header || !header->isVisible() || header->isSectionHidden(section_)) return {};
        const int at = header->sectionViewportPosition(section_), size = header->sectionSize(section_);
        const QRect r = orientation_ == Qt::Horizontal ? QRect(at, 0, size, header->viewport()->height())
                                                       : QRect(0, at, header->viewport()->width(), size);
        return {header->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override {
        if (section_ < 0) return QAccessible::Pane;
        return orientation_ == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        QHeaderView* header = Header();
        if (!isValid() || !header) {
            s.invisible = true;
            return s;
        }
        const bool shown = view_->isVisible() && header->isVisible() && (section_ < 0 || !header->isSectionHidden(section_));
        s.invisible = !shown;
        s.disabled = !view_->isEnabled();
        if (shown && section_ >= 0) {
            const int at = header->sectionViewportPosition(section_), size = header->sectionSize(section_);
            const int length = orientation_ == Qt::Horizontal ? header->viewport()->width() : header->viewport()->height();
            s.offscreen = at + size <= 0 || at >= length;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType) override { return nullptr; }

private:
    QHeaderView* Header() const {
        if (!view_) return nullptr;
        return orientation_ == Qt::Horizontal ? view_->horizontalHeader() : view_->verticalHeader();
    }
    int Sections() const {
        QAbstractItemModel* m = view_->model();
        return orientation_ == Qt::Horizontal ? m->columnCount(view_->rootIndex()) : m->rowCount(view_->rootIndex());
    }

    Qt::Orientation orientation_;
    int section_;
};

// One cell, by its row and column: its text as its name, selected and checked as the view shows
// it; pressed it becomes the current one, toggled its check mark changes, as a click does.
class CellAccessible : public ViewLeafAccessible<QAbstractItemView>, public QAccessibleTableCellInterface, public QAccessibleActionInterface {
public:
    CellAccessible(QAbstractItemView* view, int row, int column) : ViewLeafAccessible(view), row_(row), column_(column) {}

    bool isValid() const override { return Index().isValid(); }
    QString text(QAccessible::Text t) const override {
        const QModelIndex index = Index();
        if (!index.isValid()) return {};
        if (t == QAccessible::Name) {
            const QString read = index.data(Qt::AccessibleTextRole).toString();
            return read.isEmpty() ? index.data(Qt::DisplayRole).toString() : read;
        }
        if (t == QAccessible::Description) {
            const QString read = index.data(Qt::AccessibleDescriptionRole).toString();
            return read.isEmpty() ? index.data(Qt::ToolTipRole).toString() : read;
        }
        return {};
    }
    QRect rect() const override {
        const QModelIndex index = Index();
        if (!index.isValid()) return {};
        const QRect r = view_->visualRect(index);
        return r.isValid() ? QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size()) : QRect();
    }
    QAccessible::Role role() const override {
        return qobject_cast<const QListView*>(view_.data()) ? QAccessible::ListItem : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const QModelIndex index = Index();
        if (!index.isValid()) {
            s.invisible = true;
            return s;
        }
        const Qt::ItemFlags flags = index.flags();
        s.selectable = (flags & Qt::ItemIsSelectable) && view_->selectionMode() != QAbstractItemView::NoSelection;
        s.selected = view_->selectionModel() && view_->selectionModel()->isSelected(index);
        s.focusable = true;
        s.focused = view_->hasFocus() && view_->currentIndex() == index;
        s.disabled = !(flags & Qt::ItemIsEnabled) || !view_->isEnabled();
        s.invisible = !view_->isVisible();
        s.offscreen = !view_->viewport()->rect().intersects(view_->visualRect(index));
        if (flags & Qt::ItemIsUserCheckable) {
            s.checkable = true;
            const QVariant check = index.data(Qt::CheckStateRole);
            s.checked = check.isValid() && check.toInt() == Qt::Checked;
        }
        s.editable = (flags & Qt::ItemIsEditable) && view_->editTriggers() != QAbstractItemView::NoEditTriggers;
        s.busy = UserInputHeld();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // Cell interface: no cell out of range has a place, an extent or a selection.
    bool isSelected() const override { return state().selected; }
    // A table's cell has its column's header and its row's header; a list's none.
    QList<QAccessibleInterface*> columnHeaderCells() const override { return HeaderCells(Qt::Horizontal); }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return HeaderCells(Qt::Vertical); }
    int columnIndex() const override { return isValid() ? column_ : -1; }
    int rowIndex() const override { return isValid() ? row_ : -1; }
    int columnExtent() const override { return isValid() ? 1 : 0; }
    int rowExtent() const override { return isValid() ? 1 : 0; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override {
        const QModelIndex index = Index();
        if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled) || !Changeable(view_)) return {};
        QStringList names{pressAction()};
        if (index.flags() & Qt::ItemIsUserCheckable) names << toggleAction();
        return names;
    }
    void doAction(const QString& action) override {
        if (!actionNames().contains(action)) return;
        const bool toggle = action == toggleAction();
        AfterTheCall(view_, [view = view_, row = row_, column = column_, toggle] {
            QAbstractItemModel* model = view ? view->model() : nullptr;
            const QModelIndex index = model ? model->index(row, column, view->rootIndex()) : QModelIndex();
            if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled)) return;
            if (!toggle) {
                view->setCurrentIndex(index);
                return;
            }
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QModelIndex Index() const {
        if (!view_ || !view_->model() || row_ < 0 || column_ < 0) return {};
        return view_->model()->index(row_, column_, view_->rootIndex());
    }
    QList<QAccessibleInterface*> HeaderCells(Qt::Orientation orientation) const;

    int row_, column_;
};

class ItemViewAccessible : public QAccessibleWidget, public OwnInterface, public QAccessibleTableInterface {
public:
    explicit ItemViewAccessible(QAbstractItemView* view)
        : QAccessibleWidget(view, qobject_cast<QListView*>(view) ? QAccessible::List : QAccessible::Table) {}
    ~ItemViewAccessible() override {
        for (QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
        for (QAccessible::Id id : std::as_const(headers_)) QAccessible::deleteAccessibleInterface(id);
    }
    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }
    QTableView* TableView() const { return qobject_cast<QTableView*>(view()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            const QModelIndex current = view()->currentIndex();
            return current.isValid() ? current.data(Qt::DisplayRole).toString() : QString();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const auto mode = view()->selectionMode();
        s.multiSelectable = mode == QAbstractItemView::MultiSelection;
        s.extSelectable = mode == QAbstractItemView::ExtendedSelection || mode == QAbstractItemView::ContiguousSelection;
        s.busy = UserInputHeld();
        // A list whose current item has the focus hands it to that item: a screen reader looking
        // for the focused one among the list and its items finds the item, not the list.
        if (!TableView() && s.focused && focusChild()) s.focused = false;
        return s;
    }
    // The current cell, or none.
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view()->currentIndex();
        if (!current.isValid() || current.parent() != view()->rootIndex() || current.row() >= rowCount() ||
            current.column() >= columnCount())
            return nullptr;
        return Cell(current.row(), current.column());
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The cells row by row, a table's with its header cells (see above); the view's scroll bars
    // and header widgets are not read as its children.
    int childCount() const override { return (rowCount() + Headed()) * Stride(); }
    QAccessibleInterface* child(int index) const override {
        const int stride = Stride();
        if (index < 0 || stride <= 0 || index >= childCount()) return nullptr;
        const int row = index / stride - Headed(), column = index % stride - Headed();
        if (row < 0) return Header(Qt::Horizontal, column);  // the corner at column -1
        if (column < 0) return Header(Qt::Vertical, row);
        return Cell(row, column);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        for (auto it = cells_.constBegin(); it != cells_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child) {
                const auto [row, column] = it.key();
                return row >= 0 && row < rowCount() && column < columnCount() ? IndexOf(row, column) : -1;
            }
        for (auto it = headers_.constBegin(); it != headers_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child) {
                const auto [orientation, section] = it.key();
                if (section < 0) return 0;
                if (orientation == Qt::Horizontal) return section < columnCount() ? IndexOf(-1, section) : -1;
                return section < rowCount() ? IndexOf(section, -1) : -1;
            }
        return -1;
    }
    // The header cell of a table's column or row (-1: the corner); none for a list.
    QAccessibleInterface* Header(Qt::Orientation orientation, int section) const {
        QTableView* t = TableView();
        if (!t) return nullptr;
        if (section < 0) orientation = Qt::Horizontal;  // one corner, whichever way it is asked for
        const std::pair<Qt::Orientation, int> key(orientation, std::max(section, -1));
        auto it = headers_.constFind(key);
        if (it != headers_.constEnd())
            if (QAccessibleInterface* i = QAccessible::accessibleInterface(*it)) return i;
        auto* header = new HeaderAccessible(t, key.first, key.second);
        headers_.insert(key, QAccessible::registerAccessibleInterface(header));
        return header;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() && index.parent() == view()->rootIndex() ? Cell(index.row(), index.column()) : nullptr;
    }

    // Table interface.
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return Cell(-1, -1);
        return Cell(row, column);
    }
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override {
        if (column < 0 || column >= columnCount() || !view()->model()) return {};
        return view()->model()->headerData(column, Qt::Horizontal).toString();
    }
    QString rowDescription(int row) const override {
        if (row < 0 || row >= rowCount() || !view()->model() || qobject_cast<QListView*>(view())) return {};
        return view()->model()->headerData(row, Qt::Vertical).toString();
    }
    int columnCount() const override { return ShownColumns(view()); }
    int rowCount() const override {
        QAbstractItemModel* m = view()->model();
        return m ? std::max(0, m->rowCount(view()->rootIndex())) : 0;
    }
    int selectedCellCount() const override { return static_cast<int>(SelectedIndexes().size()); }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& i : SelectedIndexes()) cells << Cell(i.row(), i.column());
        return cells;
    }
    QList<int> selectedColumns() const override {
        QList<int> columns;
        if (QItemSelectionModel* s = view()->selectionModel())
            for (const QModelIndex& i : s->selectedColumns()) columns << i.column();
        return columns;
    }
    QList<int> selectedRows() const override {
        QList<int> rows;
        if (QItemSelectionModel* s = view()->selectionModel())
            for (const QModelIndex& i : s->selectedRows()) rows << i.row();
        return rows;
    }
    bool isColumnSelected(int column) const override {
        QItemSelectionModel* s = view()->selectionModel();
        return s && column >= 0 && column < columnCount() && s->isColumnSelected(column, view()->rootIndex());
    }
    bool isRowSelected(int row) const override {
        QItemSelectionModel* s = view()->selectionModel();
        return s && row >= 0 && row < rowCount() && s->isRowSelected(row, view()->rootIndex());
    }
    // Where the child at `index` stands (see ChildPlace), in the numbering of child().
    ChildPlace PlaceOf(int index) const {
        ChildPlace place;
        const int stride = Stride();
        if (index < 0 || stride <= 0 || index >= childCount()) return place;
        const int row = index / stride - Headed(), column = index % stride - Headed();
        if (row >= 0 && column >= 0) {
            place.cell = true;
            place.row = row;
            place.column = column;
            place.rowExtent = place.columnExtent = 1;
            QItemSelectionModel* s = view()->selectionModel();
            place.selected = s && s->isSelected(view()->model()->index(row, column, view()->rootIndex()));
        } else if (row >= 0) {
            place.row = row;  // a row header
        } else if (column >= 0) {
            place.column = column;  // a column header
        }
        return place;
    }

    // Whether the interface of the cell at `row`, `column` (-1: a header) was made: a tool has
    // read only what it asked for.
    bool Made(int row, int column) const {
        const QAccessible::Id id = row >= 0 && column >= 0 ? cells_.value({row, column})
                                   : row >= 0              ? headers_.value({Qt::Vertical, row})
                                                           : headers_.value({Qt::Horizontal, column});
        return id != 0 && QAccessible::accessibleInterface(id) != nullptr;
    }

    // Selecting from the tool is choosing a cell: its press action does it, as a click does.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    int Headed() const { return detail::Headed(view()); }
    // Children in each row of children.
    int Stride() const { return columnCount() + Headed(); }
    int IndexOf(int row, int column) const { return ChildIndex(view(), row, column); }
    QModelIndexList SelectedIndexes() const {
        QModelIndexList shown;
        if (QItemSelectionModel* s = view()->selectionModel())
            for (const QModelIndex& i : s->selectedIndexes())
                if (i.parent() == view()->rootIndex() && i.row() < rowCount() && i.column() < columnCount()) shown << i;
        return shown;
    }
    // The interface of the cell at `row`, `column` (-1, -1: the one that stands for no cell),
    // made when first asked for and kept.
    QAccessibleInterface* Cell(int row, int column) const {
        const std::pair<int, int> key(row, column);
        auto it = cells_.constFind(key);
        if (it != cells_.constEnd())
            if (QAccessibleInterface* i = QAccessible::accessibleInterface(*it)) return i;
        auto* cell = new CellAccessible(view(), row, column);
        cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    mutable QMap<std::pair<int, int>, QAccessible::Id> cells_;
    mutable QMap<std::pair<Qt::Orientation, int>, QAccessible::Id> headers_;
};

QList<QAccessibleInterface*> CellAccessible::HeaderCells(Qt::Orientation orientation) const {
    auto* view = dynamic_cast<ItemViewAccessible*>(parent());
    QAccessibleInterface* header = view && isValid() ? view->Header(orientation, orientation == Qt::Horizontal ? column_ : row_) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

}  // namespace

QAccessibleInterface* NewItemViewAccessible(QAbstractItemView* view) { return new ItemViewAccessible(view); }

namespace {

// Cells whose new name is still to be told, in the order they changed.
struct Renamed {
    QPointer<QAbstractItemView> view;
    int row, column;
};

QList<Renamed>& PendingNames() {
    static QList<Renamed> pending;
    return pending;
}

// The cells of PendingNames, each once.
std::set<std::tuple<const QAbstractItemView*, int, int>>& PendingCells() {
    static std::set<std::tuple<const QAbstractItemView*, int, int>> cells;
    return cells;
}

// Names told in one turn of the event loop at most: each costs the bus a signal, and a refresh
// that changed every cell a tool has read (a read of every register) would otherwise hold the
// window for several frames.
constexpr qsizetype kNamesPerTurn = 96;

void TellPendingNames(qsizetype most) {
    QList<Renamed>& pending = PendingNames();
    qsizetype told = 0;
    while (!pending.isEmpty() && told < most) {
        const Renamed r = pending.takeFirst();
        PendingCells().erase({r.view.data(), r.row, r.column});
        if (!r.view || !r.view->model()) continue;
        const int rows = r.view->model()->rowCount(r.view->rootIndex()), columns = ShownColumns(r.view);
        if (r.row >= rows || r.column >= columns) continue;  // gone with a new layout
        QAccessibleEvent changed(r.view.data(), QAccessible::NameChanged);
        changed.setChild(ChildIndex(r.view, r.row, r.column));
        TellAssistiveTechnology(changed);
        ++told;
    }
}

void TellPendingNamesNextTurn() {
    QTimer::singleShot(0, qApp, [] {
        TellPendingNames(kNamesPerTurn);
        if (!PendingNames().isEmpty()) TellPendingNamesNextTurn();
    });
}

}  // namespace

void TellTextChanged(QAbstractItemView* view, int row, int column) {
    if (!view || !view->model() || row < -1 || column < -1 || (row < 0 && column < 0)) return;
    if (!Headed(view) && (row < 0 || column < 0)) return;  // a list has no headers
    // A cell no tool has asked for has no name kept anywhere: nothing is told of it, so that a
    // table filled or rebuilt sends no flood of events nobody needs.
    auto* own = dynamic_cast<ItemViewAccessible*>(QAccessible::queryAccessibleInterface(view));
    if (!own || !own->Made(row, column)) return;
    // Told from the next turn of the event loop on, a few at a time, but before any focus event.
    QList<Renamed>& pending = PendingNames();
    if (!PendingCells().insert({view, row, column}).second) return;
    if (pending.isEmpty()) TellPendingNamesNextTurn();
    pending.append({view, row, column});
}

void TellChangedNamesNow() { TellPendingNames(PendingNames().size()); }

std::optional<ChildPlace> PlaceOfChild(QAccessibleInterface* view, int index) {
    auto* own = dynamic_cast<ItemViewAccessible*>(view);
    if (!own || !own->isValid()) return std::nullopt;
    return own->PlaceOf(index);
}

}  // namespace rt::detail
