// The count of requests on the wire over every HTTP client, the manager that
// turns it into the application's network activity indicator, and the
// spinner the status bar draws for it.
#include "FakeServer.h"
#include "TestRegistry.h"
#include "tst_UiHelpers.h"

#include "platform/net/HttpClient.h"
#include "platform/net/NetworkActivity.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/NetworkActivityIndicatorManager.h"
#include "platform/ui/Window.h"

#include <QImage>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The variable exists for its initializer: the comma expression registers the kit's reset while
// statics are initialized, before a test runs, and then yields 0.
const int kResetHook = (zt::addResetHook(&uitest::resetKit), 0);

// The count is shared by the whole process, so a request left over from one test would shift the
// numbers of the next.
int active()
{
    return net::NetworkActivity::instance()->activeCount();
}

// A port that was just in use and is now free: the server's port is read before it stops, and a
// connection to it is then refused.
int closedPort()
{
    zt::FakeServer server;
    const int port = server.port();
    server.stop();
    return port;
}

// How one call ended.
struct Outcome
{
    int successes = 0;
    int failures = 0;
    // True from the first answer on. When several requests share one Outcome, wait for the
    // expected number in successes instead.
    bool done() const { return successes + failures > 0; }
};
using OutcomePtr = std::shared_ptr<Outcome>;

// The handlers hold the shared pointer by value, so the counters outlive the test's own copy if an
// answer comes late. Passing the same Outcome for several requests adds their results up.
void getInto(net::HttpClient &client, const QString &path, QObject *context, const OutcomePtr &o)
{
    client.get(
        path, {}, context, [o](const QJsonValue &) { ++o->successes; }, [o](const net::Error &) { ++o->failures; });
}

// A server whose "/ok" answers JSON and "/wait" waits for release().
struct HeldServer
{
    // Both paths answer alike; nothing is held back until a test calls hold() on the server.
    HeldServer()
    {
        server.json("GET", "/ok", QJsonObject{{"Result", 1}});
        server.json("GET", "/wait", QJsonObject{{"Result", 1}});
        server.json("POST", "/wait", QJsonObject{{"Result", 1}});
    }
    zt::FakeServer server;
};

} // namespace

class TestNetworkActivityCount : public QObject
{
    Q_OBJECT
private slots:
    void init() { QCOMPARE(active(), 0); }
    // Whatever a failed test left on the wire must not leak into the next.
    void cleanup() { QTRY_COMPARE(active(), 0); }

    void countsSentRequestsUntilTheyAreAnswered()
    {
        HeldServer s;
        s.server.hold();
        net::HttpClient client(s.server.baseUrl());
        // The spy has to exist before the first request is sent, since the number of changes is
        // checked at the end.
        QSignalSpy changes(net::NetworkActivity::instance(), &net::NetworkActivity::activeCountChanged);
        QObject context;
        auto a = std::make_shared<Outcome>();
        auto b = std::make_shared<Outcome>();
        getInto(client, "/wait", &context, a);
        client.post("/wait", {{"k", "v"}}, &context, [b](const QJsonValue &) { ++b->successes; }, {});
        // Queued, not yet handed to the network.
        QCOMPARE(active(), 0);
        // Running the event loop here is what lets the queued requests go out. Once the server has
        // seen both, the count must already be 2.
        QVERIFY(s.server.waitForRequests(2));
        QCOMPARE(active(), 2);

        s.server.release();
        QTRY_VERIFY(a->done() && b->done());
        QCOMPARE(a->successes + b->successes, 2);
        QTRY_COMPARE(active(), 0);
        // Two requests give the counts 1, 2, 1, 0: one change for each start and each end. Index 1
        // is therefore the peak, and the last change is back to zero.
        QCOMPARE(changes.size(), 4);
        QCOMPARE(changes.at(1).first().toInt(), 2);
        QCOMPARE(changes.last().first().toInt(), 0);
    }

