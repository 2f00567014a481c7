/*
 * Assembles the window's content and keeps it in step with the store and the palette. A section
 * change replaces the screen with a new one from ScreenFactory and fades it in by thinning the
 * veil laid over it. A change of settings or of the desktop's colour scheme runs applyTheme(),
 * which passes the theme and accent on to the palette. The sheets, the veil and the toast are not
 * in any layout, so resizeEvent has to place them itself.
 */
#include "app/RootView.h"

#include "app/Rail.h"
#include "app/ScreenFactory.h"
#include "app/ScreenVeil.h"
#include "app/SheetHost.h"
#include "app/ToastPresenter.h"
#include "store/AppStore.h"
#include "theme/Palette.h"
#include "theme/SystemColorScheme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int kFadeFrameMs = 16;

// The hairline between the rail and the screen.
class RailDivider : public QWidget {
public:
    explicit RailDivider(QWidget* parent) : QWidget(parent)
    {
        setFixedWidth(1);
        connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::bgSoft());
        // The stroke is laid over the soft background, so a translucent stroke colour blends with
        // that and not with what lies behind the divider.
        painter.fillRect(rect(), Palette::stroke());
    }
};

}  // namespace

RootView::RootView(AppStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_screenFade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("rootView"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // Comes before the children are built, so they find the right colours from the start.
    applyTheme();

    m_rail = new Rail(store, this);
    m_screenArea = new QWidget(this);
    m_screenArea->setObjectName(QStringLiteral("screenArea"));
    m_screenLayout = new QHBoxLayout(m_screenArea);
    m_screenLayout->setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_rail);
    row->addWidget(new RailDivider(this));
    // The stretch factor gives all spare width to the screen; the rail and the divider keep
    // theirs.
    row->addWidget(m_screenArea, 1);

    m_sheets = new SheetHost(store, this);
    m_toast = new ToastPresenter(store, this);

    m_screenFade->setDuration(200);
    m_screenFade->setEasingCurve(QEasingCurve::OutCubic);
    m_screenFade->setStartValue(0.0);
    m_screenFade->setEndValue(1.0);
    m_veil = new ScreenVeil(m_screenArea);
    connect(m_screenFade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_veil->setCover(1.0 - value.toReal()); });
    connect(m_screenFade, &QVariantAnimation::finished, this, [this] { m_veil->setCover(0); });

    connect(&m_store, &AppStore::sectionChanged, this, &RootView::showSection);
    connect(&m_store, &AppStore::stateChanged, this, [this](StateParts parts) {
        // The signal covers every part of the state, but the theme is stored in the settings, so
        // other changes are ignored here.
        if (parts.testFlag(StatePart::Settings))
            applyTheme();
    });
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    // "Как в системе" follows the desktop while it switches between light and dark.
    connect(&SystemColorScheme::instance(), &SystemColorScheme::changed, this, &RootView::applyTheme);
    // Builds the first screen. The window is not visible yet, so it appears without a fade.
    showSection();
}

void RootView::applyTheme()
{
    Palette::setAppearance(Palette::appearanceForTheme(m_store.state().settings.theme));
    Palette::setAccentId(m_store.accountAccent());
}

void RootView::showSection()
{
    // A screen is built afresh for every visit, so its local state (search focus, chart range)
    // starts over, as the user expects from a new visit.
    if (m_screen) {
        m_screenLayout->removeWidget(m_screen);
        // Deletion is deferred because the section may have been changed from a handler inside
        // this very screen. Until the event loop gets to it the old screen would still be on show,
        // hence the hide().
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_screen = ScreenFactory::create(m_store.section(), m_store, m_screenArea);
    // A name the screen chose for itself is kept; otherwise it becomes "screen_" plus the
    // section's raw text.
    m_screen->setObjectName(m_screen->objectName().isEmpty() ? QStringLiteral("screen_") + rawText(m_store.section())
                                                             : m_screen->objectName());
    m_screenLayout->addWidget(m_screen);
    m_screen->show();

    // A fade left over from a quick earlier switch would go on moving the cover. Stopping it
    // midway does not emit finished, so the cover is reset by hand.
    m_screenFade->stop();
    m_veil->setCover(0);
    if (isVisible()) {
        m_veil->setGeometry(m_screenArea->rect());
        m_screenFade->start();
        // The first frame already shows the screen faintly: a fully covered one would be blank,
        // and the new screen would come a frame later.
        m_screenFade->setCurrentTime(kFadeFrameMs);
    }
}

void RootView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_sheets->setGeometry(rect());
    m_veil->setGeometry(m_screenArea->rect());
    m_toast->reposition();
}

void RootView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::bg());
}
