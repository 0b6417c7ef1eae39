// The app's utility library: class operations only, no state. Every screen
// calls it for the screen metrics, the theme's colours, hexadecimal colours,
// text heights, the find-or-create lookups of table cell parts, alerts, and
// the number, date, version, body-formula, picture and digest operations.
//
// Names follow the app's operations: `getTextHeight:font:width:maxHeight:`
// is getTextHeight(text, font, width, maxHeight). Where two operations share
// their first keyword with the same arguments the whole name is kept
// (imageHandleMaxWidth / imageHandleMaxLength).
//
// A missing text is a null QString, a missing date an invalid QDateTime.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <optional>

class QRectF;
class QWidget;
class RotationImageView;
class TapImageView;

namespace ui {
class Button;
enum class ButtonType;
class Font;
class Image;
class ImageView;
class Label;
class ProgressView;
class Switch;
class TableView;
class View;
class ViewController;
struct IndexPath;
} // namespace ui

namespace sys {
enum class RepeatInterval;
}

class Function
{
public:
    Function() = delete;

    // ---- Screen -----------------------------------------------------------
    // The application frame of the main screen (the screen less the status bar).
    static float getScreenWidth();
    static float getScreenHeight();
    // The height left for a screen's content: less its navigation bar and,
    // unless it hides the bottom bar when pushed, its tab bar.
    static float getScreenHeight(const ui::ViewController *controller);

    // ---- Colours ----------------------------------------------------------
    // Six hexadecimal digits, blanks around them, any case, after an optional
    // "0x" and/or "#"; anything else is white. Always opaque.
    static QColor colorWithHexString(const QString &text);

    static QColor getColorForRootBg();   // "#f5f0eb" screen and web page background
    static QColor getColorForNavBg();    // "#ff527b" navigation bar
    static QColor getColorForTitle1();   // "#ff527b" accent titles and figures
    static QColor getColorForTitle2();   // "#333333" ordinary titles
    static QColor getColorForTitle3();   // "#c2a267" gold titles
    static QColor getColorForMemo1();    // "#a3a1a0"
    static QColor getColorForMemo2();    // "#999999" dates, sources, counts
    static QColor getColorForMemo3();    // "#c3a582"
    static QColor getColorForContent1(); // "#a09a95"
    static QColor getColorForContent2(); // "#333333"
    static QColor getColorForContent3(); // "#666666"
    static QColor getColorForContent4(); // "#585858"
    static QColor getColorForLine();     // "#d1ccc2" separators and borders
    static QColor getColorForLine1();    // "#dddddd"
    static QColor getColorForButton1();  // "#ff6d5c" buttons, switches on
    static QColor getColorForButton1_(); // "#dddddd" switches off

