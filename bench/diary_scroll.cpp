// Scrolls the diary's two longest tables end to end offscreen and times
// each frame (the new offset's layout, cells reused and refilled, plus
// painting the visible rows): the food picker holding 1000 foods and the
// diary day holding 200 entries, both filled by a fake server as the app
// fills them. The target is every frame under 8.3 ms (120 frames a second).
#include "BenchSupport.h"

#include "app/tst_BaseScreenHelpers.h"

#include "diary/CalorieCalculatorViewController.h"
#include "diary/FoodSearchViewController.h"

#include "app/server/AFAppDotNetAPIClient.h"
#include "app/server/AppConfiguration.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Config.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QJsonObject foods(int count)
{
    QJsonArray list;
    for (int n = 1; n <= count; ++n)
        list.append(QJsonObject{
            {"Id", n}, {"Title", QStringLiteral("食物%1").arg(n)}, {"Heat", 40 + n % 300}, {"瘦身指数", n % 101}});
    return QJsonObject{{"Foods", list}};
}

QJsonObject day(int entries)
{
    QJsonArray food, sport;
    for (int n = 0; n < entries; ++n) {
        if (n % 5 == 4)
            sport.append(
                QJsonObject{{"Id", n}, {"Title", QStringLiteral("运动%1").arg(n)}, {"Heat", 100}, {"Time", 30}});
        else
            food.append(QJsonObject{{"Id", n},
                                    {"Type", n % 4},
                                    {"Title", QStringLiteral("食物%1").arg(n)},
                                    {"ShowHeat", 120},
                                    {"ShowWeight", 100}});
    }
    return QJsonObject{
        {"CalRecord", QJsonObject{{"Id", 7}, {"Bmr", 1300}}}, {"FoodItems", food}, {"SportItems", sport}};
}

using bench::waitFor;

// End to end; a smoke run scrolls one screen only.
void scroll(const char *name, ui::TableView *table, QWidget *paint, bool smoke)
{
    const qreal end = smoke ? table->bounds().height() : table->contentSize().height() - table->bounds().height();
    bench::printFrames(name, bench::scrollFrames(table, paint, 0, end));
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    // A fresh home: the run logs in, which writes settings.
    const auto home = bench::prepareProcess();
    QApplication app(argc, argv);
    basescreen::resetStage();
    basescreen::logIn();
    sys::Clock::setNow(QDateTime(QDate(2015, 3, 3), QTime(9, 0)));
    // The fake server by hand: the test services' registration needs the test runner.
    auto server = std::make_unique<zt::FakeServer>();
    sys::Config::setOverride(AppConfiguration::kApiBase, server->baseUrl().toString());
    AFAppDotNetAPIClient::resetSharedClient();
    server->json("GET", "/api/Mobile_FoodFav", basescreen::ok(foods(1000)));
    server->json("GET", "/api/Mobile_CalRecord", basescreen::ok(day(200)));

    {
        basescreen::Stage stage(new RootViewController);
        auto *picker = new FoodSearchViewController;
        stage.nav->pushViewControllerAnimated(picker, false);
        if (!waitFor([picker] { return picker->list().dataList().size() == 1000; }))
            return 1;
        scroll("food picker, 1000 foods", picker->tableView(), &stage.window, smoke);
    }
    {
        basescreen::Stage stage(new RootViewController);
        auto *screen = new CalorieCalculatorViewController;
        stage.nav->pushViewControllerAnimated(screen, false);
        if (!waitFor([screen] { return screen->day().has_value(); }))
            return 1;
        scroll("diary day, 200 entries", screen->tableView(), &stage.window, smoke);
    }
    bench::printPeakMemory("diary_scroll");
    return 0;
}
