#pragma once

#include "model/AppState.h"

#include <QString>
#include <QStringList>

// The keys in the stock queues, and those already issued, are the goods themselves: they never
// leave this computer except to the buyer who paid for them. Whatever the outside channels send (a
// Telegram message, a prompt for a model server) passes here first, and any such key in it is hidden.
namespace KeyScrub {

inline const QString kHidden = QStringLiteral("[ключ скрыт]");
// Shorter "keys" are too common as plain text to hide without mangling it, and no real key is that short.
constexpr qsizetype kShortest = 4;

// Every key of every stock queue and of every order's delivery record, longest first (so a key
// that holds another is hidden whole).
QStringList keysOf(const AppState& state);
QString hide(QString text, const QStringList& keys);

}  // namespace KeyScrub
