#pragma once

#include "marketplace/Keychain.h"

#include <chrono>

// The freedesktop Secret Service through QtKeychain. Never falls back to a plain-text file.
class SecretServiceKeychain final : public Keychain {
public:
    // A locked keyring with a display may open a password prompt that nobody answers: each job
    // is given up after `limit` and counts as failed.
    explicit SecretServiceKeychain(std::chrono::milliseconds limit = std::chrono::seconds(10));

    QCoro::Task<bool> save(QString value, QString account) override;
    QCoro::Task<std::optional<QString>> read(QString account) override;

private:
    std::chrono::milliseconds m_limit;
};
