#pragma once

#include "model/AppState.h"
#include "screens/lots/LotPart.h"
#include "theme/Palette.h"

#include <QRectF>
#include <QStringList>

class QPainter;
class QPixmap;

// One lot of the table: switch, title with its badges and detail line, price field, amount
// stepper, views, age of the last raise and the row menu. Rows are painted by the list's delegate
// rather than built from widgets, so a shop of thousands of lots costs only the rows on screen.
class LotRow {
public:
    // Where each control of a row lies, for painting and for hit testing alike.
    struct Geometry {
        QRectF card;  // the card's column, across which the row spans
        QRectF toggle;
        QRectF lot;
        QRectF priceField;  // the rounded background; the number sits inside its padding
        QRectF currency;
        QRectF minus;
        QRectF amount;
        QRectF plus;
        QRectF views;
        QRectF raised;
        QRectF menu;
    };

    // What the list knows about the pointer and the editor at paint time.
    struct Look {
        bool hover = false;
        LotPart hoverPart = LotPart::None;
        LotPart pressedPart = LotPart::None;
        bool editing = false;     // the price editor is open over the field
        bool lastInCard = false;  // the card's rounded bottom ends with this row
        bool ruleBelow = false;
        bool focused = false;  // the keyboard's current row, ringed
    };

    // The row's height; `compact` is the density setting's shorter row.
    static qreal height(bool compact = false);
    static Geometry layout(const QRectF& itemRect);
    static LotPart partAt(const QRectF& itemRect, const QPointF& position);
    static QRectF partRect(const QRectF& itemRect, LotPart part);

    // `switchPicture` is the shared switch component drawn in the lot's state (see LotsDelegate).
    static void paint(QPainter& painter, const QRectF& itemRect, const Lot& lot, const Look& look,
                      const QPixmap& switchPicture);

    // The row's texts and colours, as the table shows them.
    static QString detail(const Lot& lot);
    // The views and the age of the last raise, "—" where the marketplace did not give them.
    static QString viewsText(const Lot& lot);
    static QString raisedText(const Lot& lot);
    static QStringList badges(const Lot& lot);
    static qreal opacity(const Lot& lot);
    static Palette::Role titleRole(const Lot& lot);
    static Palette::Role amountRole(const Lot& lot);
    // What a screen reader says for the row: "Prime-статус CS2, включён, 1 190 ₽, 7 шт.".
    static QString accessibleText(const Lot& lot);

    static constexpr qreal kInsetY = 8;
    static constexpr qreal kCompactInsetY = 3;
    static constexpr qreal kLineSpacing = 3;
    static constexpr qreal kRuleIndent = 44;
    static constexpr qreal kInactiveOpacity = 0.62;
    static constexpr qreal kStepperSpacing = 3;
    static constexpr qreal kAmountWidth = 26;
};
