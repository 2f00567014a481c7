#pragma once

#include "marketplace/Keychain.h"

#include <QMap>

// A credential store in memory. Installs itself as the program's keychain for its lifetime.
// `failing` plays a secret service that is absent or locked: saves store nothing, reads find nothing.
class InMemoryKeychain final : public Keychain {
public:
    InMemoryKeychain();
    ~InMemoryKeychain() override;

    QCoro::Task<bool> save(QString value, QString account) override;
    QCoro::Task<std::optional<QString>> read(QString account) override;

    QMap<QString, QString> items;  // account -> value
    bool failing = false;
    int saves = 0;
};
