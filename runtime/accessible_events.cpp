// Accessibility events on their way to the bus while a table takes the focus or a cell's editor
// opens: the hold on a view's own focus event and the quiet of an editor not yet focused.
#include "runtime/accessible_internal.h"

#include <QAbstractItemView>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QTimer>

#include <utility>

namespace rt::detail {

namespace {

// Accessibility events on their way to the bus while a table has the focus or a cell's editor
// opens (see NameCurrentCellOnFocus and QuietUntilFocused): an update handler stands in front of
// the bus only while one of them stands, and hands every other event on unchanged. Neither ends
// by the event loop's turn: a view's stands while it has the focus, an editor's until its focus
// event or its end, so that no event comes past them however events and turns interleave.
struct EventWatch {
    QList<QPointer<QAbstractItemView>> focusedViews;  // their focus events name a cell
    QList<QPointer<QWidget>> openingEditors;          // not yet focused
    QAccessible::UpdateHandler before = nullptr;      // the handler in place before ours
    bool installed = false;
};

EventWatch& Watch() {
    static EventWatch watch;
    return watch;
}

void OnEvent(QAccessibleEvent* event);

// Hands an event on as if no handler of ours stood in between.
void HandOn(QAccessibleEvent* event) {
    if (Watch().before) {
        Watch().before(event);
        return;
    }
    // To the bus: Qt's own way, with ours out of it meanwhile.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(OnEvent);
}

void StandDownWhenIdle() {
    EventWatch& w = Watch();
    w.focusedViews.removeIf([](const QPointer<QAbstractItemView>& v) { return !v || !v->hasFocus(); });
    w.openingEditors.removeAll(nullptr);
    if (!w.installed || !w.focusedViews.isEmpty() || !w.openingEditors.isEmpty()) return;
    // Another handler put in front of ours meanwhile stays where it is.
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(w.before);
    if (current != OnEvent) QAccessible::installUpdateHandler(current);
    w.before = nullptr;
    w.installed = false;
}

void StandBy() {
    EventWatch& w = Watch();
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(OnEvent);
    if (!w.installed || current != OnEvent) w.before = current;
    w.installed = true;
}

// The focus event of `view` naming its current cell (none: the view itself), if it still has the
// focus, handed on past the watch.
void TellFocusedCell(QAbstractItemView* view) {
    if (!view->hasFocus()) return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    const QModelIndex current = view->currentIndex();
    if (cells && current.isValid() && current.parent() == view->rootIndex())
        focus.setChild(table->indexOfChild(cells->cellAt(current.row(), current.column())));
    TellChangedNamesNow();
    if (Watch().installed) HandOn(&focus);
    else QAccessible::updateAccessibility(&focus);
}

// TellFocusedCell once no callback runs: a committed edit's callback (which may change other cells
// of the row, and waits for the board) runs first, so that what is read is what the table shows.
// While a callback runs (a popup of it may be open a long while) it is looked at again now and
// then, not at every turn of the event loop.
void TellFocusedCellAfterCallbacks(const QPointer<QAbstractItemView>& view) {
    if (!view) return;
    auto again = [view] { TellFocusedCellAfterCallbacks(view); };
    if (HoldingCallbacks()) HoldCallback(again);
    else if (UserInputHeld()) QTimer::singleShot(50, view.data(), again);
    else TellFocusedCell(view.data());
}

// What an editor being filled tells of its text and value before it is shown and focused: a
// screen reader handling it once the editor has the focus takes the editor for the focus
// without saying it, and the focus event that follows for nothing new.
bool IsTextOrValueEvent(QAccessible::Event type) {
    switch (type) {
    case QAccessible::TextCaretMoved: case QAccessible::TextInserted: case QAccessible::TextRemoved:
    case QAccessible::TextUpdated: case QAccessible::TextSelectionChanged: case QAccessible::TextAttributeChanged:
    case QAccessible::ValueChanged: case QAccessible::NameChanged:
        return true;
    default:
        return false;
    }
}

void OnEvent(QAccessibleEvent* event) {
    EventWatch& w = Watch();
    QObject* object = event->object();
    auto* widget = object && object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
    // An opening editor's own events: its text and value ones dropped until it has the focus.
    for (qsizetype k = 0; k < w.openingEditors.size(); ++k) {
        QWidget* editor = w.openingEditors.at(k);
        if (!editor || !widget || (widget != editor && !editor->isAncestorOf(widget))) continue;
        if (event->type() == QAccessible::Focus) {
            w.openingEditors.removeAt(k);
            break;
        }
        if (IsTextOrValueEvent(event->type())) return;
    }
    // A focus event naming the whole of a view that has the focus (Qt tells one as the focus
    // comes, after other events on the way in Qt 6.11) is held back, and the view tells of its
    // current cell instead once the events already waiting and the callbacks they start have run.
    if (event->type() == QAccessible::Focus && event->child() < 0 && widget) {
        for (const QPointer<QAbstractItemView>& view : std::as_const(w.focusedViews))
            if (view.data() == widget && view->hasFocus()) {
                QMetaObject::invokeMethod(
                    view.data(), [view] { TellFocusedCellAfterCallbacks(view); }, Qt::QueuedConnection);
                return;
            }
    }
    if (event->type() == QAccessible::Focus) TellChangedNamesNow();
    HandOn(event);
    StandDownWhenIdle();
}

}  // namespace

void NameCurrentCellOnFocus(QAbstractItemView* view) {
    if (!view) return;
    if (!Watch().focusedViews.contains(view)) Watch().focusedViews.append(view);
    StandBy();
}

void FocusLeftView(QAbstractItemView* view) {
    Watch().focusedViews.removeAll(view);
    StandDownWhenIdle();
}

void QuietUntilFocused(QWidget* editor) {
    if (!editor) return;
    Watch().openingEditors.append(editor);
    StandBy();
}

}  // namespace rt::detail
