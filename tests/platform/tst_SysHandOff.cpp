// Work handed to another thread through Qt's queues, wrapped in
// sys::handedOff: what the work holds is seen whole where it runs, however
// Qt moves or copies it on the way. Under ThreadSanitizer (build-tsan/) a
// hand-off that says its order too late is a report, and the test fails.
#include "TestRegistry.h"
#include "platform/sys/HandOff.h"

#include <QFutureWatcher>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>
#include <numeric>
#include <vector>

class TestSysHandOff : public QObject
{
    Q_OBJECT

    // Made here, just before it is handed off: the first read of it is on
    // the other side.
    static std::vector<int> freshWork(int round)
    {
        std::vector<int> values(64);
        std::iota(values.begin(), values.end(), round);
        return values;
    }
    static long long sumOf(const std::vector<int> &values)
    {
        return std::accumulate(values.begin(), values.end(), 0LL);
    }

private slots:
    void workIsSeenWholeWhereItRuns_data()
    {
        QTest::addColumn<QString>("way");
        // QtConcurrent moves the work out of its task on the worker before
        // calling it; the pool and a queued call keep it where it was put.
        QTest::newRow("a concurrent run") << QStringLiteral("run");
        QTest::newRow("a thread pool's start") << QStringLiteral("pool");
        QTest::newRow("a queued call back from a worker") << QStringLiteral("queued");
        QTest::newRow("a future's end, heard here") << QStringLiteral("watcher");
    }
    void workIsSeenWholeWhereItRuns()
    {
        QFETCH(QString, way);
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        constexpr int kRounds = 50;
        std::atomic<long long> total{0};
        long long expected = 0;
        int heard = 0;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<int> values = freshWork(round);
            expected += sumOf(values);
            auto work = sys::handedOff([values = std::move(values), &total] { total += sumOf(values); });
            if (way == QLatin1String("run")) {
                QtConcurrent::run(&pool, std::move(work)).waitForFinished();
            } else if (way == QLatin1String("pool")) {
                pool.start(std::move(work));
            } else if (way == QLatin1String("queued")) {
                pool.start(sys::handedOff([this, round, &heard, &total] {
                    QMetaObject::invokeMethod(this, sys::handedOff([values = freshWork(round), &heard, &total] {
                                                  total += sumOf(values);
                                                  ++heard;
                                              }),
                                              Qt::QueuedConnection);
                }));
            } else {
                // As a body's block is made: filled there, taken here.
                auto made = std::make_shared<std::vector<int>>();
                auto *watcher = new QFutureWatcher<void>(this);
                connect(watcher, &QFutureWatcherBase::finished, this, sys::handedOff([watcher, made, &heard, &total] {
                            total += sumOf(*made);
                            ++heard;
                            watcher->deleteLater();
                        }));
                watcher->setFuture(
                    QtConcurrent::run(&pool, sys::handedOff([made, round] { *made = freshWork(round); })));
            }
        }
        pool.waitForDone();
        if (way == QLatin1String("queued") || way == QLatin1String("watcher"))
            QTRY_COMPARE(heard, kRounds);
        QCOMPARE(total.load(), expected);
    }
};

ZELVARA_TEST(TestSysHandOff)
#include "tst_SysHandOff.moc"
