// The stateless page helpers: text extraction, prices, entity tables, the form encoding, the JSON
// number reader, key cleaning, dialog colours, and the linear page splitter against the regular
// expressions it replaces.
#include "marketplace/ColorFor.h"
#include "marketplace/FunPayClient.h"
#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/HTML.h"
#include "marketplace/PageScan.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestHtml : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clean_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("br and entity") << "<div>Привет,<br/>мир &amp; всё</div>" << "Привет, мир & всё";
        QTest::newRow("runs of blanks and nbsp") << "  a \n\t b&nbsp;&nbsp;c\u00A0 " << "a b c";
        QTest::newRow("double escaped decodes twice") << "&amp;lt;b&amp;gt;" << "<b>";
        QTest::newRow("nested tags") << "<span><b>1 500</b> <i>₽</i></span>" << "1 500 ₽";
        QTest::newRow("image marker") << "see<img src=\"x.png\">here" << "see \U0001F5BC here";
        QTest::newRow("quotes and dashes") << "&laquo;Ключ&raquo; &mdash; &#8381;" << "«Ключ» — ₽";
        QTest::newRow("empty") << "" << "";
    }

    void clean()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(HTML::clean(html), expected);
    }

    void stripTagsKeepsLines_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paragraph end and br") << "<p>один</p>два<BR>три" << "один\nдва\nтри";
        QTest::newRow("div end") << "<div>a</div><div>b</div>" << "a\nb";
        QTest::newRow("image between words") << "a<img src=1>b" << "a \U0001F5BC b";
        QTest::newRow("trimmed") << "\n <p>x</p>\n" << "x";
    }

    void stripTagsKeepsLines()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(HTML::stripTags(html), expected);
    }

    void number_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("space and comma and rouble") << "1 234,50 ₽" << std::optional<double>(1234.5);
        QTest::newRow("no-break space") << "1\u00A0234,50\u00A0₽" << std::optional<double>(1234.5);
        QTest::newRow("dollar") << "$12" << std::optional<double>(12);
        QTest::newRow("word after") << "12 руб." << std::optional<double>();
        QTest::newRow("comma thousands") << "1,234.50" << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("euro") << "12 €" << std::optional<double>();
        QTest::newRow("exponent and sign") << "-1.5e2" << std::optional<double>(-150);
        QTest::newRow("leading point") << ".5" << std::optional<double>(0.5);
        QTest::newRow("infinity words") << "inf" << std::optional<double>();
        QTest::newRow("hex float") << "0x1p3" << std::optional<double>();
    }

    void number()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, expected);
        QCOMPARE(HTML::number(text), expected);
    }

    void attr_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("first of two") << "<a data-id=\"1\"><b data-id=\"2\">" << "data-id" << std::optional<QString>("1");
        QTest::newRow("single quotes") << "<a data-id='1'>" << "data-id" << std::optional<QString>();
        QTest::newRow("name case") << "<a DATA-ID=\"7\">" << "data-id" << std::optional<QString>("7");
        QTest::newRow("word boundary") << "<a xdata-id=\"7\">" << "data-id" << std::optional<QString>();
        QTest::newRow("blanks around equals") << "<a title = \"x y\">" << "title" << std::optional<QString>("x y");
        QTest::newRow("raw, not decoded") << "<a title=\"a&amp;b\">" << "title" << std::optional<QString>("a&amp;b");
        QTest::newRow("metacharacters in name taken literally") << "<a fieldsXaY=\"w\" fields[a]=\"v\">" << "fields[a]"
                                                              << std::optional<QString>("v");
        QTest::newRow("empty value") << "<a title=\"\">" << "title" << std::optional<QString>("");
    }

    void attr()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(HTML::attr(text, name), expected);
    }

    void allGivesEveryGroup()
    {
        const auto rows = HTML::all(QStringLiteral("a1 b2 C3"), QStringLiteral("([a-c])(\\d)(x)?"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[2], (QStringList{"C3", "C", "3", ""}));
        QVERIFY(HTML::all(QStringLiteral("abc"), QStringLiteral("(unclosed")).isEmpty());
    }

    void firstMatchIsCaseSensitive()
    {
        QCOMPARE(FunPayClient::firstMatch(QStringLiteral("<div class=\"User-Link-Name\">x</div>"),
                     QStringLiteral("class=\"[^\"]*user-link-name[^\"]*\"[^>]*>\\s*([^<]+)")),
            std::optional<QString>());
        QCOMPARE(FunPayClient::firstMatch(QStringLiteral("a\nb"), QStringLiteral("a(.)b")), std::optional<QString>("\n"));
        QCOMPARE(FunPayClient::firstMatch(QStringLiteral("abc"), QStringLiteral("b")), std::optional<QString>());
    }

    void decodeEntitiesKnowsOnlyTheBasicEight()
    {
        QCOMPARE(FunPayClient::decodeEntities(QStringLiteral("&quot;&#34;&#39;&apos;&lt;&gt;&nbsp;&amp;&laquo;&#8381;")),
            QStringLiteral("\"\"''<> &&laquo;&#8381;"));
    }

    void appData_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<qint64>("userId");  // -1: no app data
        QTest::newRow("escaped json") << "<body data-app-data=\"{&quot;userId&quot;:42}\">" << qint64(42);
        QTest::newRow("missing") << "<body>" << qint64(-1);
        QTest::newRow("not an object") << "<body data-app-data=\"[1]\">" << qint64(-1);
        QTest::newRow("broken json") << "<body data-app-data=\"{&quot;userId\">" << qint64(-1);
        QTest::newRow("attribute name case counts") << "<body DATA-APP-DATA=\"{}\">" << qint64(-1);
    }

    void appData()
    {
        QFETCH(QString, page);
        QFETCH(qint64, userId);
        const auto app = FunPayClient::appData(page);
        QCOMPARE(app.has_value(), userId >= 0);
        if (app)
            QCOMPARE(app->value(QStringLiteral("userId")).toInteger(), userId);
    }

    void encode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("letters of any script stay") << "fields[summary][ru]" << "Ключ Steam-1_a.b~"
                                                    << "fields%5Bsummary%5D%5Bru%5D=Ключ%20Steam-1_a.b~";
        QTest::newRow("reserved characters") << "q" << "a&b=c+d/e?f#g" << "q=a%26b%3Dc%2Bd%2Fe%3Ff%23g";
        QTest::newRow("quotes and line feed") << "x" << "\"hi\"\n" << "x=%22hi%22%0A";
        QTest::newRow("emoji as utf-8 bytes") << "e" << "🙂" << "e=%F0%9F%99%82";
        QTest::newRow("combining mark kept") << "m" << "й" << "m=й";
        QTest::newRow("empty value") << "active" << "" << "active=";
    }

    void encode()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(FunPayLiveAPI::encode({{name, value}}), expected);
    }

    void encodeJoinsPairsInOrder()
    {
        QCOMPARE(FunPayLiveAPI::encode({{"b", "2"}, {"a", "1"}, {"b", "3"}}), QStringLiteral("b=2&a=1&b=3"));
        QCOMPARE(FunPayLiveAPI::encode({}), QString());
    }

    void intValue_data()
    {
        QTest::addColumn<QByteArray>("json");  // the member "v" of an object; empty: missing
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("number") << QByteArray("42") << std::optional<qint64>(42);
        QTest::newRow("text") << QByteArray("\"42\"") << std::optional<qint64>(42);
        QTest::newRow("signed text") << QByteArray("\"-7\"") << std::optional<qint64>(-7);
        QTest::newRow("leading blank") << QByteArray("\" 42\"") << std::optional<qint64>();
        QTest::newRow("decimal text") << QByteArray("\"4.2\"") << std::optional<qint64>();
        QTest::newRow("fraction cut toward zero") << QByteArray("-4.9") << std::optional<qint64>(-4);
        QTest::newRow("true") << QByteArray("true") << std::optional<qint64>(1);
        QTest::newRow("false") << QByteArray("false") << std::optional<qint64>(0);
        QTest::newRow("null") << QByteArray("null") << std::optional<qint64>();
        QTest::newRow("object") << QByteArray("{}") << std::optional<qint64>();
        QTest::newRow("missing") << QByteArray() << std::optional<qint64>();
        QTest::newRow("largest") << QByteArray("9223372036854775807") << std::optional<qint64>(9223372036854775807LL);
        QTest::newRow("text beyond 64 bits") << QByteArray("\"9223372036854775808\"") << std::optional<qint64>();
        QTest::newRow("number beyond 64 bits") << QByteArray("1e30") << std::optional<qint64>();
        QTest::newRow("text with a plus sign") << QByteArray("\"+5\"") << std::optional<qint64>(5);
        QTest::newRow("text with leading zeros") << QByteArray("\"-007\"") << std::optional<qint64>(-7);
        QTest::newRow("text ending in a line feed") << QByteArray("\"42\\n\"") << std::optional<qint64>(42);
        QTest::newRow("text ending in two line feeds") << QByteArray("\"42\\n\\n\"") << std::optional<qint64>();
        QTest::newRow("text ending in a return") << QByteArray("\"42\\r\"") << std::optional<qint64>();
        QTest::newRow("line feed first") << QByteArray("\"\\n42\"") << std::optional<qint64>();
        QTest::newRow("line feed alone") << QByteArray("\"\\n\"") << std::optional<qint64>();
        QTest::newRow("sign alone") << QByteArray("\"-\"") << std::optional<qint64>();
        QTest::newRow("sign and line feed") << QByteArray("\"+\\n\"") << std::optional<qint64>();
        QTest::newRow("two signs") << QByteArray("\"+-4\"") << std::optional<qint64>();
        QTest::newRow("empty text") << QByteArray("\"\"") << std::optional<qint64>();
        QTest::newRow("blank inside") << QByteArray("\"4 2\"") << std::optional<qint64>();
        QTest::newRow("digits of another script") << QByteArray("\"\\u0664\\u0662\"") << std::optional<qint64>();
        QTest::newRow("smallest as text")
            << QByteArray("\"-9223372036854775808\"") << std::optional<qint64>(std::numeric_limits<qint64>::min());
    }

    void intValue()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<qint64>, expected);
        std::optional<QJsonValue> value;
        if (!json.isEmpty())
            value = QJsonDocument::fromJson("{\"v\":" + json + "}").object().value(QStringLiteral("v"));
        QCOMPARE(FunPayLiveAPI::intValue(value), expected);
    }

    void checkResponse_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("no response") << QByteArray("{}") << "";
        QTest::newRow("response not an object") << QByteArray(R"({"response":false})") << "";
        QTest::newRow("no error member") << QByteArray(R"({"response":{}})") << "";
        QTest::newRow("null") << QByteArray(R"({"response":{"error":null}})") << "";
        QTest::newRow("empty text") << QByteArray(R"({"response":{"error":""}})") << "";
        QTest::newRow("zero") << QByteArray(R"({"response":{"error":0}})") << "";
        QTest::newRow("false") << QByteArray(R"({"response":{"error":false}})") << "";
        QTest::newRow("text NULL") << QByteArray(R"({"response":{"error":"NULL"}})") << "";
        QTest::newRow("text False") << QByteArray(R"({"response":{"error":"False"}})") << "";
        QTest::newRow("message") << QByteArray(R"({"response":{"error":"Сообщение не отправлено."}})")
                                 << "Не удалось разобрать ответ FunPay: Сообщение не отправлено.";
        QTest::newRow("one") << QByteArray(R"({"response":{"error":1}})") << "Не удалось разобрать ответ FunPay: 1";
        QTest::newRow("true") << QByteArray(R"({"response":{"error":true}})") << "Не удалось разобрать ответ FunPay: 1";
    }

    void checkResponse()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        QString got;
        try {
            FunPayLiveAPI::checkResponse(QJsonDocument::fromJson(answer).object());
        } catch (const FunPayError& e) {
            got = e.description();
        }
        QCOMPARE(got, error);
    }

    void cleanKey_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cookie header line") << "Cookie: golden_key=abc123XYZ; PHPSESSID=zzz; cookie_prefs=1" << "abc123XYZ";
        QTest::newRow("json pair") << "{\"golden_key\": \"k9k9\"}" << "k9k9";
        QTest::newRow("double quoted bare") << "  \"abc\"; " << "abc";
        QTest::newRow("single quoted bare") << "'abc'" << "abc";
        QTest::newRow("bare with punctuation kept") << "ab-cd.ef" << "ab-cd.ef";
        QTest::newRow("named value cut at punctuation") << "golden_key=ab-cd.ef" << "ab";
        QTest::newRow("name in capitals") << "GOLDEN_KEY: Zz1" << "Zz1";
        QTest::newRow("blank") << "  \n " << "";
        QTest::newRow("only quotes") << "\"\"" << "";
    }

    void cleanKey()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QCOMPARE(FunPayLiveAPI::cleanKey(pasted), expected);
    }

    void dialogColour_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("colour");
        // djb2 by hand: "" -> 5381 % 7 = 5; "1" -> 5381*33+49 = 177622 % 7 = 4; "a" -> 177670 % 7 = 3.
        QTest::newRow("empty") << "" << "#7C6CF0";
        QTest::newRow("one") << "1" << "#E8618C";
        QTest::newRow("a") << "a" << "#F5A623";
        QTest::newRow("long wraps without trouble") << QString(400, u'я') << ColorFor::node(QString(400, u'я'));
    }

    void dialogColour()
    {
        QFETCH(QString, node);
        QFETCH(QString, colour);
        QCOMPARE(ColorFor::node(node), colour);
    }

    // The linear splitter must find exactly what the readers' patterns find, on pages built from
    // the pieces that make a splitter go wrong: nested and unclosed tags, several class
    // attributes, values with '>' inside, upper-case tags, neighbours like <abbr>.
    void pageScanMatchesThePatterns()
    {
        const QStringList pieces = {"<a ", "<A ", "<abbr ", "<a>", "class=\"", "CLASS=\"", "tc-item", "contact-item",
            "x", "\"", ">", "</a>", "</A>", " ", "\n", "id=1", "tc-item info", "</a", "<", "data-x=\">\""};
        const QRegularExpression classPattern(
            QStringLiteral("<a\\b[^>]*class=\"[^\"]*tc-item[^\"]*\"[^>]*>[\\s\\S]*?</a>"), HTML::defaultOptions());
        const QRegularExpression tagPattern(QStringLiteral("<a\\b[^>]*tc-item[^>]*>[\\s\\S]*?</a>"), HTML::defaultOptions());
        QRandomGenerator random(20240512);
        for (int round = 0; round < 4000; ++round) {
            QString page;
            const int count = 1 + random.bounded(24);
            for (int i = 0; i < count; ++i)
                page += pieces[random.bounded(int(pieces.size()))];
            QList<PageScan::Span> expectedClass, expectedTag;
            for (auto it = classPattern.globalMatch(page); it.hasNext();) {
                const auto m = it.next();
                expectedClass.append({m.capturedStart(0), m.capturedEnd(0)});
            }
            for (auto it = tagPattern.globalMatch(page); it.hasNext();) {
                const auto m = it.next();
                expectedTag.append({m.capturedStart(0), m.capturedEnd(0)});
            }
            QVERIFY2(PageScan::classBlocks(page, u"a", u"tc-item", u"</a>") == expectedClass, qPrintable(page));
            QVERIFY2(PageScan::tagBlocks(page, u"a", u"tc-item", u"</a>") == expectedTag, qPrintable(page));
        }
    }

    void pageScanFindsTheSameSectionsAndHeadings()
    {
        const QStringList pieces = {"<div ", "<DIV ", "<divx ", "class=\"", "offer-list-title-container", "game-title",
            "\"", ">", "<h3>", "<h3 class=\"t\">", "<a ", "href=\"/lots/12/\"", "href=\"https://x/chips/7/\"",
            "href=\"/lots/x/\"", "data-id=\"5\"", "data-id=\"66\"", "</a>", "Игра", " ", "<"};
        const QRegularExpression sectionPattern(
            QStringLiteral("<div\\b[^>]*class=\"[^\"]*offer-list-title-container[^\"]*\"[^>]*>[\\s\\S]*?<h3[^>]*>[\\s\\S]*?<a\\b[^>]*href=\"[^\"]*/(?:lots|chips)/(\\d+)/\"[^>]*>([\\s\\S]*?)</a>"),
            HTML::defaultOptions());
        const QRegularExpression headingPattern(
            QStringLiteral("<div\\b[^>]*class=\"[^\"]*game-title[^\"]*\"[^>]*data-id=\"(\\d+)\""), HTML::defaultOptions());
        QRandomGenerator random(7401337);
        for (int round = 0; round < 4000; ++round) {
            QString page;
            const int count = 1 + random.bounded(22);
            for (int i = 0; i < count; ++i)
                page += pieces[random.bounded(int(pieces.size()))];
            QStringList expected, got;
            for (auto it = sectionPattern.globalMatch(page); it.hasNext();) {
                const auto m = it.next();
                expected.append(QStringLiteral("%1-%2:%3:%4").arg(m.capturedStart(0)).arg(m.capturedEnd(0)).arg(m.captured(1), m.captured(2)));
            }
            for (const auto& s : PageScan::sections(page))
                got.append(QStringLiteral("%1-%2:%3:%4").arg(s.span.start).arg(s.span.end).arg(s.node, s.titleHtml));
            QVERIFY2(got == expected, qPrintable(page + "\n" + expected.join(',') + "\n" + got.join(',')));

            expected.clear();
            got.clear();
            for (auto it = headingPattern.globalMatch(page); it.hasNext();) {
                const auto m = it.next();
                expected.append(QStringLiteral("%1:%2").arg(m.capturedStart(0)).arg(m.captured(1)));
            }
            for (const auto& h : PageScan::gameHeadings(page))
                got.append(QStringLiteral("%1:%2").arg(h.position).arg(h.gameId));
            QVERIFY2(got == expected, qPrintable(page + "\n" + expected.join(',') + "\n" + got.join(',')));
        }
    }

    // The element scans of the item readers, the form's control scans and the tag stripper must
    // give what the patterns they replace give, on pages made of the pieces that trip them up.
    void elementScansMatchThePatterns()
    {
        const QStringList pieces = {"<div ",    "<DIV ",      "<div>",           "<divx",        "class=\"",
                                    "CLASS=\"", "tc-price",   "chat-msg-date",   "order-desc",   "x",
                                    "\"",       ">",          "</div>",          "</DIV>",       "</a>",
                                    "</",       " ",          "data-s=\"12.5\"", "DATA-S=\"7\"", "data-s=\"\"",
                                    "<",        "title=\"t\""};
        const auto rx = [](const char* pattern) {
            return QRegularExpression(QString::fromUtf8(pattern), HTML::defaultOptions());
        };
        const QRegularExpression content = rx("class=\"[^\"]*tc-price[^\"]*\"[^>]*>([\\s\\S]*?)</");
        const QRegularExpression contentDiv = rx("class=\"[^\"]*tc-price[^\"]*\"[^>]*>([\\s\\S]*?)</div>");
        const QRegularExpression innerDiv =
            rx("class=\"[^\"]*order-desc[^\"]*\"[^>]*>[\\s\\S]*?<div[^>]*>([\\s\\S]*?)</div>");
        const QRegularExpression number = rx("class=\"[^\"]*tc-price[^\"]*\"[^>]*data-s=\"([0-9.]+)\"");
        const QRegularExpression dateTag = rx("<div[^>]*class=\"[^\"]*chat-msg-date[^\"]*\"[^>]*>");
        const auto group = [](const QRegularExpression& re, const QString& page) -> std::optional<QString> {
            const auto m = re.match(page);
            return m.hasMatch() ? std::optional<QString>(m.captured(1)) : std::nullopt;
        };
        const auto text = [](std::optional<QStringView> v) {
            return v ? std::optional<QString>(v->toString()) : std::nullopt;
        };
        QRandomGenerator random(3141592);
        for (int round = 0; round < 6000; ++round) {
            QString page;
            const int count = 1 + random.bounded(22);
            for (int i = 0; i < count; ++i)
                page += pieces[random.bounded(int(pieces.size()))];
            const QByteArray whereBytes = page.toUtf8();
            const char* where = whereBytes.constData();
            QVERIFY2(text(PageScan::classContent(page, u"tc-price", u"</")) == group(content, page), where);
            QVERIFY2(text(PageScan::classContent(page, u"tc-price", u"</div>")) == group(contentDiv, page), where);
            QVERIFY2(text(PageScan::classInnerDiv(page, u"order-desc")) == group(innerDiv, page), where);
            QVERIFY2(text(PageScan::classNumberAttr(page, u"tc-price", u"data-s")) == group(number, page), where);
            const auto m = dateTag.match(page);
            const auto tag = PageScan::tagWithClass(page, u"div", u"chat-msg-date");
            QVERIFY2(tag.has_value() == m.hasMatch(), where);
            if (tag)
                QVERIFY2(*tag == (PageScan::Span{m.capturedStart(0), m.capturedEnd(0)}), where);
        }
    }

    void headerTextScansMatchThePatterns()
    {
        const QStringList pieces = {"<span ",
                                    "class=\"",
                                    "CLASS=\"",
                                    "user-link-name",
                                    "USER-LINK-NAME",
                                    "badge-balance",
                                    "balances-value",
                                    "rating-mini-count",
                                    "\"",
                                    ">",
                                    "<",
                                    " ",
                                    "\t",
                                    "\u00A0",
                                    "\n",
                                    "x",
                                    "5 ₽",
                                    "</span>"};
        const QRegularExpression name(QStringLiteral("class=\"[^\"]*user-link-name[^\"]*\"[^>]*>\\s*([^<]+)"),
                                      QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression balance(
            QStringLiteral("class=\"[^\"]*(?:badge-balance|balances-value)[^\"]*\"[^>]*>\\s*([^<]+)"),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression rating(QStringLiteral("class=\"[^\"]*rating-mini-count[^\"]*\"[^>]*>\\s*([^<]+)"),
                                        HTML::defaultOptions());
        const auto group = [](const QRegularExpression& re, const QString& page) -> std::optional<QString> {
            const auto m = re.match(page);
            return m.hasMatch() ? std::optional<QString>(m.captured(1)) : std::nullopt;
        };
        const auto text = [](std::optional<QStringView> v) {
            return v ? std::optional<QString>(v->toString()) : std::nullopt;
        };
        QRandomGenerator random(5772156);
        for (int round = 0; round < 6000; ++round) {
            QString page;
            const int count = 1 + random.bounded(20);
            for (int i = 0; i < count; ++i)
                page += pieces[random.bounded(int(pieces.size()))];
            const QByteArray whereBytes = page.toUtf8();
            const char* where = whereBytes.constData();
            QVERIFY2(text(PageScan::classText(page, {"user-link-name"}, Qt::CaseSensitive, false)) == group(name, page),
                     where);
            QVERIFY2(text(PageScan::classText(page, {"badge-balance", "balances-value"}, Qt::CaseSensitive, false)) ==
                         group(balance, page),
                     where);
            QVERIFY2(text(PageScan::classText(page, {"rating-mini-count"}, Qt::CaseInsensitive, true)) ==
                         group(rating, page),
                     where);
        }
    }

    void controlScansMatchThePatterns()
    {
        const QStringList pieces = {"<textarea", "<TEXTAREA", "<textareax", " ",           "name=\"",
                                    "n",         "\"",        ">",          "</textarea>", "</TEXTAREA>",
                                    "<",         "value=\"",  "a>b",        "\n",          "</textarea"};
        const QRegularExpression textarea(
            QStringLiteral("<textarea\\b[^>]*name=\"([^\"]+)\"[^>]*>([\\s\\S]*?)</textarea>"), HTML::defaultOptions());
        QRandomGenerator random(2718281);
        for (int round = 0; round < 6000; ++round) {
            QString page;
            const int count = 1 + random.bounded(22);
            for (int i = 0; i < count; ++i)
                page += pieces[random.bounded(int(pieces.size()))];
            QStringList expected, got;
            for (auto it = textarea.globalMatch(page); it.hasNext();) {
                const auto m = it.next();
                expected.append(QStringLiteral("%1-%2:%3:%4")
                                    .arg(m.capturedStart(0))
                                    .arg(m.capturedEnd(0))
                                    .arg(m.captured(1), m.captured(2)));
            }
            for (const auto& m : PageScan::tagMatches(page, u"textarea", textarea, u"</textarea>"))
                got.append(QStringLiteral("%1-%2:%3:%4")
                               .arg(m.capturedStart(0))
                               .arg(m.capturedEnd(0))
                               .arg(m.captured(1), m.captured(2)));
            QVERIFY2(got == expected, qPrintable(page + "\n" + expected.join(',') + "\n" + got.join(',')));
        }
    }

    void stripTagsMatchesThePatterns()
    {
        const QStringList pieces = {"<img", "<IMG", "<",     ">", "<>",        "x",
                                    "<b>",  "</p>", "<br/>", " ", "src=\"a\"", "&amp;"};
        QRandomGenerator random(1618033);
        for (int round = 0; round < 6000; ++round) {
            QString page;
            const int count = 1 + random.bounded(16);
            for (int i = 0; i < count; ++i)
                page += pieces[random.bounded(int(pieces.size()))];
            QString expected = page;
            expected.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), HTML::defaultOptions()),
                             QStringLiteral("\n"));
            expected.replace(QRegularExpression(QStringLiteral("<img[^>]*>"), HTML::defaultOptions()),
                             QStringLiteral(" \U0001F5BC "));
            expected.replace(QRegularExpression(QStringLiteral("</(p|div)>"), HTML::defaultOptions()),
                             QStringLiteral("\n"));
            expected.remove(QRegularExpression(QStringLiteral("<[^>]+>"), HTML::defaultOptions()));
            expected = HTML::decode(expected).trimmed();
            QVERIFY2(HTML::stripTags(page) == expected, qPrintable(page));
        }
    }

    void decodeReferences_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("attribute");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("numeric apostrophe with zeros") << "it&#039;s" << true << "it's";
        QTest::newRow("hexadecimal") << "&#x27;&#X41;" << true << "'A";
        QTest::newRow("named beyond the display table") << "a&hellip;b&copy;&euro;" << true << "a…b©€";
        QTest::newRow("astral") << "&#128293;&#x1F525;" << false << "\U0001F525\U0001F525";
        QTest::newRow("windows-1252 range") << "&#150;&#128;" << false << "–€";
        QTest::newRow("zero, surrogate, too large") << "&#0;&#xD800;&#99999999999;" << false << "\uFFFD\uFFFD\uFFFD";
        QTest::newRow("without semicolon") << "&#39x &amp &lt" << false << "'x & <";
        QTest::newRow("legacy name before a letter in text") << "&notit;" << false << "¬it;";
        QTest::newRow("legacy name before a letter in an attribute")
            << "?a=1&copy=2&notit" << true << "?a=1&copy=2&notit";
        QTest::newRow("unknown names stay") << "&bogus; & &; &#; &#x;" << true << "&bogus; & &; &#; &#x;";
        QTest::newRow("double escaped once") << "&amp;lt;" << true << "&lt;";
        QTest::newRow("longest name wins") << "&notin;" << false << "∉";
        QTest::newRow("two-character result") << "&NotEqualTilde;" << false << "\u2242\u0338";
    }

    void decodeReferences()
    {
        QFETCH(QString, raw);
        QFETCH(bool, attribute);
        QFETCH(QString, decoded);
        QCOMPARE(HTML::decodeReferences(raw, attribute ? HTML::RefContext::Attribute : HTML::RefContext::Text),
                 decoded);
    }

    void tagHasAttribute_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("selected");
        QTest::newRow("before the value") << "<option selected value=\"a\">" << true;
        QTest::newRow("after the value") << "<option value=\"a\" selected>" << true;
        QTest::newRow("with a value of its own") << "<option value=\"a\" selected=\"selected\">" << true;
        QTest::newRow("upper case, slash") << "<OPTION VALUE=a SELECTED/>" << true;
        QTest::newRow("only inside a value") << "<option value=\"selected\">" << false;
        QTest::newRow("inside an unquoted value") << "<option data-x=selected value=b>" << false;
        QTest::newRow("a longer name") << "<option data-selected value=\"a\">" << false;
        QTest::newRow("none") << "<option value=\"a\">" << false;
    }

    void tagHasAttribute()
    {
        QFETCH(QString, tag);
        QFETCH(bool, selected);
        QCOMPARE(HTML::tagHasAttribute(tag, u"selected"), selected);
    }

    void pageScanFindsTheSameForm_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("editor form") << "<form class=\"form-offer-editor\"><input></form>";
        QTest::newRow("second form is the editor") << "<form id=a></form><form class=\"x form-offer-editor\">y</form>";
        QTest::newRow("needle after the tag ends") << "<form class=x>form-offer-editor</form>";
        QTest::newRow("unclosed") << "<form class=\"form-offer-editor\">";
        QTest::newRow("node form") << "<form method=post><input name=\"node_id\" value=\"1\"></form>";
        QTest::newRow("node form nested starts") << "<form a><form b><input name=\"node_id\"></form>";
        QTest::newRow("formx is not a form") << "<formx class=\"form-offer-editor\"></form>";
    }

    void pageScanFindsTheSameForm()
    {
        QFETCH(QString, page);
        const QRegularExpression editor(QStringLiteral("<form\\b[^>]*form-offer-editor[\\s\\S]*?</form>"), HTML::defaultOptions());
        const QRegularExpression node(QStringLiteral("<form\\b[\\s\\S]*?name=\"node_id\"[\\s\\S]*?</form>"), HTML::defaultOptions());
        const auto compare = [&](const QRegularExpression& re, std::optional<PageScan::Span> got) {
            const auto m = re.match(page);
            QCOMPARE(got.has_value(), m.hasMatch());
            if (got)
                QCOMPARE(*got, (PageScan::Span{m.capturedStart(0), m.capturedEnd(0)}));
        };
        compare(editor, PageScan::offerEditorForm(page));
        compare(node, PageScan::nodeForm(page));
    }
};

QTEST_GUILESS_MAIN(TestHtml)
#include "TestHtml.moc"
