#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

// A secret the seller types into a masked field, for the credential store (the bot token, the AI
// server's key). It is handed over whole: when the seller leaves the field, when `save` is called
// before the secret is used, and when the card goes; never a half-typed one at each key. The secret
// the store already holds fills the empty field when it arrives, unless the seller has begun typing.
class PendingSecret : public QObject {
public:
    PendingSecret(QLineEdit* field, std::function<void(const QString&)> save, QObject* parent);
    ~PendingSecret() override;

    // Shows what the credential store answers, unless the seller typed first.
    void fill(QCoro::Task<std::optional<QString>> stored);
    // Hands what was typed since the last save to the store; nothing when nothing was.
    void save();

private:
    QLineEdit* m_field;
    std::function<void(const QString&)> m_save;
    // Typed since the last save; none while the field shows what the store holds.
    std::optional<QString> m_typed;
};
