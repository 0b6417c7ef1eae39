// Other users' long texts in list rows: a row measures and lays out only the
// head of a text it can show, so one huge post, floor, message or name
// cannot hold a list. First the head itself (what a label shows of it is what
// it would show of the whole), then every kind of row that shows such text.
#include "TestRegistry.h"

#include "circles/QuanziShowTableViewCells.h"
#include "circles/QuanziTableViewCell.h"
#include "circles/TopicTableViewCell.h"
#include "circles/WeiBoTopicState.h"
#include "diary/DiaryViews.h"
#include "diary/Food.h"
#include "forum/BBSDetailSubjectTableViewCell.h"
#include "forum/BBSHuifuTableViewCell.h"
#include "forum/BBSShowCellAllViewController.h"
#include "messages/MySixinDetailViewController.h"
#include "messages/NoticeCard.h"

#include "app/util/Function.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

#include <QJsonArray>
#include <QTest>

#include <functional>

namespace {

const QChar kEllipsis(0x2026);

// A long post as a user could write it: words, names, topics, links and
// line breaks now and then.
QString longText(qsizetype size)
{
    // The unit is 38 UTF-16 units long, so for a size of 20000 the loop stops after 527 copies
    // (20026) and the result is cut to 20000. It holds no surrogate pairs, so a cut at any size
    // leaves whole characters.
    const QString unit = QStringLiteral("今天跑了五公里，感觉很好 @小雨 #运动日记# http://a.cn/x\n");
    QString text;
    text.reserve(size + unit.size());
    while (text.size() < size)
        text += unit;
    return text.left(size);
}

// Kept short on purpose of the measurement: a long label can then come only from the text under
// test.
QJsonObject author()
{
    return {{"Username", "作者"}, {"Sex", "女"}};
}

// The longest text any label of the row was given.
qsizetype longestLabelText(const QWidget *row)
{
    // findChildren() searches all levels below the row, so labels nested in inner views count too.
    // A row without labels gives 0, and sizes are in UTF-16 units.
    qsizetype longest = 0;
    for (const ui::Label *label : row->findChildren<ui::Label *>())
        longest = std::max(longest, label->text().size());
    return longest;
}

// One kind of row: fills `host` for a record holding the text and returns
// the row's height.
struct RowKind
{
    const char *name;
    // Called once for each text with a fresh host. Whatever is built must end up below that host,
    // or longestLabelText() will not see its labels. The returned height is compared between the
    // two calls, so it has to come from the code the list uses for that row.
    std::function<qreal(const QString &text, QWidget *host)> fill;
};

// A new kind of row that shows users' text is covered by adding an entry here;
// everyRowShowsOnlyTheHead() goes through the whole list.
const std::vector<RowKind> &rowKinds()
{
    static const std::vector<RowKind> kinds{
        {"feed card: the post's text",
         [](const QString &text, QWidget *host) {
             auto *cell = new QuanziTableViewCell(host);
             const Quanzi post = Quanzi::initWithAttributes({{"Content", text}, {"UserBase", author()}});
             cell->setQuanzi(post);
             return QuanziTableViewCell::heightForCellWithPost(post);
         }},
        {"feed card: a review",
         [](const QString &text, QWidget *host) {
             auto *cell = new QuanziTableViewCell(host);
             // The post's own content is a single character, so the review is the only long text
             // and a failure points to it. The review count of 1 agrees with the one review
             // supplied.
             const Quanzi post = Quanzi::initWithAttributes(
                 {{"WeiBo", QJsonObject{{"Content", "短"}, {"Reviews", 1}, {"UserBase", author()}}},
                  {"Reviews", QJsonArray{QJsonObject{{"Content", text}, {"UserBase", author()}}}}});
             cell->setQuanzi(post);
             return QuanziTableViewCell::heightForCellWithPost(post);
         }},
        {"post detail: the post",
         [](const QString &text, QWidget *host) {
             auto *cell = new QuanziShowMainTableViewCell(host);
             const Quanzi post = Quanzi::initWithAttributes({{"Content", text}, {"UserBase", author()}});
             cell->setQuanzi(post);
             return QuanziShowMainTableViewCell::heightForCellWithPost(post);
         }},
        {"post detail: a review",
         [](const QString &text, QWidget *host) {
             auto *cell = new QuanziShowReviewTableViewCell(host);
             const QuanziReview review = QuanziReview::initWithAttributes({{"Content", text}, {"UserBase", author()}});
             cell->setQuanziReview(review);
             return QuanziShowReviewTableViewCell::heightForCellWithClass(review);
         }},
        {"thread: the subject's title and text",
         [](const QString &text, QWidget *host) {
             auto *cell = new BBSDetailSubjectTableViewCell(host);
             // Title and content are both long here, so each has to be bounded by itself; the
             // longest label is what counts.
             const BBSDetailSubject subject = BBSDetailSubject::initWithAttributes(
                 {{"BBSSubject", QJsonObject{{"Title", text}, {"Content", text}}}, {"UserBase", author()}});
             cell->setBbsDetailSubject(subject);
             return BBSDetailSubjectTableViewCell::heightForCellWithClass(subject);
         }},
        {"thread: a floor and its reviews",
         [](const QString &text, QWidget *host) {
             auto *cell = new BBSHuifuTableViewCell(host);
             // The floor and the review under it both carry the text, so the height covers the two
             // together.
             const BBSHuifu floor = BBSHuifu::initWithAttributes(
                 {{"BBSPost", QJsonObject{{"Content", text}, {"UserBase", author()}}},
                  {"BBSReviews", QJsonArray{QJsonObject{{"Content", text}, {"UserBase", author()}}}}});
             cell->setBbsHuifu(floor);
             return BBSHuifuTableViewCell::heightForCellWithClass(floor);
         }},
        {"all reviews: the floor",
         [](const QString &text, QWidget *host) {
             auto *cell = new BBSShowCellPostTableViewCell(host);
             const BBSPost post = BBSPost::initWithAttributes({{"Content", text}, {"UserBase", author()}});
             cell->setBbsPost(post);
             return BBSShowCellPostTableViewCell::heightForCellWithClass(post);
         }},
        {"all reviews: a review",
         [](const QString &text, QWidget *host) {
             auto *cell = new BBSShowCellTableViewCell(host);
             const BBSReview review = BBSReview::initWithAttributes({{"Content", text}, {"UserBase", author()}});
             cell->setBbsReview(review);
             return BBSShowCellTableViewCell::heightForCellWithClass(review);
         }},
        {"conversation: a message",
         [](const QString &text, QWidget *) { return MySixinDetailViewController::rowHeightForText(text); }},
        {"notices: the quoted post and its author",
         [](const QString &text, QWidget *host) {
             // The card is drawn straight into a plain view, with the text as both the author's
             // name and the quoted content.
             auto *inner = new ui::View(QRectF(0, 0, 300, 200), host);
             const auto section = AtAndLikeSection::initWithAttributes(
                 {{"Content", text}, {"UserBase", QJsonObject{{"Username", text}}}});
             NoticeCard::drawAuthor(inner, section, QString(), 300);
             NoticeCard::drawBlock(inner, 30, 31, QRectF(0, 84, 300, NoticeCard::kBlockHeight), section);
             // A constant makes the height comparison hold by itself, so this kind is tested
             // through its label lengths alone. The same goes for the two kinds below, which
             // return fixed row heights.
             return qreal(0);
         }},
        {"topics: title and summary",
         [](const QString &text, QWidget *host) {
             auto *cell = new TopicTableViewCell(host);
             cell->setWeiBoTopicState(WeiBoTopicState::initWithAttributes(
                 {{"WeiBoTopicCount", QJsonObject{{"Title", text}, {"Content", text}}}}));
             return TopicTableViewCell::kHeight;
         }},
        {"diary search: a food's name",
         [](const QString &text, QWidget *host) {
             // The row is filled into the host directly, without a cell in between.
             diaryview::fillFoodRow(host, Food::initWithAttributes({{"Title", text}}));
             return diaryview::kRowHeight;
         }},
    };
    return kinds;
}

} // namespace

class RowTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void headKeepsWhatTheLinesShow_data()
    {
        // Values must have exactly the column's type, which is why the widths below are written as
        // 200.0 and not 200.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<qreal>("width");
        QTest::newRow("one line of Chinese") << QStringLiteral("字").repeated(20000) << 1 << 200.0;
        QTest::newRow("three lines of a post") << longText(20000) << 3 << 300.0;
        QTest::newRow("narrow letters") << QStringLiteral("il.").repeated(8000) << 4 << 250.0;
        // Here the line breaks use up the lines, not the width: each line holds one character and
        // its break.
        QTest::newRow("a line per break") << QStringLiteral("甲\n").repeated(5000) << 5 << 300.0;
        // A line count of 0 asks for the default limit, Function::kMaxRowTextLines, which the test
        // works out for itself as limit.
        QTest::newRow("the row's most lines") << longText(200000) << 0 << 300.0;
    }
    void headKeepsWhatTheLinesShow()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(qreal, width);
        const ui::Font font = ui::Font::systemFontOfSize(14);
        const int limit = lines > 0 ? lines : Function::kMaxRowTextLines;
        const QString head = Function::textForLines(text, font, width, lines);
        // All texts in the data are far too long for their lines, so a head that is not shorter
        // than its text is a failure.
        QVERIFY(head.size() < text.size());
        QVERIFY(head.endsWith(kEllipsis));
        // Without its last character, the ellipsis, the head must be an exact beginning of the
        // text, with nothing trimmed or replaced on the way.
        QVERIFY(text.startsWith(head.chopped(1)));
        // Bounds the head by line count, at 120 characters a line: 360 for three lines, 480 for
        // the four lines of narrow letters.
        QVERIFY2(head.size() <= limit * 120, qPrintable(QString::number(head.size())));
        // The head fills the same lines to the same height as the whole text.
        const QSizeF whole = ui::TextMetrics::boundingSize(text.left(head.size() * 2), font, width, 0, limit);
        // The whole text is represented by a piece twice the head's length, which reaches past the
        // cut while keeping the measuring short. Equal heights mean that the cut did not cost a
        // line.
        QCOMPARE(ui::TextMetrics::boundingSize(head, font, width, 0, limit).height(), whole.height());
        // The row height is the measured height rounded up to a whole number. It is asked for with
        // the full text and the raw line count, so 0 has to mean the same limit here as in
        // textForLines().
        QCOMPARE(Function::heightForLines(text, font, width, lines), std::ceil(whole.height()));
    }

    void shortTextsStayWhole()
    {
        const ui::Font font = ui::Font::systemFontOfSize(14);
        // 27 characters, expected to come back unchanged and without an ellipsis because they fit
        // into three lines.
        const QString text = QStringLiteral("两行以上的一段话，").repeated(3);
        QCOMPARE(Function::textForLines(text, font, 300, 3), text);
        // Empty input must stay empty and not turn into a lone ellipsis.
        QCOMPARE(Function::textForLines(QString(), font, 300, 1), QString());
        QCOMPARE(Function::textForLines(QStringLiteral("甲\n乙"), font, 300, 2), QStringLiteral("甲\n乙"));
        // Two lines fit, as the line above shows; the third forces a cut. The ellipsis then
        // follows the second line's text directly, and the break after it is gone.
        QCOMPARE(Function::textForLines(QStringLiteral("甲\n乙\n丙"), font, 300, 2), QStringLiteral("甲\n乙…"));
        // An emoji is never cut in half.
        const QString emoji = QStringLiteral("😀").repeated(5000);
        const QString head = Function::textForLines(emoji, font, 100, 1);
        // Each emoji takes two UTF-16 units, a high surrogate and then a low one. Once the
        // ellipsis is removed, a high surrogate at the end would mean that its other half was cut
        // off.
        QVERIFY(!head.chopped(1).back().isHighSurrogate());
        // A label takes its lines from its own setting, or from its height.
        ui::Label label(QRectF(0, 0, 200, 60));
        label.setFont(font);
        // With 0 lines set, the limit is derived from the label's height of 60, and the width of
        // 200 comes from its frame.
        label.setNumberOfLines(0);
        QCOMPARE(Function::textForLabel(&label, emoji),
                 Function::textForLines(emoji, font, 200, Function::linesForHeight(font, 60)));
        // The label is still 60 high, but an explicit line count takes precedence over what the
        // height would allow.
        label.setNumberOfLines(1);
        QCOMPARE(Function::textForLabel(&label, emoji), Function::textForLines(emoji, font, 200, 1));
    }

    // Every kind of row given a 200 000-character text: its labels hold a
    // bounded head, and the row is as high as for the text's first 30 000
    // characters (already more than any row shows).
    void everyRowShowsOnlyTheHead()
    {
        const QString huge = longText(200000);
        // A prefix of the same text, so any difference in height can come only from characters
        // beyond the first 30000.
        const QString shorter = huge.left(30000);
        for (const RowKind &kind : rowKinds()) {
            // New hosts for each kind keep the labels of one kind from being counted for the next.
            QWidget hugeRow;
            QWidget shorterRow;
            const qreal hugeHeight = kind.fill(huge, &hugeRow);
            const qreal shorterHeight = kind.fill(shorter, &shorterRow);
            const qsizetype longest = longestLabelText(&hugeRow);
            // The bound follows kMaxRowTextLines, at 160 characters a line, and so does not depend
            // on the input's length. A failure ends the test at that kind, and the message names
            // it.
            QVERIFY2(longest <= Function::kMaxRowTextLines * 160,
                     qPrintable(QStringLiteral("%1: a label holds %2 characters").arg(kind.name).arg(longest)));
            // Exact comparison is intended: both texts should be reduced to the same head, and the
            // same calculation on it gives the same number.
            QVERIFY2(hugeHeight == shorterHeight, qPrintable(QStringLiteral("%1: %2 high, %3 for the head")
                                                                 .arg(kind.name)
                                                                 .arg(hugeHeight)
                                                                 .arg(shorterHeight)));
        }
    }
};

ZELVARA_TEST(RowTextsTest)
#include "tst_RowTexts.moc"
