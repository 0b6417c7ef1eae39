// A new user's journey through the whole app against the devserver: first
// start, sign-up, a plan and its tasks, records and the diary, the
// community and a private message, the shop and its payment sheet, the me
// tab's profile and passcode, logout and a second login that finds what she
// did; then the forum, reached through a mention of a demo account, and each
// demo account in and out; last, a login gone stale that leads to a new
// sign-up. The steps share one run of the app, in order.
#include "FakeServices.h"
#include "Journey.h"
#include "TestRegistry.h"

#include "app/store/SaveData.h"
#include "circles/TopicViewController.h"

#include "platform/net/NetworkActivity.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QPainter>

#include <algorithm>

namespace {

const QString kNickname = QStringLiteral("晨跑的鹿");
const QString kPassword = QStringLiteral("lu2024");
const QString kEmail = QStringLiteral("xiaolu@example.com");
const QString kMethod = QStringLiteral("21天轻断食减脂计划");
const QString kRemindedTask = QStringLiteral("三餐定时");
const QString kPasscode = QStringLiteral("1357");
const QString kPostText = QStringLiteral("第一天打卡，轻断食开始啦 ok");
const QString kPostToDelete = QStringLiteral("发错了，这条要删掉");
const QString kReviewText = QStringLiteral("加油，一起坚持");
const QString kAuthor = QStringLiteral("演示用户");
const QString kMessageText = QStringLiteral("你好呀，想问问早餐怎么搭配 thanks");
const QString kPhone = QStringLiteral("13912345678");
const QString kForumReply = QStringLiteral("我也是这样搭配的，一起加油 ok");
const QString kForumReview = QStringLiteral("说得对，早餐很重要");
// A post of the feed with photos and a text without links to tap.
const QString kPhotoPost = QStringLiteral("今天没忍住吃了火锅……明天加练");
const QString kHerPhotoPost = QStringLiteral("午餐是自己做的沙拉 ok");
// 小满's plans: the one she runs and a finished one.
const QString kRunningPlan = QStringLiteral("21天轻断食减脂计划");
const QString kPastPlan = QStringLiteral("快走入门21天");

// Her photo: halves of red and blue, like none of the feed's samples.
QImage herPhoto()
{
    QImage photo(320, 240, QImage::Format_RGB32);
    photo.fill(QColor(210, 40, 40));
    QPainter(&photo).fillRect(QRect(160, 0, 160, 240), QColor(40, 60, 200));
    return photo;
}

// How far apart two pictures look: the mean difference of their colour
// channels (0 to 255) once both are brought to the same small size.
double pictureDistance(const QImage &a, const QImage &b)
{
    const QSize size(32, 24);
    const QImage x
        = a.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    const QImage y
        = b.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < size.height(); ++row)
        for (int col = 0; col < size.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * size.width() * size.height());
}

} // namespace

class NewUserJourney : public QObject
{
    Q_OBJECT
public:
    jt::AppDriver &app() { return *m_app; }

private slots:
    void initTestCase()
    {
        m_app = std::make_unique<jt::AppDriver>();
        QVERIFY2(m_app->launch(), qPrintable(m_app->lastError()));
    }
    void cleanupTestCase() { m_app.reset(); }
    // Each journey starts from the tabs, as she left them.
    void init()
    {
        // A request the last journey ended on is answered first: a back tap
        // under its loading tip would wait for a screen that is going.
        (void)QTest::qWaitFor([this] { return !app().isBusy(); }, jt::AppDriver::kWaitMs);
        for (int i = 0; i < 8 && app().window(); ++i) {
            const QPointer<ui::ViewController> before = app().topScreen();
            // A tab's root has no way back: its left item does something else
            // (the home's invites a friend).
            if (before && before->navigationController() && !before->presentingViewController()
                && before->navigationController()->viewControllers().size() <= 1)
                break;
            if (!app().tapBack())
                break;
            (void)QTest::qWaitFor([&] { return app().topScreen() != before; }, jt::AppDriver::kWaitMs);
        }
    }

    void firstStartShowsThePager()
    {
        SEE("登录 / 注册");
        app().shoot("pager");
        NOTHING_BROKEN();
    }

