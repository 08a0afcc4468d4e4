// Loading panels from panel resources: what is built, and the errors a bad resource gives.
#include "fixture.h"
#include "tests/support/event_wait.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusServer>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QVersionNumber>

#include <limits>
#include <optional>
#include <tuple>
#include <vector>

using namespace fixture;

namespace {

class Loading : public RuntimeTest {};

// The text ranges a GetBoundedRanges reply lists: start, end and text of each.
using Ranges = std::vector<std::tuple<int, int, QString>>;
Ranges RangesOf(const QDBusArgument& list) {
    Ranges ranges;
    list.beginArray();
    while (!list.atEnd()) {
        int start = 0, end = 0;
        QString piece;
        QDBusVariant data;
        list.beginStructure();
        list >> start >> end >> piece >> data;
        list.endStructure();
        ranges.emplace_back(start, end, piece);
    }
    list.endArray();
    return ranges;
}

// Shows Qt's own file dialog at `at` on the screen with "myset" in its file name entry, and gives
// that entry (none when the dialog did not come there).
QLineEdit* ShowNamingMyset(QFileDialog& files, QPoint at) {
    files.setOption(QFileDialog::DontUseNativeDialog, true);
    files.show();
    files.move(at);
    auto* fileName = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!testsupport::EventLoopUntil([&] { return files.pos() == at; }) || !fileName) return nullptr;
    fileName->setText(QStringLiteral("myset"));
    return fileName;
}

std::string With(const std::string& controls) {
    return R"({"file": "bad.uir", "panels": [ {"resource": 1, "constant": "P", "width": 100, "height": 100,
              "controls": [ )" + controls + R"( ] } ] })";
}

// A tool and the program as two peers of a bus: the program's side is the run-time's guard in
// front of an adaptor that only counts what reaches it.
class PeerBus {
public:
    struct Adaptor : QDBusVirtualObject {
        QList<QDBusMessage> got;
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage& m, const QDBusConnection&) override {
            got << m;
            return true;
        }
    };

    PeerBus() : adaptor_(new Adaptor), guard_(rt::testing::NewBusGuard(adaptor_)), server_(QStringLiteral("unix:tmpdir=") + QDir::tempPath()) {
        QObject::connect(&server_, &QDBusServer::newConnection, &server_, [this](QDBusConnection program) {
            served_ = program.registerVirtualObject(QStringLiteral("/org/a11y/atspi/accessible"), guard_, QDBusConnection::SubPath);
        });
        tool_ = QDBusConnection::connectToPeer(server_.address(), QStringLiteral("peer tool"));
    }
    ~PeerBus() {
        QDBusConnection::disconnectFromPeer(QStringLiteral("peer tool"));
        delete adaptor_;
    }
    ::testing::AssertionResult Ready() { return testsupport::EventLoopUntil([this] { return served_ && tool_.isConnected(); }); }
    static QString PathOf(QAccessibleInterface* object) {
        return QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(object));
    }
    QDBusPendingCall Send(QAccessibleInterface* object, const QString& interface, const QString& member, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(QString(), PathOf(object), QStringLiteral("org.a11y.atspi.") + interface, member);
        m.setArguments(args);
        return tool_.asyncCall(m, 5000);
    }
    QDBusMessage Ask(QAccessibleInterface* object, const QString& interface, const QString& member, const QVariantList& args) {
        QDBusPendingCall answer = Send(object, interface, member, args);
        EXPECT_TRUE(testsupport::EventLoopUntil([&] { return answer.isFinished(); }, 6000)) << member.toStdString();
        return answer.reply();
    }
    Adaptor* adaptor() const { return adaptor_; }

private:
    Adaptor* adaptor_;
    QDBusVirtualObject* guard_;
    QDBusServer server_;
    QDBusConnection tool_{QString()};
    bool served_ = false;
};

// The four numbers of a box, as the bus gives them in a structure or one by one.
QRect BoxOf(const QDBusMessage& reply) {
    if (reply.arguments().size() == 4)
        return {reply.arguments()[0].toInt(), reply.arguments()[1].toInt(), reply.arguments()[2].toInt(), reply.arguments()[3].toInt()};
    QRect r;
    if (reply.arguments().size() == 1) reply.arguments()[0].value<QDBusArgument>() >> r;
    return r;
}

// The path of the object a reference names.
QString PathIn(const QDBusMessage& reply) {
    if (reply.arguments().size() != 1) return QStringLiteral("no answer");
    const QDBusArgument ref = reply.arguments()[0].value<QDBusArgument>();
    QString service;
    QDBusObjectPath path;
    ref.beginStructure();
    ref >> service >> path;
    ref.endStructure();
    return path.path();
}

}  // namespace

