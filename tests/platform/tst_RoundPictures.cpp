// A photo in a round view (an avatar) fills the circle from its middle with
// its shape kept, whichever way the photo is taken and whether an image view
// or a button's background shows it; a view that is not a circle still
// stretches as asked.
#include "TestRegistry.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <QPainter>
#include <QTest>

namespace {

constexpr int kSide = 80;

// A 3:4 portrait (300 x 400): red bands of 50 rows top and bottom (what
// filling a square crops), white between, a green square of 150 centred. Turned
// a quarter, the 4:3 landscape of the same.
QImage photo(bool portrait)
{
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, 300, 50, Qt::red);
    painter.fillRect(0, 350, 300, 50, Qt::red);
    painter.fillRect(75, 125, 150, 150, Qt::green);
    painter.end();
    return portrait ? image : image.transformed(QTransform().rotate(90));
}

QWidget *roundView(const QString &kind, qreal radius, const QImage &picture, QWidget *parent, qreal height = kSide)
{
    ui::View *view = nullptr;
    if (kind == QLatin1String("image view")) {
        auto *imageView = new ui::ImageView(QRectF(0, 0, kSide, height), parent);
        imageView->setImage(ui::Image(picture));
        view = imageView;
    } else {
        auto *button = new ui::Button(ui::ButtonType::Custom, parent);
        button->setFrame(QRectF(0, 0, kSide, height));
        button->setBackgroundImageForState(ui::Image(picture));
        view = button;
    }
    view->setCornerRadius(radius);
    view->setClipsToBounds(true);
    return view;
}

// The colour at (along, across) of the photo's long side and its short one.
QColor at(const QImage &drawn, bool portrait, int along, int across)
{
    return portrait ? drawn.pixelColor(across, along) : drawn.pixelColor(along, across);
}

} // namespace

class RoundPicturesTest : public QObject
{
    Q_OBJECT
private slots:
    void aCircleShowsThePhotosMiddleUndistorted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("portrait");
        for (const char *kind : {"image view", "button"}) {
            QTest::addRow("%s, 3:4 portrait", kind) << QString::fromLatin1(kind) << true;
            QTest::addRow("%s, 4:3 landscape", kind) << QString::fromLatin1(kind) << false;
        }
    }
    void aCircleShowsThePhotosMiddleUndistorted()
    {
        QFETCH(QString, kind);
        QFETCH(bool, portrait);
        QWidget parent;
        parent.resize(kSide, kSide);
        QWidget *view = roundView(kind, kSide / 2.0, photo(portrait), &parent);
        const QImage drawn = view->grab().toImage();

        // Scaled by 80 / 300 both ways: the bands are cut off and the green
        // square spans 20 .. 60 along both sides (stretched, it would span
        // 25 .. 55 along the long side, and the bands would show).
        for (int along : {6, 74})
            QCOMPARE(at(drawn, portrait, along, kSide / 2), QColor(Qt::white));
        for (int edge : {22, 57}) {
            QCOMPARE(at(drawn, portrait, edge, kSide / 2), QColor(Qt::green));
            QCOMPARE(at(drawn, portrait, kSide / 2, edge), QColor(Qt::green));
        }
        for (int outside : {17, 63}) {
            QCOMPARE(at(drawn, portrait, outside, kSide / 2), QColor(Qt::white));
            QCOMPARE(at(drawn, portrait, kSide / 2, outside), QColor(Qt::white));
        }
        // Still a circle: its corner is not painted with the photo.
        QVERIFY(drawn.pixelColor(1, 1) != QColor(Qt::white));
    }

    // Rounded corners and a capsule's round ends are not a circle: a picture
    // asked to fill is stretched (the red band shows along the top).
    void roundedCornersAndCapsulesStillStretch_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("radius");
        QTest::newRow("rounded corners") << QStringLiteral("image view") << qreal(kSide) << qreal(8);
        QTest::newRow("image view capsule") << QStringLiteral("image view") << qreal(kSide / 2) << qreal(kSide / 4);
        QTest::newRow("button capsule") << QStringLiteral("button") << qreal(kSide / 2) << qreal(kSide / 4);
    }
    void roundedCornersAndCapsulesStillStretch()
    {
        QFETCH(QString, kind);
        QFETCH(qreal, height);
        QFETCH(qreal, radius);
        QWidget parent;
        parent.resize(kSide, kSide);
        QWidget *view = roundView(kind, radius, photo(true), &parent, height);
        const QImage drawn = view->grab().toImage();
        QCOMPARE(drawn.pixelColor(kSide / 2, 2), QColor(Qt::red));
        QCOMPARE(drawn.pixelColor(kSide / 2, int(height / 4)), QColor(Qt::white));
    }
};

ZELVARA_TEST(RoundPicturesTest)
#include "tst_RoundPictures.moc"
