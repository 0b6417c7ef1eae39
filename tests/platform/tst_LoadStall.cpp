// When a load has stopped moving on, and when its page does not answer,
// told from the page's answers to the view's looks and what its process is
// doing: a page still being read moves on, one standing still stalls, one
// that spends CPU time on a look it never answers does not answer (and is
// told again once it answers), a frozen process is waited for, and a page
// that neither answers nor works steadily still comes to an end.
#include "TestRegistry.h"

#include "platform/ui/LoadStall.h"

#include <QTest>

#include <functional>

namespace {

// A window of 600 ms: a look every 200 ms. The rows wait on looks taken,
// never on a time.
constexpr int kStallMs = 600;

enum class Answers { Growing, Same, Never };
enum class Work { Idle, Busy, Frozen, NowAndThen };

} // namespace

Q_DECLARE_METATYPE(Answers)
Q_DECLARE_METATYPE(Work)

class LoadStallTest : public QObject
{
    Q_OBJECT

private slots:
    void theLoadEndsOnlyWhenItStopsMovingOn_data()
    {
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<Work>("work");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a document that grows") << Answers::Growing << Work::Idle << "none";
        QTest::newRow("a page that stands still") << Answers::Same << Work::Idle << "stalled";
        QTest::newRow("a page still answering while busy") << Answers::Same << Work::Busy << "stalled";
        QTest::newRow("no answer, its process idle") << Answers::Never << Work::Idle << "stalled";
        QTest::newRow("no answer, its process busy") << Answers::Never << Work::Busy << "not answering";
        QTest::newRow("no answer, its process frozen") << Answers::Never << Work::Frozen << "none";
        QTest::newRow("no answer, its process busy now and then") << Answers::Never << Work::NowAndThen << "ends";
    }
    void theLoadEndsOnlyWhenItStopsMovingOn()
    {
        QFETCH(Answers, answers);
        QFETCH(Work, work);
        QFETCH(QString, expected);
        qint64 size = 100;
        qint64 cpu = 1000;
        int looks = 0;
        const auto look = [&](std::function<void(qint64)> answer) {
            ++looks;
            if (answers == Answers::Growing)
                size += 50;
            if (answers != Answers::Never)
                answer(size);
        };
        const auto doing = [&] {
            sys::ProcessWork now;
            const bool busy = work == Work::Busy || (work == Work::NowAndThen && looks % 2 == 0);
            if (busy)
                cpu += 3;
            now.cpuTicks = cpu;
            now.state = work == Work::Frozen ? 'T' : busy ? 'R' : 'S';
            return now;
        };
        int stalled = 0;
        int notAnswering = 0;
        QObject owner;
        ui::LoadStall stall(&owner, look, doing,
                            {[&] { ++stalled; }, [&] { ++notAnswering; }, [] {}});
        stall.setStallMs(kStallMs);
        stall.begin();
        if (expected == "none") {
            // Four windows' worth of looks, and nothing told.
            QTRY_VERIFY_WITH_TIMEOUT(stall.looks() >= 4 * ui::LoadStall::kLooksPerStall, 60000);
            QCOMPARE(stalled + notAnswering, 0);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(stalled + notAnswering > 0, 60000);
        QCOMPARE(stalled + notAnswering, 1);
        if (expected == "stalled")
            QCOMPARE(stalled, 1);
        if (expected == "not answering")
            QCOMPARE(notAnswering, 1);
    }

    // A page told as not answering is watched on after its load ended
    // (the view says so over it) until it answers again.
    void aPageThatAnswersAgainIsTold()
    {
        bool answering = false;
        qint64 cpu = 0;
        const auto look = [&](std::function<void(qint64)> answer) {
            if (answering)
                answer(10);
        };
        const auto doing = [&] {
            sys::ProcessWork now;
            now.cpuTicks = cpu += 5;
            now.state = 'R';
            return now;
        };
        int notAnswering = 0;
        int answered = 0;
        QObject owner;
        ui::LoadStall *stall = nullptr;
        stall = new ui::LoadStall(&owner, look, doing,
                                  {[] {},
                                   [&] {
                                       ++notAnswering;
                                       // As the view does: the load ends, the
                                       // page is watched on.
                                       stall->stop();
                                       stall->awaitAnswer();
                                   },
                                   [&] { ++answered; }});
        stall->setStallMs(kStallMs);
        stall->begin();
        QTRY_COMPARE_WITH_TIMEOUT(notAnswering, 1, 60000);
        QCOMPARE(answered, 0);
        answering = true;
        QTRY_COMPARE_WITH_TIMEOUT(answered, 1, 60000);
        QCOMPARE(notAnswering, 1);
    }
};

ZELVARA_TEST(LoadStallTest)
#include "tst_LoadStall.moc"
