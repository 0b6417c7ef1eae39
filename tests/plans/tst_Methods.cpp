/*
 * Drives the method screens from outside against a scripted server: a test registers replies,
 * pushes a screen on a stage, waits until the load shows in the view tree, then calls handlers or
 * presses alert buttons and compares labels, frames and recorded requests. The setup before each
 * test already answers the user state and a full method. A test that needs another answer
 * registers the same verb and path again before the step that sends the request, and the later
 * reply wins. Network results arrive through the event loop, so they are awaited with QTRY checks.
 */
#include "Shots.h"
#include "Pngs.h"
#include "TestRegistry.h"
#include "WebText.h"
#include "app/tst_BaseScreenHelpers.h"

#include "plans/FitnessWay.h"
#include "plans/HomeRoutes.h"
#include "plans/MethodStars.h"
#include "plans/RenwuDefaultViewController.h"
#include "plans/RenwuDetailViewController.h"
#include "plans/RenwuFangfaDetailViewController.h"
#include "plans/RenwuFangfaSelectViewController.h"
#include "plans/RenwuPreviewViewController.h"

#include "app/util/Function.h"

#include "platform/net/NetworkActivity.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <memory>

namespace {

// Serves two kinds of read, told apart by the query: fitnessWayCategoryId asks for the list of a
// category, fitnesswayId for one method with its texts and preview.
const QString kWayPath = QStringLiteral("/api/Mobile_FitnessWay");
const QString kStartPath = QStringLiteral("/api/Mobile_UserFitnessWay");
const QString kPreviewPath = QStringLiteral("/api/Mobile_TaskPreview");
// Read after a plan has been started, to refresh the user's state. Opening a method page sends
// nothing here, which is why a count of 1 below means exactly one refresh.
const QString kStatePath = QStringLiteral("/api/Mobile_ReadUserInfo");
using Pairs = QList<QPair<QString, QString>>;

// The short record, as it stands in a category's list. The effect is a QJsonValue so that a test
// can pass a number or a text such as "5". Time 21 and JoinPersonNumber 5230 come back in the
// checks as "21天" and "5230".
QJsonObject method(int id, const QString &title, const QJsonValue &effect, int difficulty, int health)
{
    return {{"Id", id},         {"Title", title},           {"Image", QJsonValue::Null}, {"Time", 21},
            {"Effect", effect}, {"Difficulty", difficulty}, {"Health", health},          {"JoinPersonNumber", 5230}};
}

// Extends the short record with the fields of a method's own page. The id 31 has to match the one
// openDetail asks for, since the tests compare it with the query and with the posted form.
QJsonObject fullMethod(const QString &content)
{
    QJsonObject m = method(31, "21天轻断食", 3, 2, 1);
    m["Good"] = "见效快";
    // The call to repeated binds tighter than the plus, so the first sentence stands once and the
    // second four times. That gives a text long enough to wrap over several lines.
    m["Bad"] = "坚持的两天会比较饿，需要一点毅力，也不适合胃不好的人。" + QString("前两周可能头晕乏力。").repeated(4);
    m["Content"] = content;
    // Day 2 has an empty task list on purpose: it must still be read as a day and get its "第2天"
    // heading.
    m["PreviewTasks"]
        = QJsonArray{QJsonObject{{"Day", 1},
                                 {"Tasks", QJsonArray{QJsonObject{{"Title", "喝一杯温水"}, {"Summary", "起床后空腹"}},
                                                      QJsonObject{{"Title", "快走30分钟"}, {"Summary", "晚饭后"}}}}},
                     QJsonObject{{"Day", 2}, {"Tasks", QJsonArray()}}};
    return m;
}

// A missing tag and a view that is no label both give "-", so a comparison fails with a readable
// value instead of a null access. The parent must really be a ui::View, because the static_cast
// does not check it.
QString labelText(QWidget *parent, int tag)
{
    auto *label = qobject_cast<ui::Label *>(static_cast<ui::View *>(parent)->viewWithTag(tag));
    return label ? label->text() : QString("-");
}

// Counts the lit stars in the row of stars that carries this tag inside the parent.
int lit(QWidget *parent, int tag)
{
    return MethodStars::litCount(static_cast<ui::View *>(parent)->viewWithTag(tag));
}

// Alerts are searched by tag because the give-up question and the start question come from the
// same handler. Returns null when no such alert is showing, which several tests use to prove that
// a question was not asked.
ui::AlertView *alertTagged(int tag)
{
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        if (alert->tag() == tag)
            return alert;
    return nullptr;
}

// Closes without animation, so the list of visible alerts is already empty when the next statement
// looks at it.
void dismissAlerts()
{
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndexAnimated(0, false);
}

// findChildren descends through the whole subtree, so labels nested in sections and rows are
// included. Callers look for a text with contains and do not rely on the order.
QStringList labelTexts(QWidget *parent)
{
    QStringList out;
    for (ui::Label *label : parent->findChildren<ui::Label *>())
        out << label->text();
    return out;
}

} // namespace

