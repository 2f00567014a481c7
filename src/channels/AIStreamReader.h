#pragma once

#include <QByteArray>
#include <QString>

// Reads a model server's streamed answer as its bytes arrive, in either wire format:
//   - Ollama's: one JSON object a line, the text so far in "message"."content", the last with
//     "done": true, or {"error": "…"} instead;
//   - an OpenAI-compatible server's server-sent events: "data: {json}" lines with the text in
//     "choices"[0]."delta"."content", blank lines between events, and "data: [DONE]" at the end.
// A line cut between two reads waits for its end, so a character split across two packets
// arrives whole.
class AIStreamReader {
public:
    enum class Format { OllamaLines, ServerSentEvents };

    explicit AIStreamReader(Format format) : m_format(format) {}

    // The text that the bytes complete, in order.
    QString feed(const QByteArray& bytes);
    // At the end of the body: what a last line without its line break holds.
    QString finish();

    // The server said the answer is whole.
    bool done() const { return m_done; }
    // What the server reported instead of an answer; empty while all is well.
    const QString& error() const { return m_error; }

private:
    QString line(QByteArray line);
    QString ollamaLine(const QByteArray& line);
    QString eventLine(const QByteArray& line);

    Format m_format;
    QByteArray m_pending;
    bool m_done = false;
    QString m_error;
};
