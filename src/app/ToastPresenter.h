#pragma once

#include <QObject>

class AppStore;
class QVariantAnimation;
class QWidget;
class ToastView;

// Shows the store's toast at the top centre of the window, above everything: it slides down from
// the top edge while fading in, and leaves the same way. The store decides when; this only draws.
class ToastPresenter : public QObject {
    Q_OBJECT

public:
    ToastPresenter(AppStore& store, QWidget* host);

    ToastView* view() const { return m_view; }
    // True from the moment the store shows a toast until it hides it (the exit may still be moving).
    bool isPresented() const { return m_presented; }
    // Keeps the toast centred; the host calls it when it is resized.
    void reposition();

    static constexpr int kTopOffset = 12;

private:
    void sync();
    void animateTo(qreal target);

    AppStore& m_store;
    QWidget* m_host;
    ToastView* m_view;
    QVariantAnimation* m_animation;
    qreal m_progress = 0.0;
    bool m_presented = false;
};
