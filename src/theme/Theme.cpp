/*
 * Carries the application's colours into the toolkit's own palette, style and font. install() does
 * the one-time setup and applies the palette once; after that each Palette::changed() rebuilds the
 * whole QPalette from the current colours. Nothing is kept here between rebuilds.
 */
#include "theme/Theme.h"

#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/ThinScrollBarStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QToolTip>

namespace Theme {

namespace {

// Translucent palette entries (the dark strokes and fills) are composed over the window colour:
// the toolkit draws some roles on unknown backgrounds, where a translucent colour would vary.
QColor over(const QColor& top, const QColor& base)
{
    // Works on each channel and returns an opaque colour: white at alpha 0.25 over black gives
    // 0.25 in every channel.
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + base.redF() * (1 - a)),
                            float(top.greenF() * a + base.greenF() * (1 - a)),
                            float(top.blueF() * a + base.blueF() * (1 - a)));
}

void applyPalette()
{
    const QPalette palette = toolkitPalette();
    QApplication::setPalette(palette);
    // Tooltips keep a palette of their own, so the application's palette alone would not settle
    // their colours.
    QToolTip::setPalette(palette);
}

} // namespace

QPalette toolkitPalette()
{
    const QColor bg = Palette::bg();
    QPalette p;
    p.setColor(QPalette::Window, bg);
    p.setColor(QPalette::WindowText, Palette::text());
    p.setColor(QPalette::Base, Palette::panel());
    p.setColor(QPalette::AlternateBase, Palette::panelHi());
    p.setColor(QPalette::Text, Palette::text());
    p.setColor(QPalette::PlaceholderText, Palette::textMuted());
    p.setColor(QPalette::Button, over(Palette::fill(), bg));
    p.setColor(QPalette::ButtonText, Palette::text());
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, Palette::accountAccent());
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, Palette::blue());
    p.setColor(QPalette::ToolTipBase, Palette::panelHi());
    p.setColor(QPalette::ToolTipText, Palette::text());
    p.setColor(QPalette::Light, over(Palette::strokeHi(), bg));
    p.setColor(QPalette::Midlight, over(Palette::stroke(), bg));
    p.setColor(QPalette::Mid, over(Palette::strokeHi(), bg));
    p.setColor(QPalette::Dark, over(Palette::strokeHi(), bg));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0, 90));
    // The calls above set a role for all colour groups, disabled included, so this override has to
    // come after them.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, Palette::textMuted());
    return p;
}

// Meant to run once per application, since each call adds another connection. If Fusion cannot be
// created the current style stays, and the font and palette are still set.
void install(QApplication& app)
{
    Fonts::ensureLoaded();
    // Fusion draws the toolkit's own controls; every scroll bar is the thin themed one.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new ThinScrollBarStyle(fusion));
    QApplication::setFont(Fonts::text(13));
    applyPalette();
    // With the application as context, the connection ends when the application object is
    // destroyed.
    QObject::connect(&Palette::instance(), &Palette::changed, &app, &applyPalette);
}

} // namespace Theme
