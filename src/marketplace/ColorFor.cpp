#include "marketplace/ColorFor.h"

#include <QStringList>

namespace ColorFor {

QString node(const QString& node)
{
    static const char* const palette[] = {"#4384D0", "#5BC0DE", "#7ED320", "#F5A623", "#E8618C", "#7C6CF0", "#2FBFA8"};
    // djb2 in wrapping signed 64-bit arithmetic: computed unsigned, where overflow is defined.
    quint64 h = 5381;
    for (const char byte : node.toUtf8())
        h = h * 33 + quint8(byte);
    const qint64 signedHash = qint64(h);
    // |h| of the most negative value does not fit; its remainder is taken through unsigned arithmetic.
    const quint64 magnitude = signedHash < 0 ? quint64(0) - quint64(signedHash) : quint64(signedHash);
    return QString::fromLatin1(palette[magnitude % 7]);
}

}  // namespace ColorFor
