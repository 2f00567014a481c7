/*
 * Draws named symbols as characters of an icon font. A name is looked up in a fixed table by
 * codepoint(), and font() supplies the face at a scaled size. The painting calls all end in
 * paintRotated(), and pixmap() and icon() run the same path on an off-screen image. An unknown
 * name is not an error: it simply draws nothing.
 */
#include "theme/Icons.h"

#include "theme/Fonts.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace Icons {

namespace {

// Several symbol names may share one codepoint, as "eye" and "eye.fill" do. A codepoint of 0 must
// not be used in the table, because codepoint() returns it for an unknown name.
struct Glyph {
    const char* symbol;
    char32_t codepoint;  // Material Icons; the Material name follows in the comment
};

// The whole icon vocabulary of the program, in alphabetical order of the symbol names.
constexpr std::array kGlyphs{
    Glyph{"arrow.counterclockwise", 0xf053},            // restart_alt
    Glyph{"arrow.down.circle", 0xf181},                 // arrow_circle_down
    Glyph{"arrow.up", 0xe5d8},                          // arrow_upward
    Glyph{"arrow.up.circle.fill", 0xf182},              // arrow_circle_up
    Glyph{"banknote.fill", 0xef63},                     // payments
    Glyph{"bell.badge", 0xe7f7},                        // notifications_active
    Glyph{"bell.badge.fill", 0xe7f7},                   // notifications_active
    Glyph{"bell.fill", 0xe7f4},                         // notifications
    Glyph{"bolt.fill", 0xea0b},                         // bolt
    Glyph{"bubble.left", 0xe0cb},                       // chat_bubble_outline
    Glyph{"bubble.left.and.bubble.right", 0xe0bf},      // forum
    Glyph{"bubble.left.and.bubble.right.fill", 0xe0bf}, // forum
    Glyph{"bubble.left.fill", 0xe0ca},                  // chat_bubble
    Glyph{"cart.fill", 0xe8cc},                         // shopping_cart
    Glyph{"chart.bar.fill", 0xe26b},                    // bar_chart
    Glyph{"chart.line.uptrend.xyaxis", 0xe6e1},         // show_chart
    Glyph{"checkmark", 0xe5ca},                         // check
    Glyph{"checkmark.circle.fill", 0xe86c},             // check_circle
    Glyph{"checkmark.seal.fill", 0xef76},               // verified
    Glyph{"doc.on.clipboard", 0xe14f},                  // content_paste
    Glyph{"doc.on.doc", 0xe14d},                        // content_copy
    Glyph{"ellipsis", 0xe5d3},                          // more_horiz
    Glyph{"exclamationmark.triangle.fill", 0xe002},     // warning
    Glyph{"eye", 0xe8f4},                               // visibility
    Glyph{"eye.fill", 0xe8f4},                          // visibility
    Glyph{"eye.slash", 0xe8f5},                         // visibility_off
    Glyph{"gearshape.fill", 0xe8b8},                    // settings
    Glyph{"info.circle.fill", 0xe88e},                  // info
    Glyph{"key.fill", 0xe73c},                          // key
    Glyph{"magnifyingglass", 0xe8b6},                   // search
    Glyph{"minus", 0xe15b},                             // remove
    Glyph{"moon.zzz.fill", 0xef44},                     // bedtime
    Glyph{"paperclip", 0xe226},                         // attach_file
    Glyph{"paperplane.fill", 0xe163},                   // send
    Glyph{"pause.circle.fill", 0xe1a2},                 // pause_circle
    Glyph{"percent", 0xeb58},                           // percent
    Glyph{"person.fill", 0xe7fd},                       // person
    Glyph{"pin.fill", 0xf10d},                          // push_pin
    Glyph{"plus", 0xe145},                              // add
    Glyph{"receipt", 0xef6e},                           // receipt_long
    Glyph{"rublesign.circle.fill", 0xeaec},             // currency_ruble
    Glyph{"shippingbox.fill", 0xe1a1},                  // inventory_2
    Glyph{"snowflake", 0xeb3b},                         // ac_unit
    Glyph{"sparkles", 0xe65f},                          // auto_awesome
    Glyph{"square.and.arrow.down", 0xe2c4},             // file_download
    Glyph{"square.and.arrow.up", 0xe6b8},               // ios_share
    Glyph{"square.and.pencil", 0xe745},                 // edit_note
    Glyph{"star", 0xe83a},                              // star_border
    Glyph{"star.bubble.fill", 0xf054},                  // reviews
    Glyph{"star.fill", 0xe838},                         // star
    Glyph{"tag.fill", 0xf05b},                          // sell
    Glyph{"target", 0xe8e1},                            // track_changes
    Glyph{"text.badge.checkmark", 0xe065},              // playlist_add_check
    Glyph{"text.badge.plus", 0xe03b},                   // playlist_add
    Glyph{"trash", 0xe92e},                             // delete_outline
    Glyph{"wand.and.stars", 0xe663},                    // auto_fix_high
    Glyph{"xmark", 0xe5cd},                             // close
    Glyph{"xmark.circle.fill", 0xe5c9},                 // cancel
};

// A Material glyph fills about five sixths of its em square, a symbol about its point size; this
// factor makes a 13-point symbol and its glyph look the same size next to 13-point text.
constexpr qreal kGlyphScale = 1.2;

} // namespace

