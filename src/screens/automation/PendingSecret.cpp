/*
 * Holds typed text in m_typed until editing finishes, save() is called or the object is destroyed,
 * then passes it to the callback once.
 */
#include "screens/automation/PendingSecret.h"

#include <QLineEdit>

#include <utility>

PendingSecret::PendingSecret(QLineEdit* field, std::function<void(const QString&)> save, QObject* parent)
    : QObject(parent), m_field(field), m_save(std::move(save))
{
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { m_typed = text; });
    connect(field, &QLineEdit::editingFinished, this, &PendingSecret::save);
}

PendingSecret::~PendingSecret()
{
    save();
}

void PendingSecret::fill(QCoro::Task<std::optional<QString>> stored)
{
    QCoro::connect(std::move(stored), this, [this](const std::optional<QString>& secret) {
        if (secret && !m_typed && m_field->text().isEmpty())
            m_field->setText(*secret);
    });
}

void PendingSecret::save()
{
    // The exchange empties m_typed before the callback runs, so a nested or later save() finds
    // nothing to hand over.
    if (m_typed)
        m_save(*std::exchange(m_typed, std::nullopt));
}
