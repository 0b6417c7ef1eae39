// A text's length limit as a should-change delegate holds it: typing stops at
// the limit, a longer paste goes in cut to the room left (whole characters as
// seen, never half an emoji), deleting always works; the cut part goes in
// through the delegate like any edit, so the view's change notices follow.
#include "TestRegistry.h"

#include "platform/ui/TextField.h"
#include "platform/ui/TextLimit.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Counted in characters as seen, not in QChars. The expected texts below are worked out for 5, so
// another limit needs them worked out again.
constexpr int kLimit = 5;

struct LimitedField : ui::TextFieldDelegate
{
    QStringList asked;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *field, const ui::Range &range,
                                                                 const QString &text) override
    {
        // Noted before the limit is applied, because shouldChange may put a cut text in through
        // this same method. Noted afterwards, the inner edit would come first in the list and the
        // order the test compares would be reversed.
        asked << text;
        return ui::TextLimit::shouldChange(field, range, text, kLimit);
    }
};

struct LimitedView : ui::TextViewDelegate
{
    int changes = 0;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView *view, const ui::Range &range,
                                                        const QString &text) override
    {
        // False here doesn't mean that the text stays as it was: for a paste too long, the whole
        // is refused while its fitting part goes in as a second edit, which comes back through
        // this method and is let through.
        return ui::TextLimit::shouldChange(view, range, text, kLimit);
    }
    void textViewDidChange(ui::TextView *) override { ++changes; }
};

} // namespace

class TestUiTextLimit : public QObject
{
    Q_OBJECT
private slots:
    void whatOfAnEditFits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("fits");
        // Two code points, four QChars; the flag below is also two code points in four QChars. A
        // cut by QChar or by code point would break either of them.
        const QString thumb = QString::fromUtf8("👍🏽"); // with its skin tone: one character
        const QString flag = QString::fromUtf8("🇨🇳");
        QTest::newRow("typing the last") << "abcd" << 4 << 0 << "e"
                                         << "e";
        QTest::newRow("typing past it") << "abcde" << 5 << 0 << "f"
                                        << "";
        QTest::newRow("a paste into an empty text") << "" << 0 << 0 << "散步散步散步散步"
                                                    << "散步散步散";
        QTest::newRow("a paste in the middle") << "ab" << 1 << 0 << "12345"
                                               << "123";
        // The selected "bcd" makes way first: 5 - 3 leaves 2 characters, so 3 of the 4 pasted fit.
        QTest::newRow("a paste over a selection") << "abcde" << 1 << 3 << "1234"
                                                  << "123";
        QTest::newRow("a paste into a full text") << "abcde" << 0 << 0 << "1"
                                                  << "";
        // Seven characters remain, still over the limit, so the room is less than nothing and must
        // not upset the cut. The empty result equals the replacement: nothing was cut from it.
        QTest::newRow("deleting from a text too long") << "abcdefgh" << 7 << 1 << ""
                                                       << "";
        QTest::newRow("replacing in a text too long") << "abcdefgh" << 0 << 1 << "x"
                                                      << "";
        // 3 + 2 fills the limit exactly, though the text would then hold 11 QChars.
        QTest::newRow("emoji count as one") << "abc" << 3 << 0 << thumb + thumb << thumb + thumb;
        QTest::newRow("an emoji is not split") << "abcd" << 4 << 0 << thumb + thumb << thumb;
        QTest::newRow("a flag is not split") << "abcd" << 4 << 0 << flag + flag << flag;
        // A start at 9 in a text of 2 takes nothing away, so the room is 5 - 2 = 3.
        QTest::newRow("a range past the end") << "ab" << 9 << 0 << "12345"
                                              << "123";
    }
    void whatOfAnEditFits()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(QString, replacement);
        QFETCH(QString, fits);
        QCOMPARE(ui::TextLimit::fitting(text, {from, length}, replacement, kLimit), fits);
    }

    void aLongPasteGoesInCutInAField()
    {
        // Declared before the screen, so it is destroyed after it.
        LimitedField delegate;
        ui::View screen(QRectF(0, 0, 320, 200));
        auto *field = new ui::TextField(QRectF(10, 10, 300, 30), &screen);
        field->setDelegate(&delegate);
        screen.show();
        field->setText("ab");
        QVERIFY(field->becomeFirstResponder());
        field->setSelectedRange({2, 0});
        // Attached after setText, so it counts only what insertText brings about.
        QSignalSpy changed(field, &ui::TextField::editingChanged);
        QVERIFY(!field->insertText("1234567"));
        QCOMPARE(field->text(), QString("ab123"));
        // The cursor stands behind the cut part: 2 + 3 = 5.
        QCOMPARE(field->selectedRange(), ui::Range({5, 0}));
        QCOMPARE(changed.count(), 1);
        // The cut part was asked for as an edit of its own.
        QCOMPARE(delegate.asked, QStringList({"1234567", "123"}));
        // Full: nothing more goes in, deleting still does.
        QVERIFY(!field->insertText("x"));
        QCOMPARE(field->text(), QString("ab123"));
        // Selects the final "3"; putting an empty text over it is a deletion.
        field->setSelectedRange({4, 1});
        QVERIFY(field->insertText(QString()));
        QCOMPARE(field->text(), QString("ab12"));
        field->resignFirstResponder();
    }

    void aLongPasteGoesInCutInATextView()
    {
        LimitedView delegate;
        ui::View screen(QRectF(0, 0, 320, 200));
        auto *view = new ui::TextView(QRectF(10, 10, 300, 100), &screen);
        view->setDelegate(&delegate);
        screen.show();
        view->setText("ab");
        QVERIFY(view->becomeFirstResponder());
        // Between "a" and "b", so the cut part must land at the cursor and not at the end.
        view->setSelectedRange({1, 0});
        QVERIFY(!view->insertText("1234567"));
        QCOMPARE(view->text(), QString("a123b"));
        // The delegate was set before setText, so the count also shows that setting the text from
        // code gives no notice.
        QCOMPARE(delegate.changes, 1);
        view->resignFirstResponder();
    }
};

ZELVARA_TEST(TestUiTextLimit)
#include "tst_UiTextLimit.moc"
