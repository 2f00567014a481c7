#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>

class QWidget;

// Prepares the interface's faces while the window stands idle after its first frame. The first use
// of a face at a size costs the process a font match, the opening of its file and the drawing of
// every glyph it shows, a millisecond or more each; paid during the first visit of a screen, they
// make that visit the slowest one. Here they are paid one face per turn of the event loop, so the
// window stays responsive meanwhile, and the glyph caches filled are the ones later paints use.
class FontWarmUp : public QObject {
    Q_OBJECT

public:
    // Starts once `window` has painted its first frame; lives as long as the window.
    FontWarmUp(QWidget& window, QList<QFont> fonts);

    bool isDone() const { return m_next >= m_fonts.size(); }

Q_SIGNALS:
    void done();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void warmNext();

    QList<QFont> m_fonts;
    qsizetype m_next = 0;
    bool m_started = false;
    QImage m_canvas;
};
