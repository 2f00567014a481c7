#pragma once

#include "model/AppState.h"
#include "theme/Palette.h"

#include <QWidget>

#include <optional>

// One step of the order's history in the sheet: a dot, the step's name and, once reached, its time.
class OrderDetailTimelineRow : public QWidget {
    Q_OBJECT

public:
    struct Step {
        QString title;
        bool reached = false;
        Palette::Role tint = Palette::Role::green;
        std::optional<QString> time;  // the time text to show, for a reached step

        bool operator==(const Step&) const = default;
    };

    // The steps an order has gone through. An order keeps no timestamps but its creation, so every
    // reached step shows that time.
    static QList<Step> stepsFor(const Order& order);

    explicit OrderDetailTimelineRow(const Step& step, QWidget* parent = nullptr);

    const Step& step() const { return m_step; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(80, sizeHint().height()); }

    static constexpr qreal kDot = 6;
    static constexpr qreal kDotGap = 9;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Step m_step;
};
