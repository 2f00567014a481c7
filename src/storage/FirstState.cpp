#include "storage/FirstState.h"

FirstState FirstState::choose(const QStringList& arguments, const QStringList& demoCandidates)
{
    FirstState first;
    // Rights left loose by an older build or a careless umask are the owner's again at start,
    // whether or not the file is read this time.
    Storage::dir();
    if (!arguments.contains(QStringLiteral("--demo"))) {
        Storage::ReadResult file = Storage::readStateFile();
        first.stateFile = file.outcome;
        if (file.state) {
            first.state = std::move(*file.state);
            first.loadedStateFile = true;
            first.newerVersion = file.newerVersion;
            return first;
        }
        first.stateFileBroken = file.outcome != Storage::ReadOutcome::Missing;
    }
    const auto demoBytes = DemoLoader::data(demoCandidates);
    if (auto demo = demoBytes ? AppState::decode(*demoBytes) : std::nullopt)
        first.state = std::move(*demo);
    else
        first.state = AppState::empty();
    return first;
}
