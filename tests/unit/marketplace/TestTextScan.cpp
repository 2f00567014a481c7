// The hand-written scans the page readers use instead of Qt's case-folding searches and of
// regular expressions: each must answer exactly as the call it replaces, including on the
// characters where Unicode case and blank rules differ from ASCII ones.
#include "marketplace/HTML.h"
#include "marketplace/PageScan.h"
#include "marketplace/TextScan.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

// Checks string scans by running each one beside a slower reference on the same input and
// comparing the two answers: Qt's own case-insensitive search, a lowered copy of the text, a
// regular expression, or a table applied step by step. Input comes as named rows from the _data
// slots, as random texts glued together from chosen pieces, or as a sweep over the basic plane.
// The random rounds use fixed seeds, so a failing text comes back on the next run. Each slot
// builds its own input and shares no state with the others, so they can run in any order.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The entity table of the display texts applied entry by entry over the whole text.
QString decodedEntryByEntry(QString text)
{
    // The order matters: &amp; comes last, so an ampersand it produces can't start another entity
    // in the same call. "&amp;lt;" passes the &lt; row untouched and ends as "&lt;"; with &amp;
    // first it would go on to become "<".
    static const char16_t* const table[][2] = {
        {u"&quot;", u"\""},      {u"&#34;", u"\""},       {u"&#39;", u"'"},        {u"&apos;", u"'"},
        {u"&lt;", u"<"},         {u"&gt;", u">"},         {u"&nbsp;", u" "},       {u"&laquo;", u"«"},
        {u"&raquo;", u"»"},      {u"&mdash;", u"\u2014"}, {u"&ndash;", u"\u2013"}, {u"&#8377;", u"\u20B9"},
        {u"&#8381;", u"\u20BD"}, {u"&amp;", u"&"},
    };
    // Each replace is case-sensitive and doesn't read its own output again, so one call takes off
    // one level of escaping: "&amp;amp;amp;" becomes "&amp;amp;".
    for (const auto& row : table)
        text.replace(QString::fromUtf16(row[0]), QString::fromUtf16(row[1]));
    return text;
}

// Draws 1 to `most` pieces, repeats allowed, and joins them; `most` and the list must not be
// empty. Both the count and the picks come from the caller's generator, so adding a piece or an
// extra draw changes every later text of that seed.
QString randomText(QRandomGenerator& random, const QStringList& pieces, int most)
{
    QString text;
    const int count = 1 + random.bounded(most);
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(int(pieces.size()))];
    return text;
}

}  // namespace

