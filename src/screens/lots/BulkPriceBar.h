#pragma once

#include <QWidget>

class AppStore;
class StyledButton;

// One line of mass actions: the four percentage buttons that reprice every active lot.
class BulkPriceBar : public QWidget {
    Q_OBJECT

public:
    explicit BulkPriceBar(AppStore& store, QWidget* parent = nullptr);

    // The buttons' labels and percentages, left to right; the minus is U+2212.
    struct Step {
        QString label;
        double percent;
    };
    static QList<Step> steps();

    StyledButton* button(int index) const { return m_buttons.value(index); }

private:
    QList<StyledButton*> m_buttons;
};
