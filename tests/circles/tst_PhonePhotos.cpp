// A phone's photo chosen in the library as she meets it in the post composer:
// a 50 megapixel photo (past Qt's whole-image allocation limit) is added and
// posted at the width it is sent, and a file that is no picture says so.
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/QuanziCompose.h"
#include "circles/QuanziPubViewController.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"

#include "services/PhotoPicker.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPostPath = QStringLiteral("/api/Mobile_WeiBo");

// A phone camera's largest photo: left half red, right half blue, so a
// squeezed or cropped copy shows.
bool writeFiftyMegapixelJpeg(const QString &path)
{
    QImage photo(8160, 6120, QImage::Format_RGB32);
    if (photo.isNull())
        return false;
    photo.fill(Qt::red);
    QPainter(&photo).fillRect(QRect(4080, 0, 4080, 6120), Qt::blue);
    return photo.save(path, "JPEG", 80);
}

// A 400 x 300 JPEG, left half red, right half blue, its EXIF orientation
// `orientation` (0: no EXIF at all; 6: shown turned a quarter clockwise, as
// a phone stores an upright photo).
QByteArray jpegWithOrientation(int orientation)
{
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QPainter(&photo).fillRect(QRect(200, 0, 200, 300), Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 90);
    if (orientation == 0)
        return bytes;
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112, SHORT).
    const QByteArray tiff = QByteArray("MM\x00\x2a\x00\x00\x00\x08", 8) + QByteArray("\x00\x01", 2)
                            + QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8) + QByteArray(1, '\0')
                            + QByteArray(1, char(orientation)) + QByteArray(2, '\0') + QByteArray(4, '\0');
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    const int length = int(payload.size()) + 2;
    const QByteArray app1 = QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + payload;
    return bytes.left(2) + app1 + bytes.mid(2);
}

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
           && std::abs(a.blue() - b.blue()) < 24;
}

} // namespace

class PhonePhotosTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_folder;
    QString m_bigPhoto;
    std::unique_ptr<zt::FakeServer> m_server;

    // Opens the library from the composer and chooses `path` in it.
    void choose(basescreen::Stage &stage, QuanziPubViewController *composer, const QString &path)
    {
        composer->handleAddPhotoClickEvent();
        QTRY_COMPARE(ui::ActionSheet::visibleActionSheets().size(), 1);
        ui::ActionSheet::visibleActionSheets().first()->pressButtonAtIndex(1);
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = stage.window.findChild<QFileDialog *>()) && dialog->isVisible());
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        static_cast<QDialog *>(dialog)->accept(); // as its open button does
        QTRY_VERIFY(!stage.window.findChild<QFileDialog *>());
    }
    QuanziPubViewController *present(basescreen::Stage &stage)
    {
        auto *composer = new QuanziPubViewController;
        auto *nav = new ui::NavigationController(composer);
        stage.nav->topViewController()->presentViewController(nav, false);
        [&] { QTRY_VERIFY(composer->isViewLoaded()); }();
        return composer;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_bigPhoto = m_folder.filePath(QStringLiteral("big.jpg"));
        QVERIFY(writeFiftyMegapixelJpeg(m_bigPhoto));
    }
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        m_server->json("POST", kPostPath, basescreen::ok(QJsonObject{}));
        PhotoPicker::setShared(nullptr); // the desktop library, reading real files
    }
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void aFiftyMegapixelPhotoIsPostedAtTheSentSize()
    {
        basescreen::Stage stage(new RootViewController);
        QuanziPubViewController *composer = present(stage);
        choose(stage, composer, m_bigPhoto);
        // Decoding a 50 megapixel photo is heavy work: a generous wait.
        QTRY_COMPARE_WITH_TIMEOUT(int(composer->picArray().size()), 1, 60000);
        QCOMPARE(composer->picArray().first().size(), QSize(QuanziCompose::kPhotoMaxWidth, 600));
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());

        composer->content()->setText(QStringLiteral("今天的早餐"));
        composer->textViewDidChange(composer->content());
        composer->handleRightItemClickEvent();
        QTRY_COMPARE(m_server->requestCount(kPostPath), 1);
        const zt::RecordedRequest sent = m_server->lastRequest();
        QCOMPARE(sent.parts.size(), 2);
        QByteArray data = sent.parts.at(1).data;
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage posted = reader.read();
        QCOMPARE(posted.size(), QSize(800, 600));
        // The whole photo, its halves where they were.
        QVERIFY(near(posted.pixelColor(100, 300), Qt::red));
        QVERIFY(near(posted.pixelColor(700, 300), Qt::blue));
    }

    // A chosen photo comes at no more than the width asked, never enlarged,
    // upright as its EXIF says.
    void aPhotoIsReadAtTheSentWidthUpright_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("redOnTop");
        QTest::newRow("shrunk to the width") << 0 << 200 << QSize(200, 150) << false;
        QTest::newRow("never enlarged") << 0 << 800 << QSize(400, 300) << false;
        QTest::newRow("stored on its side, shown upright") << 6 << 150 << QSize(150, 200) << true;
    }
    void aPhotoIsReadAtTheSentWidthUpright()
    {
        QFETCH(int, orientation);
        QFETCH(int, width);
        QFETCH(QSize, size);
        QFETCH(bool, redOnTop);
        const QString path = m_folder.filePath(QStringLiteral("turned.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(jpegWithOrientation(orientation));
        file.close();
        const std::atomic<bool> never{false};
        const QImage photo = DesktopPhotoPicker::readPhoto(path, width, never);
        QCOMPARE(photo.size(), size);
        const QPoint first
            = redOnTop ? QPoint(size.width() / 2, size.height() / 4) : QPoint(size.width() / 4, size.height() / 2);
        const QPoint second = redOnTop ? QPoint(size.width() / 2, size.height() * 3 / 4)
                                       : QPoint(size.width() * 3 / 4, size.height() / 2);
        QVERIFY(near(photo.pixelColor(first), Qt::red));
        QVERIFY(near(photo.pixelColor(second), Qt::blue));
    }

    void aFileThatIsNoPictureSaysSo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text named .jpg") << QByteArray("not a photo at all\n");
        QTest::newRow("JPEG start, then nothing") << QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11);
        QTest::newRow("PNG signature, then junk") << QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x');
    }
    void aFileThatIsNoPictureSaysSo()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_folder.filePath(QStringLiteral("broken.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        basescreen::Stage stage(new RootViewController);
        QuanziPubViewController *composer = present(stage);
        choose(stage, composer, path);
        QTRY_COMPARE_WITH_TIMEOUT(ui::AlertView::visibleAlerts().size(), 1, 30000);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), PhotoPicker::kUnreadableMessage);
        QVERIFY(composer->picArray().isEmpty());
    }
};

ZELVARA_TEST(PhonePhotosTest)
#include "tst_PhonePhotos.moc"
