#pragma once

#include <QWidget>

// A header pill telling whether one automation is on: a green or muted dot, then its name.
class StatusPill : public QWidget {
    Q_OBJECT

public:
    explicit StatusPill(const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    bool isOn() const { return m_on; }
    void setOn(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr qreal kDot = 5.0;
    static constexpr qreal kDotSpacing = 5.0;
    static constexpr qreal kPaddingX = 8.0;
    static constexpr qreal kPaddingY = 4.0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    bool m_on = false;
};
