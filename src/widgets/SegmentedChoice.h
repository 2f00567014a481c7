#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

class QButtonGroup;
class StyledButton;

// A choice of one value among a few, shown as adjoining segments. It reports the picked value;
// the owner stores it and shows it back with setValue().
class SegmentedChoice : public QWidget {
    Q_OBJECT

public:
    // `options` are (value, title) pairs in display order.
    SegmentedChoice(const QString& name, const QList<QPair<QString, QString>>& options, QWidget* parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString& value);
    StyledButton* segment(const QString& value) const;

Q_SIGNALS:
    void valueRequested(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPair<QString, StyledButton*>> m_segments;
    QString m_value;
};
