/*
 * Sizes, paints and makes selectable the rows of a chat history without laying out every text up
 * front. sizeHint answers from a stored measurement or, failing that, from a cheap character
 * count. measureRow does the real layout, stores it in the MessageLayoutCache table for the dialog
 * and width, and reports whether the height moved. geometry turns a measurement into rectangles
 * that painting, the rectangle queries and the text editor share, so they agree on where things
 * are. setWidth has to supply a positive width before measureRow does any work.
 */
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
#include <QPen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

using Kind = MessageListModel::Kind;

constexpr qreal kChipPadX = 10.0;
constexpr qreal kChipPadY = 4.0;
// The notice paddings, symbol and gap enter textWidth, measureNow, estimate and geometry
// separately, so a new term has to be added to each place that sums them.
constexpr qreal kNoticePadX = 12.0;
constexpr qreal kNoticePadY = 8.0;
constexpr qreal kNoticeRadius = 10.0;
constexpr qreal kNoticeSymbol = 12.0;
constexpr qreal kNoticeSymbolGap = 6.0;

// Members are initialised in the order they are declared, so the fonts have to stay above the
// metrics computed from them.
struct ListFonts {
    QFont bubble = Fonts::text(12.5);
    QFont time = Fonts::text(8.5);
    QFont expand = Fonts::text(10.5, QFont::DemiBold);
    QFont retry = Fonts::text(9, QFont::DemiBold);
    QFont chip = Fonts::text(9.5, QFont::DemiBold);
    QFont notice = Fonts::text(10.5, QFont::Medium);
    // What a height estimate reads: the mean advance of a character of ordinary text and a line.
    qreal bubbleAdvance = meanAdvance(bubble);
    qreal noticeAdvance = meanAdvance(notice);
    qreal bubbleLine = QFontMetricsF(bubble).height();
    qreal noticeLine = QFontMetricsF(notice).height();
    qreal timeLine = QFontMetricsF(time).height();
    // The line under a failed message's bubble holds its retry link instead of the time.
    qreal retryLine = std::max(timeLine, std::ceil(QFontMetricsF(retry).height()) + 2.0);
    qreal expandLine = std::ceil(QFontMetricsF(expand).height()) + 2.0;
    // A day chip's full row: its box as geometry builds it, plus the gap to the next row, rounded
    // up to whole pixels.
    qreal chipRow = std::ceil(QFontMetricsF(chip).height() + 2 * kChipPadY + MessageDelegate::kItemGap);

    static qreal meanAdvance(const QFont& font)
    {
        // The sample mixes Cyrillic, Latin, digits, spaces and punctuation, so that the mean suits
        // the mixed text of a chat rather than one alphabet.
        const QString sample = QStringLiteral("Здравствуйте, оплатил заказ, жду код. Thanks, all good! 12345");
        return QFontMetricsF(font).horizontalAdvance(sample) / qreal(sample.size());
    }
};

const ListFonts& fonts()
{
    // Built on the first call and kept until the program ends, so the metrics are worked out once;
    // a later change of font settings would not reach them.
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
    // The layout is local because only the size is wanted here; drawing asks the shared cache for
    // its own.
    QTextLayout layout;
    return MessageLayoutCache::wrap(layout, text, font, maxWidth);
}

void drawWrapped(QPainter& painter, const QString& text, const QFont& font, qreal maxWidth, const QPointF& topLeft,
                 const QColor& color)
{
    painter.setPen(color);
    MessageLayoutCache::instance().layout(text, font, maxWidth).draw(&painter, topLeft);
}

// What deciding whether a message is long reads of it: its first kCollapsedLines + 1 lines, and
// never more than kPrefixLength units.
QString prefixOf(const QString& text)
{
    // Say three lines are shown closed: the loop passes three newlines and cuts at the fourth,
    // which leaves four lines, one more than is shown. With fewer newlines before the length
    // limit, the limit or the end of the text decides.
    qsizetype end = std::min(text.size(), MessageDelegate::kPrefixLength);
    qsizetype from = 0;
    for (int breaks = 0; breaks <= MessageDelegate::kCollapsedLines; ++breaks) {
        const qsizetype at = text.indexOf(u'\n', from);
        if (at < 0 || at >= end)
            break;
        from = at + 1;
        if (breaks == MessageDelegate::kCollapsedLines)
            end = at;
    }
    return text.left(end);
}

