#pragma once

#include <QWidget>

// The buyer's rating as five stars, filled up to the rating.
class OrderDetailStars : public QWidget {
    Q_OBJECT

public:
    explicit OrderDetailStars(qint64 rating, QWidget* parent = nullptr);

    // How many of the five stars are filled: none for a rating of 0 or less, all for 5 or more.
    static int filledCount(qint64 rating);
    int filled() const { return filledCount(m_rating); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kStars = 5;
    static constexpr qreal kStarSize = 11;
    static constexpr qreal kSpacing = 3;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_rating;
};
