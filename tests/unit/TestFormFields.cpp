// Reading an offer's edit form, changing fields the way a browser would, and the body it posts.
#include "marketplace/FormFields.h"

#include <QTest>

namespace {

// A page with one case per line. The search form comes first as a decoy, the name "active" is used
// by both a hidden input and a checkbox, and the upper-case INPUT tag checks that case is ignored.
// The submit, button and file inputs and the two without a usable name must not turn into fields.
const QString kForm = QStringLiteral(
    "<html><body><form id=\"search\"><input name=\"q\"></form>\n"
    "<form action=\"/lots/offerSave\" method=\"post\" class=\"form-offer-editor\">\n"
    "<input type=\"hidden\" name=\"csrf_token\" value=\"\">\n"
    "<input type=\"hidden\" name=\"offer_id\" value=\"555\">\n"
    "<INPUT TYPE=\"Text\" name=\"fields[summary][ru]\" value=\"Ключ &amp; бонус &quot;VIP&quot;\">\n"
    "<input name=\"price\" value=\"149\">\n"
    "<input type=\"text\" name=\"amount\" value=\"0\">\n"
    "<input type=\"hidden\" name=\"active\" value=\"1\">\n"
    "<input type=\"checkbox\" name=\"active\">\n"
    "<input type=\"checkbox\" name=\"auto\" value=\"yes\" checked>\n"
    "<input type=\"checkbox\" name=\"bare\" checked>\n"
    "<input type=\"radio\" name=\"mode\" value=\"b\">\n"
    "<input type=\"submit\" name=\"save\" value=\"Сохранить\">\n"
    "<input type=\"button\" name=\"btn\" value=\"x\">\n"
    "<input type=\"file\" name=\"image\">\n"
    "<input value=\"no name\">\n"
    "<input name=\"\" value=\"empty name\">\n"
    "<input type=\"text\" name=\"query\" value=\"search\">\n"
    "<input type=\"hidden\" name=\"cc-option-12\" value=\"x\">\n"
    "<textarea name=\"fields[desc][ru]\" rows=\"3\">Строка 1\nСтрока &lt;2&gt;</textarea>\n"
    "<select name=\"fields[type]\"><option value=\"a\">Первый</option><option selected value=\"b\">Второй</option></select>\n"
    "<select name=\"fields[server]\"><option value=\"eu\">EU <b>West</b></option><option value=\"us\" selected>US</option></select>\n"
    "<select name=\"empty\"></select>\n"
    "</form></body></html>");

using Fields = QList<FormFields::Field>;

}  // namespace

class TestFormFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEveryControlInOrder()
    {
        const auto form = FormFields::fromHtml(kForm);
        QVERIFY(form);
        // Fields come in page order with entities decoded. A radio button counts as a "checkbox";
        // a box that is not checked has an empty value, and a checked one without a value
        // attribute has "on". A select with no recognised choice takes its first option, and one
        // with no options stays empty.
        const Fields expected = {
            {"csrf_token", "", "hidden", {}},
            {"offer_id", "555", "hidden", {}},
            {"fields[summary][ru]", "Ключ & бонус \"VIP\"", "input", {}},
            {"price", "149", "input", {}},
            {"amount", "0", "input", {}},
            {"active", "1", "hidden", {}},
            {"active", "", "checkbox", {}},
            {"auto", "yes", "checkbox", {}},
            {"bare", "on", "checkbox", {}},
            {"mode", "", "checkbox", {}},
            {"query", "search", "input", {}},
            {"cc-option-12", "x", "hidden", {}},
            {"fields[desc][ru]", "Строка 1\nСтрока <2>", "textarea", {}},
            // The selected pattern needs the word before the value attribute: "US" is not seen as chosen.
            {"fields[type]", "b", "select", {{"a", "Первый"}, {"b", "Второй"}}},
            {"fields[server]", "eu", "select", {{"eu", "EU West"}, {"us", "US"}}},
            {"empty", "", "select", {}},
        };
        // A size mismatch ends the test here, so the loop below cannot index past the end of the
        // parsed fields.
        QCOMPARE(form->fields().size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(form->fields()[i], expected[i]);
    }

    void whichForm_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("firstField");  // "-": no form
        QTest::newRow("editor class wins over an earlier form")
            << "<form><input name=\"node_id\" value=\"1\"></form><form class=\"form-offer-editor\"><input name=\"x\"></form>"
            << "x";
        QTest::newRow("falls back to a form with node_id")
            << "<form id=\"f\"><input name=\"node_id\" value=\"7\"></form>" << "node_id";
        QTest::newRow("no offer form") << "<form><input name=\"q\"></form>" << "-";
        // Without a closing form tag the editor form is not matched, so the result is no form at
        // all rather than a partial one.
        QTest::newRow("unclosed editor form") << "<form class=\"form-offer-editor\"><input name=\"x\">" << "-";
        QTest::newRow("empty page") << "" << "-";
    }

    void whichForm()
    {
        QFETCH(QString, page);
        QFETCH(QString, firstField);
        const auto form = FormFields::fromHtml(page);
        if (firstField == u"-") {
            QVERIFY(!form);
        } else {
            QVERIFY(form);
            // value(0) gives a default field when the list is empty, so a form without fields
            // fails the comparison instead of crashing.
            QCOMPARE(form->fields().value(0).name, firstField);
        }
    }

    void set_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("values");  // every field of that name after set()
        // Setting "active" to "on" reaches both fields of that name: the hidden one goes from "1"
        // to empty and the checkbox gets "on", so only one of them carries a value.
        QTest::newRow("checkbox on, hidden of the same name emptied") << "active" << "on" << QStringList{"", "on"};
        QTest::newRow("checkbox off") << "active" << "" << QStringList{"", ""};
        // The box has the value attribute "yes", yet turning it on stores "on"; neither the text
        // passed in nor the attribute is kept.
        QTest::newRow("checkbox any text means on") << "auto" << "1" << QStringList{"on"};
        QTest::newRow("plain input") << "price" << "99" << QStringList{"99"};
        // The text is not checked against the options: "zzz" is stored although the select offers
        // only "a" and "b".
        QTest::newRow("select takes any text") << "fields[type]" << "zzz" << QStringList{"zzz"};
        QTest::newRow("hidden with another text") << "offer_id" << "on2" << QStringList{"on2"};
        QTest::newRow("unknown name adds nothing") << "nothing" << "1" << QStringList{};
    }

    void set()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QStringList, values);
        auto form = FormFields::fromHtml(kForm);
        QVERIFY(form);
        const auto before = form->fields().size();
        form->set(name, value);
        // set() changes values only. An unknown name must not add a field, and clearing a box must
        // not remove one.
        QCOMPARE(form->fields().size(), before);
        QStringList got;
        // Gathers all the values in page order, because a name such as "active" belongs to more
        // than one field.
        for (const auto& f : form->fields()) {
            if (f.name == name)
                got.append(f.value);
        }
        QCOMPARE(got, values);
    }

    void encodedLeavesOutSearchAndHelpers()
    {
        auto form = FormFields::fromHtml(kForm);
        QVERIFY(form);
        form->set(QStringLiteral("csrf_token"), QStringLiteral("t0k"));
        // "query" and "cc-option-12" are among the parsed fields but stay out of the body. Boxes
        // that are off and the empty select are still sent, as "active=", "mode=" and "empty=".
        // Brackets, spaces and the line break are percent-encoded, a space as %20 and not as a
        // plus sign, while Cyrillic letters stay as they are.
        QCOMPARE(form->encoded(),
            QStringLiteral("csrf_token=t0k&offer_id=555&fields%5Bsummary%5D%5Bru%5D=Ключ%20%26%20бонус%20%22VIP%22"
                           "&price=149&amount=0&active=1&active=&auto=yes&bare=on&mode="
                           "&fields%5Bdesc%5D%5Bru%5D=Строка%201%0AСтрока%20%3C2%3E&fields%5Btype%5D=b"
                           "&fields%5Bserver%5D=eu&empty="));
    }
};

QTEST_GUILESS_MAIN(TestFormFields)
#include "TestFormFields.moc"