TEST_F(Loading, BuildsEveryControlHiddenUntilDisplayed) {
    int p = rt::LoadPanel(0, kFile, 1);
    ASSERT_GT(p, 0) << rt::LastLoadError();
    QWidget* win = rt::testing::PanelWindow(p);
    ASSERT_NE(win, nullptr);
    EXPECT_FALSE(win->isVisible());
    EXPECT_TRUE(win->isWindow());
    EXPECT_EQ(win->windowTitle(), "Fixture");
    for (int id = APPLY; id <= UNLABELLED; ++id) {
        if (id == TICK) continue;
        EXPECT_NE(W(p, id), nullptr) << "control " << id;
    }
    EXPECT_EQ(rt::DisplayPanel(p), 0);
    EXPECT_TRUE(win->isVisible());
    QWidget* content = rt::testing::PanelContent(p);
    EXPECT_EQ(content->size(), QSize(520, 420));
    // Pixel placement: the canvas sits exactly where the resource puts it, at its size.
    EXPECT_EQ(rt::testing::ControlBox(p, DRAW)->geometry(), QRect(170, 10, 120, 80));
    // A ring's pop-up list is built when it first opens, not when its panel loads, shows or
    // paints, nor when its value or font is set from code or assistive technology reads it:
    // built for every ring of the program it costs a fifth of the memory and doubles start-up.
    const auto rings = content->findChildren<QComboBox*>();
    ASSERT_FALSE(rings.empty());
    EXPECT_EQ(rt::SetCtrlVal(p, MIC, 1), 0);
    EXPECT_EQ(rt::SetCtrlAttribute(p, MIC, rt::ATTR_TEXT_FONT_FIXED, 1), 0);
    win->grab();
    for (QComboBox* ring : rings) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(ring);
        EXPECT_TRUE(iface->state().collapsed);
        EXPECT_FALSE(iface->text(QAccessible::Value).isEmpty());
    }
    for (QComboBox* ring : rings)
        for (QObject* child : ring->children())
            EXPECT_STRNE(child->metaObject()->className(), "QComboBoxPrivateContainer")
                << "ring " << ring->accessibleName().toStdString();
    // Meanwhile a ring looks as a combo box showing its item does, and the keys step from that
    // item.
    auto* rate = qobject_cast<QComboBox*>(W(p, RATE));
    QComboBox plain;
    plain.addItems({"48kHz", "44.1kHz", "32kHz"});
    plain.setCurrentIndex(1);
    plain.setFont(rate->font());
    plain.setPalette(rate->palette());
    plain.resize(rate->size());
    EXPECT_EQ(rate->grab().toImage().convertToFormat(QImage::Format_RGB32),
              plain.grab().toImage().convertToFormat(QImage::Format_RGB32));
    QTest::keyClick(rate, Qt::Key_Down);
    int v = -1;
    EXPECT_EQ(rt::GetCtrlVal(p, RATE, &v), 0);
    EXPECT_EQ(v, 2);
}

TEST_F(Loading, EveryControlCarriesItsLabelOrConstantAsAccessibleName) {
    int p = rt::LoadPanel(0, kFile, 1);
    ASSERT_GT(p, 0);
    EXPECT_EQ(W(p, RATE)->accessibleName(), "Rate");
    EXPECT_EQ(W(p, DRAW)->accessibleName(), "DRAW");
    EXPECT_EQ(W(p, UNLABELLED)->accessibleName(), "UNLABELLED");
    EXPECT_EQ(W(p, CHIP)->accessibleName(), "KorJorb");
    rt::SetCtrlAttribute(p, RATE, rt::ATTR_LABEL_TEXT, "Sample rate");
    EXPECT_EQ(W(p, RATE)->accessibleName(), "Sample rate");
    std::string label;
    rt::GetCtrlAttribute(p, RATE, rt::ATTR_LABEL_TEXT, &label);
    EXPECT_EQ(label, "Sample rate");
}

// Without a label of its own a control is named after the text placed immediately left of it or
// above it, else after its constant; assistive technology finds a ring by that name, not by its
// current item.
TEST_F(Loading, UnlabelledControlsTakeTheTextBesideOrAboveThem) {
    rt::RegisterPanelResource("named.uir", R"({"file": "named.uir", "panels": [ {"resource": 1, "constant": "P",
        "width": 400, "height": 300, "frames": [ { "name": "f", "label": "Frame", "geometry": [200, 150, 190, 140] } ],
        "controls": [
          {"id": 2, "constant": "T_LEFT", "kind": "text_message", "label": "Input gain", "geometry": [10, 10, 80, 20]},
          {"id": 3, "constant": "RING", "kind": "ring", "geometry": [96, 8, 90, 24],
           "items": [ {"label": "-15dB", "value": 0}, {"label": "0dB", "value": 1} ]},
          {"id": 4, "constant": "T_ABOVE", "kind": "text_message", "value": " Boost ", "geometry": [10, 50, 120, 18]},
          {"id": 5, "constant": "NUM", "kind": "numeric", "geometry": [10, 72, 90, 24]},
          {"id": 6, "constant": "FAR", "kind": "text_message", "label": "Far away", "geometry": [300, 10, 90, 20]},
          {"id": 7, "constant": "LONELY", "kind": "slide", "geometry": [10, 200, 150, 30]},
          {"id": 8, "constant": "T_CELL", "kind": "text_message", "label": "Mode", "frame": "f", "row": 0, "col": 0},
          {"id": 9, "constant": "CELL", "kind": "ring_slide", "frame": "f", "row": 0, "col": 1,
           "items": [ {"label": "Music", "value": 0}, {"label": "Speech", "value": 1} ]},
          {"id": 10, "constant": "LABELLED", "kind": "ring", "label": "Own", "geometry": [200, 40, 90, 44],
           "items": [ {"label": "A", "value": 0} ]}
        ] } ] })");
    int p = rt::LoadPanel(0, "named.uir", 1);
    ASSERT_GT(p, 0) << rt::LastLoadError();
    auto name = [&](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    EXPECT_EQ(name(W(p, 3)), "Input gain");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(W(p, 3))->text(QAccessible::Value), "-15dB");
    EXPECT_EQ(name(W(p, 5)), "Boost");
    EXPECT_EQ(name(W(p, 7)->findChild<QSlider*>()), "LONELY");
    EXPECT_EQ(name(W(p, 9)->findChild<QSlider*>()), "Mode");
    EXPECT_EQ(name(W(p, 10)), "Own");
}