// A linear search with an exact, case-sensitive comparison; the table is short, and its order does
// not affect the result.
char32_t codepoint(QStringView name)
{
    for (const Glyph& glyph : kGlyphs) {
        if (name == QLatin1String(glyph.symbol))
            return glyph.codepoint;
    }
    return 0;
}

bool has(QStringView name)
{
    return codepoint(name) != 0;
}

QStringList names()
{
    QStringList result;
    for (const Glyph& glyph : kGlyphs)
        result.append(QLatin1String(glyph.symbol));
    return result;
}

QFont font(qreal size)
{
    // The embedded face has to be registered before the family name is looked up, or a machine
    // without the font installed would get a substitute.
    Fonts::ensureLoaded();
    QFont f(Fonts::iconFamily());
    // Without NoFontMerging, Qt could take a glyph the face lacks from some other font and show an
    // unrelated sign. Combining the two flags does not give the enum type back, hence the cast.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    f.setHintingPreference(QFont::PreferNoHinting);
    // A size of 13 asks for 15.6 pixels, a fraction that setSize() can keep.
    Fonts::setSize(f, size * kGlyphScale);
    return f;
}

void paint(QPainter& painter, const QRectF& rect, QStringView name, const QColor& color, qreal size)
{
    paintRotated(painter, rect, name, color, size, 0.0);
}

void paintRotated(QPainter& painter, const QRectF& rect, QStringView name, const QColor& color, qreal size,
                  qreal degrees)
{
    // Looked up before the painter is touched, so an unknown name leaves it as it was.
    const char32_t cp = codepoint(name);
    if (cp == 0)
        return;
    // The font, pen, hints and rotation set below are undone by restore(), so the caller can go on
    // painting with its own settings.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(size));
    painter.setPen(color);
    const QString glyph = QString::fromUcs4(&cp, 1);
    if (degrees != 0.0) {
        // Rotation turns about the origin, so the origin is moved to the centre of the rect and
        // back again afterwards. The symbol then spins in place, clockwise for positive degrees.
        painter.translate(rect.center());
        painter.rotate(degrees);
        painter.translate(-rect.center());
    }
    painter.drawText(rect, Qt::AlignCenter, glyph);
    painter.restore();
}

// Renders the symbol into a transparent square image. The size is in logical pixels, and the ratio
// sets how many device pixels each of them gets.
QPixmap pixmap(QStringView name, const QColor& color, qreal size, qreal devicePixelRatio)
{
    // Rounded up so that the scaled em square fits: size 13 gives 15.6 and so a side of 16, which
    // at ratio 2 makes an image of 32 by 32 device pixels.
    const qreal side = std::ceil(size * kGlyphScale);
    QPixmap pm(QSize(int(side * devicePixelRatio), int(side * devicePixelRatio)));
    // Set before the painter is opened, so that painting below works in logical units and the rect
    // of side by side covers the whole image.
    pm.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap has undefined contents, so it must be cleared before a glyph is drawn over it.
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    paint(painter, QRectF(0, 0, side, side), name, color, size);
    return pm;
}

// The colour is fixed in the pixels, so an icon does not follow a later palette change and has to
// be built again. For an unknown name the icon holds blank images.
QIcon icon(QStringView name, const QColor& color, qreal size)
{
    QIcon result;
    // Two densities of the same logical size let QIcon choose a sharp image for both ordinary and
    // double-density screens.
    result.addPixmap(pixmap(name, color, size, 1.0));
    result.addPixmap(pixmap(name, color, size, 2.0));
    return result;
}

} // namespace Icons
