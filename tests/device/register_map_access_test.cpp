// The register maps of Jorb and Pykc as a screen reader meets them while editing, on the emulated
// board: the focus events when the focus enters the table and after a committed edit, the
// names of the cell editors and of the blank rows, and where the table's children stand as the
// bus answers a tool that asks by child index.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QDir>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "panels/MNRegMap_pan.h"
#include "panels/cfgMapJorb_Pan.h"
#include "runtime/testing.h"
#include "tests/device/device_test_support.h"
#include "tests/support/event_wait.h"

namespace {

using namespace ui::AudioCodec_pan;

// An accessibility event as a screen reader would be told of it: its kind, the object it names
// (a cell: the cell's interface), that object's name when it was sent, and the name then of a
// cell watched beside it.
struct Told {
    QAccessible::Event type;
    QObject* object;
    int child;
    QAccessibleInterface* named;
    QString name;
    QString watchedName;
};

std::vector<Told>* told = nullptr;
QAccessibleInterface* watched = nullptr;

void Record(QAccessibleEvent* e) {
    if (!told) return;  // a handler chained to this one after its test
    QAccessibleInterface* named = e->accessibleInterface();
    told->push_back({e->type(), e->object(), e->child(), named, named ? named->text(QAccessible::Name) : QString(),
                     watched ? watched->text(QAccessible::Name) : QString()});
}

// What a screen reader keeps of the names it has read (Orca reads a table's row from what it
// kept): a name read is kept, and a name change told of an object (which carries the new name)
// renews it. Every name change told is recorded with the name it carried.
struct Renamed {
    QAccessibleInterface* named;
    QString name;
    size_t toldBefore;  // events told before it (see Record)
};
std::map<QAccessibleInterface*, QString>* kept = nullptr;
std::vector<Renamed>* renamed = nullptr;

void Renew(QAccessibleEvent* e) {
    if (!renamed || e->type() != QAccessible::NameChanged) return;
    QAccessibleInterface* named = e->accessibleInterface();
    const QString name = named ? named->text(QAccessible::Name) : QString();
    renamed->push_back({named, name, told ? told->size() : 0});
    if (named) (*kept)[named] = name;
}

// Whether a screen reader takes the event for what the object holds: its focus, or a change of
// its value, text or name. Other events (Qt 6.11 tells of a new editor's parent) say nothing of it.
bool TellsOfValue(QAccessible::Event type) {
    switch (type) {
    case QAccessible::Focus: case QAccessible::ValueChanged: case QAccessible::NameChanged:
    case QAccessible::TextInserted: case QAccessible::TextRemoved: case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved: case QAccessible::TextSelectionChanged:
        return true;
    default:
        return false;
    }
}

class RegisterMapAccessTest : public devicetest::DeviceFixture {
protected:
    std::vector<Told> events;
    bool qtTells = false;  // Qt tells the handler of focus changes and editors' values itself
    QAccessible::UpdateHandler handlerBefore = nullptr;

    // The events a screen reader is told, recorded. Qt tells of each focus change just after the
    // widget had its focus-in event, and a cell's editor tells of its value or text as it is
    // filled, before it has the focus; the test platform has no screen reader, so Qt sends none
    // of these itself: they are sent here as Qt sends them.
    // Qt 6.11 tells the handler of these events itself, on any platform: then none is sent here,
    // or the view would be told of twice and out of Qt's order.
    void Listen(QWidget* owner) {
        told = &events;
        handlerBefore = QAccessible::installUpdateHandler(Record);
        owner->setFocus(Qt::OtherFocusReason);
        QWidget* next = owner->nextInFocusChain();
        while (next != owner && !((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()))
            next = next->nextInFocusChain();
        next->setFocus(Qt::TabFocusReason);
        qtTells = std::any_of(events.begin(), events.end(),
                              [&](const Told& t) { return t.type == QAccessible::Focus && t.object == next; });
        rt::ProcessSystemEvents();
        events.clear();
        QObject::connect(qApp, &QApplication::focusChanged, owner, [this](QWidget*, QWidget* now) {
            if (!now || qtTells) return;
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(now)) {
                QAccessibleValueChangeEvent filled(spin, spin->text());
                SendAsQt(&filled);
            } else if (auto* entry = qobject_cast<QLineEdit*>(now)) {
                QAccessibleTextInsertEvent filled(entry, 0, entry->text());
                SendAsQt(&filled);
            }
            QAccessibleEvent focus(now, QAccessible::Focus);
            SendAsQt(&focus);
        });
    }
    void TearDown() override {
        if (kept) {
            rt::testing::WatchAccessibility(nullptr);
            kept = nullptr;
            renamed = nullptr;
        }
        if (told) {
            QAccessible::installUpdateHandler(handlerBefore);
            told = nullptr;
            watched = nullptr;
        }
        DeviceFixture::TearDown();
    }
    // An event as Qt sends it while a screen reader listens: to the handler in place (the test
    // platform has no screen reader, so Qt sends none itself).
    static void SendAsQt(QAccessibleEvent* e) {
        QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
        QAccessible::installUpdateHandler(handler);
        if (handler) handler(e);
    }