    // Colours of single places, named here so no screen writes a hex value.
    static QColor getColorForHudLabel();       // "#b78655" the loading HUD's text
    static QColor getColorForWelcomeButton();  // "#ff3464" the welcome pager's login button
    static QColor getColorForWelcomeDot();     // "#f5c6d2" the welcome pager's other page dots
    static QColor getColorForWechat();         // "#82d956" quick-login badges of the social platforms
    static QColor getColorForQQ();             // "#5bcdff"
    static QColor getColorForWeibo();          // "#fbc75e"
    static QColor getColorForChoiceOff();      // "#f0e8e2" an unchosen label button (the sign-up's sex)
    static QColor getColorForRulerBg();        // "#f3f3f3" the sliding ruler's strip
    static QColor getColorForRulerShortTick(); // "#bbbbbb" its short ticks (long ones are Memo2)
    static QColor getColorForTabBarBg();       // "#f9f9f9" the main tab bar
    static QColor getColorForTabBarTitle();    // "#8a8a8a" an unselected tab's title (selected: Title1)
    static QColor getColorForNote();           // "#aaaaaa" notes at a row's right, the version line
    static QColor getColorForFaint();          // "#cccccc" a disabled row's text, the avatar's placeholder
    static QColor getColorForBmiThin();        // "#ffb0d0" the body-mass legend's four bands
    static QColor getColorForBmiHealthy();     // "#c1db6f"
    static QColor getColorForBmiOver();        // "#fbe05e"
    static QColor getColorForBmiObese();       // "#ffb472"
    static QColor getColorForOwnRow();         // "#ffcfd9" the user's own row in a ranking
    static QColor getColorForAvatarBg();       // "#cccccc" behind an avatar or icon still loading
    static QColor getColorForRankBadge();      // "#fe7f9d" the circle of a rank without a medal
    static QColor getColorForChartGrid();      // "#eeeeee" chart grid lines and legend box
    static QColor getColorForChartGreen();     // "#b4d85e" chart series (a single series is Title1)
    static QColor getColorForChartCoral();     // "#fd998d" chart series
    static QColor getColorForChartAmber();     // "#ffc56f" chart series
    static QColor getColorForImageWait();      // "#cccccc" a picture's place until it arrives; input edges
    static QColor getColorForBarBg();          // "#f9f9f9" bottom bars and input boxes (shop, circles)
    static QColor getColorForChatButton();     // "#afd454" the shop's "咨询客服"
    static QColor getColorForBuyButton();      // "#ff8d8d" the shop's "立即购买"
    static QColor getColorForAppSummary();     // "#626262" a recommended app's summary
    static QColor getColorForMoney();          // "#ff0000" totals of the shop
    static QColor getColorForOrderState();     // "#0000ff" an order's state
    static QColor getColorForMyBubble();       // "#96e249" the user's own chat bubble
    static QColor getColorForMyBubbleBorder(); // "#68b11d" its edge
    static QColor getColorForQuoteBlock();     // "#f4f0ed" the quoted post of a notice
    // The forum's board wing.
    static QColor getColorForSwitchOn();     // "#ff87a0" a subscribed board's switch
    static QColor getColorForBadgeTuijian(); // "#ffa621" the "荐" badge of a subject
    static QColor getColorForBadgeJingHua(); // "#d990df" the "精" badge
    static QColor getColorForBadgeHuo();     // "#fd998d" the "热" badge
    // The task home and its cycle card.
    static QColor getColorForPeriod();        // "#ff5047" the period: its phase line, badge and caption
    static QColor getColorForPeriodBg();      // "#fff2f1" behind the period phase; the plan card
    static QColor getColorForGolden();        // "#8fc31f" the golden phase's line
    static QColor getColorForGoldenBg();      // "#f8fbf0"
    static QColor getColorForCalm();          // "#f39800" the calm phase's line; the home's banner
    static QColor getColorForCalmBg();        // "#fff3e0"
    static QColor getColorForOedema();        // "#00b7ee" the oedema phase's line
    static QColor getColorForOedemaBg();      // "#e2f5fa"
    static QColor getColorForPhaseAdvice();   // "#878787" a phase's advice
    static QColor getColorForRecordButton();  // "#e8e8e8" the cycle card's record button
    static QColor getColorForPlanInvite();    // "#ffe0db" the invitation to pick a plan
    static QColor getColorForStageLine();     // "#ff9a8e" a plan's stage line
    static QColor getColorForStageRule();     // "#ffd5df" the rule under it
    static QColor getColorForProgressEmpty(); // "#b2b2b2" the unfilled part of the day's progress
    static QColor getColorForFoodBox();       // "#ffeeec" the home's food box
    static QColor getColorForSportBox();      // "#e1f5fe" the home's sport box
    static QColor getColorForBarButton();     // "#f7f7f7" the home's shortcut bars
    static QColor getColorForKeptLine();      // "#988484" the days-kept line
    // The diary.
    static QColor getColorForUnitIdle();     // "#f1f1f1" an unchosen unit button
    static QColor getColorForNutrientHead(); // "#ffe0b6" the nutrients table's heading row
    static QColor getColorForNutrientOdd();  // "#fff7e5" its odd rows
    static QColor getColorForNutrientEven(); // "#fffcf8" its even rows
    static QColor getColorForAddSign();      // "#ff7999" the calculator's add circles
    // The method catalogue and the own tasks.
    static QColor getColorForStageCount();  // "#c1a269" a category's method count
    static QColor getColorForGoodBadge();   // "#b3d465" a method's "利" badge
    static QColor getColorForBadBadge();    // "#fc889f" a method's "弊" badge
    static QColor getColorForPreviewDot();  // "#ff7a9a" the dot before a previewed task
    static QColor getColorForAddRowTitle(); // "#959595" the "创建新任务" row's title
    static QColor getColorForPlusSign();    // "#bbbbbb" the plus sign beside it
    static QColor getColorForTipFrame();    // "#ff0000" the frame a first-use tip rings
    // The forum.
    static QColor getColorForReviewBox();   // "#f7f4f2" the box of reviews under a floor
    static QColor getColorForReviewReply(); // "#86add1" a review's "回复" and "点击查看更多"
    // A user's space.
    static QColor getColorForSpaceFigure(); // "#8a8a8a" the space's body figures and plan title
    // Shared by the plans and the circles.
    static QColor getColorForGreyBox(); // "#f5f5f5" a post's likes box and its arrow, the quoted report, task bars
    static QColor getColorForTipDim();  // black at 75%: around a first-use tip
    // The plans.
    static QColor getColorForImportantTasks(); // "#ff4e4a" the heading of the important tasks
    static QColor getColorForDailyTasks();     // "#65ba29" the heading of the daily tasks
    static QColor getColorForCustomTasks();    // "#ff9e21" the heading of the own tasks
    static QColor getColorForTaskDone();       // "#c6c2be" a done task's texts
    static QColor getColorForNoClockDot();     // "#e0dad5" the dot of an open task without a coming reminder
    static QColor getColorForPerfect();        // "#c1e271" an execution rated "完美": swipe button, result text
    static QColor getColorForSoSo();           // "#ffb878" the result text "一般"
    static QColor getColorForSoSoButton();     // "#ffb876" the swipe button "一般" (a shade off the text)
    static QColor getColorForPoor();           // "#ff8d8d" an execution rated "很差" (or not rated)
    static QColor getColorForChosenResult();   // "#ffe5eb" behind the chosen result of a task
    static QColor getColorForPerfectCount();   // "#98d56e" the cycle summary's three counts
    static QColor getColorForSoSoCount();      // "#fdb53f"
    static QColor getColorForPoorCount();      // "#ff9393"
    // The circles.
    static QColor getColorForManBadge();    // "#8fc31f" the clothing-size badge of a man
    static QColor getColorForWomanBadge();  // "#ff89a5" the clothing-size badge of a woman
    static QColor getColorForLevelBadge();  // "#ef1621" the level badge beside it
    static QColor getColorForPostMenu();    // "#fefefe" a post's action bar in the feed
    static QColor getColorForFieldBorder(); // "#999999" the report's text box edge
    static QColor getColorForViewerEdge();  // "#cccccc" the photo viewer's save button edge
    // The app's widgets.
    static QColor getColorForLink(); // "#68a7cb" links, mentions and topics in a text

