/*
 * Puts the discover menu, the shop, the tools hub, the show and its episode page on a test stage
 * and drives them by calling their table and button handlers. Results are read from the top of the
 * navigation stack, the logged analytics events, the visible alerts and the requests a fake server
 * recorded. The menu is built from the launch texts and red points in the user state, so a test
 * logs in with a state of its own before it creates the screen. Replies have to be in place before
 * the screen that asks for them is shown.
 */
#include "Settle.h"
#include "TestRegistry.h"
#include "WebText.h"
#include "app/tst_BaseScreenHelpers.h"

#include "discover/DorvikDetailViewController.h"
#include "discover/DorvikViewController.h"
#include "discover/FindViewController.h"
#include "discover/PelmorViewController.h"
#include "discover/ToolsViewController.h"

#include "account/LiaojiezijiViewController.h"
#include "app/server/AFAppDotNetAPIClient.h"
#include "app/screens/UrlShowViewController.h"
#include "diary/DayMenu.h"
#include "diary/CalorieCalculatorViewController.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Badge.h"
#include "platform/ui/WebView.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The content is a list of parts split by bars. In 减重|一对一|x.example the first part becomes the
// title of the menu row and the third is the address the partner page opens; the number of parts
// decides whether a row appears at all.
QJsonObject launchText(const QString &title, const QString &content)
{
    return {{"Id", 1}, {"Title", title}, {"Content", content}, {"Image", QJsonValue::Null}};
}

// Starts from a state with all counters at zero and the given red points, then sets the launch
// texts; insert() replaces a value already stored under that key.
QJsonObject stateWith(const QJsonArray &texts, const QStringList &redPoints = {})
{
    QJsonObject content = basescreen::userStateContent({0, 0, 0, 0, 0, 0, 0, 0}, 0, redPoints);
    content.insert("DefaultTextAndImages", texts);
    return content;
}

// Flattens a menu to plain strings so that one comparison covers order, spacers and dots: a spacer
// becomes "-", and a row with a red point gets a trailing "•", as in "代餐•".
QStringList titles(const QList<MenuEntry> &rows)
{
    QStringList out;
    for (const MenuEntry &row : rows)
        out << (row.isSpacer() ? QStringLiteral("-") : row.title + (row.notice ? QStringLiteral("•") : QString()));
    return out;
}

// Alerts are answered with button 0 and sheets dismissed, both without animation, so that no
// closing animation runs on into the next test.
void closeOverlays()
{
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndexAnimated(0, false);
    for (ui::AlertController *sheet : ui::AlertController::visibleAlertControllers())
        sheet->dismissViewController(false);
}

// The link targets of a document, in order, each once per run of text.
QStringList anchors(const QTextDocument &document)
{
    QStringList out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            // A link whose text changes format is split into several fragments with the same
            // address, and comparing with the last entry folds them into one. Two neighbouring
            // links to the same address would be folded as well, so test markup should give each
            // link its own.
            if (!href.isEmpty() && (out.isEmpty() || out.last() != href))
                out << href;
        }
    return out;
}

} // namespace