    // Qt tells of a table's move of its current cell (just before this slot runs) while a screen
    // reader listens; where it told none (the test platform has no screen reader) it is sent here
    // as Qt sends it.
    void TellMovesAsQt(QTableView* view) {
        QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view, [this, view](const QModelIndex& current) {
            if (!current.isValid() || !view->hasFocus()) return;
            QAccessibleInterface* map = QAccessible::queryAccessibleInterface(view);
            const int child = map->indexOfChild(map->tableInterface()->cellAt(current.row(), current.column()));
            if (!events.empty() && events.back().type == QAccessible::Focus && events.back().object == view &&
                events.back().child == child)
                return;
            QAccessibleEvent moved(view, QAccessible::Focus);
            moved.setChild(child);
            SendAsQt(&moved);
        });
    }

    // The map's table on its page in front, the window active.
    QTableView* ShowMap(int menu, int* panel, int control) {
        Choose(menu);
        QWidget* window = rt::testing::PanelWindow(PHandlePanel);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(testsupport::EventLoopUntil([&] { return QApplication::activeWindow() == window; }));
        rt::EasyTab_SetAttribute(PHandlePanel, tabCtrl, rt::ATTR_EASY_TAB_ACTIVE_PANEL, *panel);
        rt::ProcessSystemEvents();
        return qobject_cast<QTableView*>(rt::testing::ControlWidget(*panel, control));
    }

    static void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text), release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }

    // The last focus event told from `from` on, or null.
    const Told* LastFocus(size_t from) const {
        const Told* last = nullptr;
        for (size_t k = from; k < events.size(); ++k)
            if (events[k].type == QAccessible::Focus) last = &events[k];
        return last;
    }
    // Waits for the last focus event from `from` on to name a cell of `view`.
    const Told* FocusedCellTold(QTableView* view, size_t from) {
        auto named = [&] {
            const Told* f = LastFocus(from);
            return f && f->object == view && f->child >= 0 ? f : nullptr;
        };
        EXPECT_TRUE(testsupport::EventLoopUntil([&] { return named() != nullptr; }));
        return named();
    }
    // Whether a focus event told of the whole view from `from` on.
    bool ToldTheWholeView(QTableView* view, size_t from) const {
        for (size_t k = from; k < events.size(); ++k)
            if (events[k].type == QAccessible::Focus && events[k].object == view && events[k].child < 0) return true;
        return false;
    }
};

