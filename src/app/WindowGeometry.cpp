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

qint64 overlap(const QRect& a, const QRect& b)
{
    const QRect common = a.intersected(b);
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

QRect WindowGeometry::fit(const QRect& saved, const QSize& minimum, const QList<QRect>& screens)
{
    if (!saved.isValid())
        return {};
    QRect window(saved.topLeft(), saved.size().expandedTo(minimum));
    if (screens.isEmpty())
        return window;

    QRect screen = screens.constFirst();
    qint64 best = 0;
    for (const QRect& candidate : screens) {
        if (const qint64 area = overlap(window, candidate); area > best) {
            best = area;
            screen = candidate;
        }
    }
    // Larger than the screen: as large as the screen allows, but never below the minimum.
    window.setSize(window.size().boundedTo(screen.size()).expandedTo(minimum));
    const int x = std::max(screen.left(), std::min(window.left(), screen.right() + 1 - window.width()));
    const int y = std::max(screen.top(), std::min(window.top(), screen.bottom() + 1 - window.height()));
    window.moveTo(x, y);
    return window;
}

void WindowGeometry::restore()
{
    const QSettings settings(m_settingsFile, QSettings::IniFormat);
    const QRect saved = settings.value(kGeometryKey).toRect();
    const QSize minimum = m_window.minimumSize().expandedTo(m_window.minimumSizeHint());
    const QRect placed = fit(saved, minimum, availableScreens());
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
    settings.sync();
}

bool WindowGeometry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::Close)
        save();
    return QObject::eventFilter(watched, event);
}