// The discover tab, the tools hub and the video show as the user meets them.
class DiscoverScreensTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    void init()
    {
        basescreen::resetStage();
        m_server = zt::FakeServices::serve();
        // Replies for the calls the screens make by themselves. A test that needs another answer
        // registers the same method and path again. No user is logged in here, so tests that need
        // one do it themselves.
        m_server->json("POST", "/api/Mobile_RedPointNotice", basescreen::ok(QJsonValue::Null));
        m_server->json("GET", "/api/Mobile_ReadUserInfo", basescreen::ok(basescreen::userStateContent()));
        m_server->json("GET", "/api/Mobile_Dorvik", basescreen::ok(QJsonObject{{"Dorviks", QJsonArray{}}}));
    }
    void cleanup()
    {
        // Done here and not at the end of the tests, because a failed check leaves its test at
        // once and would skip it.
        closeOverlays();
        m_server.reset();
        zt::FakeServices::reset();
    }

    void menuFollowsLaunchTextsAndRedPoints_data()
    {
        QTest::addColumn<QJsonArray>("texts");
        QTest::addColumn<QStringList>("redPoints");
        QTest::addColumn<QStringList>("rows");
        // These rows appear for every state: the ranking at index 1, the tools at 3, and spacers
        // at 0, 2 and 4. Each further entry adds itself and a spacer, so the first one lands at
        // index 5, the second at 7 and the third at 9.
        const QStringList fixed = {"-", "减重排行榜", "-", "减肥工具", "-"};
        // A red point alone adds no row: it marks an entry that a launch text has switched on.
        QTest::newRow("nothing switched on") << QJsonArray{} << QStringList{"Dorvik"} << fixed;
        QTest::newRow("shop with its dot") << QJsonArray{launchText("Pelmor", "代餐|一餐200千卡")}
                                           << QStringList{"Pelmor"} << fixed + QStringList{"代餐•", "-"};
        // Of the two partner texts the first has only two parts and so no address to open; it
        // gives no row, and the second gives the only one.
        QTest::newRow("partner needs three parts")
            << QJsonArray{launchText("Tarvesh减重", "减重|一对一"), launchText("Tarvesh减重", "减重|一对一|x.example")}
            << QStringList{} << fixed + QStringList{"减重", "-"};
        // The show takes exactly two parts, so 秀|每周|多 with three is dropped, and a launch text
        // with another title never becomes a row.
        QTest::newRow("show needs two parts, others ignored")
            << QJsonArray{launchText("Dorvik", "秀|每周|多"), launchText("App启动广告", "a|b")} << QStringList{"Dorvik"}
            << fixed;
        // The red point goes by name, not by row, so it marks both shows.
        QTest::newRow("two shows, both dotted")
            << QJsonArray{launchText("Dorvik", "秀一|a"), launchText("Dorvik", "秀二|b")} << QStringList{"Dorvik"}
            << fixed + QStringList{"秀一•", "-", "秀二•", "-"};
    }
    void menuFollowsLaunchTextsAndRedPoints()
    {
        QFETCH(QJsonArray, texts);
        QFETCH(QStringList, redPoints);
        QFETCH(QStringList, rows);
        basescreen::logIn(stateWith(texts, redPoints));
        QCOMPARE(titles(FindViewController::menuFor(CurrentUser::state().get())), rows);
        // Without a user state the menu falls back to the fixed rows, whatever the user logged in
        // above has switched on.
        QCOMPARE(titles(FindViewController::menuFor(nullptr)), QStringList({"-", "减重排行榜", "-", "减肥工具", "-"}));
    }

    void dottedShopEntryOpensTheShopAndClearsItsRedPointOnce()
    {
        auto analytics = zt::FakeServices::installAnalytics();
        // The log-in state has the dot and the reply registered next does not, so a refresh that
        // follows the clearing cannot bring the dot back.
        basescreen::logIn(stateWith({launchText("Pelmor", "代餐|一餐200千卡")}, {"Pelmor"}));
        // The refreshed user state no longer names the red point.
        m_server->json("GET", "/api/Mobile_ReadUserInfo",
                       basescreen::ok(stateWith({launchText("Pelmor", "代餐|一餐200千卡")})));
        SaveData::setAllTabbarNeedRefresh();
        auto *find = new FindViewController;
        find->setTitle(QStringLiteral("发现"));
        basescreen::Stage stage(find);
        // Five fixed rows plus the shop and its spacer make 7, which puts the shop at row 5.
        QCOMPARE(find->dataList().size(), 7);
        const auto dotted = ui::IndexPath::indexPathForRowInSection(5, 0);
        // The table may build its cells only once it is laid out, so wait for the cell before
        // looking for the badge inside it.
        QTRY_VERIFY(find->tableView()->cellForRowAtIndexPath(dotted));
        QVERIFY(find->tableView()->cellForRowAtIndexPath(dotted)->findChild<ui::Badge *>());
        zt::shoot(&stage.window, "discover_tab");

        find->tableViewDidSelectRowAtIndexPath(find->tableView(), dotted);
        QCOMPARE(analytics->events, QStringList{"pelmor"});
        auto *shop = qobject_cast<PelmorViewController *>(stage.nav->topViewController());
        QVERIFY(shop);
        QCOMPARE(shop->title(), QStringLiteral("Pelmor代餐"));
        // Checked without waiting: the tap itself has to take the dot off the row and its cell,
        // before the server has answered anything.
        QVERIFY(!find->dataList().at(5).notice);
        QVERIFY(!find->tableView()->cellForRowAtIndexPath(dotted)->findChild<ui::Badge *>());
        // The server side follows in its own time: one request naming the red point to clear, and
        // one new read of the user state.
        QTRY_COMPARE(m_server->requestCount("/api/Mobile_RedPointNotice"), 1);
        QCOMPARE(m_server->requests("/api/Mobile_RedPointNotice").first().formValue("Names"), QStringLiteral("Pelmor"));
        QTRY_COMPARE(m_server->requestCount("/api/Mobile_ReadUserInfo"), 1);
        zt::shoot(&stage.window, "shop_product_page");

        // Back from the order form: no second clearing.
        shop->viewWillAppear(false);
        // A request that must not happen can only be ruled out once the client has come to rest.
        // Counting straight away would pass even if a second request were about to go out.
        QVERIFY(discovertest::settled(AFAppDotNetAPIClient::sharedClient()));
        QCOMPARE(m_server->requestCount("/api/Mobile_RedPointNotice"), 1);

        // The entry without a dot opens the shop without clearing anything.
        stage.nav->popToRootViewControllerAnimated(false);
        // The index path still points at the shop row, although its dot is gone by now. The new
        // shop screen must therefore be created with removeNotice off.
        find->tableViewDidSelectRowAtIndexPath(find->tableView(), dotted);
        QTRY_VERIFY(qobject_cast<PelmorViewController *>(stage.nav->topViewController()));
        QVERIFY(!qobject_cast<PelmorViewController *>(stage.nav->topViewController())->removeNotice());
    }

    void menuTapsLogTheirEventsAndOpenTheirScreens_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("title");
        // Row numbers follow from the three launch texts in the test: the show is at 5, the shop
        // at 7 and the partner at 9, with spacers at the even rows. A launch text added there
        // moves the rows behind it.
        QTest::newRow("ranking") << 1 << QStringList{"weightrank"} << "近30天减重榜";
        QTest::newRow("tools, no event") << 3 << QStringList{} << "减肥工具";
        QTest::newRow("show") << 5 << QStringList{"dorvik"} << "Dorvik";
        QTest::newRow("shop") << 7 << QStringList{"pelmor"} << "Pelmor代餐";
        QTest::newRow("partner page") << 9 << QStringList{"tarveshfit"} << "Tarvesh减重";
        // An empty title stands for a tap that must leave the menu on top and log nothing.
        QTest::newRow("spacer") << 4 << QStringList{} << "";
    }
    void menuTapsLogTheirEventsAndOpenTheirScreens()
    {
        QFETCH(int, row);
        QFETCH(QStringList, events);
        QFETCH(QString, title);
        auto analytics = zt::FakeServices::installAnalytics();
        basescreen::logIn(stateWith({launchText("Dorvik", "秀|每周"), launchText("Pelmor", "代餐|一餐"),
                                     launchText("Tarvesh减重", "减重|一对一|partner.example/page")}));
        SaveData::setAllTabbarNeedRefresh();
        auto *find = new FindViewController;
        basescreen::Stage stage(find);
        // Five fixed rows and three entries with a spacer each: 5 + 3 * 2 = 11.
        QCOMPARE(find->dataList().size(), 11);
        find->tableViewDidSelectRowAtIndexPath(find->tableView(), ui::IndexPath::indexPathForRowInSection(row, 0));
        QCOMPARE(analytics->events, events);
        QVERIFY(analytics->eventAttributeMaps.isEmpty());
        auto *opened = qobject_cast<RootViewController *>(stage.nav->topViewController());
        if (title.isEmpty()) {
            QCOMPARE(opened, find);
            // The checks below require a new screen on top, so the spacer row has to end here.
            return;
        }
        QVERIFY(opened != find);
        QCOMPARE(opened->title(), title);
        QVERIFY(opened->hidesBottomBarWhenPushed());
        if (auto *page = qobject_cast<UrlShowViewController *>(opened))
            QCOMPARE(page->requestedUrl(), QUrl("http://partner.example/page"));
    }

    void showClearsItsRedPointOncePerVisit()
    {
        // Replaces the empty list from init(), since the play button needs an episode to open.
        m_server->json(
            "GET", "/api/Mobile_Dorvik",
            basescreen::ok(QJsonObject{{"Dorviks", QJsonArray{QJsonObject{{"Id", 801}, {"Title", "第1期"}}}}}));
        basescreen::logIn();
        auto *show = new DorvikViewController;
        // Set by hand because the show is opened here without going through a dotted menu row.
        show->setRemoveNotice(true);
        basescreen::Stage stage(show);
        QTRY_COMPARE(show->list().dataList().size(), 1);
        QTRY_COMPARE(m_server->requestCount("/api/Mobile_RedPointNotice"), 1);
        QCOMPARE(m_server->requests("/api/Mobile_RedPointNotice").first().formValue("Names"), QStringLiteral("Dorvik"));
        show->handleButtonClickEvent();
        QVERIFY(qobject_cast<DorvikDetailViewController *>(stage.nav->topViewController()));
        QCOMPARE(stage.nav->topViewController()->title(), QStringLiteral("详情"));
        // Going back makes the show appear a second time. It must not send its notice again, so
        // the count is read once the client is at rest and still has to be 1.
        stage.nav->popViewControllerAnimated(false);
        QVERIFY(discovertest::settled(AFAppDotNetAPIClient::sharedClient()));
        QCOMPARE(m_server->requestCount("/api/Mobile_RedPointNotice"), 1);
    }

    void toolsHubOpensEachToolAndTheDiaryAfterTheLogInCheck()
    {
        auto *tools = new ToolsViewController;
        tools->setTitle(QStringLiteral("减肥工具"));
        basescreen::Stage stage(tools);
        QCOMPARE(tools->dataList().size(), 9);
        zt::shoot(&stage.window, "tools_hub");
        const auto row = [](int r) { return ui::IndexPath::indexPathForRowInSection(r, 0); };

        // Nobody is logged in here, so the diary in row 1 must not open: the hub stays on top and
        // an alert sheet comes up instead.
        tools->tableViewDidSelectRowAtIndexPath(tools->tableView(), row(1));
        QCOMPARE(stage.nav->topViewController(), tools);
        QTRY_VERIFY(!ui::AlertController::visibleAlertControllers().isEmpty());
        closeOverlays();

        // The assessment in row 5 opens without a user, so the log-in check belongs to the diary
        // row and not to the whole hub.
        tools->tableViewDidSelectRowAtIndexPath(tools->tableView(), row(5));
        auto *assessment = qobject_cast<LiaojiezijiViewController *>(stage.nav->topViewController());
        QVERIFY(assessment);
        QCOMPARE(assessment->title(), QStringLiteral("自我评测"));
        QVERIFY(assessment->hidesBottomBarWhenPushed());
        // Back to the hub first, or the check after the next tap would find the assessment still
        // on top.
        stage.nav->popToRootViewControllerAnimated(false);

        // Row 0 leads nowhere, and a tap on it must leave the hub where it is.
        tools->tableViewDidSelectRowAtIndexPath(tools->tableView(), row(0));
        QCOMPARE(stage.nav->topViewController(), tools);
    }

    void toolsHubOpensTheDiaryForALoggedInUser()
    {
        basescreen::logIn();
        auto *tools = new ToolsViewController;
        basescreen::Stage stage(tools);
        // The same row 1 that asks a guest to log in pushes the diary at once when there is a
        // user.
        tools->tableViewDidSelectRowAtIndexPath(tools->tableView(), ui::IndexPath::indexPathForRowInSection(1, 0));
        auto *diary = qobject_cast<CalorieCalculatorViewController *>(stage.nav->topViewController());
        QVERIFY(diary);
    }

    void showWithoutEpisodesAlertsAndPagesUnderItsIntroduction()
    {
        auto *show = new DorvikViewController;
        basescreen::Stage stage(show);
        QTRY_COMPARE(m_server->requestCount("/api/Mobile_Dorvik"), 1);
        // Wait until the empty list has been taken in, so that the button is pressed with loading
        // finished and the alert can only come from having no episode.
        QTRY_VERIFY(!show->list().isLoading());
        QVERIFY(!show->noDataTipsView());
        // With nothing to play, the button has to raise a single alert instead of opening an
        // episode page.
        show->handleButtonClickEvent();
        QCOMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QStringLiteral("暂无可播放的视频"));
        // removeNotice was never switched on for this screen, so showing it must not clear a red
        // point.
        QCOMPARE(m_server->requestCount("/api/Mobile_RedPointNotice"), 0);
    }

    void episodePageHasItsPartsAndSizesItselfOnce_data()
    {
        // Both columns hold QJsonValue so that a row can pass a real JSON null, which stands for a
        // part the episode lacks. Despite its name, url carries markup for the player box and not
        // a bare address.
        QTest::addColumn<QJsonValue>("url");
        QTest::addColumn<QJsonValue>("content");
        QTest::newRow("player and text") << QJsonValue("<p><a href=\"https://v.example/1\">播放</a></p>")
                                         << QJsonValue("<p>本期看点</p><p>第二段</p>");
        QTest::newRow("no player") << QJsonValue(QJsonValue::Null) << QJsonValue("<p>本期看点</p>");
        QTest::newRow("no text") << QJsonValue("<p>播放</p>") << QJsonValue(QJsonValue::Null);
    }
    void episodePageHasItsPartsAndSizesItselfOnce()
    {
        QFETCH(QJsonValue, url);
        QFETCH(QJsonValue, content);
        m_server->json("GET", "/api/Mobile_Dorvik",
                       basescreen::ok(QJsonObject{{"Id", 801},
                                                  {"Title", "第1期 十分钟燃脂操"},
                                                  {"Summary", "运动"},
                                                  {"Url", url},
                                                  {"Content", content}}));
        auto *page = new DorvikDetailViewController;
        page->setTitle(QStringLiteral("详情"));
        // The id has to be set before the stage shows the page, because the page puts it into its
        // request, checked below as id=801.
        page->setThisId(801);
        basescreen::Stage stage(page);
        // The content view does not exist until the reply has come in, so waiting for it also
        // makes sure that the player and text views can be checked.
        QTRY_VERIFY(page->contentView());
        QCOMPARE(m_server->lastRequest().queryValue("id"), QStringLiteral("801"));
        // Each part exists exactly when its value was not null: the "no player" row has text only,
        // the "no text" row a player only.
        QCOMPARE(page->playerView() != nullptr, !url.isNull());
        QCOMPARE(page->textView() != nullptr, !content.isNull());
        // What follows measures the text, so the "no text" row is finished here.
        if (!page->textView())
            return;
        ui::WebView *text = page->textView();
        // The web view renders in its own time, after the page is built, hence the longer timeout
        // here and for the height below.
        QTRY_VERIFY_WITH_TIMEOUT(zt::webTextContains(text, QStringLiteral("本期看点")), zt::kWebWaitMs);
        // The text takes its measured height, over the 20 points it starts with.
        QTRY_VERIFY2_WITH_TIMEOUT(text->contentHeight() > 20 && text->frame().height() == text->contentHeight(),
                                  qPrintable(QStringLiteral("the text is %1 high, its page %2")
                                                 .arg(text->frame().height())
                                                 .arg(text->contentHeight())),
                                  zt::kWebWaitMs);
        const qreal height = page->contentView()->frame().height();
        // The content view ends 10 points under the text: with the text's bottom edge at 300 it
        // would be 310 high.
        QCOMPARE(height, text->frame().bottom() + 10);
        // A web view can report a finished load more than once. A second report must leave the
        // height alone, or the page would grow with each one.
        page->webViewDidFinishLoad(text);
        QCOMPARE(page->contentView()->frame().height(), height);
        if (page->playerView())
            zt::shoot(&stage.window, "episode_page");
    }

    void embeddedPlayersBecomeWebLinks_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("iframe")
            << "<p>本期</p><iframe src=\"https://player.example/embed/42\" allowfullscreen></iframe>"
            << QStringList{"https://player.example/embed/42"};
        // The address is escaped in the markup, so &amp; has to come out as a plain & in the link
        // and not be escaped twice.
        QTest::newRow("embed, single quotes, escaped &")
            << "<embed src='http://v.example/p.swf?vid=7&amp;auto=1' type=\"application/x-shockwave-flash\">"
            << QStringList{"http://v.example/p.swf?vid=7&auto=1"};
        // Here the address sits on the nested source tag and not on the video itself, and tag
        // names count in either case.
        QTest::newRow("video by its source, upper case")
            << "<VIDEO controls><SOURCE src=\"https://cdn.example/e1.mp4\" type=\"video/mp4\">旧浏览器</VIDEO>"
            << QStringList{"https://cdn.example/e1.mp4"};
        // The param value contains a ">" inside its quotes, so the end of a tag cannot be found by
        // looking for the next ">".
        QTest::newRow("object by its data")
            << "<object data=\"https://v.example/o/9\" width=\"300\"><param name=\"a\" value=\"b>\"></object>"
            << QStringList{"https://v.example/o/9"};
        // An address that starts with // has no scheme of its own and is given https.
        QTest::newRow("scheme-relative") << "<iframe src=\"//player.example/e/5\"></iframe>"
                                         << QStringList{"https://player.example/e/5"};
        // Only web addresses become links. A script address, a file address and a player without
        // any address give none, and the player tag has to go all the same.
        QTest::newRow("script address") << "<iframe src=\"javascript:alert(1)\"></iframe><p>文字</p>" << QStringList{};
        QTest::newRow("file address") << "<embed src=\"file:///etc/passwd\">" << QStringList{};
        QTest::newRow("no address") << "<video controls autoplay></video>" << QStringList{};
        // Once unescaped, the address contains real quotes and a space. They have to be
        // percent-encoded in the link, or the quote would end the href early and onclick would
        // become an attribute of its own.
        QTest::newRow("quote kept inside the address")
            << "<iframe src=\"https://p.example/x&quot; onclick=&quot;y\"></iframe>"
            << QStringList{"https://p.example/x%22%20onclick=%22y"};
        // Four addresses in the markup, three links in the result: the link already there stays,
        // the data: player is dropped, and the order is that of the markup.
        QTest::newRow("two players, a link kept")
            << "<a href=\"https://v.example/1\">播放</a><iframe src=\"http://a.example/1\"></iframe>"
               "<iframe src=\"data:text/html,x\"></iframe><embed src=\"https://b.example/2\"/>"
            << QStringList{"https://v.example/1", "http://a.example/1", "https://b.example/2"};
    }
    void embeddedPlayersBecomeWebLinks()
    {
        QFETCH(QString, markup);
        QFETCH(QStringList, links);
        const QString shown = DorvikDetailViewController::withPlayerLinks(markup);
        // The result is parsed as rich text and its links are read from there, so the test depends
        // on what a reader would find and not on how the markup is spelled.
        QTextDocument document;
        document.setHtml(shown);
        QCOMPARE(anchors(document), links);
        // Static, so the pattern is built once and serves all data rows.
        static const QRegularExpression player(QStringLiteral("<(iframe|embed|video|object)"),
                                               QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!shown.contains(player), qPrintable(shown));
        QVERIFY(!shown.contains(QLatin1String("onclick=\"")));
        // Each new link has the caption, and only a new one.
        const int added = int(links.size()) - (markup.contains(QLatin1String("<a ")) ? 1 : 0);
        // In the row with two players and a link, 3 links less the one already there leave 2
        // captions. The sum allows for a single link of its own per markup, so a new row must not
        // bring two.
        QCOMPARE(document.toPlainText().count(DorvikDetailViewController::kPlayLinkText), added);
    }

    void playerLinkOpensInTheDesktopBrowser()
    {
        // The episode's own style makes the link fill the player's box, so
        // her finger lands on it wherever the fonts put its words.
        const QString player = QStringLiteral("<style>body{margin:0}a{display:block;height:%1px}</style>"
                                              "<iframe src=\"https://player.example/embed/42?a=1&amp;b=2\"></iframe>"
                                              "<iframe src=\"javascript:alert(1)\"></iframe>")
                                   .arg(DorvikDetailViewController::kPlayerHeight);
        m_server->json(
            "GET", "/api/Mobile_Dorvik",
            basescreen::ok(QJsonObject{
                {"Id", 801}, {"Title", "第1期"}, {"Summary", "运动"}, {"Url", player}, {"Content", "<p>看点</p>"}}));
        auto *page = new DorvikDetailViewController;
        page->setThisId(801);
        basescreen::Stage stage(page);
        QTRY_VERIFY(page->playerView());
        ui::WebView *box = page->playerView();
        // One link: the script's address became none.
        QTRY_VERIFY_WITH_TIMEOUT(zt::webTextContains(box, DorvikDetailViewController::kPlayLinkText), zt::kWebWaitMs);
        QCOMPARE(zt::webText(box).count(DorvikDetailViewController::kPlayLinkText), 1);

        ui::Application *application = ui::Application::sharedApplication();
        // The application object is shared, so addresses opened earlier have to be forgotten
        // before the tap is judged.
        application->clearOpenedURLs();
        QWidget *finger = box->pageWidget();
        // The event goes to the widget that shows the page, not to the box around it, and its
        // centre lies on the link because the style above stretches that over the player's height.
        QTest::mouseClick(finger, Qt::LeftButton, {}, finger->rect().center());
        // The browser gets the unescaped address, with & between a=1 and b=2, and gets it once.
        QTRY_COMPARE_WITH_TIMEOUT(application->openedURLs(),
                                  QList<QUrl>{QUrl("https://player.example/embed/42?a=1&b=2")}, zt::kWebWaitMs);
        // The box keeps the episode's player rather than loading the address itself.
        QVERIFY(box->url().isEmpty());
        // The engine tells of the load it refused a little later.
        QTRY_VERIFY(!box->isLoading());
        QVERIFY(zt::webTextContains(box, DorvikDetailViewController::kPlayLinkText));
    }
};

ZELVARA_TEST(DiscoverScreensTest)
#include "tst_DiscoverScreens.moc"
