// The stepper's steps are as short in tables as in text: Qt lays a table out
// whole, so a step weighs each table as laying it out costs, and a page of
// many small tables goes a few of them a step, to its end.
#include "PageBoundPages.h"
#include "TestRegistry.h"

#include "platform/ui/PageLayoutStepper.h"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Whether Qt laid out the table `table` (its first cell) yet: a block not
// laid out has no lines.
bool isLaidOut(const QTextTable *table)
{
    return table->cellAt(0, 0).firstCursorPosition().block().layout()->lineCount() > 0;
}

QList<QTextTable *> tablesOf(const QTextDocument &document)
{
    QList<QTextTable *> tables;
    for (QTextFrame *frame : document.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables << table;
    return tables;
}

} // namespace

class PageLayoutStepperTest : public QObject
{
    Q_OBJECT

private slots:
    // Small tables, plain, bordered and with collapsed borders, a few words
    // apart: each step lays out no more tables than its weight holds (and
    // the one it may begin with), and the steps reach the page's end.
    void stepsWeighTheTablesTheyLayOut_data()
    {
        QTest::addColumn<QString>("table");
        const QString cells = QStringLiteral("<tr><td>格子<td>格子<td>格子</tr>").repeated(3);
        QTest::newRow("plain") << QStringLiteral("<table>") + cells + QStringLiteral("</table>");
        QTest::newRow("bordered") << QStringLiteral("<table border=1>") + cells + QStringLiteral("</table>");
        QTest::newRow("collapsed borders")
            << QStringLiteral("<table style=\"border-collapse:collapse\">") + cells + QStringLiteral("</table>");
    }
    void stepsWeighTheTablesTheyLayOut()
    {
        QFETCH(QString, table);
        const auto document = boundedPage((table + QStringLiteral("<p>字</p>")).repeated(300));
        const QList<QTextTable *> tables = tablesOf(*document);
        QCOMPARE(tables.size(), 300);
        const auto laidOut = [&] { return std::count_if(tables.cbegin(), tables.cend(), isLaidOut); };
        document->setPageSize(QSizeF(kWidth, -1));
        ui::PageLayoutStepper stepper;
        stepper.start(document.get());
        // Qt lays out on to its next check point, 2,000 pixels further down
        // at most: as many tables as a table and its paragraph make of those.
        QAbstractTextDocumentLayout *layout = document->documentLayout();
        const auto below = [&](int n) {
            return layout->blockBoundingRect(document->findBlock(tables.at(n)->lastPosition() + 1)).top();
        };
        const qreal pitch = below(1) - below(0);
        QVERIFY(pitch > 0);
        // The most one step may lay out: its weight's worth, the table it
        // went past it with, the one it may have begun with, and Qt's.
        const qint64 most = ui::PageLayoutStepper::kStepCharacters / ui::PageBound::weightOf(*tables.first()) + 2
                            + qint64(std::ceil(2000 / pitch)) + 1;
        qint64 before = laidOut();
        QVERIFY(before <= most);
        for (int step = 0; step < 1000 && !stepper.isComplete(); ++step) {
            stepper.step();
            const qint64 now = laidOut();
            QVERIFY2(now - before <= most,
                     qPrintable(QStringLiteral("%1 tables in a step, %2 at most").arg(now - before).arg(most)));
            before = now;
        }
        QVERIFY(stepper.isComplete());
        QCOMPARE(laidOut(), tables.size());
    }
};

ZELVARA_TEST(PageLayoutStepperTest)
#include "tst_PageLayoutStepper.moc"
