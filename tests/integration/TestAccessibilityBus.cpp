// What a screen reader meets: the real program on the demo data, one start per screen, read over
// the accessibility bus (AT-SPI) the way Orca reads it, not through the in-process interfaces. The
// wrapper script gives it a private session bus, the accessibility bus and a virtual display.

#include "TestPaths.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// An object on the accessibility bus: the program's bus name and the object's path.
struct Ref {
    QString service;
    QDBusObjectPath path;
};

const QDBusArgument& operator>>(const QDBusArgument& argument, Ref& ref)
{
    argument.beginStructure();
    argument >> ref.service >> ref.path;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const Ref& ref)
{
    argument.beginStructure();
    argument << ref.service << ref.path;
    argument.endStructure();
    return argument;
}

}  // namespace

Q_DECLARE_METATYPE(Ref)

namespace {

// The roles and states of at-spi2-core's enumerations that these checks read.
enum Role : uint {
    CheckBox = 7,
    Label = 29,
    List = 31,
    ListItem = 32,
    MenuItem = 35,
    PasswordText = 40,
    PushButton = 43,
    RadioButton = 44,
    Text = 61,
    ToggleButton = 62,
    Entry = 79,
    PushButtonMenu = 129,
};
enum State : uint { Checked = 4, Focusable = 11, Focused = 12 };

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

// One node of the tree as read from the bus.
struct Node {
    Ref ref;
    uint role = 0;
    QString name;
    QList<uint> states;
    QList<Node> children;
    QString path;  // roles and names from the window down, for failure messages

    bool has(State state) const
    {
        const int word = int(state / 32);
        return word < states.size() && (states.at(word) >> (state % 32)) & 1u;
    }
};

// A small client of the accessibility bus: finds the program and reads its tree.
class Bus {
public:
    static Bus& instance()
    {
        static Bus bus;
        return bus;
    }

    bool isConnected() const { return m_bus.isConnected(); }
    QString error() const { return m_error; }

    // The program's application object, once it has joined the bus.
    std::optional<Ref> application(const QString& name, int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            const Ref root{QStringLiteral("org.a11y.atspi.Registry"),
                           QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
            for (const Ref& app : children(root))
                if (this->name(app) == name)
                    return app;
            QThread::msleep(100);
        }
        return std::nullopt;
    }

