#pragma once

#include <QNetworkReply>
#include <QString>

// What went wrong on the way to an outside service, in the seller's words and without the address:
// the Telegram Bot API carries the bot's token in every address.
namespace NetworkFailure {

QString describe(QNetworkReply::NetworkError error);

}  // namespace NetworkFailure
