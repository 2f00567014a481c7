#pragma once

#include <QString>

#include <exception>

// The one failure type of the marketplace connection. Operations throw it through their
// coroutines; the store catches it at its action boundary and shows description() as it is.
class FunPayError : public std::exception {
public:
    enum class Kind { BadStatus, Blocked, Parse, Network, InvalidKey };

    static FunPayError badStatus(qint64 status);
    static FunPayError blocked(const QString& text);
    static FunPayError parse(const QString& text);
    static FunPayError network(const QString& text);
    static FunPayError invalidKey();

    Kind kind() const { return m_kind; }
    qint64 status() const { return m_status; }
    // The payload text of blocked, parse and network; empty for the others.
    QString text() const { return m_text; }
    // The message the user sees.
    QString description() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    FunPayError(Kind kind, qint64 status, QString text);

    Kind m_kind;
    qint64 m_status = 0;
    QString m_text;
    QByteArray m_what;
};
