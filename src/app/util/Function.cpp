// Screen metrics, colours and text measuring of Function.
#include "app/util/Function.h"

#include "platform/ui/Font.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/ViewController.h"

namespace {

// Supplies the theme's colours, the usable screen size and wrapped text heights as static
// functions that keep no state, so calls may come in any order. Nearly every colour getter hands a
// literal to colorWithHexString, which normalises the text, checks its length and cuts it into
// three pairs. Each pair is turned into one colour channel by leadingHex. The screen functions ask
// the platform on each call, and the controller variant subtracts bar heights from the plain one.
// getTextHeight stands apart: it wraps the platform's text measuring with a default limit and a
// fallback height.
int leadingHex(QStringView pair)
{
    // Reads like the platform's hex scanner: leading blanks skipped, then as
    // many hex digits as there are; none reads as 0.
    int i = 0;
    // The size test must come first, because at() needs a valid index. A pair of blanks only ends
    // with i at the size, so the digit loop never runs and the result is 0.
    while (i < pair.size() && pair.at(i).isSpace())
        ++i;
    int value = 0;
    // Goes on from the i left by the blank loop. A blank after a digit is not a hex digit and ends
    // the number, so " 4" and "4 " both read as 4.
    for (; i < pair.size(); ++i) {
        // Comparing the UTF-16 code with the ASCII ranges keeps out digits of other scripts, which
        // QChar::isDigit would accept.
        const ushort c = pair.at(i).unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        // Shifts the earlier digits one hex place up before adding the new one: "7B" gives 7, then
        // 7 * 16 + 11 = 123.
        value = value * 16 + digit;
    }
    // Two characters give at most 15 * 16 + 15 = 255, which is what QColor takes for a channel. A
    // longer view could go past that, so callers must pass pairs.
    return value;
}

} // namespace

// ---- Screen -----------------------------------------------------------------

float Function::getScreenWidth()
{
    // Read from the platform on every call and not cached here, so a changed frame shows up at the
    // next call.
    return float(ui::Screen::mainScreen()->applicationFrame().width());
}

float Function::getScreenHeight()
{
    return float(ui::Screen::mainScreen()->applicationFrame().height());
}

// Starts from the full frame height and takes off each bar the controller is found to have. With a
// frame of 548, a navigation bar of 44 and a tab bar of 49, the result is 455, or 504 when the
// controller hides the bottom bar on push.
float Function::getScreenHeight(const ui::ViewController *controller)
{
    float height = getScreenHeight();
    // A null controller gets the full frame height. The test has to stay ahead of the calls below,
    // which all go through the pointer.
    if (!controller)
        return height;
    // A controller outside a navigation stack has no navigation controller, and then nothing is
    // subtracted. The bar's frame height counts as it stands; whether the bar is visible is not
    // asked.
    if (ui::NavigationController *navigation = controller->navigationController())
        height -= float(navigation->navigationBar()->frame().height());
    // The flag is the controller's own setting, so the tab bar is left out of the sum even while
    // the controller still belongs to a tab bar controller.
    if (!controller->hidesBottomBarWhenPushed()) {
        if (ui::TabBarController *tabs = controller->tabBarController())
            height -= float(tabs->tabBar()->frame().height());
    }
    return height;
}

// ---- Colours ----------------------------------------------------------------

QColor Function::colorWithHexString(const QString &text)
{
    const QColor white(255, 255, 255);
    // Trimming comes before the length and prefix tests so that outer blanks neither count nor
    // hide a prefix. Upper case lets the single test for "0X" match "0x" as well.
    QString hex = text.trimmed().toUpper();
    // Drops texts too short to hold six digits, null and empty ones included. The short form
    // "#fff" has four characters and so ends up white.
    if (hex.size() < 6)
        return white;
    // The order of the two prefix steps matters: "0x#ff527b" loses both prefixes, while
    // "#0xff527b" loses only the "#" and is then turned down for its eight characters.
    if (hex.startsWith(QLatin1String("0X")))
        hex.remove(0, 2);
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    // The length is tested again because a prefix may have counted towards the first test:
    // "0x1234" passes there with six characters but has only four left here. Eight digits with an
    // alpha part are turned down too.
    if (hex.size() != 6)
        return white;
    // The view points into hex without copying, so hex must stay alive and unchanged until the
    // three pairs are read.
    const QStringView digits(hex);
    // The length is settled by now, but the characters are not checked: leadingHex decides what
    // each pair is worth. "12 4 5" gives the channels 18, 4 and 5.
    return QColor(leadingHex(digits.mid(0, 2)), leadingHex(digits.mid(2, 2)), leadingHex(digits.mid(4, 2)));
}

