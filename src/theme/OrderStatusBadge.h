#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QPainter;

// An order status as a capsule: the status title in the status colour on a pale capsule of the
// same colour, without an outline. The table uses the small size, the order sheet the large one.
class OrderStatusBadge : public QWidget {
    Q_OBJECT

public:
    enum class Size { Small, Large };

    explicit OrderStatusBadge(const QString& status, Size size = Size::Large, QWidget* parent = nullptr);

    QString status() const { return m_status; }
    QString title() const { return m_title; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The same look for painted rows; `title` is the order's statusTitle(), `tint` its statusTint().
    static QSizeF sizeFor(const QString& title, Size size);
    // `title` cut with "…" so its badge is at most `width` wide (a long status the program does
    // not know, in a table column).
    static QString fitted(const QString& title, Size size, qreal width);
    static void paint(QPainter& painter, const QPointF& topLeft, const QString& title, const QColor& tint, Size size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_status;
    QString m_title;
    Size m_size;
};