    // ---- Alerts and titles ------------------------------------------------
    // Shows at once "提示" with the text and one button "确定", no listener.
    static void alert(const QString &text);
    // The navigation bar's title view: the text in white, 22-point system
    // font, centred on the screen, 44 points high.
    static ui::Label *createCopyNavTitle(const QString &text);

    // ---- Find-or-create subviews of reused cells ----------------------------
    // The view with the tag in the parent (itself included) or below it,
    // depth first; when there is none of the kind asked for, a new one with
    // a zero frame (or the frame given) gets the tag and is added last to the
    // parent. Called twice, the second call returns the first call's view.
    static ui::View *viewFindWithView(QWidget *parent, int tag);
    static ui::Label *labelFindWithView(QWidget *parent, int tag);
    static ui::ImageView *imageViewFindWithView(QWidget *parent, int tag);
    static ui::Button *buttonFindWithView(QWidget *parent, int tag); // custom button
    static ui::Button *buttonFindWithView(QWidget *parent, int tag, ui::ButtonType buttonType);
    static ui::ProgressView *progressViewFindWithView(QWidget *parent, int tag);
    // Unlike the others: any view with the tag below the parent is removed
    // and a new switch with the tag is added, so a refilled cell always gets
    // a fresh switch.
    static ui::Switch *zjswitchFindWithView(QWidget *parent, int tag);
    static RotationImageView *rotationImageViewFindWithView(QWidget *parent, int tag, const QRectF &frame);
    static TapImageView *tapImageViewFindWithView(QWidget *parent, int tag);
    // The index path of the table cell holding the view (the view itself
    // and up to 19 of its ancestors are tried); invalid when none is found
    // or the cell is not in that table.
    static ui::IndexPath findIndexPathWithInternalView(QWidget *view, ui::TableView *tableView);