// What the bus tells beyond names: a lamp lit or dark, a text message its text, a hexadecimal
// entry the digits it shows, the tab in front selected, the tab area after its window.
TEST_F(Loading, TheBusTellsWhatTheScreenShows) {
    int p = LoadMain();
    auto iface = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
    rt::SetCtrlVal(p, POWER, 1);
    EXPECT_TRUE(iface(W(p, POWER))->state().checked);
    rt::SetCtrlVal(p, POWER, 0);
    EXPECT_FALSE(iface(W(p, POWER))->state().checked);
    rt::SetCtrlVal(p, PROGRESS, 40.0);
    QAccessibleInterface* progress = iface(W(p, PROGRESS));
    EXPECT_EQ(progress->text(QAccessible::Value), "40.0%");
    EXPECT_EQ(progress->valueInterface()->currentValue().toDouble(), 40.0);
    rt::SetCtrlVal(p, CAPTION, "Writing R41");
    EXPECT_EQ(iface(W(p, CAPTION))->text(QAccessible::Name), "Writing R41");
    rt::SetCtrlVal(p, VALUE, 0x1A4);
    QAccessibleInterface* hex = iface(W(p, VALUE));
    EXPECT_EQ(hex->text(QAccessible::Value), "1A4");
    EXPECT_EQ(hex->valueInterface(), nullptr);  // no number read aloud would match the digits
    EXPECT_FALSE(hex->text(QAccessible::Description).contains("1A4"));  // said from the text
    ASSERT_NE(hex->textInterface(), nullptr);  // the digits as text
    EXPECT_EQ(hex->textInterface()->text(0, hex->textInterface()->characterCount()), "1A4");
    EXPECT_EQ(hex->textInterface()->text(-3, 99), "1A4");
    EXPECT_EQ(hex->textInterface()->text(1, 2), "A");
    hex->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(hex->text(QAccessible::Value), "1A4");  // the step is taken after the call returns
    rt::ProcessSystemEvents();
    EXPECT_EQ(hex->text(QAccessible::Value), "1A5");
    EXPECT_EQ(EventCodes(VALUE), (std::vector<int>{rt::EVENT_VAL_CHANGED, rt::EVENT_COMMIT}));

    const int a = rt::LoadPanel(p, kFile, 2), b = rt::LoadPanel(p, kFile, 3);
    ASSERT_EQ(rt::EasyTab_ConvertFromCanvas(p, TABS), TABS);
    ASSERT_EQ(rt::EasyTab_AddPanels(p, TABS, 1, {a, b}), 0);
    rt::EasyTab_SetAttribute(p, TABS, rt::ATTR_EASY_TAB_ACTIVE_PANEL, b);
    QAccessibleInterface* area = iface(W(p, TABS));
    EXPECT_EQ(area->text(QAccessible::Name), "Fixture");
    QAccessibleInterface* bar = nullptr;
    for (int k = 0; k < area->childCount(); ++k)
        if (area->child(k)->role() == QAccessible::PageTabList) bar = area->child(k);
    ASSERT_NE(bar, nullptr);
    std::vector<std::pair<QString, bool>> tabs;
    for (int k = 0; k < bar->childCount(); ++k)
        if (bar->child(k)->role() == QAccessible::PageTab) tabs.emplace_back(bar->child(k)->text(QAccessible::Name), bar->child(k)->state().selected);
    EXPECT_EQ(tabs, (std::vector<std::pair<QString, bool>>{{"Child A", false}, {"Child B", true}}));
    bar->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    rt::ProcessSystemEvents();
    int front = 0;
    rt::EasyTab_GetAttribute(p, TABS, rt::ATTR_EASY_TAB_ACTIVE_PANEL, &front);
    EXPECT_EQ(front, a);
    EXPECT_TRUE(bar->child(0)->state().selected);
}

