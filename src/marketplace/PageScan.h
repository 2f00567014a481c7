#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The page-wide splitting steps of the readers ("every dialog item", "every order item", "the
// offer form", "every section heading"), done with forward-only searches. They give the same
// matches as the readers' regular expressions, e.g.
//   <a\b[^>]*class="[^"]*contact-item[^"]*"[^>]*>[\s\S]*?</a>
// but in time linear in the page: a backtracking engine retries every opening tag up to the end
// of the page when the closing tag is missing, which takes minutes on a hostile page.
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

// Cuts text after the last occurrence of close: a pattern that ends in that literal cannot match
// beyond it, and a lazy search for it then never runs to the end of the page in vain.
QStringView upToLast(QStringView text, QStringView close);

}  // namespace PageScan
