#pragma once

#include "model/AppState.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The state file in the user's data folder. The folder and the files hold buyer chats and the keys
// being sold, so they are readable by their owner only.
namespace Storage {

// The data folder, created owner-only (with its parents) on every call, and made owner-only again
// if it was left open to others; returned even if creation fails.
QString dir();
QString stateFilePath();

// Creates the folder at `path` (with its parents) readable by its owner only, whatever the umask,
// or takes the group's and everyone's rights off it when it is there already.
void ensureOwnerOnlyFolder(const QString& path);
// Takes the group's and everyone's rights off the file at `path` itself (never through a link).
void removeOthersRights(const QString& path);

// The largest state file read. Anything bigger is no state this program wrote.
inline constexpr qint64 kMaxStateFileBytes = qint64(2) * 1024 * 1024 * 1024;

enum class ReadOutcome {
    Missing,
    Loaded,
    Broken,    // read whole, but not a state this program can decode
    NoAccess,  // there, but the rights do not let this user read it
    NotAFile,  // a folder, a device, a pipe, a socket, or a link to one of those
    TooLarge,  // beyond kMaxStateFileBytes
};
struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::optional<AppState> state;
    // Set when the file came from a newer build (its version above AppState::kVersion). The state
    // then says kVersion: this build writes only what it knows.
    std::optional<qint64> newerVersion;
};
// What a file that could not be loaded is kept aside as ("broken", "no-access"), and how the
// seller is told about it ("Файл состояния повреждён", "Нет доступа к файлу состояния", …).
QString asideLabel(ReadOutcome problem);
QString problemText(ReadOutcome problem);

// Reads the state file: only a regular file (a link to one is followed), only up to the limit,
// and without ever blocking on something that is not a file. Tightens the file's rights to the
// owner's if they were looser.
ReadResult readStateFile();
ReadResult readStateFile(const QString& path);

// Encodes `state` and replaces the file at `path` (the state file by default) whole. False when
// nothing was written; the caller decides whether to tell the seller and when to try again.
bool save(const AppState& state);
bool save(const AppState& state, const QString& path);
// Writes `bytes` to `path` whole or not at all, readable by the owner only. False on failure.
// The new content goes to a hidden copy beside the file (named after interruptedSaveTemplate())
// that then takes its place, so a reader never sees half a file.
bool writeAtomically(const QString& path, const QByteArray& bytes);

// The name pattern of the writer's copy of the file named `fileName`, e.g.
// ".state.json.tarvello-XXXXXX": hidden, and a name no person gives a file of their own.
QString interruptedSaveTemplate(const QString& fileName);

// Removes what a save cut short by a crash can leave beside the state file: the writer's copy,
// which the file system may hold for a moment before it takes the state file's place. Nothing
// else in the folder is touched. Only the one running window may call it, at its start: another
// process's save in progress would look the same.
void removeInterruptedSaves();

// Keeps the file at `path` beside it as "<name>.<label>-<UTC time>" (e.g. "state.json.broken-…",
// "state.json.before-demo-…"), so the next save cannot destroy the only copy of the seller's data.
// The time is `at`, or now.
enum class AsideOutcome { NothingThere, Moved, Failed };
struct AsideResult {
    AsideOutcome outcome = AsideOutcome::NothingThere;
    QString path;  // the new place, when moved
};
AsideResult keepAside(const QString& path, const QString& label, std::optional<QDateTime> at = std::nullopt);
// The name keepAside() gives a file kept at `at`, before any "-2" that a taken name would add.
QString asideName(const QString& path, const QString& label, const QDateTime& at);

}  // namespace Storage
