#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// An offer's edit form as the browser would submit it. The marketplace saves a whole form only,
// so a change reads the form, changes a few fields and posts every field back.
class FormFields {
public:
    struct Field {
        QString name;
        QString value;
        QString kind;  // "input", "hidden", "checkbox", "textarea", "select"
        QList<QPair<QString, QString>> options;  // (value, label) of a select

        bool operator==(const Field&) const = default;
    };

    // The offer editor form of a page, or nothing when the page has none.
    static std::optional<FormFields> fromHtml(const QString& html);

    // Changes every field of that name; an unknown name adds nothing.
    void set(const QString& name, const QString& value);
    // The value of the last field of that name.
    std::optional<QString> lastValue(const QString& name) const;
    bool has(const QString& name) const;
    void append(Field field) { m_fields.append(std::move(field)); }

    // The url-encoded body, without the search box and the "cc-option" helpers.
    QString encoded() const;

    const QList<Field>& fields() const { return m_fields; }

private:
    QList<Field> m_fields;
};
