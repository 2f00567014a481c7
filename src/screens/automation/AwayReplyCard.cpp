#include "screens/automation/AwayReplyCard.h"

#include "widgets/FilledLineEdit.h"
#include "widgets/FilledTextEdit.h"
#include "screens/automation/SettingsBlock.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

AwayReplyCard::AwayReplyCard(AppStore& store, QWidget* parent)
    : AutomationCard(QStringLiteral("moon.zzz.fill"), QStringLiteral("Режим «Не на связи»"),
                     QStringLiteral("Автоответ вне рабочих часов"), Palette::Role::amber, parent),
      m_store(store)
{
    setObjectName(QStringLiteral("awayReplyCard"));
    toggle()->setObjectName(QStringLiteral("awayReplySwitch"));
    connect(this, &AutomationCard::toggleRequested, this,
            [this](bool on) { m_store.editSettings([on](Settings& s) { s.afk.enabled = on; }); });

    auto* block = new SettingsBlock(this);
    m_from = FilledLineEdit::hourField(QStringLiteral("23:00"), QStringLiteral("Не на связи: с"), block);
    m_from->setObjectName(QStringLiteral("awayFrom"));
    connect(m_from, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_store.editSettings([text](Settings& s) { s.afk.from = text; }); });
    m_to = FilledLineEdit::hourField(QStringLiteral("10:00"), QStringLiteral("Не на связи: до"), block);
    m_to->setObjectName(QStringLiteral("awayTo"));
    connect(m_to, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_store.editSettings([text](Settings& s) { s.afk.to = text; }); });
    auto* hours = new QHBoxLayout;
    hours->setSpacing(6);
    hours->addWidget(new TextLabel(QStringLiteral("С"), Fonts::text(10.5), Palette::Role::textSecondary, block));
    hours->addWidget(m_from);
    hours->addWidget(new TextLabel(QStringLiteral("до"), Fonts::text(10.5), Palette::Role::textSecondary, block));
    hours->addWidget(m_to);
    hours->addStretch(1);
    block->rows()->addLayout(hours);
    body()->addWidget(block);

    m_text = addTextSetting(QStringLiteral("awayText"), QStringLiteral("Текст автоответа"),
                            QStringLiteral("Текст автоответа"), 4, [this](const QString& text) {
                                m_store.editSettings([text](Settings& s) { s.afk.text = text; });
                            });

    auto* note = new TextLabel(QStringLiteral("Отправляется один раз за диалог, пока режим активен."), Fonts::text(9),
                               Palette::Role::textMuted, this);
    note->setWordWrap(true);
    body()->addWidget(note);
    body()->addStretch(1);
    refresh();
}

void AwayReplyCard::refresh()
{
    const AFK& afk = m_store.state().settings.afk;
    setOn(afk.enabled);
    m_from->showText(afk.from);
    m_to->showText(afk.to);
    m_text->showText(afk.text);
}
