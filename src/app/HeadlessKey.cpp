#include "app/HeadlessKey.h"

#include <QDir>
#include <QFile>

namespace HeadlessKey {

namespace {

// A key is one line of letters and digits; a file or a line with anything more is the seller's
// paste, which the sign-in cleans. Only blank means none.
std::optional<QString> keyIn(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// More than any key or pasted cookie line: a file that large is not the key, and is not read whole.
constexpr qint64 kMaxBytes = 16 * 1024;

}  // namespace

std::optional<QString> fromCredentials()
{
    const QString folder = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
    if (folder.isEmpty())
        return std::nullopt;
    QFile file(QDir(folder).filePath(QStringLiteral("golden_key")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return keyIn(file.read(kMaxBytes));
}

std::optional<QString> fromStandardInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return std::nullopt;
    // One line: a key typed at a terminal ends with Enter, not with the end of the input.
    return keyIn(input.readLine(kMaxBytes));
}

QString sourceName(Source source)
{
    switch (source) {
    case Source::SecretService: return QStringLiteral("secret-service");
    case Source::Credentials: return QStringLiteral("credentials");
    case Source::StandardInput: return QStringLiteral("standard-input");
    }
    return {};
}

}  // namespace HeadlessKey
