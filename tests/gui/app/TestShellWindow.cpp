// The main window: its size rules, the menus, the theme taken from the state, the screen shown
// for each section, and the picture written for "--shot".

#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "app/PlaceholderScreen.h"
#include "app/QtTranslations.h"
#include "app/Rail.h"
#include "app/RailItem.h"
#include "app/RootView.h"
#include "app/RussianFileDialog.h"
#include "app/ShortcutsDialog.h"
#include "app/TarvelloApp.h"
#include "app/ToastPresenter.h"
#include "app/WindowActivation.h"
#include "app/WindowSizing.h"
#include "storage/Storage.h"
#include "theme/Palette.h"
#include "theme/ToastView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTreeWidget>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

// Needed for the data columns that hold an AppSection.
Q_DECLARE_METATYPE(AppSection)

namespace {

// The window comes last, so it is destroyed before the store it is built on, and the temporary
// home outlives both. Tests start from an empty state unless they pass one in.
struct WindowFixture {
    explicit WindowFixture(AppState state = AppState::empty()) : store(std::move(state))
    {
        window = std::make_unique<MainWindow>(store);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    RootView& root() const { return *window->rootView(); }

    TemporaryDataHome home;
    StoreTestHarness store;
    std::unique_ptr<MainWindow> window;
};

QStringList menuTitles(const QMenuBar* bar)
{
    QStringList titles;
    for (const QAction* action : bar->actions())
        titles << action->text();
    return titles;
}

} // namespace

class TestShellWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test and each data row. The palette is shared by the whole
    // process, so a dark theme or another accent left behind would spoil the pixel comparisons of
    // the next test.
    void cleanup()
    {
        Palette::setAppearance(Appearance::Light);
        Palette::setAccentId(QStringLiteral("funpay"));
    }

    void opensAt1440By900OfContent()
    {
        WindowFixture f;
        QCOMPARE(f.root().size(), QSize(1440, 900));
    }

    void contentNeverBelowItsMinimum()
    {
        WindowFixture f;
        // Asks for less than the minimum in both directions; the window must stop where its
        // content reaches the minimum.
        f.window->resize(800, 500);
        QCOMPARE(f.root().width(), RootView::kMinimumWidth);
        QCOMPARE(f.root().height(), RootView::kMinimumHeight);
        // The hint is for the whole window, menu bar included, so it may be larger than the
        // content's minimum but not smaller.
        QVERIFY(f.window->minimumSizeHint().width() >= 1180);
        QVERIFY(f.window->minimumSizeHint().height() >= 740);
    }

    void layoutOfRailAndScreen()
    {
        WindowFixture f;
        Rail* rail = f.root().rail();
        // The screen starts at 79 because the rail takes 78 points and the hairline one. What is
        // left for it is 1440 - 79 = 1361.
        QCOMPARE(rail->geometry(), QRect(0, 0, 78, 900));
        // The hairline takes one point between the rail and the screen.
        QCOMPARE(f.root().screen()->mapTo(&f.root(), QPoint(0, 0)).x(), 79);
        QCOMPARE(f.root().screen()->width(), 1440 - 79);
    }

    void menus()
    {
        WindowFixture f;
        QCOMPARE(menuTitles(f.window->menuBar()), (QStringList{"Файл", "Правка", "Вид", "Справка"}));
        // No command opens a second window; the File menu closes and quits, the Linux way.
        const QMenu* file = f.window->menuBar()->actions().at(0)->menu();
        // Each entry becomes its text, a space and its shortcut, so one comparison covers the
        // names, the keys and the order.
        QStringList fileItems;
        for (const QAction* action : file->actions())
            fileItems << action->text() + u' ' + action->shortcut().toString();
        QCOMPARE(fileItems, (QStringList{"Закрыть окно Ctrl+W", "Выйти Ctrl+Q"}));
        const QMenu* view = f.window->menuBar()->actions().at(2)->menu();
        QStringList viewItems;
        for (const QAction* action : view->actions())
            viewItems << action->text() + u' ' + action->shortcut().toString();
        // The lone " " is the separator: it has neither text nor shortcut, and only the joining
        // space remains.
        QCOMPARE(viewItems, (QStringList{"Чаты Ctrl+1", "Мои лоты Ctrl+2", "Сделки Ctrl+3", "Автоматизация Ctrl+4",
                                         "Аналитика Ctrl+5", "Настройки Ctrl+6", " ", "Найти Ctrl+F"}));
        const QMenu* help = f.window->menuBar()->actions().at(3)->menu();
        // Compares the action objects themselves, so the window's accessors must return the very
        // actions in the menu, in this order.
        QCOMPARE(help->actions(), (QList<QAction*>{f.window->whatsNewAction(), f.window->shortcutsAction(),
                                                  f.window->aboutAction()}));
        QCOMPARE(f.window->whatsNewAction()->text(), QStringLiteral("Что нового"));
        QCOMPARE(f.window->shortcutsAction()->text(), QStringLiteral("Сочетания клавиш"));
        QCOMPARE(f.window->aboutAction()->text(), QStringLiteral("О программе"));
    }

