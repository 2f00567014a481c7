/*
 * Lays a dimmed cover over a window, places one sheet on it and keeps both fitted as the window
 * resizes. Escape only emits closeRequested, so the owner has to hide or delete the overlay.
 * Either way leads to m_scope->close(), which gives the window back its controls and focus; a
 * second call does nothing.
 */
#include "screens/editors/StockEditorOverlay.h"

#include "screens/editors/SheetScope.h"

#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <algorithm>

StockEditorOverlay::StockEditorOverlay(QWidget* window, QWidget* sheet)
    : QWidget(window), m_sheet(sheet), m_scope(new SheetScope(this))
{
    setObjectName(QStringLiteral("stockEditorOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    sheet->setParent(this);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works while the focus is on the overlay or anything inside it, which is where the
    // scope keeps it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &StockEditorOverlay::closeRequested);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    window->installEventFilter(this);
    setGeometry(window->rect());
    layoutSheet();
    // Shown and raised before m_scope->open() below, so that the focus goes to a control already
    // on screen.
    show();
    raise();
    sheet->show();
    // Typing starts in the sheet's first field.
    m_scope->open(sheet);
}

StockEditorOverlay::~StockEditorOverlay()
{
    // Covers an overlay deleted while still visible. The scope is a child object, deleted only
    // later by the base destructor, so it can still be used here.
    m_scope->close();
}

void StockEditorOverlay::hideEvent(QHideEvent* event)
{
    // Hidden by the screen is closed (it deletes the overlay later); a window hidden whole is not.
    if (!event->spontaneous())
        m_scope->close();
    QWidget::hideEvent(event);
}

bool StockEditorOverlay::focusNextPrevChild(bool next)
{
    // m_sheet turns null if the sheet is deleted first; the overlay then goes round its own
    // controls.
    return SheetScope::moveFocus(m_sheet ? m_sheet.data() : this, next);
}

bool StockEditorOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        layoutSheet();
    }
    return QWidget::eventFilter(watched, event);
}

void StockEditorOverlay::layoutSheet()
{
    if (!m_sheet)
        return;
    const QSize hint = m_sheet->sizeHint().expandedTo(m_sheet->minimumSizeHint());
    // At least 24 stays free on each side and below. In an 800 by 600 window, a sheet asking for
    // 520 by 700 gets 520 by min(700, 600 - 56 - 24) = 520, placed at x = (800 - 520) / 2 = 140.
    const int w = std::min(hint.width(), width() - 48);
    const int h = std::min(hint.height(), height() - kTopMargin - 24);
    m_sheet->setGeometry((width() - w) / 2, kTopMargin, w, h);
}

void StockEditorOverlay::mousePressEvent(QMouseEvent* event)
{
    // The dimmed window under the sheet does not react; the sheet closes only by its own means.
    event->accept();
}

void StockEditorOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, Palette::isDark() ? 110 : 70));
    if (!m_sheet)
        return;
    // The sheet's shadow, background and outline are painted here, under the child, in the
    // overlay's coordinates, which geometry() already uses.
    const QRectF frame = QRectF(m_sheet->geometry());
    Shapes::paintSoftShadow(painter, Shapes::roundedRect(frame, kRadius), QColor(0, 0, 0, 90), 12, QPointF(0, 8));
    Shapes::fillAndStroke(painter, frame, kRadius, Palette::bg(), Palette::strokeHi());
}
