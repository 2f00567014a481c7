#pragma once

#include "theme/ThemeColor.h"

#include <QDateTime>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QWidget>

// A money series over days, painted as one smooth curve with a gradient area down to zero, day
// marks along the bottom and about four dashed value marks on the leading side.
class RevenueChart : public QWidget {
    Q_OBJECT

public:
    struct Point {
        QDateTime at;
        double value = 0;
    };

    explicit RevenueChart(QWidget* parent = nullptr);

    // `rangeDays` is the period the points stand for; it decides how dense the day marks are.
    void setSeries(QList<Point> points, int rangeDays);
    void setTint(ThemeColor tint);

    const QList<Point>& points() const { return m_points; }
    int rangeDays() const { return m_rangeDays; }

    // Where the marks fall for the current series, for tests and for assistive descriptions.
    QList<QDate> xMarkDays() const;
    QList<double> yMarks() const;

    // A smooth curve through every point, in order: centripetal Catmull–Rom segments (parameter
    // 0.5) as cubic Béziers, which neither loop nor cusp between close points, each held inside
    // the box of its two points so it never swings past them.
    static QPainterPath smoothCurve(const QList<QPointF>& points);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kHeight = 216;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Point> m_points;
    int m_rangeDays = 30;
    ThemeColor m_tint = ThemeColor::accent();
};
