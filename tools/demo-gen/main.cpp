// placeholder: replaced by the demo data generator
#include <QFile>
int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    QFile in(QString::fromLocal8Bit(argv[1]));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return 1;
    out.write(in.readAll());
    return 0;
}
