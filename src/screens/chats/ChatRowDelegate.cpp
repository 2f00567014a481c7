#include "screens/chats/ChatRowDelegate.h"

#include "model/Fmt.h"
#include "screens/chats/ChatListModel.h"
#include "store/AppStore.h"
#include "theme/Avatar.h"
#include "theme/FocusRing.h"
#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kColumnGap = 10.0;
constexpr qreal kLineGap = 3.0;
constexpr qreal kSymbolGap = 4.0;
constexpr qreal kBadgeMinWidth = 16.0;
constexpr qreal kMarkerWidth = 2.5;
constexpr qreal kMarkerHeight = 22.0;

struct RowFonts {
    QFont nameUnread = Fonts::text(12.5, QFont::DemiBold);
    QFont nameRead = Fonts::text(12.5, QFont::Medium);
    QFont time = Fonts::text(9.5, QFont::Medium);
    QFont message = Fonts::text(11);
    QFont badge = Fonts::text(9, QFont::Bold);
    QFont game = Fonts::text(8.5, QFont::Medium);
};

// Built once: a long list paints many rows and the faces never change during a run.
const RowFonts& fonts()
{
    static const RowFonts instance;
    return instance;
}

// Measuring a text shapes it, which is most of a row's paint. A row's texts stay the same from one
// paint to the next (hover, selection, a scroll by a few pixels), so their widths and elided forms
// are kept, keyed by everything they depend on: the face, the room and the text itself.
class TextMeasures {
public:
    qreal advance(const QFont& font, const QString& text)
    {
        const Key key{&font, -1, text};
        if (const auto found = m_advances.constFind(key); found != m_advances.constEnd())
            return *found;
        trim(m_advances);
        return *m_advances.insert(key, QFontMetricsF(font).horizontalAdvance(text));
    }

    QString elided(const QFont& font, const QString& text, qreal width)
    {
        const Key key{&font, qRound64(width * 64.0), text};
        if (const auto found = m_elided.constFind(key); found != m_elided.constEnd())
            return *found;
        trim(m_elided);
        return *m_elided.insert(key, QFontMetricsF(font).elidedText(text, Qt::ElideRight, width));
    }

private:
    struct Key {
        const QFont* font;  // one of the row fonts, which live as long as the program
        qint64 width;       // in 1/64 px; -1 for a whole text's advance
        QString text;
        bool operator==(const Key& other) const
        {
            return font == other.font && width == other.width && text == other.text;
        }
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, quintptr(key.font), key.width, key.text);
        }
    };

    // A list scrolled end to end would otherwise keep every dialog's texts.
    template <typename Hash> static void trim(Hash& hash)
    {
        if (hash.size() >= kMaxEntries)
            hash.clear();
    }

    static constexpr qsizetype kMaxEntries = 4096;
    QHash<Key, qreal> m_advances;
    QHash<Key, QString> m_elided;
};

TextMeasures& measures()
{
    static TextMeasures instance;
    return instance;
}

// The most of a last line a row ever shows, and more: a message of a megabyte is not measured
// whole to be cut down to one line.
constexpr qsizetype kPreviewLength = 400;

// Draws `shown`, already fitted to `rect`.
void drawLine(QPainter& painter, const QFont& font, const QColor& color, const QRectF& rect, const QString& shown,
              Qt::Alignment align = Qt::AlignLeft)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

}  // namespace

ChatRowDelegate::ChatRowDelegate(AppStore& store, QObject* parent) : QStyledItemDelegate(parent), m_store(store) {}

QSize ChatRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), int(rowHeight(m_store.state().settings.isCompact()) + kRowGap));
}

void ChatRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const ChatListModel*>(index.model());
    if (model == nullptr || index.row() >= model->rowCount())
        return;
    const Chat& chat = model->chatAt(index.row());
    const bool selected = m_store.selectedChat() == chat.node;
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    const QRectF rect(option.rect.x(), option.rect.y(), option.rect.width(),
                      rowHeight(m_store.state().settings.isCompact()));
    paintRow(*painter, rect, chat, selected, hovered);
    // The list has the keyboard: ring the row the arrows go on from.
    if (option.state.testFlag(QStyle::State_HasFocus) && option.widget && option.widget->hasFocus())
        FocusRing::paint(*painter, rect, kRadius);
}

