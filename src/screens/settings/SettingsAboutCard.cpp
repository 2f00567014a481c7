/*
 * Lays out a fixed card: a title line with symbol, name and version, then two muted paragraphs.
 * Everything is set in the constructor and nothing is updated later.
 */
#include "screens/settings/SettingsAboutCard.h"

#include "theme/Fonts.h"
#include "theme/SymbolView.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

const QString SettingsAboutCard::kDescription = QStringLiteral(
    "Нативный клиент продавца FunPay для Linux на C++ и Qt: ключ хранится в системном хранилище паролей, "
    "ни браузерная оболочка, ни локальный сервер не нужны.");
const QString SettingsAboutCard::kNotice =
    QStringLiteral("Неофициальное ПО, не связано с администрацией FunPay. Автоматизация — на ваш риск.");

SettingsAboutCard::SettingsAboutCard(QWidget* parent) : Card(16, 14, false, parent)
{
    setObjectName(QStringLiteral("settingsAbout"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    // These widgets are made without a parent; they become children of the card when the title
    // line is added to its column, which then owns them.
    title->addWidget(new SymbolView(QStringLiteral("paperplane.fill"), 13, ThemeColor::accent()));
    title->addWidget(new TextLabel(QStringLiteral("Tarvello"), Fonts::text(13, QFont::DemiBold)));
    // Aligned to the bottom so the smaller version text sits low beside the larger name.
    title->addWidget(new TextLabel(QStringLiteral("0.1.0"), Fonts::text(9.5), Palette::Role::textMuted), 0,
                     Qt::AlignBottom);
    title->addStretch(1);
    column->addLayout(title);

    for (const QString& text : {kDescription, kNotice}) {
        auto* label = new TextLabel(text, Fonts::text(10.5), Palette::Role::textMuted);
        // Without wrapping, each paragraph would ask for the width of its whole text on one line.
        label->setWordWrap(true);
        column->addWidget(label);
    }
}