// The first lines of a long text as the bubble lays them out: kCollapsedLines + 1 lines at most,
// so a line beyond the shown ones says that there is more.
const QTextLayout& prefixLayout(const QString& text, const QFont& font, qreal width)
{
    // The layout belongs to the cache. Both callers finish reading it before they ask for another
    // one.
    return MessageLayoutCache::instance().layout(prefixOf(text), font, width, MessageDelegate::kCollapsedLines + 1);
}

struct Fit {
    QSizeF size;  // of the whole text, or of the shown lines of a long one
    bool longText = false;
    qsizetype shownLength = 0;  // of a long one: how much of the text the shown lines hold
};

// Whether `text` is longer than a bubble shows at once, and the size of what it shows closed.
Fit fitText(const QString& text, const QFont& font, qreal maxWidth)
{
    Fit fit;
    // A short text without line breaks that fits the width needs no layout. The length test comes
    // first, so that a huge message is not measured in full just to learn that it is too wide.
    if (text.size() <= MessageDelegate::kPrefixLength && !text.contains(u'\n')) {
        const QFontMetricsF metrics(font);
        const qreal advance = metrics.horizontalAdvance(text);
        if (advance <= maxWidth) {
            fit.size = QSizeF(std::ceil(advance), std::ceil(metrics.height()));
            return fit;
        }
    }
    const QTextLayout& layout = prefixLayout(text, font, maxWidth);
    const int lines = std::min(layout.lineCount(), MessageDelegate::kCollapsedLines);
    const qsizetype laidOut = layout.text().size();
    // Two signs of a long text: one line more than may be shown was laid out, or prefixOf cut the
    // text. The second catches a text whose prefix fills few lines but has more behind it.
    fit.longText = layout.lineCount() > MessageDelegate::kCollapsedLines || laidOut < text.size();
    qreal height = 0;
    qreal natural = 0;
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        height += line.height();
        natural = std::max(natural, line.naturalTextWidth());
        // Overwritten on each pass, so it ends up as the position just after the last shown line;
        // shownText cuts the message there.
        fit.shownLength = line.textStart() + line.textLength();
    }
    // The font's height is the floor, so a bubble is at least one line tall even if the layout
    // yields nothing.
    fit.size = QSizeF(std::ceil(natural), std::ceil(std::max(height, QFontMetricsF(font).height())));
    return fit;
}

// A small clock face: the seller's message is on its way.
void paintClock(QPainter& painter, const QRectF& rect, const QColor& color)
{
    // One unit smaller than the space given, so the stroke round the edge stays inside it.
    const qreal side = std::min(rect.width(), rect.height()) - 1.0;
    const QRectF face(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0, side, side);
    painter.save();
    painter.setPen(QPen(color, 1.1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(face);
    const QPointF centre = face.center();
    painter.drawLine(centre, QPointF(centre.x(), face.top() + side * 0.22));
    painter.drawLine(centre, QPointF(face.right() - side * 0.25, centre.y()));
    painter.restore();
}

// A red disc with an exclamation mark: the marketplace did not take the message.
void paintFailedMark(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::red());
    painter.drawEllipse(rect);
    const qreal x = rect.center().x();
    // The round cap also shapes the drawPoint below into a round dot as wide as the stroke.
    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x, rect.top() + rect.height() * 0.26), QPointF(x, rect.top() + rect.height() * 0.58));
    painter.drawPoint(QPointF(x, rect.top() + rect.height() * 0.76));
    painter.restore();
}

bool isFailed(const MessageListModel::Row& row)
{
    return row.kind == Kind::Bubble && row.message.delivery == Message::Delivery::Failed;
}

// A bubble has a line under it for its time, or for the retry link of a failed message.
bool hasFootLine(const MessageListModel::Row& row)
{
    return isFailed(row) || !MessageTime::clock(row.message.at).isEmpty();
}

// Measurement, estimate and geometry all take the height from here, so a failed row reserves the
// same room for its link that geometry later gives it.
qreal footLineOf(const MessageListModel::Row& row)
{
    return isFailed(row) ? fonts().retryLine : fonts().timeLine;
}

