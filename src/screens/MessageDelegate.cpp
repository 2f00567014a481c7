/*
 * Paints the rows of a message history and reports their heights. geometry() is the one place that
 * positions a row's parts: sizeHint() reaches it through measure(), paint() calls it directly, and
 * the selectable label takes its place from it through textRect(), so measured, painted and
 * selectable text agree. Heights are measured against the width given to setWidth(), not the
 * option's, so that width has to be set before the view lays out its rows. Measured heights are
 * cached per width, because wrapping a long history again is costly. While m_editing names a row,
 * paint() leaves out that row's text for the label to show.
 */
#include "screens/MessageDelegate.h"

#include "screens/MessageListModel.h"
#include "screens/MessageTime.h"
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
};

const ListFonts& fonts()
{
    // Built on the first call, when rows are measured or painted, so no font is created during
    // static initialisation, before the application object exists.
    static const ListFonts instance;
    return instance;
}

// Line breaks of a message are kept; long words break anywhere rather than run out of the bubble.
struct WrappedText {
    QString text;
    QFont font;
    // The room for the text alone, with the bubble's padding already taken off.
    qreal maxWidth;

    // Breaks the text into lines stacked from y = 0 and leaves them in `layout`, ready to draw.
    // `size` may be null when the caller needs the lines but not their extent.
    void layout(QTextLayout& layout, QSizeF* size) const
    {
        QString shown = text;
        // QTextLayout does not break at a newline character; a line separator is its forced break.
        // The swap is one character for one, so positions in the text stay the same.
        shown.replace(u'\n', QChar::LineSeparator);
        layout.setText(shown);
        layout.setFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        qreal width = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // A notice in a very narrow row arrives with a negative width; one pixel is the least
            // a line gets.
            line.setLineWidth(std::max<qreal>(1.0, maxWidth));
            line.setPosition(QPointF(0, height));
            height += line.height();
            width = std::max(width, line.naturalTextWidth());
        }
        layout.endLayout();
        // Rounded up, so a natural width of 100.2 becomes 101 and the widest line still fits in
        // the box. The height is at least one line of the font, which keeps an empty text from
        // collapsing its bubble.
        if (size != nullptr)
            *size = QSizeF(std::ceil(width), std::ceil(std::max(height, QFontMetricsF(font).height())));
    }

    QSizeF size() const
    {
        // Most messages are one short line: measuring the advance is enough and much cheaper.
        if (!text.contains(u'\n')) {
            // A text that holds a newline skips this path, since one advance over the whole string
            // says nothing about its separate lines. One too wide for maxWidth falls through to
            // the full layout below.
            const QFontMetricsF metrics(font);
            const qreal advance = metrics.horizontalAdvance(text);
            if (advance <= maxWidth)
                return QSizeF(std::ceil(advance), std::ceil(metrics.height()));
        }
        QTextLayout textLayout;
        QSizeF result;
        layout(textLayout, &result);
        return result;
    }

    // Lays the text out again at this object's own maxWidth, so the caller has to pass a width
    // that breaks the lines as they were when measured.
    void draw(QPainter& painter, const QPointF& topLeft, const QColor& color) const
    {
        QTextLayout textLayout;
        layout(textLayout, nullptr);
        painter.setPen(color);
        textLayout.draw(&painter, topLeft);
    }
};

Kind kindOf(const QModelIndex& index)
{
    return Kind(index.data(MessageListModel::KindRole).toInt());
}

} // namespace

MessageDelegate::MessageDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void MessageDelegate::setWidth(int width)
{
    // Nothing has to be thrown away here: the cached heights are filed under their width, so those
    // of the former width stay valid for its return.
    m_width = width;
}

QSize MessageDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The key below is built from the model's own Row, so an index of some other model, a proxy
    // for instance, gets no height.
    const auto* model = qobject_cast<const MessageListModel*>(index.model());
    if (model == nullptr)
        return QSize(m_width, 0);
    const MessageListModel::Row& row = model->rowAt(index.row());
    // Keyed by what decides the height, so a dialog opened again or a reset list is not measured anew.
    // A chip's height does not depend on its words, which change at midnight.
    const HeightKey key{row.kind == Kind::DayChip ? QString() : row.message.text, int(row.kind), row.message.own,
                        row.kind == Kind::Bubble && !MessageTime::clock(row.message.at).isEmpty()};
    // One table per width: the scroll bar coming and going switches between two widths, and
    // neither should cost a new measurement of the whole history.
    if (!m_heights.contains(m_width) && m_heights.size() >= 4)
        m_heights.clear();
    // Creates the table if this width is new. With four widths stored, a fifth empties the cache
    // first; the reference is taken after that step, so it cannot point into a cleared table.
    QHash<HeightKey, int>& heights = m_heights[m_width];
    auto found = heights.constFind(key);
    if (found == heights.constEnd()) {
        // Keeps a table from growing without end. Clearing invalidates `found`, which is why it is
        // assigned anew from insert() below.
        if (heights.size() > 200000)
            heights.clear();
        // Rounded up because a size hint is in whole pixels: 41.3 has to become 42, or the row
        // would cut into its own content.
        found = heights.insert(key, int(std::ceil(measure(index))));
    }
    return QSize(m_width, found.value());
}

