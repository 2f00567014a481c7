// The shared look: embedded fonts and icon glyphs, and the components' geometry, states and
// behaviour as screens rely on them.

#include "theme/Avatar.h"
#include "theme/Badge.h"
#include "theme/Card.h"
#include "theme/FontWarmUp.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/IconButtonStyle.h"
#include "theme/Icons.h"
#include "theme/MiniSwitch.h"
#include "theme/OrderStatusBadge.h"
#include "theme/Palette.h"
#include "theme/PillToggleStyle.h"
#include "theme/PrimaryButtonStyle.h"
#include "theme/ScreenHeader.h"
#include "theme/StatCard.h"
#include "theme/StepperButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Every symbol name the screens and the store use, as they write them.
const QStringList kSymbolsInUse{
    "arrow.counterclockwise", "arrow.down.circle", "arrow.up", "arrow.up.circle.fill", "banknote.fill",
    "bell.badge", "bell.badge.fill", "bell.fill", "bolt.fill", "bubble.left", "bubble.left.and.bubble.right",
    "bubble.left.and.bubble.right.fill", "bubble.left.fill", "cart.fill", "chart.bar.fill",
    "chart.line.uptrend.xyaxis", "checkmark", "checkmark.circle.fill", "checkmark.seal.fill", "doc.on.clipboard",
    "doc.on.doc", "ellipsis", "exclamationmark.triangle.fill", "eye", "eye.fill", "eye.slash", "gearshape.fill",
    "info.circle.fill", "key.fill", "magnifyingglass", "minus", "moon.zzz.fill", "paperclip", "paperplane.fill",
    "pause.circle.fill", "percent", "person.fill", "pin.fill", "plus", "receipt", "rublesign.circle.fill",
    "shippingbox.fill", "snowflake", "sparkles", "square.and.arrow.down", "square.and.arrow.up",
    "square.and.pencil", "star", "star.bubble.fill", "star.fill", "tag.fill", "target", "text.badge.checkmark",
    "text.badge.plus", "trash", "wand.and.stars", "xmark", "xmark.circle.fill"};

// Share of pixels in `image` within `tolerance` of `color` in every channel.
double coverage(const QImage& image, const QColor& color, int tolerance = 8)
{
    // The comparisons are strict, so the default tolerance of 8 accepts a channel that is off by
    // up to 7. The alpha test matters as much as the colour: a fully transparent pixel reads as
    // black, and without it an empty pixmap would count as covered when black is asked for.
    int hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) < tolerance && qAbs(c.green() - color.green()) < tolerance
                && qAbs(c.blue() - color.blue()) < tolerance && c.alpha() > 200)
                ++hits;
        }
    // The image must have pixels: with zero width or height this is 0/0, a NaN, which makes a
    // greater-than check false and an equality check fail.
    return double(hits) / (image.width() * image.height());
}

// `top` laid over the opaque `base`.
QColor over(const QColor& top, const QColor& base)
{
    // Plain source-over blending, giving an opaque result. With an alpha of 0.9 each channel is
    // nine tenths of `top` and one tenth of `base`, which is what a translucent fill looks like
    // once painted on the window colour.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + base.redF() * (1 - a)),
                            float(top.greenF() * a + base.greenF() * (1 - a)),
                            float(top.blueF() * a + base.blueF() * (1 - a)));
}

// The widget alone, drawn on the window colour (not on the toolkit's window background).
QImage render(QWidget& widget)
{
    // The widget need not be shown. A fixed width set by the caller survives this resize, because
    // Qt clamps it to the widget's minimum and maximum; statCardRows relies on that to get a card
    // 260 wide.
    widget.resize(widget.sizeHint());
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Palette::bg());
    // Passing DrawChildren without DrawWindowBackground leaves the fill above visible wherever the
    // widget paints nothing, so callers can compare such pixels with Palette::bg() exactly.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// Qt Test runs each private slot as one test, and a slot whose name ends in `_data` supplies the