Kind kindOf(const QModelIndex& index)
{
    return Kind(index.data(MessageListModel::KindRole).toInt());
}

// Null when the index is invalid or comes from another model, such as a proxy. sizeHint,
// isMeasured, retryRect and paint test for that; the measuring helpers and shownText dereference
// the result and need an index of a MessageListModel.
const MessageListModel* modelOf(const QModelIndex& index)
{
    return qobject_cast<const MessageListModel*>(index.model());
}

}  // namespace

MessageDelegate::MessageDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void MessageDelegate::setWidth(int width)
{
    // Storing the width is enough to change tables: table() compares it with the width of the
    // table it holds and fetches another at the next lookup.
    m_width = width;
}

// The measurements for the current dialog and width. Row lookups all come through here, so the
// table is held and fetched again only when the node or the width differs.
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

// Everything besides the message and the width that the measured height depends on. Opening a long
// message or a failed delivery gives a different shape, so the old height is not found for it and
// the row is measured anew.
MessageLayoutCache::Shape MessageDelegate::shapeOf(const QModelIndex& index) const
{
    const MessageListModel* model = modelOf(index);
    const MessageListModel::Row& row = model->rowAt(index.row());
    return {int(row.kind), model->isExpanded(row.message.id), row.message.delivery};
}

// A view may ask this for a whole history, so it lays out no text. The answer for a bubble or
// notice can change once measureRow has stored the real height.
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
    if (const MessageLayoutCache::Measured* known = table(index).find(row.message, shapeOf(index)))
        return QSize(m_width, known->height);
    return QSize(m_width, estimate(index));
}

bool MessageDelegate::isMeasured(const QModelIndex& index) const
{
    const MessageListModel* model = modelOf(index);
    if (model == nullptr)
        return true;
    const MessageListModel::Row& row = model->rowAt(index.row());
    // Spacers and day chips get their height from constants and font metrics, so there is nothing
    // to measure and they count as done.
    if (row.kind != Kind::Bubble && row.kind != Kind::Notice)
        return true;
    return table(index).find(row.message, shapeOf(index)) != nullptr;
}

// Measures a row once and returns true only if its height differs from the one sizeHint had been
// giving, which tells the caller that the rows below have to move. It returns false for a row
// already measured or while no width is set.
bool MessageDelegate::measureRow(const QModelIndex& index) const
{
    if (m_width <= 0 || isMeasured(index))
        return false;
    const MessageListModel::Row& row = modelOf(index)->rowAt(index.row());
    const MessageLayoutCache::Measured made = measureNow(index);
    table(index).put(row.message, shapeOf(index), made);
    // The estimate does not read the table, so even after put it is still the number sizeHint
    // answered before.
    return made.height != estimate(index);
}

// A miss is measured but not stored. If it were stored here, measureRow would find the row done
// and return false, and the change from the estimated height would go unreported.
MessageLayoutCache::Measured MessageDelegate::measured(const QModelIndex& index) const
{
    const MessageListModel::Row& row = modelOf(index)->rowAt(index.row());
    if (const MessageLayoutCache::Measured* known = table(index).find(row.message, shapeOf(index)))
        return *known;
    return measureNow(index);
}

// The width at which a row's text wraps: the list's width less the side insets and whatever stands
// beside the text. Measuring, estimating and painting a collapsed message all use it, so their
// line breaks are reckoned from the same width.
qreal MessageDelegate::textWidth(const QModelIndex& index) const
{
    const MessageListModel::Row& row = modelOf(index)->rowAt(index.row());
    const qreal width = std::max<qreal>(0.0, m_width - 2 * kSideInset);
    if (row.kind == Kind::Notice)
        return width - 2 * kNoticePadX - kNoticeSymbol - kNoticeSymbolGap;
    const qreal lead = row.message.own ? 0.0 : kAvatar + kAvatarGap;
    // In a very narrow list the subtraction could go below zero; the floor of two paddings plus 1
    // leaves bubble text a width of 1.
    const qreal maxBubble = std::max<qreal>(2 * kBubblePadX + 1, width - kFreeSpace - lead);
    return maxBubble - 2 * kBubblePadX;
}

