/*
 * Lets the user edit the assistant's provider, address, model and API key, and shows the outcome
 * of a connection check. Edits to the switch, provider, address and model go to the store's
 * settings as they happen, and refresh copies those settings back into the widgets. The key takes
 * a separate path through PendingSecret and is read from the store once, during construction. A
 * click on the check button leaves the card as checkRequested, and the answer comes back through
 * showStatus.
 */
#include "screens/automation/AIAssistantCard.h"

#include "channels/AIConnectionCheck.h"
#include "screens/automation/PendingSecret.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"
#include "widgets/FilledLineEdit.h"
#include "widgets/SegmentedChoice.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

FilledLineEdit* monoField(const QString& placeholder, const QString& name, QWidget* parent)
{
    auto* field = new FilledLineEdit(Fonts::mono(10), 5, 6, false, parent);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(name);
    return field;
}

TextLabel* caption(const QString& text, QWidget* parent)
{
    // The common minimum width makes captions of up to 44 pixels take the same room, so the fields
    // beside them start at the same place.
    auto* label = new TextLabel(text, Fonts::text(9.5), Palette::Role::textMuted, parent);
    label->setMinimumWidth(44);
    return label;
}

}  // namespace

AIAssistantCard::AIAssistantCard(AppStore& store, QWidget* parent)
    : AutomationCard(QStringLiteral("sparkles"), QStringLiteral("ИИ-ассистент"),
                     QStringLiteral("Черновик ответа покупателю: Ctrl+Shift+Space в чате"),
                     ThemeColor::named(store.accountAccent()), parent),
      m_store(store)
{
    setObjectName(QStringLiteral("aiCard"));
    toggle()->setObjectName(QStringLiteral("aiSwitch"));
    // Stores the state the signal asks for and does not negate the stored one, so a repeated
    // request for the same state changes nothing.
    connect(this, &AutomationCard::toggleRequested, this,
            [this](bool on) { m_store.editSettings([on](Settings& s) { s.ai.enabled = on; }); });

    // The first string of each pair is the value kept in ai.provider and handed back to setValue
    // by refresh. Renaming one would leave settings already saved with the old value without a
    // matching segment.
    m_provider = new SegmentedChoice(QStringLiteral("Провайдер"),
                                     {{QStringLiteral("ollama"), QStringLiteral("Ollama (локально)")},
                                      {QStringLiteral("openai"), QStringLiteral("OpenAI-совместимый")}},
                                     {}, this);
    m_provider->setObjectName(QStringLiteral("aiProvider"));
    connect(m_provider, &SegmentedChoice::valueRequested, this,
            [this](const QString& value) { m_store.editSettings([value](Settings& s) { s.ai.provider = value; }); });
    body()->addWidget(m_provider);

    m_url = monoField(QStringLiteral("http://127.0.0.1:11434"), QStringLiteral("URL"), this);
    m_url->setObjectName(QStringLiteral("aiUrl"));
    // textEdited reports typing but not setText, so text set from code does not come back as an
    // edit. Each keystroke is stored at once; the inner lambda copies text, since the signal's
    // argument is just a reference.
    connect(m_url, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_store.editSettings([text](Settings& s) { s.ai.url = text; }); });
    auto* urlRow = new QHBoxLayout;
    urlRow->setSpacing(8);
    urlRow->addWidget(caption(QStringLiteral("URL"), this));
    urlRow->addWidget(m_url, 1);
    body()->addLayout(urlRow);

    m_model = monoField(QStringLiteral("например llama3.2"), QStringLiteral("Модель"), this);
    m_model->setObjectName(QStringLiteral("aiModel"));
    connect(m_model, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_store.editSettings([text](Settings& s) { s.ai.model = text; }); });
    m_check =
        new StyledButton(GhostButtonStyle(Palette::Role::blue, true), QStringLiteral("Проверить"), QString(), this);
    m_check->setObjectName(QStringLiteral("aiCheck"));
    m_check->setAccessibleName(QStringLiteral("Проверить подключение"));
    // Forwards the click as the card's own signal; nothing in the card starts the check or changes
    // the status line here.
    connect(m_check, &QAbstractButton::clicked, this, &AIAssistantCard::checkRequested);
    auto* modelRow = new QHBoxLayout;
    modelRow->setSpacing(8);
    modelRow->addWidget(caption(QStringLiteral("Модель"), this));
    modelRow->addWidget(m_model, 1);
    modelRow->addWidget(m_check);
    body()->addLayout(modelRow);

    // The key of an OpenAI-compatible server lives in the credential store, never in the state.
    m_key = monoField(QStringLiteral("пусто для локального сервера"), QStringLiteral("Ключ API"), this);
    m_key->setObjectName(QStringLiteral("aiApiKey"));
    m_key->setEchoMode(QLineEdit::Password);
    // The callback captures the store itself and not the card, so it relies on the store outliving
    // it.
    auto* typedKey = new PendingSecret(
        m_key, [&store](const QString& key) { store.setAIApiKey(key); }, this);
    auto* keyRow = new QHBoxLayout;
    keyRow->setSpacing(8);
    auto* keyCaption = caption(QStringLiteral("Ключ API"), this);
    keyCaption->setBuddy(m_key);
    keyRow->addWidget(keyCaption);
    keyRow->addWidget(m_key, 1);
    body()->addLayout(keyRow);
    // The field is filled here and refresh does not touch it, so a key stored later by other code
    // does not appear in this card by itself.
    typedKey->fill(m_store.aiApiKey());

    m_status = new TextLabel(QString(), Fonts::text(9.5), Palette::Role::amber, this);
    m_status->setObjectName(QStringLiteral("aiStatus"));
    m_status->setWordWrap(true);
    // A hidden widget takes no room in the layout, so no gap shows until showStatus has text to
    // display.
    m_status->hide();
    body()->addWidget(m_status);

    auto* note =
        new TextLabel(QStringLiteral("Локальная модель не отправляет переписку в облако, и ключ API ей не нужен. "
                                     "Черновик не уходит покупателю сам: вы его читаете, правите и отправляете."),
                      Fonts::text(9), Palette::Role::textMuted, this);
    note->setWordWrap(true);
    body()->addWidget(note);
    body()->addStretch(1);
    // Runs after the provider, address and model widgets exist, since refresh writes to all three.
    refresh();
}

void AIAssistantCard::refresh()
{
    const AISettings& ai = m_store.state().settings.ai;
    // The accent is read again on each refresh, because the colour passed to the base class in the
    // constructor would otherwise stay after a change of accent.
    setTint(ThemeColor::named(m_store.accountAccent()));
    setOn(ai.enabled);
    m_provider->setValue(ai.provider);
    m_url->showText(ai.url);
    m_model->showText(ai.model);
}

void AIAssistantCard::showStatus(const QString& status)
{
    // The colour is derived from the text itself, so callers have to pass wording that
    // AIConnectionCheck::isSuccess can classify. An empty string clears and hides the line, which
    // makes its tint irrelevant.
    m_status->setText(status);
    m_status->setTint(AIConnectionCheck::isSuccess(status) ? Palette::Role::green : Palette::Role::amber);
    m_status->setVisible(!status.isEmpty());
}
