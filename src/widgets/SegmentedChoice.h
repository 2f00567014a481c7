#pragma once

#include "widgets/SegmentStyle.h"

#include <QList>
#include <QPair>
#include <QWidget>

class StyledButton;

// A choice of one value among a few, shown side by side in one rounded track. Each segment is a
// button of its own, so Tab, the arrow keys and Space work and assistive tools read which one is
// chosen. It reports the picked value; the owner stores it and shows it back with setValue().
class SegmentedChoice : public QWidget {
    Q_OBJECT

public:
    // `options` are (value, title) pairs in display order; `name` is the choice's accessible name.
    SegmentedChoice(const QString& name, const QList<QPair<QString, QString>>& options,
                    const SegmentStyle::Options& look = {}, QWidget* parent = nullptr);

    // Marks the segment whose value this is; any other text marks none.
    void setValue(const QString& value);
    // The marked segment's value, or nothing when none is marked.
    QString value() const;
    StyledButton* segment(const QString& value) const;

Q_SIGNALS:
    // The user picked a value other than the one shown.
    void valueRequested(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPair<QString, StyledButton*>> m_segments;
    QString m_value;
};