    void signUpWithTheWizards()
    {
        TAP("登录 / 注册");
        TITLE("登录");
        TAP("注册帐号");
        TYPE("请输入昵称", kNickname);
        TYPE("请输入密码", kPassword);
        TYPE("请输入邮箱", kEmail);
        TAP("请选择出生日期");
        // Born thirty years ago: the year wheel turned back.
        JOURNEY_STEP(app().turnPicker(0, 3, 30));
        app().shoot("birthday");
        TAP("确定");
        SEE(QDate::currentDate().addYears(-30).toString(QStringLiteral("yyyy-MM-dd")));
        TAP("请选择地区");
        app().shoot("area");
        TAP("确定");
        app().shoot("register_form");
        TAP("继续");
        SEE("注册信息核对");
        // The last look before the account is made: what she typed, the
        // password too.
        SEE_PART(QStringLiteral("昵称：%1").arg(kNickname));
        SEE_PART(QStringLiteral("密码：%1").arg(kPassword));
        app().shoot("register_check");
        ALERT("继续");
        TITLE("性别");
        TAP("女");
        app().shoot("sex");
        TAP("继续");
        TITLE("身高");
        app().shoot("height");
        TAP("继续");
        TITLE("体重");
        app().shoot("weight");
        TAP("注册");
        // Registered: she lands on the plan home.
        TITLE("减肥");
        NOTHING_BROKEN();
    }

    void chooseAMethodAndStartThePlan()
    {
        // The new user lands on the plan home, which offers a method.
        TITLE("减肥");
        SEE("定制减肥计划");
        app().shoot("home_without_plan");
        TAP("选择减肥方法");
        // The first visit explains the list; a tap anywhere closes the tip.
        SEE_PART("我为您准备了很多目前最流行的减肥方法");
        TAP_PART("我为您准备了很多目前最流行的减肥方法");
        SEE("轻断食");
        LAST_ROW_REACHABLE();
        app().shoot("methods");
        JOURNEY_STEP(app().scrollToTop());
        TAP("轻断食");
        TITLE("选择阶段");
        // Two tips explain the stages. A tap closes the first; the second
        // comes up in its place and lets her next tap through, so the tap on
        // the method ends it and opens the method at once.
        SEE_PART("我们还细分出不同的减肥阶段");
        TAP_PART("我们还细分出不同的减肥阶段");
        SEE_PART("阶段有对应的评分供您参考");
        TAP(kMethod);
        TITLE("详情");
        TAP("我要使用此计划");
        SEE("请选择");
        ALERT("马上开始");
        // Back on the home, which now runs her plan from its first day.
        TITLE("减肥");
        SEE_PART("第1天");
        QVERIFY2(!app().isShown(QStringLiteral("选择减肥方法")), "the home still offers a method after the start");
        app().shoot("home_with_plan");
        NOTHING_BROKEN();
    }

    // The home names her next task by its reminder time: one of today's
    // (late in the day it may name tomorrow's first, under "明日任务").
    void theHomesNextTaskIsOneOfHers()
    {
        TITLE("减肥");
        const QRegularExpression taskLine(QStringLiteral("^\\d\\d:\\d\\d (.+)$"));
        QTRY_VERIFY_WITH_TIMEOUT(!app().shownTextMatching(taskLine).isEmpty(), jt::AppDriver::kWaitMs);
        const QString nextTask = taskLine.match(app().shownTextMatching(taskLine)).captured(1);
        const bool today = app().isShown(QStringLiteral("下一任务"));
        QVERIFY2(today || app().isShown(QStringLiteral("明日任务")), qPrintable(app().shownTextDump()));
        app().shoot("home_next_task");
        TAP("执行 >");
        TITLE("今日任务");
        SEE("重要任务");
        // A task with videos is listed as "<title> 🎬".
        if (today)
            QVERIFY2(app().scrollToText(nextTask)
                         || (app().scrollToTop() && app().scrollToText(nextTask + QStringLiteral(" 🎬"))),
                     qPrintable(QStringLiteral("the home's next task \"%1\" is not among today's:\n%2")
                                    .arg(nextTask, app().shownTextDump())));
        BACK();
        TITLE("减肥");
        NOTHING_BROKEN();
    }

    void todaysTasksAndAReminder()
    {
        TAP("执行 >");
        TITLE("今日任务");
        SEE("重要任务");
        app().shoot("todays_tasks");
        LAST_ROW_REACHABLE();
        JOURNEY_STEP(app().scrollToTop());
        // A task with a reminder: its time set and saved.
        TAP(kRemindedTask);
        TAP("提醒设置");
        TITLE("提醒设置");
        SEE("启用提醒");
        JOURNEY_STEP(app().tapSwitchBeside(QStringLiteral("启用提醒")));
        TAP("保存提醒设置");
        SEE_SUCCESS();
        app().shoot("reminder_saved");
        BACK();
        BACK();
        BACK();
        TITLE("减肥");
        NOTHING_BROKEN();
    }

    void recordAWeight()
    {
        TAP("记录体重");
        TITLE("记录体重");
        // Half a kilo less than at sign-up, on the ruler.
        JOURNEY_STEP(app().turnRuler(-1));
        app().shoot("weight_ruler");
        TAP("保存");
        SEE_SUCCESS();
        BACK();
        TITLE("减肥");
        SEE_PART("最新体重");
        // The home reads the new weight back: the sign-up's goes.
        JOURNEY_STEP(app().waitUntilGone(QStringLiteral("最新体重 60.0 公斤")));
        app().shoot("home_after_weight");
        NOTHING_BROKEN();
    }

