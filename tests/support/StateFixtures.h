#pragma once

#include "model/AppState.h"

#include <QJsonValue>
#include <QTemporaryDir>

// A small but complete state: one of every record, every optional field present.
AppState sampleState();

// Edits a JSON document at a dotted path such as "chats[0].unread" or "settings.ai".
// With `remove` the key is deleted; otherwise its value is replaced by `value`.
QByteArray editJson(const QByteArray& json, const QString& path, const QJsonValue& value, bool remove = false);

// Points the per-user data folder at a fresh temporary folder for the lifetime of the object.
class TemporaryDataHome {
public:
    TemporaryDataHome();
    ~TemporaryDataHome();
    QString path() const { return m_dir.path(); }
    QString stateFile() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};
