/*
 * Builds the settings card that resets, exports and imports the whole application state and shows
 * where its file lies. Export and the folder button act right on the click, while reset and import
 * replace data, so their store call waits in the callback handed to ConfirmQuestion. An import
 * reads the backup before asking, so the question appears only when there is something to put in
 * place. The card keeps no copy of the state and works through the store it is given.
 */
#include "screens/settings/SettingsDataCard.h"

#include "storage/Storage.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"
#include "widgets/ConfirmQuestion.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

SettingsDataCard::SettingsDataCard(AppStore& store, QWidget* parent) : Card(16, 14, false, parent), m_store(store)
{
    setObjectName(QStringLiteral("settingsData"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new TextLabel(QStringLiteral("Данные"), Fonts::text(13, QFont::DemiBold)));

    // The buttons start without a parent; they become children of the card once their row is added
    // to the column, which then owns them. The visible text doubles as the accessible name.
    const auto button = [](const QString& text, const QString& name) {
        auto* made = new StyledButton(GhostButtonStyle(Palette::Role::blue, true), text);
        made->setObjectName(name);
        made->setAccessibleName(text);
        return made;
    };
    m_reset = button(QStringLiteral("Сбросить демо"), QStringLiteral("settingsResetDemo"));
    // One click would wipe the seller's rules, templates, keys and looks: it asks first, and the
    // store keeps what it replaces beside the state file.
    connect(m_reset, &QAbstractButton::clicked, this, [this] {
        ConfirmQuestion::ask(this, QStringLiteral("Сбросить демо?"),
                             QStringLiteral("Правила, шаблоны, ключи и настройки вернутся к демо-данным. Нынешние "
                                            "данные останутся копией рядом с файлом состояния."),
                             QStringLiteral("Сбросить"), [this] { m_store.resetDemo(); });
    });
    m_export = button(QStringLiteral("Экспорт JSON"), QStringLiteral("settingsExport"));
    connect(m_export, &QAbstractButton::clicked, this, [this] { m_store.exportState(); });
    m_import = button(QStringLiteral("Импорт JSON"), QStringLiteral("settingsImport"));
    connect(m_import, &QAbstractButton::clicked, this, &SettingsDataCard::importBackup);
    m_folder = button(QStringLiteral("Папка данных"), QStringLiteral("settingsDataFolder"));
    // Nothing to show when the desktop cannot open folders: the path below still says where it is.
    connect(m_folder, &QAbstractButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(Storage::dir())); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_reset);
    buttons->addWidget(m_export);
    buttons->addWidget(m_import);
    buttons->addWidget(m_folder);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // Read once, when the card is built: the label and its tooltip keep this path for the card's
    // lifetime.
    const QString path = Storage::stateFilePath();
    m_path = new TextLabel(QStringLiteral("Состояние хранится локально: ") + path, Fonts::text(8.5),
                           Palette::Role::textMuted);
    m_path->setObjectName(QStringLiteral("settingsStatePath"));
    // A long path loses its middle, so the start of the line and the file name stay readable; the
    // tooltip carries the path in full.
    m_path->setElide(Qt::ElideMiddle);
    m_path->setToolTip(path);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_path);
}

void SettingsDataCard::importBackup()
{
    // A file that is no backup is told by the store and changes nothing; a good one is asked about.
    std::optional<AppState> backup = m_store.readBackup();
    // An empty result ends the import before any question is asked, and the state stays as it was.
    if (!backup)
        return;
    // The parsed state is moved into the callback, which then owns it, so the callback does not
    // depend on the local optional however late it runs. The file is not read a second time: what
    // gets imported is exactly what was read before the question.
    ConfirmQuestion::ask(this, QStringLiteral("Заменить данные резервной копией?"),
                         QStringLiteral("Чаты, лоты, сделки, правила, шаблоны, ключи и настройки заменятся данными "
                                        "из копии. Нынешние данные останутся копией рядом с файлом состояния."),
                         QStringLiteral("Заменить"),
                         [this, state = std::move(*backup)] { m_store.importState(state); });
}
