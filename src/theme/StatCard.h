#pragma once

#include "theme/ThemeColor.h"

#include <QWidget>

#include <optional>

class QVariantAnimation;

// A statistic on a card: a tinted symbol with an optional green trend, the big value, its title
// and an optional hint. A new value rolls in over the old one.
class StatCard : public QWidget {
    Q_OBJECT

public:
    StatCard(const QString& title, const QString& value, std::optional<QString> hint, const QString& icon, ThemeColor tint,
             std::optional<QString> trend = std::nullopt, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString value() const { return m_value; }
    std::optional<QString> hint() const { return m_hint; }
    QString icon() const { return m_icon; }
    std::optional<QString> trend() const { return m_trend; }

    void setTitle(const QString& title);
    void setValue(const QString& value);
    void setHint(std::optional<QString> hint);
    void setTrend(std::optional<QString> trend);
    void setTint(ThemeColor tint);

    // Text rows under the symbol row: value and title, plus the hint when there is one.
    int textRowCount() const { return m_hint ? 3 : 2; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr qreal kPadding = 14.0;
    static constexpr qreal kRadius = 14.0;
    static constexpr qreal kRowSpacing = 10.0;
    static constexpr qreal kIconCircle = 26.0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal contentHeight() const;

    QString m_title;
    QString m_value;
    QString m_previousValue;
    std::optional<QString> m_hint;
    QString m_icon;
    ThemeColor m_tint;
    std::optional<QString> m_trend;
    qreal m_transition = 1.0;
    QVariantAnimation* m_animation = nullptr;
};
