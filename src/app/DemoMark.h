#pragma once

#include "theme/KeyboardButton.h"

// A small "Демо" mark by the account avatar while the data on show is the demo data, so it is
// never mistaken for the seller's own. It opens the settings, where the live connection is made.
class DemoMark : public KeyboardButton {
    Q_OBJECT

public:
    explicit DemoMark(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    static QString label();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
};
