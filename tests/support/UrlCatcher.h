#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// Takes the addresses the program asks the desktop to open, in place of a browser or a file
// manager, for as long as it lives.
//
//     UrlCatcher catcher(QStringLiteral("https"));
//     QTest::mouseClick(button, Qt::LeftButton);
//     QCOMPARE(catcher.opened, QList<QUrl>{QUrl("https://funpay.com/account/balance")});
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    explicit UrlCatcher(QString scheme);
    ~UrlCatcher() override;

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }

private:
    QString m_scheme;
};
