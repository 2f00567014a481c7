#pragma once

#include "store/StoreTypes.h"

#include <QPointer>
#include <QWidget>

class AppStore;
class QHBoxLayout;
class QVariantAnimation;
class Rail;
class ScreenVeil;
class SheetHost;
class ToastPresenter;

// The whole window's content: the rail, a hairline, the current section's screen, the sheets over
// them and the toast over everything. It also applies the theme and the accent from the state.
class RootView : public QWidget {
    Q_OBJECT

public:
    explicit RootView(AppStore& store, QWidget* parent = nullptr);

    Rail* rail() const { return m_rail; }
    QWidget* screen() const { return m_screen; }
    SheetHost* sheetHost() const { return m_sheets; }
    ToastPresenter* toast() const { return m_toast; }

    static constexpr int kMinimumWidth = 1180;
    static constexpr int kMinimumHeight = 740;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTheme();
    void showSection();

    AppStore& m_store;
    Rail* m_rail;
    QWidget* m_screenArea;
    QHBoxLayout* m_screenLayout;
    QPointer<QWidget> m_screen;
    SheetHost* m_sheets;
    ToastPresenter* m_toast;
    QVariantAnimation* m_screenFade;
    ScreenVeil* m_veil;
};
