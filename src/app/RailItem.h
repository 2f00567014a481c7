#pragma once

#include "store/StoreTypes.h"

#include "theme/KeyboardButton.h"

// One section button of the rail: a rounded tile with the section's symbol, the short label under
// it, and on the chats item the unread badge. Its look depends on whether it is the current
// section and whether the pointer is over it; the rail tells it both.
class RailItem : public KeyboardButton {
    Q_OBJECT

public:
    RailItem(AppSection section, QWidget* parent = nullptr);

    AppSection section() const { return m_section; }
    QString symbol() const { return m_symbol; }
    QString label() const { return m_label; }

    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);

    // The number on the badge; 0 shows none.
    qint64 badgeCount() const { return m_badge; }
    void setBadgeCount(qint64 count);
    // The badge's text as drawn ("" when there is no badge).
    QString badgeText() const;

    QSize sizeHint() const override;

    // Symbol, label and tooltip of each section, in one place.
    static QString symbolFor(AppSection section);
    static QString labelFor(AppSection section);
    static QString tooltipFor(AppSection section);

    static constexpr qreal kTileWidth = 42.0;
    static constexpr qreal kTileHeight = 34.0;
    static constexpr qreal kTileRadius = 10.0;
    static constexpr qreal kLabelGap = 4.0;
    // Room above the tile for the badge, which rises past the tile's top; the rail subtracts it
    // from the spacing so the tiles keep their distances.
    static constexpr qreal kHeadroom = 4.0;

Q_SIGNALS:
    void hoverChanged(bool hovered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF tileRect() const;

    // 1 when current, 0 when not; between them while the selection glides over.
    qreal m_currentProgress = 0.0;
    class QVariantAnimation* m_selection = nullptr;

    AppSection m_section;
    QString m_symbol;
    QString m_label;
    bool m_current = false;
    bool m_hovered = false;
    qint64 m_badge = 0;
};
