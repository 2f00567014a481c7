// The rule, template and stock editor sheets: what they start with, when their confirm button can
// be pressed, what they hand to the store, and that closing them any other way changes nothing.

#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "app/RootView.h"
#include "app/SheetHost.h"
#include "widgets/FilledLineEdit.h"
#include "widgets/FilledTextEdit.h"
#include "screens/editors/RuleEditorView.h"
#include "widgets/SettingStepper.h"
#include "screens/editors/StockEditorSheet.h"
#include "screens/editors/TemplateEditorView.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// The default cooldown of 15 equals what a blank rule opens with, so a test that must tell a
// stored value from the default passes its own, as the second stored rule does with 7. Fields not
// set here, such as the enabled flag, keep the defaults of Rule.
Rule rule(const QString& id, const QString& match, qint64 cooldown = 15)
{
    Rule r;
    r.id = id;
    r.match = match;
    r.reply = QStringLiteral("Ответ");
    r.cooldownMin = cooldown;
    return r;
}

// The hotkey "2" and the category "Выдача" differ on purpose from the "1" and "Основное" of a new
// template. An editor that showed its defaults in place of the stored values would therefore fail
// the test. The text is built from the title, so each template's text is its own.
Template templ(const QString& id, const QString& title)
{
    return Template{id, title, QStringLiteral("Текст ") + title, QStringLiteral("2"), QStringLiteral("Выдача")};
}

// Three rules and two templates fix the numbers the tests expect next: an appended rule is the
// fourth with an id starting "r4-", an appended template the third with "tpl3-". The function
// returns equal values on each call, and tests call it again to get the untouched state to compare
// with. No stock is set, so an empty stock means that nothing was added.
AppState editorState()
{
    AppState state = AppState::empty();
    state.rules = {rule("r1-111", "цена"), rule("r2-222", "привет", 7), rule("r3-333", "гарантия")};
    state.templates = {templ("tpl1-101", "Приветствие"), templ("tpl2-202", "Спасибо")};
    Lot lot;
    lot.id = QStringLiteral("k1");
    lot.title = QStringLiteral("Ключ Steam");
    lot.autoDelivery = true;
    state.lots = {lot};
    return state;
}

