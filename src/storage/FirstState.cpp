#include "storage/FirstState.h"

#include "storage/DemoLoader.h"
#include "storage/Storage.h"

FirstState FirstState::choose(const QStringList& arguments)
{
    FirstState first;
    if (!arguments.contains(QStringLiteral("--demo"))) {
        Storage::ReadResult file = Storage::readStateFile();
        if (file.state) {
            first.state = std::move(*file.state);
            return first;
        }
        first.stateFileBroken = file.outcome == Storage::ReadOutcome::Broken;
    }
    if (auto demo = DemoLoader::state())
        first.state = std::move(*demo);
    else
        first.state = AppState::empty();
    return first;
}
