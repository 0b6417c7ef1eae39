// Scrolls a forum thread of 1000 floors end to end offscreen and times each
// frame (the new offset's layout, rows reused and refilled, plus painting the
// visible rows). Every third floor carries photos, every floor two reviews
// and every fifth the "点击查看更多" link; the fake server hands the whole
// thread as page 1. The target is every frame under 8.3 ms (120 frames a
// second). `--smoke` runs one short pass over 20 floors.
#include "BenchSupport.h"
#include "../tests/forum/ForumFixtures.h"
#include "app/tst_BaseScreenHelpers.h"

#include "forum/BBSShowViewController.h"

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
#include <limits>
#include <vector>

namespace {

QJsonArray floors(int count)
{
    QJsonArray list;
    for (int n = 1; n <= count; ++n) {
        const QJsonArray reviews{forumfx::review(n * 10, 3000 + n % 7, "小美", "加油，一起坚持"),
                                 forumfx::review(n * 10 + 1, 1024, "我", "谢谢鼓励，明天继续打卡")};
        list.append(forumfx::floor(n, 2000 + n % 50,
                                   QStringLiteral("第%1楼：今天早餐燕麦加鸡蛋，午饭七分饱，晚上快走四十分钟。").arg(n),
                                   n % 3 == 0 ? 1 + n % 9 : 0, reviews, n % 5 == 0));
    }
    return list;
}

void scroll(const char *name, ui::TableView *table, QWidget *paint, bool smoke)
{
    bench::printFrames(name, bench::scrollFrames(table, paint, 0, std::numeric_limits<qreal>::max(), smoke ? 10 : 0));
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    const auto home = bench::prepareProcess();
    QApplication app(argc, argv);
    const int count = smoke ? 20 : 1000;
    basescreen::resetStage();
    basescreen::logIn();
    sys::Clock::setNow(QDateTime(QDate(2015, 3, 3), QTime(9, 0)));
    // The fake server by hand: the test services' registration needs the test runner.
    auto server = std::make_unique<zt::FakeServer>();
    sys::Config::setOverride(AppConfiguration::kApiBase, server->baseUrl().toString());
    AFAppDotNetAPIClient::resetSharedClient();
    const QJsonArray all = floors(count);
    server->route("GET", "/api/Mobile_BBSSubject", [all](const zt::RecordedRequest &r) {
        const bool first = r.queryValue("page") == "1";
        return zt::Reply::json(basescreen::ok(forumfx::thread(first ? all : QJsonArray())));
    });

    basescreen::Stage stage(new RootViewController);
    auto *page = new BBSShowViewController;
    page->setBbsSubjectId(500);
    stage.nav->pushViewControllerAnimated(page, false);
    if (!bench::waitFor([page, count] { return page->list().floors().size() == count; }))
        return 1;
    scroll(smoke ? "forum thread, 20 floors (smoke)" : "forum thread, 1000 floors", page->tableView(), &stage.window,
           smoke);
    bench::printPeakMemory("forum_thread");
    return 0;
}
