#pragma once

#include "theme/KeyboardButton.h"

// The account's avatar at the foot of the rail; it opens the settings.
class AccountButton : public KeyboardButton {
    Q_OBJECT

public:
    explicit AccountButton(QWidget* parent = nullptr);

    // The avatar's letter and tooltip come from the user name.
    void setUserName(const QString& userName);
    QString initial() const { return m_initial; }

    QSize sizeHint() const override;

    // The first user-perceived character in upper case; nothing for an empty name.
    static QString initialOf(const QString& userName);

    static constexpr qreal kSize = 32.0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initial;
};
