#include "screens/chats/MessageDelegate.h"

#include "screens/chats/MessageListModel.h"
#include "screens/chats/MessageTime.h"
#include "theme/Avatar.h"
#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

using Kind = MessageListModel::Kind;

constexpr qreal kChipPadX = 10.0;
constexpr qreal kChipPadY = 4.0;
constexpr qreal kNoticePadX = 12.0;
constexpr qreal kNoticePadY = 8.0;
constexpr qreal kNoticeRadius = 10.0;
constexpr qreal kNoticeSymbol = 12.0;
constexpr qreal kNoticeSymbolGap = 6.0;

struct ListFonts {
    QFont bubble = Fonts::text(12.5);
    QFont time = Fonts::text(8.5);
    QFont chip = Fonts::text(9.5, QFont::DemiBold);
    QFont notice = Fonts::text(10.5, QFont::Medium);
    // What a height estimate reads: the mean advance of a character of ordinary text and a line.
    qreal bubbleAdvance = meanAdvance(bubble);
    qreal noticeAdvance = meanAdvance(notice);
    qreal bubbleLine = QFontMetricsF(bubble).height();
    qreal noticeLine = QFontMetricsF(notice).height();
    qreal timeLine = QFontMetricsF(time).height();
    qreal chipRow = std::ceil(QFontMetricsF(chip).height() + 2 * kChipPadY + MessageDelegate::kItemGap);

    static qreal meanAdvance(const QFont& font)
    {
        const QString sample = QStringLiteral("Здравствуйте, оплатил заказ, жду код. Thanks, all good! 12345");
        return QFontMetricsF(font).horizontalAdvance(sample) / qreal(sample.size());
    }
};

const ListFonts& fonts()
{
    static const ListFonts instance;
    return instance;
}

// The size of a message's text wrapped at `maxWidth`: line breaks are kept; long words break
// anywhere rather than run out of the bubble.
QSizeF wrappedSize(const QString& text, const QFont& font, qreal maxWidth)
{
    // Most messages are one short line: measuring the advance is enough and much cheaper.
    if (!text.contains(u'\n')) {
        const QFontMetricsF metrics(font);
        const qreal advance = metrics.horizontalAdvance(text);
        if (advance <= maxWidth)
            return QSizeF(std::ceil(advance), std::ceil(metrics.height()));
    }
    QTextLayout layout;
    return MessageLayoutCache::wrap(layout, text, font, maxWidth);
}

void drawWrapped(QPainter& painter, const QString& text, const QFont& font, qreal maxWidth, const QPointF& topLeft,
                 const QColor& color)
{
    painter.setPen(color);
    MessageLayoutCache::instance().layout(text, font, maxWidth).draw(&painter, topLeft);
}

Kind kindOf(const QModelIndex& index)
{
    return Kind(index.data(MessageListModel::KindRole).toInt());
}

const MessageListModel* modelOf(const QModelIndex& index)
{
    return qobject_cast<const MessageListModel*>(index.model());
}

}  // namespace

MessageDelegate::MessageDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void MessageDelegate::setWidth(int width)
{
    m_width = width;
}

MessageLayoutCache::Table& MessageDelegate::table(const QModelIndex& index) const
{
    const QString node = modelOf(index)->node().value_or(QString());
    if (!m_table || m_tableWidth != m_width || m_tableNode != node) {
        // One table per dialog and width: the scroll bar coming and going switches between two
        // widths, and neither should cost a new measurement of the whole history.
        m_table = MessageLayoutCache::instance().table(node, m_width);
        m_tableNode = node;
        m_tableWidth = m_width;
    }
    return *m_table;
}

QSize MessageDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const MessageListModel* model = modelOf(index);
    if (model == nullptr)
        return QSize(m_width, 0);
    const MessageListModel::Row& row = model->rowAt(index.row());
    switch (row.kind) {
    case Kind::TopInset: return QSize(m_width, int(kTopInset));
    case Kind::BottomMarker: return QSize(m_width, int(kMarkerHeight + kBottomInset));
    // A chip's height does not depend on its words, which change at midnight.
    case Kind::DayChip: return QSize(m_width, int(fonts().chipRow));
    case Kind::Bubble:
    case Kind::Notice: break;
    }
    if (const MessageLayoutCache::Measured* known = table(index).find(row.message, int(row.kind)))
        return QSize(m_width, known->height);
    return QSize(m_width, estimate(index));
}

bool MessageDelegate::isMeasured(const QModelIndex& index) const
{
    const MessageListModel* model = modelOf(index);
    if (model == nullptr)
        return true;
    const MessageListModel::Row& row = model->rowAt(index.row());
    if (row.kind != Kind::Bubble && row.kind != Kind::Notice)
        return true;
    return table(index).find(row.message, int(row.kind)) != nullptr;
}