    void queuedRequestsDoNotCountAndCancellingThemChangesNothing()
    {
        HeldServer s;
        s.server.hold();
        net::HttpClient client(s.server.baseUrl());
        QObject context;
        QList<OutcomePtr> outcomes;
        // Eight requests against a client that runs six at a time: six reach the server and two
        // stay in its queue, so waiting for more than six here would never succeed.
        for (int i = 0; i < 8; ++i) {
            outcomes << std::make_shared<Outcome>();
            getInto(client, "/wait", &context, outcomes.last());
        }
        QVERIFY(s.server.waitForRequests(6));
        QCOMPARE(client.runningCount(), 6);
        QCOMPARE(client.queuedCount(), 2);
        QCOMPARE(active(), 6);

        // Only the two queued requests are dropped. The count stays at 6 because they had never
        // been added to it.
        client.cancelAllOperations();
        QCOMPARE(active(), 6); // sent requests run to their end
        s.server.release();
        QTRY_COMPARE(active(), 0);
        int done = 0;
        for (const OutcomePtr &o : outcomes)
            done += o->done();
        // 8 - 2 = 6: the cancelled requests call neither handler, while those already sent still
        // report their answer.
        QCOMPARE(done, 6);
    }

    void everyFailureEndsTheCount_data()
    {
        // The kind also serves as the path of the request ("/500", "/html", "/dropped",
        // "/timeout"). "refused" goes to a port where nothing listens, and "data404" takes the
        // getData branch with a file the server has no route for.
        QTest::addColumn<QString>("kind");
        QTest::newRow("status 500") << "500";
        QTest::newRow("html reply") << "html";
        QTest::newRow("connection dropped") << "dropped";
        QTest::newRow("connection refused") << "refused";
        QTest::newRow("timed out") << "timeout";
        QTest::newRow("data 404") << "data404";
    }

    void everyFailureEndsTheCount()
    {
        QFETCH(QString, kind);
        zt::FakeServer server;
        server.route("GET", "/500", zt::Reply::json(QJsonObject{}, 500));
        server.html("GET", "/html", "<p>maintenance</p>");
        server.route("GET", "/dropped", zt::Reply::dropped());
        server.json("GET", "/timeout", QJsonObject{});
        if (kind == "timeout")
            server.hold();
        net::HttpClient client(kind == "refused" ? QUrl(QString("http://127.0.0.1:%1/").arg(closedPort()))
                                                 : server.baseUrl());
        // Only the held request meets the short time-out.
        if (kind == "timeout")
            client.setTimeout(200);
        QSignalSpy changes(net::NetworkActivity::instance(), &net::NetworkActivity::activeCountChanged);
        QObject context;
        auto o = std::make_shared<Outcome>();
        // Stays -1 if the failure handler never runs, so the later comparison with 0 cannot pass
        // by accident.
        int activeInFailure = -1;
        // One handler for both kinds of call. It reads the count at the very moment the failure is
        // told, which a check after the wait could not show.
        const net::Failure failed = [o, &activeInFailure](const net::Error &) {
            activeInFailure = active();
            ++o->failures;
        };
        if (kind == "data404")
            client.getData(
                server.url("img/none.png"), &context, [o](const QByteArray &) { ++o->successes; }, failed);
        else
            client.get(
                "/" + kind, {}, &context, [o](const QJsonValue &) { ++o->successes; }, failed);

        QTRY_VERIFY(o->done());
        QCOMPARE(o->failures, 1);
        // Over on the wire before the failure is told.
        QCOMPARE(activeInFailure, 0);
        QCOMPARE(active(), 0);
        // Up to 1 and back to 0, whatever the failure. A third change would mean that one request
        // was counted or ended twice, for example by the time-out and again by the closing
        // connection.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.first().first().toInt(), 1);
        // Lets go of the answer held for the time-out row; the other rows hold nothing.
        server.release();
    }

    void aGoneContextStillCountsUntilTheReplyIsOver()
    {
        HeldServer s;
        s.server.hold();
        net::HttpClient client(s.server.baseUrl());
        auto context = std::make_unique<QObject>();
        auto o = std::make_shared<Outcome>();
        getInto(client, "/wait", context.get(), o);
        QVERIFY(s.server.waitForRequests(1));
        QCOMPARE(active(), 1);
        // Destroying the context silences the handlers but does not abort the request: the count
        // stays at 1 until the server answers, and the Outcome is never touched.
        context.reset();
        QCOMPARE(active(), 1);
        s.server.release();
        QTRY_COMPARE(active(), 0);
        QVERIFY(!o->done());
    }

