// A few thousand pages made from seed pages by random edits (the same pages
// every run), each checked on the document the view would lay out.
#include "PageBoundPages.h"
#include "TestRegistry.h"

#include <QTest>

class PageBoundRandomPagesTest : public QObject
{
    Q_OBJECT

private slots:
    // Pages made from the seeds above by random edits (a fixed seed: the same
    // pages every run), each checked on the document the view would lay out.
    void randomPagesKeepTheBound()
    {
        QRandomGenerator random(20261214);
        const QStringList starts = seeds();
        int pages = 0;
        for (const QString &seed : starts) {
            QString page = seed;
            for (int round = 0; round < 80; ++round, ++pages) {
                page = edited(round % 16 == 0 ? seed : page, random);
                const auto document = boundedPage(page);
                const QString fault = broken(*document);
                if (!fault.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("%1 in: %2").arg(fault, page.left(400))));
            }
        }
        QVERIFY(pages >= 2000);
    }
};

ZELVARA_TEST(PageBoundRandomPagesTest)
#include "tst_PageBoundRandomPages.moc"
