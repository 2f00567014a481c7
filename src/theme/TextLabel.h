#pragma once

#include "theme/ThemeColor.h"

#include <QLabel>

// A text in a palette colour that follows the appearance. With an elide mode other than
// Qt::ElideNone a one-line label cuts its text with "…" instead of growing the layout, and then
// shows the whole text as its tooltip while (and only while) it is cut.
class TextLabel : public QLabel {
    Q_OBJECT

public:
    explicit TextLabel(const QString& text = {}, const QFont& font = QFont(), ThemeColor tint = Palette::Role::text,
                       QWidget* parent = nullptr);

    ThemeColor tint() const { return m_tint; }
    void setTint(ThemeColor tint);
    void setElide(Qt::TextElideMode mode);
    // Whether the text is cut at the label's present width.
    bool isElided() const;

    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyTint();

    ThemeColor m_tint;
    Qt::TextElideMode m_elide = Qt::ElideNone;
};