    // ---- Text -------------------------------------------------------------
    // Height of the text wrapped at the width (whole lines up to maxHeight;
    // 0 or less means 100000), plus 1; 34 for an empty or missing text.
    static float getTextHeight(const QString &text, const ui::Font &font, float width, float maxHeight);

    // ---- Other users' text in a row ---------------------------------------
    // A row shows a text in at most this many lines; a text shown whole (a
    // post, a floor, a message) is cut there with "…".
    static constexpr int kMaxRowTextLines = 200;
    // The head of the text that `lines` lines (0: kMaxRowTextLines) of `width`
    // points (0 or less: the screen's width) in `font` can hold, ending in "…"
    // when cut. A row measures and lays out only this head, so one huge text
    // cannot hold a list; a label shows of it what it would of the whole text.
    static QString textForLines(const QString &text, const ui::Font &font, qreal width, int lines);
    // The head for a label whose font, frame and number of lines are set (a
    // label of any number of lines shows what its height holds).
    static QString textForLabel(const ui::Label *label, const QString &text);
    // The height in whole points of the text's head in at most `lines` lines
    // (0: kMaxRowTextLines) wrapped at `width`: what a row's label of any
    // number of lines needs for it.
    static qreal heightForLines(const QString &text, const ui::Font &font, qreal width, int lines = 0);
    // The lines of the font a label of that height shows, counting the one
    // it cuts off: the `lines` for a text capped at a height.
    static int linesForHeight(const ui::Font &font, qreal height);

