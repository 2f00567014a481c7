/*
 * Draws, elides and measures one-line texts through three tables that live for the whole process.
 * A request builds its key, returns the stored answer on a hit, and otherwise makes room, computes
 * and stores. Drawing adds the alignment offset and the clipping afterwards, so one stored layout
 * serves any rectangle and any pen. The tables have no lock, so calls must not overlap between
 * threads.
 */
#include "theme/TextLayoutCache.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <memory>

namespace {

struct LayoutKey {
    QString text;
    QString font;
    // Keeps layouts for devices of different vertical resolution apart.
    int dpi = 0;
    bool operator==(const LayoutKey&) const = default;
};

// Hashes the same fields that equality compares; a field added to the key belongs in both.
size_t qHash(const LayoutKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.dpi);
}

// Serves both measuring tables. Plain advances leave mode and width at zero, and cannot collide
// with elided texts because they are stored in a different table.
struct MeasureKey {
    QString text;
    QString font;
    int mode = 0;
    qreal width = 0;
    bool operator==(const MeasureKey&) const = default;
};

size_t qHash(const MeasureKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.mode, key.width);
}

struct Caches {
    QHash<LayoutKey, std::shared_ptr<QTextLayout>> layouts;
    QHash<MeasureKey, QString> elided;
    QHash<MeasureKey, qreal> advances;
};

Caches& caches()
{
    static Caches instance;
    return instance;
}

// Runs before an insert and empties the table once it is full, with no eviction by age. The bound
// holds for each table separately, so the three together can reach 3 * 4096 = 12288 entries.
template <typename Hash> void keepBounded(Hash& hash)
{
    if (hash.size() >= TextLayoutCache::kMaxEntries)
        hash.clear();
}

constexpr int kHandledFlags = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextSingleLine;

// Laid out exactly as QPainter lays out a one-line text: no wrapping, trailing spaces kept, the
// alignment applied by the caller rather than by the layout.
std::shared_ptr<QTextLayout> layoutFor(const QString& text, const QFont& font, int dpi)
{
    LayoutKey key{text, font.key(), dpi};
    auto& layouts = caches().layouts;
    // The caller receives a shared pointer, so a layout in use survives the table being emptied.
    if (const auto found = layouts.constFind(key); found != layouts.cend())
        return *found;
    keepBounded(layouts);
    auto layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    // Without this the layout may drop its shaped glyphs after endLayout(), and each draw would
    // shape them again.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    layouts.insert(key, layout);
    return layout;
}

}  // namespace

void TextLayoutCache::draw(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    // Line breaks need more than one line, and a right-to-left painter swaps the meaning of left
    // and right.
    const bool plain =
        !text.contains(u'\n') && !text.contains(QChar::LineSeparator) && painter.layoutDirection() == Qt::LeftToRight;
    // Justify lies inside the horizontal alignment mask, so the first test lets it through and it
    // needs its own.
    if ((flags & ~kHandledFlags) != 0 || !plain || (flags & Qt::AlignJustify) != 0) {
        painter.drawText(rect, flags, text);
        return;
    }
    const QFont font = painter.font();
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    const std::shared_ptr<QTextLayout> layout = layoutFor(text, font, dpi);
    if (layout->lineCount() == 0)
        return;
    const QTextLine line = layout->lineAt(0);
    // QTextLine::height() is rounded up; QPainter centres on the unrounded ascent and descent.
    const qreal height = std::max<qreal>(0, line.ascent() + line.descent());
    const qreal width = line.naturalTextWidth();
    // Top is the default. In a rectangle 30 high, a text 16 high starts at 14 for bottom and at 7
    // for centre.
    qreal yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (rect.height() - height) / 2;
    qreal xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = rect.width() - width;
    else if (flags & Qt::AlignHCenter)
        xoff = (rect.width() - width) / 2;

    // QPainter clips only a text that overflows its rectangle; so does this.
    const QRectF bounds(rect.x() + xoff, rect.y() + yoff, width, height);
    const bool clip = !rect.contains(bounds);
    // Saving the painter's state is paid for only when the text overflows. Intersecting keeps
    // whatever clip the caller has already set.
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(rect.x() + xoff, rect.y() + yoff));
    if (clip)
        painter.restore();
}

QString TextLayoutCache::elided(const QString& text, const QFont& font, Qt::TextElideMode mode, qreal width)
{
    // The width is compared exactly, so each distinct width of a resized column adds its own
    // entry.
    MeasureKey key{text, font.key(), int(mode), width};
    auto& elided = caches().elided;
    if (const auto found = elided.constFind(key); found != elided.cend())
        return *found;
    keepBounded(elided);
    const QString shown = QFontMetricsF(font).elidedText(text, mode, width);
    elided.insert(key, shown);
    return shown;
}

qreal TextLayoutCache::advance(const QString& text, const QFont& font)
{
    MeasureKey key{text, font.key(), 0, 0};
    auto& advances = caches().advances;
    if (const auto found = advances.constFind(key); found != advances.cend())
        return *found;
    keepBounded(advances);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    advances.insert(key, advance);
    return advance;
}

void TextLayoutCache::clear()
{
    caches() = Caches{};
}

int TextLayoutCache::size()
{
    const Caches& c = caches();
    return int(c.layouts.size() + c.elided.size() + c.advances.size());
}
