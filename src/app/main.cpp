#include "app/TarvelloApp.h"
#include "theme/Theme.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvello"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvello"));
    QApplication::setDesktopFileName(QStringLiteral("tarvello"));
    Theme::install(app);

    TarvelloApp tarvello(QApplication::arguments());
    tarvello.launch();
    return QApplication::exec();
}
