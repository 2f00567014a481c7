#pragma once

#include "store/StoreTypes.h"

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
    // What "О программе" says: the version, the licence and where the data lives.
    static QString aboutText();

    QAction* sectionAction(AppSection section) const { return m_sectionActions.value(int(section)); }
    QAction* findAction() const { return m_find; }
    QAction* shortcutsAction() const { return m_shortcuts; }
    QAction* aboutAction() const { return m_about; }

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
    // While a sheet is open the keyboard belongs to it: the window's own keys wait.
    bool sheetOpen() const;
    void openSection(AppSection section);
    // Puts the keyboard in the current screen's search field, if it has one.
    void focusSearch();

    AppStore& m_store;
    RootView* m_root;
    QAction* m_whatsNew = nullptr;
    QList<QAction*> m_sectionActions;
    QAction* m_find = nullptr;
    QAction* m_shortcuts = nullptr;
    QAction* m_about = nullptr;
    QList<QAction*> m_editActions;
};
