// Where the window opens at the next start: the saved place, but never smaller than the minimum
// and never off every screen; and the saved place itself, kept in a settings file of its own.

#include "app/WindowGeometry.h"

#include <QMargins>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

// The laptop screen below is wide enough for this minimum but 2 pixels too low, 768 against 770.
// In the small-screen row the width is therefore cut to 1366 while the height stays at 770, past
// the bottom of the screen.
const QSize kMinimum(1180, 770);
const QRect kLaptop(0, 0, 1366, 768);
const QRect kLeft(0, 0, 1920, 1080);
// Starts at x 1920, just where the left screen ends, so the two form one desktop whose right edge
// is at 4480.
const QRect kRight(1920, 0, 2560, 1440);

}  // namespace

class TestWindowGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fit_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("placed");

        const QList<QRect> two{kLeft, kRight};
        QTest::newRow("where it was") << QRect(100, 80, 1440, 900) << two << QRect(100, 80, 1440, 900);
        QTest::newRow("on the second screen") << QRect(2000, 100, 1600, 1000) << two << QRect(2000, 100, 1600, 1000);
        // Only the size changes, from 600x400 to 1180x770; the corner stays because the larger
        // window still fits on the screen.
        QTest::newRow("grown to the minimum") << QRect(40, 30, 600, 400) << two << QRect(40, 30, 1180, 770);
        // The right edge would be at 4000 + 1440 = 5440, past 4480, so x becomes 4480 - 1440 =
        // 3040. The size is kept.
        QTest::newRow("partly off the right edge, pulled in")
            << QRect(4000, 100, 1440, 900) << two << QRect(3040, 100, 1440, 900);
        // On the remaining screen both sides stick out, so the window moves to x = 1920 - 1600 =
        // 320 and y = 1080 - 1000 = 80.
        QTest::newRow("second screen unplugged")
            << QRect(2000, 100, 1600, 1000) << QList<QRect>{kLeft} << QRect(320, 80, 1600, 1000);
        // The rectangle touches no screen, so the first in the list is used and the window lands
        // in its corner.
        QTest::newRow("far away, to the first screen")
            << QRect(-9000, -9000, 1440, 900) << two << QRect(0, 0, 1440, 900);
        QTest::newRow("above the top edge") << QRect(200, -500, 1440, 900) << two << QRect(200, 0, 1440, 900);
        QTest::newRow("larger than the screen: the screen")
            << QRect(0, 0, 3000, 2000) << two << QRect(0, 0, 1920, 1080);
        // A screen below the minimum: the minimum wins, at the screen's corner.
        QTest::newRow("small screen") << QRect(50, 50, 1440, 900) << QList<QRect>{kLaptop} << QRect(0, 0, 1366, 770);
        // The usable area begins 32 pixels down, below the panel, so the top moves from 0 to 32.
        QTest::newRow("screen with a panel")
            << QRect(0, 0, 1440, 900) << QList<QRect>{QRect(0, 32, 1920, 1048)} << QRect(0, 32, 1440, 900);
        // With no screens to fit into, the position is left as it is, even a negative one, but the
        // minimum size still applies.
        QTest::newRow("no screens known") << QRect(-50, 10, 600, 400) << QList<QRect>{} << QRect(-50, 10, 1180, 770);
        // An empty rectangle stays empty and is not grown to the minimum, so "nothing saved"
        // remains recognisable.
        QTest::newRow("nothing saved") << QRect() << two << QRect();
    }

    void fit()
    {
        QFETCH(QRect, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, placed);
        QCOMPARE(WindowGeometry::fit(saved, kMinimum, screens), placed);
    }

    // With the frame the window manager draws, the title bar above the content stays on a screen.
    void fitKeepsTheTitleBarOnAScreen_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("placed");
        // Left, top, right, bottom: a title bar of 30 and a border of 1 elsewhere. The rectangles
        // below are the content without the frame.
        const QMargins titleBar(1, 30, 1, 1);
        QTest::newRow("content at the top edge: moved down by the title bar")
            << QRect(100, 0, 1440, 900) << titleBar << QRect(100, 30, 1440, 900);
        QTest::newRow("above the top edge") << QRect(200, -500, 1440, 900) << titleBar << QRect(200, 30, 1440, 900);
        QTest::newRow("where it was, frame and all")
            << QRect(100, 80, 1440, 900) << titleBar << QRect(100, 80, 1440, 900);
        QTest::newRow("left edge with its border") << QRect(-40, 80, 1440, 900) << titleBar << QRect(1, 80, 1440, 900);
        // The frame takes its share of the screen: 1920 - 1 - 1 = 1918 wide and 1080 - 30 - 1 =
        // 1049 high.
        QTest::newRow("as tall as the screen: the frame fits too")
            << QRect(0, 0, 1920, 1080) << titleBar << QRect(1, 30, 1918, 1049);
        // The content must end one pixel above the screen's bottom to leave room for the border:
        // 1080 - 1 - 900 = 179.
        QTest::newRow("partly below the bottom: up, the frame's bottom on the screen")
            << QRect(100, 500, 1440, 900) << titleBar << QRect(100, 179, 1440, 900);
    }
    void fitKeepsTheTitleBarOnAScreen()
    {
        QFETCH(QRect, saved);
        QFETCH(QMargins, frame);
        QFETCH(QRect, placed);
        QCOMPARE(WindowGeometry::fit(saved, kMinimum, {kLeft}, frame), placed);
    }

    // Without a frame kept from an earlier run, a title bar of the usual height is assumed.
    void restoreAssumesATitleBar()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("window.ini"));
        QWidget probe;
        // A shown window tells which screen is in use, and so the usable area the expected
        // position is worked out from.
        probe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&probe));
        const QRect screen = probe.screen()->availableGeometry();
        probe.hide();
        {
            // The inner block ends the life of the QSettings object, which writes its values to
            // the file before restore() reads them.
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue(QStringLiteral("window/geometry"), QRect(screen.left() + 10, screen.top(), 300, 200));
        }
        QWidget window;
        window.setMinimumSize(200, 150);
        WindowGeometry geometry(window, file);
        geometry.restore();
        QCOMPARE(window.geometry().top(), screen.top() + WindowGeometry::kAssumedTitleBar);
    }

    void savedAtCloseRestoredAtTheNextStart()
    {
        QTemporaryDir dir;
        // The config/Tarvello folder does not exist yet, so saving has to create it.
        const QString file = dir.filePath(QStringLiteral("config/Tarvello/window.ini"));
        QRect screen;
        {
            QWidget window;
            window.setMinimumSize(200, 150);
            // Declared after the window, so it is destroyed before the window it works on.
            WindowGeometry geometry(window, file);
            geometry.restore();  // nothing saved yet: the window keeps its own size
            window.resize(320, 240);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            screen = window.screen()->availableGeometry();
            // Set once the window is exposed, so this rectangle and not the initial 320x240 is
            // what must be saved.
            window.setGeometry(screen.left() + 30, screen.top() + 20, 360, 260);
            window.close();
        }
        QVERIFY(QFile::exists(file));

        QWidget again;
        again.setMinimumSize(200, 150);
        WindowGeometry geometry(again, file);
        geometry.restore();
        QCOMPARE(again.geometry(), QRect(screen.left() + 30, screen.top() + 20, 360, 260));
        QVERIFY(!(again.windowState() & Qt::WindowMaximized));
    }

    void maximisedStaysMaximisedAndKeepsItsNormalPlace()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("window.ini"));
        {
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue(QStringLiteral("window/geometry"), QRect(10, 10, 300, 200));
            settings.setValue(QStringLiteral("window/maximized"), true);
        }
        QWidget window;
        window.setMinimumSize(200, 150);
        WindowGeometry geometry(window, file);
        geometry.restore();
        // restore() sets the state itself; the window has not been shown at this point.
        QVERIFY(window.windowState() & Qt::WindowMaximized);
    }

    void brokenSettingsFileChangesNothing()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("window.ini"));
        QFile broken(file);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("\x01\x02[window\ngeometry=@Rect(nonsense\n\xff\xfe");
        broken.close();
        QWidget window;
        window.resize(321, 234);
        // An unreadable file is treated like one with nothing saved: restore() leaves the size set
        // just above.
        WindowGeometry geometry(window, file);
        geometry.restore();
        QCOMPARE(window.size(), QSize(321, 234));
    }
};

// Widgets need a full QApplication, which the guiless main does not create.
QTEST_MAIN(TestWindowGeometry)
#include "TestWindowGeometry.moc"