// rows for the slot of the same name without it. The tests share the process-wide Palette, which
// cleanup() puts back after each of them, so they may change the appearance freely and do not
// depend on their order.
class TestShellComponents : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // This runs after every test and every data row, also when a check failed and the function
        // returned early. That is why the tests that switch to Dark do not switch back themselves.
        Palette::setAppearance(Appearance::Light);
        Palette::setAccentId(QStringLiteral("funpay"));
    }

    void embeddedFontsAreUsed()
    {
        QVERIFY(Fonts::ensureLoaded());
        // The faces are in the binary's resources, so a machine without the font packages has them.
        QVERIFY(QFile::exists(QStringLiteral(":/fonts/Inter-SemiBold.otf")));
        QVERIFY(QFile::exists(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf")));
        // A QFont is just a request, while QFontInfo reports the face that was really matched, so
        // a silent fallback to another family shows up here.
        QCOMPARE(QFontInfo(Fonts::text(13)).family(), QStringLiteral("Inter"));
        QCOMPARE(QFontInfo(Fonts::text(13, QFont::Bold)).weight(), int(QFont::Bold));
        QCOMPARE(QFontInfo(Icons::font(13)).family(), QStringLiteral("Material Icons"));
        // Without this flag Qt may take a glyph missing from the icon face from some other font,
        // which would hide a bad mapping.
        QVERIFY(Icons::font(13).styleStrategy() & QFont::NoFontMerging);
    }

    // Every family and weight the interface asks for is there after the start, whether the system
    // offers it or the binary's copy had to be added.
    void everyFaceInUseResolves_data()
    {
        // The type of each value streamed into a row must match its column, hence the int() casts
        // around the weights. String literals are turned into QString by Qt Test.
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::newRow("text") << Fonts::text(13) << "Inter" << int(QFont::Normal);
        QTest::newRow("text medium") << Fonts::text(13, QFont::Medium) << "Inter" << int(QFont::Medium);
        QTest::newRow("text semibold") << Fonts::text(13, QFont::DemiBold) << "Inter" << int(QFont::DemiBold);
        QTest::newRow("text bold") << Fonts::text(13, QFont::Bold) << "Inter" << int(QFont::Bold);
        QTest::newRow("mono") << Fonts::mono(10.5) << "DejaVu Sans Mono" << int(QFont::Normal);
        QTest::newRow("mono bold") << Fonts::mono(10.5, QFont::Bold) << "DejaVu Sans Mono" << int(QFont::Bold);
        QTest::newRow("icons") << Icons::font(13) << "Material Icons" << int(QFont::Normal);
    }
    void everyFaceInUseResolves()
    {
        QFETCH(QFont, font);
        QFETCH(QString, family);
        QFETCH(int, weight);
        QVERIFY(Fonts::ensureLoaded());
        // Matching is looked at here, after the load, and not when the rows were built; the fonts
        // in the rows are just descriptions of what is wanted.
        const QFontInfo info(font);
        QCOMPARE(info.family(), family);
        QCOMPARE(info.weight(), weight);
    }

    // The faces are prepared only once the window has shown its first frame, one per turn of the
    // event loop, and then the work stops.
    void fontWarmUpWaitsForTheFirstFrame()
    {
        QWidget window;
        window.resize(200, 100);
        const QList<QFont> fonts{Fonts::text(13), Fonts::text(9.5, QFont::Medium), Fonts::mono(10.5)};
        // Three fonts are queued while the window is still hidden. The event loop turn below must
        // not finish the work, since nothing has been painted yet.
        auto* warmUp = new FontWarmUp(window, fonts);
        QSignalSpy done(warmUp, &FontWarmUp::done);
        QCoreApplication::processEvents();
        QVERIFY(!warmUp->isDone());

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // repaint() paints at once instead of queuing an update, so a frame has certainly been
        // drawn before the wait begins.
        window.repaint();
        // The waiting macro keeps the event loop turning, and the work needs those turns to
        // advance; a plain check here would come too early.
        QTRY_VERIFY(warmUp->isDone());
        QCOMPARE(done.count(), 1);
        // A later frame must not start the work again, so the count of done signals has to stay at
        // one after another paint and another turn of the loop.
        window.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(done.count(), 1);
    }

    void fractionalSizesStayExact()
    {
        // QFontInfo gives whole pixels, so 12.5 is reported as 13 although the font itself still
        // holds the fraction.
        QCOMPARE(QFontInfo(Fonts::text(12.5)).pixelSize(), 13);  // rounded only by the rasteriser
        QFont font = Fonts::text(8.5);
        // QFont takes pixel sizes as integers, so a fractional size has to be carried in points at
        // 96 dots per inch: 8.5 pixels are 8.5 × 72 / 96 = 6.375 points, and the conversion here
        // leads back to 8.5.
        QVERIFY(qAbs(font.pointSizeF() * 96.0 / 72.0 - 8.5) < 0.01);
    }

    void everySymbolInUseHasAGlyph_data()
    {
        QTest::addColumn<QString>("symbol");
        // The symbol doubles as the row's tag, so a failure names the symbol at fault. A symbol
        // newly used by a screen has to be added to the list to be covered.
        for (const QString& symbol : kSymbolsInUse)
            QTest::newRow(qPrintable(symbol)) << symbol;
    }

    void everySymbolInUseHasAGlyph()
    {
        QFETCH(QString, symbol);
        QVERIFY2(Icons::has(symbol), "the symbol has no mapping");
        QFile file(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Being static, the raw font is parsed for the first row and reused by the later ones. It
        // is asked directly, without QFont, so no fallback face can answer for a missing glyph.
        static const QRawFont raw(file.readAll(), 16);
        QVERIFY(raw.isValid());
        QVERIFY2(raw.supportsCharacter(Icons::codepoint(symbol)), "the embedded icon font has no such glyph");

        // And it draws something visible in the colour asked for.
        const QPixmap pm = Icons::pixmap(symbol, QColor(0xD0, 0x01, 0x1B), 16);
        // The threshold is low because thin strokes are mostly soft edge pixels, which the alpha
        // test in coverage() drops. In a 16 × 16 image, 0.01 means at least 3 of 256 pixels.
        QVERIFY(coverage(pm.toImage(), QColor(0xD0, 0x01, 0x1B)) > 0.01);
    }

    void unknownSymbolDrawsNothing()
    {
        QVERIFY(!Icons::has(u"no.such.symbol"));
        const QImage image = Icons::pixmap(u"no.such.symbol", Qt::black, 16).toImage();
        // Black is the telling colour here, as transparent pixels also read as black and are kept
        // out by their alpha alone. The pixmap must still have a size, or coverage() would yield a
        // NaN and this comparison would fail.
        QCOMPARE(coverage(image, Qt::black), 0.0);
    }

    void badgeColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("filled");
        QTest::newRow("filled, light") << false << true;
        QTest::newRow("filled, dark") << true << true;
        QTest::newRow("tinted, light") << false << false;
        QTest::newRow("tinted, dark") << true << false;
    }

    void badgeColours()
    {
        QFETCH(bool, dark);
        QFETCH(bool, filled);
        Palette::setAppearance(dark ? Appearance::Dark : Appearance::Light);
        // The tint is read after the appearance is set, so the expected colours belong to the same
        // theme as the badge painted below.
        const QColor tint = Palette::green();
        if (filled) {
            QCOMPARE(Badge::textColor(tint, true), QColor(Qt::white));
            // An invalid QColor is how a filled badge says that it has no outline.
            QVERIFY(!Badge::outlineColor(tint, true).isValid());
            // Alpha is compared as a byte: 255 × 0.9 = 229.5 rounds to 230. In the tinted case
            // 0.18 gives 46 and 0.12 gives 31.
            QCOMPARE(Badge::backgroundColor(tint, true).alpha(), qRound(255 * 0.9));
        } else {
            QCOMPARE(Badge::textColor(tint, false), tint);
            QCOMPARE(Badge::outlineColor(tint, false).alpha(), qRound(255 * 0.18));
            QCOMPARE(Badge::backgroundColor(tint, false).alpha(), qRound(255 * 0.12));
        }

        Badge badge(QStringLiteral("LIVE"), Palette::Role::green, filled);
        const QImage image = render(badge);
        // A filled badge shows the tint solidly; a tinted one only faintly.
        const double solid = coverage(image, over(Palette::withOpacity(tint, 0.9), Palette::bg()));
        // One comparison checks both directions: a filled badge must exceed the share and a tinted
        // one must stay at or below it. Text and rounded corners take up part of the area, so the
        // bar is 0.3 and not close to 1.
        QCOMPARE(solid > 0.3, filled);
    }

    void badgeGeometry()
    {
        const QFontMetricsF metrics(Fonts::text(10.5, QFont::DemiBold));
        const QSizeF size = Badge::sizeFor(QStringLiteral("FunPay"));
        // The padding totals 14 across and 6 down. The tolerance of 0.01 also means that the size
        // stays fractional and is not rounded to whole pixels.
        QVERIFY(qAbs(size.width() - (metrics.horizontalAdvance(QStringLiteral("FunPay")) + 14)) < 0.01);
        QVERIFY(qAbs(size.height() - (metrics.ascent() + metrics.descent() + 6)) < 0.01);
        // A single digit never makes a capsule narrower than it is tall.
        const QSizeF digit = Badge::sizeFor(QStringLiteral("1"));
        QVERIFY(digit.width() >= digit.height());
    }

    void statCardRows_data()
    {
        QTest::addColumn<bool>("withHint");
        QTest::addColumn<bool>("withTrend");
        QTest::newRow("hint and trend") << true << true;
        QTest::newRow("hint only") << true << false;
        QTest::newRow("neither") << false << false;
    }

    void statCardRows()
    {
        QFETCH(bool, withHint);
        QFETCH(bool, withTrend);
        const auto hint = withHint ? std::optional(QStringLiteral("после комиссии 10%")) : std::nullopt;
        const auto trend = withTrend ? std::optional(QStringLiteral("+18%")) : std::nullopt;
        StatCard card(QStringLiteral("Выручка за 30 дней"), QStringLiteral("12 400 ₽"), hint,
                      QStringLiteral("banknote.fill"), Palette::Role::green, trend);
        // Two rows are there without a hint, and the hint makes three. The trend adds none, as the
        // rows with and without it expect the same count when a hint is present.
        QCOMPARE(card.textRowCount(), withHint ? 3 : 2);
        // This card differs from the first in the hint alone and gets the same trend, so any
        // difference in height comes from the hint row. In the "neither" case the two are alike
        // and the difference is 0.
        StatCard without(QStringLiteral("Выручка за 30 дней"), QStringLiteral("12 400 ₽"), std::nullopt,
                         QStringLiteral("banknote.fill"), Palette::Role::green, trend);
        // The hint row adds its line and the row spacing; nothing else changes the height.
        const int extra = card.sizeHint().height() - without.sizeHint().height();
        QCOMPARE(extra > 0, withHint);

        // The trend is painted green whatever its sign, at the symbol row's right end.
        card.setFixedWidth(260);
        const QImage image = render(card);
        // The card's own tint is green too, so the crop keeps to the right end, x 160 to 245 of
        // 260, where the trend is drawn. It holds 86 × 36 = 3096 pixels, so 0.003 asks for at
        // least 10 greenish ones; the wide tolerance of 40 allows for the soft edges of small
        // text.
        const QImage trendArea = image.copy(160, 10, 86, 36);
        QCOMPARE(coverage(trendArea, Palette::green(), 40) > 0.003, withTrend);
    }

    void statCardValueChange()
    {
        StatCard card(QStringLiteral("Сделок"), QStringLiteral("12"), std::nullopt, QStringLiteral("cart.fill"),
                      Palette::Role::blue);
        card.show();
        card.setValue(QStringLiteral("13"));
        QCOMPARE(card.value(), QStringLiteral("13"));
        card.setHint(QStringLiteral("оплачено за период"));
        // The card began without a hint and so with two rows; setting one later has to add the
        // third to a card already on screen.
        QCOMPARE(card.textRowCount(), 3);
    }

    // The switch reports a tap and leaves its value to the owner.
    void miniSwitchOnlyReports()
    {
        int taps = 0;
        // The callback refers to `taps`, which is declared first and therefore outlives the
        // switch.
        MiniSwitch toggle(false, Palette::Role::green, [&] { ++taps; });
        QCOMPARE(toggle.size(), QSize(30, 17));
        toggle.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toggle));
        QTest::mouseClick(&toggle, Qt::LeftButton);
        QCOMPARE(taps, 1);
        QVERIFY(!toggle.isOn());
        // The owner changes the value through setOn(). The knob then travels over time, so its
        // progress is polled until it reaches 1 and not read at once.
        toggle.setOn(true);
        QTRY_COMPARE(toggle.knobProgress(), 1.0);
        // A press that ends outside is no tap.
        QTest::mousePress(&toggle, Qt::LeftButton, {}, QPoint(5, 5));
        // The switch is 30 wide, so x = 60 lies well outside it, and the count must stay at the
        // one real tap.
        QTest::mouseRelease(&toggle, Qt::LeftButton, {}, QPoint(60, 5));
        QCOMPARE(taps, 1);
    }

    void miniSwitchKnobSides()
    {
        // Both are grabbed right after construction, with no event loop turn between, so a switch
        // created on must start with its knob already at the right and not slide there.
        MiniSwitch off(false, Palette::Role::green);
        MiniSwitch on(true, Palette::Role::green);
        const QImage offImage = off.grab().toImage();
        const QImage onImage = on.grab().toImage();
        // White knob at the left when off, at the right when on.
        QCOMPARE(offImage.pixelColor(8, 8), QColor(Qt::white));
        // The sampled columns mirror each other in a 30-wide switch: 8 from the left edge, and 29
        // − 21 = 8 from the right.
        QCOMPARE(onImage.pixelColor(21, 8), QColor(Qt::white));
        QVERIFY(onImage.pixelColor(8, 8) != QColor(Qt::white));
    }

    void pillToggleFlips()
    {
        // The style alone makes the button checkable. Unlike MiniSwitch, this control flips its
        // own value on a click, and only the painted progress lags behind isChecked().
        StyledButton toggle(PillToggleStyle(Palette::Role::green), QStringLiteral("Только активные"));
        QVERIFY(toggle.isCheckable());
        QSignalSpy toggled(&toggle, &QAbstractButton::toggled);
        toggle.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toggle));
        QTest::mouseClick(&toggle, Qt::LeftButton);
        QVERIFY(toggle.isChecked());
        QCOMPARE(toggled.size(), 1);
        QTRY_COMPARE(toggle.onProgress(), 1.0);
        QTest::mouseClick(&toggle, Qt::LeftButton);
        QVERIFY(!toggle.isChecked());
        QTRY_COMPARE(toggle.onProgress(), 0.0);
    }

    void buttonSizes_data()
    {
        // Kind 0 is the primary style and 1 the ghost style. The insets and sizes are written as
        // 14.0 and not 14 because the column type is qreal and an int would not match it.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<qreal>("insetX");
        QTest::addColumn<qreal>("insetY");
        QTest::addColumn<qreal>("fontSize");
        QTest::newRow("primary") << 0 << false << 14.0 << 9.0 << 13.0;
        QTest::newRow("primary compact") << 0 << true << 10.0 << 6.0 << 12.0;
        QTest::newRow("ghost") << 1 << false << 12.0 << 7.0 << 13.0;
        QTest::newRow("ghost compact") << 1 << true << 9.0 << 5.0 << 12.0;
    }

    void buttonSizes()
    {
        QFETCH(int, kind);
        QFETCH(bool, compact);
        QFETCH(qreal, insetX);
        QFETCH(qreal, insetY);
        QFETCH(qreal, fontSize);
        const QString text = QStringLiteral("Поднять все");
        std::unique_ptr<ButtonStyle> look;
        if (kind == 0)
            look = std::make_unique<PrimaryButtonStyle>(ThemeColor::accent(), compact);
        else
            look = std::make_unique<GhostButtonStyle>(Palette::Role::blue, compact);
        // The weight is part of the expected width: primary text is DemiBold and ghost text
        // Medium, and measuring with the wrong one would give a different advance.
        const QFont font = Fonts::text(fontSize, kind == 0 ? QFont::DemiBold : QFont::Medium);
        const QSize size = look->sizeHint(text, QString());
        const QFontMetricsF metrics(font);
        // The hint is in whole pixels while the metrics are fractional, so up to one pixel of
        // rounding is allowed. A compact ghost button should be its text width plus 2 × 9 = 18,
        // and its line height plus 2 × 5 = 10.
        QVERIFY(qAbs(size.width() - (metrics.horizontalAdvance(text) + 2 * insetX)) <= 1.0);
        QVERIFY(qAbs(size.height() - (metrics.height() + 2 * insetY)) <= 1.0);
    }

    void iconButtonIsThirtySquare()
    {
        StyledButton button(IconButtonStyle(false), QString(), QStringLiteral("ellipsis"));
        QCOMPARE(button.sizeHint(), QSize(30, 30));
    }

    void activeIconButtonIsFilled()
    {
        StyledButton idle(IconButtonStyle(false), QString(), QStringLiteral("pin.fill"));
        StyledButton active(IconButtonStyle(true), QString(), QStringLiteral("pin.fill"));
        // render() fills the image with Palette::bg() first, so an idle button that paints nothing
        // at the sampled point leaves exactly that colour there.
        const QImage idleImage = render(idle);
        const QImage activeImage = render(active);
        // A corner of the square, away from the symbol: the active one shows its fill there.
        QCOMPARE(idleImage.pixelColor(4, 15), Palette::bg());
        QVERIFY(activeImage.pixelColor(4, 15) != Palette::bg());
    }

    void disabledButtonIgnoresClicks()
    {
        StyledButton button(PrimaryButtonStyle(), QStringLiteral("Отправить"), QStringLiteral("paperplane.fill"));
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        button.setEnabled(false);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 0);
        // The same click is repeated on the enabled button to show that it does land on it;
        // otherwise a click that missed would also have produced the zero above.
        button.setEnabled(true);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
    }

    // Every focusable component draws the same ring when the keyboard brings the focus, in both
    // themes and whatever its own fill; a click's focus shows none.
    void keyboardFocusShowsTheRing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dark");
        // Two appearances times six kinds make twelve rows.
        for (const bool dark : {false, true})
            for (const char* kind : {"primary", "ghost", "icon", "stepper", "pill", "switch"})
                QTest::newRow(qPrintable(QString::fromLatin1(kind) + (dark ? " dark" : " light"))) << kind << dark;
    }
    void keyboardFocusShowsTheRing()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dark);
        Palette::setAppearance(dark ? Appearance::Dark : Appearance::Light);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        // This second button gives the focus somewhere else to go, so that the control under test
        // can lose it and gain it again with another reason.
        auto* other = new StyledButton(GhostButtonStyle(Palette::Role::blue), QStringLiteral("Другая"));
        column->addWidget(other);
        QWidget* control = nullptr;
        QRectF outline;
        if (kind == u"switch") {
            control = new MiniSwitch(true, Palette::Role::green);
            // The switch has no ButtonStyle to ask, so its whole rectangle serves as the outline.
            // For the other kinds the style works it out from the button's size hint.
            outline = QRectF(0, 0, MiniSwitch::kWidth, MiniSwitch::kHeight);
        } else {
            std::unique_ptr<ButtonStyle> look;
            if (kind == u"primary")
                look = std::make_unique<PrimaryButtonStyle>(ThemeColor::accent());
            else if (kind == u"ghost")
                look = std::make_unique<GhostButtonStyle>(Palette::Role::blue);
            else if (kind == u"icon")
                look = std::make_unique<IconButtonStyle>(false);
            else if (kind == u"stepper")
                look = std::make_unique<StepperButtonStyle>();
            else
                look = std::make_unique<PillToggleStyle>(Palette::Role::green);
            // The icon and stepper kinds carry a symbol and no text, the others text and no
            // symbol. `look` stays alive after this, as its focusOutline() is needed below.
            auto* button = new StyledButton(*look, kind == u"icon" || kind == u"stepper" ? QString() : QStringLiteral("Поднять все"),
                                            kind == u"icon" ? QStringLiteral("ellipsis")
                                                            : (kind == u"stepper" ? QStringLiteral("minus") : QString()));
            control = button;
            outline = look->focusOutline(QRectF(QPoint(), button->sizeHint())).rect;
        }
        // Left alignment keeps the control at its preferred width. Without it the column would
        // stretch the control, and the outline computed from the size hint would no longer match
        // what is painted.
        column->addWidget(control, 0, Qt::AlignLeft);
        window.show();
        window.activateWindow();
        // Focus takes effect only in an active window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QImage idle = control->grab().toImage();
        control->setFocus(Qt::MouseFocusReason);
        // Focus brought by the mouse has to leave the picture identical, pixel for pixel.
        QCOMPARE(control->grab().toImage(), idle);

        // The control already has the focus from the mouse step, and setting it again would change
        // nothing. Moving it away first makes the next call a real focus change with the Tab
        // reason.
        other->setFocus(Qt::TabFocusReason);
        control->setFocus(Qt::TabFocusReason);
        const QImage focused = control->grab().toImage();
        // The ring runs along the outline's top edge, in the text colour of the appearance.
        const QColor ring = focused.pixelColor(int(outline.center().x()), int(outline.top()) + 1);
        QVERIFY2(qAbs(ring.red() - Palette::text().red()) < 40 && qAbs(ring.blue() - Palette::text().blue()) < 40,
                 qPrintable(ring.name()));
        other->setFocus(Qt::TabFocusReason);
        // Losing the focus must take the ring away completely, leaving no trace against the first
        // picture.
        QCOMPARE(control->grab().toImage(), idle);
    }

    void returnPressesAFocusedButton()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* button = new StyledButton(PrimaryButtonStyle(), QStringLiteral("Завершить сделку"));
        int taps = 0;
        auto* toggle = new MiniSwitch(false, Palette::Role::green, [&] { ++taps; });
        column->addWidget(button);
        column->addWidget(toggle);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        // The keypad's Enter arrives with KeypadModifier set, so that flag must not count as a
        // modifier the way Control does below. Return, Enter and Space give one click each, hence
        // 3.
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicked.size(), 3);
        // With a modifier it is someone else's shortcut, not a press.
        QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(clicked.size(), 3);
        // The spy keeps counting from before, so an unchanged 3 means that neither the Control
        // combination nor the disabled button added a click.
        button->setEnabled(false);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicked.size(), 3);
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Return);
        QCOMPARE(taps, 1);
    }

    // A status badge keeps to the width it is given: a long unknown status is cut with "…".
    void statusBadgeFitsItsColumn_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cut");
        QTest::newRow("known") << "Оплачен" << false;
        QTest::newRow("long unknown") << "ожидает_подтверждения_арбитража" << true;
    }
    void statusBadgeFitsItsColumn()
    {
        QFETCH(QString, title);
        QFETCH(bool, cut);
        const qreal width = 92;
        const QString shown = OrderStatusBadge::fitted(title, OrderStatusBadge::Size::Small, width);
        // The two checks go together: a title that fits comes back unchanged, and one that does
        // not comes back altered and ending in the ellipsis.
        QCOMPARE(shown.endsWith(QStringLiteral("…")), cut);
        QCOMPARE(shown == title, !cut);
        // sizeFor() measures the whole badge, so the shortened text has to leave room for the
        // padding as well and not just fit the 92 by itself.
        QVERIFY(OrderStatusBadge::sizeFor(shown, OrderStatusBadge::Size::Small).width() <= width);
    }

    void primaryButtonFillsWithItsTint()
    {
        StyledButton button(PrimaryButtonStyle(Palette::Role::red), QStringLiteral("Удалить"));
        const QImage image = render(button);
        // At x = 6 the sample lies inside the 14-wide left inset, clear of the text, and must be
        // the tint itself with no blending.
        QCOMPARE(image.pixelColor(6, image.height() / 2), Palette::red());
    }

    void cardPaddingAndColours()
    {
        auto* content = new QWidget;
        content->setMinimumSize(100, 40);
        std::unique_ptr<Card> frame(card(content, 14, 14, false));
        frame->resize(frame->sizeHint());
        frame->show();
        // The layout places the content when the frame is shown, so its geometry is read only
        // after that. The position is relative to the content's parent, which makes (14, 14) the
        // padding.
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QCOMPARE(content->geometry().topLeft(), QPoint(14, 14));
        Palette::setAppearance(Appearance::Dark);
        QImage image = frame->grab().toImage();
        // Row 7 is halfway down the 14-high top padding, so the pixel shows the card's fill and
        // not its content. The appearance changed after the card was built, so the card has to
        // pick up the new colour while it exists.
        QCOMPARE(image.pixelColor(frame->width() / 2, 7), QColor(0x11, 0x1F, 0x31));
        frame->setHighlighted(true);
        image = frame->grab().toImage();
        QCOMPARE(image.pixelColor(frame->width() / 2, 7), QColor(0x17, 0x28, 0x40));
    }

    void avatarOnlineDot()
    {
        Avatar offline(QStringLiteral("МК"), QColor(0x43, 0x84, 0xD0), 40, false);
        Avatar online(QStringLiteral("МК"), QColor(0x43, 0x84, 0xD0), 40, true);
        QCOMPARE(online.size(), QSize(40, 40));
        // The dot must not enlarge the avatar, which stays 40 × 40. A dot of about 10 in the
        // bottom-right corner spans roughly 30 to 40 both ways, so (35, 35) is near its middle;
        // the offline avatar is sampled at the same point.
        const QImage withDot = render(online);
        const QImage without = render(offline);
        // The dot (0.26 × 40 ≈ 10 points) sits in the bottom-right corner.
        QCOMPARE(withDot.pixelColor(35, 35), Palette::green());
        QVERIFY(without.pixelColor(35, 35) != Palette::green());
    }

    void screenHeaderKeepsTrailingAtTheRight()
    {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* header = new ScreenHeader(QStringLiteral("Мои лоты"), QStringLiteral("12 лотов · 9 активны"));
        auto* button = new StyledButton(PrimaryButtonStyle(), QStringLiteral("Поднять все"));
        header->addTrailing(button);
        layout->addWidget(header);
        layout->addStretch();
        host.resize(900, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(header->title(), QStringLiteral("Мои лоты"));
        // The button's right edge, mapped into the header, must equal the header's width, so
        // nothing may be left between them. The host is 900 wide to give the header plenty of
        // spare room to distribute.
        QCOMPARE(button->mapTo(header, QPoint(button->width(), 0)).x(), header->width());
        const auto* title = header->findChild<TextLabel*>(QStringLiteral("screenTitle"));
        const auto* subtitle = header->findChild<TextLabel*>(QStringLiteral("screenSubtitle"));
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
        // hence the −1. A title with its bottom at 26 and a subtitle with its top at 30 are 3
        // apart.
        QCOMPARE(subtitle->geometry().top() - title->geometry().bottom() - 1, 3);
        QCOMPARE(QFontInfo(title->font()).pixelSize(), 22);
    }

    void labelsFollowTheAppearance()
    {
        TextLabel label(QStringLiteral("Чаты"), Fonts::text(13), Palette::Role::textMuted);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0x65, 0x72, 0x89));
        Palette::setAppearance(Appearance::Dark);
        // No event loop turn comes between the change and this check, so an existing label must
        // have its new colour by the time setAppearance() returns, even though it was never shown.
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0x6D, 0x82, 0x9D));
    }
};

// This macro supplies main() with the application object that widgets and fonts need. The moc
// output is included after it because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestShellComponents)
#include "TestShellComponents.moc"
