// Saving rules and templates: replace by identifier or append with a fresh one.

#include "ManualClock.h"
#include "ScriptedRandom.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// Checks how the store saves an edited rule or template: a record whose identifier is stored
// replaces that one in place, and one with an empty or unknown identifier is appended under a
// generated one. Most tests seed an AppState, build a StoreTestHarness on it, save through the
// store and compare the resulting lists. A ManualClock, a TemporaryDataHome and, where a suffix is
// drawn, a ScriptedRandom are set up before the store, so time, files and drawn suffixes are under
// the test's control. Toast text, icon and tint are checked too, and for rules also the state
// file.
Rule rule(const QString& id, const QString& match, bool enabled = true)
{
    return Rule{id, enabled, match, QStringLiteral("ответ на ") + match, false, 10};
}

Template templ(const QString& id, const QString& title)
{
    return Template{id, title, QStringLiteral("текст ") + title, QStringLiteral("1"), QStringLiteral("Общее")};
}

}  // namespace

// Qt Test runs each private slot as a test; a slot with the same name plus _data runs first, and
// the test then repeats once per row it added.
class TestEditorActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void saveRule_data()
    {
        QTest::addColumn<QList<Rule>>("before");
        QTest::addColumn<QString>("savedId");
        QTest::addColumn<QStringList>("idsAfter");
        QTest::addColumn<int>("changedIndex");
        const QList<Rule> two = {rule("r1-100", "цена"), rule("r2-200", "когда")};
        // The number after "r" is the list size plus one, so two stored rules give r3; 512 is the
        // scripted draw.
        QTest::newRow("new rule after two: r3-512") << two << "" << QStringList{"r1-100", "r2-200", "r3-512"} << 2;
        // The caller's unknown identifier is not kept: the record is stored as r3-512, not as
        // "gone".
        QTest::newRow("unknown id counts as new") << two << "gone" << QStringList{"r1-100", "r2-200", "r3-512"} << 2;
        QTest::newRow("existing id replaced in place") << two << "r1-100" << QStringList{"r1-100", "r2-200"} << 0;
        // The two rules differ in their match text, so the neighbour check in the test can tell
        // that the second "x" was left alone.
        QTest::newRow("duplicate ids: only the first replaced")
            << QList<Rule>{rule("x", "a"), rule("x", "b")} << "x" << QStringList{"x", "x"} << 0;
        QTest::newRow("first rule: r1-") << QList<Rule>{} << "" << QStringList{"r1-512"} << 0;
        // Every draw gives the stored suffix: the free ones are then taken in order.
        QTest::newRow("fresh id never repeats a stored one")
            << QList<Rule>{rule("r2-512", "a")} << "" << QStringList{"r2-512", "r2-100"} << 1;
    }
    void saveRule()
    {
        QFETCH(QList<Rule>, before);
        QFETCH(QString, savedId);
        QFETCH(QStringList, idsAfter);
        QFETCH(int, changedIndex);
        // Locals are destroyed in reverse order, so the clock, data home and random source
        // declared here outlive the store that is built after them.
        ManualClock clock;
        TemporaryDataHome home;
        // One scripted value serves all rows. Where r2-512 is already stored, repeating it can
        // never give a free identifier, and the expected result is r2-100, the lowest suffix.
        ScriptedRandom random({512});
        AppState state = AppState::empty();
        state.rules = before;
        state.settings.accent = QStringLiteral("lime");
        StoreTestHarness store(state);
        // Disabled and with a new match text, so it differs from every stored rule and a
        // replacement that did not happen would show.
        const Rule edited = rule(savedId, QStringLiteral("новое"), false);

        store.saveRule(edited);

        QStringList ids;
        for (const Rule& r : store.state().rules)
            ids.append(r.id);
        QCOMPARE(ids, idsAfter);
        Rule expected = edited;
        // For an appended rule the identifier is the one field allowed to differ from what was
        // passed in; for a replaced rule this assignment changes nothing.
        expected.id = idsAfter.at(changedIndex);
        QCOMPARE(store.state().rules.at(changedIndex), expected);
        for (int i = 0; i < before.size(); ++i)
            if (i != changedIndex)
                QCOMPARE(store.state().rules.at(i), before.at(i));
        QCOMPARE(store.toast(), std::optional<QString>(QStringLiteral("Правило автоответчика сохранено")));
        QCOMPARE(store.toastIcon(), QStringLiteral("wand.and.stars"));
        QCOMPARE(store.toastTint(), QStringLiteral("lime"));
        // Move the clock before reading the file: the write is expected to be done 150 ms after
        // the change, not at once.
        clock.advance(150ms);
        QCOMPARE(savedStateFile()->rules, store.state().rules);
    }

    void saveTemplate_data()
    {
        QTest::addColumn<int>("existing");
        // QFETCH needs the exact column type, so the rows wrap their numbers in qint64; a plain
        // int would not match.
        QTest::addColumn<qint64>("drawn");
        QTest::addColumn<QString>("newId");
        QTest::newRow("empty list: tpl1-") << 0 << qint64(100) << "tpl1-100";
        QTest::newRow("four before: tpl5-") << 4 << qint64(907) << "tpl5-907";
        QTest::newRow("top of the range") << 1 << qint64(999) << "tpl2-999";
    }
    void saveTemplate()
    {
        QFETCH(int, existing);
        QFETCH(qint64, drawn);
        QFETCH(QString, newId);
        ManualClock clock;
        TemporaryDataHome home;
        ScriptedRandom random({drawn});
        AppState state = AppState::empty();
        // Stored identifiers are t0, t1 and so on, which cannot clash with a "tpl" one. The new
        // number therefore follows from the list length: four stored records give tpl5.
        for (int i = 0; i < existing; ++i)
            state.templates.append(templ(QStringLiteral("t%1").arg(i), QStringLiteral("T%1").arg(i)));
        state.settings.accent = QStringLiteral("unknown-accent");
        StoreTestHarness store(state);

        store.saveTemplate(templ(QString(), QStringLiteral("Новый")));

        QCOMPARE(store.state().templates.size(), existing + 1);
        QCOMPARE(store.state().templates.constLast().id, newId);
        QCOMPARE(store.state().templates.constLast().title, QStringLiteral("Новый"));
        QCOMPARE(store.toast(), std::optional<QString>(QStringLiteral("Шаблон сохранён")));
        QCOMPARE(store.toastIcon(), QStringLiteral("text.badge.checkmark"));
        QCOMPARE(store.toastTint(), QStringLiteral("funpay"));  // an unknown accent falls back to the first
    }

    void freshIdentifierIsDrawnAgainWhileStored_data()
    {
        QTest::addColumn<bool>("rules");  // else templates
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("expected");
        // Left after a delete: two records, the second numbered as the third would be.
        QTest::newRow("rule") << true << QStringList{"r1-100", "r3-512"} << "r3-777";
        QTest::newRow("template") << false << QStringList{"tpl1-100", "tpl3-512"} << "tpl3-777";
    }
    void freshIdentifierIsDrawnAgainWhileStored()
    {
        QFETCH(bool, rules);
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        ManualClock clock;
        TemporaryDataHome home;
        // With two records stored the next number is 3, so the draw of 512 gives r3-512 (or
        // tpl3-512), which is taken, and the second draw gives 777.
        ScriptedRandom random({512, 777});
        AppState state = AppState::empty();
        for (const QString& id : stored) {
            if (rules)
                state.rules.append(rule(id, id));
            else
                state.templates.append(templ(id, id));
        }
        StoreTestHarness store(state);

        if (rules)
            store.saveRule(rule(QString(), QStringLiteral("новое")));
        else
            store.saveTemplate(templ(QString(), QStringLiteral("новый")));

        // Both lists are gathered into one. The kind not under test starts empty, so a record
        // added to the wrong list would show up here as well.
        QStringList ids;
        for (const Rule& r : store.state().rules)
            ids << r.id;
        for (const Template& t : store.state().templates)
            ids << t.id;
        QCOMPARE(ids, stored + QStringList{expected});
    }

    void identifierSuffixIsDrawnFromThreeDigits()
    {
        // The scripted source clamps to the range asked for, so out-of-range scripts show its ends.
        ManualClock clock;
        TemporaryDataHome home;
        // 5 is raised to 100 and 5000 lowered to 999, so the two saves give tpl1-100 and tpl2-999.
        ScriptedRandom random({5, 5000});
        StoreTestHarness store(AppState::empty());

        store.saveTemplate(templ(QString(), QStringLiteral("a")));
        store.saveTemplate(templ(QString(), QStringLiteral("b")));

        QCOMPARE(store.state().templates.at(0).id, QStringLiteral("tpl1-100"));
        QCOMPARE(store.state().templates.at(1).id, QStringLiteral("tpl2-999"));
    }

    void switchingARuleFromTheListShowsTheToastEachTime()
    {
        ManualClock clock;
        TemporaryDataHome home;
        AppState state = AppState::empty();
        state.rules = {rule("r1-100", "цена")};
        StoreTestHarness store(state);

        // The stored rule starts enabled, so the first flip must leave it off and the second on.
        for (bool expected : {false, true}) {
            Rule flipped = store.state().rules.at(0);
            flipped.enabled = !flipped.enabled;
            store.saveRule(flipped);
            QCOMPARE(store.state().rules.size(), 1);
            QCOMPARE(store.state().rules.at(0).enabled, expected);
            QCOMPARE(store.toast(), std::optional<QString>(QStringLiteral("Правило автоответчика сохранено")));
            // Let the first toast expire; otherwise the check in the second pass could be met by a
            // toast left over from the first.
            clock.advance(3s);
            QVERIFY(!store.toast());
        }
    }
};

// The test class is defined in a .cpp file, so its moc output has to be included after the class
// for Q_OBJECT to link.
QTEST_GUILESS_MAIN(TestEditorActions)
#include "TestEditorActions.moc"
