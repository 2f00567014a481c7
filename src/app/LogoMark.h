#pragma once

#include <QWidget>

// The application's mark at the top of the rail: a paper plane on an accent tile. Not a control.
class LogoMark : public QWidget {
    Q_OBJECT

public:
    explicit LogoMark(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The tile inside the widget; the rest is room for its shadow.
    QRectF tileRect() const;

    static constexpr qreal kSide = 38.0;
    static constexpr qreal kRadius = 11.0;
    static constexpr qreal kShadowRoom = 11.0;

protected:
    void paintEvent(QPaintEvent* event) override;
};
