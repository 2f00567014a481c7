#pragma once

#include "model/AppState.h"

#include <QWidget>

class StyledButton;
class TextLabel;

// One lot of the key-issuing card: its title, the keys waiting (red at none), and "+".
class KeyQueueRow : public QWidget {
    Q_OBJECT

public:
    explicit KeyQueueRow(QWidget* parent = nullptr);

    void show(const Lot& lot, qint64 waiting);
    const Lot& lot() const { return m_lot; }
    TextLabel* title() const { return m_title; }
    TextLabel* count() const { return m_count; }
    StyledButton* addButton() const { return m_add; }

Q_SIGNALS:
    void addRequested(const Lot& lot);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    using QWidget::show;

    Lot m_lot;
    TextLabel* m_title;
    TextLabel* m_count;
    StyledButton* m_add;
};
