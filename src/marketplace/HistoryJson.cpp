/*
 * Reads the messages of a chat history answer straight from the JSON bytes, without building a
 * document tree. The root object leads to chat, chat to the messages array, and each entry gives
 * up three fields; everything else is checked and skipped. The methods share the cursor m_p,
 * bounded by m_end, and a false from any value or member ends the whole read. Less is accepted
 * than JSON allows, so an empty optional means "not readable here", not "no messages".
 */
#include "marketplace/HistoryJson.h"

#include <QJsonObject>

namespace {

// value calls itself once per nesting level, so this bounds the stack used by a long run of
// opening brackets: depth 64 passes, 65 fails.
constexpr int kDeepest = 64;

bool hex(char c, int& value)
{
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else
        return false;
    return true;
}

// The length of the UTF-8 sequence at p of a character beyond ASCII, or 0 when it is not one
// both readers take alike: overlong forms, surrogates, values past U+10FFFF and noncharacters.
int utf8Length(const unsigned char* p, const unsigned char* end)
{
    // The bound is tested before the byte is read, so a sequence cut off by the end of the input
    // fails cleanly.
    const auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    char32_t c = 0;
    int length = 0;
    // C0 and C1 could only begin overlong forms, and F5 and up only values past U+10FFFF, so these
    // lead bytes fall through to the last branch along with stray continuation bytes.
    if (p[0] >= 0xC2 && p[0] <= 0xDF) {
        length = 2;
        c = p[0] & 0x1F;
    } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
        length = 3;
        c = p[0] & 0x0F;
    } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
        length = 4;
        c = p[0] & 0x07;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (!cont(i))
            return 0;
        // Each continuation byte adds six bits: D0 96 gives 0x10, then 0x400 + 0x16 = U+0416.
        c = (c << 6) | (p[i] & 0x3F);
    }
    // Indexed by length, the smallest code point that needs that many bytes. E0 80 AF decodes to
    // 0x2F, below 0x800, and is refused as overlong.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) ||
        (c & 0xFFFE) == 0xFFFE)
        return 0;
    return length;
}

}  // namespace

std::optional<QList<HistoryJson::Message>> HistoryJson::messages(const QByteArray& json)
{
    return HistoryJson(json).read();
}

void HistoryJson::blanks()
{
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
        ++m_p;
}

bool HistoryJson::expect(char c)
{
    // On a mismatch blanks are gone but the character itself stays unread, so a caller can ask for
    // a closing bracket first and then go on to the first element.
    blanks();
    if (m_p >= m_end || *m_p != c)
        return false;
    ++m_p;
    return true;
}

bool HistoryJson::literal(const char* word)
{
    // A mismatch leaves the cursor inside the word, which is fine because false ends the read. A
    // longer word such as "trues" passes here and fails at the separator the caller expects next.
    for (; *word; ++word, ++m_p) {
        if (m_p >= m_end || *m_p != *word)
            return false;
    }
    return true;
}

bool HistoryJson::number(QJsonValue* out)
{
    // Whole numbers of up to 15 digits only: both readers hold them as the same integer.
    const char* start = m_p;
    if (m_p < m_end && *m_p == '-')
        ++m_p;
    const char* digits = m_p;
    while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
        ++m_p;
    const qsizetype count = m_p - digits;
    // A leading zero as in 007 is refused. Fifteen digits fit both a 64-bit integer and a double
    // exactly.
    if (count == 0 || count > 15 || (count > 1 && *digits == '0'))
        return false;
    if (m_p < m_end && (*m_p == '.' || *m_p == 'e' || *m_p == 'E'))
        return false;
    if (out)
        *out = QJsonValue(QByteArray(start, m_p - start).toLongLong());
    return true;
}

bool HistoryJson::string(QString* out)
{
    if (m_p >= m_end || *m_p != '"')
        return false;
    ++m_p;
    if (!out)
        return scan(nullptr);
    // Checked first, then decoded: each byte gives at most one UTF-16 unit.
    const char* start = m_p;
    // This pass finds the closing quote and proves the text valid, so the second pass over the
    // same bytes can write without bounds checks and its result needs no test.
    if (!scan(nullptr))
        return false;
    const char* end = m_p;
    m_p = start;
    // The raw length, closing quote included, is enough: a four-byte character becomes two units,
    // and an escape of two or six bytes becomes one.
    out->resize(end - start);
    char16_t* begin = reinterpret_cast<char16_t*>(out->data());
    scan(begin);
    out->resize(m_written - begin);
    return true;
}

