/*
 * Shows the store's templates as a row of clickable chips, ending in a button that opens the
 * editor for a new one. The row lives in a scroll area without visible bars, and wheel events on
 * its viewport are turned into sideways movement. A template change in the store rebuilds the
 * whole row, and clicks go back to the store, so the bar keeps no template list of its own.
 */
#include "screens/chats/TemplateBar.h"

#include "screens/chats/TemplateAddButtonStyle.h"
#include "screens/chats/TemplateChipStyle.h"
#include "store/AppStore.h"
#include "theme/Icons.h"
#include "theme/Palette.h"
#include "theme/StyledButton.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Takes its colour from the palette at paint time, so a palette change needs only a repaint.
class BarGlyph : public QWidget {
public:
    explicit BarGlyph(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(18, 18);
        connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Icons::paint(painter, QRectF(rect()), u"text.badge.plus", Palette::textMuted(), 15.0);
    }
};

} // namespace

TemplateBar::TemplateBar(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("templateBar"));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("templateBarContent"));
    content->setAutoFillBackground(false);
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(16, 8, 16, 8);
    m_row->setSpacing(6);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("templateBarScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);  // the chips take the keyboard, not the strip around them
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content fills the viewport when the chips fit; when they need more room it stays wider
    // and can be scrolled.
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false);  // the bar paints its own background under the row
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    // Wheel events over the strip arrive at the viewport, not at this widget, hence the filter
    // there.
    m_scroll->viewport()->installEventFilter(this);

    // Made once and kept through every rebuild, so it must exist before the first call to
    // rebuild().
    m_add = new StyledButton(TemplateAddButtonStyle(), QString(), QStringLiteral("plus"), content);
    m_add->setObjectName(QStringLiteral("newTemplateButton"));
    m_add->setToolTip(QStringLiteral("Новый шаблон"));
    m_add->setAccessibleName(m_add->toolTip());
    connect(m_add, &QAbstractButton::clicked, this, [this] { m_store.openTemplateEditor(std::nullopt); });

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);

    connect(&m_store, &AppStore::stateChanged, this, [this](StateParts parts) {
        if (parts.testFlag(StatePart::Templates))
            rebuild();
    });
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    rebuild();
}

// Sorts a copy; the stable sort leaves templates with equal hotkeys in the order the store holds
// them.
QList<Template> TemplateBar::ordered(const QList<Template>& templates)
{
    QList<Template> sorted = templates;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Template& a, const Template& b) { return a.hotkey < b.hotkey; });
    return sorted;
}

QString TemplateBar::keyLabel(const Template& templ)
{
    // The platform's own name of the key ("Alt+" here), then the hotkey as it is written.
    static const QString prefix = [] {
        // A native text of "Alt+1" loses its last character and leaves "Alt+"; the static runs
        // this once.
        QString text = QKeySequence(Qt::ALT | Qt::Key_1).toString(QKeySequence::NativeText);
        text.chop(1);
        return text;
    }();
    return prefix + templ.hotkey;
}

void TemplateBar::rebuild()
{
    // Chips are plain buttons: rebuilding them never takes text or focus from the composer.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so old chips and the glyph are
        // released separately. The deferred delete keeps a chip alive until control is back in the
        // event loop, should its own click have led here. The stretch has no widget.
        if (QWidget* widget = item->widget(); widget && widget != m_add)
            widget->deleteLater();
        delete item;
    }
    m_chips.clear();

    m_row->addWidget(new BarGlyph(m_row->parentWidget()), 0, Qt::AlignVCenter);
    for (const Template& templ : ordered(m_store.state().templates)) {
        auto* chip = new StyledButton(TemplateChipStyle(keyLabel(templ)), templ.title, QString(), m_row->parentWidget());
        chip->setObjectName(QStringLiteral("templateChip_") + templ.id);
        chip->setToolTip(templ.text);
        // The template is captured by value: the sorted list is a temporary that is gone once the
        // loop ends.
        connect(chip, &QAbstractButton::clicked, this, [this, templ] { m_store.insertTemplate(templ); });
        m_chips.append(chip);
        m_row->addWidget(chip, 0, Qt::AlignVCenter);
    }
    // New chips join the end of the window's focus chain; put them back before the add button, so
    // Tab runs through the bar in reading order.
    QWidget* before = m_add->previousInFocusChain();
    // With P before the add button and chips A and B, this links P to A, then A to B, which leaves
    // the add button after B. The check avoids linking a chip to itself, when the first chip
    // already precedes the button.
    for (StyledButton* chip : std::as_const(m_chips)) {
        if (before && before != chip)
            QWidget::setTabOrder(before, chip);
        before = chip;
    }
    m_row->addWidget(m_add, 0, Qt::AlignVCenter);
    // Takes up the spare width, so the chips stay packed at the left.
    m_row->addStretch(1);
    // Read after the row is filled, so the bar's height follows the chips now in it.
    setFixedHeight(m_row->parentWidget()->sizeHint().height());
}

bool TemplateBar::eventFilter(QObject* watched, QEvent* event)
{
    // A plain wheel moves the row sideways: it has nowhere to go up or down.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Touchpads that report pixels are followed exactly; otherwise a usual wheel notch of 120
        // becomes 30 pixels.
        const QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 4 : wheel->pixelDelta();
        // Sideways movement wins over vertical when both are present.
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar* bar = m_scroll->horizontalScrollBar();
        // Turning the wheel down gives a negative step, which raises the value and reveals chips
        // further right. The hidden bar still keeps its range, so setValue() stops at both ends.
        bar->setValue(bar->value() - step);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TemplateBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::bgSoft());
}
