// Whole-state actions of the settings screen: back to the shipped demo data, a backup copy and
// reading one back. Each replacement keeps the state it replaces beside the state file first.
// Also the orders as a table, the other file the seller takes out of the program.

#include "store/AppStore.h"

#include "model/Fmt.h"
#include "storage/DemoLoader.h"
#include "storage/StateWriter.h"
#include "storage/Storage.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace {

const QString kWarningIcon = QStringLiteral("exclamationmark.triangle.fill");

// A text field of the table. A field a spreadsheet would take for a formula ("=", "+", "-", "@"
// first: a buyer's name or a title comes from the marketplace) gets a leading apostrophe, which
// makes the cell plain text. Quotes, separators and line breaks are quoted as the format wants.
QString csvText(const QString& text)
{
    QString field = text;
    if (!field.isEmpty() && QStringLiteral("=+-@\t\r").contains(field.front()))
        field.prepend(u'\'');
    if (field.contains(u';') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r'))
        field = u'"' + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return field;
}

// An amount as a number a Russian spreadsheet reads: no grouping, a decimal comma, kopecks only
// when there are any.
QString csvMoney(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("0");
    const double kopecks = std::round(amount * 100);
    QString text =
        std::fmod(kopecks, 100) == 0 ? QString::number(kopecks / 100, 'f', 0) : QString::number(kopecks / 100, 'f', 2);
    if (text == u"-0")
        text = QStringLiteral("0");
    return text.replace(u'.', u',');
}

// Keys that went to buyers stay given, whatever a backup of the same shop remembers: an older copy
// knows nothing of orders served since it was made, and would hand their keys out again (to the
// next buyer, or to the same order a second time). The current records stand, the copy's records
// of other orders join them, and every key the current ones hold leaves the copy's queues. A copy
// of another account, or of the demo data, is a world of its own.
void keepKeysGiven(AppState& restored, const AppState& current)
{
    if (restored.mode != current.mode || restored.account.id != current.account.id)
        return;
    QSet<QString> recorded;
    QSet<QString> given;
    for (const Delivery& delivery : current.deliveries) {
        recorded.insert(delivery.orderId);
        for (const QString& key : delivery.keys)
            given.insert(key);
    }
    QList<Delivery> deliveries = current.deliveries;
    for (const Delivery& delivery : std::as_const(restored.deliveries))
        if (!recorded.contains(delivery.orderId))
            deliveries.append(delivery);
    restored.deliveries = std::move(deliveries);
    for (Stock& stock : restored.stock)
        stock.keys.removeIf([&given](const QString& key) { return given.contains(key); });
}

}  // namespace

void AppStore::setDemoSource(DemoSource source)
{
    m_demoSource = std::move(source);
}

std::optional<AppState> AppStore::loadDemoState() const
{
    const std::optional<QByteArray> bytes = m_demoSource ? m_demoSource() : DemoLoader::data();
    if (!bytes)
        return std::nullopt;
    return AppState::decode(*bytes);
}

bool AppStore::keepCurrentStateAside(const QString& label)
{
    // The file is brought up to what is on show and then moved aside whole, so the copy holds the
    // state as the seller last saw it (a foreign file a --demo run found there goes its own way first).
    m_writer->settle();
    ++m_saveGeneration;
    const bool written = writeState(m_state, m_revision, true);
    const Storage::AsideResult aside =
        written ? Storage::keepAside(m_stateFile, label) : Storage::AsideResult{Storage::AsideOutcome::Failed, {}};
    if (aside.outcome == Storage::AsideOutcome::Failed) {
        notify(QStringLiteral("Не удалось сохранить копию текущих данных — ничего не изменено"), kWarningIcon,
               Tint::red);
        return false;
    }
    return true;
}

void AppStore::resetDemo()
{
    std::optional<AppState> demo = loadDemoState();
    if (!demo)
        return;
    if (!keepCurrentStateAside(QStringLiteral("before-reset")))
        return;
    // The record of keys handed out is not demo data: forgetting it could give an order its keys
    // again, or lose keys still reserved for one.
    demo->deliveries += m_state.deliveries;
    leaveLiveSessionFor(std::move(*demo));
    notify(QStringLiteral("Демо-данные сброшены"), QStringLiteral("arrow.counterclockwise"), Tint::blue);
    persist();
}

