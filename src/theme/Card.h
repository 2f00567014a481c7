#pragma once

#include <QWidget>

// A card frame: the content inset by `padding` on a rounded panel with a thin outline. Lay the
// content out in the card's own layout (its margins are the padding), or wrap a widget with card().
class Card : public QWidget {
    Q_OBJECT

public:
    explicit Card(qreal padding = 14, qreal radius = 14, bool highlighted = false, QWidget* parent = nullptr);

    qreal padding() const { return m_padding; }
    qreal radius() const { return m_radius; }
    bool highlighted() const { return m_highlighted; }
    void setPadding(qreal padding);
    void setRadius(qreal radius);
    void setHighlighted(bool highlighted);

    // Paints the card's background and outline into `rect`, for delegates and painted rows.
    static void paint(class QPainter& painter, const QRectF& rect, qreal radius, bool highlighted);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_padding;
    qreal m_radius;
    bool m_highlighted;
};

// Puts `content` into a new card (which becomes its parent) and returns the card.
Card* card(QWidget* content, qreal padding, qreal radius, bool highlighted = false);
