#pragma once

#include <QWidget>

class QHBoxLayout;

// The bottom band of the order sheet that carries its action buttons, on the soft background and
// rounded with the sheet's own bottom corners.
class OrderDetailFooter : public QWidget {
    Q_OBJECT

public:
    explicit OrderDetailFooter(QWidget* parent = nullptr);

    QHBoxLayout* row() const { return m_row; }

    static constexpr int kInset = 16;
    // The sheet frame's corner radius, which the band's bottom corners follow.
    static constexpr qreal kSheetRadius = 14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
};