    void communityPostReviewAndLike()
    {
        TAP("交流");
        SEE("Zelvarian圈");
        app().shoot("community");
        JOURNEY_STEP(app().tapRightBarItem());
        TITLE("写动态");
        TYPE("此刻你想说点什么...", kPostText);
        // A quick double tap sends one post and opens no second composer.
        JOURNEY_STEP(app().doubleTapText(QStringLiteral("发送")));
        SEE_SUCCESS();
        // Her post heads the feed.
        SEE("Zelvarian圈");
        SEE(kPostText);
        QCOMPARE(app().server()->requests().count(QStringLiteral("POST /api/Mobile_WeiBo -> 200")), 1);
        QCOMPARE(app().timesShown(kPostText), 1);
        QVERIFY2(app().topScreen() && !app().topScreen()->presentingViewController(), qPrintable(app().screenName()));
        app().shoot("feed_with_post");
        TAP(kPostText);
        SEE("还没有人回复");
        TAP("回复");
        TYPE("写回复...", kReviewText);
        TAP("发送");
        SEE(kReviewText);
        TAP("赞");
        QTRY_VERIFY_WITH_TIMEOUT(
            app().server()->requests().contains(QStringLiteral("POST /api/Mobile_WeiBoLike -> 200")),
            jt::AppDriver::kWaitMs);
        app().shoot("post_reviewed_liked");
        // The like's success tip lies over the list until it has faded.
        QTRY_VERIFY_WITH_TIMEOUT(!app().isBusy(), jt::AppDriver::kWaitMs);
        LAST_ROW_REACHABLE();
        BACK();
        SEE("Zelvarian圈");
        NOTHING_BROKEN();
    }

    // A post with a photo she picks: its card in the feed shows her picture.
    void aPhotoSheSharesIsHers()
    {
        const auto picker = zt::FakeServices::installPhotoPicker();
        picker->picture = herPhoto();
        TAP("交流");
        SEE("Zelvarian圈");
        JOURNEY_STEP(app().tapRightBarItem());
        TITLE("写动态");
        TYPE("此刻你想说点什么...", kHerPhotoPost);
        JOURNEY_STEP(app().tapPicture(QStringLiteral("luntan_fabu_tupian")));
        ALERT("照片");
        // The picked photo in the composer's grid.
        JOURNEY_STEP(app().waitForImage(picker->picture));
        app().shoot("composer_with_photo");
        TAP("发送");
        SEE_SUCCESS();
        SEE("Zelvarian圈");
        const QImage shown = app().photoUnder(kHerPhotoPost);
        JOURNEY_STEP(!shown.isNull());
        app().shoot("feed_with_her_photo");
        const double distance = pictureDistance(shown, picker->picture);
        QVERIFY2(distance < 20,
                 qPrintable(QStringLiteral("her post's card shows another picture (%1 apart)").arg(distance)));
        PhotoPicker::setShared(nullptr);
        NOTHING_BROKEN();
    }

    // A photo opened full screen from the feed and from a post, closed by a
    // tap on it: the screen under it takes her taps again.
    void photosOpenAndCloseFromTheFeedAndAPost()
    {
        TAP("交流");
        SEE("Zelvarian圈");
        JOURNEY_STEP(app().tapPhoto());
        SEE("保存");
        app().shoot("feed_photo");
        JOURNEY_STEP(app().closePhoto());
        JOURNEY_STEP(app().waitUntilGone(QStringLiteral("保存")));
        // Tapping on: another tab, and back to the feed.
        TAP("我");
        TITLE("我的");
        TAP("交流");
        SEE("Zelvarian圈");
        JOURNEY_STEP(app().scrollToTop());
        // Her own post pushed the 火锅 post onto the feed's second page: she
        // scrolls on, a notch at a time, and the feed pages on to it.
        TAP(kPhotoPost);
        // The post's page: its bar of replies, likes and favourites.
        SEE("收藏");
        JOURNEY_STEP(app().tapPhoto());
        SEE("保存");
        app().shoot("post_photo");
        JOURNEY_STEP(app().closePhoto());
        JOURNEY_STEP(app().waitUntilGone(QStringLiteral("保存")));
        // Tapping on: a review's row, which answers that review (the page
        // has its own bar, no tabs), then back on the feed another tab and
        // back again.
        TAP("加油！");
        TITLE("回复");
        app().shoot("post_reply_to_review");
        BACK();
        SEE("收藏");
        LAST_ROW_REACHABLE();
        BACK();
        SEE("Zelvarian圈");
        TAP("我");
        TITLE("我的");
        TAP("交流");
        SEE("Zelvarian圈");
        JOURNEY_STEP(app().scrollToTop());
        TAP("减肥");
        TITLE("减肥");
        NOTHING_BROKEN();
    }