// Like the getters below, this parses its literal on every call. A literal that is not six
// characters after its prefix would quietly turn white, so a changed value must keep the "#rrggbb"
// form.
QColor Function::getColorForRootBg()
{
    return colorWithHexString(QStringLiteral("#f5f0eb"));
}
QColor Function::getColorForNavBg()
{
    return colorWithHexString(QStringLiteral("#ff527b"));
}
// Has the same value as getColorForNavBg but its own literal, so changing one leaves the other as
// it is. Other getters below share values in the same way.
QColor Function::getColorForTitle1()
{
    return colorWithHexString(QStringLiteral("#ff527b"));
}
QColor Function::getColorForTitle2()
{
    return colorWithHexString(QStringLiteral("#333333"));
}
QColor Function::getColorForTitle3()
{
    return colorWithHexString(QStringLiteral("#c2a267"));
}
QColor Function::getColorForMemo1()
{
    return colorWithHexString(QStringLiteral("#a3a1a0"));
}
QColor Function::getColorForMemo2()
{
    return colorWithHexString(QStringLiteral("#999999"));
}
QColor Function::getColorForMemo3()
{
    return colorWithHexString(QStringLiteral("#c3a582"));
}
QColor Function::getColorForContent1()
{
    return colorWithHexString(QStringLiteral("#a09a95"));
}
QColor Function::getColorForContent2()
{
    return colorWithHexString(QStringLiteral("#333333"));
}
QColor Function::getColorForContent3()
{
    return colorWithHexString(QStringLiteral("#666666"));
}
QColor Function::getColorForContent4()
{
    return colorWithHexString(QStringLiteral("#585858"));
}
QColor Function::getColorForLine()
{
    return colorWithHexString(QStringLiteral("#d1ccc2"));
}
QColor Function::getColorForLine1()
{
    return colorWithHexString(QStringLiteral("#dddddd"));
}
QColor Function::getColorForButton1()
{
    return colorWithHexString(QStringLiteral("#ff6d5c"));
}
QColor Function::getColorForButton1_()
{
    return colorWithHexString(QStringLiteral("#dddddd"));
}
QColor Function::getColorForHudLabel()
{
    return colorWithHexString(QStringLiteral("#b78655"));
}
QColor Function::getColorForWelcomeButton()
{
    return colorWithHexString(QStringLiteral("#ff3464"));
}
QColor Function::getColorForWelcomeDot()
{
    return colorWithHexString(QStringLiteral("#f5c6d2"));
}
QColor Function::getColorForWechat()
{
    return colorWithHexString(QStringLiteral("#82d956"));
}
QColor Function::getColorForQQ()
{
    return colorWithHexString(QStringLiteral("#5bcdff"));
}
QColor Function::getColorForWeibo()
{
    return colorWithHexString(QStringLiteral("#fbc75e"));
}
QColor Function::getColorForChoiceOff()
{
    return colorWithHexString(QStringLiteral("#f0e8e2"));
}
QColor Function::getColorForRulerBg()
{
    return colorWithHexString(QStringLiteral("#f3f3f3"));
}
QColor Function::getColorForRulerShortTick()
{
    return colorWithHexString(QStringLiteral("#bbbbbb"));
}
QColor Function::getColorForTabBarBg()
{
    return colorWithHexString(QStringLiteral("#f9f9f9"));
}
QColor Function::getColorForTabBarTitle()
{
    return colorWithHexString(QStringLiteral("#8a8a8a"));
}

QColor Function::getColorForNote()
{
    return colorWithHexString(QStringLiteral("#aaaaaa"));
}

QColor Function::getColorForFaint()
{
    return colorWithHexString(QStringLiteral("#cccccc"));
}

QColor Function::getColorForBmiThin()
{
    return colorWithHexString(QStringLiteral("#ffb0d0"));
}

QColor Function::getColorForBmiHealthy()
{
    return colorWithHexString(QStringLiteral("#c1db6f"));
}

QColor Function::getColorForBmiOver()
{
    return colorWithHexString(QStringLiteral("#fbe05e"));
}

QColor Function::getColorForBmiObese()
{
    return colorWithHexString(QStringLiteral("#ffb472"));
}

QColor Function::getColorForOwnRow()
{
    return colorWithHexString(QStringLiteral("#ffcfd9"));
}

QColor Function::getColorForAvatarBg()
{
    return colorWithHexString(QStringLiteral("#cccccc"));
}

QColor Function::getColorForRankBadge()
{
    return colorWithHexString(QStringLiteral("#fe7f9d"));
}

QColor Function::getColorForChartGrid()
{
    return colorWithHexString(QStringLiteral("#eeeeee"));
}

QColor Function::getColorForChartGreen()
{
    return colorWithHexString(QStringLiteral("#b4d85e"));
}

QColor Function::getColorForChartCoral()
{
    return colorWithHexString(QStringLiteral("#fd998d"));
}

