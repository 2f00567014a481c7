#pragma once

#include "model/AppState.h"

#include <QString>

#include <optional>

// The state file in the user's data folder. The folder and the files hold buyer chats and the keys
// being sold, so they are readable by their owner only.
namespace Storage {

// The data folder, created owner-only (with its parents) on every call; returned even if creation fails.
QString dir();
QString stateFilePath();

enum class ReadOutcome { Missing, Broken, Loaded };
struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::optional<AppState> state;
};
ReadResult readStateFile();

// Encodes `state` and replaces the file at `path` (the state file by default) whole. False when
// nothing was written; the caller decides whether to tell the seller and when to try again.
bool save(const AppState& state);
bool save(const AppState& state, const QString& path);
// Writes `bytes` to `path` whole or not at all, readable by the owner only. False on failure.
bool writeAtomically(const QString& path, const QByteArray& bytes);

// Removes what a save cut short by a crash can leave beside the state file: the writer's temporary
// copy ("state.json.XXXXXX"), which the file system may hold for a moment before it takes the
// state file's place. Only the one running window may call it, at its start: another process's
// save in progress would look the same.
void removeInterruptedSaves();

// Keeps the file at `path` beside it as "<name>.<label>-<UTC time>" (e.g. "state.json.broken-…",
// "state.json.before-demo-…"), so the next save cannot destroy the only copy of the seller's data.
enum class AsideOutcome { NothingThere, Moved, Failed };
struct AsideResult {
    AsideOutcome outcome = AsideOutcome::NothingThere;
    QString path;  // the new place, when moved
};
AsideResult keepAside(const QString& path, const QString& label);

}  // namespace Storage
