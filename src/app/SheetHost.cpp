/*
 * Shows at most one sheet over a dimmed window, with the store deciding which. Closing goes the
 * long way round: Escape or a sheet's callback changes the store, and sync(), run on
 * sheetsChanged, compares the wanted kind with m_kind and then opens or dismisses. m_progress runs
 * from 0 to 1 and drives the dimming, the frame's opacity and the sheet's drop. It survives an
 * interrupted animation, so the next one continues from there.
 */
#include "app/SheetHost.h"

#include "screens/editors/SheetScope.h"
#include "store/AppStore.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QVariantAnimation>

#include <algorithm>

SheetHost::SheetHost(AppStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_scope(new SheetScope(this)), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("sheetHost"));
    setFocusPolicy(Qt::StrongFocus);
    hide();

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works only while focus is on the host or inside it, which is why open() moves the
    // focus into the sheet.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &SheetHost::closeCurrent);

    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        layoutSheet();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // The same animation serves opening and closing; an empty m_kind marks the closing run.
        // The host must hide then, or it would go on swallowing clicks meant for the window.
        if (!m_kind)
            hide();
    });
    connect(&m_store, &AppStore::sheetsChanged, this, &SheetHost::sync);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    // Picks up a sheet the store already wants at construction.
    sync();
}

std::optional<SheetKind> SheetHost::wantedKind(const AppStore& store)
{
    // The order of the tests is the priority: if several are set, the order comes before the rule
    // editor, and that before the template editor.
    if (store.showOrder())
        return SheetKind::OrderDetail;
    if (store.showRuleEditor())
        return SheetKind::RuleEditor;
    if (store.showTemplateEditor())
        return SheetKind::TemplateEditor;
    return std::nullopt;
}

void SheetHost::closeSheet(AppStore& store, SheetKind kind)
{
    switch (kind) {
    case SheetKind::OrderDetail:
        store.setShowOrder(std::nullopt);
        break;
    case SheetKind::RuleEditor:
        store.closeRuleEditor();
        break;
    case SheetKind::TemplateEditor:
        store.closeTemplateEditor();
        break;
    }
}

void SheetHost::closeCurrent()
{
    if (m_kind)
        closeSheet(m_store, *m_kind);
}

void SheetHost::sync()
{
    const std::optional<SheetKind> wanted = wantedKind(m_store);
    const QString orderId = m_store.showOrder() ? m_store.showOrder()->id : QString();
    // The kind alone is not enough for orders: going from order A to order B keeps OrderDetail but
    // changes the id, so the sheet is rebuilt.
    if (wanted == m_kind && (wanted != SheetKind::OrderDetail || orderId == m_orderId))
        return;  // the open sheet stays; it follows the store's changes itself
    // Deferred, since the request to close may come from the sheet's own handler. Clearing the
    // pointer at once makes layout and painting skip the old sheet, so on dismissal only the
    // dimming fades out.
    if (m_sheet)
        m_sheet->deleteLater();
    m_sheet = nullptr;
    if (wanted) {
        m_orderId = orderId;
        open(*wanted);
    } else {
        dismiss();
    }
}

void SheetHost::open(SheetKind kind)
{
    // Read before m_kind is overwritten. A sheet that replaces another appears in place without a
    // new opening animation.
    const bool wasOpen = m_kind.has_value();
    m_kind = kind;
    m_sheet = SheetFactory::create(kind, m_store, this);
    setGeometry(parentWidget()->rect());
    show();
    raise();
    m_sheet->show();
    layoutSheet();
    // Keyboard focus goes into the sheet, so Escape reaches it and typing starts there; one sheet
    // following another keeps the first one's opener.
    m_scope->open(m_sheet);

    if (wasOpen)
        return;
    m_animation->stop();
    // Even after show() the host is not visible while its window is hidden; the sheet then goes
    // straight to its final place.
    if (!isVisible() || !window()->isVisible()) {
        m_progress = 1.0;
        layoutSheet();
        return;
    }
    m_animation->setDuration(220);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(1.0);
    m_animation->start();
}

void SheetHost::dismiss()
{
    // Cleared before the animation starts, because the finished handler hides the host only when
    // no kind is set.
    m_kind.reset();
    m_orderId.clear();
    m_scope->close();
    m_animation->stop();
    if (!isVisible()) {
        m_progress = 0.0;
        hide();
        return;
    }
    m_animation->setDuration(160);
    m_animation->setEasingCurve(QEasingCurve::InCubic);
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(0.0);
    m_animation->start();
}

QRect SheetHost::frameRect() const
{
    if (!m_sheet)
        return {};
    return m_sheet->geometry();
}

void SheetHost::layoutSheet()
{
    if (!m_sheet)
        return;
    const QSize hint = m_sheet->sizeHint().expandedTo(m_sheet->minimumSizeHint());
    // Leaves at least 24 free on each side: in a window 1180 wide a sheet gets at most 1132,
    // however large its hint.
    const int width = std::min(hint.width(), this->width() - 48);
    const int height = std::min(hint.height(), this->height() - kTopMargin - 24);
    // The sheet drops from just under the top edge into place.
    const int y = kTopMargin - int((1.0 - m_progress) * 16);
    m_sheet->setGeometry((this->width() - width) / 2, y, width, height);
}

void SheetHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSheet();
}

bool SheetHost::focusNextPrevChild(bool next)
{
    // Tab from anywhere in the sheet comes here (unless the sheet takes it): round the sheet only.
    return m_kind ? SheetScope::moveFocus(m_sheet ? m_sheet.data() : this, next) : QWidget::focusNextPrevChild(next);
}

void SheetHost::mousePressEvent(QMouseEvent* event)
{
    // The dimmed window under a sheet does not react; a sheet closes only by its own means.
    event->accept();
}

void SheetHost::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The dimming grows with the progress: in the dark theme alpha is 55 halfway and 110 when
    // open, in the light one 35 and 70.
    painter.fillRect(rect(), QColor(0, 0, 0, int((Palette::isDark() ? 110 : 70) * m_progress)));
    if (!m_sheet)
        return;
    const QRectF frame = QRectF(m_sheet->geometry());
    // Affects only the shadow and frame drawn here; the sheet is a child widget and paints its own
    // content.
    painter.setOpacity(m_progress);
    const QPainterPath shape = Shapes::roundedRect(frame, kRadius);
    // Drawn before the frame, so the frame's fill lies over the inner part of the shadow.
    Shapes::paintSoftShadow(painter, shape, QColor(0, 0, 0, 90), 12, QPointF(0, 8));
    Shapes::fillAndStroke(painter, frame, kRadius, Palette::bg(), Palette::strokeHi());
}
