#pragma once

#include "theme/ThemeColor.h"

#include <QWidget>

class QPainter;

// A small capsule label: filled (white text on the tint) or tinted (tint text on a pale tint).
class Badge : public QWidget {
    Q_OBJECT

public:
    explicit Badge(const QString& text = {}, ThemeColor tint = ThemeColor::accent(), bool filled = false,
                   QWidget* parent = nullptr);

    QString text() const { return m_text; }
    ThemeColor tint() const { return m_tint; }
    bool filled() const { return m_filled; }
    void setText(const QString& text);
    void setTint(ThemeColor tint);
    void setFilled(bool filled);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The same look for painted rows and delegates; `topLeft` is the capsule's corner.
    static QSizeF sizeFor(const QString& text);
    static void paint(QPainter& painter, const QPointF& topLeft, const QString& text, const QColor& tint, bool filled);

    // The colours of the two looks, for tests and for painted variants.
    static QColor textColor(const QColor& tint, bool filled);
    static QColor backgroundColor(const QColor& tint, bool filled);
    static QColor outlineColor(const QColor& tint, bool filled);  // invalid when there is none

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    ThemeColor m_tint;
    bool m_filled;
};
