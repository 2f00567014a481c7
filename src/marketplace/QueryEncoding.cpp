/*
 * Percent-encodes one query value as UTF-8: "a&b" becomes "a%26b", while "a/b" stays.
 */
#include "marketplace/QueryEncoding.h"

#include <QUrl>

namespace QueryEncoding {

QString value(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!$'()*,/:;?@")));
}

}  // namespace QueryEncoding