// On entering the table by Tab and Shift+Tab, and after Return commits a bit cell and "Hex Val",
// a screen reader is told of the focused cell (its place and its value as committed, with the
// rest of the row already redrawn), never of the whole table. An open editor carries its cell's
// name, and what it tells of its value before it has the focus is not passed on.
TEST_F(RegisterMapAccessTest, FocusNamesTheCellOnEnteringTheMapAndAfterACommitAndEditorsCarryTheCellsName) {
    QTableView* view = ShowMap(MENUBAR_DEVICE_StereoJorb, &PHandleSTRegMap, ui::cfgMapJorb_Pan::CFGMAPJorb_REGTABLE);
    ASSERT_NE(view, nullptr);
    Listen(view);
    QAccessibleInterface* map = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = map->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 12);
    auto cellAt = [&](const Told* f) { return f && f->named ? f->named->tableCellInterface() : nullptr; };

    // Tab and Shift+Tab into the table, from the control before it and the one after it.
    view->setCurrentIndex(view->model()->index(4, 4));  // "Audio_Interface", "Bit 6"
    view->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(view->hasFocus());
    for (auto [key, modifiers] : {std::pair{Qt::Key_Backtab, Qt::ShiftModifier}, std::pair{Qt::Key_Tab, Qt::NoModifier}}) {
        SCOPED_TRACE("key " + std::to_string(key));
        Key(view, key == Qt::Key_Tab ? Qt::Key_Backtab : Qt::Key_Tab, key == Qt::Key_Tab ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_FALSE(view->hasFocus());
        const size_t from = events.size();
        Key(QApplication::focusWidget(), key, modifiers);
        ASSERT_TRUE(view->hasFocus());
        const Told* focus = FocusedCellTold(view, from);
        ASSERT_NE(cellAt(focus), nullptr);
        EXPECT_EQ(cellAt(focus)->rowIndex(), 4);
        EXPECT_EQ(cellAt(focus)->columnIndex(), 4);
        EXPECT_EQ(focus->name, "1");
        EXPECT_FALSE(ToldTheWholeView(view, from));
    }

    // A bit cell: its editor opened with F2, its value stepped down, Return. The row's "Hex Val"
    // shows the new value by the time the focus comes back to the cell.
    watched = table->cellAt(4, 11);
    ASSERT_EQ(watched->text(QAccessible::Name), "050");
    size_t from = events.size();
    Key(view, Qt::Key_F2);
    auto* spin = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(spin)->text(QAccessible::Name), "Audio_Interface, Bit 6");
    // The editor's first word is its focus: its value as it was filled goes no further.
    ASSERT_NE(LastFocus(from), nullptr);
    EXPECT_EQ(LastFocus(from)->object, spin);
    for (size_t k = from; k < events.size(); ++k)
        if (events[k].object == spin && TellsOfValue(events[k].type)) {
            EXPECT_EQ(events[k].type, QAccessible::Focus);
            break;
        }
    Key(spin, Qt::Key_Down);
    from = events.size();
    Key(spin, Qt::Key_Return);
    const Told* focus = FocusedCellTold(view, from);
    ASSERT_NE(cellAt(focus), nullptr);
    EXPECT_EQ(cellAt(focus)->rowIndex(), 4);
    EXPECT_EQ(cellAt(focus)->columnIndex(), 4);
    EXPECT_EQ(focus->name, "0");
    EXPECT_EQ(focus->watchedName, "010");
    EXPECT_FALSE(ToldTheWholeView(view, from));
    EXPECT_EQ(board->CodecRegister(4), 0x010);

    // "Hex Val": F2, "41", Return.
    view->setCurrentIndex(view->model()->index(4, 11));
    from = events.size();
    Key(view, Qt::Key_F2);
    auto* entry = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(entry)->text(QAccessible::Name), "Audio_Interface, Hex Val");
    for (size_t k = from; k < events.size(); ++k)
        if (events[k].object == entry && TellsOfValue(events[k].type)) {
            EXPECT_EQ(events[k].type, QAccessible::Focus);
            break;
        }
    Key(entry, Qt::Key_4, Qt::NoModifier, "4");
    Key(entry, Qt::Key_1, Qt::NoModifier, "1");
    from = events.size();
    Key(entry, Qt::Key_Return);
    focus = FocusedCellTold(view, from);
    ASSERT_NE(cellAt(focus), nullptr);
    EXPECT_EQ(cellAt(focus)->rowIndex(), 4);
    EXPECT_EQ(cellAt(focus)->columnIndex(), 11);
    EXPECT_EQ(focus->name, "041");
    EXPECT_FALSE(ToldTheWholeView(view, from));
    EXPECT_EQ(board->CodecRegister(4), 0x041);
}

