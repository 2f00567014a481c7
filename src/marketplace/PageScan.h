#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// The page-wide splitting steps of the readers ("every dialog item", "every order item", "the
// offer form", "every section heading"), done with forward-only searches. They give the same
// matches as the readers' regular expressions, e.g.
//   <a\b[^>]*class="[^"]*contact-item[^"]*"[^>]*>[\s\S]*?</a>
// but in time linear in the page: a backtracking engine retries every opening tag up to the end
// of the page when the closing tag is missing, which takes minutes on a hostile page.
//
// By area: PageScanSplits.cpp (the page-wide steps), PageScanElements.cpp (the element scans of one
// item), and PageScanWalk.h/.cpp (the tag and class-attribute walk both of them use).
namespace PageScan {

struct Span {
    qsizetype start = 0;
    qsizetype end = 0;  // one past the last character

    bool operator==(const Span&) const = default;
};

// <TAG\b[^>]*class="[^"]*NEEDLE[^"]*"[^>]*>[\s\S]*?CLOSE, case-insensitive, non-overlapping.
QList<Span> classBlocks(QStringView text, QStringView tag, QStringView needle, QStringView close);
// <TAG\b[^>]*NEEDLE[^>]*>[\s\S]*?CLOSE
QList<Span> tagBlocks(QStringView text, QStringView tag, QStringView needle, QStringView close);

// <form\b[^>]*form-offer-editor[\s\S]*?</form>, first match.
std::optional<Span> offerEditorForm(QStringView text);
// <form\b[\s\S]*?name="node_id"[\s\S]*?</form>, first match.
std::optional<Span> nodeForm(QStringView text);

// <div\b[^>]*class="[^"]*offer-list-title-container[^"]*"[^>]*>[\s\S]*?<h3[^>]*>[\s\S]*?
//   <a\b[^>]*href="[^"]*/(?:lots|chips)/(\d+)/"[^>]*>([\s\S]*?)</a>
struct Section {
    Span span;
    QString node;       // group 1
    QString titleHtml;  // group 2
};
QList<Section> sections(const QString& text);

// <div\b[^>]*class="[^"]*game-title[^"]*"[^>]*data-id="(\d+)"
struct Heading {
    qsizetype position = 0;
    QString gameId;
};
QList<Heading> gameHeadings(const QString& text);
// The same, told whether the text is valid UTF-16 (TextScan::isValidUtf16).
QList<Heading> gameHeadings(const QString& text, bool validUtf16);

// Every class="…" attribute of a text (the marker in any case): found once, it serves all the
// element scans below of one item.
struct ClassAttribute {
    qsizetype pos;       // of `class="`
    qsizetype valueEnd;  // of the closing quote
    qsizetype tagEnd;    // first '>' after the closing quote, or -1
};
using ClassAttributes = std::vector<ClassAttribute>;
ClassAttributes classAttributes(QStringView text);

std::optional<QStringView> classContent(QStringView text, const ClassAttributes& all, QStringView needle,
                                        QStringView close);
std::optional<QStringView> classInnerDiv(QStringView text, const ClassAttributes& all, QStringView needle);
std::optional<QStringView> classNumberAttr(QStringView text, const ClassAttributes& all, QStringView needle,
                                           QStringView attr);
std::optional<Span> tagWithClass(QStringView text, const ClassAttributes& all, QStringView tag, QStringView needle);

// class="[^"]*NEEDLE[^"]*"[^>]*>([\s\S]*?)CLOSE, case-insensitive: group 1 of the first match.
// The readers' "element content" patterns; a backtracking engine takes quadratic time on them
// when the closing text follows only far away, or not at all.
std::optional<QStringView> classContent(QStringView text, QStringView needle, QStringView close);
// class="[^"]*(?:NEEDLE|…)[^"]*"[^>]*>\s*([^<]+): group 1 of the first match, the whole pattern
// compared with `cs`, \s meaning Unicode blanks when `unicodeSpace` (else the ASCII ones).
std::optional<QStringView> classText(QStringView text, const QStringList& needles, Qt::CaseSensitivity cs,
                                     bool unicodeSpace);
// class="[^"]*NEEDLE[^"]*"[^>]*>[\s\S]*?<div[^>]*>([\s\S]*?)</div>: group 1 of the first match.
std::optional<QStringView> classInnerDiv(QStringView text, QStringView needle);
// class="[^"]*NEEDLE[^"]*"[^>]*ATTR="([0-9.]+)": group 1 of the first match (ATTR such as data-s).
std::optional<QStringView> classNumberAttr(QStringView text, QStringView needle, QStringView attr);
// <TAG[^>]*class="[^"]*NEEDLE[^"]*"[^>]*>: the first such opening tag (no word boundary after TAG).
std::optional<Span> tagWithClass(QStringView text, QStringView tag, QStringView needle);

// Every match, left to right, of a pattern of the shape <TAG\b[^>]*…>([\s\S]*?)CLOSE, as a
// global match would give them. Text after the last CLOSE is never searched, and a start that
// fails skips every start inside the same tag (they can only fail too), so the time stays linear.
QList<QRegularExpressionMatch> tagMatches(QStringView text, QStringView tag, const QRegularExpression& pattern,
                                          QStringView close);

// The same matches as tagMatches() for a pattern `whole` = `open` + ([\s\S]*?) + CLOSE, where
// `open` ends with the tag's '>' and holds the pattern's other groups. The lazy content is found
// by a plain search for CLOSE instead of a pattern step at every character of it: a form's
// textarea may hold a megabyte.
struct Element {
    Span whole;
    QStringList groups;  // the groups of `open`, [0] the opening tag
    Span content;
};
QList<Element> elements(QStringView text, QStringView tag, const QRegularExpression& open,
                        const QRegularExpression& whole, QStringView close);

// Cuts text after the last occurrence of close: a pattern that ends in that literal cannot match
// beyond it, and a lazy search for it then never runs to the end of the page in vain.
QStringView upToLast(QStringView text, QStringView close);

}  // namespace PageScan