// The window with its sheet host, so editors open as the store asks for them.
struct Window {
    // The store is filled before the root view is made, since the view is given a reference to it.
    // The window is shown and made active because several tests ask which widget has the focus,
    // and Qt reports a focus widget only within an active window.
    Window() : store(editorState())
    {
        root = std::make_unique<RootView>(store);
        root->resize(1280, 860);
        root->show();
        QApplication::setActiveWindow(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    }

    // Gives null when no sheet is open or when the open one is of another type, so a QVERIFY on
    // the result checks both that an editor opened and that it is the right one.
    template <typename Sheet> Sheet* sheet() const { return qobject_cast<Sheet*>(root->sheetHost()->sheet()); }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the data home is there before the store and outlives it, and the root view goes
    // before the store it refers to.
    TemporaryDataHome home;
    StoreTestHarness store;
    std::unique_ptr<RootView> root;
};

// Types `text` as key presses that carry the characters (the test library's own typing takes
// only Latin-1).
void typeText(QWidget* widget, const QString& text)
{
    // Each character is sent as a press and a release with an unknown key code, so the widget can
    // take it only from the event's text. An empty text sends nothing, which the rows with empty
    // fields rely on.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Taking the focus this way leaves the caret and the selection as they are. Text is therefore
// added where the caret stands ("привет" becomes "привет|здравствуйте"), while a caller that first
// selects everything replaces the content.
void typeInto(QWidget* input, const QString& text)
{
    input->setFocus();
    typeText(input, text);
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. Every test builds its own window or store, so none depends on what another
// left behind. Rule and template editors are opened through the store and found in the sheet host;
// the stock sheet is built directly with a callback that reports its closing.
class TestEditors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A blank rule from the automation screen is a rule present: the existing-rule title, the
    // blank values, and saving appends it under a fresh id.
    void blankRuleFromTheScreenIsAppended()
    {
        Window w;
        w.store.openRuleEditor(RuleEditorView::blankRule());
        auto* editor = w.sheet<RuleEditorView>();
        QVERIFY(editor);
        QCOMPARE(editor->title()->text(), QStringLiteral("Правило автоответчика"));
        QVERIFY(editor->enabledSwitch()->isChecked());
        QCOMPARE(editor->match()->text(), QString());
        QCOMPARE(editor->reply()->text(), QString());
        QVERIFY(!editor->onlyFirst()->isChecked());
        QCOMPARE(editor->cooldown()->value(), qint64(15));
        QVERIFY(!editor->saveButton()->isEnabled());
        // The sheet opens with the cursor in the phrases.
        QCOMPARE(QApplication::focusWidget(), editor->match());

        // No focus call is needed, as the check above has shown the field has it already. Filling
        // one field at a time shows that phrases without a reply do not yet enable the button.
        typeText(editor->match(), QStringLiteral("скидка|дешевле"));
        QVERIFY(!editor->saveButton()->isEnabled());
        typeInto(editor->reply()->editor(), QStringLiteral("Скидка от трёх штук"));
        QVERIFY(editor->saveButton()->isEnabled());
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);

        const QList<Rule>& rules = w.store.state().rules;
        QCOMPARE(rules.size(), 4);
        // Three rules are stored, so the new one takes number 4, followed by a dash and three
        // digits. Only the pattern is checked because the digits are not fixed.
        QVERIFY(QRegularExpression(QStringLiteral("^r4-\\d{3}$")).match(rules.last().id).hasMatch());
        QCOMPARE(rules.last().match, QStringLiteral("скидка|дешевле"));
        QCOMPARE(rules.last().reply, QStringLiteral("Скидка от трёх штук"));
        QCOMPARE(rules.last().cooldownMin, qint64(15));
        QVERIFY(rules.last().enabled);
        QCOMPARE(w.store.toast(), std::optional<QString>(QStringLiteral("Правило автоответчика сохранено")));
        // Closing is checked on both sides: the store no longer asks for the editor, and the host
        // no longer shows a sheet. Either could go wrong without the other.
        QVERIFY(!w.store.showRuleEditor());
        QCOMPARE(w.root->sheetHost()->currentKind(), std::nullopt);
    }

    // Passing no rule differs from passing a blank one only in the title: here it is "Новое
    // правило", for the blank rule the title of an existing one. The switch, the cooldown of 15
    // and the disabled button are the same in both cases.
    void noRuleAtAllIsANewRule()
    {
        Window w;
        w.store.openRuleEditor(std::nullopt);
        auto* editor = w.sheet<RuleEditorView>();
        QVERIFY(editor);
        QCOMPARE(editor->title()->text(), QStringLiteral("Новое правило"));
        QVERIFY(editor->enabledSwitch()->isChecked());
        QCOMPARE(editor->cooldown()->value(), qint64(15));
        QVERIFY(!editor->saveButton()->isEnabled());
    }

    // Phrases and reply each need a character beyond spaces and tabs at their ends.
    void ruleSaveNeedsPhrasesAndReply_data()
    {
        QTest::addColumn<QString>("match");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("both filled") << "цена"
                                     << "100 ₽" << true;
        QTest::newRow("phrases only spaces") << "   "
                                             << "100 ₽" << false;
        QTest::newRow("phrases spaces and tabs") << " \t "
                                                 << "100 ₽" << false;
        QTest::newRow("reply only spaces") << "цена"
                                           << "  " << false;
        QTest::newRow("padded phrases") << "  цена  "
                                        << "\tда\t" << true;
        // Only spaces and tabs are cut: a reply of one line break still has a character.
        QTest::newRow("reply a line break") << "цена"
                                            << "\n"
                                            << true;
    }
    // The button and the Return key are checked together, since the key is a second way to save.
    // With both fields filled Return appends a fourth rule; with either one blank it must leave
    // the three stored rules alone, just as the disabled button would.
    void ruleSaveNeedsPhrasesAndReply()
    {
        QFETCH(QString, match);
        QFETCH(QString, reply);
        QFETCH(bool, enabled);
        Window w;
        w.store.openRuleEditor(RuleEditorView::blankRule());
        auto* editor = w.sheet<RuleEditorView>();
        // Inserted as a paste would be: a typed tab would move the focus on.
        editor->match()->setFocus();
        editor->match()->insert(match);
        editor->reply()->editor()->setFocus();
        editor->reply()->editor()->insertPlainText(reply);
        QCOMPARE(editor->saveButton()->isEnabled(), enabled);
        QTest::keyClick(editor->match(), Qt::Key_Return);
        QCOMPARE(w.store.state().rules.size(), enabled ? 4 : 3);
    }

    // Editing a stored rule replaces it where it stands, under its own id.
    void editingReplacesInPlace()
    {
        Window w;
        // This is a copy, not a reference into the store's list, so it stays valid and unchanged
        // when saving alters that list.
        const Rule stored = w.store.state().rules[1];
        w.store.openRuleEditor(stored);
        auto* editor = w.sheet<RuleEditorView>();
        QCOMPARE(editor->title()->text(), QStringLiteral("Правило автоответчика"));
        QCOMPARE(editor->match()->text(), QStringLiteral("привет"));
        QCOMPARE(editor->reply()->text(), QStringLiteral("Ответ"));
        QVERIFY(editor->saveButton()->isEnabled());
        typeInto(editor->match(), QStringLiteral("|здравствуйте"));
        QTest::mouseClick(editor->onlyFirst(), Qt::LeftButton);
        QTest::mouseClick(editor->enabledSwitch(), Qt::LeftButton);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        const QList<Rule>& rules = w.store.state().rules;
        QCOMPARE(rules.size(), 3);
        QCOMPARE(rules[1].id, QStringLiteral("r2-222"));
        QCOMPARE(rules[1].match, QStringLiteral("привет|здравствуйте"));
        QVERIFY(rules[1].onlyFirst);
        QVERIFY(!rules[1].enabled);
        // The cooldown was not touched, so the stored 7 must come back as 7. An editor that moved
        // values onto multiples of 5 when opening or saving would change it without being asked.
        QCOMPARE(rules[1].cooldownMin, qint64(7));
        QCOMPARE(rules[0], editorState().rules[0]);
        QCOMPARE(rules[2], editorState().rules[2]);
    }

    // 0…1440 in steps of 5; a stored 7 moves to 12 or 2.
    void cooldownStepper_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<int>("presses");  // positive: plus, negative: minus
        QTest::addColumn<qint64>("expected");
        QTest::newRow("off the grid up") << qint64(7) << 1 << qint64(12);
        QTest::newRow("off the grid down") << qint64(7) << -1 << qint64(2);
        // The steps are 7 to 2, then 2 to 0 because the value is held at the lower bound. The
        // third press finds the minus button disabled.
        QTest::newRow("down to zero and no further") << qint64(7) << -3 << qint64(0);
        // The steps are 1433 to 1438, then to 1440 and not 1443, as the value is held at the upper
        // bound. The third press finds the plus button disabled.
        QTest::newRow("up to the top and no further") << qint64(1433) << 3 << qint64(1440);
        QTest::newRow("a plain step") << qint64(15) << 2 << qint64(25);
    }
    // The sign of `presses` chooses the button and its size the number of clicks. A click is
    // skipped once the button is off, and the later check that the button is off at 0 and at 1440
    // makes sure that the limit shows on the button too. The value is read from the editor's
    // draft, since the store must still hold the old one.
    void cooldownStepper()
    {
        QFETCH(qint64, start);
        QFETCH(int, presses);
        QFETCH(qint64, expected);
        Window w;
        Rule stored = w.store.state().rules[0];
        stored.cooldownMin = start;
        w.store.openRuleEditor(stored);
        auto* editor = w.sheet<RuleEditorView>();
        StyledButton* button = presses > 0 ? editor->cooldown()->plusButton() : editor->cooldown()->minusButton();
        for (int i = 0; i < std::abs(presses); ++i)
            if (button->isEnabled())
                QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(editor->draft().cooldownMin, expected);
        QCOMPARE(editor->cooldown()->text(), QStringLiteral("Кулдаун: %1 мин").arg(expected));
        if (expected == 0 || expected == 1440)
            QVERIFY(!button->isEnabled());
        // Nothing reaches the store before "Сохранить".
        QCOMPARE(w.store.state().rules[0].cooldownMin, editorState().rules[0].cooldownMin);
    }

    void cancelAndEscapeChangeNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Отмена") << false;
        QTest::newRow("Escape") << true;
    }
    // The typed "zzz" gives the editor something to lose; without it, an editor that saved on
    // closing would pass unnoticed. Afterwards the rules must equal a fresh editorState(), and the
    // absent toast shows that no save was announced.
    void cancelAndEscapeChangeNothing()
    {
        QFETCH(bool, escape);
        Window w;
        w.store.openRuleEditor(w.store.state().rules[0]);
        auto* editor = w.sheet<RuleEditorView>();
        typeInto(editor->match(), QStringLiteral("zzz"));
        if (escape)
            QTest::keyClick(editor->match(), Qt::Key_Escape);
        else
            QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        QVERIFY(!w.store.showRuleEditor());
        QCOMPARE(w.store.state().rules, editorState().rules);
        QVERIFY(!w.store.toast().has_value());
    }

    // Hotkey and category are filled in from the start, so title and text are all that keeps the
    // button off. The cursor starts in the title, the first of the two that the user has to type.
    void newTemplateStartsWithDefaults()
    {
        Window w;
        w.store.openTemplateEditor(std::nullopt);
        auto* editor = w.sheet<TemplateEditorView>();
        QVERIFY(editor);
        QCOMPARE(editor->title()->text(), QStringLiteral("Новый шаблон"));
        QCOMPARE(editor->hotkey()->text(), QStringLiteral("1"));
        QCOMPARE(editor->category()->text(), QStringLiteral("Основное"));
        QCOMPARE(editor->titleInput()->text(), QString());
        QVERIFY(!editor->saveButton()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), editor->titleInput());
    }

    // Title and text must not be empty, and nothing is trimmed: a title of one space will do.
    void templateSaveNeedsTitleAndText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("both") << "Выдача"
                              << "Ваш ключ: {key}" << true;
        QTest::newRow("one-space title") << " "
                                         << "Ваш ключ" << true;
        QTest::newRow("no title") << ""
                                  << "Ваш ключ" << false;
        QTest::newRow("no text") << "Выдача"
                                 << "" << false;
    }
    // The button is clicked in every row, also while it is disabled, so the count of templates
    // shows that such a click has no effect: 2 stay 2, and only the filled rows give 3.
    void templateSaveNeedsTitleAndText()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        Window w;
        w.store.openTemplateEditor(std::nullopt);
        auto* editor = w.sheet<TemplateEditorView>();
        typeInto(editor->titleInput(), title);
        typeInto(editor->text()->editor(), text);
        QCOMPARE(editor->saveButton()->isEnabled(), enabled);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        const QList<Template>& templates = w.store.state().templates;
        QCOMPARE(templates.size(), enabled ? 3 : 2);
        // The checks below read the last template as the new one. In a refused row the last one is
        // still a stored template, so the test ends here.
        if (!enabled)
            return;
        QVERIFY(QRegularExpression(QStringLiteral("^tpl3-\\d{3}$")).match(templates.last().id).hasMatch());
        QCOMPARE(templates.last().title, title);
        QCOMPARE(templates.last().text, text);
        QCOMPARE(templates.last().hotkey, QStringLiteral("1"));
        QCOMPARE(templates.last().category, QStringLiteral("Основное"));
        QCOMPARE(w.store.toast(), std::optional<QString>(QStringLiteral("Шаблон сохранён")));
        QCOMPARE(w.root->sheetHost()->currentKind(), std::nullopt);
    }

    // The values shown first must be the stored ones, then only the hotkey is changed and saved
    // with Return. The template keeps its id and its place, and its neighbour must equal the one
    // in a fresh editorState().
    void editingATemplateReplacesItInPlace()
    {
        Window w;
        w.store.openTemplateEditor(w.store.state().templates[0]);
        auto* editor = w.sheet<TemplateEditorView>();
        QCOMPARE(editor->title()->text(), QStringLiteral("Шаблон"));
        QCOMPARE(editor->titleInput()->text(), QStringLiteral("Приветствие"));
        QCOMPARE(editor->hotkey()->text(), QStringLiteral("2"));
        QCOMPARE(editor->category()->text(), QStringLiteral("Выдача"));
        QCOMPARE(editor->text()->text(), QStringLiteral("Текст Приветствие"));
        // The hotkey is free text.
        editor->hotkey()->selectAll();
        typeInto(editor->hotkey(), QStringLiteral("F12"));
        QTest::keyClick(editor->hotkey(), Qt::Key_Return);
        const QList<Template>& templates = w.store.state().templates;
        QCOMPARE(templates.size(), 2);
        QCOMPARE(templates[0].id, QStringLiteral("tpl1-101"));
        QCOMPARE(templates[0].hotkey, QStringLiteral("F12"));
        QCOMPARE(templates[0].title, QStringLiteral("Приветствие"));
        QCOMPARE(templates[1], editorState().templates[1]);
    }

    // One key a line, whatever the line break; blank lines and padding do not count.
    void stockKeyCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        // The lines are AAA, blank, BBB, spaces only, CCC and an empty end after the last break.
        // The two blank ones and the end are dropped, which leaves 3.
        QTest::newRow("three keys among blank lines and spaces") << "  AAA  \n\n\t BBB\n   \nCCC\n" << 3;
        // A carriage return with a line feed must not add a key between them: six break characters
        // still give three keys.
        QTest::newRow("Windows line ends") << "AAA\r\nBBB\r\nCCC\r\n" << 3;
        QTest::newRow("old Mac line ends") << "AAA\rBBB" << 2;
        QTest::newRow("vertical tab and form feed") << "AAA\vBBB\fCCC" << 3;
        QTest::newRow("next line and separators") << QString("AAA\u0085BBB\u2028CCC\u2029DDD") << 4;
        QTest::newRow("only blank lines") << "\n\r\n  \n\t\n" << 0;
        QTest::newRow("nothing") << "" << 0;
    }
    // The sheet is used alone, without a root window. The count is followed all the way: the
    // label, the button, the callback and the stored queue must agree. With a count of 0 the click
    // on the disabled button neither closes the sheet nor stores anything, and value() then gives
    // an empty stock for the missing lot, so its size is 0.
    void stockKeyCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        TemporaryDataHome home;
        StoreTestHarness store(editorState());
        bool dismissed = false;
        StockEditorSheet sheet(store, store.state().lots[0], [&dismissed] { dismissed = true; });
        sheet.show();
        QCOMPARE(sheet.title()->text(), QStringLiteral("Автовыдача · Ключ Steam"));
        QCOMPARE(sheet.countText()->text(), QStringLiteral("Ключей к добавлению: 0"));
        QVERIFY(!sheet.addButton()->isEnabled());
        sheet.keys()->editor()->setFocus();
        sheet.keys()->editor()->insertPlainText(text);
        QCOMPARE(sheet.countText()->text(), QStringLiteral("Ключей к добавлению: %1").arg(count));
        QCOMPARE(sheet.addButton()->isEnabled(), count > 0);
        QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
        QCOMPARE(dismissed, count > 0);
        QCOMPARE(store.state().stock.value(QStringLiteral("k1")).keys.size(), count);
    }

    // Ctrl+Return confirms from anywhere in an editor, also from its multi-line field, where Return
    // starts a new line; while the confirm button is off it does nothing.
    void controlReturnConfirms_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("filled");
        for (const char* editor : {"rule", "template", "stock"}) {
            QTest::newRow(qPrintable(QString::fromLatin1(editor) + " filled")) << editor << true;
            QTest::newRow(qPrintable(QString::fromLatin1(editor) + " empty")) << editor << false;
        }
    }
    // Both fields an editor needs are filled in the "filled" rows and left empty in the others,
    // then Ctrl+Return goes to the multi-line field. The saved text must be exactly "AAA", which
    // also shows that the key confirmed without adding a line break to the field.
    void controlReturnConfirms()
    {
        QFETCH(QString, editor);
        QFETCH(bool, filled);
        Window w;
        // Declared after the window, so the sheet is destroyed before the store it was given.
        std::unique_ptr<StockEditorSheet> stock;
        QWidget* multiLine = nullptr;
        if (editor == u"rule") {
            w.store.openRuleEditor(RuleEditorView::blankRule());
            auto* sheet = w.sheet<RuleEditorView>();
            if (filled)
                typeInto(sheet->match(), QStringLiteral("скидка"));
            multiLine = sheet->reply()->editor();
        } else if (editor == u"template") {
            w.store.openTemplateEditor(std::nullopt);
            auto* sheet = w.sheet<TemplateEditorView>();
            if (filled)
                typeInto(sheet->titleInput(), QStringLiteral("Выдача"));
            multiLine = sheet->text()->editor();
        } else {
            stock = std::make_unique<StockEditorSheet>(w.store, w.store.state().lots[0], [] {});
            stock->show();
            // The stock sheet is a window of its own here, so it has to become the active one
            // before its field can take the focus.
            QApplication::setActiveWindow(stock.get());
            QVERIFY(QTest::qWaitForWindowActive(stock.get()));
            multiLine = stock->keys()->editor();
        }
        QVERIFY(multiLine);
        typeInto(multiLine, filled ? QStringLiteral("AAA") : QString());
        // A copy of the whole state, so the empty rows prove that nothing at all changed, not just
        // the list that belongs to the editor.
        const AppState before = w.store.state();
        QTest::keyClick(multiLine, Qt::Key_Return, Qt::ControlModifier);
        if (!filled) {
            QCOMPARE(w.store.state(), before);
            return;
        }
        if (editor == u"rule")
            QCOMPARE(w.store.state().rules.last().reply, QStringLiteral("AAA"));
        else if (editor == u"template")
            QCOMPARE(w.store.state().templates.last().text, QStringLiteral("AAA"));
        else
            QCOMPARE(w.store.state().stock.value(QStringLiteral("k1")).keys, QStringList{"AAA"});
    }

    // The callback runs for the cancel button as it does for the confirm button, so `dismissed`
    // only tells that the sheet closed. The empty stock is what shows that the typed key was
    // dropped.
    void stockCancelAddsNothing()
    {
        TemporaryDataHome home;
        StoreTestHarness store(editorState());
        bool dismissed = false;
        StockEditorSheet sheet(store, store.state().lots[0], [&dismissed] { dismissed = true; });
        sheet.show();
        QTest::keyClicks(sheet.keys()->editor(), QStringLiteral("AAA"));
        QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
        QVERIFY(dismissed);
        QVERIFY(store.state().stock.isEmpty());
    }

    // The sheet also marks the lot for key issuing; the mark, like the keys, waits for the button.
    void stockMarksTheLot_data()
    {
        QTest::addColumn<bool>("markedBefore");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("button");
        QTest::newRow("mark only: saved") << false << "" << "Сохранить";
        QTest::newRow("mark and keys") << false << "AAA\nBBB" << "Добавить";
        QTest::newRow("unmark only") << true << "" << "Сохранить";
    }
    // Turning the switch is a change in itself: it enables the button with no key typed, and the
    // caption is then "Сохранить"; with keys it is "Добавить". The lot in the store keeps its old
    // mark until the button is pressed. "AAA\nBBB" gives two stored keys, an empty text none.
    void stockMarksTheLot()
    {
        QFETCH(bool, markedBefore);
        QFETCH(QString, keys);
        QFETCH(QString, button);
        TemporaryDataHome home;
        AppState state = editorState();
        state.lots[0].autoDelivery = markedBefore;
        StoreTestHarness store(state);
        bool dismissed = false;
        StockEditorSheet sheet(store, store.state().lots[0], [&dismissed] { dismissed = true; });
        sheet.show();
        QCOMPARE(sheet.markSwitch()->isChecked(), markedBefore);
        QVERIFY(!sheet.addButton()->isEnabled());
        QTest::mouseClick(sheet.markSwitch(), Qt::LeftButton);
        QCOMPARE(store.state().lots[0].autoDelivery, markedBefore);  // not yet
        sheet.keys()->editor()->insertPlainText(keys);
        QCOMPARE(sheet.addButton()->text(), button);
        QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
        QVERIFY(dismissed);
        QCOMPARE(store.state().lots[0].autoDelivery, !markedBefore);
        QCOMPARE(store.state().stock.value(QStringLiteral("k1")).keys.size(), keys.isEmpty() ? 0 : 2);
    }

    void stockQueueIsListedMaskedAndEditable()
    {
        TemporaryDataHome home;
        AppState state = editorState();
        // An older file may hold a key twice; a wrong one is taken out by hand.
        state.stock.insert(QStringLiteral("k1"), Stock{1, {"ABCD-EFGH-1234", "WRONG-KEY", "ABCD-EFGH-1234"}});
        StoreTestHarness store(state);
        StockEditorSheet sheet(store, store.state().lots[0], [] {});
        sheet.show();
        QListWidget* queue = sheet.queue();
        // Reads the list widget anew on each call, so the same helper shows the rows while masked,
        // after revealing and after each removal.
        const auto shown = [&] {
            QStringList texts;
            for (int i = 0; i < queue->count(); ++i)
                texts << queue->item(i)->text();
            return texts;
        };
        QCOMPARE(sheet.queueText()->text(), QStringLiteral("В очереди: 3 · повторов: 1"));
        // Secrets being sold: only the end of each key until the seller asks.
        QCOMPARE(shown(), (QStringList{"••••-••••-1234", "•••••-KEY", "••••-••••-1234  · повтор"}));
        // Screen readers take their text from this role, so the hidden part of a key must be
        // missing there as well as from the visible text.
        QVERIFY(!queue->item(0)->data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("ABCD")));
        QTest::mouseClick(sheet.revealButton(), Qt::LeftButton);
        QCOMPARE(shown(), (QStringList{"ABCD-EFGH-1234", "WRONG-KEY", "ABCD-EFGH-1234  · повтор"}));
        QCOMPARE(sheet.revealButton()->accessibleName(), QStringLiteral("Скрыть ключи"));

        // The repeat goes with Delete, the wrong one with the button.
        queue->setFocus();
        // Row 2 is the second copy of the key. Removal has to go by row: removing by value would
        // take the first copy too and leave only "WRONG-KEY".
        queue->setCurrentRow(2);
        QTest::keyClick(queue, Qt::Key_Delete);
        QCOMPARE(store.state().stock.value(QStringLiteral("k1")).keys, (QStringList{"ABCD-EFGH-1234", "WRONG-KEY"}));
        queue->setCurrentRow(1);
        QTest::mouseClick(sheet.removeButton(), Qt::LeftButton);
        // Removals reach the store at once, unlike added keys and the mark, which wait for the
        // confirm button.
        QCOMPARE(store.state().stock.value(QStringLiteral("k1")).keys, QStringList{"ABCD-EFGH-1234"});
        QCOMPARE(shown(), QStringList{"ABCD-EFGH-1234"});
        QCOMPARE(sheet.queueText()->text(), QStringLiteral("В очереди: 1"));

        // A key already in the queue is not added again.
        sheet.keys()->editor()->insertPlainText(QStringLiteral("ABCD-EFGH-1234\nNEW-1"));
        QCOMPARE(sheet.countText()->text(), QStringLiteral("Ключей к добавлению: 1 · повторы не добавятся: 1"));
        QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
        QCOMPARE(store.state().stock.value(QStringLiteral("k1")).keys, (QStringList{"ABCD-EFGH-1234", "NEW-1"}));
        // The stock began with 1 delivered key. Two removals and one addition must leave that
        // figure alone, since a key taken out by hand was not sold.
        QCOMPARE(store.state().stock.value(QStringLiteral("k1")).delivered, 1);
    }
};

// Supplies main() with an application object and runs the slots. The moc output has to be included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestEditors)
#include "TestEditors.moc"
