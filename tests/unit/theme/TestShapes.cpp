// Soft shadows are blurred once and then reused: a reused one must look exactly like a fresh one,
// and nothing that changes the picture (colour, shape, blur, pixel ratio) may hit another's.

#include "theme/Shapes.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstdlib>

namespace {

QImage shadowOn(const QPainterPath& shape, const QColor& color, qreal blur, QPointF offset = {}, qreal ratio = 1.0)
{
    QImage image(QSize(160, 120) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Shapes::paintSoftShadow(painter, shape, color, blur, offset);
    return image;
}

}  // namespace

class TestShapes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reusedShadowLooksLikeAFreshOne_data()
    {
        QTest::addColumn<QPainterPath>("other");
        QTest::addColumn<QColor>("otherColor");
        QTest::addColumn<qreal>("otherBlur");
        QTest::newRow("another colour") << Shapes::roundedRect(QRectF(40, 30, 60, 40), 12) << QColor(200, 0, 0, 90)
                                        << 8.0;
        QTest::newRow("another size") << Shapes::roundedRect(QRectF(40, 30, 64, 40), 12) << QColor(0, 0, 0, 90) << 8.0;
        QTest::newRow("another radius") << Shapes::roundedRect(QRectF(40, 30, 60, 40), 6) << QColor(0, 0, 0, 90) << 8.0;
        QTest::newRow("another blur") << Shapes::roundedRect(QRectF(40, 30, 60, 40), 12) << QColor(0, 0, 0, 90) << 4.0;
    }
    void reusedShadowLooksLikeAFreshOne()
    {
        QFETCH(QPainterPath, other);
        QFETCH(QColor, otherColor);
        QFETCH(qreal, otherBlur);
        const QPainterPath shape = Shapes::roundedRect(QRectF(40, 30, 60, 40), 12);
        const QColor color(0, 0, 0, 90);
        const QImage first = shadowOn(shape, color, 8.0);
        QVERIFY(first.pixelColor(70, 50).alpha() > 0);

        const QImage otherPicture = shadowOn(other, otherColor, otherBlur);
        QVERIFY(otherPicture != first);
        // The same shadow again, after another one was made, and the same shadow elsewhere.
        QCOMPARE(shadowOn(shape, color, 8.0), first);
        QCOMPARE(shadowOn(shape.translated(20, 10), color, 8.0, QPointF(-20, -10)), first);
        QCOMPARE(shadowOn(other, otherColor, otherBlur), otherPicture);
    }

    void denserScreenGetsAShadowOfItsOwn()
    {
        const QPainterPath shape = Shapes::roundedRect(QRectF(40, 30, 60, 40), 12);
        const QImage single = shadowOn(shape, QColor(0, 0, 0, 90), 8.0);
        const QImage dense = shadowOn(shape, QColor(0, 0, 0, 90), 8.0, {}, 2.0);
        // Drawn in device pixels and blurred by as many points: as soft as at ratio 1, the same
        // strength at the same point, inside, on the edge and outside the shape.
        QCOMPARE(dense.size(), single.size() * 2);
        for (const QPoint at : {QPoint(70, 50), QPoint(40, 30), QPoint(32, 50), QPoint(70, 24)})
            QVERIFY2(std::abs(dense.pixelColor(at * 2).alpha() - single.pixelColor(at).alpha()) <= 12,
                     qPrintable(QStringLiteral("at %1,%2").arg(at.x()).arg(at.y())));
    }
};

QTEST_MAIN(TestShapes)
#include "TestShapes.moc"
