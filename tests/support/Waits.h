// The one deadline every test waits within: tests wait on a state (a reply
// arrived, a screen shows a text, a scroll came to rest), and the deadline
// only ends a test whose app really hangs, so it is generous enough that a
// slow or busy machine makes a run slower, never red.
//
// QtTest's QTRY_VERIFY, QTRY_VERIFY2 and QTRY_COMPARE give up after 5 s,
// which a loaded machine running the sanitizer build passes now and then:
// here they wait up to the shared deadline instead (and a failing one
// reports at once, without QtTest's extra wait to measure how late it was).
// A time-out a test names (the _WITH_TIMEOUT forms) is a floor, never a
// tighter deadline: work that a loaded machine brings late (a page parsed,
// a picture decoded, a server's reply) is still waited for. Every test file
// has them through TestRegistry.h.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>

namespace zt {

// 120 s, times ZELVARA_TEST_WAIT_SCALE when that is a number above 1 (a
// machine slower still, a run under valgrind).
inline int waitMs()
{
    static const int ms = [] {
        bool ok = false;
        const double scale = qEnvironmentVariable("ZELVARA_TEST_WAIT_SCALE").toDouble(&ok);
        return int(120000 * (ok && scale > 1 ? std::min(scale, 30.0) : 1.0));
    }();
    return ms;
}

// Whether `done` came true within `ms` (the shared deadline unless
// longer), the events handled meanwhile in a real event loop: it sleeps
// only when no event is due, so work another process hands this thread (a
// page's engine, a server's reply) is handled as it comes, never a sleep
// late as QTest::qWaitFor's passes would be. `done` is read every 5 ms.
template <class Predicate> bool waitFor(Predicate done, int ms = 0)
{
    const int deadlineMs = std::max(waitMs(), ms);
    QDeadlineTimer deadline(deadlineMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    bool came = false;
    const auto check = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (QTest::currentTestFailed() || deadline.hasExpired() || (came = bool(done())))
            loop.quit();
    };
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start();
    loop.exec();
    return came || bool(done());
}

} // namespace zt

// Waits in a real event loop (zt::waitFor) up to the shared deadline, or
// `atLeast` ms when that is longer; stops early once the test failed.
#define ZT_TRY_LOOP_AT_LEAST(expr, atLeast)                                                                            \
    {                                                                                                                  \
        ::zt::waitFor([&]() -> bool { return bool(expr); }, (atLeast));                                                \
    }
#define ZT_TRY_LOOP(expr) ZT_TRY_LOOP_AT_LEAST(expr, 0)

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr)                                                                                              \
    do {                                                                                                               \
        ZT_TRY_LOOP(expr)                                                                                              \
        QVERIFY(expr);                                                                                                 \
    } while (false)

#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression)                                                                          \
    do {                                                                                                               \
        ZT_TRY_LOOP(expr)                                                                                              \
        QVERIFY2(expr, messageExpression);                                                                             \
    } while (false)

#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected)                                                                                   \
    do {                                                                                                               \
        ZT_TRY_LOOP((expr) == (expected))                                                                              \
        QCOMPARE(expr, expected);                                                                                      \
    } while (false)

#undef QTRY_VERIFY_WITH_TIMEOUT
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                                        \
    do {                                                                                                               \
        ZT_TRY_LOOP_AT_LEAST(expr, timeout)                                                                            \
        QVERIFY(expr);                                                                                                 \
    } while (false)

#undef QTRY_VERIFY2_WITH_TIMEOUT
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, timeout)                                                    \
    do {                                                                                                               \
        ZT_TRY_LOOP_AT_LEAST(expr, timeout)                                                                            \
        QVERIFY2(expr, messageExpression);                                                                             \
    } while (false)

#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                                                             \
    do {                                                                                                               \
        ZT_TRY_LOOP_AT_LEAST((expr) == (expected), timeout)                                                            \
        QCOMPARE(expr, expected);                                                                                      \
    } while (false)
