#pragma once

#include <QNetworkReply>
#include <QString>

// What went wrong on the way to a server (the marketplace, the Telegram Bot API, a model server), in
// the seller's words and without the address: the Bot API carries the bot's token in every address.
namespace NetworkFailure {

QString describe(QNetworkReply::NetworkError error);

}  // namespace NetworkFailure
