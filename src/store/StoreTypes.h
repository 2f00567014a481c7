#pragma once

#include "model/AppState.h"

#include <QFlags>
#include <QString>

#include <optional>

enum class AppSection { Chats, Lots, Orders, Auto, Stats, Settings };
enum class ChatFilter { All, Unread, Pinned };
enum class OrderFilter { All, Active, Done, Refunded };

QString rawText(AppSection section);
std::optional<AppSection> appSectionFromRaw(const QString& raw);
QString rawText(ChatFilter filter);
QString rawText(OrderFilter filter);
// Whether an order is listed under a filter: the filtered list and the filter's count share it.
// A status matches only when it is exactly one of the filter's words.
bool orderInFilter(const Order& order, OrderFilter filter);
inline constexpr OrderFilter kAllOrderFilters[] = {OrderFilter::All, OrderFilter::Active, OrderFilter::Done,
                                                   OrderFilter::Refunded};
inline constexpr AppSection kAllSections[] = {AppSection::Chats, AppSection::Lots,  AppSection::Orders,
                                              AppSection::Auto,  AppSection::Stats, AppSection::Settings};

struct LoginState {
    enum class Kind { Idle, Checking, Ok, Failed };
    Kind kind = Kind::Idle;
    QString text;  // the account summary (Ok) or the error description (Failed)

    static LoginState idle() { return {}; }
    static LoginState ok(QString summary) { return {Kind::Ok, std::move(summary)}; }
    static LoginState failed(QString description) { return {Kind::Failed, std::move(description)}; }
    bool operator==(const LoginState&) const = default;
};

struct LiveMode {
    enum class Kind { Demo, Connecting, Live, Error };
    Kind kind = Kind::Demo;
    QString text;  // the signed-in user name (Live) or the error description (Error)

    static LiveMode demo() { return {}; }
    static LiveMode connecting() { return {Kind::Connecting, {}}; }
    static LiveMode live(QString userName) { return {Kind::Live, std::move(userName)}; }
    static LiveMode error(QString description) { return {Kind::Error, std::move(description)}; }
    bool isLive() const { return kind == Kind::Live; }
    bool operator==(const LiveMode&) const = default;
};

// Today's automatic work, counted from the automation log.
struct AutomationCounts {
    qint64 replies = 0;
    qint64 deliveries = 0;
    qint64 trialReplies = 0;
    qint64 trialDeliveries = 0;
};

struct LotGroup {
    QString game;
    QList<Lot> lots;
};

// Which parts of the state an action changed, so each view re-reads only what it shows.
enum class StatePart {
    Account = 1 << 0,
    Settings = 1 << 1,
    Chats = 1 << 2,
    Messages = 1 << 3,
    Lots = 1 << 4,
    Orders = 1 << 5,
    Templates = 1 << 6,
    Rules = 1 << 7,
    Stock = 1 << 8,
    Stats = 1 << 9,
    Log = 1 << 10,
    Mode = 1 << 11,
    Everything = (1 << 12) - 1,
};
Q_DECLARE_FLAGS(StateParts, StatePart)
Q_DECLARE_OPERATORS_FOR_FLAGS(StateParts)

// Toast and accent tints are named colours the theme resolves: a palette name, or an accent identifier.
namespace Tint {
inline const QString green = QStringLiteral("green");
inline const QString blue = QStringLiteral("blue");
inline const QString amber = QStringLiteral("amber");
inline const QString red = QStringLiteral("red");
inline const QString textSecondary = QStringLiteral("textSecondary");
}  // namespace Tint

// The accent identifiers in their fixed order; the first one is the fallback.
inline const QStringList kAccentIds = {QStringLiteral("funpay"), QStringLiteral("sky"), QStringLiteral("lime"),
                                       QStringLiteral("orange"), QStringLiteral("rose")};
