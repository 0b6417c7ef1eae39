// Opens a conversation of 2000 messages offscreen, as the app opens one (the
// reply of a fake server laid out as bubbles and anchored at the bottom),
// then scrolls it from the newest message to the oldest and times each
// frame (the new offset's layout, bubbles reused and refilled, plus painting
// the visible rows). Targets: opening under 100 ms, every frame under 8.3 ms
// (120 frames a second). `--smoke` scrolls a few frames only.
#include "BenchSupport.h"
#include "app/tst_BaseScreenHelpers.h"

#include "messages/MySixinDetailViewController.h"

#include "app/server/AFAppDotNetAPIClient.h"
#include "app/server/AppConfiguration.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Config.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kMessages = 2000;
constexpr double kFrameTargetMs = 8.3;
constexpr double kOpenTargetMs = 100;

// Newest first, as the server sends them; every third is the user's own,
// lengths from one line to several.
QJsonObject conversation()
{
    static const QString phrases[] = {QStringLiteral("在吗"), QStringLiteral("今天晚饭吃了什么？"),
                                      QStringLiteral("我跑了五公里，膝盖有点酸，明天休息一天再继续，你呢？"),
                                      QStringLiteral("周末一起去爬山吧，听说山顶的风景特别好，带上相机和水，"
                                                     "早上七点在地铁站集合，不见不散！")};
    QJsonArray items;
    for (int n = kMessages; n > 0; --n)
        items.append(QJsonObject{{"Id", n},
                                 {"Content", phrases[n % 4]},
                                 {"SendUserId", n % 3 ? 10087 : 1024},
                                 {"Datetime", "2015-03-03T08:00:00"}});
    return QJsonObject{{"PrivateMessagePosts", items}};
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    const auto home = bench::prepareProcess();
    QApplication app(argc, argv);
    basescreen::resetStage();
    basescreen::logIn();
    sys::Clock::setNow(QDateTime(QDate(2015, 3, 3), QTime(9, 0)));
    // The fake server by hand: the test services' registration needs the test runner.
    auto server = std::make_unique<zt::FakeServer>();
    sys::Config::setOverride(AppConfiguration::kApiBase, server->baseUrl().toString());
    AFAppDotNetAPIClient::resetSharedClient();
    const QJsonObject page = basescreen::ok(conversation());
    server->route("GET", "/api/Mobile_PrivateMessage", [page](const zt::RecordedRequest &r) {
        return zt::Reply::json(
            r.queryValue("page") == "1" ? page : basescreen::ok(QJsonObject{{"PrivateMessagePosts", QJsonArray()}}));
    });

    basescreen::Stage stage(new RootViewController);
    QImage frame(stage.window.size(), QImage::Format_ARGB32_Premultiplied);
    stage.window.render(&frame); // fonts and glyph caches: the app already running

    auto *chat = new MySixinDetailViewController;
    chat->setPrivateMessageTopicId(7001);
    chat->setFriendUserId(10087);
    chat->setTitle(QStringLiteral("小雨"));
    QElapsedTimer opening;
    opening.start();
    stage.nav->pushViewControllerAnimated(chat, false);
    // The reply's arrival is the server's time; the screen's own time is
    // from there to the first painted frame.
    if (!bench::waitFor([chat] { return !chat->dataList().isEmpty(); }))
        return 1;
    stage.window.render(&frame);
    const double openMs = opening.nsecsElapsed() / 1.0e6;
    std::printf("conversation of %d messages: opened and painted in %.3f ms (HTTP on loopback included); "
                "under %.0f ms: %s\n",
                int(chat->dataList().size()), openMs, kOpenTargetMs, openMs < kOpenTargetMs ? "met" : "NOT met");

    // Newest to oldest, 12 points a frame, stopping short of the pull that
    // asks for an older page.
    ui::TableView *table = chat->tableView();
    const qreal bottom = table->contentOffset().y();
    bench::printFrames("conversation scroll", bench::scrollFrames(table, &stage.window, bottom, 0, smoke ? 10 : 0));
    bench::printPeakMemory("messages_conversation");
    return 0;
}
