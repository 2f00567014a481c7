/*
 * Finds and reads the demo data by turning folders into an ordered list of paths and taking the
 * first one that can be read. The overloads without arguments supply the running program's folders
 * and hand over to the explicit ones. Decoding comes last and sees only the file that was chosen.
 */
#include "storage/DemoLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kBundleName = QStringLiteral("Tarvello_Tarvello.bundle");

// A bundle beside the binary wins over the build tree's. The result is empty when neither is an
// existing folder, and the caller then adds no bundle path.
QString ownResourceFolder(const QString& applicationDir, const QString& buildBundleDir)
{
    if (!applicationDir.isEmpty()) {
        const QString beside = applicationDir + u'/' + kBundleName;
        if (QFileInfo(beside).isDir())
            return beside;
    }
    if (!buildBundleDir.isEmpty() && QFileInfo(buildBundleDir).isDir())
        return buildBundleDir;
    return {};
}

}  // namespace

namespace DemoLoader {

QStringList candidates(const QString& applicationDir, const QString& buildBundleDir, const QString& workingDir)
{
    QStringList list;
    const QString resources = ownResourceFolder(applicationDir, buildBundleDir);
    if (!resources.isEmpty())
        list << resources + QStringLiteral("/demo.json");
    if (!applicationDir.isEmpty()) {
        list << applicationDir + QStringLiteral("/demo.json");
        // The share folder is a sibling of the binary's: "/opt/x/bin" gives
        // "/opt/x/share/Tarvello/demo.json".
        list << QDir::cleanPath(applicationDir + QStringLiteral("/../share/Tarvello/demo.json"));
    }
    if (!workingDir.isEmpty()) {
        list << workingDir + QStringLiteral("/Sources/Tarvello/Resources/demo.json");
        list << workingDir + QStringLiteral("/demo.json");
    }
    return list;
}

QStringList candidates()
{
    const QString applicationDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    // The build folder's demo data serves only programs run from that build folder: an installed copy
    // built on this machine must read its own, not whatever the build tree holds now.
    const QString buildBundleDir = QStringLiteral(TARVELLO_BUNDLE_BUILD_DIR);
    const QString buildDir = QFileInfo(buildBundleDir).absolutePath();
    // The slash keeps a sibling such as "/b/app2" from passing as a folder inside "/b/app". With
    // no application object the folder is empty, which counts as a run from the build.
    const bool runFromBuild = applicationDir.isEmpty() || applicationDir == buildDir ||
                              applicationDir.startsWith(buildDir + u'/');
    return candidates(applicationDir, runFromBuild ? buildBundleDir : QString(), QDir::currentPath());
}

// Only opening and reading decide the choice, not the content: an empty or undecodable file still
// ends the search, and state() then returns nothing instead of trying the next path.
std::optional<QByteArray> data(const QStringList& candidateList)
{
    for (const QString& path : candidateList) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return bytes;
    }
    return std::nullopt;
}

std::optional<QByteArray> data()
{
    return data(candidates());
}

std::optional<AppState> state()
{
    const auto bytes = data();
    if (!bytes)
        return std::nullopt;
    return AppState::decode(*bytes);
}

}  // namespace DemoLoader