    void aDestroyedClientEndsWhatItHadOnTheWire()
    {
        HeldServer s;
        s.server.hold();
        auto client = std::make_unique<net::HttpClient>(s.server.baseUrl());
        auto o = std::make_shared<Outcome>();
        // Without a context no object's lifetime limits the handlers, so the client's destruction
        // alone has to keep them from being called.
        getInto(*client, "/wait", nullptr, o);
        getInto(*client, "/wait", nullptr, o);
        QVERIFY(s.server.waitForRequests(2));
        QCOMPARE(active(), 2);
        client.reset();
        // Compared at once, without running the event loop: the client's destructor itself must
        // take its requests off the count. Leaving that to a later signal would fail here.
        QCOMPARE(active(), 0);
        s.server.release();
        QVERIFY(!o->done());
    }

    void fireAndForgetAndDataDownloadsCountToo()
    {
        zt::FakeServer server;
        server.route("GET", "/track", zt::Reply::text("ok"));
        server.route("GET", "/img/a.png", zt::Reply::text("PNG", 200, "image/png"));
        server.hold();
        // A static call that needs no client and passes no queue: it counts as soon as it returns,
        // unlike get(), whose request still counts 0 at that point.
        net::HttpClient::fireAndForget(server.url("track?idfa=x"));
        QCOMPARE(active(), 1);
        net::HttpClient client(server.baseUrl());
        QObject context;
        QByteArray data;
        client.getData(server.url("img/a.png"), &context, [&data](const QByteArray &d) { data = d; }, {});
        // The tracking call and the download together make two, both held by the server until
        // release().
        QVERIFY(server.waitForRequests(2));
        QCOMPARE(active(), 2);
        server.release();
        QTRY_COMPARE(active(), 0);
        QCOMPARE(data, QByteArray("PNG"));
    }
};
ZELVARA_TEST(TestNetworkActivityCount)