// What a tool asking by child index is answered, for every child of Jorb's and Pykc's maps (and
// past them), in the one numbering the table gives its children: the corner 0, the column
// headers, then each row as its header and its cells. A cell gives its row and column, spanning
// one each; a header the row or column it heads and -1; the rest -1; never an error, and
// nothing for Qt's adaptor to answer. Pykc's blank rows say they hold no register.
TEST_F(RegisterMapAccessTest, TableCallsAnswerEveryChildInTheTablesOwnNumbering) {
    struct Adaptor : QDBusVirtualObject {
        int got = 0;
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return ++got, true; }
    };
    auto* adaptor = new Adaptor;
    QDBusVirtualObject* guard = rt::testing::NewBusGuard(adaptor);
    QDBusServer server(QStringLiteral("unix:tmpdir=") + QDir::tempPath());
    ASSERT_TRUE(server.isConnected());
    bool served = false;
    QObject::connect(&server, &QDBusServer::newConnection, &server, [&](QDBusConnection program) {
        served = program.registerVirtualObject(QStringLiteral("/org/a11y/atspi/accessible"), guard, QDBusConnection::SubPath);
    });
    const QDBusConnection tool = QDBusConnection::connectToPeer(server.address(), QStringLiteral("tool"));
    ASSERT_TRUE(tool.isConnected());
    ASSERT_TRUE(testsupport::EventLoopUntil([&] { return served; }));

    struct Map {
        const char* name;
        int menu;
        int* panel;
        int control;
        int rows, blankFrom;  // blankFrom: the first blank row, 0-based (rows: none)
    };
    for (const Map& m : {Map{"Jorb", MENUBAR_DEVICE_StereoJorb, &PHandleSTRegMap, ui::cfgMapJorb_Pan::CFGMAPJorb_REGTABLE, 70, 70},
                         Map{"Pykc", MENUBAR_DEVICE_Mono, &PHandleMNRegMap, ui::MNRegMap_pan::MNREGMAP_REGTABLE, 56, 51}}) {
        SCOPED_TRACE(m.name);
        QTableView* view = ShowMap(m.menu, m.panel, m.control);
        ASSERT_NE(view, nullptr);
        view->setCurrentIndex(view->model()->index(3, 5));
        view->selectionModel()->select(view->currentIndex(), QItemSelectionModel::ClearAndSelect);
        QAccessibleInterface* map = QAccessible::queryAccessibleInterface(view);
        const int rows = map->tableInterface()->rowCount(), columns = map->tableInterface()->columnCount(), stride = columns + 1;
        ASSERT_EQ(rows, m.rows);
        ASSERT_EQ(map->childCount(), (rows + 1) * stride);
        for (int r = 0; r < rows; ++r) {
            const QList<QAccessibleInterface*> header = map->tableInterface()->cellAt(r, 0)->tableCellInterface()->rowHeaderCells();
            ASSERT_EQ(header.size(), 1);
            if (r >= m.blankFrom) EXPECT_EQ(header[0]->text(QAccessible::Name), "No register") << "row " << r;
            else EXPECT_NE(header[0]->text(QAccessible::Name), "") << "row " << r;
        }

        const QString path = QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(map));
        auto ask = [&](const char* member, int index) {
            QDBusMessage call = QDBusMessage::createMethodCall(QString(), path, QStringLiteral("org.a11y.atspi.Table"), member);
            call.setArguments({index});
            return tool.asyncCall(call, 5000);
        };
        struct Asked {
            int index;
            QDBusPendingCall row, column, extents;
        };
        std::vector<Asked> asked;
        for (int index = -1; index <= map->childCount() + 1; ++index)
            asked.push_back({index, ask("GetRowAtIndex", index), ask("GetColumnAtIndex", index), ask("GetRowColumnExtentsAtIndex", index)});
        ASSERT_TRUE(testsupport::EventLoopUntil(
            [&] { return asked.back().extents.isFinished() && asked.back().row.isFinished() && asked.back().column.isFinished(); }, 20000));
        int wrong = 0;
        for (const Asked& a : asked) {
            // Where the index stands in the table's numbering.
            const bool child = a.index >= 0 && a.index < map->childCount();
            const int row = child ? a.index / stride - 1 : -1, column = child ? a.index % stride - 1 : -1;
            const bool cell = row >= 0 && column >= 0;
            const bool selected = cell && view->selectionModel()->isSelected(view->model()->index(row, column));
            const QVariantList want{cell, cell || column < 0 ? row : -1, cell || row < 0 ? column : -1, cell ? 1 : 0, cell ? 1 : 0, selected};
            const QDBusMessage r = a.row.reply(), c = a.column.reply(), e = a.extents.reply();
            const QVariantList got{e.arguments().value(0), e.arguments().value(1), e.arguments().value(2), e.arguments().value(3),
                                   e.arguments().value(4), e.arguments().value(5)};
            if (r.type() != QDBusMessage::ReplyMessage || c.type() != QDBusMessage::ReplyMessage || e.type() != QDBusMessage::ReplyMessage ||
                r.arguments().value(0) != want[1] || c.arguments().value(0) != want[2] || got != want) {
                if (++wrong <= 5)
                    ADD_FAILURE() << "child " << a.index << ": row " << r.arguments().value(0).toString().toStdString() << " "
                                  << r.errorMessage().toStdString() << ", column " << c.arguments().value(0).toString().toStdString()
                                  << ", extents " << QVariant(got).toStringList().join(' ').toStdString() << " "
                                  << e.errorMessage().toStdString() << "; wanted " << QVariant(want).toStringList().join(' ').toStdString();
            }
            // The cell at an index is the child at that index.
            if (cell && map->child(a.index) != map->tableInterface()->cellAt(row, column)) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "of " << asked.size() << " indexes";
        EXPECT_EQ(adaptor->got, 0);
    }
    QDBusConnection::disconnectFromPeer(QStringLiteral("tool"));
    delete adaptor;
}

