// A closed ring as a screen reader and an assistive tool meet it on the emulated board: what each
// key tells of the value the ring now shows, the item a tool reads as chosen, and an item chosen
// through the tool, which writes what the pointer's choice of it writes.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>

#include <string>
#include <vector>

#include "panels/cfgDACJorb_pan.h"
#include "runtime/testing.h"
#include "tests/device/device_test_support.h"
#include "tests/support/event_wait.h"

namespace {

using namespace modeltest;
namespace dac = ui::cfgDACJorb_pan;

// What the run-time told assistive technology: the kind, the object, the child named and that
// child's name as it was when told, and the value a value change carried.
struct Told {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString childName;
    QString value;
};
std::vector<Told> told;

void Record(QAccessibleEvent* e) {
    Told t{e->type(), e->object(), e->child(), {}, {}};
    if (e->child() >= 0)
        if (QAccessibleInterface* named = e->accessibleInterface()) t.childName = named->text(QAccessible::Name);
    if (e->type() == QAccessible::ValueChanged) t.value = static_cast<QAccessibleValueChangeEvent*>(e)->value().toString();
    told.push_back(t);
}

class RingAccessTest : public devicetest::DeviceFixture {
protected:
    void TearDown() override {
        rt::testing::WatchAccessibility(before_);
        DeviceFixture::TearDown();
    }

    // Jorb's DAC page shown in the active window, and one of its rings.
    QComboBox* ShowRing(int control) {
        Choose(MENUBAR_DEVICE_StereoJorb);
        QWidget* window = rt::testing::PanelWindow(PHandlePanel);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(testsupport::EventLoopUntil([&] { return QApplication::activeWindow() == window; }));
        rt::EasyTab_SetAttribute(PHandlePanel, tabCtrl, rt::ATTR_EASY_TAB_ACTIVE_PANEL, PHandleSTDAC);
        rt::ProcessSystemEvents();
        return qobject_cast<QComboBox*>(rt::testing::ControlWidget(PHandleSTDAC, control));
    }
    void Watch() {
        told.clear();
        before_ = rt::testing::WatchAccessibility(Record);
    }
    static void Key(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier), release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    // The pointer's choice of a row: the list opened, a click on the row.
    static void Click(QComboBox* ring, int row) {
        ring->showPopup();
        QAbstractItemView* list = ring->view();
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &e);
        }
        rt::ProcessSystemEvents();
    }
    // The item a tool reads as the ring's chosen one: the selection's item where Qt offers a
    // selection, and in any case the one child in the selected state. Empty when they disagree.
    static QString Chosen(QAccessibleInterface* ring) {
        QStringList selected;
        for (int k = 0; k < ring->childCount(); ++k)
            if (ring->child(k)->state().selected) selected << ring->child(k)->text(QAccessible::Name);
        if (selected.size() != 1) return {};
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        QAccessibleSelectionInterface* selection = ring->selectionInterface();
        if (!selection || selection->selectedItemCount() != 1 || !selection->selectedItem(0)) return {};
        if (selection->selectedItem(0)->text(QAccessible::Name) != selected[0]) return {};
        if (!selection->isSelected(selection->selectedItem(0))) return {};
#endif
        return selected[0];
    }
    // Chooses the item at `row` through the tool: the selection where Qt offers one, else the
    // item's action. Returns whether the tool's call was accepted.
    static bool ChooseThroughTool(QAccessibleInterface* ring, int row) {
        QAccessibleInterface* item = ring->child(row);
        if (!item) return false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        return ring->selectionInterface() && ring->selectionInterface()->select(item);
#else
        QAccessibleActionInterface* actions = item->actionInterface();
        if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) return false;
        actions->doAction(QAccessibleActionInterface::pressAction());
        return true;
#endif
    }

private:
    rt::testing::AccessibilityWatch before_ = nullptr;
};

