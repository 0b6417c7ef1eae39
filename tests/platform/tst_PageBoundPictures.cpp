// Pictures past a page's share show their alt text, whatever the tag's
// spelling, and so do pictures at an address the view never loads.
#include "PageBoundPages.h"
#include "TestRegistry.h"

#include <QTest>

class PageBoundPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    // Pictures past a page's share show their alt text, whatever the
    // spelling (the markup's own share comes first: Qt's parser takes
    // seconds for thousands of pictures in a paragraph), and past the
    // document's share however the page held them; those at an address the
    // view never loads show their alt text too.
    void picturesPastTheShareShowTheirAltText_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("markup");
        QTest::addColumn<int>("shown");
        const int markupShare = std::min(ui::PageBound::kMaxPictures, ui::PageMarkup::kMaxPictureTags);
        for (const QString &spelling : pictureSpellings())
            QTest::newRow(qPrintable(spelled(spelling, QStringLiteral("img"))))
                << pictures(markupShare + 100, spelling) << true << markupShare;
        QString ownLines;
        for (int i = 1; i <= ui::PageBound::kMaxPictures + 100; ++i)
            ownLines += QStringLiteral("<div><img src=\"/p/%1.png\" alt=\"图%1\"></div>").arg(i);
        QTest::newRow("each in a block, parsed as it is") << ownLines << false << int(ui::PageBound::kMaxPictures);
    }
    void picturesPastTheShareShowTheirAltText()
    {
        QFETCH(QString, page);
        QFETCH(bool, markup);
        QFETCH(int, shown);
        QCOMPARE(pictureCount(page), shown + 100);
        ui::PageBound::Copied copied;
        const auto document = boundedPage(page, &copied, markup);
        QCOMPARE(broken(*document), QString());
        QCOMPARE(copied.pictures, shown);
        const QString text = document->toPlainText();
        QVERIFY(!text.contains(QStringLiteral("图%1").arg(shown)));
        QVERIFY(text.contains(QStringLiteral("图%1").arg(shown + 1)));
        QVERIFY(text.contains(QStringLiteral("图%1").arg(shown + 100)));
    }

    void unloadablePicturesShowTheirAltText()
    {
        ui::PageBound::Copied copied;
        const auto local = boundedPage(QStringLiteral("<img src=\"file:///etc/passwd\" alt=\"本地\">"
                                                      "<img src=\"data:image/png;base64,AAAA\">"),
                                       &copied);
        QCOMPARE(copied.pictures, 0);
        QVERIFY(copied.bounded);
        QCOMPARE(local->toPlainText(), QStringLiteral("本地"));
    }
};

ZELVARA_TEST(PageBoundPicturesTest)
#include "tst_PageBoundPictures.moc"
