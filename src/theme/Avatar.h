#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

// A round avatar: initials on a diagonal gradient of the colour, with an optional online dot.
class Avatar : public QWidget {
    Q_OBJECT

public:
    explicit Avatar(const QString& initials = {}, const QColor& color = QColor(0x43, 0x84, 0xD0), qreal size = 32,
                    bool online = false, QWidget* parent = nullptr);

    QString initials() const { return m_initials; }
    QColor color() const { return m_color; }
    qreal diameter() const { return m_size; }
    bool online() const { return m_online; }
    void setInitials(const QString& initials);
    void setColor(const QColor& color);
    void setDiameter(qreal size);
    void setOnline(bool online);

    QSize sizeHint() const override;

    // Paints the avatar into the square `rect` (its width is the size), for rows and delegates.
    static void paint(QPainter& painter, const QRectF& rect, const QString& initials, const QColor& color,
                      bool online);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initials;
    QColor m_color;
    qreal m_size;
    bool m_online;
};
