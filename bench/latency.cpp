// What a user feels on a tap, offscreen, in the app's five-tab screen
// against a fake server that answers at once: each interaction is timed from
// a synthetic click sent through the window to the end of the event-loop turn
// that painted its result.
//   - push of a form screen (login): its view painted;
//   - push of a paged list (the plan history) with 20 rows: its rows painted;
//   - pop back (the back item): the screen below painted;
//   - a tab switch to each tab root: the root's view painted.
// The reference is the least a Qt window can do for a tap: show and paint a
// new child widget of the window's size. Prints the median and the worst of
// 50 runs each; the targets are every median under 8.3 ms beyond the
// reference and every worst under 16.7 ms.
//
//   build/bench/bench_latency [--smoke] [--runs N]
#include "BackArrow.h"
#include "BenchSupport.h"

#include "app/tst_BaseScreenHelpers.h"

#include "account/LoginViewController.h"
#include "plans/RenwuAllZhouqiViewController.h"

#include "app/server/AFAppDotNetAPIClient.h"
#include "app/server/AFAppDotNetAPIClientUrgent.h"
#include "app/server/AFAppDotNetAPIClientWithPelmor.h"
#include "app/server/AppConfiguration.h"

#include "platform/sys/Config.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"

#include <QApplication>
#include <QTest>

namespace {

constexpr double kMedianBudgetMs = 8.3; // beyond the reference
constexpr double kWorstBudgetMs = 16.7;
constexpr int kListRows = 20;

// Notes when a widget (or one inside it) was painted.
class PaintClock : public QObject
{
public:
    PaintClock() { qApp->installEventFilter(this); }
    ~PaintClock() override { qApp->removeEventFilter(this); }

    // From now on, a paint of `target` or anything inside it counts.
    void watch(QWidget *target)
    {
        m_target = target;
        m_painted = false;
    }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_target && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == m_target || m_target->isAncestorOf(widget))
                m_painted = true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_target;
    bool m_painted = false;
};

void clickThroughWindow(QWidget *window, QWidget *target)
{
    const QPoint point = target->mapTo(window, target->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
}

struct Result
{
    std::string name;
    std::vector<double> times;
};

// Times one interaction: the click, then the event loop until `result`
// names a widget that is ready (non-null) and it has painted since.
double timeTap(QWidget *window, QWidget *button, PaintClock &clock, const std::function<QWidget *()> &result)
{
    if (!button)
        return -1;
    QElapsedTimer timer;
    timer.start();
    clickThroughWindow(window, button);
    QPointer<QWidget> target;
    const bool done = bench::waitFor([&] {
        if (!target) {
            target = result();
            if (target) {
                clock.watch(target);
                target->update();
            }
            return false;
        }
        return clock.painted();
    });
    return done ? timer.nsecsElapsed() / 1.0e6 : -1;
}

// The launching screen: two buttons that push the form and the list.
class Launcher : public RootViewController
{
public:
    void viewDidLoad() override
    {
        RootViewController::viewDidLoad();
        m_login = addButton(QStringLiteral("登录"), 100,
                            [this] { pushScreen(new LoginViewController, QStringLiteral("登录")); });
        m_list = addButton(RenwuAllZhouqiViewController::kTitle, 200, [this] {
            pushScreen(new RenwuAllZhouqiViewController, RenwuAllZhouqiViewController::kTitle);
        });
    }
    QPointer<ui::Button> m_login;
    QPointer<ui::Button> m_list;

private:
    ui::Button *addButton(const QString &title, qreal y, std::function<void()> action)
    {
        auto *button = new ui::Button(QRectF(40, y, 295, 44));
        button->setTitleForState(title);
        button->setTitleColorForState(Qt::black);
        connect(button, &ui::Button::touchUpInside, this, std::move(action));
        view()->addSubview(button);
        return button;
    }
};

QJsonObject plan(int n)
{
    return QJsonObject{{"Title", QStringLiteral("计划%1").arg(n)},
                       {"Image", QJsonValue::Null},
                       {"UserFitnessWay", QJsonObject{{"Id", 500 + n},
                                                      {"StartDateTime", "2015-03-01T00:00:00"},
                                                      {"EndDateTime", "2015-03-21T00:00:00"},
                                                      {"FitnessWayId", 12},
                                                      {"UserId", 10086},
                                                      {"IsComplete", true},
                                                      {"LossWeight", 2.25},
                                                      {"Days", 21},
                                                      {"Summary", "坚持就是胜利"}}}};
}

void serve(zt::FakeServer &server)
{
    const QString base = server.baseUrl().toString();
    for (const QString &key : {AppConfiguration::kApiBase, AppConfiguration::kNoticeBase, AppConfiguration::kShopBase})
        sys::Config::setOverride(key, base);
    AFAppDotNetAPIClient::resetSharedClient();
    AFAppDotNetAPIClientUrgent::resetSharedClient();
    AFAppDotNetAPIClientWithPelmor::resetSharedClient();
    server.route("GET", "/api/Mobile_UserFitnessWay", [](const zt::RecordedRequest &r) {
        QJsonArray items;
        if (r.queryValue("page") == "1")
            for (int n = 1; n <= kListRows; ++n)
                items.append(plan(n));
        return zt::Reply::json(basescreen::ok(items));
    });
    server.json("GET", "/api/Mobile_UserState", basescreen::ok(basescreen::userStateContent()));
}

// The bare reference: a window shows and paints a new child of its size.
std::vector<double> referenceTimes(int runs)
{
    QWidget window;
    window.setFixedSize(375, 667);
    window.show();
    bench::waitFor([&window] { return window.isVisible(); }, 200);
    PaintClock clock;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto *child = new QWidget(&window);
        child->setAutoFillBackground(true);
        child->setGeometry(window.rect());
        clock.watch(child);
        child->show();
        bench::waitFor([&clock] { return clock.painted(); });
        times.push_back(timer.nsecsElapsed() / 1.0e6);
        delete child;
        bench::waitFor([] { return false; }, 2);
    }
    return times;
}

