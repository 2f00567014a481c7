#include "screens/automation/AutomationLogRow.h"

#include "model/Fmt.h"
#include "screens/automation/AutomationLogCard.h"
#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

class KindSymbol : public QWidget {
public:
    explicit KindSymbol(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(16, 16);
        connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    }
    void setKind(const QString& kind)
    {
        m_kind = kind;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Icons::paint(painter, QRectF(rect()), AutomationLogCard::iconFor(m_kind),
                     AutomationLogCard::tintFor(m_kind).color(), 9);
    }

private:
    QString m_kind;
};

}  // namespace

AutomationLogRow::AutomationLogRow(QWidget* parent) : QWidget(parent)
{
    m_symbol = new KindSymbol(this);
    m_symbol->setObjectName(QStringLiteral("logKind"));
    m_text = new TextLabel(QString(), Fonts::text(10.5), Palette::Role::textSecondary, this);
    m_text->setObjectName(QStringLiteral("logText"));
    m_text->setElide(Qt::ElideRight);
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_age = new TextLabel(QString(), Fonts::text(9), Palette::Role::textMuted, this);
    m_age->setObjectName(QStringLiteral("logAge"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_symbol);
    row->addWidget(m_text, 1);
    row->addWidget(m_age);
}

void AutomationLogRow::setEntry(const LogEntry& entry)
{
    m_entry = entry;
    static_cast<KindSymbol*>(m_symbol)->setKind(entry.kind);
    m_text->setText(entry.text);
    m_text->setToolTip(entry.text);
    m_age->setText(Fmt::ago(entry.at));
}