// QtTest pairs a slot with its rows by name: X_data fills the table that the QFETCH calls in X
// read. Rename both together, and keep column names and types equal to what is fetched.
class TestTextScan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void indexOfCI_data()
    {
        // The rows carry no expected position, because the slot asks Qt for it. A new row
        // therefore needs only a text, a needle and a start.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("from");
        QTest::newRow("upper case") << "<DIV CLASS=\"x\">"
                                    << "class=\"" << 0;
        // U+017F folds to a plain s, so this matches at 5 although neither s is ASCII. A scan that
        // only folds A to Z would miss it.
        QTest::newRow("long s folds to s") << "<div cla\u017F\u017F=\"x\">"
                                           << "class=\"" << 0;
        QTest::newRow("Kelvin sign folds to k") << "contact-item \u212Aey"
                                                << "key" << 0;
        // U+0130 has no single-character fold to i, so the first word is passed over and the match
        // is at 5.
        QTest::newRow("dotted capital I is no i") << "un\u0130t unit"
                                                  << "unit" << 0;
        QTest::newRow("Cyrillic look-alike is no match") << "сlass=\""
                                                         << "class=\"" << 0;
        // The match at 0 lies before the start, so the answer is 3, counted from the start of the
        // text and not from `from`.
        QTest::newRow("from skips earlier") << "<a><a>"
                                            << "<A" << 1;
        QTest::newRow("needle at the very end") << "xxxx</A>"
                                                << "</a>" << 0;
        QTest::newRow("needle longer than the rest") << "</a"
                                                     << "</a>" << 0;
        // An empty needle matches where the search starts, here at 2. The next row starts at 4 in
        // a text of three characters, which gives -1.
        QTest::newRow("empty needle") << "abc"
                                      << "" << 2;
        QTest::newRow("past the end") << "abc"
                                      << "a" << 4;
        // Positions count UTF-16 units, so each emoji takes two: the closing tag is at 6, not 4.
        QTest::newRow("surrogate pairs around") << "\U0001F525<a\U0001F525</A>"
                                                << "</a>" << 0;
        QTest::newRow("match after a long prefix") << QString(40, u'x') + "TC-ITEM"
                                                   << "tc-item" << 3;
    }

    void indexOfCI()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(int, from);
        QCOMPARE(TextScan::indexOfCI(text, needle, from), QStringView(text).indexOf(needle, from, Qt::CaseInsensitive));
        // The row's start plays no part here. -1 begins at the last character, so the same rows
        // also check the backward search over the whole text.
        QCOMPARE(TextScan::lastIndexOfCI(text, needle), QStringView(text).lastIndexOf(needle, -1, Qt::CaseInsensitive));
    }

    // Long texts, so that the search runs through its blocks of sixteen starts: matches and near
    // misses at every offset from a block's start, the odd folds at both of the needle characters
    // the blocks test, needles whose first and last characters are the same, and every start.
    void indexOfCIAgreesOnLongTexts()
    {
        // "k" is a needle whose first and last character are one and the same, "xx" has two equal
        // ones, and in "sk" both characters have a fold outside ASCII.
        const QStringList needles = {"/lots/", "class=\"", "data-id=\"", "<div",         "game-title",
                                     "sk",     "k",        "</a>",       "tc-item info", "xx"};
        const QStringList pieces = {"/lots/",
                                    "/LOTS/",
                                    "/lot\u017F/",
                                    "/lot",
                                    "ots/",
                                    "</a></li>",
                                    "CLASS=\"",
                                    "cla\u017F\u017F=\"",
                                    "data-id=\"",
                                    "DATA-ID",
                                    "<DIV",
                                    "<di",
                                    "game-title",
                                    "GAME-TITL",
                                    "\u212A",
                                    "S",
                                    "\u017F",
                                    "k",
                                    "x",
                                    " ",
                                    "\"",
                                    "<",
                                    "/",
                                    "\U0001F525",
                                    "\u0130",
                                    "tc-item info",
                                    "TC-ITEM\u00A0INFO",
                                    QString(QChar(char16_t(0xD800)))};
        QRandomGenerator random(160416);
        for (int round = 0; round < 3000; ++round) {
            // The 0 to 16 leading dots shift everything after them against the blocks of sixteen.
            // No needle contains a dot, so the padding itself never matches.
            const QString text = QString(random.bounded(17), u'.') + randomText(random, pieces, 40);
            const QString& needle = needles[random.bounded(int(needles.size()))];
            // Starts advance by a random 1 to 6. The bound lets `from` equal the text size, where
            // no character is left and the answer must be -1.
            for (qsizetype from = 0; from <= text.size(); from += 1 + random.bounded(6)) {
                const qsizetype expected = QStringView(text).indexOf(needle, from, Qt::CaseInsensitive);
                if (TextScan::indexOfCI(text, needle, from) != expected)
                    QFAIL(qPrintable(QStringLiteral("%1 from %2 in %3").arg(needle).arg(from).arg(text)));
            }
        }
    }

    void isValidUtf16_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // One character outside the basic plane is two units, the high half 0xD83D and then the
        // low half 0xDD25. The rows below use the halves singly to break that order.
        const QString pair = QStringLiteral("\U0001F525");
        const QString high(QChar(char16_t(0xD83D)));
        const QString low(QChar(char16_t(0xDD25)));
        QTest::newRow("plain") << QString(40, u'x') << true;
        // The first pair takes units 7 and 8, so it straddles a boundary of eight; the last two
        // pairs follow each other directly.
        QTest::newRow("pairs in and across blocks")
            << QString(7, u'x') + pair + QString(13, u'x') + pair + pair << true;
        // The high half is the last unit, so the check has to reject it without a next unit to
        // look at.
        QTest::newRow("lone high at the end") << QString(30, u'x') + high << false;
        QTest::newRow("lone low first") << low + QString(30, u'x') << false;
        QTest::newRow("swapped pair") << QString(9, u'x') + low + high + QString(9, u'x') << false;
        QTest::newRow("high before a letter") << QString(3, u'x') + high + QString(20, u'x') << false;
        // After a pair the check goes on eight at a time: a lone half later must still be seen.
        QTest::newRow("lone low long after a pair") << pair + QString(40, u'x') + low + QString(20, u'x') << false;
        // The text has 26 units. Counted in eights from the end of the pair, the last block is 18
        // to 25 and the lone half sits at 23.
        QTest::newRow("lone high in the last block") << pair + QString(21, u'x') + high + "xx" << false;
        // The second high half pairs with the low one, which leaves the first alone. Counting
        // halves wouldn't be enough to decide this.
        QTest::newRow("two highs") << QString(5, u'x') + high + high + low + QString(5, u'x') << false;
        QTest::newRow("empty") << QString() << true;
    }

    // The verdict a regular expression gives: it matches nothing in a text that fails the check.
    void isValidUtf16()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(TextScan::isValidUtf16(text), valid);
        // "x*" also matches nothing at all, so on valid text it has a match whatever the
        // characters are, the empty text included. No match can then only mean that the text was
        // refused as invalid.
        QCOMPARE(QRegularExpression(QStringLiteral("x*")).match(text).hasMatch(), valid);
    }

    // Every character of the basic plane in every place of a needle with the letters that fold
    // oddly, against Qt's own folding.
    void indexOfCIAgreesOnEveryCharacter()
    {
        const QString needle = QStringLiteral("sk=i");
        // The counter is wider than the 16-bit character it stands for. A char16_t would wrap from
        // 0xFFFF to 0 and the loop would never end.
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            for (int at = 0; at < 4; ++at) {
                QString text = QStringLiteral("..sk=i..");
                // Only one of the four needle characters is replaced, so c alone decides the
                // match. With U+212A at place 1 the text still matches at 2, since that sign folds
                // to k.
                text[2 + at] = QChar(char16_t(c));
                const qsizetype expected = QStringView(text).indexOf(needle, 0, Qt::CaseInsensitive);
                if (TextScan::indexOfCI(text, needle) != expected)
                    QFAIL(qPrintable(QStringLiteral("U+%1 at %2").arg(uint(c), 4, 16, QLatin1Char('0')).arg(at)));
            }
        }
    }

    void containsLoweredAgreesOnEveryCharacter()
    {
        // Lowering is not the same as folding: U+0130 lowers to an i and a combining dot, so it
        // can match here although indexOfCI turns it down. The needles are already lower case, as
        // only the text is lowered in the reference.
        for (const QString& needle : {QStringLiteral("ki"), QStringLiteral("tc-item info"), QStringLiteral("i")}) {
            for (char32_t c = 0; c <= 0xFFFF; ++c) {
                // Place 0 is the needle's first character and place 1 its last, index 13 for the
                // twelve characters of "tc-item info". For "i" the two coincide, so the minimum
                // cuts the loop to one pass.
                for (int at = 0; at < std::min<int>(2, needle.size()); ++at) {
                    QString text = QStringLiteral("..") + needle + QStringLiteral("..");
                    text[2 + (at == 0 ? 0 : needle.size() - 1)] = QChar(char16_t(c));
                    if (TextScan::containsLowered(text, needle) != text.toLower().contains(needle))
                        QFAIL(
                            qPrintable(QStringLiteral("U+%1 in %2").arg(uint(c), 4, 16, QLatin1Char('0')).arg(needle)));
                }
            }
        }
    }

    void patternSpaceIsTheSpaceClass()
    {
        // What \s covers beyond ASCII depends on the pattern options, so the reference takes them
        // from HTML::defaultOptions(). A change there changes the set isPatternSpace has to
        // accept.
        const QRegularExpression space(QStringLiteral("^\\s$"), HTML::defaultOptions());
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            // A lone surrogate is invalid UTF-16, which the pattern refuses whatever its class
            // holds, so it would give no verdict to compare with.
            if (QChar::isSurrogate(c))
                continue;
            const bool expected = space.match(QString(QChar(char16_t(c)))).hasMatch();
            if (TextScan::isPatternSpace(char16_t(c)) != expected)
                QFAIL(qPrintable(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0'))));
        }
    }

    void decode_data()
    {
        QTest::addColumn<QString>("text");
        // One level comes off: the result is "&lt;b&gt;", not "<b>".
        QTest::newRow("double escaped comes out escaped once") << "&amp;lt;b&amp;gt;";
        QTest::newRow("ampersand of ampersands") << "&amp;amp;amp;";
        QTest::newRow("entity without its semicolon") << "&quot &lt &amp";
        // Only &quot; is complete here. The ampersands around it, "&;" and "&#;" have to come
        // through unchanged.
        QTest::newRow("stray ampersands") << "&&quot;&;&#;&";
        // The first four are in the table; &#8382; and the hexadecimal form of the quote are not,
        // so they stay as written.
        QTest::newRow("numeric entries only") << "&#34;&#39;&#8377;&#8381;&#8382;&#x22;";
        QTest::newRow("names outside the table stay") << "&hellip;&copy;&LT;&Amp;";
        QTest::newRow("multi-byte around") << "«&laquo;Ключ&raquo;» \U0001F525&mdash;\U0001F525&nbsp;";
        // The text ends before the semicolon, so the entity stays as it is and the scan has to
        // stop at the end.
        QTest::newRow("ends on an ampersand") << "a &amp";
    }

    void decode()
    {
        QFETCH(QString, text);
        QCOMPARE(HTML::decode(text), decodedEntryByEntry(text));
    }

    // clean() and number() over texts made of the pieces where a one-pass rewrite of their steps
    // could slip: entities split by tags, blanks of every kind, line-break tags with blanks.
    void cleanMatchesItsPatterns()
    {
        const QStringList pieces = {"&amp;",  "amp;", "lt;",  "&",      "<br",  "<BR",    " /",         "/>",
                                    ">",      "<",    "</p>", "</DIV>", "<img", "\u00A0", "\u180E",     "\u0085",
                                    "\u2028", "\t",   "\n",   " ",      "x",    "Ж",      "\U0001F525", "&nbsp;",
                                    "&quot;", "<b>",  "1",    ",",      "₽"};
        const QRegularExpression spaces(QStringLiteral("\\s+"), HTML::defaultOptions());
        QRandomGenerator random(4242);
        for (int round = 0; round < 8000; ++round) {
            const QString html = randomText(random, pieces, 14);
            QString stripped = html;
            // Every tag pattern below starts with '<', so a text without one skips them and goes
            // straight to decoding.
            if (stripped.contains(u'<')) {
                // Tags that leave something behind go first. The general removal further down
                // would also match <br>, <img> and </p>, and their line breaks and picture sign
                // would be lost.
                stripped.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), HTML::defaultOptions()), "\n");
                stripped.replace(QRegularExpression(QStringLiteral("<img[^>]*>"), HTML::defaultOptions()),
                                 " \U0001F5BC ");
                stripped.replace(QRegularExpression(QStringLiteral("</(p|div)>"), HTML::defaultOptions()), "\n");
                // At least one character is needed between the brackets, so "<>" stays. Removal
                // comes before decoding because it can join an entity: "&<b>amp;" becomes "&amp;"
                // and then "&".
                stripped.remove(QRegularExpression(QStringLiteral("<[^>]+>"), HTML::defaultOptions()));
            }
            stripped = decodedEntryByEntry(stripped).trimmed();
            // clean() has to equal a second decoding on top of stripTags(), so "&amp;lt;" gives
            // "&lt;" there and "<" here. Blanks are collapsed after that and the ends trimmed once
            // more: "x<br>1" is "x\n1" from stripTags() and "x 1" from clean().
            QString cleaned = decodedEntryByEntry(stripped);
            cleaned.replace(spaces, QStringLiteral(" "));
            QVERIFY2(HTML::stripTags(html) == stripped, qPrintable(html));
            QVERIFY2(HTML::clean(html) == cleaned.trimmed(), qPrintable(html));
        }
    }

    void attr_data()
    {
        // No value is listed, since the pattern built in the slot decides. A row is useful when it
        // sits on an edge of that pattern: the word boundary, the blanks around '=' or the quotes.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("after a Cyrillic letter") << "Жdata-id=\"1\" data-id=\"2\""
                                                 << "data-id";
        QTest::newRow("after a Cyrillic blank-less word") << "ёtitle=\"a\""
                                                          << "title";
        QTest::newRow("no-break space before equals") << "<a title\u00A0=\"a\" title=\"b\">"
                                                      << "title";
        QTest::newRow("ideographic space after equals") << "<a title=\u3000\"a\">"
                                                        << "title";
        QTest::newRow("letter after the name") << "<a titles=\"a\" title=\"b\">"
                                               << "title";
        QTest::newRow("long s in the name") << "<a data-node-m\u017Fg=\"5\">"
                                            << "data-node-msg";
        // An underscore is a word character, so there is no boundary inside x_title and the answer
        // is "b". The digit in the next row blocks the match likewise, and no value is found.
        QTest::newRow("underscore before") << "<a x_title=\"a\" title=\"b\">"
                                           << "title";
        QTest::newRow("digit before") << "<a 1title=\"a\">"
                                      << "title";
        // The quote meant to open a second value closes the first one, so the value is "a title=".
        QTest::newRow("no closing quote") << "<a title=\"a title=\""
                                          << "title";
        // The first title has no quote after its '=', so the search must go on to the second and
        // give "b".
        QTest::newRow("quote missing") << "<a title=a title = \"b\">"
                                       << "title";
        QTest::newRow("line breaks and tabs") << "<a\ntitle\t=\r\n\"x y\">"
                                              << "title";
        QTest::newRow("emoji before") << "\U0001F525title=\"a\""
                                      << "title";
    }

    void attr()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        // The name is escaped so that it is matched literally, hyphens included. The value runs to
        // the next double quote and may be empty.
        const QRegularExpression pattern(QStringLiteral("\\b") + QRegularExpression::escape(name) +
                                             QStringLiteral("\\s*=\\s*\"([^\"]*)\""),
                                         HTML::defaultOptions());
        const QRegularExpressionMatch m = pattern.match(text);
        // A missing attribute and an empty one differ: title="" gives an optional holding an empty
        // string, no match gives nullopt.
        QCOMPARE(HTML::attr(text, name), m.hasMatch() ? std::optional<QString>(m.captured(1)) : std::nullopt);
    }

    // Elements found with a plain search for their closing tag must be the pattern's matches,
    // also where a quoted value holds '>' or the closing tag, or the first reading of a tag has no
    // closing tag after it.
    void elementsMatchThePattern()
    {
        // "<selectx" fails the word boundary, "a>b" can put a '>' inside the name's value, and
        // "</select" lacks its bracket, so it doesn't close an element.
        const QStringList pieces = {"<select", "<SELECT", "<selectx",  " ",          "name=\"",        "n",
                                    "\"",      ">",       "</select>", "</SELECT>",  "</\u017Felect>", "<",
                                    "a>b",     "\n",      "</select",  "name=\"x\" "};
        // The lazy middle group ends the content at the first closing tag that follows. `open`
        // repeats the head of this pattern, so a change to one has to be made in the other, or the
        // two readings drift apart.
        const QRegularExpression whole(QStringLiteral("<select\\b[^>]*name=\"([^\"]+)\"[^>]*>([\\s\\S]*?)</select>"),
                                       HTML::defaultOptions());
        const QRegularExpression open(QStringLiteral("<select\\b[^>]*name=\"([^\"]+)\"[^>]*>"), HTML::defaultOptions());
        QRandomGenerator random(8675309);
        for (int round = 0; round < 8000; ++round) {
            const QString page = randomText(random, pieces, 22);
            QStringList expected, got;
            // Each search resumes at the end of the previous match, so an opening tag inside an
            // element already found isn't reported by itself.
            for (auto it = whole.globalMatch(page); it.hasNext();) {
                const auto m = it.next();
                expected.append(QStringLiteral("%1-%2:%3:%4")
                                    .arg(m.capturedStart(0))
                                    .arg(m.capturedEnd(0))
                                    .arg(m.captured(1), m.captured(2)));
            }
            // Both lists record start, end, name and content in the same form, so an element with
            // the right text at the wrong offset still fails. The ends are exclusive, which is why
            // the length is end minus start.
            for (const auto& e : PageScan::elements(page, u"select", open, whole, u"</select>"))
                got.append(QStringLiteral("%1-%2:%3:%4")
                               .arg(e.whole.start)
                               .arg(e.whole.end)
                               .arg(e.groups[1], page.mid(e.content.start, e.content.end - e.content.start)));
            QVERIFY2(got == expected, qPrintable(page + "\n" + expected.join(',') + "\n" + got.join(',')));
        }
    }
};

QTEST_GUILESS_MAIN(TestTextScan)
#include "TestTextScan.moc"
