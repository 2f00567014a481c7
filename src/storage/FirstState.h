#pragma once

#include "model/AppState.h"

#include "storage/DemoLoader.h"

#include <QStringList>

// The state the program starts with: the state file unless "--demo" is given, else the demo
// data, else the built-in empty state. Loading writes nothing.
struct FirstState {
    AppState state;
    // The state came from the state file. When it did not, whatever file stands there at the first
    // save (one skipped by "--demo", or written by another run since) is the seller's and is kept.
    bool loadedStateFile = false;
    // The state file exists but could not be read or decoded; it must be kept before the first save.
    bool stateFileBroken = false;

    static FirstState choose(const QStringList& arguments,
                             const QStringList& demoCandidates = DemoLoader::candidates());
};
