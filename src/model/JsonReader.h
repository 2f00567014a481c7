#pragma once

#include <QByteArrayView>
#include <QString>

// A forward-only reader of JSON bytes for the quick readers of big documents (the state file, the
// history answer). It reads only what QJsonDocument reads exactly alike and refuses everything
// else: a refusal is never an answer about the document, only a sign for the caller to ask
// QJsonDocument, which then decides (and names the fault). Refused: escapes of surrogates, control
// characters, UTF-8 sequences the two readers might take differently (overlong forms, surrogates,
// noncharacters), numbers outside the plain forms below, keys holding escapes, deep nesting.
class JsonReader {
public:
    JsonReader(const char* begin, const char* end) : m_p(begin), m_end(end) {}
    explicit JsonReader(QByteArrayView bytes) : JsonReader(bytes.data(), bytes.data() + bytes.size()) {}

    bool atEnd()
    {
        blanks();
        return m_p == m_end;
    }

    // The next character after blanks is `c`; consumed when it is.
    bool take(char c)
    {
        blanks();
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    // After blanks: the next character, or 0 at the end.
    char peek()
    {
        blanks();
        return m_p == m_end ? '\0' : *m_p;
    }

    // A string, decoded.
    bool string(QString& out);
    // A string without escapes, as its bytes (checked as string() checks them); false for one with
    // escapes as well. For keys.
    bool plainString(QByteArrayView& raw);
    // A string's bytes between the quotes, checked as string() checks them, with what decoding
    // them takes: for texts worth comparing before they are decoded.
    struct Text {
        QByteArrayView raw;
        bool escaped = false;
        qsizetype units = 0;  // of UTF-16
    };
    bool stringBytes(Text& out);
    static QString decoded(const Text& text);

    // Numbers. A whole number of at most 18 digits gives `integer`; one with a fraction (digits,
    // a point, digits; no exponent) gives `real` and sets `fraction`.
    struct Number {
        bool fraction = false;
        qint64 integer = 0;
        double real = 0;
    };
    bool number(Number& out);
    bool boolean(bool& out);
    bool null();

    // Any value, checked and passed over. Nesting deeper than `depth` is refused.
    bool skip(int depth = 64);
    // An array or object passed over by its brackets and quotes alone, much faster than skip():
    // nothing inside is checked, so whoever keeps `span` must read it with a reader of its own.
    bool pass(QByteArrayView& span);

private:
    void blanks()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool literal(const char* word, qsizetype length);

    const char* m_p;
    const char* m_end;
};