    // ---- Numbers and texts ------------------------------------------------
    // printf through the C library with "." as decimal point, so rounding is
    // the platform's ("%.0f" of 62.5 is "62"). Texts go in as "%s" of UTF-8.
    static QString stringWithFormat(const char *format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;

    // The number at the front of a text, as the phone reads it: leading
    // blanks skipped, an optional sign, then digits ("150克" is 150, "abc"
    // and "" are 0); integers saturate at their range; floats take a decimal
    // point and an exponent. boolValue: YES for a leading Y, y, T, t or a
    // non-zero digit.
    static int intValue(const QString &text);
    static qint64 integerValue(const QString &text);
    static float floatValue(const QString &text);
    static double doubleValue(const QString &text);
    static bool boolValue(const QString &text);

    // Percent-encodes what may appear nowhere in an address (reserved
    // characters stay), then drops the six-per-em space "%E2%80%86".
    static QString urlEncodeValue(const QString &text);
    // The whole text (blanks around it allowed) is one float / one int.
    static bool isFloat(const QString &text);
    static bool isInt(const QString &text);
    // Decodes \uXXXX escapes (and the other backslash escapes of a quoted
    // property-list string); null when the text cannot be read that way.
    static QString replaceUnicode(const QString &text);
    static QString replaceHtml(const QString &text);
    // {"Key": key, "Value": value}
    static QVariantMap createParameterWithKey(const QString &key, const QVariant &value);

    // Sorts in place by each element's value under the key; a missing value
    // sorts first when ascending; texts compare as plain character strings.
    static void changeArray(QVariantList &array, const QString &key, bool ascending);
    template <class T>
    static void changeArray(QList<T> &array, const std::function<QVariant(const T &)> &key, bool ascending)
    {
        QVariantList keys;
        keys.reserve(array.size());
        for (const T &item : array)
            keys.append(key(item));
        const QList<int> order = sortOrder(keys, ascending);
        QList<T> sorted;
        sorted.reserve(array.size());
        for (int index : order)
            sorted.append(array.at(index));
        array = sorted;
    }
    // The natural order of two sort keys (missing first): <0, 0 or >0.
    static int compareSortKeys(const QVariant &a, const QVariant &b);

    // "Web", "iPhone", "iPad", "Android" for 0..3, else "UnKnow".
    static QString getClientWithFrom(int from);

    // ---- Files ------------------------------------------------------------
    static QString getHomePath(); // the caches folder
    // All file sizes under the folder, subfolders included; 0 when missing.
    static qint64 fileSizeAtPath(const QString &directory);
    // "%4.2f %@" with 字节, KB, MB, GB, TB (the value stays above 1024 only in TB).
    static QString formatSize(qint64 bytes);

    // ---- Dates ------------------------------------------------------------
    // Server dates: "yyyy-MM-dd HH:mm:ss", or with a "T" and anything after
    // the seconds (cut at 19 characters); local time; invalid when unreadable.
    static QDateTime dateWithJsonString(const QString &text);
    // Monday 1 ... Sunday 7.
    static int getWeek(const QDateTime &date);
    // The date moved forward by the time zone's offset from GMT at that date.
    static QDateTime timeCalibrationWithTime(const QDateTime &date);
    // "刚刚", "15秒前", "3分钟前", "2小时前", "6天前", "3周前", else "yyyy-MM-dd".
    static QString getTimeIntervalWithDate(const QDateTime &date);
    // Day of a plan started on the date: "1" on the start day (and before it).
    static QString getDayIntervalWithDate(const QDateTime &startDate);
    // Calendar days from minDate's day to maxDate's day; 0 when negative.
    static int getDayIntervalWithMinDate(const QDateTime &minDate, const QDateTime &maxDate);
    // The time of day as one run of digits "HHmmssSSS".
    static int getTimeWithNow();
    // This year minus the birthday's year (month and day not considered).
    static int getAgeWithBirthday(const QDateTime &birthday);

    // ---- Versions ---------------------------------------------------------
    // YES when both have as many parts and no local part is greater than the
    // server's at the same place (a part-by-part test, not an ordering).
    static bool versionCompareWithLocalVersion(const QString &localVersion, const QString &version);

    // ---- Body formulas (sex "男" is a man, any other text a woman) --------
    static int getBmrWithAge(int age, const QString &sex, float height, float weight);
    static int getXinlvSmallWithAge(int age);
    static int getXinlvBigWithAge(int age);
    static QString getXiongwei(const QString &sex, float height); // ideal bust
    static QString getYaowei(const QString &sex, float height);   // ideal waist
    static QString getTunwei(const QString &sex, float height);   // ideal hip
    static QString getClothingSizeWithHeight(float height, float weight, const QString &sex);

    // ---- Pictures ---------------------------------------------------------
    // A picture of that size in points (scale 1) filled with the colour.
    static ui::Image createImageWithColor(const QColor &color, const QSizeF &size);
    // Redrawn at one pixel per point; scaled down to the maximum width (or
    // longer side) only when it is wider (longer), keeping its proportions.
    // A null picture gives a null picture.
    static ui::Image imageHandleMaxWidth(const ui::Image &image, float maxWidth);
    static ui::Image imageHandleMaxLength(const ui::Image &image, float maxLength);
    // Three passes of a box blur of blurBoxSize(amount) pixels, edges
    // extended; the result is opaque, at scale 1.
    static ui::Image blurImage(float amount, const ui::Image &image);
    // amount x 40 made odd; 21 for an amount outside 0...1.
    static int blurBoxSize(float amount);
    // The picture drawn into size (whole points) through a rectangle with
    // corners of the radius; outside the corners is transparent.
    static ui::Image createRoundedRectImage(const ui::Image &image, const QSizeF &size, int radius);

    // ---- Digests and network ----------------------------------------------
    // MD5 of the UTF-8 bytes (up to a first zero byte), 32 lowercase hex digits.
    static QString md5(const QString &text);
    static bool IsEnableWIFI();
    static bool IsEnable3G();
    // 0 not reachable, 1 Wi-Fi, 2 mobile network.
    static int checkNetwork();
    // The host checkNetwork asks about: the main API server's.
    static QString reachabilityHost();

    // ---- Local notifications ----------------------------------------------
    // Schedules one notification: the item's "alertBody" and "alertAction",
    // the default sound, badge number 1, the item itself as user info.
    static void notificationWithItemDateAndRepeatInterval(const QVariantMap &item, const QDateTime &date,
                                                          sys::RepeatInterval interval);

    // ---- Pinyin -----------------------------------------------------------
    // Names ordered by the pinyin initials of their characters.
    static QStringList chineseSortWithArray(const QStringList &array);

private:
    static QList<int> sortOrder(const QVariantList &keys, bool ascending);
};
