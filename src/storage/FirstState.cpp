#include "storage/FirstState.h"

namespace {

// A message that was on its way when the last run ended may or may not have reached the
// marketplace. It shows as not sent, so the seller decides: send it again or delete it.
void settleUnfinishedSends(AppState& state)
{
    for (auto it = state.messages.begin(); it != state.messages.end(); ++it)
        for (Message& message : *it)
            if (message.delivery == Message::Delivery::Sending)
                message.delivery = Message::Delivery::Failed;
}

}  // namespace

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
            settleUnfinishedSends(first.state);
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