// The text of every cell a screen reader has read stays what the cell shows, and what the chip
// holds: each cell whose text changes tells its new text, whatever changes it (a committed bit or
// "Hex Val" redrawing the rest of its row, the refresh after the map's own "Write" and after "Read
// All and Update "), and only such cells tell anything.
TEST_F(RegisterMapAccessTest, EveryCellWhoseTextChangesTellsItsNewTextAndOnlySuch) {
    using namespace ui::cfgMapJorb_Pan;
    QTableView* view = ShowMap(MENUBAR_DEVICE_StereoJorb, &PHandleSTRegMap, CFGMAPJorb_REGTABLE);
    ASSERT_NE(view, nullptr);
    // The page in front, as the tab control tells it when the user brings it there.
    TabCallBack(PHandlePanel, tabCtrl, rt::EVENT_ACTIVE_TAB_CHANGE, nullptr, PHandleSTRegMap, 0);
    Listen(view);
    std::map<QAccessibleInterface*, QString> read;
    std::vector<Renamed> changes;
    kept = &read;
    renamed = &changes;
    rt::testing::WatchAccessibility(Renew);
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(view)->tableInterface();
    ASSERT_NE(table, nullptr);
    const int rows = table->rowCount(), hexVal = 11, bit0 = 10, bit8 = 2;
    ASSERT_EQ(table->columnCount(), 12);
    auto name = [&](int row, int column) { return table->cellAt(row, column)->text(QAccessible::Name); };
    int r6 = -1;
    for (int r = 0; r < rows; ++r)
        if (name(r, 1) == "6") r6 = r;
    ASSERT_GE(r6, 0);

    // The tool reads every row (as Orca does, moving through the table).
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < table->columnCount(); ++c) read[table->cellAt(r, c)] = name(r, c);
    // What the map shows of each register row, by the chip: the bits and "Hex Val".
    auto ChipRow = [&](int row) {
        const int reg = name(row, 1).toInt();
        const unsigned v = board->CodecRegister(reg);
        std::vector<QString> want(table->columnCount());
        for (int c = bit8; c <= bit0; ++c) want[c] = QString::number((v >> (bit0 - c)) & 1u);
        want[hexVal] = QStringLiteral("%1").arg(v, 3, 16, QLatin1Char('0')).toUpper();
        return want;
    };
    // Every kept text of the register rows is what the chip holds, and only cells whose text
    // changed since `before` were told of. The tool hears of the changes as the event loop turns.
    auto CheckAgainstChip = [&](const std::map<QAccessibleInterface*, QString>& before, size_t from) {
        EXPECT_TRUE(testsupport::EventLoopUntil([&] {
            return std::all_of(read.begin(), read.end(), [](const auto& r) { return r.second == r.first->text(QAccessible::Name); });
        }));
        int stale = 0;
        for (int r = 0; r < rows; ++r) {
            if (name(r, 0).isEmpty()) continue;
            const std::vector<QString> want = ChipRow(r);
            for (int c = bit8; c < table->columnCount(); ++c)
                if (read[table->cellAt(r, c)] != want[c] && ++stale <= 5)
                    ADD_FAILURE() << "row " << r << " column " << c << " read \"" << read[table->cellAt(r, c)].toStdString()
                                  << "\", the chip holds \"" << want[c].toStdString() << "\"";
        }
        EXPECT_EQ(stale, 0);
        int needless = 0;
        for (size_t k = from; k < changes.size(); ++k) {
            auto was = before.find(changes[k].named);
            if ((was == before.end() || was->second == changes[k].named->text(QAccessible::Name)) && ++needless <= 5)
                ADD_FAILURE() << "told of a cell whose text did not change: \"" << changes[k].name.toStdString() << "\"";
        }
        EXPECT_EQ(needless, 0);
    };

    // Bit 0 of R6 set to 1, committed; then "Hex Val" set to 0, committed.
    auto before = read;
    size_t from = changes.size();
    const unsigned was = board->CodecRegister(6);
    view->setCurrentIndex(view->model()->index(r6, bit0));
    view->setFocus(Qt::MouseFocusReason);
    Key(view, Qt::Key_F2);
    auto* spin = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget());
    ASSERT_NE(spin, nullptr);
    spin->selectAll();
    Key(spin, Qt::Key_1, Qt::NoModifier, "1");
    Key(spin, Qt::Key_Return);
    ASSERT_TRUE(testsupport::EventLoopUntil([&] { return board->CodecRegister(6) == (was | 1u); }));
    // The row's new texts are told before the focus comes back to the cell, which makes a screen
    // reader read the row.
    auto ToldBeforeTheFocus = [&](const Told* focus) {
        ASSERT_NE(focus, nullptr);
        const size_t at = static_cast<size_t>(focus - events.data());
        for (size_t k = from; k < changes.size(); ++k) EXPECT_LE(changes[k].toldBefore, at) << changes[k].name.toStdString();
    };
    ToldBeforeTheFocus(FocusedCellTold(view, 0));
    CheckAgainstChip(before, from);
    EXPECT_EQ(read[table->cellAt(r6, hexVal)], ChipRow(r6)[hexVal]);

    before = read;
    from = changes.size();
    view->setCurrentIndex(view->model()->index(r6, hexVal));
    const size_t focusFrom = events.size();
    Key(view, Qt::Key_F2);
    auto* entry = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(entry, nullptr);
    Key(entry, Qt::Key_0, Qt::NoModifier, "0");
    Key(entry, Qt::Key_Return);
    ASSERT_TRUE(testsupport::EventLoopUntil([&] { return board->CodecRegister(6) == 0; }));
    ToldBeforeTheFocus(FocusedCellTold(view, focusFrom));
    EXPECT_EQ(Reports().back(), (devicetest::Report{0xD4, 0x00, 0x02, 0x0C, 0x00}));
    CheckAgainstChip(before, from);
    EXPECT_EQ(read[table->cellAt(r6, bit0)], "0");
    EXPECT_GT(changes.size(), from + 1);  // "Hex Val" and bit 0 at least

    // The map's own "Write" (R6 = 0x0A5), then the refresh tick.
    before = read;
    from = changes.size();
    rt::SetCtrlVal(PHandleSTRegMap, CFGMAPJorb_NACSTRegAddr, 6);
    rt::SetCtrlVal(PHandleSTRegMap, CFGMAPJorb_NACSTRegVal, 0x0A5);
    Press(PHandleSTRegMap, CFGMAPJorb_BACSTRegWrite);
    Tick(PANEL_STTIMER);
    ASSERT_EQ(board->CodecRegister(6), 0x0A5);
    // The user moves up to R5 and back at once: the row's new texts are told before either move.
    TellMovesAsQt(view);
    view->setFocus(Qt::MouseFocusReason);
    const size_t movesFrom = events.size();
    Key(view, Qt::Key_Up);
    Key(view, Qt::Key_Down);
    ASSERT_NE(FocusedCellTold(view, movesFrom), nullptr);
    for (size_t k = movesFrom; k < events.size(); ++k)
        if (events[k].type == QAccessible::Focus && events[k].object == view) {
            ToldBeforeTheFocus(&events[k]);
            break;
        }
    CheckAgainstChip(before, from);
    EXPECT_EQ(read[table->cellAt(r6, hexVal)], "0A5");

    // The chip changed behind the program (R6 and R9), then "Read All and Update " and the tick.
    before = read;
    from = changes.size();
    board->SetCodecRegister(6, 0x15A);
    board->SetCodecRegister(9, 0x003);
    Press(PHandleSTRegMap, CFGMAPJorb_STReadAll);
    Tick(PANEL_STTIMER);
    CheckAgainstChip(before, from);
    EXPECT_EQ(read[table->cellAt(r6, hexVal)], "15A");
}

