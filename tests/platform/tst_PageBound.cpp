// The bound on a parsed page's tables, checked on the document a web view
// would lay out, whatever the markup's spelling: tags written the many ways
// Qt's parser reads them, a cell with no row above it (which the parser wraps
// in a table of its own). Every property of every format of that document is
// checked against what the bound keeps, not only the ones known to have cost.
#include "PageBoundPages.h"
#include "TestRegistry.h"

#include <QTest>

class PageBoundTest : public QObject
{
    Q_OBJECT

private slots:
    // Every spelling the parser reads as a table, 25 levels deep: without
    // the bound Qt nests them past the limit; with it, no table is deeper
    // and every level's text still shows.
    void tablesAreBoundedWhateverTheSpelling_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("levels");
        for (const QString &spelling : spellings())
            QTest::newRow(qPrintable(QStringLiteral("nested ") + spelled(spelling, QStringLiteral("table"))))
                << nestedTables(25, spelled(spelling, QStringLiteral("table"))) << 25;
        QTest::newRow("nested <&#116;able>") << nestedTables(25, entityNamed(QStringLiteral("table"))) << 25;
        for (const QString &part :
             {QString(), QStringLiteral("tbody"), QStringLiteral("thead"), QStringLiteral("tfoot")})
            QTest::newRow(qPrintable(QStringLiteral("caption and cell x25 ") + part)) << captionPage(25, part) << 25;
    }
    void tablesAreBoundedWhateverTheSpelling()
    {
        QFETCH(QString, page);
        QFETCH(int, levels);
        QVERIFY2(tableDepth(page) >= levels, "the parser reads no such tables");
        const auto document = boundedPage(page);
        QCOMPARE(broken(*document), QString());
        const QString text = document->toPlainText();
        for (int level = 1; level <= levels; ++level)
            QVERIFY2(text.contains(levelText(level)), qPrintable(levelText(level) + QStringLiteral(" missing")));
    }

    // A flattened table reads as lines: a row's cells on one line, no
    // empty lines around the text of cells nested one inside another.
    void flattenedTablesReadAsLines()
    {
        QString page = QStringLiteral("<p>上</p>");
        for (int level = 0; level < 25; ++level)
            page += QStringLiteral("<table border=\"1\"><tr><td>");
        page += QStringLiteral("左</td><td>右");
        for (int level = 0; level < 25; ++level)
            page += QStringLiteral("</td></tr></table>");
        page += QStringLiteral("<p>下</p>");
        const auto document = boundedPage(page);
        const QStringList lines = document->toPlainText().split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("左 右")), qPrintable(lines.join(QLatin1Char('|'))));
        // The tables kept show an empty line above and below the one nested in them.
        QVERIFY2(lines.count(QString()) <= 2 * (ui::PageBound::kMaxTableDepth + 1),
                 qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(lines.first(), QStringLiteral("上"));
        QCOMPARE(lines.last(), QStringLiteral("下"));
    }
};

ZELVARA_TEST(PageBoundTest)
#include "tst_PageBound.moc"
