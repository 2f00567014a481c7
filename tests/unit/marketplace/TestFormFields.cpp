// Reading an offer's edit form, changing fields the way a browser would, and the body it posts.
#include "marketplace/FormFields.h"

#include <QTest>

namespace {

// The first form has neither the editor class nor a node_id field, so its "q" must not turn up
// among the fields read. Three tests share this text: a control added, moved or renamed here also
// changes the list in readsEveryControlInOrder, and often the body in
// encodedLeavesOutSearchAndHelpers.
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
    "<input type=\"hidden\" name=\"note\" value=\"it&#039;s &hellip; &#x1F525; &euro;5\">\n"
    "<textarea name=\"fields[desc][ru]\" rows=\"3\">\r\nСтрока 1\r\nСтрока &lt;2&gt; &#039;ок&#039;</textarea>\n"
    "<select name=\"fields[type]\"><option value=\"a\">Первый</option><option selected "
    "value=\"b\">Второй</option></select>\n"
    "<select name=\"fields[server]\"><option value=\"eu\">EU <b>West</b></option><option value=\"us\" "
    "selected>US</option></select>\n"
    "<select name=\"empty\"></select>\n"
    "</form></body></html>");

using Fields = QList<FormFields::Field>;

}  // namespace

// The tests parse a form of their own before touching it, because set() changes the form in place.
// fromHtml() may give nothing, so the result is checked before it is dereferenced.
class TestFormFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Seventeen controls are expected. The submit, button and file inputs, the input without a
    // name and the one with an empty name are left out.
    void readsEveryControlInOrder()
    {
        const auto form = FormFields::fromHtml(kForm);
        QVERIFY(form);
        // A field is its name, value, kind and options. An unchecked box keeps its place with an
        // empty value, a checked one without a value attribute reads "on", and the radio button is
        // filed as "checkbox" too. The upper-case tag with type "Text" and the input without a
        // type both come out as "input".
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
            // Values as the browser holds them: every reference resolved, not only the display table's.
            {"note", "it's \u2026 \U0001F525 \u20AC5", "hidden", {}},
            // The one line break after the opening tag is not part of the value.
            {"fields[desc][ru]", "Строка 1\nСтрока <2> 'ок'", "textarea", {}},
            {"fields[type]", "b", "select", {{"a", "Первый"}, {"b", "Второй"}}},
            // "selected" after the value marks the choice just the same.
            {"fields[server]", "us", "select", {{"eu", "EU West"}, {"us", "US"}}},
            {"empty", "", "select", {}},
        };
        // The sizes go first: a failed QCOMPARE leaves the function, so the loop below cannot
        // index past a shorter list.
        QCOMPARE(form->fields().size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(form->fields()[i], expected[i]);
    }

    // The rows hold bare controls, since the test function puts the form tags around them. The
    // second column is the whole posted body, so a wrongly read name shows up as well as a wrong
    // value.
    void valuesAsABrowserSendsThem_data()
    {
        QTest::addColumn<QString>("controls");
        QTest::addColumn<QString>("body");
        QTest::newRow("selected written after the value")
            << "<select name=\"s\"><option value=\"1\">a</option><option value=\"2\" selected>b</option></select>"
            << "s=2";
        QTest::newRow("selected with a value of its own") << "<select name=\"s\"><option value=\"1\">a</option><option "
                                                             "selected=\"selected\" value=\"2\">b</option></select>"
                                                          << "s=2";
        // The word stands inside a quoted value and is no attribute. With no option marked, a
        // select sends its first one, hence s=1 and not s=selected.
        QTest::newRow("a value that only says selected")
            << "<select name=\"s\"><option value=\"1\">a</option><option value=\"selected\">b</option></select>"
            << "s=1";
        // The references are resolved first and the result is then percent-encoded: &#039; becomes
        // ' and %27, &amp; becomes & and %26. A raw & in the body would start a new field.
        QTest::newRow("option value with references")
            << "<select name=\"s\"><option value=\"a&#039;b&amp;c\" selected>x</option></select>"
            << "s=a%27b%26c";
        QTest::newRow("numeric apostrophe in an input") << "<input name=\"t\" value=\"Luna&#039;s\">"
                                                        << "t=Luna%27s";
        QTest::newRow("named reference outside the display table") << "<input name=\"t\" value=\"a&hellip;\">"
                                                                   << "t=a%E2%80%A6";
        QTest::newRow("reference in a name") << "<input name=\"f[a&amp;b]\" value=\"1\">"
                                             << "f%5Ba%26b%5D=1";
        // Two line breaks follow the tag. The first is dropped as the parser's, the second belongs
        // to the value and goes out as %0D%0A before the x.
        QTest::newRow("textarea: one leading line break dropped") << "<textarea name=\"d\">\n\nx</textarea>"
                                                                  << "d=%0D%0Ax";
        // A lone LF, a CR LF pair and a lone CR count as one break each, so three breaks give
        // three %0D%0A. Taking the pair as two would give four.
        QTest::newRow("textarea: lines go as CR LF") << "<textarea name=\"d\">a\nb\r\nc\rd</textarea>"
                                                     << "d=a%0D%0Ab%0D%0Ac%0D%0Ad";
        // &nbsp; is U+00A0, two bytes in UTF-8, hence %C2%A0. Ordinary spaces go as %20, not as a
        // plus sign.
        QTest::newRow("textarea: references") << "<textarea name=\"d\">&lt;b&gt; &#x27;q&#x27; &nbsp;</textarea>"
                                              << "d=%3Cb%3E%20%27q%27%20%C2%A0";
        // &copy resolves without a semicolon although a letter follows, leaving © (%C2%A9) and
        // "right".
        QTest::newRow("textarea: a legacy name before a letter is still a reference in text")
            << "<textarea name=\"d\">&copyright</textarea>"
            << "d=%C2%A9right";
        // In an attribute the same name followed by = is kept as written, otherwise the link's
        // second parameter would be lost. The & is then encoded as %26.
        QTest::newRow("attribute: a legacy name before = stays") << "<input name=\"u\" value=\"?a=1&copy=2\">"
                                                                 << "u=%3Fa%3D1%26copy%3D2";
    }

    void valuesAsABrowserSendsThem()
    {
        QFETCH(QString, controls);
        QFETCH(QString, body);
        const auto form = FormFields::fromHtml(QStringLiteral("<form class=\"form-offer-editor\">") + controls +
                                               QStringLiteral("</form>"));
        QVERIFY(form);
        QCOMPARE(form->encoded(), body);
    }

    // The choice has two steps: a form with the editor class, wherever it stands on the page, and
    // failing that a form with a node_id field. A form that is not closed does not count, even
    // with the right class.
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
            // value(0) gives an empty field when the list is empty, so a form read without fields
            // fails the comparison instead of reading out of range.
            QCOMPARE(form->fields().value(0).name, firstField);
        }
    }

    void set_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("values");  // every field of that name after set()
        // kForm has two fields named "active", a hidden one holding "1" and a checkbox. Setting
        // "on" reaches both: the hidden value is emptied and the box takes "on", listed here in
        // form order.
        QTest::newRow("checkbox on, hidden of the same name emptied") << "active" << "on" << QStringList{"", "on"};
        QTest::newRow("checkbox off") << "active" << "" << QStringList{"", ""};
        // The markup gives this box the value "yes", yet after set() with "1" it holds "on".
        QTest::newRow("checkbox any text means on") << "auto" << "1" << QStringList{"on"};
        QTest::newRow("plain input") << "price" << "99" << QStringList{"99"};
        // "zzz" is not among the options a and b; set() does not check the text against them.
        QTest::newRow("select takes any text") << "fields[type]" << "zzz" << QStringList{"zzz"};
        // "on2" merely begins like "on" and is stored whole, so the emptying seen in the first row
        // must not catch it.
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
        // set() changes values in place: neither a known nor an unknown name may alter the number
        // of fields.
        const auto before = form->fields().size();
        form->set(name, value);
        QCOMPARE(form->fields().size(), before);
        QStringList got;
        for (const auto& f : form->fields()) {
            if (f.name == name)
                got.append(f.value);
        }
        QCOMPARE(got, values);
    }

    // "query" and "cc-option-12" are listed by fields() but missing from the body, so the filter
    // sits in encoded() and not in the parsing. Unchecked boxes are not filtered: "active=" and
    // "mode=" go out empty.
    void encodedLeavesOutSearchAndHelpers()
    {
        auto form = FormFields::fromHtml(kForm);
        QVERIFY(form);
        // The page's token is empty. The value set here must appear at the token's own place,
        // first in the body, as the order of the form is kept.
        form->set(QStringLiteral("csrf_token"), QStringLiteral("t0k"));
        QCOMPARE(
            form->encoded(),
            QStringLiteral("csrf_token=t0k&offer_id=555&fields%5Bsummary%5D%5Bru%5D=Ключ%20%26%20бонус%20%22VIP%22"
                           "&price=149&amount=0&active=1&active=&auto=yes&bare=on&mode="
                           "&note=it%27s%20%E2%80%A6%20%F0%9F%94%A5%20%E2%82%AC5"
                           "&fields%5Bdesc%5D%5Bru%5D=Строка%201%0D%0AСтрока%20%3C2%3E%20%27ок%27&fields%5Btype%5D=b"
                           "&fields%5Bserver%5D=us&empty="));
    }
};

// No test needs a window, so a QCoreApplication is enough. The .moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestFormFields)
#include "TestFormFields.moc"
