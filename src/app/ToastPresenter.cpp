#include "app/ToastPresenter.h"

#include "store/AppStore.h"
#include "theme/ThemeColor.h"
#include "theme/ToastView.h"

#include <QVariantAnimation>
#include <QWidget>

ToastPresenter::ToastPresenter(AppStore& store, QWidget* host)
    : QObject(host), m_store(store), m_host(host), m_view(new ToastView(host)), m_animation(new QVariantAnimation(this))
{
    m_view->hide();
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        reposition();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (!m_presented)
            m_view->hide();
    });
    connect(&m_store, &AppStore::toastChanged, this, &ToastPresenter::sync);
    sync();
}

void ToastPresenter::sync()
{
    const std::optional<QString>& text = m_store.toast();
    // Icon and tint follow at once, also while the toast is on screen; only arriving and
    // leaving move.
    m_view->setIcon(m_store.toastIcon());
    m_view->setTint(ThemeColor::named(m_store.toastTint()));
    if (text) {
        m_view->setText(*text);
        m_view->resize(m_view->sizeHint());
        if (!m_presented) {
            m_presented = true;
            m_view->show();
            m_view->raise();
            animateTo(1.0);
        } else {
            reposition();
        }
    } else if (m_presented) {
        m_presented = false;
        animateTo(0.0);
    }
}

void ToastPresenter::animateTo(qreal target)
{
    m_animation->stop();
    if (!m_host->isVisible()) {
        // Nothing on screen to animate: settle at once so a hidden window is never caught mid-way.
        m_progress = target;
        reposition();
        if (target == 0.0)
            m_view->hide();
        return;
    }
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    if (target > 0.0) {
        m_animation->setDuration(320);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
    } else {
        m_animation->setDuration(200);
        m_animation->setEasingCurve(QEasingCurve::OutQuad);
    }
    m_animation->start();
}

void ToastPresenter::reposition()
{
    const QSize size = m_view->sizeHint();
    const QMargins shadow = ToastView::shadowMargins();
    // From fully above the top edge (progress 0) to the bubble resting 12 points below it.
    const int restingY = kTopOffset - shadow.top();
    const int hiddenY = -size.height();
    const int y = int(hiddenY + (restingY - hiddenY) * m_progress);
    m_view->setGeometry((m_host->width() - size.width()) / 2, y, size.width(), size.height());
    m_view->setOpacity(m_progress);
    m_view->raise();
}