QColor Function::getColorForChartAmber()
{
    return colorWithHexString(QStringLiteral("#ffc56f"));
}

QColor Function::getColorForImageWait()
{
    return colorWithHexString(QStringLiteral("#cccccc"));
}

QColor Function::getColorForBarBg()
{
    return colorWithHexString(QStringLiteral("#f9f9f9"));
}

QColor Function::getColorForChatButton()
{
    return colorWithHexString(QStringLiteral("#afd454"));
}

QColor Function::getColorForBuyButton()
{
    return colorWithHexString(QStringLiteral("#ff8d8d"));
}

QColor Function::getColorForAppSummary()
{
    return colorWithHexString(QStringLiteral("#626262"));
}

QColor Function::getColorForMoney()
{
    return colorWithHexString(QStringLiteral("#ff0000"));
}

QColor Function::getColorForOrderState()
{
    return colorWithHexString(QStringLiteral("#0000ff"));
}

QColor Function::getColorForMyBubble()
{
    return colorWithHexString(QStringLiteral("#96e249"));
}

QColor Function::getColorForMyBubbleBorder()
{
    return colorWithHexString(QStringLiteral("#68b11d"));
}

QColor Function::getColorForQuoteBlock()
{
    return colorWithHexString(QStringLiteral("#f4f0ed"));
}

QColor Function::getColorForPeriod()
{
    return colorWithHexString(QStringLiteral("#ff5047"));
}

QColor Function::getColorForPeriodBg()
{
    return colorWithHexString(QStringLiteral("#fff2f1"));
}

QColor Function::getColorForGolden()
{
    return colorWithHexString(QStringLiteral("#8fc31f"));
}

QColor Function::getColorForGoldenBg()
{
    return colorWithHexString(QStringLiteral("#f8fbf0"));
}

QColor Function::getColorForCalm()
{
    return colorWithHexString(QStringLiteral("#f39800"));
}

QColor Function::getColorForCalmBg()
{
    return colorWithHexString(QStringLiteral("#fff3e0"));
}

QColor Function::getColorForOedema()
{
    return colorWithHexString(QStringLiteral("#00b7ee"));
}

QColor Function::getColorForOedemaBg()
{
    return colorWithHexString(QStringLiteral("#e2f5fa"));
}

QColor Function::getColorForPhaseAdvice()
{
    return colorWithHexString(QStringLiteral("#878787"));
}

QColor Function::getColorForRecordButton()
{
    return colorWithHexString(QStringLiteral("#e8e8e8"));
}

QColor Function::getColorForPlanInvite()
{
    return colorWithHexString(QStringLiteral("#ffe0db"));
}

QColor Function::getColorForStageLine()
{
    return colorWithHexString(QStringLiteral("#ff9a8e"));
}

QColor Function::getColorForStageRule()
{
    return colorWithHexString(QStringLiteral("#ffd5df"));
}

QColor Function::getColorForProgressEmpty()
{
    return colorWithHexString(QStringLiteral("#b2b2b2"));
}

QColor Function::getColorForFoodBox()
{
    return colorWithHexString(QStringLiteral("#ffeeec"));
}

QColor Function::getColorForSportBox()
{
    return colorWithHexString(QStringLiteral("#e1f5fe"));
}

QColor Function::getColorForBarButton()
{
    return colorWithHexString(QStringLiteral("#f7f7f7"));
}

QColor Function::getColorForKeptLine()
{
    return colorWithHexString(QStringLiteral("#988484"));
}

QColor Function::getColorForUnitIdle()
{
    return colorWithHexString(QStringLiteral("#f1f1f1"));
}

QColor Function::getColorForNutrientHead()
{
    return colorWithHexString(QStringLiteral("#ffe0b6"));
}

QColor Function::getColorForNutrientOdd()
{
    return colorWithHexString(QStringLiteral("#fff7e5"));
}

QColor Function::getColorForNutrientEven()
{
    return colorWithHexString(QStringLiteral("#fffcf8"));
}

QColor Function::getColorForAddSign()
{
    return colorWithHexString(QStringLiteral("#ff7999"));
}

QColor Function::getColorForStageCount()
{
    return colorWithHexString(QStringLiteral("#c1a269"));
}

QColor Function::getColorForGoodBadge()
{
    return colorWithHexString(QStringLiteral("#b3d465"));
}

QColor Function::getColorForBadBadge()
{
    return colorWithHexString(QStringLiteral("#fc889f"));
}

QColor Function::getColorForPreviewDot()
{
    return colorWithHexString(QStringLiteral("#ff7a9a"));
}

QColor Function::getColorForAddRowTitle()
{
    return colorWithHexString(QStringLiteral("#959595"));
}

QColor Function::getColorForPlusSign()
{
    return colorWithHexString(QStringLiteral("#bbbbbb"));
}