bool MessageDelegate::measureRow(const QModelIndex& index) const
{
    if (m_width <= 0 || isMeasured(index))
        return false;
    const MessageListModel::Row& row = modelOf(index)->rowAt(index.row());
    const MessageLayoutCache::Measured made = measureNow(index);
    table(index).put(row.message, int(row.kind), made);
    return made.height != estimate(index);
}

MessageLayoutCache::Measured MessageDelegate::measured(const QModelIndex& index) const
{
    const MessageListModel::Row& row = modelOf(index)->rowAt(index.row());
    if (const MessageLayoutCache::Measured* known = table(index).find(row.message, int(row.kind)))
        return *known;
    return measureNow(index);
}

qreal MessageDelegate::textWidth(const QModelIndex& index) const
{
    const MessageListModel::Row& row = modelOf(index)->rowAt(index.row());
    const qreal width = std::max<qreal>(0.0, m_width - 2 * kSideInset);
    if (row.kind == Kind::Notice)
        return width - 2 * kNoticePadX - kNoticeSymbol - kNoticeSymbolGap;
    const qreal lead = row.message.own ? 0.0 : kAvatar + kAvatarGap;
    const qreal maxBubble = std::max<qreal>(2 * kBubblePadX + 1, width - kFreeSpace - lead);
    return maxBubble - 2 * kBubblePadX;
}

MessageLayoutCache::Measured MessageDelegate::measureNow(const QModelIndex& index) const
{
    const MessageListModel::Row& row = modelOf(index)->rowAt(index.row());
    const ListFonts& f = fonts();
    MessageLayoutCache::Measured made;
    if (row.kind == Kind::Notice) {
        made.text = wrappedSize(row.message.text, f.notice, textWidth(index));
        made.height = int(std::ceil(made.text.height() + 2 * kNoticePadY + kItemGap));
        return made;
    }
    made.text = wrappedSize(row.message.text, f.bubble, textWidth(index));
    qreal height = made.text.height() + 2 * kBubblePadY;
    if (!MessageTime::clock(row.message.at).isEmpty())
        height += kTimeGap + f.timeLine;
    made.height = int(std::ceil(height + kItemGap));
    return made;
}

int MessageDelegate::estimate(const QModelIndex& index) const
{
    const MessageListModel::Row& row = modelOf(index)->rowAt(index.row());
    const ListFonts& f = fonts();
    const bool notice = row.kind == Kind::Notice;
    const qreal wrapAt = std::max<qreal>(1.0, textWidth(index));
    const qreal advance = notice ? f.noticeAdvance : f.bubbleAdvance;
    const QStringView text(row.message.text);
    qsizetype lines = 0;
    for (qsizetype start = 0;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        const qsizetype length = (end < 0 ? text.size() : end) - start;
        lines += std::max<qsizetype>(1, qsizetype(std::ceil(qreal(length) * advance / wrapAt)));
        if (end < 0)
            break;
        start = end + 1;
    }
    if (notice)
        return int(std::ceil(qreal(lines) * f.noticeLine + 2 * kNoticePadY + kItemGap));
    qreal height = qreal(lines) * f.bubbleLine + 2 * kBubblePadY + kItemGap;
    // Reading the time is left to the measurement; nearly every message has one.
    if (!row.message.at.isEmpty())
        height += kTimeGap + f.timeLine;
    return int(std::ceil(height));
}

MessageDelegate::Geometry MessageDelegate::geometry(const QRectF& rowRect, const QModelIndex& index) const
{
    const ListFonts& f = fonts();
    Geometry g;
    const qreal left = rowRect.left() + kSideInset;
    const qreal right = rowRect.right() - kSideInset;

    switch (kindOf(index)) {
    case Kind::DayChip: {
        const QString text = index.data(MessageListModel::TextRole).toString();
        const QFontMetricsF metrics(f.chip);
        const QSizeF size(metrics.horizontalAdvance(text) + 2 * kChipPadX, metrics.height() + 2 * kChipPadY);
        g.bubble = QRectF(rowRect.center().x() - size.width() / 2.0, rowRect.top(), size.width(), size.height());
        g.text = g.bubble;
        g.height = size.height();
        return g;
    }
    case Kind::Notice: {
        const QSizeF size = measured(index).text;
        const qreal boxWidth = size.width() + 2 * kNoticePadX + kNoticeSymbol + kNoticeSymbolGap;
        g.bubble =
            QRectF(rowRect.center().x() - boxWidth / 2.0, rowRect.top(), boxWidth, size.height() + 2 * kNoticePadY);
        g.text = QRectF(g.bubble.left() + kNoticePadX + kNoticeSymbol + kNoticeSymbolGap, g.bubble.top() + kNoticePadY,
                        size.width(), size.height());
        g.height = g.bubble.height();
        return g;
    }
    case Kind::Bubble: {
        const MessageListModel::Row& row = modelOf(index)->rowAt(index.row());
        const bool own = row.message.own;
        const qreal lead = own ? 0.0 : kAvatar + kAvatarGap;
        const QSizeF size = measured(index).text;
        const QSizeF bubble(size.width() + 2 * kBubblePadX, size.height() + 2 * kBubblePadY);
        const qreal x = own ? right - bubble.width() : left + lead;
        g.bubble = QRectF(x, rowRect.top(), bubble.width(), bubble.height());
        g.text = QRectF(x + kBubblePadX, rowRect.top() + kBubblePadY, size.width(), size.height());
        if (!own)
            g.avatar = QRectF(left, g.bubble.bottom() - kAvatar, kAvatar, kAvatar);
        g.height = bubble.height();
        if (!MessageTime::clock(row.message.at).isEmpty()) {
            g.time = QRectF(g.bubble.left(), g.bubble.bottom() + kTimeGap, g.bubble.width(), f.timeLine);
            g.height += kTimeGap + f.timeLine;
        }
        return g;
    }
    case Kind::TopInset:
    case Kind::BottomMarker: break;
    }
    return g;
}

