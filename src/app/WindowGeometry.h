#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// The window's size, position and maximised state, kept from one run to the next in a small
// settings file of its own (not the state file: it is this machine's, not the seller's data).
class WindowGeometry : public QObject {
    Q_OBJECT

public:
    // Saves `window`'s geometry when it closes and when the program quits.
    WindowGeometry(QWidget& window, QString settingsFile, QObject* parent = nullptr);

    // "Tarvello/window.ini" in the user's config folder.
    static QString defaultSettingsFile();

    // Where a window saved at `saved` (its content, without the frame) goes now: at least
    // `minimum` in size, and with its frame (the title bar above the content, the borders of
    // `frame`) inside the screen it overlaps most, or the first screen when it overlaps none (a
    // monitor was unplugged), so the title bar to move it by is always on a screen. A screen
    // smaller than `minimum` gets the minimum at its top-left corner. An invalid `saved` stays
    // invalid: there is nothing to restore.
    static QRect fit(const QRect& saved, const QSize& minimum, const QList<QRect>& screens,
                     const QMargins& frame = QMargins());

    // The frame assumed before the window manager has drawn one: a title bar of this height.
    static constexpr int kAssumedTitleBar = 38;

    // Applies the saved geometry before the window is shown; nothing when none was saved.
    void restore();
    void save() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    QString m_settingsFile;
};
