/*
 * Lays out a row with the title and subtitle stacked in a stretching left column, a 16-point gap,
 * and a trailing row that starts empty and is filled by addTrailing. The two labels hold the only
 * copy of their texts, so the getters read back from them.
 */
#include "theme/ScreenHeader.h"

#include "theme/Fonts.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ScreenHeader::ScreenHeader(const QString& title, const QString& subtitle, QWidget* parent) : QWidget(parent)
{
    m_title = new TextLabel(title, Fonts::text(22, QFont::Bold), Palette::Role::text);
    m_title->setObjectName(QStringLiteral("screenTitle"));
    m_subtitle = new TextLabel(subtitle, Fonts::text(12), Palette::Role::textMuted);
    m_subtitle->setObjectName(QStringLiteral("screenSubtitle"));
    m_subtitle->setElide(Qt::ElideRight);
    // An empty subtitle is hidden rather than left blank, since a layout gives a hidden widget
    // neither height nor spacing. setSubtitle repeats this rule on each change.
    m_subtitle->setVisible(!subtitle.isEmpty());

    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(3);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);

    m_trailing = new QHBoxLayout;
    m_trailing->setContentsMargins(0, 0, 0, 0);
    m_trailing->setSpacing(8);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Stretch 1 gives this column the spare width, which keeps the trailing row at the far end.
    row->addLayout(titles, 1);
    row->addSpacing(16);
    row->addLayout(m_trailing);
    row->setAlignment(m_trailing, Qt::AlignVCenter);
}

void ScreenHeader::setTitle(const QString& title)
{
    m_title->setText(title);
}

void ScreenHeader::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QString ScreenHeader::title() const
{
    return m_title->text();
}

QString ScreenHeader::subtitle() const
{
    return m_subtitle->text();
}

void ScreenHeader::addTrailing(QWidget* widget)
{
    m_trailing->addWidget(widget, 0, Qt::AlignVCenter);
}