    // Ctrl+1 … Ctrl+6 open the sections in rail order, from wherever the keyboard is, and the
    // keyboard goes on from that section's rail item; a sheet keeps them for itself.
    void controlDigitsOpenTheSections()
    {
        WindowFixture f(sampleState());
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        int index = 0;
        for (const AppSection section : kAllSections) {
            // The key is sent to whatever holds the focus, which after the first round is the rail
            // item opened before. The shortcuts must therefore work from there as well as from the
            // window.
            QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : f.window.get();
            // Key codes for digits follow one another, so Key_1 plus the index gives 1 for the
            // first section and 6 for the sixth.
            QTest::keyClick(focused, Qt::Key(Qt::Key_1 + index++), Qt::ControlModifier);
            QCOMPARE(f.store.section(), section);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.root().rail()->item(section)));
        }
        f.store.openTemplateEditor(std::nullopt);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::ControlModifier);
        // The loop ended on Settings. Had Ctrl+1 got through the open sheet, the section would now
        // be Chats.
        QCOMPARE(f.store.section(), AppSection::Settings);
    }

    void controlFFindsTheScreensSearch()
    {
        WindowFixture f(sampleState());
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.store.select(AppSection::Chats);
        // A search already typed makes the selection visible to the test; an empty field could not
        // show whether its text was selected.
        f.store.setSearch(QStringLiteral("ал"));
        QTest::keyClick(f.window.get(), Qt::Key_F, Qt::ControlModifier);
        // The cast gives null when the focus went to something other than a line edit, and the
        // next check reports it.
        auto* search = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(search);
        QCOMPARE(search->objectName(), QStringLiteral("chatSearch"));
        QCOMPARE(search->selectedText(), QStringLiteral("ал"));  // typing replaces the old search
        // A screen without a search leaves the keyboard where it is.
        f.store.select(AppSection::Stats);
        // Taken after the section has changed, since the switch itself may move the focus.
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(f.window.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), before);
    }

    void shortcutListAndAbout()
    {
        WindowFixture f;
        f.window->shortcutsAction()->trigger();
        // The dialog is found right after trigger() returns, so it must be opened without
        // blocking; a modal exec() would hang the test here.
        auto* dialog = f.window->findChild<ShortcutsDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QStringList groups;
        QStringList first;
        for (int i = 0; i < dialog->list()->topLevelItemCount(); ++i)
            groups << dialog->list()->topLevelItem(i)->text(0);
        QCOMPARE(groups, (QStringList{"Везде", "Текст", "Чаты", "Лоты", "Сделки", "Окна заказа и редакторов"}));
        const QTreeWidgetItem* everywhere = dialog->list()->topLevelItem(0);
        QCOMPARE(everywhere->child(0)->text(0), QStringLiteral("Ctrl+1"));
        QCOMPARE(everywhere->child(0)->text(1), QStringLiteral("Чаты"));
        // Children 0 to 5 are the six sections, which puts the search shortcut at 6.
        QCOMPARE(everywhere->child(6)->text(0), QStringLiteral("Ctrl+F"));
        // The list is written apart from the menus: it names the keys the window's actions answer.
        QStringList listed;
        for (int i = 0; i < everywhere->childCount(); ++i)
            listed << everywhere->child(i)->text(0) + u' ' + everywhere->child(i)->text(1);
        QStringList actions;
        // The window names its section actions after the section's raw text, and the lookup below
        // depends on that pattern.
        for (const AppSection section : kAllSections)
            actions << QStringLiteral("sectionAction_") + rawText(section);
        actions << QStringLiteral("findAction") << QStringLiteral("closeWindowAction") << QStringLiteral("quitAction");
        for (const QString& name : actions) {
            const auto* action = f.window->findChild<QAction*>(name);
            QVERIFY2(action, qPrintable(name));
            // Native text is the form shown to the user, so it can be compared with the written
            // list.
            const QString keys = action->shortcut().toString(QKeySequence::NativeText);
            // The space after the keys makes the match whole: "Ctrl+1 " does not match a line for
            // "Ctrl+10".
            QVERIFY2(std::any_of(listed.cbegin(), listed.cend(),
                                 [&](const QString& line) { return line.startsWith(keys + u' '); }),
                     qPrintable(name + u' ' + keys));
        }
        dialog->close();

        // The same text is used twice: its parts are checked here, and the box opened below must
        // show exactly it.
        const QString about = MainWindow::aboutText();
        QVERIFY(about.contains(QStringLiteral("Tarvello ") + QCoreApplication::applicationVersion()));
        QVERIFY(about.contains(QStringLiteral("Лицензия")));
        // The folder is expected in the platform's own notation, so the path is converted before
        // the search.
        QVERIFY(about.contains(QDir::toNativeSeparators(Storage::dir())));
        f.window->aboutAction()->trigger();
        auto* box = f.window->findChild<QMessageBox*>(QStringLiteral("aboutBox"));
        QVERIFY(box);
        QCOMPARE(box->text(), about);
        box->close();
    }

    void ctrlWClosesTheWindow()
    {
        WindowFixture f;
        QGuiApplication::setQuitOnLastWindowClosed(false);  // the test goes on after the window
        f.window->activateWindow();
        // Shortcuts are delivered only in an active window, so the key press has to wait for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTest::keyClick(f.window.get(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!f.window->isVisible());
    }

    void editMenuActsOnTheFocusedField()
    {
        WindowFixture f;
        // The field is added by the test, so the menu has to find its target through the focus and
        // cannot know the widget beforehand.
        auto* field = new QLineEdit(&f.root());
        field->setText(QStringLiteral("ключ"));
        field->show();
        field->setFocus();
        field->selectAll();
        QMenu* edit = f.window->menuBar()->actions().at(1)->menu();
        const auto action = [&](const char* name) { return edit->findChild<QAction*>(QString::fromLatin1(name)); };
        QStringList texts;
        // Separators are left out here, so their places are not fixed by this test.
        for (const QAction* a : edit->actions())
            if (!a->isSeparator())
                texts << a->text();
        QCOMPARE(texts, (QStringList{"Отменить", "Повторить", "Вырезать", "Копировать", "Вставить", "Выделить всё"}));
        QCOMPARE(action("editCopy")->shortcut(), QKeySequence(QKeySequence::Copy));

        // The menu is not really opened, so its signal is sent by hand; it is the moment at which
        // the actions are enabled or disabled to suit the focused field.
        Q_EMIT edit->aboutToShow();
        QVERIFY(action("editCut")->isEnabled());
        // Nothing has been undone yet, so there is nothing to redo, while the selected text can
        // already be cut.
        QVERIFY(!action("editRedo")->isEnabled());
        Q_EMIT edit->aboutToHide();  // the menu closes; its shortcuts stay ready
        action("editCut")->trigger();
        QCOMPARE(field->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ключ"));
        // Pasting twice gives undo a step to take back: the text doubles, and a single undo must
        // remove the second paste and leave the first.
        action("editPaste")->trigger();
        action("editPaste")->trigger();
        QCOMPARE(field->text(), QStringLiteral("ключключ"));
        action("editUndo")->trigger();
        QCOMPARE(field->text(), QStringLiteral("ключ"));
        action("editSelectAll")->trigger();
        QCOMPARE(field->selectedText(), QStringLiteral("ключ"));

        // Without a text field in focus there is nothing to copy or paste.
        f.root().rail()->setFocus();
        // The field must really lose the focus, or the menu would still find a target in it.
        field->clearFocus();
        f.root().rail()->setFocus();
        Q_EMIT edit->aboutToShow();
        QVERIFY(!action("editCopy")->isEnabled());
        QVERIFY(!action("editPaste")->isEnabled());
        Q_EMIT edit->aboutToHide();
        // Closing the menu enables the actions again, whatever it showed. A disabled action does
        // not answer its shortcut, so without this Ctrl+C would stay dead after the focus moved to
        // a text field.
        QVERIFY(action("editCopy")->isEnabled());
    }

    // The first window fits the screen: the designed size where it fits, else the largest that
    // does, and never a minimum larger than the screen.
    void windowFitsTheAvailableArea_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("content");
        QTest::addColumn<QSize>("minimum");
        // The height the window needs besides its content. It must equal the second argument given
        // to forAvailable() in the test, or the expected heights would not match.
        const int chrome = 24;
        const int frame = WindowSizing::kFrameAllowance;
        QTest::newRow("2560x1440") << QSize(2560, 1440) << QSize(1440, 900) << QSize(1180, 740);
        QTest::newRow("1920x1080 less a panel") << QSize(1920, 1040) << QSize(1440, 900) << QSize(1180, 740);
        // The width fits exactly and keeps 1440; the height has to give up the frame allowance and
        // the 24 points of chrome.
        QTest::newRow("1440x900") << QSize(1440, 900) << QSize(1440, 900 - frame - chrome) << QSize(1180, 740);
        // The content is as wide as the screen, and too little height is left for the usual
        // minimum of 740. The minimum therefore comes down to the content's own height, while its
        // width of 1180 still fits.
        QTest::newRow("1366x768") << QSize(1366, 768) << QSize(1366, 768 - frame - chrome)
                                  << QSize(1180, 768 - frame - chrome);
        // Narrower than 1180 as well, so here the minimum gives way in both directions and equals
        // the content size.
        QTest::newRow("1024x600") << QSize(1024, 600) << QSize(1024, 600 - frame - chrome)
                                  << QSize(1024, 600 - frame - chrome);
    }
    void windowFitsTheAvailableArea()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, content);
        QFETCH(QSize, minimum);
        const WindowSizing sizing = WindowSizing::forAvailable(available, 24);
        QCOMPARE(sizing.content, content);
        QCOMPARE(sizing.minimumContent, minimum);
        // Holds for each row apart from the exact numbers: a minimum beyond the available area
        // could never be brought fully on screen.
        QVERIFY(sizing.minimumContent.width() <= available.width());
        QVERIFY(sizing.minimumContent.height() + 24 <= available.height());
    }

    // On a 1366x768 laptop at the smallest the window allows, the chats screen still shows the
    // composer and its send button.
    void aSmallScreenStillShowsTheComposer()
    {
        AppState state = AppState::empty();
        Chat chat;
        chat.node = QStringLiteral("1");
        chat.name = QStringLiteral("Покупатель");
        chat.color = QStringLiteral("#4384D0");
        // One dialog is present so that the chats screen has a conversation, and with it a
        // composer, to show.
        state.chats = {chat};
        WindowFixture f(state);
        // Must come before the resize: it sets the limits that the tiny size below is then held
        // to.
        f.window->fitTo(QSize(1366, 768));
        f.window->resize(1, 1);  // as small as it goes
        // Lets the pending layout run, so that the positions read below are final.
        QCoreApplication::processEvents();
        const QSize root = f.root().size();
        QVERIFY2(root.height() <= 768 - WindowSizing::kFrameAllowance, qPrintable(QString::number(root.height())));
        QVERIFY(root.width() <= 1366);
        for (const char* name : {"composer", "sendButton", "attachButton"}) {
            auto* widget = f.root().findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(widget != nullptr && widget->isVisible(), name);
            // isVisible() is true even for a widget pushed beyond the window's edge, so its
            // rectangle is also carried over to the window's coordinates and has to lie wholly
            // inside.
            const QRect shown(widget->mapTo(&f.root(), QPoint(0, 0)), widget->size());
            QVERIFY2(f.root().rect().contains(shown), name);
        }
    }

    void qtsOwnTextsAreRussian()
    {
        QVERIFY(QtTranslations::installRussian(*QCoreApplication::instance()));
        // Looks up one of Qt's own strings by context and source text, which works only once the
        // translator is installed on the application.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    }

    // The toolkit's file dialog writes the files' dates as the rest of the window does, in Russian,
    // whatever the machine's locale (the tests run under C.UTF-8).
    void theFileDialogWritesDatesInRussian()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("state.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
        // The bytes must be on disk before the time is set. Written out later, on close, they
        // would give the file a fresh modification time.
        file.flush();
        const QDateTime modified(QDate(2026, 3, 5), QTime(14, 5));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();

        QFileDialog dialog(nullptr, QStringLiteral("Резервная копия"), folder.path());
        // A native dialog has no Qt models to read; the checks below need Qt's own.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        RussianFileDialog::applyTo(dialog);
        QAbstractItemModel* files = dialog.proxyModel();
        // applyTo() must have put a proxy model on the dialog, through which the dates are read.
        QVERIFY(files);
        // Finds the file's cell in column 3, the modification date. The folder's index belongs to
        // the file system model and has to be mapped to the proxy first. An invalid index comes
        // back while the file is not listed.
        const auto row = [&]() -> QModelIndex {
            const QModelIndex root = dialog.proxyModel()->mapFromSource(
                static_cast<QFileSystemModel*>(dialog.proxyModel()->sourceModel())->index(folder.path()));
            for (int i = 0; i < files->rowCount(root); ++i)
                if (files->index(i, 0, root).data().toString() == u"state.json")
                    return files->index(i, 3, root);
            return {};
        };
        // The file system model reads folders in the background, so the row is looked up again
        // until it appears.
        QTRY_VERIFY(row().isValid());
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        // The expected text is made with an explicit Russian locale, so a dialog that followed the
        // machine's locale would differ.
        QCOMPARE(row().data().toString(), russian.toString(modified, QLocale::ShortFormat));
    }

    void whatsNewShowsItsToast()
    {
        // Created before the window, so that the toast's timer is already set against this clock
        // when the action runs.
        ManualClock clock;
        WindowFixture f;
        f.window->whatsNewAction()->trigger();
        QCOMPARE(f.store.toast(), std::optional(QStringLiteral("Tarvello 0.1 — нативный клиент FunPay")));
        QCOMPARE(f.store.toastIcon(), QStringLiteral("sparkles"));
        QCOMPARE(f.store.toastTint(), QStringLiteral("blue"));
        ToastView* toast = f.root().toast()->view();
        QVERIFY(toast->isVisible());
        QCOMPARE(toast->tint().color(), Palette::blue());
        // The time is moved by hand, without waiting; after 2.6 seconds the toast must be gone.
        clock.advance(2600ms);
        QVERIFY(!f.root().toast()->isPresented());
    }

    void themeFromTheLaunchArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("dark");

        QTest::newRow("no theme") << QStringList{} << false;
        QTest::newRow("dark") << QStringList{"--theme", "dark"} << true;
        // The value is matched by exact case, so "Dark" is not taken as dark and the window stays
        // light.
        QTest::newRow("Dark") << QStringList{"--theme", "Dark"} << false;
        QTest::newRow("system") << QStringList{"--theme", "system"} << false;
        QTest::newRow("light") << QStringList{"--theme", "light"} << false;
        // The option is the last argument here, so reading its value must not run past the end of
        // the list.
        QTest::newRow("theme without a value") << QStringList{"--theme"} << false;
    }

    void themeFromTheLaunchArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, dark);
        TemporaryDataHome home;
        // Saves an empty state first, so that the program starts from known settings and the theme
        // comes from the arguments alone.
        Storage::save(AppState::empty());
        // The first element is the program's name, as in a real command line; the options follow
        // it.
        TarvelloApp app(QStringList{"tarvello"} + arguments);
        RootView& root = *app.window().rootView();
        QCOMPARE(Palette::isDark(), dark);
        QCOMPARE(Palette::bg(), dark ? QColor(0x0A, 0x14, 0x20) : QColor(0xFF, 0xFF, 0xFF));
        // The rail's background, below its items.
        root.resize(1440, 900);
        const QColor rail = dark ? QColor(0x0D, 0x19, 0x28) : QColor(0xF7, 0xF8, 0xFA);
        // Only a small patch is grabbed; pixel (1, 1) of it is point (9, 601) of the window.
        QCOMPARE(root.grab(QRect(8, 600, 4, 4)).toImage().pixelColor(1, 1), rail);
    }

    void themeAndAccentSwitchWithoutRestart()
    {
        WindowFixture f;
        // Relies on cleanup() having put the light theme back after any earlier test.
        QVERIFY(!Palette::isDark());
        const QPoint onRail(10, 600);
        QCOMPARE(f.root().grab().toImage().pixelColor(onRail), QColor(0xF7, 0xF8, 0xFA));
        f.store.editSettings([](Settings& settings) {
            settings.theme = QStringLiteral("dark");
            settings.accent = QStringLiteral("lime");
        });
        // Read straight after the edit, with no event loop in between, so the palette has to
        // follow the store at once.
        QVERIFY(Palette::isDark());
        QCOMPARE(Palette::accountAccent(), QColor(0x7E, 0xD3, 0x20));
        QCOMPARE(f.root().grab().toImage().pixelColor(onRail), QColor(0x0D, 0x19, 0x28));
        QCOMPARE(Palette::bg(), QColor(0x0A, 0x14, 0x20));
        // Changes the theme back on its own, to show that the switch works in both directions in
        // the same window.
        f.store.editSettings([](Settings& settings) { settings.theme = QStringLiteral("light"); });
        QVERIFY(!Palette::isDark());
        QCOMPARE(f.root().grab().toImage().pixelColor(onRail), QColor(0xF7, 0xF8, 0xFA));
    }

    void placeholderForEverySection_data()
    {
        QTest::addColumn<AppSection>("section");
        for (const AppSection section : kAllSections)
            QTest::newRow(qPrintable(rawText(section))) << section;
    }

    // Until a screen is built its section shows its title; once built, the screen itself.
    void placeholderForEverySection()
    {
        QFETCH(AppSection, section);
        WindowFixture f;
        f.store.select(section);
        QWidget* screen = f.root().screen();
        QVERIFY(screen != nullptr);
        QVERIFY(screen->isVisible());
        // A real screen has no title to compare, so for it the checks above, that it exists and is
        // visible, are all there is.
        if (auto* placeholder = qobject_cast<PlaceholderScreen*>(screen))
            QCOMPARE(placeholder->title(), RailItem::tooltipFor(section));
    }

    void screenIsBuiltAfreshForEachVisit()
    {
        WindowFixture f;
        // QPointers show later whether the screens were deleted; plain pointers would be left
        // dangling.
        QPointer<QWidget> first = f.root().screen();
        f.store.select(AppSection::Stats);
        QPointer<QWidget> stats = f.root().screen();
        QVERIFY(stats != first);
        f.store.select(AppSection::Chats);
        QVERIFY(f.root().screen() != first);
        // The old screens may be deleted from the event loop, so the test waits for both to go.
        // One that lived on would mean screens pile up with every visit.
        QTRY_VERIFY(first.isNull());
        QTRY_VERIFY(stats.isNull());
    }

    void sectionFromTheLaunchArguments()
    {
        TemporaryDataHome home;
        Storage::save(AppState::empty());
        TarvelloApp app(QStringList{"tarvello", "--section", "orders"});
        // Chats is where an empty store starts, so the second check shows that the argument
        // replaced it and did not merely add a current item.
        QVERIFY(app.window().rootView()->rail()->item(AppSection::Orders)->isCurrent());
        QVERIFY(!app.window().rootView()->rail()->item(AppSection::Chats)->isCurrent());
    }

    // A later start's "--section" and "--theme" apply to the open window; what is not one of them
    // changes nothing.
    void aLaterStartSwitchesTheOpenWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<QString>("theme");
        QTest::newRow("a section") << QStringList{"--section", "lots"} << AppSection::Lots << "";
        QTest::newRow("a section and a theme")
            << QStringList{"--theme", "dark", "--section", "stats"} << AppSection::Stats << "dark";
        // Orders is the section the first start opened, so this value means that nothing has
        // changed.
        QTest::newRow("an unknown section") << QStringList{"--section", "nowhere"} << AppSection::Orders << "";
        QTest::newRow("nothing") << QStringList{} << AppSection::Orders << "";
    }
    void aLaterStartSwitchesTheOpenWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(AppSection, section);
        QFETCH(QString, theme);
        TemporaryDataHome home;
        TarvelloApp app(QStringList{"tarvello", "--demo", "--section", "orders"});
        // Hidden on purpose: the last check can then prove that the later start brought the window
        // up again.
        app.window().hide();
        const std::optional<QString> themeBefore = app.store().state().settings.theme;
        // The arguments carry the program's name in front, like those of a first start; the
        // startup id ends in a time, in the form that startupTime() reads.
        app.handOver({QStringList{"tarvello"} + arguments, QStringLiteral("id_TIME5"), QString()});
        QCOMPARE(app.store().section(), section);
        // Without "--theme" the seller's own choice stays as it was.
        QCOMPARE(app.store().state().settings.theme, theme.isEmpty() ? themeBefore : std::optional<QString>(theme));
        QVERIFY(app.window().isVisible());  // it came forward
    }

    void startupTimeOfALauncher_data()
    {
        QTest::addColumn<QString>("startupId");
        QTest::addColumn<quint32>("time");
        // The number is what follows "_TIME"; everything before it is ignored.
        QTest::newRow("with a time") << "kwin-123-host_TIME98765" << quint32(98765);
        QTest::newRow("without") << "someid" << quint32(0);
        // 99999999999 does not fit into 32 bits, whose largest value is 4294967295. It must give
        // 0, the same as no time at all, and not a number wrapped round to something plausible.
        QTest::newRow("too large") << "x_TIME99999999999" << quint32(0);
        QTest::newRow("empty") << "" << quint32(0);
    }
    void startupTimeOfALauncher()
    {
        QFETCH(QString, startupId);
        QFETCH(quint32, time);
        QCOMPARE(WindowActivation::startupTime(startupId), time);
    }

    void pictureOfTheWindow()
    {
        WindowFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shot.png"));
        // The function is given only a path, so it has to find the visible window by itself.
        QVERIFY(AppDelegate::writeWindowPicture(path));
        const QImage picture(path);
        // The size of the content alone: the picture leaves out the menu bar.
        QCOMPARE(picture.size(), QSize(1440, 900));
        QCOMPARE(picture.pixelColor(10, 600), QColor(0xF7, 0xF8, 0xFA));  // the rail
        // The rail covers x 0 to 77, so 78 is the one column of the hairline.
        QCOMPARE(picture.pixelColor(78, 600), QColor(0xE6, 0xE8, 0xEC));  // the hairline beside it
    }

    void pictureReplacesAnExistingFile()
    {
        WindowFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shot.png"));
        {
            // The block around this closes the file before the picture is written over it.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("not a picture");
        }
        QVERIFY(AppDelegate::writeWindowPicture(path));
        // The old bytes are no image, so a size can be read only if the picture really took their
        // place.
        QCOMPARE(QImage(path).size(), QSize(1440, 900));
    }

    void pictureIntoAnUnwritablePlaceWritesNothing()
    {
        WindowFixture f;
        QTemporaryDir dir;
        // The folders in this path do not exist, and writing a picture must not create them.
        const QString path = dir.filePath(QStringLiteral("missing/folder/shot.png"));
        QVERIFY(!AppDelegate::writeWindowPicture(path));
        QVERIFY(!QFile::exists(path));
    }

    void noVisibleWindowNoPicture()
    {
        WindowFixture f;
        // The window still exists but is not visible, which must count as having nothing to
        // picture.
        f.window->hide();
        QTemporaryDir dir;
        QVERIFY(!AppDelegate::writeWindowPicture(dir.filePath(QStringLiteral("shot.png"))));
    }

    // The picture is due 2.2 seconds after launch, by the program's clock; then the program quits.
    void shotIsScheduledThroughTheClock()
    {
        // Must exist before the program is built, so that the picture is scheduled on this clock
        // and not on real time.
        ManualClock clock;
        TemporaryDataHome home;
        Storage::save(AppState::empty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("later.png"));
        TarvelloApp app(QStringList{"tarvello", "--shot", path});
        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
        app.launch();
        // The window has to be on screen before the time moves on, as a picture needs a visible
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(&app.window()));
        // One millisecond short of the time: 2199 + 1 = 2200. The file must be missing now and
        // present after the next step, which fixes the delay exactly.
        clock.advance(2199ms);
        QVERIFY(!QFile::exists(path));
        clock.advance(1ms);
        QVERIFY(QFile::exists(path));
        QCOMPARE(QImage(path).size(), QSize(1440, 900));
    }
};

QTEST_MAIN(TestShellWindow)
#include "TestShellWindow.moc"
