#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

// A question asked before an action that cannot be taken back: the action's own button and
// "Отмена", which is the default, so Return or Escape on a question read too quickly changes
// nothing. The question is modal to the window and does not block: `accepted` runs after the
// seller's answer, and only for the action's button.
namespace ConfirmQuestion {

QMessageBox* ask(QWidget* parent, const QString& question, const QString& details, const QString& actionText,
                 std::function<void()> accepted);

}  // namespace ConfirmQuestion