// What a tool sends over the bus reaches Qt's adaptor through the run-time's guard: a call with
// arguments missing or of other types than the method takes (which the adaptor would read past
// their end) is refused and goes no further; a text range reaches it within the text; the rest
// reaches it as sent.
TEST_F(Loading, TheBusGuardRefusesCallsTheAdaptorCannotReadAndKeepsTextRangesWithinTheText) {
    int p = LoadMain();
    rt::SetCtrlVal(p, VALUE, 0x1A4);
    QAccessibleInterface* hex = QAccessible::queryAccessibleInterface(W(p, VALUE));
    ASSERT_NE(hex->textInterface(), nullptr);
    const QString path = PeerBus::PathOf(hex);
    auto* adaptor = new PeerBus::Adaptor;
    QDBusVirtualObject* guard = rt::testing::NewBusGuard(adaptor);
    const QDBusConnection offline(QStringLiteral("not connected"));
    // What reaches the adaptor when a tool calls `member` of `interface` with `args` (nullopt:
    // nothing), the guard having answered the call either way.
    auto call = [&](const QString& interface, const QString& member, const QVariantList& args) -> std::optional<QVariantList> {
        adaptor->got.clear();
        QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral(":1.7"), path, interface, member);
        m.setArguments(args);
        EXPECT_TRUE(guard->handleMessage(m, offline)) << member.toStdString() << " left unanswered";
        if (adaptor->got.isEmpty()) return std::nullopt;
        EXPECT_EQ(adaptor->got[0].member(), member);
        return adaptor->got[0].arguments();
    };
    const QString text = QStringLiteral("org.a11y.atspi.Text"), properties = QStringLiteral("org.freedesktop.DBus.Properties");
    const QString value = QStringLiteral("org.a11y.atspi.Value");
    const int kMax = std::numeric_limits<int>::max();
    // A range to the largest offset (which the adaptor walks character by character) reaches it
    // as the whole text; an end of -1 keeps its meaning. (The box of a range is answered by the
    // guard itself: see the coordinates test.)
    EXPECT_EQ(call(text, "GetText", {-5, kMax}), (QVariantList{0, 3}));
    EXPECT_EQ(call(text, "GetText", {-5, -1}), (QVariantList{0, -1}));
    EXPECT_EQ(call(text, "GetRangeExtents", {-5, kMax, 0u}), std::nullopt);
    EXPECT_EQ(call(text, "GetText", {1, 2}), (QVariantList{1, 2}));
    EXPECT_EQ(call("org.a11y.atspi.EditableText", "InsertText", {kMax, QStringLiteral("7"), kMax}),
              (QVariantList{3, QStringLiteral("7"), 1}));
    EXPECT_EQ(call(text, "GetRangeExtents", {-5}), std::nullopt);
    EXPECT_EQ(call(text, "GetRangeExtents", {QStringLiteral("0"), QStringLiteral("3"), 0u}), std::nullopt);
    EXPECT_EQ(call(text, "GetTextAtOffset", {-1, 1}), std::nullopt);  // the boundary is unsigned
    EXPECT_EQ(call("org.a11y.atspi.Table", "IsSelected", {-1}), std::nullopt);
    EXPECT_EQ(call("org.a11y.atspi.Action", "DoAction", {}), std::nullopt);
    EXPECT_EQ(call("org.a11y.atspi.Accessible", "GetChildAtIndex", {0u}), std::nullopt);
    EXPECT_EQ(call(value, "SetCurrentValue", {}), std::nullopt);
    // Properties: Get(interface, name), Set(interface, name, value), GetAll(interface).
    EXPECT_EQ(call(properties, "Get", {text}), std::nullopt);
    EXPECT_EQ(call(properties, "Get", {text, QStringLiteral("RangeExtents")}), std::nullopt);
    EXPECT_EQ(call(properties, "Set", {value, QStringLiteral("CurrentValue")}), std::nullopt);
    EXPECT_EQ(call(properties, "Set", {value, QStringLiteral("CurrentValue"), 5.0}), std::nullopt);
    EXPECT_EQ(call(properties, "Remove", {value, QStringLiteral("CurrentValue")}), std::nullopt);
    const QVariant five = QVariant::fromValue(QDBusVariant(5.0));
    EXPECT_EQ(call(properties, "Set", {value, QStringLiteral("CurrentValue"), five}), (QVariantList{value, QStringLiteral("CurrentValue"), five}));
    const QVariant whole = QVariant::fromValue(QDBusVariant(5));
    EXPECT_EQ(call(properties, "Set", {value, QStringLiteral("CurrentValue"), whole}), (QVariantList{value, QStringLiteral("CurrentValue"), whole}));
    // A value set that gives a text, a truth value or a list, which the adaptor would take as a
    // number, goes no further.
    for (const QVariant& given : {QVariant(QStringLiteral("5")), QVariant(true), QVariant(QStringList{"a", "b"})})
        EXPECT_EQ(call(properties, "Set", {value, QStringLiteral("CurrentValue"), QVariant::fromValue(QDBusVariant(given))}),
                  std::nullopt)
            << given.typeName();
    EXPECT_EQ(call(properties, "Get", {text, QStringLiteral("CharacterCount")}), (QVariantList{text, QStringLiteral("CharacterCount")}));
    // Qt's adaptors before 6.11 read a property name from GetAll too: they are given an empty one.
    const std::optional<QVariantList> all = call(properties, "GetAll", {value});
    ASSERT_TRUE(all.has_value());
    if (QVersionNumber::fromString(QLatin1String(qVersion())) < QVersionNumber(6, 11)) {
        EXPECT_EQ(*all, (QVariantList{value, QString()}));
    }
    EXPECT_EQ(call("org.a11y.atspi.Accessible", "GetRole", {}), QVariantList{});

    // What a tool receives, over a bus of two peers: the guard's refusals are errors, and it
    // answers the text within a box itself (the adaptor leaves that call unanswered).
    QDBusServer server(QStringLiteral("unix:tmpdir=") + QDir::tempPath());
    ASSERT_TRUE(server.isConnected()) << server.lastError().message().toStdString();
    bool served = false;
    QObject::connect(&server, &QDBusServer::newConnection, &server, [&](QDBusConnection program) {
        served = program.registerVirtualObject(QStringLiteral("/org/a11y/atspi/accessible"), guard, QDBusConnection::SubPath);
    });
    const QDBusConnection tool = QDBusConnection::connectToPeer(server.address(), QStringLiteral("tool"));
    ASSERT_TRUE(tool.isConnected()) << tool.lastError().message().toStdString();
    ASSERT_TRUE(testsupport::EventLoopUntil([&] { return served; }));
    auto ask = [&](QAccessibleInterface* object, const QString& interface, const QString& member, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(QString(), PeerBus::PathOf(object), interface, member);
        m.setArguments(args);
        adaptor->got.clear();
        QDBusPendingCall answer = tool.asyncCall(m, 2000);
        EXPECT_TRUE(testsupport::EventLoopUntil([&] { return answer.isFinished(); })) << member.toStdString();
        return answer.reply();
    };
    const QDBusMessage refused = ask(hex, properties, "Set", {value, QStringLiteral("CurrentValue"), QVariant::fromValue(QDBusVariant(true))});
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(refused.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_TRUE(adaptor->got.isEmpty());
    // The text within a box: one range per line, the characters the box cuts left out as the
    // clip asks (bit 1 the near edge, bit 2 the far one), the box in the screen's coordinates (0),
    // the window's (1) or the parent's (2). The window stands away from the screen's corner, so a
    // box counted from the wrong origin misses the entry.
    auto within = [&](QAccessibleInterface* object, QRect box, uint coords, uint xClip, uint yClip) {
        const QDBusMessage reply = ask(object, text, "GetBoundedRanges", {box.x(), box.y(), box.width(), box.height(), coords, xClip, yClip});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_TRUE(adaptor->got.isEmpty());
        if (reply.arguments().size() != 1) return Ranges{};
        EXPECT_EQ(reply.signature(), "a(iisv)");
        return RangesOf(reply.arguments().at(0).value<QDBusArgument>());
    };
    QWidget* window = rt::testing::PanelWindow(p);
    window->move(300, 200);
    ASSERT_TRUE(testsupport::EventLoopUntil([&] { return window->pos() == QPoint(300, 200); }));
    QWidget* entry = qobject_cast<QWidget*>(hex->object());
    ASSERT_NE(entry, nullptr);
    QAccessibleInterface* parent = hex->parent();
    ASSERT_NE(parent, nullptr);
    const QRect onScreen(entry->mapToGlobal(QPoint()), entry->size());
    const QRect inWindow(entry->mapTo(window, QPoint()), entry->size());
    const QRect inParent(onScreen.translated(-parent->rect().topLeft()));
    EXPECT_EQ(within(hex, onScreen, 0, 0, 0), (Ranges{{0, 3, "1A4"}}));
    EXPECT_EQ(within(hex, inWindow, 1, 0, 0), (Ranges{{0, 3, "1A4"}}));
    EXPECT_EQ(within(hex, inParent, 2, 0, 0), (Ranges{{0, 3, "1A4"}}));
    for (uint coords : {1u, 2u}) EXPECT_EQ(within(hex, onScreen, coords, 0, 0), Ranges{}) << coords;
    EXPECT_EQ(within(hex, inWindow, 0, 0, 0), Ranges{});
    EXPECT_EQ(within(hex, onScreen, 3, 0, 0), Ranges{});  // no such coordinates
    EXPECT_EQ(within(hex, {0, 0, 10, 10}, 0, 0, 0), Ranges{});
    // The file name entry of a file dialog: window coordinates count from the dialog.
    QFileDialog files(window, QStringLiteral("Export"));
    QLineEdit* fileName = ShowNamingMyset(files, QPoint(700, 450));
    ASSERT_NE(fileName, nullptr);
    QAccessibleInterface* named = QAccessible::queryAccessibleInterface(fileName);
    const QRect nameOnScreen(fileName->mapToGlobal(QPoint()), fileName->size());
    const QRect nameInDialog(fileName->mapTo(&files, QPoint()), fileName->size());
    EXPECT_EQ(within(named, nameOnScreen, 0, 0, 0), (Ranges{{0, 5, "myset"}}));
    EXPECT_EQ(within(named, nameInDialog, 1, 0, 0), (Ranges{{0, 5, "myset"}}));
    EXPECT_EQ(within(named, nameOnScreen.translated(-window->geometry().topLeft()), 1, 0, 0), Ranges{});
    EXPECT_EQ(within(named, nameOnScreen.translated(-named->parent()->rect().topLeft()), 2, 0, 0), (Ranges{{0, 5, "myset"}}));
    files.hide();
    QAccessibleTextInterface* digits = hex->textInterface();
    const QRect a = digits->characterRect(1);
    // A box from the left of the entry to the middle of "A".
    const QRect toA(hex->rect().topLeft(), QPoint(a.center().x(), hex->rect().bottom()));
    EXPECT_EQ(within(hex, toA, 0, 0, 0), (Ranges{{0, 2, "1A"}}));
    EXPECT_EQ(within(hex, toA, 0, 2, 0), (Ranges{{0, 1, "1"}}));
    // From the middle of "A" on.
    const QRect fromA(QPoint(a.center().x(), hex->rect().top()), hex->rect().bottomRight());
    EXPECT_EQ(within(hex, fromA, 0, 0, 0), (Ranges{{1, 3, "A4"}}));
    EXPECT_EQ(within(hex, fromA, 0, 1, 0), (Ranges{{2, 3, "4"}}));
    // A text box's lines; a box through the middle of the second, which its clip leaves out.
    QAccessibleInterface* script = QAccessible::queryAccessibleInterface(W(p, SCRIPT));
    EXPECT_EQ(within(script, script->rect(), 0, 0, 0), (Ranges{{0, 6, "first\n"}, {6, 12, "second"}}));
    const QRect second = script->textInterface()->characterRect(6);
    const QRect throughSecond(script->rect().topLeft(), QPoint(script->rect().right(), second.center().y()));
    EXPECT_EQ(within(script, throughSecond, 0, 0, 0), (Ranges{{0, 6, "first\n"}, {6, 12, "second"}}));
    EXPECT_EQ(within(script, throughSecond, 0, 0, 2), (Ranges{{0, 6, "first\n"}}));
    QDBusConnection::disconnectFromPeer(QStringLiteral("tool"));
    delete adaptor;
}

