#include "widgets/ConfirmQuestion.h"

#include <QMessageBox>
#include <QPushButton>

namespace ConfirmQuestion {

QMessageBox* ask(QWidget* parent, const QString& question, const QString& details, const QString& actionText,
                 std::function<void()> accepted)
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Tarvello"), question, QMessageBox::NoButton,
                                parent);
    box->setObjectName(QStringLiteral("confirmQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(details);
    box->setAccessibleName(question);
    box->setAccessibleDescription(details);
    QPushButton* action = box->addButton(actionText, QMessageBox::AcceptRole);
    action->setObjectName(QStringLiteral("confirmAccept"));
    QPushButton* cancel = box->addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [action, accepted = std::move(accepted)](auto* clicked) {
        if (clicked == action && accepted)
            accepted();
    });
    box->open();
    return box;
}

}  // namespace ConfirmQuestion