// The row's height with the gap to the next row included. geometry() reads the top and the
// horizontal extent of its rectangle but not its height, so a height of zero will do here.
qreal MessageDelegate::measure(const QModelIndex& index) const
{
    switch (kindOf(index)) {
    case Kind::TopInset:
        return kTopInset;
    case Kind::BottomMarker:
        return kMarkerHeight + kBottomInset;
    default:
        return geometry(QRectF(0, 0, m_width, 0), index).height + kItemGap;
    }
}

// Places the parts in the coordinates of `rowRect`, working down from its top. `height` covers the
// content without the gap below it, and a part the row lacks keeps its default empty rectangle.
MessageDelegate::Geometry MessageDelegate::geometry(const QRectF& rowRect, const QModelIndex& index) const
{
    const ListFonts& f = fonts();
    Geometry g;
    const qreal left = rowRect.left() + kSideInset;
    const qreal right = rowRect.right() - kSideInset;
    const qreal width = std::max<qreal>(0.0, right - left);
    // The model answers this role with the day label for a chip and with the message text for the
    // other kinds, so one read serves them all.
    const QString text = index.data(MessageListModel::TextRole).toString();

    switch (kindOf(index)) {
    case Kind::DayChip: {
        const QFontMetricsF metrics(f.chip);
        const QSizeF size(metrics.horizontalAdvance(text) + 2 * kChipPadX, metrics.height() + 2 * kChipPadY);
        g.bubble = QRectF(rowRect.center().x() - size.width() / 2.0, rowRect.top(), size.width(), size.height());
        g.text = g.bubble;
        g.height = size.height();
        return g;
    }
    case Kind::Notice: {
        // What remains beside the padding and the symbol: a width of 300 leaves 300 - 24 - 12 - 6
        // = 258 for the text. It can fall below zero in a narrow row, which WrappedText::layout()
        // copes with.
        const qreal maxText = width - 2 * kNoticePadX - kNoticeSymbol - kNoticeSymbolGap;
        const QSizeF size = WrappedText{text, f.notice, maxText}.size();
        // The box shrinks to the wrapped text and is then centred, so a short notice does not span
        // the row.
        const qreal boxWidth = size.width() + 2 * kNoticePadX + kNoticeSymbol + kNoticeSymbolGap;
        g.bubble = QRectF(rowRect.center().x() - boxWidth / 2.0, rowRect.top(), boxWidth,
                          size.height() + 2 * kNoticePadY);
        g.text = QRectF(g.bubble.left() + kNoticePadX + kNoticeSymbol + kNoticeSymbolGap,
                        g.bubble.top() + kNoticePadY, size.width(), size.height());
        g.height = g.bubble.height();
        return g;
    }
    case Kind::Bubble: {
        const bool own = index.data(MessageListModel::OwnRole).toBool();
        // An incoming bubble gives up the avatar's column, so the same text may wrap into more
        // lines than in an own bubble. That is why the height key in sizeHint() holds `own`.
        const qreal lead = own ? 0.0 : kAvatar + kAvatarGap;
        // The lower bound leaves the text one pixel after the padding, however narrow the row is.
        const qreal maxBubble = std::max<qreal>(2 * kBubblePadX + 1, width - kFreeSpace - lead);
        const QSizeF size = WrappedText{text, f.bubble, maxBubble - 2 * kBubblePadX}.size();
        const QSizeF bubble(size.width() + 2 * kBubblePadX, size.height() + 2 * kBubblePadY);
        // Own bubbles end at the right inset, others start just after the avatar's column.
        const qreal x = own ? right - bubble.width() : left + lead;
        g.bubble = QRectF(x, rowRect.top(), bubble.width(), bubble.height());
        g.text = QRectF(x + kBubblePadX, rowRect.top() + kBubblePadY, size.width(), size.height());
        // The avatar shares the bubble's bottom edge, so beside a tall bubble it sits next to the
        // last lines.
        if (!own)
            g.avatar = QRectF(left, g.bubble.bottom() - kAvatar, kAvatar, kAvatar);
        g.height = bubble.height();
        // Without a readable clock no line is reserved for the time. The height key in sizeHint()
        // makes the same test, so rows with and without a time do not share a cached height.
        if (!MessageTime::clock(index.data(MessageListModel::AtRole).toString()).isEmpty()) {
            const qreal timeHeight = QFontMetricsF(f.time).height();
            g.time = QRectF(g.bubble.left(), g.bubble.bottom() + kTimeGap, g.bubble.width(), timeHeight);
            g.height += kTimeGap + timeHeight;
        }
        return g;
    }
    case Kind::TopInset:
    case Kind::BottomMarker:
        break;
    }
    return g;
}

