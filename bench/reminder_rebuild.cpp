// Rebuilding the reminders from a stored user state with 60 clocks (one-off,
// daily and weekly ones, several times each): parse the stored text, rebuild
// the table through SQLite, schedule the 59 task reminders and the period
// reminder. Prints the median time of one rebuild over many runs.
#include "BenchSupport.h"

#include "app/store/ClockFunction.h"
#include "app/store/CurrentUser.h"
#include "app/store/SaveData.h"
#include "app/records/UserState.h"
#include "platform/sys/Clock.h"
#include "platform/sys/LocalNotification.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Builds the ClockDetails value: the array is serialised to a compact JSON string, not nested as
// an array, so whoever reads a clock has to parse this text a second time after the state itself.
QString details(const QStringList &times)
{
    QJsonArray array;
    for (const QString &time : times)
        array.append(QJsonObject{{"Time", time}, {"Title", "提醒"}, {"Content", "该做今天的任务了 " + time}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Each of the 20 passes adds one clock of each kind, 60 in all, and each carries two times, which
// gives 120 times. The kinds differ in ClockWeeks and StartDatetime: a one-off clock has a date
// and null weeks, a repeating one has weekdays and a null date.
QJsonObject userStateContent()
{
    QJsonArray clocks;
    const QStringList weekdays{"周一,周三,周五", "周二,周四,周六", "周日,周三,周六"};
    for (int i = 0; i < 20; ++i) {
        // Hours and minutes are not padded: i = 0 gives "7:0" and i = 13 gives "8:39". The first
        // hour stays within 7 to 18 and the second within 19 to 22, so a clock's two times never
        // coincide.
        const QStringList times{QStringLiteral("%1:%2").arg(7 + i % 12).arg(i * 3 % 60),
                                QStringLiteral("%1:30").arg(19 + i % 4)};
        // ClockNumber matches the two entries in times; change both together.
        clocks.append(QJsonObject{{"ClockEnable", true},
                                  {"ClockNumber", 2},
                                  {"ClockWeeks", QJsonValue::Null},
                                  {"ClockDetails", details(times)},
                                  {"StartDatetime", QStringLiteral("2015-03-%1").arg(10 + i)}});
        clocks.append(QJsonObject{{"ClockEnable", true},
                                  {"ClockNumber", 2},
                                  {"ClockWeeks", "周日,周一,周二,周三,周四,周五,周六"},
                                  {"ClockDetails", details(times)},
                                  {"StartDatetime", QJsonValue::Null}});
        clocks.append(QJsonObject{{"ClockEnable", true},
                                  {"ClockNumber", 2},
                                  {"ClockWeeks", weekdays.at(i % 3)},
                                  {"ClockDetails", details(times)},
                                  {"StartDatetime", QJsonValue::Null}});
    }
    return {{"UserInfo", QJsonObject{{"Id", 1}, {"UserBase", QJsonObject{{"Sex", "女"}, {"Username", "小美"}}}}},
            {"UserFitnessWay", QJsonObject{{"ThisDay", 5}, {"Days", 28}, {"FitnessWayTitle", "轻断食"}}},
            {"Clocks", clocks}};
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    const auto home = bench::prepareProcess();
    if (!home->isValid())
        return 2;
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Zelvara");
    QApplication::setApplicationName("ZelvaraBench");

    // A fixed now, a Wednesday morning, keeps the schedule the same whatever day the bench runs.
    sys::Clock::setNow(QDateTime(QDate(2015, 3, 4), QTime(7, 0)));
    // 28 days on from this date is 12 March, eight days after the set clock.
    SaveData::setValueToSettingWithName(SaveData::kMcLastData, "2015-02-12");
    SaveData::setValueToSettingWithName(SaveData::kMcCycle, "28天");
    CurrentUser::setStateContent(userStateContent());

    // Reading the state sits inside the timed part, so its cost counts with the rebuild's. The
    // first 10 passes are run but not recorded; a smoke run has no warm-up and a single sample.
    auto measure = [smoke](const char *label) {
        const int warmUp = smoke ? 0 : 10, runs = smoke ? 1 : 300;
        std::vector<double> ms;
        ms.reserve(runs);
        for (int i = 0; i < warmUp + runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            const std::shared_ptr<const UserState> state = CurrentUser::state();
            ClockFunction::rebuildWithUserState(*state);
            const double elapsed = timer.nsecsElapsed() / 1e6;
            if (i >= warmUp)
                ms.push_back(elapsed);
        }
        std::sort(ms.begin(), ms.end());
        // Sorted, 300 samples give the median at index 150 and the 90th percentile at 270; with
        // one sample every index is 0.
        std::printf("%s: median %.3f ms, min %.3f ms, 90th percentile %.3f ms over %d runs (target: under 5 ms)\n",
                    label, ms[ms.size() / 2], ms.front(), ms[ms.size() * 9 / 10], runs);
    };

    // A query without a result also counts as 0 rows.
    const auto rowsOf = [] {
        const auto rows = ClockFunction::connectDatabase()->querryTable("select id from localclocks");
        return rows ? int(rows->size()) : 0;
    };
    // An untimed rebuild first, so that the counts printed next have a filled table and schedule
    // to read.
    ClockFunction::rebuildWithUserState(*CurrentUser::state());
    std::printf("reminder rebuild: 60 clocks, %d rows, %d notifications scheduled\n", rowsOf(),
                int(sys::NotificationCenter::instance()->scheduled().size()));

    const bool tzSet = qEnvironmentVariableIsSet("TZ");
    measure(tzSet ? "TZ as given" : "TZ not set");
    if (!tzSet) {
        // Without TZ the C library looks at /etc/localtime again on every
        // local-time conversion; with it, only once.
        qputenv("TZ", ":/etc/localtime");
        // Takes up the new TZ here, before the second series is timed.
        tzset();
        measure("TZ=:/etc/localtime");
    }
    bench::printPeakMemory("reminder_rebuild");
    return 0;
}
