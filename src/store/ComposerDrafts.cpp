/*
 * Moves unsent text between the composer and a per-dialog map whenever the open dialog changes.
 */
#include "store/ComposerDrafts.h"

QString ComposerDrafts::switchDialog(const std::optional<QString>& from, const QString& text,
                                     const std::optional<QString>& to)
{
    if (from) {
        if (text.trimmed().isEmpty())
            m_drafts.remove(*from);
        else
            m_drafts.insert(*from, text);
    }
    // Without a target, or without its draft, the composer gets an empty string.
    return to ? m_drafts.take(*to) : QString();
}
