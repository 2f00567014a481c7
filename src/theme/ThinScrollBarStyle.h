#pragma once

#include <QProxyStyle>

class QAbstractScrollArea;

// Thin scroll bars in the palette's colours, for both appearances: no arrow buttons, no groove, a
// rounded handle that darkens under the pointer and while dragged. A floating bar lies over the
// content's edge instead of taking width from it (the history, whose bubbles are measured at the
// viewport's width).
class ThinScrollBarStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit ThinScrollBarStyle(QStyle* base = nullptr, bool floating = false);

    bool isFloating() const { return m_floating; }

    // Gives the area's scroll bars this look (a style object of its own, owned by the area).
    static void apply(QAbstractScrollArea* area, bool floating = false);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& position,
                                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    static constexpr int kExtent = 10;
    static constexpr int kHandleThickness = 6;
    static constexpr int kMinimumHandle = 28;

private:
    bool m_floating;
};
