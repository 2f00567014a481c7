#include "screens/MessageDelegate.h"

#include "model/Fmt.h"
#include "screens/MessageListModel.h"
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
    static const ListFonts instance;
    return instance;
}

// Line breaks of a message are kept; long words break anywhere rather than run out of the bubble.
struct WrappedText {
    QString text;
    QFont font;
    qreal maxWidth;

    void layout(QTextLayout& layout, QSizeF* size) const
    {
        QString shown = text;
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
            line.setLineWidth(std::max<qreal>(1.0, maxWidth));
            line.setPosition(QPointF(0, height));
            height += line.height();
            width = std::max(width, line.naturalTextWidth());
        }
        layout.endLayout();
        if (size != nullptr)
            *size = QSizeF(std::ceil(width), std::ceil(std::max(height, QFontMetricsF(font).height())));
    }

    QSizeF size() const
    {
        QTextLayout textLayout;
        QSizeF result;
        layout(textLayout, &result);
        return result;
    }

    void draw(QPainter& painter, const QPointF& topLeft, const QColor& color) const
    {
        QTextLayout textLayout;
        layout(textLayout, nullptr);
        painter.setPen(color);
        textLayout.draw(&painter, topLeft);
    }
};

// "HH:mm" in local time, or nothing for a time that cannot be read.
QString clockTime(const QString& at)
{
    const auto instant = Fmt::parse(at);
    return instant ? instant->toLocalTime().toString(QStringLiteral("HH:mm")) : QString();
}

Kind kindOf(const QModelIndex& index)
{
    return Kind(index.data(MessageListModel::KindRole).toInt());
}

} // namespace

MessageDelegate::MessageDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void MessageDelegate::attach(QAbstractItemModel* model)
{
    const auto forget = [this] { m_heights.clear(); };
    connect(model, &QAbstractItemModel::modelReset, this, forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, forget);
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (first <= int(m_heights.size()))
            m_heights.insert(m_heights.begin() + first, std::size_t(last - first + 1), -1);
        else
            m_heights.clear();
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int row = from.row(); row <= to.row() && row < int(m_heights.size()); ++row)
            m_heights[std::size_t(row)] = -1;
    });
}

void MessageDelegate::setWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    m_heights.clear();
}

QSize MessageDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const std::size_t row = std::size_t(index.row());
    const int rows = index.model()->rowCount();
    if (m_heights.size() != std::size_t(rows))
        m_heights.assign(std::size_t(rows), -1);
    if (m_heights[row] < 0)
        m_heights[row] = int(std::ceil(measure(index)));
    return QSize(m_width, m_heights[row]);
}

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

MessageDelegate::Geometry MessageDelegate::geometry(const QRectF& rowRect, const QModelIndex& index) const
{
    const ListFonts& f = fonts();
    Geometry g;
    const qreal left = rowRect.left() + kSideInset;
    const qreal right = rowRect.right() - kSideInset;
    const qreal width = std::max<qreal>(0.0, right - left);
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
        const qreal maxText = width - 2 * kNoticePadX - kNoticeSymbol - kNoticeSymbolGap;
        const QSizeF size = WrappedText{text, f.notice, maxText}.size();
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
        const qreal lead = own ? 0.0 : kAvatar + kAvatarGap;
        const qreal maxBubble = std::max<qreal>(2 * kBubblePadX + 1, width - kFreeSpace - lead);
        const QSizeF size = WrappedText{text, f.bubble, maxBubble - 2 * kBubblePadX}.size();
        const QSizeF bubble(size.width() + 2 * kBubblePadX, size.height() + 2 * kBubblePadY);
        const qreal x = own ? right - bubble.width() : left + lead;
        g.bubble = QRectF(x, rowRect.top(), bubble.width(), bubble.height());
        g.text = QRectF(x + kBubblePadX, rowRect.top() + kBubblePadY, size.width(), size.height());
        if (!own)
            g.avatar = QRectF(left, g.bubble.bottom() - kAvatar, kAvatar, kAvatar);
        g.height = bubble.height();
        if (!clockTime(index.data(MessageListModel::AtRole).toString()).isEmpty()) {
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
    const auto* model = qobject_cast<const MessageListModel*>(index.model());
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
        p.drawText(g.bubble, Qt::AlignCenter | Qt::TextSingleLine, row.day);
        break;
    case Kind::Notice: {
        Shapes::fillAndStroke(p, g.bubble, kNoticeRadius, Palette::fill(), Palette::stroke());
        const bool order = row.message.kind == u"order";
        const QRectF symbol(g.bubble.left() + kNoticePadX, g.text.top(), kNoticeSymbol,
                            QFontMetricsF(f.notice).height());
        Icons::paint(p, symbol, order ? u"checkmark.seal.fill" : u"info.circle.fill",
                     order ? Palette::green() : Palette::textMuted(), kNoticeSymbol);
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
        if (m_editing != QPersistentModelIndex(index))
            WrappedText{row.message.text, f.bubble, g.text.width() + 1}.draw(p, g.text.topLeft(), Palette::text());
        if (!g.time.isEmpty()) {
            p.setFont(f.time);
            p.setPen(Palette::textMuted());
            p.drawText(g.time, (own ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine,
                       clockTime(row.message.at));
        }
        break;
    }
    case Kind::TopInset:
    case Kind::BottomMarker:
        break;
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
