#include "screens/automation/AutomationStatusCard.h"

#include "model/Fmt.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

AutomationStatusCard::AutomationStatusCard(AppStore& store, QWidget* parent)
    : Card(16, 14, false, parent), m_store(store)
{
    setObjectName(QStringLiteral("automationStatusCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    m_mode = new TextLabel(QString(), Fonts::text(11), Palette::Role::textSecondary, this);
    m_mode->setObjectName(QStringLiteral("automationModeText"));
    m_mode->setWordWrap(true);
    m_counts = new TextLabel(QString(), Fonts::text(9.5), Palette::Role::textMuted, this);
    m_counts->setObjectName(QStringLiteral("automationCounts"));
    left->addWidget(m_mode);
    left->addWidget(m_counts);
    row->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(new TextLabel(QStringLiteral("Без автоответов"), Fonts::text(9.5, QFont::DemiBold),
                                   Palette::Role::textMuted, this));
    m_pausedRow = new QHBoxLayout;
    m_pausedRow->setSpacing(6);
    m_pausedEmpty = new TextLabel(QStringLiteral("Все диалоги — пункт «Не отвечать автоматически» в меню чата"),
                                  Fonts::text(9.5), Palette::Role::textMuted, this);
    m_pausedEmpty->setObjectName(QStringLiteral("automationPausedEmpty"));
    m_pausedEmpty->setWordWrap(true);
    m_pausedRow->addWidget(m_pausedEmpty, 1);
    m_more = new TextLabel(QString(), Fonts::text(9.5), Palette::Role::textMuted, this);
    m_more->hide();
    m_pausedRow->addWidget(m_more);
    m_pausedRow->addStretch(0);
    right->addLayout(m_pausedRow);
    right->addStretch(1);
    row->addLayout(right, 2);
    refresh();
}

QString AutomationStatusCard::modeDescription(const QString& mode)
{
    if (mode == u"on")
        return QStringLiteral("Действует: Tarvello сам отвечает покупателям и выдаёт ключи, пока программа запущена "
                              "и подключена. Каждое действие — в журнале ниже.");
    if (mode == u"trial")
        return QStringLiteral("Пробный режим: всё решается как по-настоящему и пишется в журнал с пометкой «Проба», "
                              "но покупателям ничего не уходит и ключи остаются в очереди.");
    return QStringLiteral("Выключена: ничего не отправляется само. Настройки ниже хранятся и ждут; "
                          "сначала попробуйте пробный режим.");
}

void AutomationStatusCard::refresh()
{
    const AppState& state = m_store.state();
    m_mode->setText(modeDescription(AppStore::automationModeOf(state.settings.automationMode)));
    const AutomationCounts today = m_store.automationToday();
    QString counts = QStringLiteral("Сегодня: ") +
                     Fmt::count(today.replies, QStringLiteral("автоответ"), QStringLiteral("автоответа"),
                                  QStringLiteral("автоответов")) +
                     QStringLiteral(" · ") +
                     Fmt::count(today.deliveries, QStringLiteral("выдача"), QStringLiteral("выдачи"),
                                  QStringLiteral("выдач"));
    if (today.trialReplies + today.trialDeliveries > 0)
        counts += QStringLiteral(" · проба: ") + QString::number(today.trialReplies) + QStringLiteral(" и ") +
                  QString::number(today.trialDeliveries);
    m_counts->setText(counts);

    // Rebuilt only when the list itself changes, so a focused button is not replaced under the keyboard.
    if (state.pausedChats == m_pausedShown)
        return;
    m_pausedShown = state.pausedChats;
    // Later: the button clicked may be the one that asked.
    for (StyledButton* button : std::as_const(m_paused)) {
        button->hide();
        button->deleteLater();
    }
    m_paused.clear();
    for (const QString& node : state.pausedChats.mid(0, kMaxShown)) {
        QString name = node;
        for (const Chat& chat : state.chats)
            if (chat.node == node)
                name = chat.name;
        auto* button =
            new StyledButton(GhostButtonStyle(Palette::Role::blue, true), name, QStringLiteral("xmark"), this);
        button->setObjectName(QStringLiteral("automationPaused"));
        button->setAccessibleName(QStringLiteral("Снова отвечать автоматически: ") + name);
        button->setToolTip(button->accessibleName());
        connect(button, &QAbstractButton::clicked, this, [this, node] { m_store.setChatPaused(node, false); });
        m_pausedRow->insertWidget(int(m_paused.size()), button);
        m_paused.append(button);
    }
    const qsizetype more = state.pausedChats.size() - m_paused.size();
    m_more->setText(QStringLiteral("и ещё ") + QString::number(more));
    m_more->setVisible(more > 0);
    m_pausedEmpty->setVisible(m_paused.isEmpty());
}