// Where the selectable label goes. Rows other than bubbles give an empty rectangle, as they have
// no text to select.
QRectF MessageDelegate::textRect(const QRect& rowRect, const QModelIndex& index) const
{
    if (kindOf(index) != Kind::Bubble)
        return {};
    return geometry(QRectF(rowRect), index).text;
}

QRectF MessageDelegate::bubbleRect(const QRect& rowRect, const QModelIndex& index) const
{
    // Notices count here too: they have a box of their own although their text is not selectable.
    const Kind kind = kindOf(index);
    if (kind != Kind::Bubble && kind != Kind::Notice)
        return {};
    return geometry(QRectF(rowRect), index).bubble;
}

void MessageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const MessageListModel*>(index.model());
    if (model == nullptr)
        return;
    const MessageListModel::Row& row = model->rowAt(index.row());
    // These two rows take up space and have nothing to draw.
    if (row.kind == Kind::TopInset || row.kind == Kind::BottomMarker)
        return;

    const ListFonts& f = fonts();
    const Geometry g = geometry(QRectF(option.rect), index);
    QPainter& p = *painter;
    // The view paints its rows with one shared painter, so the font, pen and hints set here must
    // not leak into the next row.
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
        // One text line high and level with the top of the text, so the symbol stays beside the
        // first line when the notice wraps.
        const QRectF symbol(g.bubble.left() + kNoticePadX, g.text.top(), kNoticeSymbol,
                            QFontMetricsF(f.notice).height());
        Icons::paint(p, symbol, order ? u"checkmark.seal.fill" : u"info.circle.fill",
                     order ? Palette::green() : Palette::textMuted(), kNoticeSymbol);
        // The extra pixel over the measured width keeps rounding from pushing a word onto a line
        // that was not counted in the height.
        WrappedText{row.message.text, f.notice, g.text.width() + 1}.draw(p, g.text.topLeft(), Palette::textSecondary());
        break;
    }
    case Kind::Bubble: {
        const bool own = row.message.own;
        const QColor accent = Palette::accountAccent();
        Shapes::fillAndStroke(p, g.bubble, kBubbleRadius,
                              own ? Palette::withOpacity(accent, 0.18) : Palette::panelHi(),
                              own ? Palette::withOpacity(accent, 0.30) : Palette::stroke());
        if (!own)
            Avatar::paint(p, g.avatar, model->chat().initials(), Palette::fromHex(model->chat().color), false);
        // The label over this row has a transparent background, so text painted here as well would
        // show through it twice.
        if (m_editing != QPersistentModelIndex(index))
            WrappedText{row.message.text, f.bubble, g.text.width() + 1}.draw(p, g.text.topLeft(), Palette::text());
        // Empty when geometry() found no clock to show, and then no room was reserved below the
        // bubble either.
        if (!g.time.isEmpty()) {
            p.setFont(f.time);
            p.setPen(Palette::textMuted());
            p.drawText(g.time, (own ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine,
                       MessageTime::clock(row.message.at));
        }
        break;
    }
    case Kind::TopInset:
    case Kind::BottomMarker:
        break;
    }
    p.restore();
}

// The "editor" is a label whose text can be selected but not changed. It belongs to `parent`, and
// a null result keeps other kinds of row from opening one.
QWidget* MessageDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (kindOf(index) != Kind::Bubble)
        return nullptr;
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("messageSelectableText"));
    // The font used for measuring and painting, so the words stay in place when the label takes
    // over.
    label->setFont(fonts().bubble);
    label->setWordWrap(true);
    // A label guesses the format by default; a message that looks like markup would then be
    // rendered instead of shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(0, 0, 0, 0);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setCursor(Qt::IBeamCursor);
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
