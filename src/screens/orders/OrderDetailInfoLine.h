#pragma once

#include <QWidget>

class TextLabel;

// The dates of the order sheet on one line: when the order was made, a thin rule, and how long ago
// it last changed.
class OrderDetailInfoLine : public QWidget {
    Q_OBJECT

public:
    explicit OrderDetailInfoLine(const QString& createdAt, QWidget* parent = nullptr);

    QString createdText() const;
    QString updatedText() const;

private:
    TextLabel* m_created;
    TextLabel* m_updated;
};
