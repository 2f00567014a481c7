/*
 * Supplies tests with a filled state, a way to alter single values in its JSON, and a private data
 * folder. editJson() parses the document, lets editValue() walk the path one step per call, and
 * writes the rebuilt object out again. TemporaryDataHome redirects an environment variable, which
 * the whole process shares, so nested objects must end in reverse order of creation.
 */
#include "StateFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

AppState sampleState()
{
    // The records refer to each other: chat "n1" has its messages under the same key and names
    // order "ORD1", which names lot "L1", whose stock holds two keys. The figure 449.1 in the
    // series is the order's 499 less 49.9. Keep these in step when changing one.
    AppState state = AppState::empty();
    state.account = Account{7401337, QStringLiteral("seller"), QStringLiteral("Продавец"), QStringLiteral("#FF7A00"),
                            1250.5, 300, 4.9, 128, 3, true, QStringLiteral("2021-05-01"), true};
    state.settings.theme = QStringLiteral("dark");
    state.settings.autobump.lastRunAt = QStringLiteral("2026-03-01T10:00:00Z");
    state.settings.ai.notedRemoteHost = QStringLiteral("ai.example.com");
    state.chats = {Chat{QStringLiteral("n1"), QStringLiteral("иван петров"), QStringLiteral("#112233"), true,
                        QStringLiteral("buyer"), QStringLiteral("Dota 2"), QStringLiteral("ORD1"),
                        QStringLiteral("Привет"), QStringLiteral("2026-03-01T11:00:00Z"), 2, false}};
    state.messages.insert(QStringLiteral("n1"),
                          {Message{1, 42, QStringLiteral("иван"), QStringLiteral("Привет"),
                                   QStringLiteral("2026-03-01T11:00:00Z"), false, QStringLiteral("text")}});
    state.lots = {Lot{QStringLiteral("L1"), QStringLiteral("81"), QStringLiteral("Dota 2"), QStringLiteral("Аркана"),
                      499, 3, true, true, 120, QStringLiteral("2026-03-01T09:00:00Z"),
                      QStringLiteral("2026-01-01T09:00:00Z"), 7}};
    state.orders = {Order{QStringLiteral("ORD1"), QStringLiteral("L1"), QStringLiteral("Dota 2"),
                          QStringLiteral("Аркана"), 499, 49.9, QStringLiteral("иван петров"), QStringLiteral("paid"),
                          QStringLiteral("2026-03-01T10:30:00Z"), Review{5, QStringLiteral("Отлично"), false},
                          QStringLiteral("Спасибо!")}};
    state.templates = {Template{QStringLiteral("tpl1-100"), QStringLiteral("Привет"), QStringLiteral("Здравствуйте!"),
                                QStringLiteral("1"), QStringLiteral("Общее")}};
    state.rules = {Rule{QStringLiteral("r1-100"), true, QStringLiteral("цена|сколько"), QStringLiteral("Цена в лоте"),
                        false, 15}};
    state.stock.insert(QStringLiteral("L1"), Stock{2, {QStringLiteral("KEY-1"), QStringLiteral("KEY-2")}});
    state.stats.series = {StatPoint{QStringLiteral("2026-03-01"), 449.1, 1, 300}};
    state.autoLog = {LogEntry{QStringLiteral("2026-03-01T10:00:00Z"), QStringLiteral("raise"),
                              QStringLiteral("Подняты лоты")}};
    return state;
}

namespace {

QJsonValue editValue(const QJsonValue& node, QStringList steps, const QJsonValue& value, bool remove)
{
    // Splits a step such as "chats[0]" into key "chats" and index 0. Only the last bracket pair is
    // taken as an index.
    static const QRegularExpression indexed(QStringLiteral(R"(^(.*)\[(\d+)\]$)"));
    const QString step = steps.takeFirst();
    const auto match = indexed.match(step);
    const QString key = match.hasMatch() ? match.captured(1) : step;
    // A missing or non-object node becomes an empty object, so parents on the path are created,
    // even when removing: "a.b" removed from {} leaves {"a":{}}.
    QJsonObject object = node.toObject();
    if (match.hasMatch()) {
        // This is a copy, so it has to be inserted back below for the edit to count. The index
        // must already exist in the array; nothing is appended.
        QJsonArray array = object.value(key).toArray();
        const int index = match.captured(2).toInt();
        if (steps.isEmpty()) {
            if (remove)
                array.removeAt(index);
            else
                array[index] = value;
        } else {
            // For "chats[0].unread" the call receives element 0 and the remaining step "unread",
            // and the changed element replaces the old one.
            array[index] = editValue(array.at(index), steps, value, remove);
        }
        object.insert(key, array);
    } else if (steps.isEmpty()) {
        if (remove)
            object.remove(key);
        else
            object.insert(key, value);
    } else {
        object.insert(key, editValue(object.value(key), steps, value, remove));
    }
    return object;
}

}  // namespace

QByteArray editJson(const QByteArray& json, const QString& path, const QJsonValue& value, bool remove)
{
    const QJsonValue root = QJsonDocument::fromJson(json).object();
    const QJsonValue edited = editValue(root, path.split(u'.'), value, remove);
    // The output is compact with keys in Qt's sorted order, so even untouched parts may differ in
    // bytes from the input.
    return QJsonDocument(edited.toObject()).toJson(QJsonDocument::Compact);
}

TemporaryDataHome::TemporaryDataHome() : m_previous(qgetenv("XDG_DATA_HOME"))
{
    // The old value was read in the initializer list, before this line overwrites it.
    qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
}

TemporaryDataHome::~TemporaryDataHome()
{
    // Unset and empty both read as an empty array, so both end up unset. The destructor body runs
    // before m_dir is destroyed, so the variable is restored while the temporary folder still
    // exists.
    if (m_previous.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_previous);
}

QString TemporaryDataHome::stateFile() const
{
    // Only builds the path; neither the folder nor the file is created here.
    return m_dir.path() + QStringLiteral("/Tarvello/state.json");
}
