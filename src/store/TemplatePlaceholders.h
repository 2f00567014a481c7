#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Templates are inserted exactly as written; these are the variables a seller may have meant to
// fill in by hand. The composer marks every `{…}` left in its text and asks once more before a
// text that still holds one of the known ones goes to a buyer.
namespace TemplatePlaceholders {

struct Span {
    qsizetype start;
    qsizetype length;
};

// "{username}", "{order_id}", "{lot}", "{price}", "{key}".
const QStringList& known();
// Every `{…}` in the text (known or not), in order.
QList<Span> spans(const QString& text);
// The known placeholders the text still holds, each once, in order of first appearance.
QStringList knownIn(const QString& text);
// The warning shown before such a text is sent.
QString warning(const QStringList& found);

// What the automatic messages fill in. Manual templates are never filled.
struct Values {
    QString username;
    QString orderId;
    QString lot;
    QString price;
    QString key;
};
// The text with each known placeholder replaced by its value, in one pass: a value that itself
// looks like a placeholder (a buyer named "{key}") stays as it is.
QString fill(const QString& text, const Values& values);

}  // namespace TemplatePlaceholders
