// The theme "Как в системе" against a stand-in for the freedesktop settings portal on a private
// session bus: the window takes the desktop's preference when it starts and follows it while it
// changes; other themes ignore it.

#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "app/RootView.h"
#include "theme/Palette.h"
#include "theme/PortalSettings.h"
#include "theme/SystemColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

// The portal as far as the program uses it, on a bus connection of its own, so it is a separate
// peer from the program, as the real one would be. Read() answers a variant in a variant, as the
// portal does.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortal(uint scheme)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"))),
          m_scheme(scheme)
    {
        m_registered = m_bus.registerObject(QString::fromLatin1(PortalSettings::kPath), this,
                                            QDBusConnection::ExportAllSlots) &&
                       m_bus.registerService(QString::fromLatin1(PortalSettings::kService));
    }
    ~FakePortal() override
    {
        m_bus.unregisterService(QString::fromLatin1(PortalSettings::kService));
        m_bus.unregisterObject(QString::fromLatin1(PortalSettings::kPath));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    }

    bool registered() const { return m_registered; }
    std::atomic<int> reads = 0;

    // The desktop switches: the portal tells everyone listening (from its own thread).
    void change(const QString& group, const QString& key, uint scheme)
    {
        QMetaObject::invokeMethod(
            this,
            [=, this] {
                m_scheme = scheme;
                QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(PortalSettings::kPath),
                                                                 QString::fromLatin1(PortalSettings::kInterface),
                                                                 QStringLiteral("SettingChanged"));
                signal << group << key << QVariant::fromValue(QDBusVariant(scheme));
                m_bus.send(signal);
            },
            Qt::BlockingQueuedConnection);
    }

public Q_SLOTS:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        ++reads;
        if (group != u"org.freedesktop.appearance" || key != u"color-scheme")
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(m_scheme.load())));
    }

private:
    QDBusConnection m_bus;
    std::atomic<uint> m_scheme;
    bool m_registered = false;
};

class TestSystemColorScheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valuesInTheirWrappings_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("scheme");  // -1: none
        QTest::newRow("plain") << QVariant(uint(1)) << 1;
        QTest::newRow("one variant") << QVariant::fromValue(QDBusVariant(uint(2))) << 2;
        QTest::newRow("two variants") << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(uint(0)))))
                                      << 0;
        QTest::newRow("a text") << QVariant::fromValue(QDBusVariant(QStringLiteral("dark"))) << -1;
        QTest::newRow("nothing") << QVariant() << -1;
    }
    void valuesInTheirWrappings()
    {
        QFETCH(QVariant, value);
        QFETCH(int, scheme);
        const std::optional<uint> read = SystemColorScheme::schemeIn(value);
        QCOMPARE(read ? int(*read) : -1, scheme);
    }

    // One run of the process, as the program has it: the portal is asked once, when the theme
    // first needs it, and followed from then on. The portal answers from a thread of its own, as
    // another process would while the program waits for it.
    void theWindowFollowsTheDesktop()
    {
        QThread thread;
        QObject there;  // what runs on the portal's thread
        there.moveToThread(&thread);
        thread.start();
        std::unique_ptr<FakePortal> owned;
        QMetaObject::invokeMethod(
            &there, [&owned] { owned = std::make_unique<FakePortal>(1); }, Qt::BlockingQueuedConnection);
        const auto stop = qScopeGuard([&] {
            QMetaObject::invokeMethod(&there, [&owned] { owned.reset(); }, Qt::BlockingQueuedConnection);
            thread.quit();
            thread.wait();
        });
        FakePortal& portal = *owned;
        QVERIFY(portal.registered());
        TemporaryDataHome home;
        AppState state = AppState::empty();
        state.settings.theme = QStringLiteral("system");
        StoreTestHarness store(state);
        RootView root(store);
        QCOMPARE(Palette::appearance(), Appearance::Dark);
        QCOMPARE(portal.reads.load(), 1);

        // The desktop turns light: the window follows without being asked again.
        portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2);
        QTRY_COMPARE(Palette::appearance(), Appearance::Light);
        // Another setting changing is not the colour scheme.
        portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 1);
        portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
        QTRY_COMPARE(Palette::appearance(), Appearance::Dark);
        QCOMPARE(portal.reads.load(), 1);

        // A chosen theme is the seller's, whatever the desktop prefers; and back to the desktop's.
        store.editSettings([](Settings& settings) { settings.theme = QStringLiteral("light"); });
        QCOMPARE(Palette::appearance(), Appearance::Light);
        store.editSettings([](Settings& settings) { settings.theme = QStringLiteral("system"); });
        QCOMPARE(Palette::appearance(), Appearance::Dark);
        portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 0);
        QTRY_COMPARE(Palette::appearance(), Appearance::Light);  // no preference is light
    }
};

QTEST_MAIN(TestSystemColorScheme)
#include "TestSystemColorScheme.moc"
