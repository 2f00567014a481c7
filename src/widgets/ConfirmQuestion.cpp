/*
 * Builds a message box with an action and a cancel button, opens it and returns at once. The
 * answer arrives later through buttonClicked, which calls the stored callback for the action
 * button alone.
 */
#include "widgets/ConfirmQuestion.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace ConfirmQuestion {

namespace {

constexpr int kMinimumWidth = 420;

}  // namespace

QMessageBox* ask(QWidget* parent, const QString& question, const QString& details, const QString& actionText,
                 std::function<void()> accepted)
{
    auto* box =
        new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Tarvello"), question, QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("confirmQuestion"));
    // The box deletes itself once closed, so a caller must not keep the returned pointer beyond
    // that without a guard.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(details);
    // A message box narrows itself to its longest word; a question of two sentences reads better wider.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(kMinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    box->setAccessibleName(question);
    box->setAccessibleDescription(details);
    QPushButton* action = box->addButton(actionText, QMessageBox::AcceptRole);
    action->setObjectName(QStringLiteral("confirmAccept"));
    QPushButton* cancel = box->addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // The callback is moved into the connection and lives as long as the box. An empty one is
    // allowed: the box then just closes.
    QObject::connect(box, &QMessageBox::buttonClicked, box, [action, accepted = std::move(accepted)](auto* clicked) {
        if (clicked == action && accepted)
            accepted();
    });
    box->open();
    return box;
}

}  // namespace ConfirmQuestion
