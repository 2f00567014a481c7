#pragma once

#include "channels/TelegramBotApi.h"
#include "model/AppState.h"

#include <QList>
#include <QString>
#include <QStringList>

// The words Tarvello writes to the seller's phone, and the notifications card's outcome lines.
// Plain text throughout: Telegram is asked for no markup, so a buyer's "<b>" stays as typed.
namespace TelegramTexts {

inline const QString kTest = QStringLiteral("Tarvello: тестовое уведомление");
inline const QString kSent = QStringLiteral("Отправлено в Telegram");
inline const QString kBadToken = QStringLiteral("Telegram: неверный токен (401)");
inline const QString kNoChat = QStringLiteral(
    "Telegram: чат не найден (400). Напишите боту /start, затем откройте api.telegram.org/bot<токен>/getUpdates "
    "и возьмите число из «chat»: {«id»: …}");
inline const QString kNoConnection = QStringLiteral("Нет связи: ");
inline const QString kNotReady = QStringLiteral("Укажите токен бота и chat_id");
inline const QString kSwitchedOff = QStringLiteral("Уведомления выключены — включите их, чтобы отправить тест");
inline const QString kHelp =
    QStringLiteral("Команды: /status — сводка, /raise — поднять все лоты, /pause — остановить автоматизацию, "
                   "/resume — вернуть её");

// A buyer's text is cut here: the phone shows a glimpse, the dialog has the rest.
constexpr int kBuyerTextGraphemes = 300;
// Telegram takes at most this much text in one message.
constexpr int kMessageLimit = 4096;
// A summary of folded events lists this many of them by their first line.
constexpr int kSummaryLines = 5;

QString newOrder(const Order& order);
QString buyerMessage(const QString& buyer, const QString& text);
QString keysDelivered(const QString& orderId, qint64 count);
QString deliveryFailed(const QString& orderId, qint64 count);
QString stockLow(const QString& lotTitle, qint64 left);
QString stockEmpty(const QString& lotTitle);
QString sessionEnded(const QString& text);
QString balanceAbove(double balance, double threshold);
// Events that could not go one by one: the first lines of a few, and how many more.
QString summary(const QStringList& texts);

// The card's line for an answer that did not deliver.
QString outcome(const TelegramAnswer& answer);

}  // namespace TelegramTexts
