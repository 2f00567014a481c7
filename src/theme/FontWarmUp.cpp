#include "theme/FontWarmUp.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

// What the screens mostly show: Russian and Latin letters, figures and the signs around prices.
const QString& sampleText()
{
    static const QString text = QStringLiteral(
        "абвгдеёжзийклмнопрстуфхцчшщъыьэюя АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ "
        "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 ₽.,:;!?%+-–—·«»()/#@");
    return text;
}

}  // namespace

FontWarmUp::FontWarmUp(QWidget& window, QList<QFont> fonts) : QObject(&window), m_fonts(std::move(fonts))
{
    window.installEventFilter(this);
}

bool FontWarmUp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_started) {
        m_started = true;
        watched->removeEventFilter(this);
        // After the frame in progress has been handed over, not before it.
        QTimer::singleShot(0, this, &FontWarmUp::warmNext);
    }
    return false;
}

void FontWarmUp::warmNext()
{
    if (isDone())
        return;
    if (m_canvas.isNull()) {
        // The raster engine keeps one glyph cache per face for every image it paints on, so glyphs
        // drawn here are the ones the window's own paints find later.
        m_canvas = QImage(1600, 48, QImage::Format_ARGB32_Premultiplied);
    }
    {
        QPainter painter(&m_canvas);
        painter.setFont(m_fonts.at(m_next));
        painter.drawText(QPointF(0, 36), sampleText());
    }
    ++m_next;
    if (isDone()) {
        m_canvas = QImage();
        Q_EMIT done();
        return;
    }
    QTimer::singleShot(0, this, &FontWarmUp::warmNext);
}
