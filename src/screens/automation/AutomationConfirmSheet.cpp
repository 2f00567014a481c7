/*
 * Lays out a question, a warning and two buttons, and hands the answer to one of two callbacks.
 * The sheet changes no setting and does not close itself; both are left to the callbacks.
 */
#include "screens/automation/AutomationConfirmSheet.h"

#include "screens/editors/SheetForm.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/PrimaryButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QVBoxLayout>

// Both callbacks must be callable, since the click handlers invoke them without a check. The
// handlers keep their own copies, so the caller's function objects need not outlive this
// constructor.
AutomationConfirmSheet::AutomationConfirmSheet(std::function<void()> confirm, std::function<void()> dismiss,
                                               QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("automationConfirm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(SheetForm::title(QStringLiteral("Включить автоматизацию?"), 15, this));
    m_text = new TextLabel(warning(), Fonts::text(11.5), Palette::Role::text, this);
    m_text->setObjectName(QStringLiteral("automationConfirmText"));
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    column->addWidget(SheetForm::help(
        QStringLiteral("Каждый ответ и каждая выдача попадут в журнал. Не уверены — выберите «Пробный режим»: "
                       "он только пишет в журнал, что сделал бы."),
        10, this));

    m_cancel = new StyledButton(GhostButtonStyle(Palette::Role::blue), QStringLiteral("Отмена"), QString(), this);
    m_cancel->setObjectName(QStringLiteral("sheetClose"));
    connect(m_cancel, &QAbstractButton::clicked, this, [dismiss] { dismiss(); });
    m_confirm = new StyledButton(PrimaryButtonStyle(Palette::Role::green), QStringLiteral("Включить"), QString(), this);
    m_confirm->setObjectName(QStringLiteral("automationConfirmOn"));
    connect(m_confirm, &QAbstractButton::clicked, this, [confirm] { confirm(); });
    column->addLayout(SheetForm::buttons(m_cancel, m_confirm));
    setAccessibleName(QStringLiteral("Включить автоматизацию?"));
}

// Static, so the wording can be read without building a sheet.
QString AutomationConfirmSheet::warning()
{
    return QStringLiteral(
        "Tarvello будет сам отвечать покупателям и выдавать ключи на FunPay, пока программа запущена и подключена.");
}

// Pins the preferred width and takes the height from the layout: a layout hint of 380 by 210
// becomes 460 by 210. Without this the long wrapped texts would influence the preferred width.
QSize AutomationConfirmSheet::sizeHint() const
{
    return QSize(kWidth, QWidget::sizeHint().height());
}
