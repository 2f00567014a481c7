// One libFuzzer entry point, built once per reader (the FUZZ_* definition picks it). Every reader
// must take any bytes: no crash, no hang, no sanitizer report.
#include "marketplace/FPMoscow.h"
#include "marketplace/FormFields.h"
#include "marketplace/FunPayClient.h"
#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/HistoryJson.h"
#include "model/StateReader.h"
#include "model/StateTreeDecoder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

[[maybe_unused]] FunPayLiveAPI* api()
{
    static FunPayLiveAPI* instance = new FunPayLiveAPI;
    return instance;
}

#if defined(FUZZ_OFFER_FORM_ROUND_TRIP)
QString escaped(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'\r': out += QStringLiteral("&#13;"); break;
        case u'=': out += QStringLiteral("&#61;"); break;  // the attribute reader looks for `name="` anywhere
        default: out += c;
        }
    }
    return out;
}

// The form written out again as a page would write it, each value escaped.
QString rendered(const FormFields& form)
{
    QString html = QStringLiteral("<form class=\"form-offer-editor\">");
    for (const FormFields::Field& f : form.fields()) {
        const QString name = escaped(f.name);
        if (f.kind == u"input" || f.kind == u"hidden") {
            html += QStringLiteral("<input type=\"%1\" name=\"%2\" value=\"%3\">")
                        .arg(f.kind == u"hidden" ? QStringLiteral("hidden") : QStringLiteral("text"), name,
                             escaped(f.value));
        } else if (f.kind == u"checkbox") {
            html += f.value.isEmpty() ? QStringLiteral("<input type=\"checkbox\" name=\"%1\" value=\"x\">").arg(name)
                                      : QStringLiteral("<input type=\"checkbox\" name=\"%1\" value=\"%2\" checked>")
                                            .arg(name, escaped(f.value));
        } else if (f.kind == u"textarea") {
            html += QStringLiteral("<textarea name=\"%1\">\n%2</textarea>").arg(name, escaped(f.value));
        } else {
            html += QStringLiteral("<select name=\"%1\">").arg(name);
            bool marked = false;
            for (const auto& [value, label] : f.options) {
                const bool chosen = !marked && value == f.value;
                marked = marked || chosen;
                html += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                            .arg(escaped(value), chosen ? QStringLiteral(" selected") : QString(), escaped(label));
            }
            html += QStringLiteral("</select>");
        }
    }
    return html + QStringLiteral("</form>");
}

// What a page states is what comes back: read, written out, read again, every value the same.
void roundTrip(const QString& text)
{
    const auto form = FormFields::fromHtml(text);
    if (!form)
        return;
    form->encoded();
    const auto again = FormFields::fromHtml(rendered(*form));
    if (!again || again->fields().size() != form->fields().size())
        abort();
    for (qsizetype i = 0; i < form->fields().size(); ++i) {
        const FormFields::Field& a = form->fields()[i];
        const FormFields::Field& b = again->fields()[i];
        // The reader's own loose rules, kept as they are: "checked" anywhere in a tag, a select's
        // value from an option the option list does not hold (an option whose closing tag is
        // missing ends up inside its neighbour's label): the page cannot be written back as read.
        const bool loose =
            (a.kind == u"checkbox" && (a.name + a.value).contains(u"checked", Qt::CaseInsensitive)) ||
            (a.kind == u"select" &&
             std::none_of(a.options.cbegin(), a.options.cend(), [&](const auto& o) { return o.first == a.value; }));
        if (a.name != b.name || a.kind != b.kind || (!loose && a.value != b.value))
            abort();
    }
}
#endif

#if defined(FUZZ_HISTORY_JSON)
// A member as the quick reader gives it against the general reader's: the same kind, and for a
// number the same stored kind too (a whole number read as a fraction would change an id).
bool sameMember(const std::optional<QJsonValue>& quick, const QJsonObject& object, const QString& name)
{
    const auto it = object.constFind(name);
    if (it == object.constEnd())
        return !quick.has_value();
    if (!quick)
        return false;
    const QJsonValue general = *it;
    if (quick->type() != general.type())
        return false;
    if (general.isObject() || general.isArray())
        return true;  // the quick reader keeps only the kind of these
    return quick->toVariant().typeId() == general.toVariant().typeId() && quick->toVariant() == general.toVariant();
}

// Where the quick history reader reads an answer at all, it reads what QJsonDocument reads.
void historyAgreement(const QByteArray& json)
{
    const auto quick = HistoryJson::messages(json);
    if (!quick)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    const QJsonValue chat = doc.object().value(QStringLiteral("chat"));
    const QJsonValue list = chat.toObject().value(QStringLiteral("messages"));
    if (!doc.isObject() || !chat.isObject() || !list.isArray() || list.toArray().size() != quick->size())
        abort();
    const QJsonArray array = list.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array[i].isObject())
            abort();
        const QJsonObject object = array[i].toObject();
        const HistoryJson::Message& m = (*quick)[i];
        const QJsonValue html = object.value(QStringLiteral("html"));
        if (!sameMember(m.id, object, QStringLiteral("id")) ||
            !sameMember(m.author, object, QStringLiteral("author")) ||
            m.html != (html.isString() ? html.toString() : QString()))
            abort();
    }
}
#endif

#if defined(FUZZ_STATE_DECODE)
// Where the quick state reader reads a state at all, the tree decoder reads the same state, and
// the state written out again reads back to itself. An odd-sized input is read on several cores.
void stateAgreement(const QByteArray& json)
{
    const auto quick = StateReader::read(json, json.size() % 2 ? 0 : StateReader::kSeveralCoresFrom);
    if (!quick)
        return;
    const auto tree = StateTreeDecoder::decode(json);
    if (!tree || !(*tree == *quick))
        abort();
    const QByteArray again = quick->encode();
    const auto back = StateReader::read(again);
    if (back && (!(*back == *quick) || back->encode() != again))
        abort();
}
#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    qputenv("TZ", "Europe/Berlin");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
#if defined(FUZZ_PARSE_CHATS)
    api()->parseChats(text);
#elif defined(FUZZ_PARSE_LOTS)
    api()->parseLots(text);
#elif defined(FUZZ_PARSE_ORDERS)
    api()->parseOrders(text);
#elif defined(FUZZ_PARSE_HOME_GAMES)
    FunPayLiveAPI::parseHomeGames(text);
#elif defined(FUZZ_HISTORY)
    api()->debugHistory(text, 7401337);
#elif defined(FUZZ_HISTORY_JSON)
    historyAgreement(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
#elif defined(FUZZ_FORM_FIELDS)
    if (auto form = FormFields::fromHtml(text)) {
        form->set(QStringLiteral("active"), QStringLiteral("on"));
        form->set(QStringLiteral("price"), QStringLiteral("99"));
        form->encoded();
    }
#elif defined(FUZZ_OFFER_FORM_ROUND_TRIP)
    roundTrip(text);
#elif defined(FUZZ_APP_DATA)
    FunPayClient::appData(text);
    FunPayLiveAPI::cleanKey(text);
#elif defined(FUZZ_STATE_DECODE)
    stateAgreement(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
#elif defined(FUZZ_MOSCOW_DATES)
    static const QDateTime now(QDate(2024, 5, 12), QTime(9, 0), Qt::UTC);
    FPMoscow::parse(text, now);
    FPMoscow::parse(text, QDateTime(QDate(2025, 1, 1), QTime(0, 30), Qt::UTC));
#else
#error "pick a reader with a FUZZ_* definition"
#endif
    return 0;
}