// The methods of a category with their tips, a method's page with the
// start of a plan, and the running plan's preview, against a fake server.
class MethodsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

    // Returns the screen with its own type, so a test can create, push and keep it in one
    // statement. The push is not animated, which makes the screen the top controller as soon as
    // this returns.
    template <class Screen> Screen *push(basescreen::Stage &stage, Screen *screen, const QString &title)
    {
        screen->setTitle(title);
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(screen, false);
        return screen;
    }

    // Opens method 31 and waits for the start button, which the page creates after its reply has
    // come in. It does not suit a view-only page, which has no such button. A timeout is merely
    // logged here; the checks of the calling test then decide. With haveFitnessWay set, the page
    // asks about giving up the running plan before it offers a start.
    RenwuFangfaDetailViewController *openDetail(basescreen::Stage &stage, bool haveFitnessWay = false)
    {
        auto *detail = new RenwuFangfaDetailViewController;
        detail->setThisId(31);
        detail->setHaveFitnessWay(haveFitnessWay);
        push(stage, detail, "详情");
        if (!zt::waitFor([detail] { return detail->startButton() != nullptr; }))
            qWarning("the method page did not load");
        return detail;
    }

private slots:
    // Each test begins as a logged-in user on a first visit. The stored marks of both tips are
    // removed, or a tip dismissed in one test would stay hidden in the next; a test that wants a
    // tip already seen stores the mark itself.
    void init()
    {
        basescreen::resetStage();
        for (const QString &key : {SaveData::kTipsFangfaSelect1, SaveData::kTipsFangfaSelect2})
            SaveData::removeValueFromSettingWithName(key);
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        m_server->json("GET", kStatePath, basescreen::ok(basescreen::userStateContent()));
        m_server->json("GET", kWayPath, basescreen::ok(fullMethod("<p>每周五天正常吃</p>")));
    }
    // Qt Test calls this after a failed test too, so alerts left open by a check that returned
    // early are closed here and do not count in the next test's visibleAlerts.
    void cleanup()
    {
        dismissAlerts();
        m_server.reset();
        zt::FakeServices::reset();
    }

    // Numbers may arrive as text: Id "31" and Time "14" have to read as 31 and 14, while
    // Difficulty stays a plain number. An empty record must give an empty preview list.
    void methodRecordsReadEveryField()
    {
        QJsonObject m = fullMethod("<p>x</p>");
        m["Id"] = "31";
        m["Time"] = "14";
        const FitnessWay way = FitnessWay::initWithAttributes(m);
        QCOMPARE(way.thisId(), 31);
        QCOMPARE(way.time(), 14);
        QCOMPARE(way.diffculty(), 2);
        QCOMPARE(way.previewTasks().size(), 2);
        QCOMPARE(way.previewTasks().at(0).tasks().at(1).title(), QString("快走30分钟"));
        QVERIFY(way.previewTasks().at(1).tasks().isEmpty());
        QVERIFY(FitnessWay::initWithAttributes({}).previewTasks().isEmpty());
    }

    void methodListRequestAndRefusal()
    {
        // The list is wrapped in an object under FitnessWaies, unlike the reply for one method,
        // whose fields stand at the top level.
        m_server->json("GET", kWayPath,
                       basescreen::ok(QJsonObject{{"FitnessWaies", QJsonArray{method(1, "一", 1, 1, 1)}}}));
        QObject context;
        // The optional keeps "no answer yet" apart from "answered with an empty list". The wait
        // below ends when the callback has delivered a list.
        std::optional<QList<FitnessWay>> got;
        FitnessWay::getListWithParameters({{"fitnessWayCategoryId", 11}}, &context,
                                          [&](const auto &list, const net::Error &) { got = list; });
        QTRY_VERIFY(got);
        QCOMPARE(got->size(), 1);
        // The category goes in as the number 11 and has to leave as the query text "11".
        QCOMPARE(m_server->lastRequest().queryItems, (Pairs{{"fitnessWayCategoryId", "11"}}));

        m_server->json("GET", kWayPath, basescreen::refused({{"ErrorMessage", "没有"}}));
        bool refused = false;
        // A refusal must be visible in both arguments: no list and a set error. If either were
        // missing, refused would stay false and the wait would time out.
        FitnessWay::getListWithParameters(
            {{"fitnessWayCategoryId", 11}}, &context,
            [&](const auto &list, const net::Error &error) { refused = !list && bool(error); });
        QTRY_VERIFY(refused);
    }

    void methodsOfACategoryWithStarsAndTips()
    {
        // The three entries cover the range of ratings: 0, the values 1 to 3, and a 5 that arrives
        // as text.
        m_server->json("GET", kWayPath,
                       basescreen::ok(QJsonObject{
                           {"FitnessWaies", QJsonArray{method(31, "21天轻断食", 3, 2, 0), method(32, "进阶", "5", 0, 1),
                                                       method(33, "巩固", 1, 3, 2)}}}));
        basescreen::Stage stage(new RootViewController);
        auto *screen = new RenwuFangfaSelectViewController;
        screen->setFitnessWayCategoryId(11);
        screen->setFitnessWayCategorie(FitnessWayCategorie::initWithAttributes(
            QJsonObject{{"Id", 11}, {"Title", "轻断食"}, {"FitnessWayCount", 3}}));
        screen->setHaveFitnessWay(true);
        push(stage, screen, "选择阶段");
        // The tip comes up some time after the push, so it is awaited. Once it shows, the request
        // for the list has been recorded and its query can be checked.
        QTRY_COMPARE(screen->shownTip(), 1);
        QCOMPARE(m_server->lastRequest().queryItems, (Pairs{{"fitnessWayCategoryId", "11"}}));
        // The tip lies on the navigation controller's view rather than on the screen's own, so it
        // covers the area outside the screen's content as well.
        QCOMPARE(screen->rookieTipsRootView()->parentWidget(), stage.nav->view());
        zt::shoot(&stage.window, "method_select_tip1");

        // Tip 1 dismissed brings tip 2 at once; each is stored.
        QTest::mouseClick(stage.window.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(SaveData::stringValue(SaveData::kTipsFangfaSelect1), QString("ok"));
        QTRY_COMPARE(screen->shownTip(), 2);
        zt::shoot(&stage.window, "method_select_tip2");
        // The second tip is closed through its handler. Its mark is stored and shownTip is back to
        // 0 in the same call, so no wait is needed.
        screen->handleTips2ClickEvent();
        QCOMPARE(SaveData::stringValue(SaveData::kTipsFangfaSelect2), QString("ok"));
        QCOMPARE(screen->shownTip(), 0);
        zt::shoot(&stage.window, "method_select");

        ui::TableView *table = screen->tableView();
        QCOMPARE(table->numberOfRowsInSection(0), 3);
        // Row 0 is 110 high, while row 2, the last of the three, gets 120: the last row has 10
        // more.
        QCOMPARE(screen->tableViewHeightForRowAtIndexPath(table, {0, 0}), 110.0);
        QCOMPARE(screen->tableViewHeightForRowAtIndexPath(table, {0, 2}), 120.0);
        ui::TableViewCell *first = table->cellForRowAtIndexPath({0, 0});
        QCOMPARE(labelText(first, RenwuFangfaSelectViewController::DaysTag), QString("21天"));
        QCOMPARE(labelText(first, RenwuFangfaSelectViewController::UsersTag), QString("5230"));
        // The arguments 3, 2, 0 of method 31 stand for effect, difficulty and health in this
        // order, and each star row must show its own value. A 0 lights no star.
        QCOMPARE(lit(first, RenwuFangfaSelectViewController::EffectStarsTag), 3);
        QCOMPARE(lit(first, RenwuFangfaSelectViewController::DifficultyStarsTag), 2);
        QCOMPARE(lit(first, RenwuFangfaSelectViewController::HealthStarsTag), 0);
        // A rating above 3 (as text) lights all three.
        QCOMPARE(lit(table->cellForRowAtIndexPath({0, 1}), RenwuFangfaSelectViewController::EffectStarsTag), 3);

        // Row 1 holds method 32. The opened page has to take over the id of the row and the list's
        // knowledge that a plan is running, since its start button depends on that.
        screen->tableViewDidSelectRowAtIndexPath(table, {0, 1});
        auto *detail = qobject_cast<RenwuFangfaDetailViewController *>(stage.nav->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->title(), QString("详情"));
        QCOMPARE(detail->thisId(), 32);
        QVERIFY(detail->haveFitnessWay());
        QVERIFY(!detail->isChaKan());
    }

    // With the first tip marked as seen, the second one comes up by itself; after its dismissal a
    // new screen shows neither. The list is empty here, so the tips do not depend on rows being
    // there.
    void tipTwoAloneAndNoneOnceSeen()
    {
        m_server->json("GET", kWayPath, basescreen::ok(QJsonObject{{"FitnessWaies", QJsonArray()}}));
        SaveData::setValueToSettingWithName(SaveData::kTipsFangfaSelect1, QStringLiteral("ok"));
        basescreen::Stage stage(new RootViewController);
        auto *screen = push(stage, new RenwuFangfaSelectViewController, "选择阶段");
        QTRY_COMPARE(screen->shownTip(), 2);
        screen->handleTips2ClickEvent();
        auto *again = push(stage, new RenwuFangfaSelectViewController, "选择阶段");
        // That something does not appear cannot be awaited directly. The test waits until no
        // request is running and the table exists, since a shownTip of 0 read before the load
        // would prove nothing.
        QTRY_COMPARE(net::NetworkActivity::instance()->activeCount(), 0);
        QTRY_VERIFY(again->tableView());
        QCOMPARE(again->shownTip(), 0);
    }

    void methodPageShowsEverySection()
    {
        // Installed before the page opens. With it in place the share goes to the recorder;
        // without it the page falls back to a sheet, as shareShowsASheetWithoutASharingApp shows.
        auto social = zt::FakeServices::installSocial();
        // The introduction carries a script that would write the word "脚本" and a link with a
        // javascript address. The text check further down looks for that word, which stands
        // nowhere else in the reply's introduction.
        m_server->json(
            "GET", kWayPath,
            basescreen::ok(fullMethod(
                "<p>每周五天正常吃。</p><p>另外两天只吃平时四分之一的热量。</p><script>document.write('脚本')</script>"
                "<a href=\"javascript:alert(1)\">链接</a>")));
        basescreen::Stage stage(new RootViewController);
        auto *detail = openDetail(stage);
        QCOMPARE(m_server->lastRequest().queryItems, (Pairs{{"fitnesswayId", "31"}}));
        // These are the texts of native labels. The introduction is drawn by the web view and has
        // to be checked separately.
        QStringList texts = labelTexts(detail->contentView());
        for (const char *expected : {"21天轻断食", "21天", "5230", "利", "弊", "见效快", "方法介绍", "任务预览",
                                     "第1天", "第2天", "喝一杯温水", "晚饭后"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
        // The introduction runs no script; its height (three lines and more,
        // over the 50 points it starts with) moves the preview down.
        ui::WebView *web = detail->webView();
        QTRY_VERIFY_WITH_TIMEOUT(zt::webTextContains(web, "每周五天正常吃"), zt::kWebWaitMs);
        // Both conditions belong in one wait: the height may already be measured while the frame
        // has not followed yet, and the layout checks below need the two to agree.
        QTRY_VERIFY_WITH_TIMEOUT(web->contentHeight() > 50 && web->frame().height() == web->contentHeight(),
                                 zt::kWebWaitMs);
        // The positions form a chain: the preview starts where the web view ends, and the content
        // ends 10 points below the preview. If the web view grows by 40, both the preview's top
        // and the content's height must grow by 40.
        QCOMPARE(detail->previewTasksView()->frame().y(), web->frame().bottom());
        QCOMPARE(detail->contentView()->frame().height(), detail->previewTasksView()->frame().bottom() + 10);
        QVERIFY(!zt::webText(web).contains("脚本"));
        QVERIFY(!ui::WebView::isAllowedScheme(QUrl("javascript:alert(1)")));
        // The page with a start button gives up kBottomHeight at the bottom of the scroll view;
        // the view-only page further down uses the full height.
        QCOMPARE(detail->scrollView()->frame().height(),
                 Function::getScreenHeight(detail) - RenwuFangfaDetailViewController::kBottomHeight);
        zt::shoot(&stage.window, "method_detail");
        detail->scrollView()->setContentOffset(QPointF(0, 200));
        zt::shoot(&stage.window, "method_detail_scrolled");

        // The page is still scrolled by 200 here, yet the picture must show the whole content and
        // not just the visible part.
        detail->handleRightItemClickEvent();
        QCOMPARE(social->shares.size(), 1);
        QCOMPARE(social->shares.first().text, QString("21天轻断食"));
        // The picture's height is in pixels and the frame's in points. At a pixel ratio of 2,
        // content 900 points high must give 1800 pixels; rounding takes care of fractional
        // heights.
        QCOMPARE(social->shares.first().image.height(),
                 qRound(detail->contentView()->frame().height() * social->shares.first().image.devicePixelRatio()));
        QCOMPARE(social->wechatMessageType, 2);
        QCOMPARE(social->qqMessageType, 1);
    }

    // A picture in the introduction: the page's height is reported again
    // once the picture is in (the view reports each height it takes), and
    // the preview stays right under the introduction.
    void introductionWithAPictureKeepsThePreviewUnderIt()
    {
        // The picture is 120 high, and together with the paragraph above it the introduction must
        // pass 120. A height over that limit is therefore the sign that the picture has been laid
        // out.
        const QByteArray png = zt::pngBytes(64, 120, Qt::darkCyan);
        m_server->route("GET", "/intro.png", zt::Reply::text(png, 200, "image/png"));
        m_server->json("GET", kWayPath,
                       basescreen::ok(fullMethod(QStringLiteral("<p>每周五天正常吃。</p><img src=\"%1\">")
                                                     .arg(m_server->url("/intro.png").toString()))));
        basescreen::Stage stage(new RootViewController);
        auto *detail = openDetail(stage);
        ui::WebView *web = detail->webView();
        // The wait for the picture's request comes first. Otherwise the next wait could look at
        // the page before the picture was even asked for.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount("/intro.png") == 1, zt::kWebWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!web->isLoading() && web->contentHeight() > 120
                                     && web->frame().height() == web->contentHeight(),
                                 zt::kWebWaitMs);
        QCOMPARE(detail->previewTasksView()->frame().y(), web->frame().bottom());
        QCOMPARE(detail->contentView()->frame().height(), detail->previewTasksView()->frame().bottom() + 10);
        // The scrollable area has to follow the content view each time the introduction grows, or
        // the end of the preview could not be reached by scrolling.
        QCOMPARE(detail->scrollView()->contentSize(), detail->contentView()->frame().size());
    }

    // Without a sharing app, "分享" shows a sheet with the method's title and
    // the page's picture, which the user can copy or save.
    void shareShowsASheetWithoutASharingApp()
    {
        m_server->json("GET", kWayPath, basescreen::ok(fullMethod("<p>介绍</p>")));
        basescreen::Stage stage(new RootViewController);
        auto *detail = openDetail(stage);
        QTRY_VERIFY(labelTexts(detail->contentView()).contains("21天轻断食"));
        detail->handleRightItemClickEvent();
        QCOMPARE(ui::ActionSheet::visibleActionSheets().size(), 1);
        ui::ActionSheet *sheet = ui::ActionSheet::visibleActionSheets().first();
        // The preview part is found by its object name, so a label elsewhere in the sheet cannot
        // satisfy the check for the title.
        auto *preview = sheet->findChild<ui::View *>("serviceSheetPreview");
        QVERIFY(preview);
        QVERIFY(labelTexts(preview).contains("21天轻断食"));
        QCOMPARE(sheet->buttonTitleAtIndex(0), QString("复制文字"));
        QCOMPARE(sheet->buttonTitleAtIndex(1), QString("保存图片"));
        // The sheet is awaited at its final place, with its lower edge on the window's, so that
        // the picture taken next does not catch it on the way.
        QTRY_COMPARE(sheet->frame().bottom(), qreal(stage.window.height()));
        zt::shoot(&stage.window, "method_share_sheet");
        // Button 0 copies the text alone: the clipboard must hold exactly the method's title.
        sheet->pressButtonAtIndex(0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("21天轻断食"));
    }

    void viewOnlyPageHasNoStart()
    {
        // The short record has neither Content nor PreviewTasks, and the page then has neither a
        // web view nor a preview. The start button is missing for another reason: the route opens
        // the page for viewing.
        m_server->json("GET", kWayPath, basescreen::ok(method(31, "只看", 1, 1, 1)));
        basescreen::Stage stage(new RootViewController);
        auto *detail = qobject_cast<RenwuFangfaDetailViewController *>(HomeRoutes::methodDetail(31));
        QVERIFY(detail);
        push(stage, detail, "详情");
        // Waits for the content view instead of the start button, which this page does not get;
        // openDetail would run into its timeout.
        QTRY_VERIFY(detail->contentView());
        QVERIFY(!detail->startButton());
        QVERIFY(!detail->previewTasksView());
        QVERIFY(!detail->webView());
        QCOMPARE(detail->scrollView()->frame().height(), qreal(Function::getScreenHeight(detail)));
    }

    // The alert's button index and the posted value differ by one: button 1 starts today with
    // addDays "0", button 2 tomorrow with "1". Button 0 leaves the question without a start.
    void startPlanTodayOrTomorrow_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("addDays");
        QTest::newRow("马上开始") << 1 << "0";
        QTest::newRow("明天开始") << 2 << "1";
    }
    void startPlanTodayOrTomorrow()
    {
        QFETCH(int, button);
        QFETCH(QString, addDays);
        auto analytics = zt::FakeServices::installAnalytics();
        // The state with plan 31 is registered before the start, because the page reads the state
        // right after its POST is accepted. The new tabs are then built around this plan.
        QJsonObject state = basescreen::userStateContent();
        state["UserFitnessWay"] = QJsonObject{{"UserFitnessWayId", 99},
                                              {"FitnessWayId", 31},
                                              {"FitnessWayTitle", "21天轻断食"},
                                              {"ThisDay", 1},
                                              {"Days", 21}};
        m_server->json("GET", kStatePath, basescreen::ok(state));
        m_server->json("POST", kStartPath, basescreen::ok(QJsonObject{}));
        basescreen::Stage stage(new RootViewController);
        auto *detail = openDetail(stage);

        detail->handleButtonClickEvent();
        ui::AlertView *choice = alertTagged(RenwuFangfaDetailViewController::kStartAlertTag);
        QVERIFY(choice);
        // The question names the method by the title the server sent, so it also proves that the
        // reply reached the alert.
        QVERIFY(choice->message().contains("您现在选择的是21天轻断食。"));
        choice->pressButtonAtIndex(button);
        QTRY_COMPARE(m_server->requestCount(kStartPath), 1);
        const zt::RecordedRequest post = m_server->requests(kStartPath).first();
        QCOMPARE(post.method, QByteArray("POST"));
        // The lists are compared with their order, so addDays has to come before fitnesswayId in
        // the form.
        QCOMPARE(post.formItems, (Pairs{{"addDays", addDays}, {"fitnesswayId", "31"}}));
        QCOMPARE(analytics->events, QStringList{"showChooseFitnessWay"});

        // The state refreshed, the window gets new tabs around the new plan.
        QTRY_VERIFY(qobject_cast<RootTabBarController *>(stage.window.rootViewController()));
        QCOMPARE(CurrentUser::state()->userFitnessWay().fitnessWayId(), 31);
        auto *tabs = static_cast<RootTabBarController *>(stage.window.rootViewController());
        // The root controller is replaced as a whole. In the new tabs the first one must be a
        // navigation controller that starts with the plan's default screen.
        auto *nav = static_cast<ui::NavigationController *>(tabs->viewControllers().at(0));
        QVERIFY(qobject_cast<RenwuDefaultViewController *>(nav->viewControllers().first()));
    }

    // A running plan puts one more question before the start. Button 0 keeps the plan and ends
    // there; button 1 leads on to the start question within the same call, so it can be looked up
    // at once.
    void giveUpQuestionComesFirstWhenAPlanRuns()
    {
        auto analytics = zt::FakeServices::installAnalytics();
        basescreen::Stage stage(new RootViewController);
        auto *detail = openDetail(stage, true);
        detail->handleButtonClickEvent();
        ui::AlertView *giveUp = alertTagged(RenwuFangfaDetailViewController::kGiveUpAlertTag);
        QVERIFY(giveUp);
        QCOMPARE(giveUp->title(), RenwuFangfaDetailViewController::kGiveUpQuestion);
        giveUp->pressButtonAtIndex(0);
        QVERIFY(!alertTagged(RenwuFangfaDetailViewController::kStartAlertTag));

        detail->handleButtonClickEvent();
        alertTagged(RenwuFangfaDetailViewController::kGiveUpAlertTag)->pressButtonAtIndex(1);
        ui::AlertView *choice = alertTagged(RenwuFangfaDetailViewController::kStartAlertTag);
        QVERIFY(choice);
        // Leaving the second question with button 0 must send no POST, even though giving up was
        // confirmed before.
        choice->pressButtonAtIndex(0);
        QCOMPARE(m_server->requestCount(kStartPath), 0);
        // Logged once per page.
        QCOMPARE(analytics->events, QStringList{"showChooseFitnessWay"});
    }

    // The start itself succeeds and just the refresh of the state is refused. The plan exists on
    // the server by then, so the page must not report a failure: it shows the notice, sets started
    // and changes the button's title.
    void startedPlanWhoseRefreshFailsShowsAsStarted()
    {
        m_server->json("POST", kStartPath, basescreen::ok(QJsonObject{}));
        m_server->json("GET", kStatePath, basescreen::refused({{"ErrorMessage", "服务器忙"}}));
        basescreen::Stage stage(new RootViewController);
        auto *detail = openDetail(stage);
        detail->handleButtonClickEvent();
        alertTagged(RenwuFangfaDetailViewController::kStartAlertTag)->pressButtonAtIndex(1);
        // The refused refresh is awaited before the notice, because the notice is the page's
        // answer to it.
        QTRY_COMPARE(m_server->requestCount(kStatePath), 1);
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), RenwuFangfaDetailViewController::kStartedNotice);
        QVERIFY(detail->started());
        QCOMPARE(detail->startButton()->titleForState(0), RenwuFangfaDetailViewController::kStartedTitle);
        dismissAlerts();
        // No second start from this page.
        detail->handleButtonClickEvent();
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
        QCOMPARE(m_server->requestCount(kStartPath), 1);
    }

    // The user's state is known but the ticket is gone, so no refresh can be asked for. The page
    // must still go on to the new tabs after the accepted POST instead of waiting for a reply.
    void startWithoutTicketDoesNotHang()
    {
        m_server->json("POST", kStartPath, basescreen::ok(QJsonObject{}));
        basescreen::Stage stage(new RootViewController);
        auto *detail = openDetail(stage);
        // The order matters: the ticket is removed after the page has loaded, reload takes over
        // the removal, and then the state is set again. Without the last step the user would count
        // as a guest and get no start question.
        SaveData::removeValueFromSettingWithName(SaveData::kTicket);
        CurrentUser::reload();
        CurrentUser::setStateContent(basescreen::userStateContent());
        detail->handleButtonClickEvent();
        alertTagged(RenwuFangfaDetailViewController::kStartAlertTag)->pressButtonAtIndex(1);
        QTRY_VERIFY(qobject_cast<RootTabBarController *>(stage.window.rootViewController()));
        QCOMPARE(m_server->requestCount(kStatePath), 0);
    }

    // Two ways for a start not to happen. The server's refusal is shown in its own words and
    // leaves the page open and unstarted; a guest does not even get the start question.
    void refusedStartStaysAndGuestIsAskedToLogIn()
    {
        auto analytics = zt::FakeServices::installAnalytics();
        m_server->json("POST", kStartPath, basescreen::refused({{"ErrorMessage", "计划冲突"}}));
        basescreen::Stage stage(new RootViewController);
        auto *detail = openDetail(stage);
        detail->handleButtonClickEvent();
        alertTagged(RenwuFangfaDetailViewController::kStartAlertTag)->pressButtonAtIndex(2);
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("计划冲突"));
        QVERIFY(!detail->started());
        QCOMPARE(stage.nav->topViewController(), static_cast<ui::ViewController *>(detail));
        dismissAlerts();

        // The first page has already logged its event, so the record is cleared before the guest's
        // part.
        analytics->events.clear();
        SaveData::removeValueFromSettingWithName(SaveData::kTicket);
        SaveData::removeValueFromSettingWithName(SaveData::kUserState);
        CurrentUser::reload();
        // A new page is needed: the event is logged once per page, so a second tap on the old one
        // would leave the record empty in either case.
        auto *guestPage = openDetail(stage);
        guestPage->handleButtonClickEvent();
        QVERIFY(!alertTagged(RenwuFangfaDetailViewController::kStartAlertTag));
        QVERIFY(analytics->events.isEmpty());
    }

    // The days keep the order of the reply, 3 before 1, and are not sorted. An entry without a Day
    // reads as 0, and a day without tasks stays as a section with no rows.
    void previewShowsDaysInServerOrder()
    {
        m_server->json(
            "GET", kPreviewPath,
            basescreen::ok(QJsonObject{
                {"Title", "21天轻断食减脂计划"},
                {"Image", QJsonValue::Null},
                {"DayTasks",
                 QJsonArray{
                     QJsonObject{{"Day", 3},
                                 {"Tasks", QJsonArray{QJsonObject{{"Id", 7}, {"Title", "称重"}, {"Summary", "空腹"}},
                                                      QJsonObject{{"Id", 8}, {"Title", "快走"}}}}},
                     QJsonObject{{"Day", 1}, {"Tasks", QJsonArray()}},
                     QJsonObject{{"Tasks", QJsonArray{QJsonObject{{"Id", 9}, {"Title", "喝水"}}}}}}}}));
        basescreen::Stage stage(new RootViewController);
        auto *preview = qobject_cast<RenwuPreviewViewController *>(HomeRoutes::taskPreview(31));
        QVERIFY(preview);
        push(stage, preview, "任务预览");
        // The table is created after a successful reply, so its existence marks the end of the
        // load; the refused case below ends without one.
        QTRY_VERIFY(preview->tableView());
        QCOMPARE(m_server->lastRequest().queryItems, (Pairs{{"fitnesswayId", "31"}}));
        QCOMPARE(preview->tableView()->numberOfSections(), 3);
        QCOMPARE(preview->headerTextForSection(0), QString("第3天"));
        QCOMPARE(preview->headerTextForSection(1), QString("第1天"));
        QCOMPARE(preview->headerTextForSection(2), QString("第0天"));
        QCOMPARE(preview->tableView()->numberOfRowsInSection(1), 0);
        zt::shoot(&stage.window, "task_preview");

        // The index path is section 0, row 1, the second task of day 3, so the page that opens
        // must carry the id 8.
        preview->tableViewDidSelectRowAtIndexPath(preview->tableView(), {0, 1});
        auto *task = qobject_cast<RenwuDetailViewController *>(stage.nav->topViewController());
        QVERIFY(task);
        QCOMPARE(task->title(), QString("任务详情"));
        QCOMPARE(task->thisId(), 8);
    }

    void failedPreviewLeavesAnEmptyScreen()
    {
        m_server->json("GET", kPreviewPath, basescreen::refused({{"ErrorMessage", "没有计划"}}));
        basescreen::Stage stage(new RootViewController);
        // No id is set on this screen; the refusal alone decides the outcome, an alert and no
        // table.
        auto *preview = push(stage, new RenwuPreviewViewController, "任务预览");
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QVERIFY(!preview->tableView());
    }
};

// The generated moc code is included below because the class with Q_OBJECT is defined in a source
// file rather than in a header.
ZELVARA_TEST(MethodsTest)
#include "tst_Methods.moc"
