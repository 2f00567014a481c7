#pragma once

#include "model/AppState.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// What a draft asks of the model: one instruction (the seller's name, the style and language of
// the answer, the lot of the dialog's order), the dialog's last messages with their authors, and
// the task: a reply to the buyer, or the seller's own text rewritten. No key from the stock is
// ever part of it.
namespace AIPrompt {

struct Turn {
    QString role;  // "system", "user"
    QString content;

    bool operator==(const Turn&) const = default;
};

constexpr int kHistory = 20;

// `draft` empty asks for a reply; otherwise for `draft` rewritten.
QList<Turn> build(const AppState& state, const QString& node, const QString& draft);
// The chat request both providers take: {"model", "messages", "stream": true}.
QJsonObject body(const QString& model, const QList<Turn>& turns);

}  // namespace AIPrompt
