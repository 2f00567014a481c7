#pragma once

#include <QWidget>

class QVariantAnimation;

// A small turning arc that says "working"; it turns only while it is shown.
class SettingsSpinner : public QWidget {
    Q_OBJECT

public:
    explicit SettingsSpinner(QWidget* parent = nullptr);

    bool isSpinning() const;
    QSize sizeHint() const override { return QSize(kSide, kSide); }

    static constexpr int kSide = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_turn;
    qreal m_angle = 0;
};
