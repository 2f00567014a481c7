/*
 * Picks the starting state by trying each source in turn and falling through to the next when one
 * gives nothing usable.
 */
#include "storage/FirstState.h"

#include "storage/Storage.h"

FirstState FirstState::choose(const QStringList& arguments, const QStringList& demoCandidates)
{
    FirstState first;
    if (!arguments.contains(QStringLiteral("--demo"))) {
        Storage::ReadResult file = Storage::readStateFile();
        if (file.state) {
            first.state = std::move(*file.state);
            first.loadedStateFile = true;
            return first;
        }
        // A missing file is no breakage, so the flag stays false for it; under "--demo" the file
        // is not even read.
        first.stateFileBroken = file.outcome == Storage::ReadOutcome::Broken;
    }
    const auto demoBytes = DemoLoader::data(demoCandidates);
    if (auto demo = demoBytes ? AppState::decode(*demoBytes) : std::nullopt)
        first.state = std::move(*demo);
    else
        first.state = AppState::empty();
    return first;
}
