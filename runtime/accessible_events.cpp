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

// Accessibility events on their way to the bus while a table takes the focus or a cell's editor
// opens (see NameCurrentCellOnFocus and QuietUntilFocused): an update handler stands in front of
// the bus only while one of them waits, and hands every other event on unchanged.
struct EventWatch {
    QPointer<QAbstractItemView> viewTakingFocus;  // its next event is its own focus event
    QList<QPointer<QWidget>> openingEditors;      // not yet focused
    QAccessible::UpdateHandler before = nullptr;  // the handler in place before ours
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

// The focus event of `view` naming its current cell (none: the view itself), if it still has the
// focus, told through `handler` (none: Qt's own way).
void TellFocusedCell(QAbstractItemView* view, QAccessible::UpdateHandler handler) {
    if (!view->hasFocus()) return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    const QModelIndex current = view->currentIndex();
    if (cells && current.isValid() && current.parent() == view->rootIndex())
        focus.setChild(table->indexOfChild(cells->cellAt(current.row(), current.column())));
    if (handler) handler(&focus);
    else QAccessible::updateAccessibility(&focus);
}

// TellFocusedCell once no callback runs: a committed edit's callback (which may change other cells
// of the row, and waits for the board) runs first, so that what is read is what the table shows.
// While a callback runs (a popup of it may be open a long while) it is looked at again now and
// then, not at every turn of the event loop.
void TellFocusedCellAfterCallbacks(const QPointer<QAbstractItemView>& view, QAccessible::UpdateHandler handler) {
    if (!view) return;
    auto again = [view, handler] { TellFocusedCellAfterCallbacks(view, handler); };
    if (HoldingCallbacks()) HoldCallback(again);
    else if (UserInputHeld()) QTimer::singleShot(50, view.data(), again);
    else TellFocusedCell(view.data(), handler);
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

void StandDownWhenIdle() {
    EventWatch& w = Watch();
    w.openingEditors.removeAll(nullptr);
    if (!w.installed || w.viewTakingFocus || !w.openingEditors.isEmpty()) return;
    QAccessible::installUpdateHandler(w.before);
    w.before = nullptr;
    w.installed = false;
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
    // The focus event of a view that took the focus, naming the whole view, is held back (other
    // events may come first: Qt 6.11 tells of a view's state and its editors' parents on the
    // way), and the view tells of its current cell instead once the events already waiting and
    // the callbacks they start have run.
    if (w.viewTakingFocus && event->type() == QAccessible::Focus && widget == w.viewTakingFocus.data() &&
        event->child() < 0) {
        const QPointer<QAbstractItemView> view = std::exchange(w.viewTakingFocus, nullptr);
        QMetaObject::invokeMethod(
            view.data(), [view, handler = w.before] { TellFocusedCellAfterCallbacks(view, handler); }, Qt::QueuedConnection);
        StandDownWhenIdle();
        return;
    }
    HandOn(event);
    StandDownWhenIdle();
}

void StandBy() {
    EventWatch& w = Watch();
    if (!w.installed) {
        w.before = QAccessible::installUpdateHandler(OnEvent);
        w.installed = true;
    }
    // What waits for an event that never comes (the focus moved on at once, an editor never
    // focused) stops waiting once the event loop runs again.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            Watch().viewTakingFocus = nullptr;
            Watch().openingEditors.clear();
            StandDownWhenIdle();
        },
        Qt::QueuedConnection);
}

}  // namespace

void NameCurrentCellOnFocus(QAbstractItemView* view) {
    if (!view) return;
    Watch().viewTakingFocus = view;
    StandBy();
}

void QuietUntilFocused(QWidget* editor) {
    if (!editor) return;
    Watch().openingEditors.append(editor);
    StandBy();
}

}  // namespace rt::detail
