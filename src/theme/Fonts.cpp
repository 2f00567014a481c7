#include "theme/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QResource>
#include <QScreen>
#include <QStringList>

namespace Fonts {

namespace {

// A face straight from the binary: registering it by its resource path would first copy its
// megabytes into a buffer grown step by step, which was most of the start's font time.
int addFace(const QString& path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.size() > 0)
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
    return QFontDatabase::addApplicationFont(path);
}

}  // namespace

bool ensureLoaded()
{
    static const bool loaded = [] {
        // Each face with the family and style name it carries inside.
        struct Face {
            QString path;
            QString family;
            QString style;
        };
        const Face faces[]{
            {QStringLiteral(":/fonts/Inter-Regular.otf"), textFamily(), QStringLiteral("Regular")},
            {QStringLiteral(":/fonts/Inter-Medium.otf"), textFamily(), QStringLiteral("Medium")},
            {QStringLiteral(":/fonts/Inter-SemiBold.otf"), textFamily(), QStringLiteral("Semi Bold")},
            {QStringLiteral(":/fonts/Inter-Bold.otf"), textFamily(), QStringLiteral("Bold")},
            {QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"), iconFamily(), QStringLiteral("Regular")},
            {QStringLiteral(":/fonts/DejaVuSansMono.ttf"), monoFamily(), QStringLiteral("Book")},
            {QStringLiteral(":/fonts/DejaVuSansMono-Bold.ttf"), monoFamily(), QStringLiteral("Bold")},
        };
        // Where the system already has a face of the same family and style, the font database
        // mostly draws with the system's file even when the embedded copy is added, so adding it
        // would only cost the start its reading (several milliseconds for the set) and could mix
        // two versions of one family. The copies are for machines without the font packages.
        QHash<QString, QStringList> installed;
        bool ok = true;
        for (const Face& face : faces) {
            auto styles = installed.find(face.family);
            if (styles == installed.end())
                styles = installed.insert(face.family, QFontDatabase::styles(face.family));
            if (styles->contains(face.style))
                continue;
            ok = addFace(face.path) >= 0 && ok;
        }
        return ok;
    }();
    return loaded;
}

QString textFamily()
{
    return QStringLiteral("Inter");
}

QString monoFamily()
{
    return QStringLiteral("DejaVu Sans Mono");
}

QString iconFamily()
{
    return QStringLiteral("Material Icons");
}

void setSize(QFont& font, qreal size)
{
    // QFont takes whole pixel sizes only; a point size converted through the screen's logical DPI
    // keeps 12.5 as 12.5 pixels.
    qreal dpi = 96.0;
    if (qGuiApp != nullptr && QGuiApplication::primaryScreen() != nullptr)
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    font.setPointSizeF(size * 72.0 / dpi);
}

namespace {

QFont make(const QString& family, qreal size, QFont::Weight weight)
{
    ensureLoaded();
    QFont font(family);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setWeight(weight);
    setSize(font, size);
    return font;
}

}  // namespace

QFont text(qreal size, QFont::Weight weight)
{
    return make(textFamily(), size, weight);
}

QFont mono(qreal size, QFont::Weight weight)
{
    QFont font = make(monoFamily(), size, weight);
    font.setStyleHint(QFont::Monospace);
    return font;
}

QFont rounded(qreal size, QFont::Weight weight)
{
    return text(size, weight);
}

QList<QFont> interfaceScale()
{
    struct Step {
        qreal size;
        QFont::Weight weight;
    };
    static const Step textSteps[]{
        {10.5, QFont::Normal},  {9.5, QFont::Normal},    {13, QFont::DemiBold}, {9, QFont::Normal},
        {12, QFont::Normal},    {11, QFont::Normal},     {10, QFont::Normal},   {10.5, QFont::Medium},
        {11, QFont::DemiBold},  {12.5, QFont::DemiBold}, {12, QFont::Medium},   {10.5, QFont::DemiBold},
        {13, QFont::Medium},    {12, QFont::DemiBold},   {13, QFont::Normal},   {9.5, QFont::Medium},
        {9.5, QFont::DemiBold}, {8.5, QFont::Normal},    {8.5, QFont::Medium},  {8.5, QFont::DemiBold},
        {10, QFont::Medium},    {10, QFont::DemiBold},   {11, QFont::Medium},   {11.5, QFont::Normal},
        {11.5, QFont::Medium},  {11.5, QFont::DemiBold}, {12.5, QFont::Normal}, {12.5, QFont::Medium},
        {14, QFont::DemiBold},  {15, QFont::DemiBold},   {9, QFont::Bold},      {11, QFont::Bold},
        {15, QFont::Bold},      {17, QFont::Bold},       {20, QFont::Bold},     {22, QFont::Bold},
        {24, QFont::Bold},
    };
    static const Step monoSteps[]{
        {10, QFont::Normal},     {10.5, QFont::Normal}, {11, QFont::Normal},
        {10.5, QFont::DemiBold}, {10.5, QFont::Medium}, {8.5, QFont::Bold},
    };
    QList<QFont> fonts;
    for (const Step& step : textSteps)
        fonts.append(text(step.size, step.weight));
    for (const Step& step : monoSteps)
        fonts.append(mono(step.size, step.weight));
    return fonts;
}

}  // namespace Fonts