    // Her day in the diary: an egg for breakfast and half an hour's jog;
    // the day's totals and the home's figures agree.
    void diaryAFoodAndASport()
    {
        TAP("减肥");
        TITLE("减肥");
        TAP("去记录饮食 >");
        SEE("早餐");
        app().shoot("diary_day");
        TAP("早餐");
        TITLE("食物搜索");
        TYPE("请输入食物名称", QStringLiteral("鸡蛋"));
        JOURNEY_STEP(app().pressKey(Qt::Key_Return));
        // The search's rows (the field shows the word too).
        SEE("大卡/100克");
        QTRY_VERIFY_WITH_TIMEOUT(!app().isBusy(), jt::AppDriver::kWaitMs);
        LAST_ROW_REACHABLE();
        TAP("鸡蛋");
        TITLE("鸡蛋");
        SEE("大卡/100克");
        app().shoot("food_amount");
        // A quick double tap saves the egg once and closes the adder once.
        JOURNEY_STEP(app().doubleTapText(QStringLiteral("保存")));
        SEE_SUCCESS();
        // Back from the search on her day: a hundred grams of egg.
        TITLE("食物搜索");
        BACK();
        SEE("144大卡");
        QCOMPARE(app().server()->requests().count(QStringLiteral("POST /api/Mobile_CalRecordFood -> 200")), 1);
        QCOMPARE(app().timesShown(QStringLiteral("鸡蛋")), 1);
        app().shoot("diary_with_food");
        TAP("运动");
        TITLE("运动搜索");
        SEE("慢跑");
        LAST_ROW_REACHABLE();
        JOURNEY_STEP(app().scrollToTop());
        TAP("慢跑");
        TITLE("慢跑");
        app().shoot("sport_amount");
        // An hour, as the ruler starts, at the rate her weight burns.
        const QRegularExpression perMinute(QStringLiteral("^\\d+\\.\\d$"));
        QTRY_VERIFY_WITH_TIMEOUT(!app().shownTextMatching(perMinute).isEmpty(), jt::AppDriver::kWaitMs);
        const double rate = app().shownTextMatching(perMinute).toDouble();
        TAP("保存");
        SEE_SUCCESS();
        TITLE("运动搜索");
        BACK();
        const QRegularExpression hour(QStringLiteral("^(\\d+)大卡\\(60分钟\\)$"));
        QTRY_VERIFY_WITH_TIMEOUT(!app().shownTextMatching(hour).isEmpty(), jt::AppDriver::kWaitMs);
        const int burnt = hour.match(app().shownTextMatching(hour)).captured(1).toInt();
        QVERIFY2(std::abs(burnt - rate * 60) <= 3,
                 qPrintable(QStringLiteral("%1 burnt at %2 a minute").arg(burnt).arg(rate)));
        app().shoot("diary_with_sport");
        LAST_ROW_REACHABLE();
        BACK();
        // The home reads the same day.
        TITLE("减肥");
        SEE("摄入144大卡");
        SEE(QStringLiteral("消耗%1大卡").arg(burnt));
        app().shoot("home_with_diary");
        NOTHING_BROKEN();
    }

    void privateMessageToAnAuthor()
    {
        TAP("交流");
        SEE("Zelvarian圈");
        // The author of a post in the feed: her space, followed, then a message.
        TAP(kAuthor);
        SEE("还没有人回复");
        // Her face on the post leads to her space.
        JOURNEY_STEP(app().tapPictureBeside(kAuthor, jt::AppDriver::Side::Left));
        TITLE(kAuthor);
        // Her space read in: the follow button and her counts.
        SEE("加关注");
        m_authorFans = fansCount();
        QVERIFY2(m_authorFans >= 0, qPrintable(app().shownTextDump()));
        TAP("加关注");
        SEE("已关注");
        TAP("私信");
        TITLE(kAuthor);
        TYPE("发送", kMessageText); // the field beside the send button
        TAP("发送");
        // Sent: the field empties and the message is a bubble of the talk.
        QTRY_VERIFY_WITH_TIMEOUT(
            app().server()->requests().contains(QStringLiteral("POST /api/Mobile_PrivateMessage -> 200")),
            jt::AppDriver::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!qobject_cast<ui::TextField *>(app().findVisibleByText(kMessageText)),
                                 jt::AppDriver::kWaitMs);
        SEE(kMessageText);
        app().shoot("conversation");
        LAST_ROW_REACHABLE();
        BACK();
        BACK();
        NOTHING_BROKEN();
    }

