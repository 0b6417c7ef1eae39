/*
 * Checks form layout to the exact point: rows stacked down a running y, and a button placed up
 * from the lower edge of its parent. Each expected y is the sum of the heights and gaps handed out
 * before it, so the order of the calls matters.
 */
#include "TestRegistry.h"

#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/Styles.h"

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QTest>

// The running y of a form: rows, gaps and hairlines in the order they come.
class RowStackerTest : public QObject
{
    Q_OBJECT
private slots:
    void rowsFollowEachOtherFromTheTop()
    {
        ui::View content(QRectF(0, 0, 320, 100));
        RowStacker rows(&content, 320, 10, 10);
        // The margin of 10 comes off both sides, 320 - 2 × 10 = 300, and the last constructor
        // argument is the starting y.
        QCOMPARE(rows.next(44), QRectF(10, 10, 300, 44));
        rows.skip(15);
        // 10 + 44 + 15 = 69; a wide row ignores the side margin.
        QCOMPARE(rows.nextWide(44), QRectF(0, 69, 320, 44));
        ui::View *line = rows.hairline(Qt::red);
        QCOMPARE(line->parentWidget(), &content);
        QCOMPARE(line->frame(), QRectF(0, 113, 320, ui::View::hairline()));
        QCOMPARE(line->backgroundColor(), QColor(Qt::red));
        // The line moves y on by its own thickness, so the next row starts below it.
        QCOMPARE(rows.y(), 113 + ui::View::hairline());
    }

    void finishSizesTheContentAndTheScrollToTheRows()
    {
        ui::ScrollView scroll(QRectF(0, 0, 320, 400));
        auto *content = new ui::View(QRectF(0, 0, 320, 400), &scroll);
        RowStacker rows(content, 320, 10);
        rows.next(44);
        rows.skip(6);
        rows.finish(&scroll);
        // 44 + 6 = 50: a closing gap counts, and content taller than its rows shrinks to them.
        QCOMPARE(content->frame(), QRectF(0, 0, 320, 50));
        QCOMPARE(scroll.contentSize(), QSizeF(320, 50));
    }
};

// The builders take the standard look unless handed another.
class FormViewsTest : public QObject
{
    Q_OBJECT
private slots:
    void theBottomButtonSitsAboveTheBottomMargin()
    {
        ui::View parent(QRectF(0, 0, 320, 504));
        ui::Button *button = FormViews::bottomButton(QStringLiteral("继续"), 320, 504, &parent);
        // y is 504 - 44 - 10 = 450.
        QCOMPARE(button->frame(), QRectF(10, 450, 300, 44));
        QCOMPARE(button->backgroundColor(), Function::getColorForButton1());
        QCOMPARE(button->currentTitleColor(), QColor(Qt::white));
        QCOMPARE(button->cornerRadius(), 4.0);
    }

    void aChangedStyleChangesOnlyWhatItSays()
    {
        style::BottomButton low;
        low.height = 40;
        low.bottomInset = 5;
        low.background = Qt::blue;
        ui::View parent(QRectF(0, 0, 320, 504));
        ui::Button *button = FormViews::bottomButton(QStringLiteral("登录"), 320, 504, &parent, low);
        // y is 504 - 40 - 5 = 459; the side inset, untouched in the style, still gives x 10 and
        // width 300.
        QCOMPARE(button->frame(), QRectF(10, 459, 300, 40));
        QCOMPARE(button->backgroundColor(), QColor(Qt::blue));
        QCOMPARE(button->cornerRadius(), 4.0);
    }
};

ZELVARA_TEST(RowStackerTest)
ZELVARA_TEST(FormViewsTest)
#include "tst_FormViews.moc"
