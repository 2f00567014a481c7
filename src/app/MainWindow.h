#pragma once

#include <QMainWindow>

class AppStore;
class RootView;
struct WindowSizing;

// The one window: the root view as its content and the menus. It opens with 1440 × 900 of content
// where the screen has room for it, and otherwise as large as the screen allows (WindowSizing).
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(AppStore& store, QWidget* parent = nullptr);

    RootView* rootView() const { return m_root; }
    QAction* whatsNewAction() const { return m_whatsNew; }

    // Sizes the window for a screen whose free area is `available`.
    void fitTo(const QSize& available);
    void applySizing(const WindowSizing& sizing);

    static constexpr int kContentWidth = 1440;
    static constexpr int kContentHeight = 900;

    static QString whatsNewText();

    // Commits an editor still open (a price being typed) the way leaving the field does, and writes
    // the latest state at once. Closing the window and quitting come through here.
    void saveBeforeLeaving();

Q_SIGNALS:
    // "Выйти" (Ctrl+Q): the program ends, even where closing the window would leave it running.
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    // The Edit menu works on whatever text field has the focus.
    void updateEditActions();
    QWidget* focusedTextField() const;

    AppStore& m_store;
    RootView* m_root;
    QAction* m_whatsNew = nullptr;
    QList<QAction*> m_editActions;
};
