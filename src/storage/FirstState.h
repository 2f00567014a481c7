#pragma once

#include "model/AppState.h"

#include "storage/DemoLoader.h"
#include "storage/Storage.h"

#include <QStringList>

// The state the program starts with: the state file unless "--demo" is given, else the demo
// data, else the built-in empty state. Loading writes nothing.
struct FirstState {
    AppState state;
    // The state came from the state file. When it did not, whatever file stands there at the first
    // save (one skipped by "--demo", or written by another run since) is the seller's and is kept.
    bool loadedStateFile = false;
    // Something stands at the state file's place that could not be loaded (see stateFile); it must
    // be kept before the first save.
    bool stateFileBroken = false;
    // What reading the state file found; Missing when it was not read ("--demo").
    Storage::ReadOutcome stateFile = Storage::ReadOutcome::Missing;
    // The loaded file came from a newer build; it must be kept before the first save drops what
    // this build does not know.
    std::optional<qint64> newerVersion;

    static FirstState choose(const QStringList& arguments,
                             const QStringList& demoCandidates = DemoLoader::candidates());
};
