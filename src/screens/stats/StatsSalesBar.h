#pragma once

#include <QWidget>

// A lot's sales as a thin capsule across the card: the full track, and from its leading edge the
// lot's share of the best seller's sales (never narrower than a small stub).
class StatsSalesBar : public QWidget {
    Q_OBJECT

public:
    StatsSalesBar(qint64 sold, qint64 maxSold, QWidget* parent = nullptr);

    // The filled part's width at the bar's present width.
    qreal fillWidth() const;

    static constexpr int kHeight = 5;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_sold;
    qint64 m_maxSold;
};