    // Her space again, from another post of hers: still followed, and she
    // is one fan more.
    void aFollowedUserCountsHerAsAFan()
    {
        TAP("交流");
        SEE("Zelvarian圈");
        TAP(kAuthor);
        SEE("还没有人回复");
        JOURNEY_STEP(app().tapPictureBeside(kAuthor, jt::AppDriver::Side::Left));
        TITLE(kAuthor);
        SEE("已关注");
        QTRY_COMPARE_WITH_TIMEOUT(fansCount(), m_authorFans + 1, jt::AppDriver::kWaitMs);
        app().shoot("followed_space");
        BACK();
        BACK();
        NOTHING_BROKEN();
    }

    // "找朋友" from the me tab: people with figures worked out from their
    // weight and height.
    void findFriendsListsPeopleWithTheirFigures()
    {
        TAP("我");
        TITLE("我的");
        TAP("找朋友");
        TITLE("找朋友");
        SEE_PART("BMI");
        app().shoot("find_friends");
        const QRegularExpression bmi(QStringLiteral("^BMI (\\d+\\.\\d)"));
        const QStringList figures = app().textsMatchingToTheEnd(bmi);
        QVERIFY2(!figures.isEmpty(), qPrintable(app().shownTextDump()));
        for (const QString &figure : figures) {
            const double value = bmi.match(figure).captured(1).toDouble();
            QVERIFY2(value >= 10 && value <= 60, qPrintable(QStringLiteral("\"%1\" in \"找朋友\"").arg(figure)));
        }
        LAST_ROW_REACHABLE();
        BACK();
        TITLE("我的");
        NOTHING_BROKEN();
    }

    // A quick double tap on "确定" of the delete question: her post goes, the
    // feed stays, and the second tap opens none of the posts beneath.
    void aDoubleTapDeletesHerPostOnce()
    {
        TAP("交流");
        SEE("Zelvarian圈");
        JOURNEY_STEP(app().tapRightBarItem());
        TITLE("写动态");
        TYPE("此刻你想说点什么...", kPostToDelete);
        TAP("发送");
        SEE_SUCCESS();
        SEE(kPostToDelete);
        QTRY_VERIFY_WITH_TIMEOUT(!app().isBusy(), jt::AppDriver::kWaitMs);
        const QPointer<ui::ViewController> feed = app().topScreen();
        const QPointer<TopicViewController> tab = qobject_cast<TopicViewController *>(feed.data());
        QVERIFY2(tab, qPrintable(app().screenName()));
        JOURNEY_STEP(app().tapPictureOnCardOf(QStringLiteral("icon_down"), kPostToDelete));
        ALERT("删除");
        SEE("您确定要删除此信息吗？");
        // The second tap as the feed drops her post.
        const auto gone = [tab] {
            return tab
                   && std::none_of(tab->feed().dataList().cbegin(), tab->feed().dataList().cend(),
                                   [](const Quanzi &post) { return post.content() == kPostToDelete; });
        };
        JOURNEY_STEP(app().doubleTapTextAsItAnswers(QStringLiteral("确定"), gone));
        JOURNEY_STEP(app().waitUntilGone(kPostToDelete));
        QTRY_VERIFY_WITH_TIMEOUT(net::NetworkActivity::instance()->activeCount() == 0, jt::AppDriver::kWaitMs);
        QVERIFY2(app().topScreen() == feed.data(), qPrintable(app().screenName()));
        SEE("Zelvarian圈");
        QVERIFY(!app().isShown(QStringLiteral("详情")));
        QTRY_COMPARE_WITH_TIMEOUT(app().server()->requests().count(QStringLiteral("DELETE /api/Mobile_WeiBo -> 200")),
                                  1, jt::AppDriver::kWaitMs);
        NOTHING_BROKEN();
    }

