#pragma once

#include "theme/ThemeColor.h"

#include <QMargins>
#include <QWidget>

// The toast's bubble: a symbol in the tint, then the text, on a raised rounded panel with a soft
// shadow. The widget is larger than the bubble by the shadow's reach (shadowMargins()); where and
// when it shows belongs to the window.
class ToastView : public QWidget {
    Q_OBJECT

public:
    explicit ToastView(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QString icon() const { return m_icon; }
    ThemeColor tint() const { return m_tint; }
    void setText(const QString& text);
    void setIcon(const QString& icon);
    void setTint(ThemeColor tint);

    // 0..1; multiplies everything the toast draws (the fade of its entrance and exit).
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    QSize sizeHint() const override;
    static QMargins shadowMargins();
    QRectF bubbleRect() const;

    static constexpr qreal kRadius = 12.0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QString m_icon;
    ThemeColor m_tint;
    qreal m_opacity = 1.0;
};