// Qt tells of a table taking the focus once the focus change is made, after the program has
// heard of it; the event loop may turn between the two (a handler of the focus change that waits
// or reads what is pending). The table is still said by its current cell, never as a whole, and
// the moves that follow (Ctrl+End, PageUp, Ctrl+Home, PageDown) each name the cell they reach.
TEST_F(RegisterMapAccessTest, TheFocusNamesTheCellHoweverTheEventLoopTurnsAsItComesAndOnEachMove) {
    QTableView* view = ShowMap(MENUBAR_DEVICE_StereoJorb, &PHandleSTRegMap, ui::cfgMapJorb_Pan::CFGMAPJorb_REGTABLE);
    ASSERT_NE(view, nullptr);
    // Connected before the test's stand-in for Qt (Listen), so that it runs first.
    int turned = 0;
    QObject::connect(qApp, &QApplication::focusChanged, view, [&](QWidget*, QWidget* now) {
        if (now != view) return;
        ++turned;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    });
    Listen(view);
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(view)->tableInterface();
    ASSERT_NE(table, nullptr);
    auto cellAt = [&](const Told* f) { return f && f->named ? f->named->tableCellInterface() : nullptr; };

    view->setCurrentIndex(view->model()->index(4, 4));
    view->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(view->hasFocus());
    for (auto [key, modifiers] : {std::pair{Qt::Key_Backtab, Qt::ShiftModifier}, std::pair{Qt::Key_Tab, Qt::NoModifier}}) {
        SCOPED_TRACE("key " + std::to_string(key));
        Key(view, key == Qt::Key_Tab ? Qt::Key_Backtab : Qt::Key_Tab, key == Qt::Key_Tab ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_FALSE(view->hasFocus());
        const size_t from = events.size();
        const int turnedBefore = turned;
        Key(QApplication::focusWidget(), key, modifiers);
        ASSERT_TRUE(view->hasFocus());
        EXPECT_GT(turned, turnedBefore);
        const Told* focus = FocusedCellTold(view, from);
        ASSERT_NE(cellAt(focus), nullptr);
        EXPECT_EQ(cellAt(focus)->rowIndex(), 4);
        EXPECT_EQ(cellAt(focus)->columnIndex(), 4);
        EXPECT_EQ(focus->name, "1");
        // Whatever waited in the event loop has run: nothing more is told of the view as a whole.
        ASSERT_TRUE(testsupport::EventLoopUntil([&] { return events.size() > from; }));
        rt::ProcessSystemEvents();
        EXPECT_FALSE(ToldTheWholeView(view, from));
    }

    // Moves within the table: each tells the cell it reaches, with what it shows.
    TellMovesAsQt(view);
    const int rows = table->rowCount();
    struct Move {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Move& m : {Move{Qt::Key_End, Qt::ControlModifier}, Move{Qt::Key_PageUp, Qt::NoModifier},
                          Move{Qt::Key_Home, Qt::ControlModifier}, Move{Qt::Key_PageDown, Qt::NoModifier},
                          Move{Qt::Key_End, Qt::ControlModifier}, Move{Qt::Key_PageUp, Qt::NoModifier}}) {
        SCOPED_TRACE("move " + std::to_string(m.key));
        const QModelIndex before = view->currentIndex();
        const size_t from = events.size();
        Key(view, m.key, m.modifiers);
        const QModelIndex now = view->currentIndex();
        ASSERT_NE(now, before);
        if (m.key == Qt::Key_End) {
            EXPECT_EQ(now.row(), rows - 1);
        }
        const Told* focus = FocusedCellTold(view, from);
        ASSERT_NE(cellAt(focus), nullptr);
        EXPECT_EQ(cellAt(focus)->rowIndex(), now.row());
        EXPECT_EQ(cellAt(focus)->columnIndex(), now.column());
        EXPECT_EQ(focus->name, now.data(Qt::DisplayRole).toString());
        rt::ProcessSystemEvents();
        EXPECT_FALSE(ToldTheWholeView(view, from));
    }
}

// Choosing the Pykc after the Pykd lays the same table out anew (no rows for the EQ registers,
// blank rows at the end): every row label and cell a screen reader has read tells its new text.
TEST_F(RegisterMapAccessTest, ANewLayoutOfTheRowsTellsEveryLabelAndCellItChanges) {
    using namespace ui::MNRegMap_pan;
    QTableView* view = ShowMap(MENUBAR_DEVICE_MonoPykd, &PHandleMNRegMap, MNREGMAP_REGTABLE);
    ASSERT_NE(view, nullptr);
    std::map<QAccessibleInterface*, QString> read;
    std::vector<Renamed> changes;
    kept = &read;
    renamed = &changes;
    rt::testing::WatchAccessibility(Renew);
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(view)->tableInterface();
    ASSERT_NE(table, nullptr);
    auto header = [&](int row) { return table->cellAt(row, 0)->tableCellInterface()->rowHeaderCells().value(0); };
    auto readAll = [&] {
        for (int r = 0; r < table->rowCount(); ++r) {
            read[header(r)] = header(r)->text(QAccessible::Name);
            for (int c = 0; c < table->columnCount(); ++c) read[table->cellAt(r, c)] = table->cellAt(r, c)->text(QAccessible::Name);
        }
    };
    readAll();
    ASSERT_EQ(read[header(13)], "EQ1L");

    for (int menu : {MENUBAR_DEVICE_Mono, MENUBAR_DEVICE_MonoPykd}) {
        SCOPED_TRACE(menu);
        const size_t from = changes.size();
        ASSERT_EQ(ShowMap(menu, &PHandleMNRegMap, MNREGMAP_REGTABLE), view);
        // The tool hears of the changes as the event loop turns.
        EXPECT_TRUE(testsupport::EventLoopUntil([&] {
            return std::all_of(read.begin(), read.end(), [](const auto& r) { return r.second == r.first->text(QAccessible::Name); });
        }));
        int stale = 0;
        for (int r = 0; r < table->rowCount(); ++r) {
            if (read[header(r)] != header(r)->text(QAccessible::Name) && ++stale <= 5)
                ADD_FAILURE() << "row " << r << " label read \"" << read[header(r)].toStdString() << "\", shown \""
                              << header(r)->text(QAccessible::Name).toStdString() << "\"";
            for (int c = 0; c < table->columnCount(); ++c)
                if (read[table->cellAt(r, c)] != table->cellAt(r, c)->text(QAccessible::Name) && ++stale <= 5)
                    ADD_FAILURE() << "row " << r << " column " << c << " read \"" << read[table->cellAt(r, c)].toStdString() << "\"";
        }
        EXPECT_EQ(stale, 0);
        EXPECT_GT(changes.size(), from);
    }
    EXPECT_EQ(read[header(13)], "EQ1L");
    EXPECT_EQ(read[header(55)], "Out_Tie-Off_M");
}

}  // namespace
