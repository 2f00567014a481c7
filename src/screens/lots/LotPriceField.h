#pragma once

#include <QLineEdit>
#include <QPointer>

class QLabel;

// The price editor of a lot row, opened in place over the painted field. It looks like the field
// it replaces: the number right-aligned on a rounded background. A refused value turns the field
// red and says why just under it, until the seller types again.
class LotPriceField : public QLineEdit {
    Q_OBJECT

public:
    explicit LotPriceField(QWidget* parent = nullptr);
    ~LotPriceField() override;

    // The price the Russian way, whatever the system locale: "1 200", "99,5".
    static QString format(double price);

    // Why the typed text was refused; empty while there is nothing to say.
    QString problem() const { return m_problem; }
    void setProblem(const QString& problem);
    // The note under the field while a refusal is shown.
    QWidget* problemTip() const;

    static QFont font();

    static constexpr qreal kTextWidth = 66;
    static constexpr qreal kPadX = 7;
    static constexpr qreal kPadY = 4;
    static constexpr qreal kRadius = 7;

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTip();

    QString m_problem;
    QPointer<QLabel> m_tip;
};
