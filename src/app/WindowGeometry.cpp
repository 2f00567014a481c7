#include "app/WindowGeometry.h"

#include "storage/Storage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kMaximizedKey = QStringLiteral("window/maximized");
const QString kFrameKey = QStringLiteral("window/frame");

qint64 overlap(const QRect& a, const QRect& b)
{
    const QRect common = a.intersected(b);
    // Rectangles that do not meet intersect to an invalid one and count as 0; widening first keeps
    // the product from overflowing int.
    return common.isValid() ? qint64(common.width()) * common.height() : 0;
}

// The screens' usable areas, the primary one first.
QList<QRect> availableScreens()
{
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    }
    return areas;
}

// The frame the window manager drew last time; a title bar of the usual height when none was kept
// (or what was kept makes no sense).
QMargins savedFrame(const QSettings& settings)
{
    const QStringList parts = settings.value(kFrameKey).toString().split(u' ');
    QList<int> sides;
    for (const QString& part : parts) {
        bool ok = false;
        const int side = part.toInt(&ok);
        if (!ok || side < 0 || side > 200)
            break;
        sides.append(side);
    }
    if (sides.size() != 4)
        return QMargins(0, WindowGeometry::kAssumedTitleBar, 0, 0);
    return QMargins(sides.at(0), sides.at(1), sides.at(2), sides.at(3));
}

}  // namespace

WindowGeometry::WindowGeometry(QWidget& window, QString settingsFile, QObject* parent)
    : QObject(parent), m_window(window), m_settingsFile(std::move(settingsFile))
{
    m_window.installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowGeometry::save);
}

QString WindowGeometry::defaultSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarvello/window.ini");
}

QRect WindowGeometry::fit(const QRect& saved, const QSize& minimum, const QList<QRect>& screens,
                          const QMargins& frame)
{
    if (!saved.isValid())
        return {};
    QRect window(saved.topLeft(), saved.size().expandedTo(minimum));
    if (screens.isEmpty())
        return window;

    // The screens are compared with what lies on them: the content and its frame.
    QRect framed = window.marginsAdded(frame);
    QRect screen = screens.constFirst();
    qint64 best = 0;
    for (const QRect& candidate : screens) {
        if (const qint64 area = overlap(framed, candidate); area > best) {
            best = area;
            screen = candidate;
        }
    }
    // Larger than the screen: as large as the screen allows with its frame, but never below the
    // minimum.
    const QSize room = screen.marginsRemoved(frame).size();
    window.setSize(window.size().boundedTo(room).expandedTo(minimum));
    framed = window.marginsAdded(frame);
    // The top-left corner of the frame stays on the screen first: the title bar is what moves it.
    const int x = std::max(screen.left(), std::min(framed.left(), screen.right() + 1 - framed.width()));
    const int y = std::max(screen.top(), std::min(framed.top(), screen.bottom() + 1 - framed.height()));
    window.moveTo(x + frame.left(), y + frame.top());
    return window;
}

void WindowGeometry::restore()
{
    const QSettings settings(m_settingsFile, QSettings::IniFormat);
    const QRect saved = settings.value(kGeometryKey).toRect();
    const QSize minimum = m_window.minimumSize().expandedTo(m_window.minimumSizeHint());
    const QRect placed = fit(saved, minimum, availableScreens(), savedFrame(settings));
    if (!placed.isValid())
        return;
    m_window.setGeometry(placed);
    if (settings.value(kMaximizedKey).toBool())
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
}

void WindowGeometry::save() const
{
    // Only a window that was on screen has a geometry worth keeping.
    if (!m_window.testAttribute(Qt::WA_WState_Created))
        return;
    // Owner-only whatever the umask: the folder before anything goes in, and the file before
    // QSettings writes, since its new copy takes the rights of the file it replaces.
    Storage::ensureOwnerOnlyFolder(QFileInfo(m_settingsFile).absolutePath());
    if (QFile file(m_settingsFile); !file.exists())
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    QFile::setPermissions(m_settingsFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    settings.setValue(kGeometryKey, m_window.normalGeometry());
    settings.setValue(kMaximizedKey, m_window.isMaximized());
    // The frame as "left top right bottom"; a maximised window's frame says little about the next.
    const QRect outer = m_window.frameGeometry();
    const QRect inner = m_window.geometry();
    if (!m_window.isMaximized() && outer != inner)
        settings.setValue(kFrameKey, QStringLiteral("%1 %2 %3 %4")
                                         .arg(inner.left() - outer.left())
                                         .arg(inner.top() - outer.top())
                                         .arg(outer.right() - inner.right())
                                         .arg(outer.bottom() - inner.bottom()));
    settings.sync();
}

bool WindowGeometry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::Close)
        save();
    // The event is passed on, so saving does not hold up the close.
    return QObject::eventFilter(watched, event);
}
