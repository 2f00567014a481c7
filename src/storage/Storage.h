#pragma once

#include "model/AppState.h"

#include <QString>

#include <optional>

// The state file in the user's data folder. Saving never reports failure: a file error
// leaves the in-memory state as it is and the next save tries again.
namespace Storage {

// The data folder, created (with its parents) on every call; returned even if creation fails.
QString dir();
QString stateFilePath();

enum class ReadOutcome { Missing, Broken, Loaded };
struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::optional<AppState> state;
};
ReadResult readStateFile();

void save(const AppState& state);
// Writes `bytes` to `path` whole or not at all. False on failure.
bool writeAtomically(const QString& path, const QByteArray& bytes);

// Renames a state file that could not be read to "state.json.broken-<UTC time>" beside it, so the
// next save does not destroy the only copy of the seller's data. Returns the new path, or empty.
QString moveBrokenStateFileAside();

}  // namespace Storage
