/*
 * Turns the bytes of a streamed model answer into text, one line at a time. feed() appends each
 * chunk to m_pending, cuts off the complete lines and keeps the rest for the next call; finish()
 * hands over that rest once the body has ended. Both go through line(), which picks the parser by
 * format. The parsers return a line's text and set m_done or m_error, and these two end the
 * reading for good.
 */
#include "channels/AIStreamReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// {"error": "…"} from Ollama, {"error": {"message": "…"}} from an OpenAI-compatible server.
QString errorOf(const QJsonObject& object)
{
    const QJsonValue error = object.value(QStringLiteral("error"));
    if (error.isString())
        return error.toString();
    if (error.isObject())
        return error.toObject().value(QStringLiteral("message")).toString(QStringLiteral("ошибка сервера"));
    return {};
}

}  // namespace

QString AIStreamReader::feed(const QByteArray& bytes)
{
    m_pending += bytes;
    QString text;
    qsizetype start = 0;
    // start steps past each line break: with "ab\ncd\nef" pending, the loop takes "ab" (start 3)
    // and "cd" (start 6), and the remove below leaves "ef".
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n', start)) {
        text += line(m_pending.mid(start, end - start));
        start = end + 1;
    }
    m_pending.remove(0, start);
    return text;
}

QString AIStreamReader::finish()
{
    // The exchange empties m_pending before the line is parsed, so a second finish() returns
    // nothing.
    return line(std::exchange(m_pending, {}));
}

QString AIStreamReader::line(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    // After the end or an error, nothing more counts.
    if (m_done || !m_error.isEmpty() || line.trimmed().isEmpty())
        return {};
    return m_format == Format::OllamaLines ? ollamaLine(line) : eventLine(line);
}

QString AIStreamReader::ollamaLine(const QByteArray& line)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        m_error = QStringLiteral("ответ не похож на поток Ollama — проверьте провайдера");
        return {};
    }
    const QJsonObject object = document.object();
    if (const QString error = errorOf(object); !error.isEmpty()) {
        m_error = error;
        return {};
    }
    // Setting m_done does not end the method: text in the closing line is still returned.
    m_done = object.value(QStringLiteral("done")).toBool();
    return object.value(QStringLiteral("message")).toObject().value(QStringLiteral("content")).toString();
}

QString AIStreamReader::eventLine(const QByteArray& line)
{
    // Comments (":…") and the other fields of an event ("event:", "id:", "retry:") carry no text.
    if (!line.startsWith("data:")) {
        if (line.startsWith(':') || line.startsWith("event:") || line.startsWith("id:") || line.startsWith("retry:"))
            return {};
        m_error = QStringLiteral("ответ не похож на поток OpenAI-совместимого сервера — проверьте провайдера");
        return {};
    }
    QByteArray data = line.mid(5);
    if (data.startsWith(' '))
        data.remove(0, 1);
    if (data.trimmed() == "[DONE]") {
        m_done = true;
        return {};
    }
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    if (const QString error = errorOf(object); !error.isEmpty()) {
        m_error = error;
        return {};
    }
    // at(0) of a missing or empty array is undefined and becomes an empty object, so an event
    // without choices adds no text and is no error.
    const QJsonObject choice = object.value(QStringLiteral("choices")).toArray().at(0).toObject();
    return choice.value(QStringLiteral("delta")).toObject().value(QStringLiteral("content")).toString();
}
