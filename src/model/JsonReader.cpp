/*
 * Reads JSON values straight from a byte buffer, moving the cursor m_p towards m_end without
 * building a tree. Strings take two passes: stringBytes() checks the bytes and counts the UTF-16
 * units, then decoded() makes a QString of that length and walk() fills it, relying on those
 * checks. Rare forms are refused along with broken ones. A refusal can leave the cursor in the
 * middle of a value, so the caller cannot simply try another method from there.
 */
#include "model/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

namespace {

// On a character that is no hexadecimal digit, value keeps what it had.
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

// The four hexadecimal digits of a \u escape at p, or -1.
int escapedUnit(const char* p)
{
    // The caller has made sure that four bytes exist. For 0416 the value goes 0, 4, 65, 1046,
    // which is U+0416.
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        int digit = 0;
        if (!hex(p[i], digit))
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The first byte from p that is a quote, a backslash, a control character or beyond ASCII, or end.
// Sixteen at a time: message texts are long runs of ordinary bytes.
const char* nextSpecial(const char* p, const char* end)
{
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // A signed comparison: below 0x20 are the control characters and every byte from 0x80.
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), _mm_cmplt_epi8(v, space));
        const int mask = _mm_movemask_epi8(hit);
        // Bit i of the mask stands for byte i, so the lowest set bit is the first hit: bits 5 and
        // 9 set give p + 5.
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
    // Fewer than sixteen bytes are left, and a full load would read past the end. The same four
    // conditions are tested byte by byte.
    while (p != end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
            return p;
        ++p;
    }
    return end;
}

// The length of the UTF-8 sequence at p of a character beyond ASCII that both readers take alike
// (no overlong form, surrogate, value past U+10FFFF or noncharacter), or 0.
int utf8Length(const unsigned char* p, const unsigned char* end)
{
    const auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    char32_t c = 0;
    int length = 0;
    // The first byte fixes the length. 0xC0 and 0xC1 could only begin overlong forms, and anything
    // above 0xF4 would pass U+10FFFF, so neither has a branch.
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
        c = (c << 6) | (p[i] & 0x3F);
    }
    // Indexed by length: the smallest character that needs so many bytes. E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong. The mask test in the condition catches the last two
    // code points of every plane, such as U+FFFE and U+1FFFF.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) ||
        (c & 0xFFFE) == 0xFFFE)
        return 0;
    return length;
}

// Writes the UTF-16 units of the checked bytes of a string.
// Runs of plain ASCII go sixteen bytes at a time: a message block is mostly markup.
void walk(QByteArrayView raw, char16_t* out)
{
    // Nothing is checked again here: escapes and sequences are taken as whole, and out must have
    // room for the units that stringBytes() counted. Bytes that have not passed it could lead to
    // reads and writes out of bounds.
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    const auto* end = p + raw.size();
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i zero = _mm_setzero_si128();
    qsizetype units = 0;
    while (p != end) {
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // Bytes from 0x80 have their top bit set; the movemask of v itself finds them.
            const int stop = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, backslash), v));
            // The number of plain bytes before the first backslash or byte beyond ASCII. Zero is
            // handled apart because __builtin_ctz(0) is undefined.
            const int run = stop == 0 ? 16 : __builtin_ctz(unsigned(stop));
            if (run == 16) {
                // Interleaving with zero bytes widens each byte to a little-endian 16-bit unit:
                // 0x41 becomes 0x0041. The two stores write sixteen units, exactly what sixteen
                // ASCII bytes were counted as.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + units), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + units + 8), _mm_unpackhi_epi8(v, zero));
            } else {
                for (int i = 0; i < run; ++i)
                    out[units + i] = p[i];
            }
            units += run;
            p += run;
            // A short run means that p now stands on the byte that ended it, which the code below
            // handles alone.
            if (run < 16)
                break;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        // Reached for the last few bytes, when fewer than sixteen remain.
        if (c < 0x80 && c != '\\') {
            out[units] = c;
            ++units;
            ++p;
            continue;
        }
        if (c == '\\') {
            char16_t unit = 0;
            switch (p[1]) {
            case 'b': unit = u'\b'; break;
            case 'f': unit = u'\f'; break;
            case 'n': unit = u'\n'; break;
            case 'r': unit = u'\r'; break;
            case 't': unit = u'\t'; break;
            // Four bytes for the digits here and two for the backslash and the letter below make
            // the six of the whole escape.
            case 'u': unit = char16_t(escapedUnit(reinterpret_cast<const char*>(p) + 2)); p += 4; break;
            default: unit = p[1]; break;  // '"', '\\' and '/'
            }
            out[units] = unit;
            ++units;
            p += 2;
            continue;
        }
        // Checked already: a whole sequence of two to four bytes.
        if (c < 0xE0) {
            // Five bits from the first byte and six from the second: D0 96 gives 0x400 | 0x16 =
            // U+0416.
            out[units++] = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        const int length = c < 0xF0 ? 3 : 4;
        char32_t cp = length == 3 ? (c & 0x0F) : (c & 0x07);
        for (int i = 1; i < length; ++i)
            cp = (cp << 6) | (p[i] & 0x3F);
        // Beyond U+FFFF one character takes two units: U+1F600 is written as D83D DE00.
        if (cp >= 0x10000) {
            out[units] = QChar::highSurrogate(cp);
            out[units + 1] = QChar::lowSurrogate(cp);
        } else {
            out[units] = char16_t(cp);
        }
        units += length == 4 ? 2 : 1;
        p += length;
    }
}

}  // namespace