// Every call that gives or takes a place answers in the coordinates it names, alike on every call
// and every object, the run-time's and Qt's own, in the main window and in a dialog: the screen
// (0), the top-left of the window the object shows in (1), that of its parent (2). The windows
// stand away from the screen's corner, so a place counted from the wrong origin is told.
TEST_F(Loading, EveryCallCountsEachCoordinateTypeFromTheSameOrigin) {
    int p = LoadMain();
    rt::SetCtrlVal(p, VALUE, 0x1A4);
    PeerBus bus;
    ASSERT_TRUE(bus.Ready());
    QWidget* window = rt::testing::PanelWindow(p);
    window->move(150, 120);
    ASSERT_TRUE(testsupport::EventLoopUntil([&] { return window->pos() == QPoint(150, 120); }));
    QFileDialog files(window, QStringLiteral("Export"));
    QLineEdit* fileName = ShowNamingMyset(files, QPoint(430, 260));
    ASSERT_NE(fileName, nullptr);
    auto* cancel = files.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    ASSERT_NE(cancel, nullptr);
    auto* picture = new QLabel(window);
    QPixmap dots(12, 10);
    dots.fill(Qt::red);
    picture->setPixmap(dots);
    picture->setAlignment(Qt::AlignCenter);
    picture->setGeometry(40, 30, 40, 40);
    picture->show();

    auto iface = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
    struct Shown {
        const char* what;
        QAccessibleInterface* object;
        QWidget* window;
    };
    const std::vector<Shown> shown{{"an entry", iface(W(p, VALUE)), window},  {"a text box", iface(W(p, SCRIPT)), window},
                                   {"a dialog's entry", iface(fileName), &files}, {"Qt's own button", iface(cancel), &files},
                                   {"Qt's own picture", iface(picture), window}};
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.what);
        QAccessibleInterface* o = s.object;
        ASSERT_NE(o, nullptr);
        const QRect onScreen = o->rect();
        ASSERT_FALSE(onScreen.isEmpty());
        for (uint coords : {0u, 1u, 2u}) {
            SCOPED_TRACE(coords);
            const QPoint origin = coords == 0 ? QPoint() : coords == 1 ? s.window->geometry().topLeft() : o->parent()->rect().topLeft();
            ASSERT_NE(coords == 0, origin != QPoint());
            EXPECT_EQ(BoxOf(bus.Ask(o, "Component", "GetExtents", {coords})), onScreen.translated(-origin));
            const QDBusMessage position = bus.Ask(o, "Component", "GetPosition", {coords});
            EXPECT_EQ(position.arguments(), (QVariantList{onScreen.x() - origin.x(), onScreen.y() - origin.y()}));
            const QPoint middle = onScreen.center() - origin;
            EXPECT_EQ(bus.Ask(o, "Component", "Contains", {middle.x(), middle.y(), coords}).arguments(), QVariantList{true});
            EXPECT_EQ(bus.Ask(o, "Component", "Contains", {middle.x() - onScreen.width(), middle.y(), coords}).arguments(), QVariantList{false});
            // The child at a point: the adaptor finds it, given the point on the screen.
            bus.adaptor()->got.clear();
            bus.Send(o, "Component", "GetAccessibleAtPoint", {middle.x(), middle.y(), coords});
            ASSERT_TRUE(testsupport::EventLoopUntil([&] { return !bus.adaptor()->got.isEmpty(); }));
            EXPECT_EQ(bus.adaptor()->got[0].arguments(), (QVariantList{onScreen.center().x(), onScreen.center().y(), 0u}));
            bus.adaptor()->got.clear();
            if (QAccessibleTextInterface* text = o->textInterface()) {
                const int count = text->characterCount();
                ASSERT_GE(count, 2);
                const QRect second = text->characterRect(1);
                EXPECT_EQ(BoxOf(bus.Ask(o, "Text", "GetCharacterExtents", {1, coords})), second.translated(-origin));
                QRect all;
                for (int k = 0; k < count; ++k) all |= text->characterRect(k);
                const QRect range = BoxOf(bus.Ask(o, "Text", "GetRangeExtents", {0, -1, coords}));
                EXPECT_EQ(range, all.translated(-origin));
                EXPECT_EQ(BoxOf(bus.Ask(o, "Text", "GetRangeExtents", {1, 2, coords})), second.translated(-origin));
                const QPoint inSecond = second.center() + QPoint(second.width() / 4, 0) - origin;
                EXPECT_EQ(bus.Ask(o, "Text", "GetOffsetAtPoint", {inSecond.x(), inSecond.y(), coords}).arguments(), QVariantList{1});
                // The box of the whole text, taken from one call, holds the whole text in the other.
                const QDBusMessage within = bus.Ask(o, "Text", "GetBoundedRanges", {range.x(), range.y(), range.width(), range.height(), coords, 0u, 0u});
                ASSERT_EQ(within.arguments().size(), 1);
                QString got;
                for (const auto& [start, end, piece] : RangesOf(within.arguments()[0].value<QDBusArgument>())) got += piece;
                EXPECT_EQ(got, text->text(0, count));
            }
            if (QAccessibleImageInterface* image = o->imageInterface(); image && !image->imageSize().isEmpty()) {
                const QRect drawn(picture->mapToGlobal(QPoint(14, 15)), QSize(12, 10));  // centred in the 40 by 40 label
                EXPECT_EQ(BoxOf(bus.Ask(o, "Image", "GetImageExtents", {coords})), drawn.translated(-origin));
                EXPECT_EQ(bus.Ask(o, "Image", "GetImagePosition", {coords}).arguments(),
                          (QVariantList{drawn.x() - origin.x(), drawn.y() - origin.y()}));
            }
        }
        const QDBusMessage unknown = bus.Ask(o, "Component", "GetExtents", {3u});
        EXPECT_EQ(unknown.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
        EXPECT_TRUE(bus.adaptor()->got.isEmpty());
    }
}