// Each key that moves through the items of a closed ring with the focus tells the value the ring
// now shows, and a key that finds no item further on tells it again: a screen reader that hears
// of the change reads it from what the ring tells (where Qt offers no selection of items, the
// item shown is told as the focus, named by its value), and a tool reads the same item as chosen.
TEST_F(RingAccessTest, EveryKeyOnAClosedRingTellsTheValueItNowShowsAndAToolReadsItAsChosen) {
    QComboBox* ring = ShowRing(dac::CFGDAC_RWL);
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->count(), 4);  // "16 Bits" ... "32 Bits"
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(ring);
    ASSERT_EQ(a->role(), QAccessible::ComboBox);
    const QString name = a->text(QAccessible::Name);
    ring->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(ring->hasFocus());
    Key(ring, Qt::Key_Home);
    rt::ProcessSystemEvents();
    ASSERT_EQ(a->text(QAccessible::Value), "16 Bits");
    Watch();
    const struct {
        int key;
        const char* shown;
    } steps[] = {{Qt::Key_Down, "20 Bits"},     {Qt::Key_Down, "24 Bits"},   {Qt::Key_Up, "20 Bits"},
                 {Qt::Key_PageDown, "24 Bits"}, {Qt::Key_PageUp, "20 Bits"}, {Qt::Key_End, "32 Bits"},
                 {Qt::Key_End, "32 Bits"},      {Qt::Key_Down, "32 Bits"},   {Qt::Key_Home, "16 Bits"},
                 {Qt::Key_Up, "16 Bits"}};
    for (const auto& step : steps) {
        SCOPED_TRACE("key " + std::to_string(step.key) + " to " + step.shown);
        const size_t from = told.size();
        Key(ring, step.key);
        rt::ProcessSystemEvents();  // the change runs its course (the callback writes the chip)
        EXPECT_EQ(a->text(QAccessible::Value), step.shown);
        EXPECT_EQ(Chosen(a), step.shown);
        EXPECT_EQ(a->text(QAccessible::Name), name);
        std::vector<QString> values;
        std::vector<std::pair<int, QString>> focus;
        for (size_t k = from; k < told.size(); ++k) {
            if (told[k].object != ring) continue;
            if (told[k].type == QAccessible::ValueChanged) values.push_back(told[k].value);
            if (told[k].type == QAccessible::Focus) focus.emplace_back(told[k].child, told[k].childName);
        }
        EXPECT_EQ(values, std::vector<QString>{step.shown});
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        // The item shown told as the focus; a key that leaves the user on the item told last tells
        // the ring's own focus, which a screen reader says with the ring's value.
        ASSERT_EQ(focus.size(), 1u);
        if (focus[0].first >= 0) {
            EXPECT_EQ(focus[0].second, step.shown);
            EXPECT_EQ(focus[0].first, ring->currentIndex());
        } else {
            EXPECT_EQ(std::string(step.shown), std::string(steps[&step - steps - 1].shown));
        }
#else
        EXPECT_TRUE(focus.empty());  // the selection holds the item shown
#endif
    }
    // The chip took each step: the word length field (register 4, bits 5-6) holds "16 Bits".
    EXPECT_EQ((CFG_REG[4] >> 5) & 3u, 0u);
    EXPECT_EQ(board->CodecRegister(4), CFG_REG[4]);

    // The list open: its own items take the keys and tell themselves; the ring tells no focus.
    ring->showPopup();
    rt::ProcessSystemEvents();
    told.clear();
    ring->setCurrentIndex(2);
    rt::ProcessSystemEvents();
    for (const Told& t : told) EXPECT_FALSE(t.object == ring && t.type == QAccessible::Focus);
    ring->hidePopup();
}

// An item chosen through the tool is the user's choice: once the tool's call has returned it
// writes what the pointer's choice of the same item writes; it is refused, writing nothing, under
// a popup and while the ring is dimmed, as a click would be.
TEST_F(RingAccessTest, AnItemChosenThroughTheToolWritesWhatThePointersChoiceWrites) {
    QComboBox* ring = ShowRing(dac::CFGDAC_RFMT);
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->count(), 4);  // "Right Justified" ... "DSP/PCM Mode"
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(ring);
    int start = 0;
    rt::GetCtrlIndex(PHandleSTDAC, dac::CFGDAC_RFMT, &start);  // the ring's own row: not QComboBox's before first use
    const int other = (start + 2) % 4;
    const uint32_t startRegister = CFG_REG[4];

    Forget();
    Click(ring, other);
    const std::vector<devicetest::Report> byPointer = Reports();
    const uint32_t pointerRegister = CFG_REG[4];
    ASSERT_FALSE(byPointer.empty());
    ASSERT_NE(pointerRegister, startRegister);
    EXPECT_EQ(Chosen(a), ring->itemText(other));

    Click(ring, start);
    ASSERT_EQ(CFG_REG[4], startRegister);
    ASSERT_EQ(Chosen(a), ring->itemText(start));
    Forget();
    ASSERT_TRUE(ChooseThroughTool(a, other));
    EXPECT_TRUE(Received().empty()) << "the choice ran inside the tool's call";
    rt::ProcessSystemEvents();
    EXPECT_EQ(Reports(), byPointer);
    EXPECT_EQ(CFG_REG[4], pointerRegister);
    EXPECT_EQ(board->CodecRegister(4), pointerRegister);
    EXPECT_EQ(Chosen(a), ring->itemText(other));
    EXPECT_EQ(a->text(QAccessible::Value), ring->itemText(other));

    // Under a popup: refused, and nothing follows once it has gone.
    Forget();
    {
        QMessageBox popup(QMessageBox::Warning, "Warning -- Operation aborted", "The board did not answer.", QMessageBox::Ok,
                          rt::testing::PanelWindow(PHandlePanel));
        popup.setWindowModality(Qt::ApplicationModal);
        popup.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &popup);
        EXPECT_FALSE(ChooseThroughTool(a, start));
        rt::ProcessSystemEvents();
        popup.hide();
    }
    rt::ProcessSystemEvents();
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(Chosen(a), ring->itemText(other));

    // Dimmed: refused.
    rt::SetCtrlAttribute(PHandleSTDAC, dac::CFGDAC_RFMT, rt::ATTR_DIMMED, 1);
    EXPECT_FALSE(ChooseThroughTool(a, start));
    rt::ProcessSystemEvents();
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(Chosen(a), ring->itemText(other));
}

}  // namespace
