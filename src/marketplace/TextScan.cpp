#include "marketplace/TextScan.h"

#include <QChar>
#include <QVarLengthArray>

#include <emmintrin.h>

namespace TextScan {
namespace {

constexpr char16_t kLongS = 0x017F;
constexpr char16_t kKelvin = 0x212A;
constexpr char16_t kDottedI = 0x0130;

char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The first index from `from` whose unit is `n` (a lower-case ASCII character) in either case, or
// `extra`. Eight units at a time: the readers spend most of their time looking for the next '<'.
[[gnu::always_inline]] inline qsizetype findUnit(const char16_t* p, qsizetype size, qsizetype from, char16_t n,
                                                 char16_t extra)
{
    const bool letter = n >= u'a' && n <= u'z';
    const __m128i wanted = _mm_set1_epi16(short(n));
    const __m128i fold = _mm_set1_epi16(short(letter ? 0x20 : 0));
    const __m128i other = _mm_set1_epi16(short(extra));
    qsizetype i = from;
    for (; i + 8 <= size; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(v, fold), wanted), _mm_cmpeq_epi16(v, other));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
            return i + (__builtin_ctz(unsigned(mask)) >> 1);
    }
    for (; i < size; ++i) {
        const char16_t c = p[i];
        if ((letter ? lowerAscii(c) : c) == n || c == extra)
            return i;
    }
    return -1;
}

// Whether text unit c equals the lower-case ASCII character n under case folding.
bool folds(char16_t c, char16_t n)
{
    if (c < 0x80)
        return lowerAscii(c) == n;
    return (c == kLongS && n == u's') || (c == kKelvin && n == u'k');
}

using Needle = QVarLengthArray<char16_t, 32>;

Needle lowered(QStringView needle)
{
    Needle out;
    for (const QChar c : needle)
        out.append(lowerAscii(c.unicode()));
    return out;
}

// One character of a needle (lower-case ASCII) as eight places test it under case folding.
struct Anchor {
    explicit Anchor(char16_t n)
        : fold(_mm_set1_epi16(short(n >= u'a' && n <= u'z' ? 0x20 : 0))), wanted(_mm_set1_epi16(short(n))),
          other(_mm_set1_epi16(short(n == u's'   ? kLongS
                                     : n == u'k' ? kKelvin
                                                 : n)))
    {
    }

    // The places of the eight units from `at` that match, as a byte mask of _mm_movemask_epi8.
    [[gnu::always_inline]] int mask(const char16_t* at) const
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(v, fold), wanted), _mm_cmpeq_epi16(v, other)));
    }

    __m128i fold, wanted, other;
};

bool matchesAt(const char16_t* p, const char16_t* n, qsizetype length)
{
    for (qsizetype j = 0; j < length; ++j) {
        if (!folds(p[j], n[j]))
            return false;
    }
    return true;
}

// The search itself, for a needle of lower-case ASCII. Eight starts at a time are tested on two
// of the needle's characters: its first one that is no letter (in markup, '<', '=', '-' and '"'
// are rarer than any letter), else its first, and its last (or its first, when that is the
// other). Two places let through far fewer false starts than one: "/lots/" would stop at every
// closing tag on its '/' alone.
qsizetype search(const char16_t* p, qsizetype size, const char16_t* n, qsizetype length, qsizetype from)
{
    qsizetype k = 0;
    while (k < length && n[k] >= u'a' && n[k] <= u'z')
        ++k;
    if (k == length)
        k = 0;
    const qsizetype k2 = k == length - 1 ? 0 : length - 1;
    const qsizetype last = size - length;  // the last start
    const Anchor first(n[k]);
    const Anchor second(n[k2]);
    qsizetype start = from;
    for (; start + 8 <= last + 1; start += 8) {
        unsigned mask = unsigned(first.mask(p + start + k) & second.mask(p + start + k2));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = start + (bit >> 1);
            if (matchesAt(p + at, n, length))
                return at;
            mask &= ~(3u << bit);
        }
    }
    for (; start <= last; ++start) {
        if (matchesAt(p + start, n, length))
            return start;
    }
    return -1;
}

}  // namespace

qsizetype indexOfCI(QStringView text, QStringView needle, qsizetype from)
{
    bool lower = true;
    for (const QChar c : needle) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return text.indexOf(needle, from, Qt::CaseInsensitive);
        lower = lower && !(u >= u'A' && u <= u'Z');
    }
    const qsizetype size = text.size();
    const qsizetype length = needle.size();
    if (from < 0 || from + length > size)
        return -1;
    if (length == 0)
        return from;
    if (lower)
        return search(text.utf16(), size, needle.utf16(), length, from);
    const Needle n = lowered(needle);
    return search(text.utf16(), size, n.data(), length, from);
}

qsizetype lastIndexOfCI(QStringView text, QStringView needle)
{
    if (!isAscii(needle) || needle.isEmpty())
        return text.lastIndexOf(needle, -1, Qt::CaseInsensitive);
    const qsizetype length = needle.size();
    if (length > text.size())
        return -1;
    const Needle n = lowered(needle);
    const char16_t* p = text.utf16();
    for (qsizetype i = text.size() - length; i >= 0; --i) {
        if (!folds(p[i], n[0]))
            continue;
        qsizetype j = 1;
        while (j < length && folds(p[i + j], n[j]))
            ++j;
        if (j == length)
            return i;
    }
    return -1;
}

bool containsLowered(QStringView text, QStringView needle)
{
    const qsizetype length = needle.size();
    if (length == 0)
        return true;
    const char16_t* p = text.utf16();
    const qsizetype size = text.size();
    // Lower-casing U+0130 gives "i" and a combining dot: an "i" that ends the needle.
    const auto matches = [&](char16_t c, qsizetype j) {
        const char16_t n = needle[j].unicode();
        if (c < 0x80)
            return lowerAscii(c) == n;
        return (c == kKelvin && n == u'k') || (c == kDottedI && n == u'i' && j == length - 1);
    };
    const char16_t first = needle[0].unicode();
    const char16_t extra = first == u'k' ? kKelvin : first == u'i' && length == 1 ? kDottedI : first;
    for (qsizetype i = 0; i + length <= size; ++i) {
        i = findUnit(p, size - length + 1, i, first, extra);
        if (i < 0)
            return false;
        qsizetype j = 1;
        while (j < length && matches(p[i + j], j))
            ++j;
        if (j == length)
            return true;
    }
    return false;
}

bool isValidUtf16(QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype size = text.size();
    const __m128i mask = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    qsizetype i = 0;
    // Eight units at a time up to the next surrogate, that one by hand, then on at full speed: a
    // page with an emoji in its header is otherwise checked one unit at a time after it.
    while (i < size) {
        for (; i + 8 <= size; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, mask), surrogate));
            if (hits != 0) {
                i += __builtin_ctz(unsigned(hits)) >> 1;
                break;
            }
        }
        for (; i < size; ++i) {
            const char16_t c = p[i];
            if (c < 0xD800 || c > 0xDFFF)
                continue;
            if (c >= 0xDC00 || i + 1 >= size || p[i + 1] < 0xDC00 || p[i + 1] > 0xDFFF)
                return false;
            i += 2;
            break;
        }
    }
    return true;
}

bool isPatternSpace(char16_t c)
{
    return QChar::isSpace(char32_t(c)) || c == 0x180E;
}

}  // namespace TextScan