// Checks one string and describes it without copying. On success out.raw is the span between the
// quotes, escapes still in it, and the cursor is past the closing quote. The span points into the
// input buffer and is only good as long as that is.
bool JsonReader::stringBytes(Text& out)
{
    blanks();
    if (m_p == m_end || *m_p != '"')
        return false;
    const char* start = ++m_p;
    bool escaped = false;
    qsizetype units = 0;
    for (;;) {
        const char* special = nextSpecial(m_p, m_end);
        // Everything before the special byte is plain ASCII, one unit for each byte.
        units += special - m_p;
        m_p = special;
        if (m_p == m_end)
            return false;
        const unsigned char c = static_cast<unsigned char>(*m_p);
        if (c == '"')
            break;
        // A raw control character is not allowed inside a JSON string; it has to be escaped.
        if (c < 0x20)
            return false;
        if (c == '\\') {
            if (m_end - m_p < 2)
                return false;
            escaped = true;
            switch (m_p[1]) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': m_p += 2; break;
            case 'u': {
                // The backslash, the u and four digits must all be there before escapedUnit()
                // reads them.
                if (m_end - m_p < 6)
                    return false;
                const int unit = escapedUnit(m_p + 2);
                // Surrogates, paired or not, are left to the general reader.
                if (unit < 0 || (unit >= 0xD800 && unit <= 0xDFFF))
                    return false;
                m_p += 6;
                break;
            }
            default: return false;
            }
            // Every escape accepted above stands for exactly one unit, since surrogates have been
            // refused.
            ++units;
            continue;
        }
        // A run of characters beyond ASCII (a Cyrillic word) is checked here in one go.
        const auto* u = reinterpret_cast<const unsigned char*>(m_p);
        const auto* end = reinterpret_cast<const unsigned char*>(m_end);
        while (u != end && *u >= 0x80) {
            // Two bytes from U+0080 to U+07FF: never a surrogate or a noncharacter.
            if (*u >= 0xC2 && *u <= 0xDF && end - u >= 2 && (u[1] & 0xC0) == 0x80) {
                u += 2;
                ++units;
                continue;
            }
            const int length = utf8Length(u, end);
            if (length == 0)
                return false;
            u += length;
            // Four-byte sequences become a surrogate pair, shorter ones a single unit. This has to
            // agree with walk(), or the QString would be too short or keep unset units at its end.
            units += length == 4 ? 2 : 1;
        }
        m_p = reinterpret_cast<const char*>(u);
    }
    // For the letter Ж followed by an escaped newline, raw has 4 bytes (D0 96 and the two of the
    // escape), units is 2 and escaped is true.
    out = Text{QByteArrayView(start, m_p - start), escaped, units};
    ++m_p;
    return true;
}

// Gives the raw bytes only when they are already the text's UTF-8 form. A string with an escape is
// refused even if it is valid, and by then the cursor has passed it.
bool JsonReader::plainString(QByteArrayView& raw)
{
    Text text;
    if (!stringBytes(text) || text.escaped)
        return false;
    raw = text.raw;
    return true;
}

QString JsonReader::decoded(const Text& text)
{
    // A character beyond ASCII has more bytes than units, so equal counts without escapes mean
    // pure ASCII, which can be widened directly.
    if (text.units == text.raw.size() && !text.escaped)
        return QString::fromLatin1(text.raw);
    // Exactly as long as it needs to be: a big shop holds a million of these.
    QString out(text.units, Qt::Uninitialized);
    walk(text.raw, reinterpret_cast<char16_t*>(out.data()));
    return out;
}

bool JsonReader::string(QString& out)
{
    Text text;
    if (!stringBytes(text))
        return false;
    out = decoded(text);
    return true;
}

