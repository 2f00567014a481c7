#pragma once

#include "model/AppState.h"

#include <QByteArray>

#include <optional>

// The quick reader of the state file: straight from the bytes into the records, with no JSON tree
// in between, the messages of a big shop read on several cores. It keeps every strict rule of the
// tree decoder (StateTreeDecoder) and reads only what that decoder would read, to the same state;
// whatever it does not read (a broken file, or JSON in a form it leaves alone, see JsonReader) it
// answers with nothing, and AppState::decode then asks the tree, which decides and names the fault.
//
// A decoded state is also smaller than the tree's: the texts that repeat from record to record
// (a dialog's author, a message's kind, an order's status) are one shared text, and every text
// and list is allocated at its exact size.
namespace StateReader {

// Messages beyond `severalCoresFrom` bytes in all are read on several cores.
inline constexpr qsizetype kSeveralCoresFrom = 4 * 1024 * 1024;
std::optional<AppState> read(const QByteArray& json, qsizetype severalCoresFrom = kSeveralCoresFrom);

}  // namespace StateReader
