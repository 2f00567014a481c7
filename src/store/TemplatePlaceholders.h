#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The variables a template may hold. Inserting a template fills those the open dialog knows (the
// buyer's name, and the order's number, lot and price when the dialog has an order); the rest are
// for the seller to fill in by hand. The composer marks every `{…}` left in its text and asks once
// more before a text that still holds one of the known ones goes to a buyer.
namespace TemplatePlaceholders {

// What a dialog knows for its templates; an empty value leaves its placeholder as it is in a
// template inserted by hand. `key` is only ever filled into an automatic delivery.
struct Values {
    QString username;
    QString orderId;
    QString lot;
    QString price;
    QString key;
};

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
// The text with every placeholder that `values` knows replaced. "{key}" is never filled: a key
// leaves the queue only through its delivery, never typed into a message by hand.
QString fill(const QString& text, const Values& values);
// The warning shown before such a text is sent.
QString warning(const QStringList& found);

// An automatic message (a reply, a greeting, a delivery): each known placeholder, "{key}" too,
// replaced by its value even when that is empty, as nobody is there to fill it in. In one pass: a
// value that itself looks like a placeholder (a buyer named "{key}") stays as it is.
QString fillAutomatic(const QString& text, const Values& values);

}  // namespace TemplatePlaceholders
