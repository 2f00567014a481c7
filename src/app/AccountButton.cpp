/*
 * Paints the account's round avatar from a cached letter. Setting the user name derives the
 * letter, the tooltip and the accessible name together and asks for a repaint; painting then reads
 * the cached letter.
 */
#include "app/AccountButton.h"

#include "theme/Avatar.h"
#include "theme/FocusRing.h"
#include "theme/Palette.h"

#include <QFocusEvent>
#include <QPainter>
#include <QTextBoundaryFinder>

AccountButton::AccountButton(QWidget* parent) : KeyboardButton(parent)
{
    setObjectName(QStringLiteral("accountButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    // An empty name gives the button its tooltip and accessible name before a real name arrives.
    setUserName(QString());
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

QString AccountButton::initialOf(const QString& userName)
{
    if (userName.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, userName);
    // The first boundary ends the whole character: an emoji of two UTF-16 units gives 2, where
    // left(1) would cut it in half.
    const qsizetype end = finder.toNextBoundary();
    return userName.left(end > 0 ? end : 1).toUpper();
}

void AccountButton::setUserName(const QString& userName)
{
    m_initial = initialOf(userName);
    setToolTip(QStringLiteral("Аккаунт: ") + userName);
    setAccessibleName(toolTip());
    update();
}

QSize AccountButton::sizeHint() const
{
    return QSize(int(kSize), int(kSize));
}

void AccountButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown())
        painter.setOpacity(0.8);
    Avatar::paint(painter, QRectF(0, 0, kSize, kSize), m_initial, Palette::accountAccent(), false);
    if (showsFocusRing())
        FocusRing::paint(painter, QRectF(0, 0, kSize, kSize), kSize / 2.0);
}

