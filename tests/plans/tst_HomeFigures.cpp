/*
 * Checks the figures and sentences of a home page, its plan status and a menstrual cycle card
 * against a clock fixed at one morning. Records are either parsed from JSON, fetched through a
 * fake server, or built by the small helpers at the top, and then passed to HomeFigures for the
 * expected Chinese texts. The second class works through stored settings instead: a test writes
 * the last date and the two lengths, computes the phase, and looks at what is left in the
 * settings. Settings, clock, current user and scheduled notifications are shared by the tests, so
 * they are cleared or put back around their use.
 */
#include "FakeServer.h"
#include "FakeServices.h"
#include "TestRegistry.h"

#include "plans/HomeFigures.h"
#include "plans/IndexInfo.h"
#include "plans/MenstrualPhase.h"

#include "app/records/UserState.h"
#include "app/store/ClockFunction.h"
#include "app/store/CurrentUser.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"

#include "platform/sys/Clock.h"
#include "platform/sys/LocalNotification.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

// Needed at global scope so that QTest can carry an IndexInfo as a column value in
// taskRowTexts_data and QFETCH can read it back.
Q_DECLARE_METATYPE(IndexInfo)

namespace {

// Text that does not parse gives an empty object and no failure, so a typo in a literal shows up
// later as missing fields.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// The hour and minute count only when next is true. With next false the task is never set, and the
// rows below rely on that meaning "no next task". This differs from parsing an object without the
// NextTask key, which yields an empty task.
IndexInfo figures(int food, int sport, int all, int done, bool next, int hour = 7, int minute = 5)
{
    IndexInfo info;
    info.setFoodHeat(food);
    info.setSportHeat(sport);
    info.setAllTaskCount(all);
    info.setExecutedTaskCount(done);
    // The title is fixed, so the expected lines are the padded time plus this text, for example
    // "07:05 喝水" for hour 7 and minute 5.
    if (next) {
        NextTask task;
        task.setHour(hour);
        task.setMinute(minute);
        task.setTitle(QStringLiteral("喝水"));
        info.setNextTask(task);
    }
    return info;
}

// A woman born in 1990, 160 cm, 60 kg, with a plan.
UserState woman(const QString &birthday = QStringLiteral("1990-05-18T00:00:00"))
{
    return UserState::initWithAttributes(QJsonObject{
        {"UserInfo",
         QJsonObject{{"Birthday", birthday},
                     {"JoinDatetime", "2015-02-25T09:00:00"},
                     {"UserBase", QJsonObject{{"Sex", "女"}}},
                     {"NewBodyParam", QJsonObject{{"Weight", 60}, {"Shengao", 160}, {"LossWeight", -1.5}}}}},
        {"UserFitnessWay", QJsonObject{{"UserFitnessWayId", 7},
                                       {"FitnessWayTitle", "轻断食-第一阶段"},
                                       {"FitnessWayEndDatetime", "2015-03-04T00:00:00"},
                                       {"Days", 21},
                                       {"ThisDay", 3},
                                       {"LossWeight", -0.8}}}});
}

// The dates in woman() are chosen around this day: joining on 25 February lies seven days back,
// and the plan ends on this very day. Moving it changes the expected day counts, ages and plan
// states.
const QDateTime kNow(QDate(2015, 3, 4), QTime(9, 0));

} // namespace

// The home's figures: the record read from the server, the texts made from
// it and the user state, and where the plan stands.
class HomeFiguresTest : public QObject
{
    Q_OBJECT
private slots:
    // Calls such as keptLine take no date argument, so the clock has to be fixed for their texts
    // to be repeatable. QTest runs init before each data row but after the _data function, so rows
    // must not count on the fixed clock.
    void init() { sys::Clock::setNow(kNow); }
    void cleanup() { sys::Clock::reset(); }