// Does the real layout work for a bubble or notice. The height adds up the same parts as geometry,
// plus kItemGap, which stays empty at the bottom of the row.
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
    const Fit fit = fitText(row.message.text, f.bubble, textWidth(index));
    made.longText = fit.longText;
    // A long message opened in full stays longText without being collapsed, so it keeps the link
    // line, which then offers to close it.
    made.collapsed = fit.longText && !modelOf(index)->isExpanded(row.message.id);
    made.shownLength = made.collapsed ? fit.shownLength : row.message.text.size();
    // Opened in full, a long message is laid out whole: the reader asked for it.
    made.text = fit.longText && !made.collapsed ? wrappedSize(row.message.text, f.bubble, textWidth(index)) : fit.size;
    qreal height = made.text.height() + 2 * kBubblePadY;
    if (made.longText)
        height += kLinkGap + f.expandLine;
    if (hasFootLine(row))
        height += kTimeGap + footLineOf(row);
    made.height = int(std::ceil(height + kItemGap));
    return made;
}

// Guesses the height from character counts, with no text layout. It has to add the same paddings,
// gaps and link lines as measureNow; a part left out here would make every row that has it jump
// when measured.
int MessageDelegate::estimate(const QModelIndex& index) const
{
    const MessageListModel::Row& row = modelOf(index)->rowAt(index.row());
    const ListFonts& f = fonts();
    const bool notice = row.kind == Kind::Notice;
    // For a notice in a narrow list textWidth can be zero or negative, and the line count below
    // divides by this.
    const qreal wrapAt = std::max<qreal>(1.0, textWidth(index));
    const qreal advance = notice ? f.noticeAdvance : f.bubbleAdvance;
    // A bubble's estimate reads no more of a long text than it would show closed.
    const bool expanded = !notice && modelOf(index)->isExpanded(row.message.id);
    const QStringView text =
        notice || expanded ? QStringView(row.message.text) : QStringView(row.message.text).left(kPrefixLength);
    qsizetype lines = 0;
    // Each stretch between newlines takes its length times the mean advance, divided by the width
    // and rounded up: 100 characters at 7 in a width of 300 give 2.33, so 3 lines. An empty
    // stretch still counts as one, so "a\n\nb" gives 3.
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
    // For an expanded message the text was not cut, so the line count alone decides here; the
    // count then stays whole and only the link's height is added.
    const bool longText = lines > kCollapsedLines || text.size() < row.message.text.size();
    if (longText && !expanded)
        lines = kCollapsedLines;
    qreal height = qreal(lines) * f.bubbleLine + 2 * kBubblePadY + kItemGap;
    if (longText)
        height += kLinkGap + f.expandLine;
    // Reading the time is left to the measurement; nearly every message has one.
    if (!row.message.at.isEmpty() || isFailed(row))
        height += kTimeGap + footLineOf(row);
    return int(std::ceil(height));
}