class TestNetworkActivityIndicator : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The reset comes first, so the checks below prove that each test starts with the manager
        // off and the flag down.
        uitest::resetKit();
        QVERIFY(!ui::NetworkActivityIndicatorManager::sharedManager()->isEnabled());
        QVERIFY(!ui::Application::sharedApplication()->isNetworkActivityIndicatorVisible());
    }
    void cleanup()
    {
        // Let the wire run empty before the reset, so that no request of this test changes the
        // count after it.
        QTRY_COMPARE(active(), 0);
        uitest::resetKit();
    }

    void shownWhileInFlightAndHiddenShortlyAfterTheLast()
    {
        auto *app = ui::Application::sharedApplication();
        ui::NetworkActivityIndicatorManager::sharedManager()->setEnabled(true);
        QVERIFY(!app->isNetworkActivityIndicatorVisible());
        // Watching starts after the manager is switched on; with nothing on the wire that alone
        // must not show the indicator.
        QSignalSpy shown(app, &ui::Application::networkActivityIndicatorVisibleChanged);

        HeldServer s;
        s.server.hold();
        net::HttpClient client(s.server.baseUrl());
        auto o = std::make_shared<Outcome>();
        getInto(client, "/wait", nullptr, o);
        // Both requests share one Outcome, which is why its successes reach 2 further down.
        getInto(client, "/wait", nullptr, o);
        QVERIFY(s.server.waitForRequests(2));
        QVERIFY(app->isNetworkActivityIndicatorVisible());

        // Still shown at the moment the count reaches zero: the hide waits.
        bool shownAtZero = false;
        // The lambda runs while the count is being announced and records the flag at that moment.
        // Looking after the wait below could be too late, as the delayed hide may have happened by
        // then.
        const auto watch = connect(net::NetworkActivity::instance(), &net::NetworkActivity::activeCountChanged, this,
                                   [&](int count) {
                                       if (count == 0)
                                           shownAtZero = app->isNetworkActivityIndicatorVisible();
                                   });
        s.server.release();
        QTRY_COMPARE(active(), 0);
        // The lambda refers to local variables, so it is disconnected once the count has reached
        // zero.
        disconnect(watch);
        QVERIFY(shownAtZero);
        QTRY_VERIFY(!app->isNetworkActivityIndicatorVisible());
        QCOMPARE(o->successes, 2);
        // Two overlapping requests make one show and one hide; the flag does not change for each
        // request.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).first().toBool(), true);
        QCOMPARE(shown.at(1).first().toBool(), false);
    }

    void aChainOfRequestsDoesNotFlicker()
    {
        auto *app = ui::Application::sharedApplication();
        ui::NetworkActivityIndicatorManager::sharedManager()->setEnabled(true);
        QSignalSpy shown(app, &ui::Application::networkActivityIndicatorVisibleChanged);
        HeldServer s;
        net::HttpClient client(s.server.baseUrl());
        // Each answer sends the next request, as a screen loading in steps does.
        int answered = 0;
        // The function is captured by reference so that its own answer can call it again. It and
        // the counter must therefore outlive the chain, which the wait for the third answer
        // ensures.
        std::function<void()> next = [&] {
            client.get("/ok", {}, nullptr,
                       [&](const QJsonValue &) {
                           // Answers 1 and 2 each send another request and answer 3 sends none, so
                           // three requests reach the server.
                           if (++answered < 3)
                               next();
                       },
                       {});
        };
        next();
        QTRY_COMPARE(answered, 3);
        QTRY_VERIFY(!app->isNetworkActivityIndicatorVisible());
        // One show and one hide for all three requests. Were the hide not delayed, the gap between
        // an answer and the next request could add a pair of changes each time.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(s.server.requestCount(), 3);
    }

    void disabledLeavesTheFlagAlone()
    {
        auto *app = ui::Application::sharedApplication();
        auto *manager = ui::NetworkActivityIndicatorManager::sharedManager();
        HeldServer s;
        net::HttpClient client(s.server.baseUrl());
        QSignalSpy shown(app, &ui::Application::networkActivityIndicatorVisibleChanged);
        auto o = std::make_shared<Outcome>();

        s.server.hold();
        getInto(client, "/wait", nullptr, o);
        QVERIFY(s.server.waitForRequests(1));
        QVERIFY(!app->isNetworkActivityIndicatorVisible());
        s.server.release();
        QTRY_COMPARE(o->successes, 1);

        // Set by hand, it stays through a request's whole life.
        app->setNetworkActivityIndicatorVisible(true);
        getInto(client, "/ok", nullptr, o);
        // The second success of the same Outcome; the first came from the released request above.
        QTRY_COMPARE(o->successes, 2);
        QTRY_COMPARE(active(), 0);
        QVERIFY(app->isNetworkActivityIndicatorVisible());
        // The single change is the one made by hand; the two requests added none.
        QCOMPARE(shown.size(), 1);
        QVERIFY(!manager->isEnabled());
    }

    void switchingOnShowsAtOnceAndSwitchingOffHides()
    {
        auto *app = ui::Application::sharedApplication();
        auto *manager = ui::NetworkActivityIndicatorManager::sharedManager();
        HeldServer s;
        s.server.hold();
        net::HttpClient client(s.server.baseUrl());
        auto o = std::make_shared<Outcome>();
        getInto(client, "/wait", nullptr, o);
        QVERIFY(s.server.waitForRequests(1));
        QVERIFY(!app->isNetworkActivityIndicatorVisible());

        // The request was sent while the manager was off, so no count change follows to trigger
        // the indicator. Switching on has to look at the present count itself.
        manager->setEnabled(true);
        QVERIFY(manager->isEnabled());
        QVERIFY(app->isNetworkActivityIndicatorVisible());
        // Hidden at once, without the delay used when the count runs out, and although the request
        // is still in flight.
        manager->setEnabled(false);
        QVERIFY(!app->isNetworkActivityIndicatorVisible());

        manager->setEnabled(true);
        QVERIFY(app->isNetworkActivityIndicatorVisible());
        s.server.release();
        QTRY_VERIFY(!app->isNetworkActivityIndicatorVisible());
        QCOMPARE(o->successes, 1);
    }

    void theApplicationsResetSwitchesItOff()
    {
        auto *app = ui::Application::sharedApplication();
        ui::NetworkActivityIndicatorManager::sharedManager()->setEnabled(true);
        app->setNetworkActivityIndicatorVisible(true);
        // The flag is set by hand as well, so the reset has two things to undo: the manager's
        // switch and the visible flag.
        app->reset();
        QVERIFY(!ui::NetworkActivityIndicatorManager::sharedManager()->isEnabled());
        QVERIFY(!app->isNetworkActivityIndicatorVisible());
    }
};
ZELVARA_TEST(TestNetworkActivityIndicator)