// Starts just after the opening quote and ends just after the closing one. With d null it only
// checks; otherwise it also writes and leaves the end in m_written. Both modes must accept the
// same bytes, since string relies on the first to guard the second.
bool HistoryJson::scan(char16_t* d)
{
    while (m_p < m_end) {
        const unsigned char c = static_cast<unsigned char>(*m_p);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            if (d)
                *d++ = c;
            ++m_p;
            continue;
        }
        if (c == '"') {
            ++m_p;
            m_written = d;
            return true;
        }
        // JSON allows control characters in a string only as escapes.
        if (c < 0x20)
            return false;
        if (c >= 0x80) {
            const auto* u = reinterpret_cast<const unsigned char*>(m_p);
            const int length = utf8Length(u, reinterpret_cast<const unsigned char*>(m_end));
            if (length == 0)
                return false;
            if (d) {
                char32_t cp = length == 2 ? (u[0] & 0x1F) : length == 3 ? (u[0] & 0x0F) : (u[0] & 0x07);
                for (int i = 1; i < length; ++i)
                    cp = (cp << 6) | (u[i] & 0x3F);
                // Beyond U+FFFF a character takes two units: U+1F600 becomes D83D DE00.
                if (cp >= 0x10000) {
                    *d++ = QChar::highSurrogate(cp);
                    *d++ = QChar::lowSurrogate(cp);
                } else {
                    *d++ = char16_t(cp);
                }
            }
            m_p += length;
            continue;
        }
        if (m_p + 1 >= m_end)
            return false;
        char16_t unit = 0;
        switch (m_p[1]) {
        case '"': unit = u'"'; break;
        case '\\': unit = u'\\'; break;
        case '/': unit = u'/'; break;
        case 'b': unit = u'\b'; break;
        case 'f': unit = u'\f'; break;
        case 'n': unit = u'\n'; break;
        case 'r': unit = u'\r'; break;
        case 't': unit = u'\t'; break;
        case 'u': {
            if (m_end - m_p < 6)
                return false;
            int value = 0;
            for (int i = 2; i < 6; ++i) {
                int digit = 0;
                if (!hex(m_p[i], digit))
                    return false;
                value = value * 16 + digit;
            }
            if (value >= 0xD800 && value <= 0xDFFF)
                return false;  // pairs and lone halves: left to the general reader
            unit = char16_t(value);
            // Skips the four digits; the shared step of two below covers the backslash and the
            // letter.
            m_p += 4;
            break;
        }
        default: return false;
        }
        m_p += 2;
        if (d)
            *d++ = unit;
    }
    return false;
}

// With out null the value is checked and skipped. out may be set before a literal proves wrong, so
// it means something only when the result is true.
bool HistoryJson::value(int depth, QJsonValue* out)
{
    if (depth > kDeepest)
        return false;
    blanks();
    if (m_p >= m_end)
        return false;
    switch (*m_p) {
    case '"': {
        if (!out)
            return string(nullptr);
        QString text;
        if (!string(&text))
            return false;
        *out = QJsonValue(text);
        return true;
    }
    case 't':
        if (out)
            *out = QJsonValue(true);
        return literal("true");
    case 'f':
        if (out)
            *out = QJsonValue(false);
        return literal("false");
    case 'n':
        if (out)
            *out = QJsonValue(QJsonValue::Null);
        return literal("null");
    case '{': {
        ++m_p;
        if (out)
            *out = QJsonValue(QJsonObject());  // a reader of ids and texts needs only its kind
        if (expect('}'))
            return true;
        // A string is required after each comma, so a trailing comma fails. Names are not compared
        // for duplicates here, as nothing in a skipped object is used.
        do {
            blanks();
            if (!string(nullptr) || !expect(':') || !value(depth + 1, nullptr))
                return false;
        } while (expect(','));
        return expect('}');
    }
    case '[': {
        ++m_p;
        if (out)
            *out = QJsonValue(QJsonValue::Array);
        if (expect(']'))
            return true;
        do {
            if (!value(depth + 1, nullptr))
                return false;
        } while (expect(','));
        return expect(']');
    }
    default: return number(out);
    }
}

// member is called with the cursor just past the colon and must consume exactly one value.
template <typename Member> bool HistoryJson::object(Member member)
{
    if (!expect('{'))
        return false;
    if (expect('}'))
        return true;
    QList<QString> seen;
    QString key;
    do {
        blanks();
        key.clear();
        // A repeated name ends the read, so no choice between two values arises. Names are
        // compared after decoding, so an escaped spelling of "id" still counts as "id".
        if (!string(&key) || !expect(':') || seen.contains(key))
            return false;
        seen.append(key);
        if (!member(key))
            return false;
    } while (expect(','));
    return expect('}');
}

bool HistoryJson::message(Message& out)
{
    return object([&](const QString& key) {
        // id and author keep the JSON kind they came with, number or string; an object or array
        // there arrives empty.
        if (key == u"id" || key == u"author") {
            QJsonValue v;
            if (!value(3, &v))
                return false;
            (key == u"id" ? out.id : out.author) = v;
            return true;
        }
        if (key == u"html") {
            QJsonValue v;
            if (!value(3, &v))
                return false;
            // An html value that is not a string becomes an empty text, and the message is still
            // kept.
            out.html = v.isString() ? v.toString() : QString();
            return true;
        }
        return value(3, nullptr);
    });
}

bool HistoryJson::chat(QList<Message>& out, bool& found)
{
    return object([&](const QString& key) {
        if (key != u"messages")
            return value(2, nullptr);
        // Set before the array is read, so an empty messages array counts as found and gives an
        // empty list.
        found = true;
        if (!expect('['))
            return false;
        if (expect(']'))
            return true;
        do {
            Message m;
            if (!message(m))
                return false;
            out.append(std::move(m));
        } while (expect(','));
        return expect(']');
    });
}

std::optional<QList<HistoryJson::Message>> HistoryJson::read()
{
    QList<Message> out;
    bool found = false;
    // One bad message discards those already appended, so the caller gets the full list or
    // nothing.
    if (!object([&](const QString& key) { return key == u"chat" ? chat(out, found) : value(1, nullptr); }))
        return std::nullopt;
    blanks();
    // Only blanks may follow the root object. A chat without messages is refused here, although
    // its JSON was well formed.
    if (m_p != m_end || !found)
        return std::nullopt;
    return out;
}