QColor Function::getColorForTipFrame()
{
    return colorWithHexString(QStringLiteral("#ff0000"));
}

QColor Function::getColorForReviewBox()
{
    return colorWithHexString(QStringLiteral("#f7f4f2"));
}

QColor Function::getColorForReviewReply()
{
    return colorWithHexString(QStringLiteral("#86add1"));
}

QColor Function::getColorForGreyBox()
{
    return colorWithHexString(QStringLiteral("#f5f5f5"));
}

// Built directly because colorWithHexString can only give opaque colours. The alpha runs from 0 to
// 255, so 191 is 191 / 255, about 0.75.
QColor Function::getColorForTipDim()
{
    return QColor(0, 0, 0, 191);
}

QColor Function::getColorForImportantTasks()
{
    return colorWithHexString(QStringLiteral("#ff4e4a"));
}

QColor Function::getColorForDailyTasks()
{
    return colorWithHexString(QStringLiteral("#65ba29"));
}

QColor Function::getColorForCustomTasks()
{
    return colorWithHexString(QStringLiteral("#ff9e21"));
}

QColor Function::getColorForTaskDone()
{
    return colorWithHexString(QStringLiteral("#c6c2be"));
}

QColor Function::getColorForNoClockDot()
{
    return colorWithHexString(QStringLiteral("#e0dad5"));
}

QColor Function::getColorForPerfect()
{
    return colorWithHexString(QStringLiteral("#c1e271"));
}

QColor Function::getColorForSoSo()
{
    return colorWithHexString(QStringLiteral("#ffb878"));
}

// Differs from getColorForSoSo only in the last blue digit, 0x76 against 0x78, or 118 against 120.
// The two are separate values and not to be merged as duplicates.
QColor Function::getColorForSoSoButton()
{
    return colorWithHexString(QStringLiteral("#ffb876"));
}

QColor Function::getColorForPoor()
{
    return colorWithHexString(QStringLiteral("#ff8d8d"));
}

QColor Function::getColorForChosenResult()
{
    return colorWithHexString(QStringLiteral("#ffe5eb"));
}

QColor Function::getColorForPerfectCount()
{
    return colorWithHexString(QStringLiteral("#98d56e"));
}

QColor Function::getColorForSoSoCount()
{
    return colorWithHexString(QStringLiteral("#fdb53f"));
}

QColor Function::getColorForPoorCount()
{
    return colorWithHexString(QStringLiteral("#ff9393"));
}

QColor Function::getColorForManBadge()
{
    return colorWithHexString(QStringLiteral("#8fc31f"));
}

QColor Function::getColorForWomanBadge()
{
    return colorWithHexString(QStringLiteral("#ff89a5"));
}

QColor Function::getColorForLevelBadge()
{
    return colorWithHexString(QStringLiteral("#ef1621"));
}

QColor Function::getColorForSpaceFigure()
{
    return colorWithHexString(QStringLiteral("#8a8a8a"));
}

QColor Function::getColorForPostMenu()
{
    return colorWithHexString(QStringLiteral("#fefefe"));
}

QColor Function::getColorForFieldBorder()
{
    return colorWithHexString(QStringLiteral("#999999"));
}

QColor Function::getColorForViewerEdge()
{
    return colorWithHexString(QStringLiteral("#cccccc"));
}

QColor Function::getColorForLink()
{
    return colorWithHexString(QStringLiteral("#68a7cb"));
}

// ---- Text -------------------------------------------------------------------

float Function::getTextHeight(const QString &text, const ui::Font &font, float width, float maxHeight)
{
    // Must come before the measuring, which takes maxHeight as its limit. The parameter is passed
    // by value, so the caller's variable is untouched.
    if (maxHeight <= 0)
        maxHeight = 100000;
    const qreal measured = ui::TextMetrics::boundingSize(text, font, width, maxHeight).height();
    // Written as a negated test so that a NaN height also takes the fallback, which "measured <=
    // 0" would let through. The 34 is returned as it is, without the extra point and without
    // regard to maxHeight.
    if (!(measured > 0)) // nothing measured (an empty or missing text)
        return 34;
    // The extra point is added after the limit was applied, so the result can exceed maxHeight by
    // up to 1: a measured 40.5 returns 41.5.
    return float(measured) + 1;
}

QColor Function::getColorForSwitchOn()
{
    return colorWithHexString(QStringLiteral("#ff87a0"));
}

QColor Function::getColorForBadgeTuijian()
{
    return colorWithHexString(QStringLiteral("#ffa621"));
}

QColor Function::getColorForBadgeJingHua()
{
    return colorWithHexString(QStringLiteral("#d990df"));
}

// Shares its value with getColorForChartCoral but is parsed from its own literal, so either can
// change alone.
QColor Function::getColorForBadgeHuo()
{
    return colorWithHexString(QStringLiteral("#fd998d"));
}
