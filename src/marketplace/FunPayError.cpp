/*
 * Builds each kind of connection failure through its own factory and words it for the user.
 * Blocked, Parse and Network carry a detail text, BadStatus a number and InvalidKey neither;
 * description() joins the detail to a fixed Russian phrase.
 */
#include "marketplace/FunPayError.h"

FunPayError::FunPayError(Kind kind, qint64 status, QString text)
    : m_kind(kind), m_status(status), m_text(std::move(text))
{
    // what() hands out a pointer and must not throw, so its UTF-8 text is built here and lives as
    // long as the object. description() reads the other members, which are set by now.
    m_what = description().toUtf8();
}

FunPayError FunPayError::badStatus(qint64 status)
{
    return FunPayError(Kind::BadStatus, status, {});
}

FunPayError FunPayError::blocked(const QString& text)
{
    return FunPayError(Kind::Blocked, 0, text);
}

FunPayError FunPayError::parse(const QString& text)
{
    return FunPayError(Kind::Parse, 0, text);
}

FunPayError FunPayError::network(const QString& text)
{
    return FunPayError(Kind::Network, 0, text);
}

FunPayError FunPayError::invalidKey()
{
    return FunPayError(Kind::InvalidKey, 0, {});
}

QString FunPayError::description() const
{
    switch (m_kind) {
    case Kind::BadStatus:
        return QStringLiteral("FunPay ответил HTTP ") + QString::number(m_status);
    case Kind::Blocked:
        return QStringLiteral("Аккаунт заблокирован: ") + m_text;
    case Kind::Parse:
        return QStringLiteral("Не удалось разобрать ответ FunPay: ") + m_text;
    case Kind::Network:
        return QStringLiteral("Сеть: ") + m_text;
    case Kind::InvalidKey:
        return QStringLiteral("FunPay не узнал ключ — проверьте golden_key");
    }
    return {};
}
