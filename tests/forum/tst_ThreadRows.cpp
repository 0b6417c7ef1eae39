// The thread rows on their own: floor labels by position, @names reaching
// the delegate without their at signs, and tapped contact data kept out of
// the console.
#include "ForumFixtures.h"
#include "TestRegistry.h"

#include "forum/BBSHuifuTableViewCell.h"
#include "forum/BBSRowKit.h"
#include "forum/ForumLog.h"

#include <QTest>

namespace {

// Stands in for the screen that owns the rows: each name is appended as it arrives, so the test
// can check both the text and how many came.
struct Recorder : BBSHuifuTableViewCellDelegate
{
    QStringList names;
    void bbsHuifuHandleAtClickEventWithUsername(const QString &name) override { names << name; }
};

// Lives outside the class because qInstallMessageHandler() takes a plain function pointer, which
// can capture no object.
QStringList g_messages;
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

} // namespace

class ThreadRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void floorLabelsFollowThePosition_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::newRow("subject") << 0 << "楼主";
        QTest::newRow("first floor") << 1 << "沙发";
        QTest::newRow("second floor") << 2 << "板凳";
        QTest::newRow("third floor") << 3 << "3楼";
        // From row 3 on the label is the row number itself, so 12 gives "12楼"; only rows 0 to 2
        // have words of their own.
        QTest::newRow("twelfth floor") << 12 << "12楼";
    }
    void floorLabelsFollowThePosition()
    {
        QFETCH(int, row);
        QFETCH(QString, label);
        QCOMPARE(bbsrow::floorLabel(row), label);
    }

    void linkTapsReachTheDelegateOrOnlyASafeNote()
    {
        BBSHuifuTableViewCell cell;
        Recorder recorder;
        // The expected "4楼" below comes from this tag, which serves as the row.
        cell.setTag(4);
        cell.setBbsHuifu(BBSHuifu::initWithAttributes(
            forumfx::floor(1, 2, "电话13800138000 邮箱a@b.com", 0, {forumfx::review(1, 3, "小美", "加油")})));
        cell.setDelegate(&recorder);
        QCOMPARE(cell.floorLabel()->text(), QString("4楼"));

        // A review reads "@小美 :加油"; its @name arrives without the sign.
        QCOMPARE(BBSHuifuTableViewCell::reviewText(cell.bbsHuifu().bbsReviews().first()), QString("@小美 :加油"));
        cell.emojiLabelDidSelectLinkWithType(nullptr, "@小美", EmojiLinkType::At);
        QCOMPARE(recorder.names, QStringList{"小美"});

        // A link only leaves a note; phone numbers and addresses leave none of their own.
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        // The category is shared by the whole process, so its state is kept and put back. Info
        // messages have to be on, or there would be nothing to collect.
        const bool wasEnabled = lcForum().isInfoEnabled();
        const_cast<QLoggingCategory &>(lcForum()).setEnabled(QtInfoMsg, true);
        cell.emojiLabelDidSelectLinkWithType(nullptr, "http://example.com/a", EmojiLinkType::Url);
        cell.emojiLabelDidSelectLinkWithType(nullptr, "13800138000", EmojiLinkType::PhoneNumber);
        cell.emojiLabelDidSelectLinkWithType(nullptr, "a@b.com", EmojiLinkType::Email);
        const_cast<QLoggingCategory &>(lcForum()).setEnabled(QtInfoMsg, wasEnabled);
        // Put back before the checks: a failing QCOMPARE returns at once and would leave collect()
        // installed for later tests.
        qInstallMessageHandler(previous);
        QCOMPARE(recorder.names.size(), 1);
        // One note per tap, so the phone and mail taps are logged too, but without what was
        // tapped.
        QCOMPARE(g_messages.size(), 3);
        QCOMPARE(g_messages.at(0), QString("点击了链接http://example.com/a"));
        for (const QString &message : g_messages)
            QVERIFY(!message.contains("13800138000") && !message.contains("a@b.com"));
    }
};

ZELVARA_TEST(ThreadRowsTest)

#include "tst_ThreadRows.moc"