// Every table call on a file dialog's lists (Qt's own tree of files, its list of files and its
// side bar) is answered by the guard in the numbering the list gives its children, for every
// child, row, column and cell, and for what lies out of the list: -1 for what is not a cell, no
// object, nothing selected, and never a call for Qt's adaptor (which ends the program on some).
TEST_F(Loading, EveryTableCallOnAFileDialogsListsIsAnsweredInTheListsNumbering) {
    int p = LoadMain();
    PeerBus bus;
    ASSERT_TRUE(bus.Ready());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (int k = 0; k < 9; ++k) {
        QFile f(folder.filePath(QStringLiteral("set%1.dat").arg(k)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFileDialog files(rt::testing::PanelWindow(p), QStringLiteral("Export"), folder.path());
    files.setOption(QFileDialog::DontUseNativeDialog, true);
    files.setViewMode(QFileDialog::Detail);
    files.show();
    auto* tree = files.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* list = files.findChild<QListView*>(QStringLiteral("listView"));
    auto* side = files.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_TRUE(tree && list && side);
    ASSERT_TRUE(testsupport::EventLoopUntil([&] { return tree->model()->rowCount(tree->rootIndex()) == 9; }, 5000));
    tree->setCurrentIndex(tree->model()->index(4, 0, tree->rootIndex()));

    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{tree, list, side}) {
        SCOPED_TRACE(view->objectName().toStdString());
        if (view == list) files.setViewMode(QFileDialog::List);
        ASSERT_TRUE(testsupport::EventLoopUntil([&] { return view->isVisible(); }));
        QAccessibleInterface* t = QAccessible::queryAccessibleInterface(view);
        ASSERT_NE(t->tableInterface(), nullptr);
        const int rows = t->tableInterface()->rowCount(), columns = t->tableInterface()->columnCount(), children = t->childCount();
        ASSERT_GT(rows, 0);
        // The tree's column headers come first, when it counts them among its children.
        const int headers = children - rows * columns;
        ASSERT_TRUE(headers == 0 || (view == tree && headers == columns)) << headers;
        auto placeOf = [&](int index) -> QVariantList {  // whether a cell, row, column, spans, selected
            if (index < 0 || index >= children) return {false, -1, -1, 0, 0, false};
            if (index < headers) return {false, -1, index, 0, 0, false};
            const int row = (index - headers) / columns, column = (index - headers) % columns;
            const bool selected = view->selectionModel()->isSelected(view->model()->index(row, column, view->rootIndex()));
            return {true, row, column, 1, 1, selected};
        };
        for (int index = -2; index <= children + 1; ++index) {
            SCOPED_TRACE(index);
            const QVariantList want = placeOf(index);
            EXPECT_EQ(bus.Ask(t, "Table", "GetRowColumnExtentsAtIndex", {index}).arguments(), want);
            EXPECT_EQ(bus.Ask(t, "Table", "GetRowAtIndex", {index}).arguments(), QVariantList{want[1]});
            EXPECT_EQ(bus.Ask(t, "Table", "GetColumnAtIndex", {index}).arguments(), QVariantList{want[2]});
        }
        const int most = std::numeric_limits<int>::max();
        for (int row : {-1, 0, rows - 1, rows, most}) {
            for (int column : {-1, 0, columns - 1, columns, most}) {
                SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
                const bool cell = row >= 0 && row < rows && column >= 0 && column < columns;
                const int index = cell ? headers + row * columns + column : -1;
                EXPECT_EQ(bus.Ask(t, "Table", "GetIndexAt", {row, column}).arguments(), QVariantList{index});
                const QString path = PathIn(bus.Ask(t, "Table", "GetAccessibleAt", {row, column}));
                if (cell) {
                    QAccessibleInterface* at = QAccessible::accessibleInterface(path.section(u'/', -1).toUInt());
                    ASSERT_NE(at, nullptr) << path.toStdString();
                    ASSERT_NE(at->tableCellInterface(), nullptr);
                    EXPECT_EQ(at->tableCellInterface()->rowIndex(), row);
                    EXPECT_EQ(at->tableCellInterface()->columnIndex(), column);
                } else {
                    EXPECT_EQ(path, "/org/a11y/atspi/null");
                }
                EXPECT_EQ(bus.Ask(t, "Table", "GetRowExtentAt", {row, column}).arguments(), QVariantList{cell ? 1 : 0});
                EXPECT_EQ(bus.Ask(t, "Table", "GetColumnExtentAt", {row, column}).arguments(), QVariantList{cell ? 1 : 0});
                EXPECT_EQ(bus.Ask(t, "Table", "IsSelected", {row, column}).arguments(), QVariantList{placeOf(index)[5]});
            }
        }
        for (int column : {0, columns - 1}) {
            const QString header = PathIn(bus.Ask(t, "Table", "GetColumnHeader", {column}));
            if (headers) {  // the header child of the column (Qt's tree makes a new one each time it is asked)
                QAccessibleInterface* heads = QAccessible::accessibleInterface(header.section(u'/', -1).toUInt());
                ASSERT_NE(heads, nullptr) << header.toStdString();
                EXPECT_EQ(heads->role(), QAccessible::ColumnHeader);
                EXPECT_EQ(heads->text(QAccessible::Name), view->model()->headerData(column, Qt::Horizontal).toString());
            } else {
                EXPECT_EQ(header, "/org/a11y/atspi/null");
            }
        }
        for (int out : {-1, most}) {
            EXPECT_EQ(PathIn(bus.Ask(t, "Table", "GetColumnHeader", {out})), "/org/a11y/atspi/null");
            EXPECT_EQ(PathIn(bus.Ask(t, "Table", "GetRowHeader", {out})), "/org/a11y/atspi/null");
            EXPECT_EQ(bus.Ask(t, "Table", "GetRowDescription", {out}).arguments(), QVariantList{QString()});
            EXPECT_EQ(bus.Ask(t, "Table", "GetColumnDescription", {out}).arguments(), QVariantList{QString()});
            for (const char* member : {"IsRowSelected", "IsColumnSelected", "AddRowSelection", "AddColumnSelection",
                                       "RemoveRowSelection", "RemoveColumnSelection"})
                EXPECT_EQ(bus.Ask(t, "Table", member, {out}).arguments(), QVariantList{false}) << member;
        }
        EXPECT_EQ(PathIn(bus.Ask(t, "Table", "GetRowHeader", {rows})), "/org/a11y/atspi/null");
        EXPECT_TRUE(bus.adaptor()->got.isEmpty());
    }
    files.setViewMode(QFileDialog::Detail);  // the way the dialog shows is kept for the user's next dialog
}

TEST_F(Loading, LabelsSitAboveOrBesideAndFramedControlsGoIntoTheGrid) {
    int p = LoadMain();
    // A 44 px box has room for the label above the ring.
    auto* rateLabel = rt::testing::ControlBox(p, RATE)->findChild<QLabel*>();
    ASSERT_NE(rateLabel, nullptr);
    EXPECT_EQ(rateLabel->text(), "Rate");
    EXPECT_LT(rateLabel->geometry().bottom(), W(p, RATE)->geometry().top());
    // A 24 px box puts it to the left.
    auto* gainLabel = rt::testing::ControlBox(p, GAIN)->findChild<QLabel*>();
    EXPECT_LT(gainLabel->geometry().right(), W(p, GAIN)->geometry().left());
    // Framed controls live inside the frame's box.
    auto* frame = rt::testing::PanelContent(p)->findChild<QGroupBox*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "Options");
    EXPECT_TRUE(frame->isAncestorOf(W(p, BOOST)));
    EXPECT_TRUE(frame->isAncestorOf(W(p, MIC)));
    int left = 0;
    rt::GetCtrlAttribute(p, BOOST, rt::ATTR_LEFT, &left);
    EXPECT_GE(left, 300);
    // Nothing is clipped: every control's box lies inside the panel.
    QRect panelRect = rt::testing::PanelContent(p)->rect();
    for (int id = APPLY; id <= UNLABELLED; ++id) {
        QWidget* box = rt::testing::ControlBox(p, id);
        if (!box) continue;
        QRect r(box->mapTo(rt::testing::PanelContent(p), QPoint(0, 0)), box->size());
        EXPECT_TRUE(panelRect.contains(r)) << "control " << id;
        EXPECT_GE(box->width(), box->minimumSizeHint().width() - 1) << "control " << id;
    }
}

TEST_F(Loading, ChildPanelIsAPlainWidgetOfItsParent) {
    int p = rt::LoadPanel(0, kFile, 1);
    int c = rt::LoadPanel(p, kFile, 2);
    ASSERT_GT(c, 0) << rt::LastLoadError();
    QWidget* child = rt::testing::PanelWindow(c);
    EXPECT_FALSE(child->isWindow());
    EXPECT_EQ(child, rt::testing::PanelContent(c));
    EXPECT_TRUE(rt::testing::PanelContent(p)->isAncestorOf(child));
    // Discarding the parent discards the child with it.
    EXPECT_EQ(rt::DiscardPanel(p), 0);
    EXPECT_EQ(rt::DisplayPanel(c), rt::UIEBadPanelHandle);
}

TEST_F(Loading, TimersStartAsTheResourceSays) {
    int p = rt::LoadPanel(0, kFile, 1);
    int enabled = -1, ms = 0;
    EXPECT_EQ(rt::GetCtrlAttribute(p, TICK, rt::ATTR_ENABLED, &enabled), 0);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(rt::GetCtrlAttribute(p, TICK, rt::ATTR_INTERVAL, &ms), 0);
    EXPECT_EQ(ms, 20);
}

TEST_F(Loading, MissingFileOrResourceOrParentIsNamed) {
    EXPECT_EQ(rt::LoadPanel(0, "nothere_pan.uir", 1), rt::UIEResourceNotFound);
    EXPECT_NE(rt::LastLoadError().find("nothere_pan.uir"), std::string::npos);
    EXPECT_EQ(rt::LoadPanel(0, kFile, 9), rt::UIEResourceNotFound);
    EXPECT_NE(rt::LastLoadError().find("fixture_pan.uir: no panel with resource 9"), std::string::npos);
    EXPECT_EQ(rt::LoadPanel(777, kFile, 2), rt::UIEBadPanelHandle);
    EXPECT_EQ(rt::LoadPanel(0, nullptr, 1), rt::UIEResourceNotFound);
    // File names match whatever their letter case, as on the original's file system.
    int p = rt::LoadPanel(0, "FIXTURE_PAN.UIR", 1);
    EXPECT_GT(p, 0);
    EXPECT_TRUE(rt::LastLoadError().empty());
}

TEST_F(Loading, MalformedTextFailsWithTheFileNamed) {
    rt::RegisterPanelResource("broken.uir", R"({"file": "broken.uir", "panels": [ {"resource": 1,)");
    EXPECT_EQ(rt::LoadPanel(0, "broken.uir", 1), rt::UIEBadFile);
    EXPECT_NE(rt::LastLoadError().find("broken.uir: malformed JSON"), std::string::npos) << rt::LastLoadError();
}

TEST_F(Loading, UnknownCallbackFailsNamingFilePanelAndControl) {
    rt::RegisterPanelResource("bad.uir", With(R"({"id": 2, "constant": "OK", "kind": "command_button", "callback": "CtrlCB", "geometry": [0,0,10,10]},
        {"id": 5, "constant": "RFMT", "kind": "ring", "callback": "NoSuchCB", "geometry": [0,20,10,10]})"));
    EXPECT_EQ(rt::LoadPanel(0, "bad.uir", 1), rt::UIEUnknownCallback);
    EXPECT_EQ(rt::LastLoadError(), "bad.uir: panel P (resource 1): control RFMT (id 5): unknown control callback \"NoSuchCB\"");
    // A name known only as another kind of callback is no control callback either.
    static int round = 0;
    std::string name = "PanelOnlyCB" + std::to_string(++round);  // fresh in every repetition
    rt::RegisterPanelCallback(name, [](int, int, void*, int, int) { return 0; });
    rt::RegisterPanelResource("bad.uir", With(R"({"id": 2, "constant": "OK", "kind": "command_button", "callback": ")" +
                                              name + R"(", "geometry": [0,0,10,10]})"));
    EXPECT_EQ(rt::LoadPanel(0, "bad.uir", 1), rt::UIEUnknownCallback);
    EXPECT_NE(rt::LastLoadError().find("not as a control callback"), std::string::npos);
    // Once the name is registered, the same panel loads.
    rt::RegisterCtrlCallback(name, [](int, int, int, void*, int, int) { return 0; });
    EXPECT_GT(rt::LoadPanel(0, "bad.uir", 1), 0) << rt::LastLoadError();
}

TEST_F(Loading, StructuralFaultsAreRefusedWithTheControlNamed) {
    struct Case {
        std::string controls;
        std::string message;
    } cases[] = {
        {R"({"id": 3, "constant": "A", "kind": "led", "geometry": [0,0,9,9]}, {"id": 3, "constant": "B", "kind": "led", "geometry": [0,0,9,9]})",
         "control B (id 3): duplicate control id 3 (also A)"},
        {R"({"id": 3, "constant": "A", "kind": "knob", "geometry": [0,0,9,9]})", "control A (id 3): unknown kind \"knob\""},
        {R"({"id": 3, "kind": "led", "geometry": [0,0,9,9]})", "missing key \"constant\""},
        {R"({"id": 3, "constant": "A", "kind": "led"})", "control A (id 3): missing placement"},
        {R"({"id": 3, "constant": "A", "kind": "led", "geometry": [0,0,9,9], "calback": "X"})", "unknown key \"calback\""},
        {R"({"id": 3, "constant": "A", "kind": "ring", "geometry": [0,0,9,9], "items": [{"label": "x", "value": "y"}]})",
         "\"value\" must be an integer"},
        {R"({"id": 3, "constant": "A", "kind": "led", "frame": "none", "row": 0, "col": 0})", "names frame \"none\""},
        {R"({"id": 3, "constant": "A", "kind": "led", "geometry": [0,0,9,9], "dimmed": true, "dimmed": false})",
         "key \"dimmed\" given twice"},
        {R"({"id": 3, "constant": "A", "kind": "led", "geometry": [60,0,50,9]})",
         "control A (id 3): \"geometry\" [60, 0, 50, 9] reaches outside the panel (100 x 100)"},
        {R"({"id": 3, "constant": "A", "kind": "numeric", "min": 5, "max": 1, "geometry": [0,0,9,9]})",
         "control A (id 3): \"min\" is above \"max\""},
    };
    for (const Case& c : cases) {
        rt::RegisterPanelResource("bad.uir", With(c.controls));
        EXPECT_EQ(rt::LoadPanel(0, "bad.uir", 1), rt::UIEBadFile) << c.controls;
        EXPECT_NE(rt::LastLoadError().find("bad.uir"), std::string::npos) << rt::LastLoadError();
        EXPECT_NE(rt::LastLoadError().find(c.message), std::string::npos) << rt::LastLoadError();
    }
}

TEST_F(Loading, ResourceNamesAreListed) {
    rt::RegisterPanelResource("zz_pan.uir", With(""));
    std::vector<std::string> names = rt::PanelResourceNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "zz_pan.uir"), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    std::string text;
    EXPECT_TRUE(rt::PanelResourceText("ZZ_PAN.uir", &text));
    EXPECT_FALSE(rt::PanelResourceText("none.uir", &text));
}
