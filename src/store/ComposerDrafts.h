#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Unsent text per dialog, kept in memory only. The composer shows the open dialog's draft, so a
// message begun for one buyer never follows the seller to the next one.
class ComposerDrafts {
public:
    // Keeps `text` as the draft of `from` (dropping a blank one) and hands back the draft of `to`,
    // which leaves the store: the composer holds it from now on.
    QString switchDialog(const std::optional<QString>& from, const QString& text, const std::optional<QString>& to);

    QString draftOf(const QString& node) const { return m_drafts.value(node); }
    qsizetype size() const { return m_drafts.size(); }

private:
    QHash<QString, QString> m_drafts;
};
