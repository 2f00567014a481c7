#pragma once

#include "model/AppState.h"

#include <QCache>
#include <QHash>
#include <QSizeF>
#include <QString>

#include <memory>

class QFont;
class QTextLayout;

// What the message list measured and laid out, kept for the whole run rather than per screen: a
// dialog opened again, or the chats screen built anew, is not measured again, and a repaint draws
// text laid out once. Measurements are kept per dialog and list width by message id; an entry
// whose text, time, side or shape no longer matches the message is measured anew.
class MessageLayoutCache {
public:
    struct Measured {
        QSizeF text;     // the wrapped text, as much of it as is shown
        int height = 0;  // the whole row, gap included
        // A message longer than the list shows at once (see MessageDelegate::kCollapsedLines).
        bool longText = false;
        // Shown collapsed: only the first lines, this many units of the text.
        bool collapsed = false;
        qsizetype shownLength = 0;
    };

    // How a row is drawn besides its text: the kind of row, whether the reader opened a long
    // message in full, and how far the seller's own message has got.
    struct Shape {
        int kind = 0;
        bool expanded = false;
        Message::Delivery delivery = Message::Delivery::Delivered;
        bool operator==(const Shape&) const = default;
    };

    // The measured rows of one dialog at one list width.
    class Table {
    public:
        const Measured* find(const Message& message, const Shape& shape) const;
        void put(const Message& message, const Shape& shape, const Measured& measured);
        qsizetype size() const { return m_entries.size(); }

    private:
        struct Entry {
            QString text;
            QString at;
            Shape shape;
            bool own = false;
            Measured measured;
        };
        QHash<qint64, Entry> m_entries;
    };

    static MessageLayoutCache& instance();

    // The table of `node` at `width`; the caller keeps it while it uses it.
    std::shared_ptr<Table> table(const QString& node, int width);

    // `text` in `font`, wrapped at `width` the way bubbles wrap (line breaks kept, long words
    // broken anywhere), and at most `maxLines` lines of it (all with -1). Valid until the next call.
    const QTextLayout& layout(const QString& text, const QFont& font, qreal width, int maxLines = -1);
    // Lays `text` out into `layout`, at most `maxLines` lines of it, and gives the size it takes.
    static QSizeF wrap(QTextLayout& layout, const QString& text, const QFont& font, qreal width, int maxLines = -1);

    void clear();

private:
    struct LayoutKey {
        QString text;
        QString font;
        qint64 width = 0;  // in 1/64 px
        int maxLines = -1;
        bool operator==(const LayoutKey&) const = default;
        friend size_t qHash(const LayoutKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.font, key.width, key.maxLines);
        }
    };

    QHash<QString, std::shared_ptr<Table>> m_tables;
    QCache<LayoutKey, QTextLayout> m_layouts{600};
};