namespace {

// The rectangle where two pictures differ (null when they are the same).
QRect difference(const QImage &a, const QImage &b)
{
    // Starts as a null rectangle and grows by one pixel at a time: differences at (80, 5) and (89,
    // 14) give a box of 10 by 10. The loops follow the size of the first picture, so the second
    // must be at least as large.
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestStatusBarSpinner : public QObject
{
    Q_OBJECT
private slots:
    // The bar's clock stands still: a minute turning over between two
    // pictures would show as a change beside the spinner's.
    void init()
    {
        uitest::resetKit();
        // Any fixed time would do; what matters is that the pictures compared in a test all show
        // the same one.
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 4), QTime(9, 41)));
    }
    void cleanup()
    {
        sys::Clock::reset();
        uitest::resetKit();
    }

    void drawnRightOfTheCarrierWhileTheFlagIsOn_data()
    {
        QTest::addColumn<bool>("light");
        QTest::newRow("dark content") << false;
        QTest::newRow("light content") << true;
    }

    void drawnRightOfTheCarrierWhileTheFlagIsOn()
    {
        QFETCH(bool, light);
        auto *app = ui::Application::sharedApplication();
        app->setStatusBarStyle(light ? ui::StatusBarStyle::LightContent : ui::StatusBarStyle::Default);
        ui::Window window;
        // A plain backdrop of the other shade, so the ink shows.
        auto *backdrop = new ui::View(&window);
        backdrop->setFrame(QRectF(0, 0, window.width(), 20));
        backdrop->setBackgroundColor(light ? Qt::black : Qt::white);
        // A new child view lies on top of its siblings; lowering it puts the backdrop beneath what
        // the window already holds, so it does not cover the bar.
        backdrop->lower();
        const QRect bar(0, 0, window.width(), 20);
        // The reference picture, taken while the flag is down. Style and backdrop must be in place
        // by now, or their change would count as part of the spinner.
        const QImage off = window.grab(bar).toImage();

        QSignalSpy changed(app, &ui::Application::networkActivityIndicatorVisibleChanged);
        app->setNetworkActivityIndicatorVisible(true);
        QCOMPARE(changed.size(), 1);
        const QImage on = window.grab(bar).toImage();
        zt::shoot(&window, light ? "status_bar_spinner_light" : "status_bar_spinner_dark");

        const QRect box = difference(off, on);
        QVERIFY(!box.isNull());
        // About ten points across, beside the carrier name, clear of the time.
        QVERIFY2(box.width() <= 12 && box.height() <= 12 && box.width() >= 7 && box.height() >= 7,
                 qPrintable(QString("spinner box %1x%2").arg(box.width()).arg(box.height())));
        // In a window 320 wide the box must lie right of x 70 and end before x 140, which is 20
        // short of the middle.
        QVERIFY2(box.left() > 70 && box.right() < window.width() / 2 - 20,
                 qPrintable(QString("spinner from x %1 to %2").arg(box.left()).arg(box.right())));
        // The bar is 20 high, so its middle is at 10. QRect rounds the centre down, and a box over
        // rows 5 to 14 gives 9, hence the tolerance of one.
        QVERIFY(qAbs(box.center().y() - 10) <= 1);
        // In the bar's ink: its strongest spokes come close to it.
        const QColor ink = light ? QColor(Qt::white) : QColor(Qt::black);
        // Lightness runs from 0 to 255. With black ink a pixel counts below 100, with white ink
        // above 155; three such pixels are enough, as fainter spokes do not count.
        int inked = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                inked += qAbs(on.pixelColor(x, y).lightness() - ink.lightness()) < 100;
        QVERIFY2(inked >= 3, qPrintable(QString::number(inked)));

        app->setNetworkActivityIndicatorVisible(false);
        QCOMPARE(changed.size(), 2);
        // Taking the flag down must restore the bar pixel for pixel, leaving nothing of the
        // spinner behind.
        QCOMPARE(window.grab(bar).toImage(), off);
    }
};
ZELVARA_TEST(TestStatusBarSpinner)

#include "tst_NetworkActivity.moc"