QRectF MessageDelegate::textRect(const QRect& rowRect, const QModelIndex& index) const
{
    if (kindOf(index) != Kind::Bubble)
        return {};
    return geometry(QRectF(rowRect), index).text;
}

QRectF MessageDelegate::bubbleRect(const QRect& rowRect, const QModelIndex& index) const
{
    const Kind kind = kindOf(index);
    if (kind != Kind::Bubble && kind != Kind::Notice)
        return {};
    return geometry(QRectF(rowRect), index).bubble;
}

void MessageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const MessageListModel* model = modelOf(index);
    if (model == nullptr)
        return;
    const MessageListModel::Row& row = model->rowAt(index.row());
    if (row.kind == Kind::TopInset || row.kind == Kind::BottomMarker)
        return;

    const ListFonts& f = fonts();
    const Geometry g = geometry(QRectF(option.rect), index);
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    switch (row.kind) {
    case Kind::DayChip:
        p.fillPath(Shapes::capsule(g.bubble), Palette::fill());
        p.setFont(f.chip);
        p.setPen(Palette::textMuted());
        // Worded at paint time, so a dialog left open overnight reads "Вчера" in the morning.
        p.drawText(g.bubble, Qt::AlignCenter | Qt::TextSingleLine, index.data(MessageListModel::DayRole).toString());
        break;
    case Kind::Notice: {
        Shapes::fillAndStroke(p, g.bubble, kNoticeRadius, Palette::fill(), Palette::stroke());
        const bool order = row.message.kind == u"order";
        const QRectF symbol(g.bubble.left() + kNoticePadX, g.text.top(), kNoticeSymbol,
                            QFontMetricsF(f.notice).height());
        Icons::paint(p, symbol, order ? u"checkmark.seal.fill" : u"info.circle.fill",
                     order ? Palette::green() : Palette::textMuted(), kNoticeSymbol);
        drawWrapped(p, row.message.text, f.notice, g.text.width() + 1, g.text.topLeft(), Palette::textSecondary());
        break;
    }
    case Kind::Bubble: {
        const bool own = row.message.own;
        const QColor accent = Palette::accountAccent();
        Shapes::fillAndStroke(p, g.bubble, kBubbleRadius, own ? Palette::withOpacity(accent, 0.18) : Palette::panelHi(),
                              own ? Palette::withOpacity(accent, 0.30) : Palette::stroke());
        if (!own)
            Avatar::paint(p, g.avatar, model->chat().initials(), Palette::fromHex(model->chat().color), false);
        if (m_editing != QPersistentModelIndex(index))
            drawWrapped(p, row.message.text, f.bubble, g.text.width() + 1, g.text.topLeft(), Palette::text());
        if (!g.time.isEmpty()) {
            p.setFont(f.time);
            p.setPen(Palette::textMuted());
            p.drawText(g.time, (own ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine,
                       MessageTime::clock(row.message.at));
        }
        break;
    }
    case Kind::TopInset:
    case Kind::BottomMarker: break;
    }
    p.restore();
}

QWidget* MessageDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (kindOf(index) != Kind::Bubble)
        return nullptr;
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("messageSelectableText"));
    label->setFont(fonts().bubble);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(0, 0, 0, 0);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setCursor(Qt::IBeamCursor);
    // The history's own message menu serves the text too (MessageListView).
    label->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::text());
    palette.setColor(QPalette::Text, Palette::text());
    palette.setColor(QPalette::Highlight, Palette::withOpacity(Palette::accountAccent(), 0.45));
    palette.setColor(QPalette::HighlightedText, Palette::text());
    label->setPalette(palette);
    return label;
}

void MessageDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* label = qobject_cast<QLabel*>(editor))
        label->setText(index.data(MessageListModel::TextRole).toString());
}

void MessageDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    // A little slack on the right: the label's own wrapping must never take a word to a new line
    // that the painted bubble kept on the line above.
    editor->setGeometry(textRect(option.rect, index).adjusted(0, 0, 2, 0).toAlignedRect());
}
