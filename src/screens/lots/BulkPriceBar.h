#pragma once

#include <QWidget>

class AppStore;
class StyledButton;
class TextLabel;

// One line of mass actions: the four percentage buttons that reprice every active lot. While
// connected it asks before a change reaches the marketplace and shows how far the saving is.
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
    TextLabel* note() const { return m_note; }

private:
    void request(const Step& step);
    void showProgress();

    AppStore& m_store;
    QList<StyledButton*> m_buttons;
    TextLabel* m_note;
};
