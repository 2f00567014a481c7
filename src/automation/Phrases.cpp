/*
 * Splits the phrase list into views and stops at the first non-empty one found in the text; an
 * empty list gives false.
 */
#include "automation/Phrases.h"

#include <QList>
#include <QStringView>

namespace Phrases {

bool match(const QString& phrases, const QString& text)
{
    for (const QStringView phrase : QStringView(phrases).split(u'|')) {
        const QStringView trimmed = phrase.trimmed();
        if (!trimmed.isEmpty() && text.contains(trimmed, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}  // namespace Phrases
