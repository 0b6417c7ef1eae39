// A few thousand pages made from seed pages by random edits (the same pages
// every run), each checked on the document the view would lay out.
#include "PageBoundPages.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

// Pages made from the seeds by random edits (a fixed seed: the same pages
// every run), each of those from seeds [first, end) checked on the document
// the view would lay out. Every page is made, so that each half checks the
// same pages as the whole run did; how many were checked is returned.
int checkRandomPages(qsizetype first, qsizetype end)
{
    QRandomGenerator random(20261214);
    const QStringList starts = seeds();
    int pages = 0;
    for (qsizetype n = 0; n < starts.size(); ++n) {
        const QString &seed = starts.at(n);
        QString page = seed;
        for (int round = 0; round < 80; ++round) {
            page = edited(round % 16 == 0 ? seed : page, random);
            if (n < first || n >= end)
                continue;
            ++pages;
            const auto document = boundedPage(page);
            const QString fault = broken(*document);
            if (!fault.isEmpty()) {
                QTest::qFail(qPrintable(QStringLiteral("%1 in: %2").arg(fault, page.left(400))), __FILE__, __LINE__);
                return -1;
            }
        }
    }
    return pages;
}

} // namespace

// The pages of the first half of the seeds; the second half's class below.
// Two classes, so that each stays well within ctest's time-out.
class PageBoundRandomPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void randomPagesKeepTheBound()
    {
        const qsizetype half = seeds().size() / 2;
        const int pages = checkRandomPages(0, half);
        if (pages < 0)
            return;
        QCOMPARE(qsizetype(pages), 80 * half);
        // A few thousand pages in all.
        QVERIFY(80 * seeds().size() >= 2000);
    }
};

class PageBoundMoreRandomPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void randomPagesKeepTheBound()
    {
        const qsizetype half = seeds().size() / 2;
        const int pages = checkRandomPages(half, seeds().size());
        if (pages < 0)
            return;
        QCOMPARE(qsizetype(pages), 80 * (seeds().size() - half));
    }
};

ZELVARA_TEST(PageBoundRandomPagesTest)
ZELVARA_TEST(PageBoundMoreRandomPagesTest)
#include "tst_PageBoundRandomPages.moc"