    void shopOrderToThePaymentSheet()
    {
        TAP("发现");
        TITLE("发现");
        LAST_ROW_REACHABLE();
        JOURNEY_STEP(app().scrollToTop());
        TAP_PART("Pelmor代餐");
        TITLE("Pelmor代餐");
        TAP("立即购买");
        TITLE("填写订单");
        TYPE("请输入姓名", QStringLiteral("陈小鹿"));
        TYPE("请输入手机号码", kPhone);
        TYPE("地址：", QStringLiteral("北京市东城区和平里一号"));
        TAP("+");
        TAP("+");
        LAST_ROW_REACHABLE();
        app().shoot("order_form");
        // A quick double tap: the stand-in of the payment app rises under her
        // second tap, stays up, and nothing is cancelled.
        JOURNEY_STEP(app().doubleTapTextAsItAnswers(QStringLiteral("确认"),
                                                    [] { return !ui::ActionSheet::visibleActionSheets().isEmpty(); }));
        // Whatever the second tap did has been answered by now.
        QTRY_VERIFY_WITH_TIMEOUT(net::NetworkActivity::instance()->activeCount() == 0, jt::AppDriver::kWaitMs);
        SEE("支付");
        QVERIFY(!app().isShown(QStringLiteral("订单支付失败！")));
        QTRY_COMPARE_WITH_TIMEOUT(
            app().server()->requests().count(QStringLiteral("POST /api/ZelvaraCreateOrder -> 200")), 1,
            jt::AppDriver::kWaitMs);
        app().shoot("payment_sheet");
        // She pays.
        TAP("支付");
        SEE("订单支付成功！");
        app().shoot("paid");
        TAP("查看订单");
        SEE_PART(kPhone);
        SEE("已付款，等待发货");
        app().shoot("orders");
        LAST_ROW_REACHABLE();
        NOTHING_BROKEN();
    }

    void meEditTheProfileAndThePasscode()
    {
        TAP("我");
        TITLE("我的");
        LAST_ROW_REACHABLE();
        app().shoot("me_end");
        JOURNEY_STEP(app().scrollToTop());
        // Her profile: two centimetres taller on the ruler.
        TAP(kNickname);
        TITLE("个人信息");
        TAP("修改资料");
        TITLE("修改资料");
        TAP("身高");
        JOURNEY_STEP(app().turnRuler(2));
        app().shoot("height_ruler");
        TAP("确定");
        SEE("168cm");
        TAP("保存");
        SEE_SUCCESS();
        app().shoot("profile_saved");
        // The profile page reads the new height back.
        BACK();
        TITLE("个人信息");
        TAP("修改资料");
        SEE("168cm");
        BACK();
        TITLE("个人信息");
        BACK();
        TITLE("我的");
        TAP("设置");
        TITLE("设置");
        TAP("隐私保护");
        TITLE("隐私保护");
        JOURNEY_STEP(app().tapSwitchBeside(QStringLiteral("隐私保护")));
        SEE("输入你的密码");
        JOURNEY_STEP(app().typeText(kPasscode));
        SEE("再次输入你的密码");
        // The boxes empty before the second entry is taken.
        JOURNEY_STEP(app().waitUntilGone(QStringLiteral("●")));
        JOURNEY_STEP(app().typeText(kPasscode));
        app().shoot("passcode_on");
        TITLE("隐私保护");
        JOURNEY_STEP(app().tapSwitchBeside(QStringLiteral("隐私保护")));
        SEE("输入你的密码");
        JOURNEY_STEP(app().typeText(kPasscode));
        TITLE("隐私保护");
        app().shoot("passcode_off");
        BACK();
        BACK();
        TITLE("我的");
        NOTHING_BROKEN();
    }

    void logoutAndLogInAgainFindsHerPlan()
    {
        TAP("我");
        TITLE("我的");
        TAP("退出登录");
        SEE("要退出当前帐号吗？");
        ALERT("确定");
        SEE("登录 / 注册");
        app().shoot("logged_out");
        TAP("登录 / 注册");
        TITLE("登录");
        TYPE("请输入昵称", kNickname);
        TYPE("请输入密码", kPassword);
        // The form's button, not the bar's title of the same text.
        JOURNEY_STEP(app().tapWidget(visibleButton(QStringLiteral("登录"))));
        // Her plan, and the weight she recorded, are there again.
        TITLE("减肥");
        SEE_PART("第1天");
        QVERIFY(!app().isShown(QStringLiteral("选择减肥方法")));
        QVERIFY(!app().isShown(QStringLiteral("最新体重 60.0 公斤")));
        // Her day in the diary too, further down the home.
        QVERIFY2(app().scrollToText(QStringLiteral("摄入144大卡")), qPrintable(app().shownTextDump()));
        app().shoot("logged_in_again");
        NOTHING_BROKEN();
    }

    // The forum has no door on the tabs: a mention of the demo user in a
    // thread leads there, and she replies to its first post.
    void forumReplyFromAMention()
    {
        logInAs(kAuthor);
        if (QTest::currentTestFailed())
            return;
        TAP("消息");
        TAP("提到我的");
        TAP_PART("一个月瘦了四斤");
        SEE_PART("一个月瘦了四斤，分享我的早餐搭配");
        app().shoot("thread");
        TAP("回复楼主");
        TYPE("写内容...", kForumReply);
        TAP("发送");
        // Her floor is the thread's newest, at its end.
        QTRY_VERIFY_WITH_TIMEOUT(app().server()->requests().contains(QStringLiteral("POST /api/Mobile_BBSPost -> 200")),
                                 jt::AppDriver::kWaitMs);
        // The thread loads again, and its loading tip goes.
        QTRY_VERIFY_WITH_TIMEOUT(!app().isBusy(), jt::AppDriver::kWaitMs);
        LAST_ROW_REACHABLE();
        SEE_PART(kForumReply);
        app().shoot("thread_replied");
        NOTHING_BROKEN();
    }