// Places the parts of a row, with g.height leaving out the gap below. A part the row lacks keeps
// its default empty rectangle, which is what paint tests before drawing the mark and the time.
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
        const MessageLayoutCache::Measured shape = measured(index);
        const QSizeF size = shape.text;
        const qreal expandWidth =
            shape.longText ? std::ceil(QFontMetricsF(f.expand).horizontalAdvance(expandText(shape.collapsed))) + 2.0
                           : 0.0;
        // The link may be wider than the text, as with many very short lines, and the bubble has
        // to hold both.
        const qreal inner = std::max(size.width(), expandWidth);
        const qreal expandHeight = shape.longText ? kLinkGap + f.expandLine : 0.0;
        const QSizeF bubble(inner + 2 * kBubblePadX, size.height() + expandHeight + 2 * kBubblePadY);
        // Own bubbles are set against the right edge; the others start after the avatar, whose
        // width textWidth has already taken off.
        const qreal x = own ? right - bubble.width() : left + lead;
        g.bubble = QRectF(x, rowRect.top(), bubble.width(), bubble.height());
        g.text = QRectF(x + kBubblePadX, rowRect.top() + kBubblePadY, size.width(), size.height());
        if (shape.longText)
            g.expand = QRectF(g.text.left(), g.text.bottom() + kLinkGap, expandWidth, f.expandLine);
        // The avatar lines up with the bottom of the bubble, not with the time line beneath it.
        if (!own)
            g.avatar = QRectF(left, g.bubble.bottom() - kAvatar, kAvatar, kAvatar);
        if (isFailed(row))
            g.mark = QRectF(g.bubble.left() - kMarkGap - kMarkSize, g.bubble.center().y() - kMarkSize / 2.0, kMarkSize,
                            kMarkSize);
        g.height = bubble.height();
        if (hasFootLine(row)) {
            // Wide enough for the retry link, which may be longer than a short bubble.
            const qreal footWidth =
                isFailed(row) ? std::max(g.bubble.width(), QFontMetricsF(f.retry).horizontalAdvance(retryText()) + 4.0)
                              : g.bubble.width();
            // The line grows towards the free side. For an own bubble 60 wide with a link of 150,
            // it starts 90 left of the bubble and ends at the bubble's right edge.
            const qreal footLeft = own ? g.bubble.right() - footWidth : g.bubble.left();
            g.time = QRectF(footLeft, g.bubble.bottom() + kTimeGap, footWidth, footLineOf(row));
            g.height += kTimeGap + footLineOf(row);
        }
        return g;
    }
    case Kind::TopInset:
    case Kind::BottomMarker: break;
    }
    // Spacer rows reach this with every rectangle empty and a height of zero.
    return g;
}

QRectF MessageDelegate::textRect(const QRect& rowRect, const QModelIndex& index) const
{
    if (kindOf(index) != Kind::Bubble)
        return {};
    return geometry(QRectF(rowRect), index).text;
}

// Unlike textRect, this answers for notices too; other rows give an empty rectangle.
QRectF MessageDelegate::bubbleRect(const QRect& rowRect, const QModelIndex& index) const
{
    const Kind kind = kindOf(index);
    if (kind != Kind::Bubble && kind != Kind::Notice)
        return {};
    return geometry(QRectF(rowRect), index).bubble;
}

// Empty until the row is measured: before that its height is a guess, and geometry would have to
// lay out the text just to place the link.
QRectF MessageDelegate::expandRect(const QRect& rowRect, const QModelIndex& index) const
{
    if (kindOf(index) != Kind::Bubble || !isMeasured(index))
        return {};
    return geometry(QRectF(rowRect), index).expand;
}

QRectF MessageDelegate::retryRect(const QRect& rowRect, const QModelIndex& index) const
{
    const MessageListModel* model = modelOf(index);
    if (model == nullptr || !isFailed(model->rowAt(index.row())))
        return {};
    const Geometry g = geometry(QRectF(rowRect), index);
    // The same sum as in geometry, which made the foot line at least this wide, so the link fits
    // inside g.time. A failed row has that line even without a readable time.
    const qreal width = QFontMetricsF(fonts().retry).horizontalAdvance(retryText()) + 4.0;
    // Under the bubble on its outer side, as the time would be.
    const bool own = model->rowAt(index.row()).message.own;
    return QRectF(own ? g.time.right() - width : g.time.left(), g.time.top(), width, g.time.height());
}

// False for a row not yet measured, so asking costs no layout. isCollapsed differs: it measures on
// the spot when nothing is stored.
bool MessageDelegate::isLongText(const QModelIndex& index) const
{
    return kindOf(index) == Kind::Bubble && isMeasured(index) && measured(index).longText;
}

bool MessageDelegate::isCollapsed(const QModelIndex& index) const
{
    return kindOf(index) == Kind::Bubble && measured(index).collapsed;
}

// The text a reader can see now, cut at the end of the last shown line when the message is
// collapsed. The editor is filled from it, so that the label holds the same words as the painted
// bubble.
QString MessageDelegate::shownText(const QModelIndex& index) const
{
    const QString& text = modelOf(index)->rowAt(index.row()).message.text;
    if (kindOf(index) != Kind::Bubble)
        return text;
    const MessageLayoutCache::Measured shape = measured(index);
    return shape.collapsed ? text.left(shape.shownLength) : text;
}

// geometry measures the link in this font and with expandText, so a link drawn with anything else
// would not fit the rectangle from expandRect. The same holds for retryFont, retryText and
// retryRect.
QFont MessageDelegate::expandFont()
{
    return fonts().expand;
}

