#pragma once

#include "theme/KeyboardButton.h"
#include <QColor>

// One account accent to choose: a circle in the accent's colour, and, on the chosen one, a white
// ring and a checkmark.
class SettingsAccentSwatch : public KeyboardButton {
    Q_OBJECT

public:
    SettingsAccentSwatch(const QString& id, const QString& name, const QColor& color, QWidget* parent = nullptr);

    QString accentId() const { return m_id; }
    QSize sizeHint() const override { return QSize(kSide + 4, kSide + 4); }

    static constexpr int kSide = 24;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_id;
    QColor m_color;
};
