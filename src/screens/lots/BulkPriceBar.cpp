/*
 * Offers a row of percentage steps that reprice lots through the store. A click goes to request(),
 * which either applies the step at once or first asks for confirmation; the store does the
 * repricing and reports back through bulkProgressChanged. showProgress() then turns that state
 * into disabled buttons and a note.
 */
#include "screens/lots/BulkPriceBar.h"

#include "model/Fmt.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"
#include "widgets/ConfirmQuestion.h"

#include <QHBoxLayout>

namespace {

const QString kRule = QStringLiteral("Цены меняются только у активных лотов");

}  // namespace

QList<BulkPriceBar::Step> BulkPriceBar::steps()
{
    // The sign of the number sets the direction; the label is only for display, on the button and
    // in the question.
    return {{QStringLiteral("\u221210%"), -10},
            {QStringLiteral("\u22125%"), -5},
            {QStringLiteral("+5%"), 5},
            {QStringLiteral("+10%"), 10}};
}

BulkPriceBar::BulkPriceBar(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("bulkPriceBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* title = new TextLabel(QStringLiteral("Массовые действия"), Fonts::text(11, QFont::DemiBold),
                                Palette::Role::textMuted, this);
    row->addWidget(title);
    row->addSpacing(4);
    int index = 0;
    for (const Step& step : steps()) {
        auto* button = new StyledButton(GhostButtonStyle(Palette::Role::blue, true), step.label, {}, this);
        button->setObjectName(QStringLiteral("bulkPrice%1").arg(index++));
        // The step is captured by value because the list being looped over is a temporary that is
        // gone before a click can happen.
        connect(button, &QAbstractButton::clicked, this, [this, step] { request(step); });
        row->addWidget(button);
        m_buttons.append(button);
    }
    row->addStretch(1);
    m_note = new TextLabel(kRule, Fonts::text(11), Palette::Role::textMuted, this);
    m_note->setObjectName(QStringLiteral("bulkPriceNote"));
    m_note->setElide(Qt::ElideRight);
    row->addWidget(m_note);
    connect(&store, &AppStore::bulkProgressChanged, this, &BulkPriceBar::showProgress);
    // Also covers a bar created while a run is already under way: it starts with disabled buttons
    // and the current count.
    showProgress();
}

void BulkPriceBar::request(const Step& step)
{
    const double percent = step.percent;
    // The plan is used only for its size, the number of lots whose price would change.
    const qsizetype changing = m_store.bulkPricePlan(percent).size();
    // Locally a change is one click away from being undone; on the marketplace it is many saves.
    if (!m_store.liveMode().isLive() || changing == 0) {
        m_store.bulkPrice(percent);
        return;
    }
    // The three word forms are genitive, as "у" requires: 1 лота, 2 лотов, 5 лотов. The callback
    // copies percent because it runs on the answer, not as part of building the question.
    ConfirmQuestion::ask(
        this, QStringLiteral("Изменить цены на FunPay?"),
        QStringLiteral("Цена изменится на ") + step.label + QStringLiteral(" у ") +
            Fmt::count(changing, QStringLiteral("лота"), QStringLiteral("лотов"), QStringLiteral("лотов")) +
            QStringLiteral(" на FunPay. Лоты сохраняются по одному; итог придёт одним сообщением."),
        QStringLiteral("Изменить"), [this, percent] { m_store.bulkPrice(percent); });
}

void BulkPriceBar::showProgress()
{
    const std::optional<AppStore::BulkProgress> progress = m_store.bulkProgress();
    // A progress value exists only during a run, so the buttons stay disabled throughout it and a
    // second run cannot be started from here.
    for (StyledButton* button : std::as_const(m_buttons))
        button->setEnabled(!progress);
    m_note->setText(progress ? QStringLiteral("Сохраняю цены: %1 из %2").arg(progress->done).arg(progress->total)
                             : kRule);
    m_note->setAccessibleName(m_note->text());
}