QFont MessageDelegate::retryFont()
{
    return fonts().retry;
}

QString MessageDelegate::expandText(bool collapsed)
{
    return collapsed ? QStringLiteral("Показать полностью") : QStringLiteral("Свернуть");
}

QString MessageDelegate::retryText()
{
    return QStringLiteral("Не отправлено — повторить");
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
    // Every case below leaves the switch with break, not return, so the restore() at the end is
    // reached and the next row gets an unchanged painter.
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
        // The symbol's box is one text line high and starts at the top of the text, so in a
        // wrapped notice it sits beside the first line.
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
        // The row in m_editing has its text shown by the label from createEditor. That label has a
        // transparent ground, so text painted here would show through behind it.
        if (m_editing != QPersistentModelIndex(index)) {
            if (measured(index).collapsed) {
                // Only the shown lines, from the layout that measured them.
                p.setPen(Palette::text());
                // Asked for at the width fitText used, so the lines break in the same places. The
                // layout may hold one line beyond the shown ones, which the loop leaves out.
                const QTextLayout& layout = prefixLayout(row.message.text, f.bubble, textWidth(index));
                for (int i = 0; i < std::min(layout.lineCount(), kCollapsedLines); ++i)
                    layout.lineAt(i).draw(&p, g.text.topLeft());
            } else {
                // The measured width was rounded up from the widest line; one more unit keeps that
                // line from wrapping again through rounding.
                drawWrapped(p, row.message.text, f.bubble, g.text.width() + 1, g.text.topLeft(), Palette::text());
            }
        }
        if (!g.mark.isEmpty())
            paintFailedMark(p, g.mark);
        // A failed message's line holds its retry link (a widget of the list); the others show the time.
        if (!g.time.isEmpty() && !isFailed(row)) {
            const QString time = MessageTime::clock(row.message.at);
            p.setFont(f.time);
            p.setPen(Palette::textMuted());
            const QRectF line(g.time.left(), g.time.top(), g.time.width(), f.timeLine);
            p.drawText(line, (own ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine, time);
            if (row.message.delivery == Message::Delivery::Sending) {
                const qreal width = QFontMetricsF(f.time).horizontalAdvance(time);
                const qreal side = f.timeLine;
                // The clock goes on the inner side of the time with a gap of 4. For an own message
                // with the line ending at 300, a time 25 wide and a side of 10, it starts at 261
                // and ends at 271, and the time starts at 275.
                const qreal x = own ? line.right() - width - 4.0 - side : line.left() + width + 4.0;
                paintClock(p, QRectF(x, line.top(), side, side), Palette::textMuted());
            }
        }
        break;
    }
    case Kind::TopInset:
    case Kind::BottomMarker: break;
    }
    p.restore();
}

// Uses the view's editing mechanism for selecting text: the editor is a read-only label laid over
// the bubble. Other rows return null and get no editor. The label belongs to the parent passed in.
QWidget* MessageDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (kindOf(index) != Kind::Bubble)
        return nullptr;
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("messageSelectableText"));
    label->setFont(fonts().bubble);
    label->setWordWrap(true);
    // Left to itself, a QLabel guesses the format and would render a message that looks like HTML
    // as markup instead of showing it as typed.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(0, 0, 0, 0);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setCursor(Qt::IBeamCursor);
    // The history's own message menu serves the text too (MessageListView).
    label->setContextMenuPolicy(Qt::NoContextMenu);
    // The colours match the painted text, so the words do not change colour when the label takes
    // over; selected text keeps its colour on a tint of the accent.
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
    // A collapsed message offers its shown lines only: the rest is neither laid out nor selectable.
    if (auto* label = qobject_cast<QLabel*>(editor))
        label->setText(shownText(index));
}

// toAlignedRect rounds outwards to whole pixels, so the label does not end up smaller than the
// fractional text rectangle.
void MessageDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    // A little slack on the right: the label's own wrapping must never take a word to a new line
    // that the painted bubble kept on the line above.
    editor->setGeometry(textRect(option.rect, index).adjusted(0, 0, 2, 0).toAlignedRect());
}
