/*
 * Puts a header with the title and a fixed note at the top of a column; the stretch beneath keeps
 * it there at any height.
 */
#include "app/PlaceholderScreen.h"

#include "theme/ScreenHeader.h"

#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
{
    setObjectName(QStringLiteral("placeholderScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 22);
    column->addWidget(new ScreenHeader(title, QStringLiteral("Раздел скоро появится"), this));
    column->addStretch(1);
}
