#pragma once

#include <QMainWindow>

class AppStore;
class RootView;

// The one window: the root view as its content and the two menus. It opens with 1440 × 900 of
// content and its content cannot be made smaller than 1180 × 740.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(AppStore& store, QWidget* parent = nullptr);

    RootView* rootView() const { return m_root; }
    QAction* whatsNewAction() const { return m_whatsNew; }

    static constexpr int kContentWidth = 1440;
    static constexpr int kContentHeight = 900;

    static QString whatsNewText();

    // Commits an editor still open (a price being typed) the way leaving the field does, and writes
    // the latest state at once. Closing the window and quitting come through here.
    void saveBeforeLeaving();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppStore& m_store;
    RootView* m_root;
    QAction* m_whatsNew = nullptr;
};