    QList<Ref> children(const Ref& ref)
    {
        const QDBusMessage reply = call(ref, kAccessible, QStringLiteral("GetChildren"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        QList<Ref> refs;
        reply.arguments().constFirst().value<QDBusArgument>() >> refs;
        return refs;
    }

    QString name(const Ref& ref)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(ref.service, ref.path.path(),
                                                              QStringLiteral("org.freedesktop.DBus.Properties"),
                                                              QStringLiteral("Get"));
        message << kAccessible << QStringLiteral("Name");
        const QDBusReply<QDBusVariant> reply = m_bus.call(message, QDBus::Block, kCallTimeoutMs);
        return reply.isValid() ? reply.value().variant().toString() : QString();
    }

    uint role(const Ref& ref)
    {
        const QDBusReply<uint> reply = call(ref, kAccessible, QStringLiteral("GetRole"));
        return reply.isValid() ? reply.value() : 0;
    }

    QList<uint> states(const Ref& ref)
    {
        const QDBusMessage reply = call(ref, kAccessible, QStringLiteral("GetState"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        QList<uint> words;
        reply.arguments().constFirst().value<QDBusArgument>() >> words;
        return words;
    }

    QStringList actions(const Ref& ref)
    {
        // Each action is (name, description, key binding).
        const QDBusMessage reply = call(ref, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"));
        QStringList names;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return names;
        const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString name, description, keys;
            list.beginStructure();
            list >> name >> description >> keys;
            list.endStructure();
            names << name;
        }
        list.endArray();
        return names;
    }

    bool doAction(const Ref& ref, int index)
    {
        const QDBusReply<bool> done =
            call(ref, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {index});
        return done.isValid() && done.value();
    }

    bool grabFocus(const Ref& ref)
    {
        const QDBusReply<bool> done = call(ref, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GrabFocus"));
        return done.isValid() && done.value();
    }

    // The whole tree under `ref`, at most `limit` nodes.
    Node tree(const Ref& ref, int limit = 5000)
    {
        int budget = limit;
        return read(ref, QString(), budget);
    }

    static constexpr int kCallTimeoutMs = 5000;

private:
    Bus()
    {
        qDBusRegisterMetaType<Ref>();
        qDBusRegisterMetaType<QList<Ref>>();
        // The session bus names the accessibility bus; the tree is read there.
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                          QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        QDBusReply<QString> address;
        for (int attempt = 0; attempt < 50; ++attempt) {
            address = QDBusConnection::sessionBus().call(ask, QDBus::Block, kCallTimeoutMs);
            if (address.isValid())
                break;
            QThread::msleep(100);
        }
        if (!address.isValid()) {
            m_error = QStringLiteral("no accessibility bus: ") + address.error().message();
            return;
        }
        m_bus = QDBusConnection::connectToBus(address.value(), QStringLiteral("tarvello-test-a11y"));
        if (!m_bus.isConnected())
            m_error = QStringLiteral("cannot reach the accessibility bus: ") + m_bus.lastError().message();
    }

    QDBusMessage call(const Ref& ref, const QString& interface, const QString& method, const QVariantList& args = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(ref.service, ref.path.path(), interface, method);
        message.setArguments(args);
        return m_bus.call(message, QDBus::Block, kCallTimeoutMs);
    }

    Node read(const Ref& ref, const QString& above, int& budget)
    {
        Node node;
        node.ref = ref;
        node.role = role(ref);
        node.name = name(ref);
        node.states = states(ref);
        node.path = above + QStringLiteral(" / ") + QString::number(node.role) + QStringLiteral(" '") + node.name +
                    QStringLiteral("'");
        if (--budget <= 0)
            return node;
        for (const Ref& child : children(ref))
            node.children.append(read(child, node.path, budget));
        return node;
    }

    QDBusConnection m_bus{QString()};
    QString m_error;
};

void collect(const Node& node, QList<const Node*>& all)
{
    all.append(&node);
    for (const Node& child : node.children)
        collect(child, all);
}

QList<const Node*> flatten(const Node& root)
{
    QList<const Node*> all;
    collect(root, all);
    return all;
}

const Node* findNode(const Node& root, uint role, const QString& name)
{
    for (const Node* node : flatten(root))
        if (node->role == role && node->name == name)
            return node;
    return nullptr;
}

// A node with only its present states read, for polling a state.
Node stateOf(const Ref& ref)
{
    Node node;
    node.ref = ref;
    node.states = Bus::instance().states(ref);
    return node;
}

QJsonObject demoData()
{
    QFile file(QStringLiteral(TARVELLO_BUNDLE_BUILD_DIR "/demo.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The program on the demo data, on one screen, with the accessibility bridge on.
class Program {
public:
    explicit Program(const QString& section)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // A screen reader turns the bridge on through the bus's status; this says the same.
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("TARVELLO_ORIGIN"), QStringLiteral("http://127.0.0.1:9"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(TARVELLO_BINARY), {QStringLiteral("--demo"), QStringLiteral("--section"), section});
    }

    ~Program()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool started() { return m_process.waitForStarted(10000); }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

}  // namespace

class TestAccessibilityBus : public QObject {
    Q_OBJECT

private:
    // Starts the program on `section` and reads its window's tree once the screen is built: when
    // `marker` (a name the screen shows) is in it, or after a while, as it is then.
    std::optional<Node> screenTree(Program& program, const QString& marker)
    {
        if (!program.started())
            return std::nullopt;
        Bus& bus = Bus::instance();
        const std::optional<Ref> app = bus.application(QStringLiteral("Tarvello"), 20000);
        if (!app)
            return std::nullopt;
        QElapsedTimer waited;
        waited.start();
        Node tree;
        do {
            tree = bus.tree(*app);
            for (const Node* node : flatten(tree))
                if (node->name == marker)
                    return tree;
            QThread::msleep(200);
        } while (waited.elapsed() < kScreenWaitMs);
        return tree;
    }

    static constexpr int kScreenWaitMs = 8000;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(Bus::instance().isConnected(), qPrintable(Bus::instance().error()));
        QVERIFY(!demoData().isEmpty());
    }

    // On every screen: every button and every switch says what it is for, and so does every field.
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("marker");  // a name the screen shows once it is there
        QTest::newRow("chats") << "chats" << "Диалоги";
        QTest::newRow("lots") << "lots" << "Поднять все";
        QTest::newRow("orders") << "orders" << "Экспорт";
        QTest::newRow("auto") << "auto" << "Поднять сейчас";
        QTest::newRow("stats") << "stats" << "Вывести средства";
        QTest::newRow("settings") << "settings" << "Экспорт JSON";
    }
    void everyControlHasAName()
    {
        QFETCH(QString, section);
        QFETCH(QString, marker);
        Program program(section);
        const std::optional<Node> tree = screenTree(program, marker);
        QVERIFY2(tree, "the program never joined the accessibility bus");

        static const QList<uint> controls{PushButton, CheckBox, RadioButton, ToggleButton, PushButtonMenu, MenuItem};
        static const QList<uint> fields{Text, PasswordText, Entry};
        QStringList unnamed;
        int controlCount = 0;
        for (const Node* node : flatten(*tree)) {
            if (!controls.contains(node->role) && !fields.contains(node->role))
                continue;
            ++controlCount;
            if (node->name.trimmed().isEmpty())
                unnamed << node->path;
        }
        QVERIFY(controlCount > 10);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    }

    // Every lot row is a list item with its switch as a check box that tells and changes its state,
    // its price field and its two amount buttons; "Поднять все" is there above them.
    void lotsAreRowsWithTheirControls()
    {
        Program program(QStringLiteral("lots"));
        const std::optional<Node> tree = screenTree(program, QStringLiteral("Поднять все"));
        QVERIFY2(tree, "the program never joined the accessibility bus");
        QVERIFY2(findNode(*tree, PushButton, QStringLiteral("Поднять все")), "no «Поднять все» button");
        QVERIFY2(findNode(*tree, PushButton, QStringLiteral("−10%")), "no bulk price buttons");

        const Node* list = findNode(*tree, List, QStringLiteral("Лоты"));
        QVERIFY(list);
        const QJsonArray lots = demoData().value(QStringLiteral("lots")).toArray();
        QList<const Node*> rows;
        for (const Node& child : list->children)
            if (child.role == ListItem)
                rows << &child;
        QCOMPARE(rows.size(), lots.size());

        Bus& bus = Bus::instance();
        for (const Node* row : rows) {
            const auto lot = std::find_if(lots.begin(), lots.end(), [row](const QJsonValue& value) {
                return row->name.startsWith(value.toObject().value(QStringLiteral("title")).toString() + u',');
            });
            QVERIFY2(lot != lots.end(), qPrintable(row->path));
            QVERIFY2(row->children.size() >= 4, qPrintable(row->path));
            const Node& toggle = row->children.at(0);
            QCOMPARE(toggle.role, uint(CheckBox));
            QVERIFY(!toggle.name.isEmpty());
            QCOMPARE(toggle.has(Checked), lot->toObject().value(QStringLiteral("active")).toBool());
            QVERIFY(bus.actions(toggle.ref).contains(QStringLiteral("Toggle")));
            QCOMPARE(row->children.at(1).role, uint(Text));
            QCOMPARE(row->children.at(2).role, uint(PushButton));
            QCOMPARE(row->children.at(3).role, uint(PushButton));
        }

        // The switch is the lot's own: toggling it over the bus switches the lot, and it says so.
        const Node& first = rows.constFirst()->children.at(0);
        const bool wasOn = first.has(Checked);
        const int toggleAction = int(bus.actions(first.ref).indexOf(QStringLiteral("Toggle")));
        QVERIFY(bus.doAction(first.ref, toggleAction));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(first.ref).has(Checked), !wasOn, 5000);
    }

    // The dialog list takes the focus, and every dialog in it is a named row.
    void theDialogListTakesFocusAndNamesItsRows()
    {
        Program program(QStringLiteral("chats"));
        const std::optional<Node> tree = screenTree(program, QStringLiteral("Диалоги"));
        QVERIFY2(tree, "the program never joined the accessibility bus");
        const Node* list = findNode(*tree, List, QStringLiteral("Диалоги"));
        QVERIFY(list);
        QVERIFY(list->has(Focusable));
        QStringList rows;
        for (const Node& child : list->children) {
            QCOMPARE(child.role, uint(ListItem));
            QVERIFY2(!child.name.isEmpty(), qPrintable(child.path));
            rows << child.name;
        }
        QCOMPARE(rows.size(), demoData().value(QStringLiteral("chats")).toArray().size());

        // The focus goes to the search field and back to the list, where it lands on a dialog.
        Bus& bus = Bus::instance();
        const Node* search = findNode(*tree, Text, QStringLiteral("Поиск по чатам"));
        QVERIFY(search);
        const auto listHasFocus = [&] {
            if (stateOf(list->ref).has(Focused))
                return true;
            for (const Ref& row : bus.children(list->ref))
                if (stateOf(row).has(Focused))
                    return true;
            return false;
        };
        QVERIFY(bus.grabFocus(search->ref));
        QTRY_VERIFY_WITH_TIMEOUT(!listHasFocus(), 5000);
        QVERIFY(bus.grabFocus(list->ref));
        QTRY_VERIFY_WITH_TIMEOUT(listHasFocus(), 5000);
    }

    // The painted figures and switches of the other screens reach the bus as what they are.
    void paintedPartsAreWhatTheyLookLike_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<uint>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("an order row") << "orders" << "Экспорт" << uint(ListItem) << "Заказ #KX7P2M4Q";
        QTest::newRow("an order filter") << "orders" << "Экспорт" << uint(CheckBox) << "В работе";
        QTest::newRow("a card switch") << "auto" << "Поднять сейчас" << uint(CheckBox) << "Автоподнятие";
        QTest::newRow("a rule switch") << "auto" << "Поднять сейчас" << uint(CheckBox) << "Правило «";
        QTest::newRow("a stat card") << "stats" << "Вывести средства" << uint(Label) << "Сделок: ";
        QTest::newRow("a settings switch") << "settings" << "Экспорт JSON" << uint(CheckBox) << "Уведомления о заказах";
    }
    void paintedPartsAreWhatTheyLookLike()
    {
        QFETCH(QString, section);
        QFETCH(QString, marker);
        QFETCH(uint, role);
        QFETCH(QString, name);
        Program program(section);
        const std::optional<Node> tree = screenTree(program, marker);
        QVERIFY2(tree, "the program never joined the accessibility bus");
        const QList<const Node*> all = flatten(*tree);
        QVERIFY2(std::any_of(all.begin(), all.end(),
                             [&](const Node* node) { return node->role == role && node->name.startsWith(name); }),
                 qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestAccessibilityBus)
#include "TestAccessibilityBus.moc"