    // A review of a floor down the thread, on 乐乐's review of 6楼: the
    // thread comes back where she was, with her review under that floor.
    void forumReviewOfAFloor()
    {
        logInAs(kAuthor);
        if (QTest::currentTestFailed())
            return;
        TAP("消息");
        TAP("提到我的");
        TAP_PART("一个月瘦了四斤");
        SEE_PART("一个月瘦了四斤，分享我的早餐搭配");
        QTRY_VERIFY_WITH_TIMEOUT(!app().isBusy(), jt::AppDriver::kWaitMs);
        QVERIFY2(app().scrollToText(QStringLiteral("6楼")), qPrintable(app().shownTextDump()));
        JOURNEY_STEP(app().tapTextBelow(QStringLiteral("回复"), QStringLiteral("6楼")));
        ALERT("回复");
        TITLE("评论6楼");
        // The composer starts with the name of the review she answers.
        TYPE("@乐乐", kForumReview);
        TAP("发送");
        QTRY_VERIFY_WITH_TIMEOUT(
            app().server()->requests().contains(QStringLiteral("POST /api/Mobile_BBSReview -> 200")),
            jt::AppDriver::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!app().isBusy(), jt::AppDriver::kWaitMs);
        // Without scrolling: the floor and her review under it.
        SEE("6楼");
        SEE_PART(kForumReview);
        app().shoot("thread_reviewed");
        LAST_ROW_REACHABLE();
        NOTHING_BROKEN();
    }