// Reads an integer of up to 18 digits as qint64 and a number with a fraction as double. Exponents
// and longer integers are refused here, whatever their value.
bool JsonReader::number(Number& out)
{
    blanks();
    const char* start = m_p;
    if (m_p != m_end && *m_p == '-')
        ++m_p;
    const char* digits = m_p;
    while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
        ++m_p;
    const qsizetype count = m_p - digits;
    // At least one digit, and no leading zero: "0" and "0.5" pass, while "-" and "01" do not.
    if (count == 0 || (count > 1 && *digits == '0'))
        return false;
    if (m_p != m_end && (*m_p == 'e' || *m_p == 'E'))
        return false;
    if (m_p == m_end || *m_p != '.') {
        // The largest 18-digit number is below 2^63, so the loop below cannot overflow.
        if (count > 18)
            return false;
        qint64 value = 0;
        for (const char* d = digits; d != m_p; ++d)
            value = value * 10 + (*d - '0');
        out = Number{false, *start == '-' ? -value : value, 0};
        return true;
    }
    ++m_p;
    const char* fraction = m_p;
    bool nonZero = false;
    // Looks for a digit other than 0 in the integer part; the loop stops at the point. It serves
    // to tell a real zero such as "0.00" from a tiny number that came out as 0.
    for (const char* d = digits; d != fraction - 1; ++d)
        nonZero = nonZero || *d != '0';
    while (m_p != m_end && *m_p >= '0' && *m_p <= '9') {
        nonZero = nonZero || *m_p != '0';
        ++m_p;
    }
    if (m_p == fraction || (m_p != m_end && (*m_p == 'e' || *m_p == 'E')))
        return false;
    double value = 0;
    // Parses from the sign on, regardless of the locale, and must end exactly where the digit scan
    // ended.
    const auto [end, error] = std::from_chars(start, m_p, value);
    // Values past the normal range are left to the general reader, which refuses some of them.
    if (error != std::errc() || end != m_p || (value == 0 && nonZero) || (value != 0 && !std::isnormal(value)))
        return false;
    out = Number{true, 0, value};
    return true;
}

// Compares only the word's own bytes; what comes after them is left for the next read. Without a
// match the cursor has moved past blanks at most, so another word can be tried, as boolean() does.
bool JsonReader::literal(const char* word, qsizetype length)
{
    blanks();
    if (m_end - m_p < length || std::memcmp(m_p, word, size_t(length)) != 0)
        return false;
    m_p += length;
    return true;
}

bool JsonReader::boolean(bool& out)
{
    if (literal("true", 4)) {
        out = true;
        return true;
    }
    if (literal("false", 5)) {
        out = false;
        return true;
    }
    return false;
}

bool JsonReader::null()
{
    return literal("null", 4);
}

// Passes over one value of any kind under the same rules as reading it. The depth bounds the
// recursion: each container takes one from it, so with depth 1 a number or an empty array passes,
// but an array with an element fails.
bool JsonReader::skip(int depth)
{
    if (depth <= 0)
        return false;
    switch (peek()) {
    case '"': {
        Text text;
        return stringBytes(text);
    }
    case 't':
    case 'f': {
        bool flag = false;
        return boolean(flag);
    }
    case 'n': return null();
    case '{':
        ++m_p;
        // The empty container is handled apart because the loop demands a member. For the same
        // reason a comma right before the closing bracket is refused.
        if (take('}'))
            return true;
        do {
            Text key;
            if (!stringBytes(key) || !take(':') || !skip(depth - 1))
                return false;
        } while (take(','));
        return take('}');
    case '[':
        ++m_p;
        if (take(']'))
            return true;
        do {
            if (!skip(depth - 1))
                return false;
        } while (take(','));
        return take(']');
    // Anything else has to be a number; number() refuses it when no digit follows.
    default: {
        Number n;
        return number(n);
    }
    }
}

// Finds the end of an array or object by counting brackets and returns its bytes, which is quicker
// than skip() checking every value. The two kinds of bracket share one count and the contents are
// not checked, so a span is no proof of valid JSON.
bool JsonReader::pass(QByteArrayView& span)
{
    const char open = peek();
    if (open != '[' && open != '{')
        return false;
    const char* start = m_p;
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    qsizetype depth = 0;
    while (m_p != m_end) {
        const char c = *m_p++;
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            // The first opening bracket makes the depth 1, so it returns to 0 only at the matching
            // end. For [{"a":[1]}] it goes 1, 2, 3, 2, 1, 0.
            if (--depth == 0) {
                span = QByteArrayView(start, m_p - start);
                return true;
            }
        } else if (c == '"') {
            // Brackets inside a string must not be counted, so the whole string is passed over
            // here up to its closing quote.
            for (;;) {
                while (m_end - m_p >= 16) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_p));
                    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
                    if (mask != 0) {
                        m_p += __builtin_ctz(unsigned(mask));
                        break;
                    }
                    m_p += 16;
                }
                // Stops at once if the block search has found a quote or backslash; otherwise it
                // goes through the last few bytes.
                while (m_p != m_end && *m_p != '"' && *m_p != '\\')
                    ++m_p;
                if (m_p == m_end)
                    return false;
                if (*m_p == '"') {
                    ++m_p;
                    break;
                }
                if (m_end - m_p < 2)
                    return false;
                // Steps over the backslash and the byte after it together, so an escaped quote
                // does not end the string and the second of two backslashes does not start a new
                // escape.
                m_p += 2;
            }
        }
    }
    // The input ended with a bracket still open.
    return false;
}
