/*
 * Builds JSON text by appending to one byte buffer, with a single flag, m_needComma, deciding
 * where commas go. Openers and keys clear the flag and values and closers set it, so no stack of
 * open levels is needed. Nesting is not checked: the caller must pair begin with end and put a key
 * before each member of an object.
 */
#include "model/JsonWriter.h"

#include <QLocale>

#include <cmath>

void JsonWriter::separate()
{
    // Runs before an item is written; right after an opener or a key the flag is false, so no
    // comma appears there.
    if (m_needComma)
        m_out += ',';
}

JsonWriter& JsonWriter::beginObject()
{
    separate();
    m_out += '{';
    m_needComma = false;
    return *this;
}

JsonWriter& JsonWriter::endObject()
{
    m_out += '}';
    // The closed object is itself an item of its parent, so whatever follows it needs a comma.
    m_needComma = true;
    return *this;
}

JsonWriter& JsonWriter::beginArray()
{
    separate();
    m_out += '[';
    m_needComma = false;
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    m_out += ']';
    m_needComma = true;
    return *this;
}

JsonWriter& JsonWriter::key(QLatin1StringView name)
{
    separate();
    m_out += '"';
    // The name is copied without escaping, so it must hold no quotes, backslashes or control
    // characters; the QString overload escapes.
    m_out += QByteArrayView(name.data(), name.size());
    m_out += "\":";
    m_needComma = false;
    return *this;
}

JsonWriter& JsonWriter::key(const QString& name)
{
    separate();
    writeString(name);
    m_out += ':';
    m_needComma = false;
    return *this;
}

JsonWriter& JsonWriter::value(const QString& text)
{
    separate();
    writeString(text);
    m_needComma = true;
    return *this;
}

JsonWriter& JsonWriter::value(qint64 number)
{
    separate();
    m_out += QByteArray::number(number);
    m_needComma = true;
    return *this;
}

JsonWriter& JsonWriter::value(double number)
{
    separate();
    // Whole numbers below 1e15 go through qint64 and print without an exponent, so 5.0 becomes 5;
    // others use the shortest digits that read back to the same double.
    if (!std::isfinite(number))
        m_out += '0';
    else if (std::trunc(number) == number && std::fabs(number) < 1e15)
        m_out += QByteArray::number(qint64(number));
    else
        m_out += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    m_needComma = true;
    return *this;
}

JsonWriter& JsonWriter::value(bool flag)
{
    separate();
    m_out += flag ? "true" : "false";
    m_needComma = true;
    return *this;
}

void JsonWriter::writeString(const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    m_out += '"';
    const QByteArray utf8 = text.toUtf8();
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    const char* run = p;
    for (; p != end; ++p) {
        // Unsigned matters: UTF-8 bytes from 0x80 up would be negative in a signed char and be
        // taken for control characters.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Ordinary bytes are copied in runs: for a"b this appends a, then the escaped quote, and
        // the b follows after the loop.
        m_out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"': m_out += "\\\""; break;
        case '\\': m_out += "\\\\"; break;
        case '\n': m_out += "\\n"; break;
        case '\r': m_out += "\\r"; break;
        case '\t': m_out += "\\t"; break;
        case '\b': m_out += "\\b"; break;
        case '\f': m_out += "\\f"; break;
        default:
            m_out += "\\u00";
            m_out += hex[c >> 4];
            m_out += hex[c & 0xF];
        }
    }
    m_out.append(run, end - run);
    m_out += '"';
}
