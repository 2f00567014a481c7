#pragma once

#include "model/AppState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The demo data shipped with the application, looked for in a fixed order of places.
namespace DemoLoader {

// Where the program looks, in order: the resource folder "Tarvello_Tarvello.bundle" beside the
// binary (or, failing that, the same folder in the build tree), the binary's own folder, the
// installed share folder, and two places relative to the working folder.
QStringList candidates();
// The same search over explicit folders, for tests.
QStringList candidates(const QString& applicationDir, const QString& buildBundleDir, const QString& workingDir);

std::optional<QByteArray> data();
std::optional<QByteArray> data(const QStringList& candidates);
std::optional<AppState> state();

}  // namespace DemoLoader