    // An explicit null means there is no next task, while a missing key still gives a task with
    // hour 0 and an empty title. The "object" row also has its hour as text, "7", which must read
    // as the number 7.
    void nextTaskIsNoneOnlyForNull_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("hasNext");
        QTest::addColumn<int>("hour");
        QTest::newRow("null") << QByteArray(R"({"NextTask":null})") << false << 0;
        QTest::newRow("object") << QByteArray(R"({"NextTask":{"Hour":"7","Minute":5}})") << true << 7;
        QTest::newRow("missing: an empty task") << QByteArray(R"({})") << true << 0;
    }
    void nextTaskIsNoneOnlyForNull()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, hasNext);
        QFETCH(int, hour);
        const IndexInfo info = IndexInfo::initWithAttributes(QJsonDocument::fromJson(content).object());
        QCOMPARE(info.nextTask().has_value(), hasNext);
        // The optional may be read only when it holds a value; the null row stops here.
        if (hasNext) {
            QCOMPARE(info.nextTask()->hour(), hour);
            QCOMPARE(info.nextTask()->title(), QString(""));
        }
    }

    // Counts may arrive as JSON numbers or as strings holding digits, and both must give the same
    // integers. A null image reads as an empty string.
    void numbersReadAsTextToo()
    {
        const IndexInfo info = IndexInfo::initWithAttributes(
            json(R"({"FoodHeat":"6","SportHeat":0,"AllTaskCount":5,"ExecutedTaskCount":"2","Image":null})"));
        QCOMPARE(info.foodHeat(), 6);
        QCOMPARE(info.sportHeat(), 0);
        QCOMPARE(info.allTaskCount(), 5);
        QCOMPARE(info.executedTaskCount(), 2);
        QCOMPARE(info.image(), QString(""));
    }

    void getSendsTheTicketAndNoParameters()
    {
        auto server = zt::FakeServices::serve();
        // The ticket is taken from the settings and not passed in, so it must be stored before the
        // request is made. It is expected unchanged as the whole Authorization header.
        SaveData::setValueToSettingWithName(SaveData::kTicket, QStringLiteral("ticket-home"));
        server->json("GET", "/api/Mobile_Home",
                     QJsonObject{{"Result", true}, {"Content", json(R"({"FoodHeat":900})")}});
        QObject context;
        std::optional<IndexInfo> got;
        IndexInfo::getWithParameters({}, &context,
                                     [&](const std::optional<IndexInfo> &info, const net::Error &) { got = info; });
        // The reply comes through the event loop, which this macro keeps running until got is
        // filled or the wait times out. The callback writes to locals by reference, so the wait
        // has to end before the function returns.
        QTRY_VERIFY(got);
        QCOMPARE(got->foodHeat(), 900);
        const zt::RecordedRequest r = server->lastRequest();
        QCOMPARE(r.header("Authorization"), QByteArray("ticket-home"));
        QVERIFY(r.queryItems.isEmpty());
        // Settings outlast this function, so the ticket is taken out again and later tests start
        // without it.
        SaveData::removeValueFromSettingWithName(SaveData::kTicket);
    }

    // A reply with Result false must reach the callback as an empty optional, with the fields of
    // Content available in the error's userInfo.
    void refusalCarriesTheErrorType()
    {
        auto server = zt::FakeServices::serve();
        server->json(
            "GET", "/api/Mobile_Home",
            QJsonObject{{"Result", false}, {"Content", json(R"({"ErrorType":1,"ErrorMessage":"请重新登录"})")}});
        QObject context;
        bool called = false;
        IndexInfo::getWithParameters({}, &context, [&](const std::optional<IndexInfo> &info, const net::Error &error) {
            // Set before the checks because a failing QVERIFY or QCOMPARE returns from the lambda
            // alone. The wait below then still ends at once, and the failure is reported by the
            // check itself.
            called = true;
            QVERIFY(!info);
            QCOMPARE(error.userInfo.value("ErrorType").toInt(), 1);
        });
        QTRY_VERIFY(called);
    }

    // Ties the development server's sample reply to the parser: whoever edits that JSON must keep
    // a next task and leave at least one task undone. The record sits under "Content", as in a
    // real reply.
    void devserverFixtureHasANextTask()
    {
        QFile file(QStringLiteral(ZELVARA_TEST_DATA "/../../tools/devserver/fixtures/Mobile_Home.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const IndexInfo info = IndexInfo::initWithAttributes(
            QJsonDocument::fromJson(file.readAll()).object().value("Content").toObject());
        QVERIFY(info.nextTask());
        QVERIFY(info.allTaskCount() > info.executedTaskCount());
    }

    // A next task wins over the counts: with 5 of 5 done and a task at 12:30 the row is still
    // Next, while the progress text says all is done. Without one, equal counts give AllDone and 4
    // against 1 gives Remaining with 3 left. When the plan has not started, the texts speak of
    // tomorrow and give the full count, 6.
    void taskRowTexts_data()
    {
        QTest::addColumn<IndexInfo>("info");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("tips");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("progress");
        using R = HomeFigures::TaskRow;
        QTest::newRow("next at 7:05") << figures(0, 0, 5, 2, true) << true << int(R::Next) << "下一任务"
                                      << "07:05 喝水"
                                      << "今日还有3个任务未完成";
        QTest::newRow("next at 12:30, all done")
            << figures(0, 0, 5, 5, true, 12, 30) << true << int(R::Next) << "下一任务"
            << "12:30 喝水"
            << "今日任务已全部完成";
        QTest::newRow("all done") << figures(0, 0, 4, 4, false) << true << int(R::AllDone) << "尚未完成"
                                  << "还有0个任务未完成"
                                  << "今日任务已全部完成";
        QTest::newRow("remaining") << figures(0, 0, 4, 1, false) << true << int(R::Remaining) << "尚未完成"
                                   << "还有3个任务未完成"
                                   << "今日还有3个任务未完成";
        QTest::newRow("tomorrow") << figures(0, 0, 6, 0, false) << false << int(R::Remaining) << "明日任务"
                                  << "共6个任务，点击查看"
                                  << "明日共有6个任务需完成";
    }
    void taskRowTexts()
    {
        QFETCH(IndexInfo, info);
        QFETCH(bool, started);
        QFETCH(int, row);
        QFETCH(QString, tips);
        QFETCH(QString, line);
        QFETCH(QString, progress);
        QCOMPARE(int(HomeFigures::taskRow(info)), row);
        // For AllDone the tips and line are not compared, so those two columns in its row are mere
        // fillers.
        if (row != int(HomeFigures::TaskRow::AllDone)) {
            QCOMPARE(HomeFigures::taskTips(info, started), tips);
            QCOMPARE(HomeFigures::taskLine(info, started), line);
        }
        QCOMPARE(HomeFigures::progressText(info, started), progress);
    }

    // The share is done divided by all, so 1 of 4 gives 0.25. No tasks must give 0 and not a
    // division by zero, and results outside the range are clamped: 5 of 3 becomes 1, and -1 of 3
    // becomes 0.
    void doneShareFillsTheBar_data()
    {
        QTest::addColumn<int>("all");
        QTest::addColumn<int>("done");
        QTest::addColumn<float>("share");
        QTest::newRow("none done") << 4 << 0 << 0.0f;
        QTest::newRow("one of four") << 4 << 1 << 0.25f;
        QTest::newRow("all done") << 4 << 4 << 1.0f;
        QTest::newRow("no tasks") << 0 << 0 << 0.0f;
        // Counts that disagree never draw past the bar's ends.
        QTest::newRow("more done than there are") << 3 << 5 << 1.0f;
        QTest::newRow("a negative count") << 3 << -1 << 0.0f;
    }
    void doneShareFillsTheBar()
    {
        QFETCH(int, all);
        QFETCH(int, done);
        QFETCH(float, share);
        QCOMPARE(HomeFigures::doneShare(figures(0, 0, all, done, false)), share);
    }

    void weightAndPlanLines()
    {
        const UserState state = woman();
        QCOMPARE(HomeFigures::weightLine(58.6f), QString("最新体重 58.6 公斤"));
        // Joined a week ago (the joining day is day 1); a gain has no minus sign.
        QCOMPARE(HomeFigures::keptLine(state), QString("您已坚持8天，胖了1.5公斤"));
        // The title "轻断食-第一阶段" is split at the dash and the stage part is shown. A negative
        // LossWeight is a gain, so -0.8 reads as "涨了0.8公斤".
        QCOMPARE(HomeFigures::stageLine(state.userFitnessWay()), QString("第一阶段，第3天(共21天)，涨了0.8公斤"));

        // A copy to edit. A title without a dash is shown whole, day 0 reads as starting tomorrow,
        // and a change of exactly zero takes the wording for a loss.
        UserFitnessWay plan = state.userFitnessWay();
        plan.setFitnessWayTitle(QStringLiteral("轻断食"));
        plan.setThisDay(0);
        plan.setLossWeight(0);
        QCOMPARE(HomeFigures::splitTitle(plan.fitnessWayTitle()).name, QString("轻断食"));
        QCOMPARE(HomeFigures::stageLine(plan), QString("轻断食，明天开始(共21天)，减了0.0公斤"));
    }

    // The deficit is the basal rate minus food plus sport, so 1500 eaten and 300 burnt give bmr -
    // 1200. Sport alone is enough to count as recorded; both at zero give the "nothing recorded"
    // text. The birthday is accepted with a T, with a space, or as a plain day.
    void dietLines_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<int>("food");
        QTest::addColumn<int>("sport");
        QTest::addColumn<QString>("deficit");
        // Age 25 is the plain year difference, 2015 - 1990, although the birthday on 18 May has
        // not yet come on the fixed day. Counting completed years would give 24.
        const int bmr = Function::getBmrWithAge(25, "女", 160, 60);
        QTest::newRow("nothing recorded") << "1990-05-18T00:00:00" << 0 << 0 << "今日尚未记录";
        QTest::newRow("sport only") << "1990-05-18T00:00:00" << 0 << 200 << QString("今日亏空 %1 大卡").arg(bmr + 200);
        QTest::newRow("both") << "1990-05-18 00:00:00" << 1500 << 300
                              << QString("今日亏空 %1 大卡").arg(bmr - 1500 + 300);
        QTest::newRow("plain day") << "1990-05-18" << 1500 << 300 << QString("今日亏空 %1 大卡").arg(bmr - 1200);
        QTest::newRow("unreadable birthday") << "" << 1500 << 300 << "完善生日后可计算基础代谢和亏空";
    }
    void dietLines()
    {
        QFETCH(QString, birthday);
        QFETCH(int, food);
        QFETCH(int, sport);
        QFETCH(QString, deficit);
        const UserState state = woman(birthday);
        const std::optional<IndexInfo> info = figures(food, sport, 0, 0, false);
        QCOMPARE(HomeFigures::deficitLine(&state, info), deficit);
        // The expected line is built for age 25, which the row without a birthday does not have.
        if (!birthday.isEmpty())
            QCOMPARE(HomeFigures::metabolismLine(&state, info), QString("基础代谢：%1大卡，燃脂心率：%2-%3次/分钟")
                                                                    .arg(Function::getBmrWithAge(25, "女", 160, 60))
                                                                    .arg(Function::getXinlvSmallWithAge(25))
                                                                    .arg(Function::getXinlvBigWithAge(25)));
    }

    // A null state stands for a visitor who is not logged in and gets an invitation to log in. The
    // food and sport lines need no state: a missing record or a zero figure gives the prompt to
    // record, even when the other figure is set, as with food 1 and sport 0.
    void dietLinesWithoutLogIn()
    {
        QCOMPARE(HomeFigures::deficitLine(nullptr, std::nullopt), QString("登录后可记录饮食和运动情况"));
        QCOMPARE(HomeFigures::metabolismLine(nullptr, std::nullopt),
                 QString("登录后会计算出你的基础代谢和燃脂心率情况"));
        QCOMPARE(HomeFigures::foodLine(std::nullopt), QString("去记录饮食 >"));
        QCOMPARE(HomeFigures::sportLine(figures(1, 0, 0, 0, false)), QString("去记录运动 >"));
        QCOMPARE(HomeFigures::foodLine(figures(1260, 0, 0, 0, false)), QString("摄入1260大卡"));
    }

    // The end day itself still belongs to the plan, so ending on 4 March is Running on 4 March and
    // ended on the 5th. Once past, the complete flag decides between the two ended states. An end
    // that cannot be read leaves the plan running.
    void planStatusOnItsEndDay_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("status");
        using S = HomeFigures::PlanStatus;
        QTest::newRow("ends today") << "2015-03-04T00:00:00" << false << int(S::Running);
        QTest::newRow("ended yesterday") << "2015-03-03T00:00:00" << false << int(S::EndedUnfinished);
        QTest::newRow("ended, finished") << "2015-03-03" << true << int(S::EndedFinished);
        QTest::newRow("unreadable end") << "soon" << false << int(S::Running);
    }
    void planStatusOnItsEndDay()
    {
        QFETCH(QString, end);
        QFETCH(bool, complete);
        QFETCH(int, status);
        // The plan is edited as a copy, so it has to be set back into the state before planStatus
        // can see a change.
        UserState state = woman();
        UserFitnessWay plan = state.userFitnessWay();
        plan.setFitnessWayEndDatetime(end);
        plan.setIsComplete(complete);
        state.setUserFitnessWay(plan);
        QCOMPARE(int(HomeFigures::planStatus(&state, kNow.date())), status);
        // A plan id of 0 means no plan, whatever its dates say, and a null state gives the same
        // answer.
        plan.setUserFitnessWayId(0);
        state.setUserFitnessWay(plan);
        QCOMPARE(HomeFigures::planStatus(&state, kNow.date()), HomeFigures::PlanStatus::None);
        QCOMPARE(HomeFigures::planStatus(nullptr, kNow.date()), HomeFigures::PlanStatus::None);
    }
};

