#include "screens/lots/BulkPriceBar.h"

#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>

QList<BulkPriceBar::Step> BulkPriceBar::steps()
{
    return {{QStringLiteral("\u221210%"), -10},
            {QStringLiteral("\u22125%"), -5},
            {QStringLiteral("+5%"), 5},
            {QStringLiteral("+10%"), 10}};
}

BulkPriceBar::BulkPriceBar(AppStore& store, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bulkPriceBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* title = new TextLabel(QStringLiteral("Массовые действия"), Fonts::text(11, QFont::DemiBold),
                                Palette::Role::textMuted, this);
    row->addWidget(title);
    row->addSpacing(4);
    int index = 0;
    for (const Step& step : steps()) {
        auto* button = new StyledButton(GhostButtonStyle(Palette::Role::blue, true), step.label, {}, this);
        button->setObjectName(QStringLiteral("bulkPrice%1").arg(index++));
        const double percent = step.percent;
        connect(button, &QAbstractButton::clicked, this, [&store, percent] { store.bulkPrice(percent); });
        row->addWidget(button);
        m_buttons.append(button);
    }
    row->addStretch(1);
    auto* note = new TextLabel(QStringLiteral("Цены меняются только у активных лотов"), Fonts::text(11),
                               Palette::Role::textMuted, this);
    note->setElide(Qt::ElideRight);
    row->addWidget(note);
}