void ChatRowDelegate::paintRow(QPainter& painter, const QRectF& rect, const Chat& chat, bool selected, bool hovered)
{
    const RowFonts& f = fonts();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    if (selected)
        painter.fillPath(Shapes::roundedRect(rect, kRadius), Palette::withOpacity(Palette::accountAccent(), 0.13));
    else if (hovered)
        painter.fillPath(Shapes::roundedRect(rect, kRadius), Palette::fill());
    if (selected) {
        const QRectF marker(rect.left(), rect.center().y() - kMarkerHeight / 2.0, kMarkerWidth, kMarkerHeight);
        painter.fillPath(Shapes::capsule(marker), Palette::amberFill());
    }

    const QRectF avatar(rect.left() + kPadX, rect.center().y() - kAvatar / 2.0, kAvatar, kAvatar);
    Avatar::paint(painter, avatar, chat.initials(), Palette::fromHex(chat.color), chat.online);

    const bool unread = chat.unread >= 1;
    const qreal left = avatar.right() + kColumnGap;
    const qreal right = rect.right() - kPadX;
    const QFont& nameFont = unread ? f.nameUnread : f.nameRead;
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF messageMetrics(f.message);
    const qreal line1 = nameMetrics.height();
    const qreal line2 = messageMetrics.height();
    const qreal top = rect.center().y() - (line1 + kLineGap + line2) / 2.0;
    const QRectF row1(left, top, right - left, line1);
    const QRectF row2(left, row1.bottom() + kLineGap, right - left, line2);

    // Line 1: name, seal, pin … time. A text measured to fit its room is drawn as it is: fitting
    // it again would only repeat the measuring.
    TextMeasures& measured = measures();
    const QString time = Fmt::chatTime(chat.lastAt);
    const qreal timeWidth = time.isEmpty() ? 0.0 : measured.advance(f.time, time);
    drawLine(painter, f.time, unread ? Palette::textSecondary() : Palette::textMuted(),
             QRectF(right - timeWidth, row1.top(), timeWidth + 1, row1.height()), time);
    const qreal symbolSize = 11.0;
    const qreal symbolsWidth =
        (chat.isSupport() ? symbolSize + kSymbolGap : 0.0) + (chat.pinned ? symbolSize + kSymbolGap : 0.0);
    const qreal nameRoom = std::max<qreal>(0.0, right - timeWidth - 8.0 - left - symbolsWidth);
    const QString name = measured.elided(nameFont, chat.name, nameRoom);
    drawLine(painter, nameFont, Palette::text(), QRectF(left, row1.top(), nameRoom + 1, row1.height()), name);
    qreal x = left + measured.advance(nameFont, name) + kSymbolGap;
    if (chat.isSupport()) {
        Icons::paint(painter, QRectF(x, row1.center().y() - symbolSize / 2.0, symbolSize, symbolSize),
                     u"checkmark.seal.fill", Palette::blue(), symbolSize);
        x += symbolSize + kSymbolGap;
    }
    if (chat.pinned)
        Icons::paint(painter, QRectF(x, row1.center().y() - symbolSize / 2.0, symbolSize, symbolSize), u"pin.fill",
                     Palette::textMuted(), 10.0);

    // Line 2: last message … unread count, or the game.
    qreal trailing = 0.0;
    if (unread) {
        const QString count = QString::number(chat.unread);
        const QFontMetricsF badgeMetrics(f.badge);
        const qreal height = std::ceil(badgeMetrics.height()) + 2.0;
        const qreal width = std::max(kBadgeMinWidth, badgeMetrics.horizontalAdvance(count) + 10.0);
        const QRectF badge(right - width, row2.center().y() - height / 2.0, width, height);
        painter.fillPath(Shapes::capsule(badge), Palette::amberFill());
        painter.setFont(f.badge);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, count);
        trailing = width + 8.0;
    } else if (!chat.game.isEmpty()) {
        const qreal natural = measured.advance(f.game, chat.game) + 1.0;
        const qreal width = std::min(natural, (right - left) / 2.0);
        const QString game = width < natural ? measured.elided(f.game, chat.game, width) : chat.game;
        drawLine(painter, f.game, Palette::textMuted(), QRectF(right - width, row2.top(), width, row2.height()), game);
        trailing = width + 8.0;
    }
    const qreal messageRoom = std::max<qreal>(0.0, right - left - trailing);
    drawLine(painter, f.message, unread ? Palette::textSecondary() : Palette::textMuted(),
             QRectF(left, row2.top(), messageRoom, row2.height()),
             measured.elided(f.message, chat.lastMessage.left(kPreviewLength), messageRoom));
    painter.restore();
}