std::optional<bool> AppStore::writeChosenFile(const QString& suggestedName, const std::function<QByteArray()>& bytes)
{
    if (!m_savePathChooser)
        return std::nullopt;
    const QString path = m_savePathChooser(suggestedName);
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray written = bytes();
    if (written.isEmpty())
        return std::nullopt;
    // Written beside and moved over, so a failed write leaves an earlier file at that place whole.
    return Storage::writeAtomically(path, written);
}

void AppStore::exportState()
{
    const std::optional<bool> written = writeChosenFile(QStringLiteral("tarvello-backup.json"), [this] {
        // A credential never travels in a backup, even one an older state file still carries.
        AppState copy = m_state;
        copy.settings.notifications_channel.telegram.clear();
        return copy.encode();
    });
    if (!written)
        return;
    if (*written)
        notify(QStringLiteral("Резервная копия сохранена"), QStringLiteral("square.and.arrow.up"), Tint::blue);
    else
        notify(QStringLiteral("Резервная копия не сохранена"), kWarningIcon, Tint::red);
}

std::optional<AppState> AppStore::readBackup()
{
    const QString path = m_openPathChooser ? m_openPathChooser() : QString();
    if (path.isEmpty())
        return std::nullopt;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        notify(QStringLiteral("Не удалось открыть «") + name + QStringLiteral("»: ") + file.errorString(), kWarningIcon,
               Tint::red);
        return std::nullopt;
    }
    // The same decoder as the state file's: a backup with anything missing or mistyped is refused whole.
    QString error;
    std::optional<AppState> state = AppState::decode(file.readAll(), &error);
    if (!state) {
        notify(QStringLiteral("«") + name + QStringLiteral("» — не резервная копия Tarvello или она повреждена (") +
                   error + QStringLiteral("); данные не изменены"),
               kWarningIcon, Tint::red);
        return std::nullopt;
    }
    return state;
}

void AppStore::importState(AppState state)
{
    if (!keepCurrentStateAside(QStringLiteral("before-import")))
        return;
    keepKeysGiven(state, m_state);
    leaveLiveSessionFor(std::move(state));
    notify(QStringLiteral("Данные восстановлены из резервной копии"), QStringLiteral("square.and.arrow.down"),
           Tint::blue);
    persist();
    // A token an older copy carries goes to the credential store, as at every start.
    takeOverBotToken();
}

QByteArray AppStore::ordersCsv(const QList<Order>& orders)
{
    const QStringList header = {QStringLiteral("Заказ"), QStringLiteral("Дата"),       QStringLiteral("Лот"),
                                QStringLiteral("Игра"),  QStringLiteral("Покупатель"), QStringLiteral("Статус"),
                                QStringLiteral("Цена"),  QStringLiteral("Комиссия"),   QStringLiteral("К получению")};
    QString out = header.join(u';') + QStringLiteral("\r\n");
    for (const Order& order : orders) {
        const std::optional<QDateTime> created = Fmt::parse(order.createdAt);
        const QStringList fields = {csvText(order.id),
                                    created ? Fmt::isoString(*created) : QString(),
                                    csvText(order.title),
                                    csvText(order.game),
                                    csvText(order.buyer),
                                    csvText(order.statusTitle()),
                                    csvMoney(order.price),
                                    csvMoney(order.fee),
                                    csvMoney(order.price - order.fee)};
        out += fields.join(u';') + QStringLiteral("\r\n");
    }
    // The byte order mark tells a spreadsheet program the text is UTF-8 rather than the locale's code page.
    return QByteArrayLiteral("\xEF\xBB\xBF") + out.toUtf8();
}

void AppStore::exportOrdersCsv()
{
    const QList<Order> listed = orders();
    const std::optional<bool> written =
        writeChosenFile(QStringLiteral("tarvello-orders.csv"), [&listed] { return ordersCsv(listed); });
    if (!written)
        return;
    if (*written)
        notify(QStringLiteral("Сохранено в CSV: ") + Fmt::count(listed.size(), QStringLiteral("сделка"),
                                                                QStringLiteral("сделки"), QStringLiteral("сделок")),
               QStringLiteral("square.and.arrow.up"), Tint::blue);
    else
        notify(QStringLiteral("Таблица сделок не сохранена"), kWarningIcon, Tint::red);
}