// The cycle card's phase, and its agreement with the period reminder.
class MenstrualPhaseTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        sys::Clock::setNow(kNow);
        // Settings survive from one row to the next, and fromSettings may rewrite the last date,
        // so the three values are cleared before each row.
        for (const QString &key : {SaveData::kMcLastData, SaveData::kMcCycle, SaveData::kMcDays})
            SaveData::removeValueFromSettingWithName(key);
    }
    void cleanup() { sys::Clock::reset(); }

    // The day of the cycle is daysAgo + 1. With 28 and 5, days 1 to 5 are the period, the next 7
    // golden, the last 7 oedema, and calm takes the remaining 28 - 5 - 7 - 7 = 9. Wrapping starts
    // only after more than a full cycle: 28 days ago stays as day 8 of 7, while 29 becomes 1 day
    // ago, hence day 2 with 27 to go. At 60 days, two cycles come off and 4 remain. A last date in
    // the future counts as day 1.
    void phases_data()
    {
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("daysAgo"); // of the stored last date
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("toNext");
        QTest::addColumn<int>("movedTo"); // days ago the stored date now says; -1: unchanged
        QTest::newRow("first day") << 28 << 5 << 0 << "您处于生理期(1/5天)" << 28 << -1;
        QTest::newRow("last period day") << 28 << 5 << 4 << "您处于生理期(5/5天)" << 24 << -1;
        QTest::newRow("golden starts") << 28 << 5 << 5 << "您处于减肥黄金期(1/7天)" << 23 << -1;
        QTest::newRow("golden ends") << 28 << 5 << 11 << "您处于减肥黄金期(7/7天)" << 17 << -1;
        QTest::newRow("calm takes the rest") << 28 << 5 << 12 << "您处于减肥平淡期(1/9天)" << 16 << -1;
        QTest::newRow("calm ends") << 28 << 5 << 20 << "您处于减肥平淡期(9/9天)" << 8 << -1;
        QTest::newRow("oedema") << 28 << 5 << 21 << "您处于减肥水肿期(1/7天)" << 7 << -1;
        QTest::newRow("cycle day: no wrap") << 28 << 5 << 28 << "您处于减肥水肿期(8/7天)" << 0 << -1;
        QTest::newRow("a day past: wraps") << 28 << 5 << 29 << "您处于生理期(2/5天)" << 27 << 1;
        QTest::newRow("two cycles past") << 28 << 5 << 60 << "您处于生理期(5/5天)" << 24 << 4;
        QTest::newRow("period fills the cycle") << 15 << 15 << 14 << "您处于生理期(15/15天)" << 1 << -1;
        QTest::newRow("and the day after") << 15 << 15 << 15 << "您处于减肥水肿期(1/0天)" << 0 << -1;
        QTest::newRow("last date ahead") << 28 << 5 << -3 << "您处于生理期(1/5天)" << 28 << -1;
    }
    void phases()
    {
        QFETCH(int, cycle);
        QFETCH(int, period);
        QFETCH(int, daysAgo);
        QFETCH(QString, line);
        QFETCH(int, toNext);
        QFETCH(int, movedTo);
        const QDate today = kNow.date();
        const QString last = today.addDays(-daysAgo).toString("yyyy-MM-dd");
        SaveData::setValueToSettingWithName(SaveData::kMcLastData, last);
        // The lengths are stored as text with the unit attached, as in "28天", so this also covers
        // reading the number out of it.
        SaveData::setValueToSettingWithName(SaveData::kMcCycle, QString("%1天").arg(cycle));
        SaveData::setValueToSettingWithName(SaveData::kMcDays, QString("%1天").arg(period));

        const std::optional<MenstrualPhase> p = MenstrualPhase::fromSettings(today);
        QVERIFY(p);
        QCOMPARE(p->line(), line);
        QCOMPARE(p->daysToNext, toNext);
        // After a wrap the moved date must be both in the result and written back to the settings;
        // otherwise the stored text stays as it was.
        const QString stored = movedTo < 0 ? last : today.addDays(-movedTo).toString("yyyy-MM-dd");
        QCOMPARE(SaveData::stringValue(SaveData::kMcLastData), stored);
        QCOMPARE(p->lastDate.toString("yyyy-MM-dd"), stored);
    }

    // The cycle length is what whole cycles are taken off by, so zero, negative or missing lengths
    // give no phase at all. A last date that cannot be read does the same.
    void noPositiveCycleGivesNoPhase_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("cycle");
        QTest::newRow("cycle 0") << "2015-02-01"
                                 << "0天";
        QTest::newRow("negative cycle") << "2015-02-01"
                                        << "-28天";
        QTest::newRow("cycle missing") << "2015-02-01"
                                       << "";
        QTest::newRow("unreadable date") << "昨天"
                                         << "28天";
    }
    void noPositiveCycleGivesNoPhase()
    {
        QFETCH(QString, last);
        QFETCH(QString, cycle);
        QVERIFY(!MenstrualPhase::compute(last, cycle, "5天", kNow.date()));
    }

    // The reminder rings two days before the period the card counts down to.
    void agreesWithThePeriodReminder_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::newRow("mid cycle") << 10;
        QTest::newRow("wrapped") << 40;
        QTest::newRow("far back") << 200;
    }
    void agreesWithThePeriodReminder()
    {
        QFETCH(int, daysAgo);
        const QDate today = kNow.date();
        SaveData::setValueToSettingWithName(SaveData::kMcLastData, today.addDays(-daysAgo).toString("yyyy-MM-dd"));
        SaveData::setValueToSettingWithName(SaveData::kMcCycle, QStringLiteral("28天"));
        SaveData::setValueToSettingWithName(SaveData::kMcDays, QStringLiteral("5天"));
        // Reminders scheduled earlier would match the search below, so they go before the rebuild.
        sys::NotificationCenter::instance()->cancelAll();
        CurrentUser::setStateContent(QJsonObject{{"UserInfo", QJsonObject{{"UserBase", QJsonObject{{"Sex", "女"}}}}}});
        ClockFunction::rebuildWithUserState(*CurrentUser::state());
        // The last date is read again after the rebuild, so card and reminder are compared on
        // whatever the settings then hold.
        const std::optional<MenstrualPhase> p
            = MenstrualPhase::compute(SaveData::stringValue(SaveData::kMcLastData), "28天", "5天", today);
        QVERIFY(p);
        // Stays an invalid date if no period reminder was scheduled, which makes the comparison
        // below fail instead of passing unnoticed.
        QDate rings;
        for (const sys::LocalNotification &n : sys::NotificationCenter::instance()->scheduled())
            if (n.alertAction == QStringLiteral("月经提醒"))
                rings = n.fireDate.date();
        QCOMPARE(rings, today.addDays(p->daysToNext - 2));
        // Removing the stored state and reloading keeps this test's user from staying current for
        // later tests.
        SaveData::removeValueFromSettingWithName(SaveData::kUserState);
        CurrentUser::reload();
    }
};

// The moc include has to follow both classes, because they are declared with Q_OBJECT in this
// source file and the generated code needs their full definitions.
ZELVARA_TEST(HomeFiguresTest)
ZELVARA_TEST(MenstrualPhaseTest)
#include "tst_HomeFigures.moc"