    // Every demo account in turn, after whoever was logged in: her me tab's
    // end and its logout are reached, the community tab reads.
    void demoAccountsReachTheirLogout_data()
    {
        QTest::addColumn<QString>("nickname");
        for (const char *name : {"演示用户", "小雨", "小满"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void demoAccountsReachTheirLogout()
    {
        QFETCH(QString, nickname);
        logInAs(nickname);
        if (QTest::currentTestFailed())
            return;
        TAP("交流");
        SEE("Zelvarian圈");
        app().shoot("community_" + nickname);
        TAP("我");
        TITLE("我的");
        SEE(nickname);
        NOTHING_BROKEN();
        // The logout row, under the fold on a phone, is reached and used.
        TAP("退出登录");
        ALERT("确定");
        SEE("登录 / 注册");
        app().shoot("logged_out_" + nickname);
    }

    // 阿青's plan ran out unfinished: after her login its summary takes the
    // place of the home.
    void anEndedPlanShowsItsSummary()
    {
        logInAs(QStringLiteral("阿青"), QStringLiteral("减肥计划已结束"));
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!app().isBusy(), jt::AppDriver::kWaitMs);
        app().shoot("plan_ended");
        LAST_ROW_REACHABLE();
        JOURNEY_STEP(app().scrollToTop());
        // Her summary closes the plan: the home offers a new method.
        TYPE("这一刻的想法...", QStringLiteral("坚持了一周，下次继续 ok"));
        TAP("确定");
        TITLE("减肥");
        SEE("选择减肥方法");
        app().shoot("plan_ended_home");
        NOTHING_BROKEN();
    }

    // A past day of 小满's running plan opens on the results its row counts.
    void aPastPlanDayShowsItsRowsCounts()
    {
        logInAs(QStringLiteral("小满"));
        if (QTest::currentTestFailed())
            return;
        TAP("历史计划");
        TITLE("执行过的减肥计划");
        TAP(kRunningPlan);
        TITLE("执行情况");
        // Its first day, two days ago.
        const QString date = QDate::currentDate().addDays(-2).toString(QStringLiteral("MM.dd"));
        const QStringList card = app().textsOfCardOf(date);
        const auto count = [&card](const QString &key) {
            for (const QString &text : card)
                if (text.startsWith(key))
                    return text.mid(key.size()).toInt();
            return -1;
        };
        const QList<int> row{count(QStringLiteral("完美:")), count(QStringLiteral("一般:")),
                             count(QStringLiteral("很差:"))};
        QVERIFY2(!row.contains(-1), qPrintable(card.join(QLatin1Char(' '))));
        app().shoot("plan_days");
        TAP(date);
        TITLE(QDate::currentDate().addDays(-2).toString(QStringLiteral("MM月dd日")));
        QTRY_VERIFY_WITH_TIMEOUT(!app().isBusy(), jt::AppDriver::kWaitMs);
        SEE("三餐定时");
        app().shoot("plan_day");
        QList<int> shown{0, 0, 0};
        for (const int lit : app().litStarsByRow(QStringLiteral("renwu_xing"), QStringLiteral("renwu_xinghui")))
            if (lit >= 1 && lit <= 3)
                ++shown[3 - lit];
        QCOMPARE(shown, row);
        BACK();
        TITLE("执行情况");
        BACK();
        TITLE("执行过的减肥计划");
        NOTHING_BROKEN();
    }

    // 小满 deletes her finished plan from the history: it is gone from it,
    // her running plan stays.
    void aPlanDeletedFromTheHistoryIsGone()
    {
        logInAs(QStringLiteral("小满"));
        if (QTest::currentTestFailed())
            return;
        TAP("历史计划");
        TITLE("执行过的减肥计划");
        TAP(kPastPlan);
        TITLE("执行情况");
        TAP("删除计划");
        SEE("确定要删除此计划吗？");
        ALERT("确定");
        TITLE("执行过的减肥计划");
        SEE(kRunningPlan);
        JOURNEY_STEP(app().waitUntilGone(kPastPlan));
        app().shoot("history_after_delete");
        // Read again from the home: still gone.
        BACK();
        TITLE("减肥");
        TAP("历史计划");
        TITLE("执行过的减肥计划");
        SEE(kRunningPlan);
        QTRY_VERIFY_WITH_TIMEOUT(!app().isBusy(), jt::AppDriver::kWaitMs);
        QVERIFY2(!app().isShown(kPastPlan), qPrintable(app().shownTextDump()));
        NOTHING_BROKEN();
    }

    // Her stored ticket is one the server no longer knows (its world started
    // afresh): the alert leads to the login, a nickname it does not know to
    // the sign-up, and there the birthday's and the area's sheets take her
    // taps as anywhere else, with the screens moving as on her phone.
    void aStaleLoginLeadsToASignUpThatTakesHerTaps()
    {
        app().quit();
        SaveData::setValueToSettingWithName(SaveData::kTicket, QStringLiteral("dev-forgotten"));
        const bool animated = ui::Animation::isEnabled();
        ui::Animation::setEnabled(true);
        const auto restore = qScopeGuard([animated] { ui::Animation::setEnabled(animated); });
        QVERIFY2(app().launch(), qPrintable(app().lastError()));
        SEE("您的登录已失效，请重新登录。");
        app().shoot("stale_login");
        ALERT("重新登录");
        TITLE("登录");
        TYPE("请输入昵称", QStringLiteral("山间的风"));
        TYPE("请输入密码", kPassword);
        JOURNEY_STEP(app().tapWidget(visibleButton(QStringLiteral("登录"))));
        SEE("该昵称不存在。");
        ALERT("确定");
        TAP("注册帐号");
        TITLE("注册");
        TAP("请选择出生日期");
        TAP("确定");
        SEE(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        TAP("请选择地区");
        app().shoot("stale_login_area");
        TAP("确定");
        JOURNEY_STEP(app().waitUntilGone(QStringLiteral("请选择地区")));
        QVERIFY(!app().isShown(QStringLiteral("确定")));
        app().shoot("stale_login_register_form");
        NOTHING_BROKEN();
    }

private:
    // From wherever she is: out of the account logged in, into a demo
    // account, on the plan home.
    void logInAs(const QString &nickname, const QString &firstTitle = QStringLiteral("减肥"))
    {
        init();
        if (!app().isShown(QStringLiteral("登录 / 注册"))) {
            TAP("我");
            TITLE("我的");
            TAP("退出登录");
            ALERT("确定");
        }
        TAP("登录 / 注册");
        TITLE("登录");
        TYPE("请输入昵称", nickname);
        TYPE("请输入密码", QStringLiteral("123456"));
        JOURNEY_STEP(app().tapWidget(visibleButton(QStringLiteral("登录"))));
        TITLE(firstTitle);
    }

    // The fans of the space on screen ("关注 3 | 粉丝 12 | 赞 40"), or -1.
    int fansCount() const
    {
        const QRegularExpression fans(QStringLiteral("粉丝 (\\d+)"));
        const QString line = m_app->shownTextMatching(fans);
        return line.isEmpty() ? -1 : fans.match(line).captured(1).toInt();
    }

    ui::Button *visibleButton(const QString &title)
    {
        for (auto *button : app().window()->findChildren<ui::Button *>())
            if (button->isVisible() && button->currentTitle() == title)
                return button;
        return nullptr;
    }

    std::unique_ptr<jt::AppDriver> m_app;
    // 演示用户's fans before the new user followed her.
    int m_authorFans = -1;
};

ZELVARA_TEST(NewUserJourney)

#include "tst_Journeys.moc"
