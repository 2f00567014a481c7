/*
 * Holds two caches for message text: row measurements, in one table per dialog and width, and
 * finished text layouts for drawing. Both are bounded. Wrapping goes through one static function,
 * so a size taken from it matches a cached layout made from the same text, font, width and line
 * limit.
 */
#include "screens/chats/MessageLayoutCache.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Bounds of what is kept: far above a working day, far below what would weigh on memory.
constexpr qsizetype kTablesAtMost = 256;
constexpr qsizetype kRowsPerTableAtMost = 200000;

}  // namespace

// The result points into the hash, so copy it before the next put on this table.
const MessageLayoutCache::Measured* MessageLayoutCache::Table::find(const Message& message, const Shape& shape) const
{
    const auto found = m_entries.constFind(message.id);
    if (found == m_entries.constEnd())
        return nullptr;
    const Entry& entry = found.value();
    if (!(entry.shape == shape) || entry.own != message.own || entry.text != message.text || entry.at != message.at)
        return nullptr;
    return &entry.measured;
}

void MessageLayoutCache::Table::put(const Message& message, const Shape& shape, const Measured& measured)
{
    // A full table is emptied at once; replacing a known id adds no entry and so never triggers
    // that.
    if (m_entries.size() >= kRowsPerTableAtMost && !m_entries.contains(message.id))
        m_entries.clear();
    m_entries.insert(message.id, Entry{message.text, message.at, shape, message.own, measured});
}

MessageLayoutCache& MessageLayoutCache::instance()
{
    // Only the interface thread measures text; the cache never needs a lock.
    static MessageLayoutCache cache;
    return cache;
}

std::shared_ptr<MessageLayoutCache::Table> MessageLayoutCache::table(const QString& node, int width)
{
    // The separator keeps keys apart: without it node "a1" at width 20 and node "a" at width 120
    // would both give "a120".
    const QString key = node + u'\x1f' + QString::number(width);
    std::shared_ptr<Table>& table = m_tables[key];
    if (!table) {
        // The lookup above has already added the key, so the 257th table brings the clearing.
        // Clearing invalidates the reference, hence the second lookup; tables still held by
        // callers live on through their shared pointers.
        if (m_tables.size() > kTablesAtMost) {
            m_tables.clear();
            return m_tables[key] = std::make_shared<Table>();
        }
        table = std::make_shared<Table>();
    }
    return table;
}

QSizeF MessageLayoutCache::wrap(QTextLayout& layout, const QString& text, const QFont& font, qreal width, int maxLines)
{
    QString shown = text;
    // QTextLayout breaks lines at the separator, not at a newline. One unit replaces one unit, so
    // positions still match the original text.
    shown.replace(u'\n', QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal natural = 0;
    for (int lines = 0; maxLines < 0 || lines < maxLines; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(1.0, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
        natural = std::max(natural, line.naturalTextWidth());
    }
    layout.endLayout();
    // Rounding up keeps the last fraction of a pixel, and the font height is the least a text can
    // take.
    return QSizeF(std::ceil(natural), std::ceil(std::max(height, QFontMetricsF(font).height())));
}

const QTextLayout& MessageLayoutCache::layout(const QString& text, const QFont& font, qreal width, int maxLines)
{
    LayoutKey key{text, font.key(), qint64(std::llround(width * 64.0)), maxLines};
    if (QTextLayout* found = m_layouts.object(key))
        return *found;
    auto* made = new QTextLayout;
    wrap(*made, text, font, width, maxLines);
    // The cache owns the layout from here and may delete it on a later insert, so callers must not
    // keep the reference.
    m_layouts.insert(key, made);
    return *made;
}

void MessageLayoutCache::clear()
{
    m_tables.clear();
    m_layouts.clear();
}