int runsFrom(const QStringList &args, int fallback)
{
    const int at = args.indexOf(QStringLiteral("--runs"));
    return at >= 0 && at + 1 < args.size() ? std::max(1, args.at(at + 1).toInt()) : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    const auto home = bench::prepareProcess();
    QApplication app(argc, argv);
    const int runs = smoke ? 1 : runsFrom(app.arguments(), 50);
    basescreen::resetStage();
    basescreen::logIn();
    zt::FakeServer server;
    serve(server);

    ui::Window window;
    auto *tabs = new RootTabBarController;
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    PaintClock clock;
    bench::waitFor([] { return false; }, 300); // the first tab settles: its requests answered

    auto *launcher = new Launcher;
    tabs->tab1Nav()->pushViewControllerAnimated(launcher, false);
    launcher->setTitle(QStringLiteral("起点"));
    bench::waitFor([launcher] { return launcher->m_list && launcher->m_list->isVisible(); });

    ui::NavigationController *nav = tabs->tab1Nav();
    const auto backButton = [nav]() -> QWidget * { return zt::backArrow(nav); };
    const auto topIs = [nav](auto test) {
        return [nav, test]() -> QWidget * {
            ui::ViewController *top = nav->topViewController();
            return top && test(top) && top->isViewLoaded() ? top->view() : nullptr;
        };
    };

    Result login{"push login (form)", {}};
    Result list{"push plan history (20 rows)", {}};
    Result pop{"pop back", {}};
    std::vector<Result> tabSwitches;
    const QStringList tabNames{"减肥", "交流", "消息", "发现", "我"};
    for (const QString &name : tabNames)
        tabSwitches.push_back({QStringLiteral("tab switch to %1").arg(name).toStdString(), {}});

    for (int i = 0; i < runs; ++i) {
        login.times.push_back(timeTap(&window, launcher->m_login, clock, topIs([](ui::ViewController *top) {
            return qobject_cast<LoginViewController *>(top) != nullptr;
        })));
        pop.times.push_back(timeTap(&window, backButton(), clock,
                                    topIs([launcher](ui::ViewController *top) { return top == launcher; })));
        list.times.push_back(timeTap(&window, launcher->m_list, clock, [nav]() -> QWidget * {
            auto *screen = qobject_cast<RenwuAllZhouqiViewController *>(nav->topViewController());
            if (!screen || screen->list().dataList().size() < kListRows)
                return nullptr;
            return screen->tableView()->cellForRowAtIndexPath({0, 0});
        }));
        pop.times.push_back(timeTap(&window, backButton(), clock,
                                    topIs([launcher](ui::ViewController *top) { return top == launcher; })));
        // Round the tabs, ending on the first (where the launcher is).
        const QList<ui::Button *> buttons = tabs->buttons();
        for (int t : {1, 2, 3, 4, 0}) {
            ui::ViewController *root = static_cast<ui::NavigationController *>(tabs->viewControllers().at(t))
                                           ->viewControllers()
                                           .constFirst();
            QWidget *target = t == 0 ? launcher->view() : root->view();
            tabSwitches[size_t(t)].times.push_back(
                timeTap(&window, buttons.at(t), clock, [tabs, t, target]() -> QWidget * {
                    return tabs->selectedIndex() == t && target->isVisible() ? target : nullptr;
                }));
        }
    }

    const std::vector<double> reference = referenceTimes(runs);
    const double base = bench::median(reference);
    std::printf("latency: %d runs each, offscreen, fake server answering at once\n", runs);
    std::printf("  %-34s median %6.2f ms, worst %6.2f ms\n", "reference (new child painted)", base,
                bench::worst(reference));
    bool met = true;
    bool failed = false;
    std::vector<Result> all{login, list, pop};
    all.insert(all.end(), tabSwitches.begin(), tabSwitches.end());
    for (const Result &r : all) {
        if (std::any_of(r.times.begin(), r.times.end(), [](double t) { return t < 0; })) {
            failed = true;
            std::printf("  %-34s NOT measured: no tap target or no painted result\n", r.name.c_str());
            continue;
        }
        const double m = bench::median(r.times);
        const double w = bench::worst(r.times);
        const bool ok = m - base < kMedianBudgetMs && w < kWorstBudgetMs;
        met = met && ok;
        std::printf("  %-34s median %6.2f ms (+%5.2f), worst %6.2f ms %s\n", r.name.c_str(), m, m - base, w,
                    ok ? "" : "NOT met");
    }
    std::printf("  targets (median under %.1f ms beyond the reference, worst under %.1f ms): %s\n", kMedianBudgetMs,
                kWorstBudgetMs, met ? "met" : "NOT met");
    bench::printPeakMemory("latency");
    // An interaction that could not be tapped or never painted is a broken
    // benchmark, not a slow one.
    if (failed) {
        std::fprintf(stderr, "an interaction was not measured\n");
        return 1;
    }
    return 0;
}
