// The label of other users' texts: which runs it finds and which kind wins
// where two meet, that the finder's work grows with the text (a post of
// nothing but "@a " must not hold the list), and that whatever way its text
// is set, the runs are found.
#include "TestRegistry.h"

#include "app/widgets/EmojiLabel.h"

#include <QTest>

namespace {

QStringList described(const QList<EmojiLink> &links)
{
    QStringList out;
    for (const EmojiLink &l : links)
        out << QStringLiteral("%1:%2@%3").arg(int(l.type)).arg(l.text).arg(l.location);
    return out;
}

} // namespace

class EmojiLabelTest : public QObject
{
    Q_OBJECT
private slots:
    void runsAndWhichKindWins_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("detectsLinks");
        QTest::addColumn<QStringList>("runs"); // kind:text@location (0 url, 1 phone, 2 mail, 3 @, 4 #)
        QTest::newRow("each kind, in text order")
            << "@小美 看 #打卡# http://a.cn/x 13812345678 a.b@c.com" << true
            << QStringList{"3:@小美@0", "4:#打卡#@6", "0:http://a.cn/x@11", "1:13812345678@25", "2:a.b@c.com@37"};
        QTest::newRow("an address is no @name") << "写信 a.b@c.com" << true << QStringList{"2:a.b@c.com@3"};
        QTest::newRow("a number inside a link stays the link")
            << "看 http://a.cn/?p=13812345678 吧" << true << QStringList{"0:http://a.cn/?p=13812345678@2"};
        QTest::newRow("a topic holding an @name stays the topic")
            << "#早餐 @小雨# @甲" << true << QStringList{"4:#早餐 @小雨#@0", "3:@甲@9"};
        QTest::newRow("without links, only names and topics")
            << "@甲 http://a.cn #话题#" << false << QStringList{"3:@甲@0", "4:#话题#@15"};
        QTest::newRow("without links, an address's @ starts a name")
            << "a.b@c.com" << false << QStringList{"3:@c@3"};
        QTest::newRow("runs side by side") << "@a#b#@c" << true << QStringList{"3:@a@0", "4:#b#@2", "3:@c@5"};
        QTest::newRow("nothing") << "今天跑了五公里" << true << QStringList{};
    }
    void runsAndWhichKindWins()
    {
        QFETCH(QString, text);
        QFETCH(bool, detectsLinks);
        QFETCH(QStringList, runs);
        QCOMPARE(described(EmojiLabel::findLinks(text, detectsLinks)), runs);
    }

    // A text of n runs of every kind, the kinds crossing each other: the
    // finder's work is bounded by a few steps a run, for 1 000 runs as for
    // 16 000, and every run is found in its place.
    void findingGrowsWithTheText()
    {
        const QString unit = QStringLiteral("@a #话题# http://a.cn/?p=13812345678 13812345678 x@y.cn ");
        const qsizetype perUnit = 5;
        for (const int units : {1000, 16000}) {
            const QString text = unit.repeated(units);
            qsizetype steps = 0;
            const QList<EmojiLink> links = EmojiLabel::findLinks(text, true, &steps);
            QCOMPARE(links.size(), units * perUnit);
            QVERIFY2(steps <= 8 * links.size(), qPrintable(QStringLiteral("%1 steps for %2 runs")
                                                               .arg(steps)
                                                               .arg(links.size())));
            const EmojiLink &last = links.last();
            QCOMPARE(last.type, EmojiLinkType::Email);
            QCOMPARE(last.location, int(text.size() - 7));
            for (qsizetype i = 1; i < links.size(); ++i)
                QVERIFY(links.at(i - 1).location + links.at(i - 1).length <= links.at(i).location);
        }
        // Only @names, the case that held the feed: one step a run or so.
        qsizetype steps = 0;
        const QList<EmojiLink> names = EmojiLabel::findLinks(QStringLiteral("@a ").repeated(50000), false, &steps);
        QCOMPARE(names.size(), 50000);
        QVERIFY2(steps <= 4 * names.size(), qPrintable(QString::number(steps)));
    }

    // However the text is set, runs are found and coloured: a cell that sets
    // it like any label's still gets tappable topics.
    void everyWayOfSettingTheTextFindsRuns()
    {
        EmojiLabel label;
        label.setText(QStringLiteral("去 #话题# 看 @小雨"));
        QCOMPARE(described(label.links()), (QStringList{"4:#话题#@2", "3:@小雨@9"}));
        QCOMPARE(label.attributes().size(), 2);
        QCOMPARE(label.attributes().first().color, EmojiLabel::linkColor());
        label.setEmojiText(QStringLiteral("没有"));
        QVERIFY(label.links().isEmpty());
        QVERIFY(label.attributes().isEmpty());
        QCOMPARE(label.text(), QStringLiteral("没有"));
    }
};

ZELVARA_TEST(EmojiLabelTest)
#include "tst_EmojiLabel.moc"
