#include "app/store/ClockFunction.h"

#include "app/util/DateHelper.h"
#include "app/util/Function.h"
#include "app/util/Json.h"
#include "app/store/SaveData.h"
#include "app/records/ClockTime.h"
#include "app/records/UserState.h"
#include "app/store/CurrentUser.h"
#include "platform/sys/Clock.h"
#include "platform/sys/LocalNotification.h"
#include "platform/ui/Application.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

const char *const ClockFunction::kCreateTableSql
    = "CREATE TABLE IF NOT EXISTS localclocks(id INTEGER PRIMARY KEY autoincrement,clockname TEXT,week INTEGER, "
      "ringtime TIME, startdatetime TEXT);";

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimestampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr qint64 kDay = 86400;
constexpr int kOneOffWeek = 99;

const QString kInsertRepeating
    = QStringLiteral("INSERT INTO localclocks (clockname,week,ringtime,startdatetime) values (?,?,time(?),'')");
const QString kInsertOneOff
    = QStringLiteral("INSERT INTO localclocks (clockname,week,ringtime,startdatetime) values (?,?,time(?),?)");
const QString kInsertHead = QStringLiteral("INSERT INTO localclocks (clockname,week,ringtime,startdatetime) values ");
// Rows per batched insert: 4 values each, far below SQLite's value limit.
constexpr int kRowsPerInsert = 250;

struct PendingRow
{
    QString clockname;
    int week = 0;
    QString ringtime;       // "HH:mm:00", before SQLite's time() reads it
    QVariant startdatetime; // "" for repeating rows; a one-off's text, or null when it has none
};

int weekNumber(const QString &name)
{
    static const QStringList names
        = {QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"), QStringLiteral("周四"),
           QStringLiteral("周五"), QStringLiteral("周六"), QStringLiteral("周日")};
    return int(names.indexOf(name)) + 1; // not a weekday name: 0, every day
}

// The clock's times in array order: {reminder text, "HH:mm:00"}. An element
// whose "Time" is not two parts around one ":" gives nothing.
QList<QPair<QString, QString>> clockTimes(const TaskClock &clock)
{
    QList<QPair<QString, QString>> times;
    const QJsonArray elements = clock.clockDetailsArray();
    for (const QJsonValue &element : elements) {
        const QJsonObject detail = Json::toObject(element);
        const QString text = Json::stringValue(detail, QStringLiteral("Time"));
        const QTime time = ClockTime::fromText(text);
        if (time.isValid()) {
            times.append({Json::stringValue(detail, QStringLiteral("Content")), time.toString(QStringLiteral("HH:mm:00"))});
            continue;
        }
        // Out of range ("25:00"): kept for SQLite's time() to judge, as before.
        QStringList parts = text.split(QLatin1Char(':'));
        if (parts.size() != 2)
            continue;
        for (QString &part : parts) {
            if (part.size() <= 1)
                part.prepend(QLatin1Char('0'));
        }
        times.append({Json::stringValue(detail, QStringLiteral("Content")),
                      parts.at(0) + QLatin1Char(':') + parts.at(1) + QStringLiteral(":00")});
    }
    return times;
}

void appendRows(const TaskClock &clock, QList<PendingRow> &rows)
{
    // A reminder the user switched off rings nowhere: the task screens show it
    // as having none, so it gets no rows (and so no notifications) at all.
    if (!clock.clockEnable())
        return;
    const bool hasWeeks = clock.hasClockWeeks() || !clock.clockWeeks().isEmpty();
    const bool hasStart = clock.hasClockStartDatetime() || !clock.clockStartDatetime().isEmpty();
    const QList<QPair<QString, QString>> times = clockTimes(clock);

    if (hasWeeks && clock.clockNumber() >= 1 && !hasStart) {
        // An empty weekday text splits into one unknown name and so rings daily.
        const QStringList days = clock.clockWeeks().split(QLatin1Char(','));
        QList<int> weeks;
        if (days.size() == 7) {
            weeks.append(0);
        } else {
            for (const QString &day : days)
                weeks.append(weekNumber(day));
        }
        for (int week : weeks) {
            for (const auto &[text, time] : times)
                rows.append({text, week, time, QString(QLatin1String(""))});
        }
        return;
    }

    const QVariant start = hasStart ? QVariant(clock.clockStartDatetime()) : QVariant();
    for (const auto &[text, time] : times)
        rows.append({text, kOneOffWeek, time, start});
}

void insertOneByOne(CDbManger &db, const QList<PendingRow> &rows, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to && db.transactionOpen(); ++i) {
        const PendingRow &row = rows.at(i);
        if (row.week == kOneOffWeek)
            db.updateTable(kInsertOneOff, {row.clockname, row.week, row.ringtime, row.startdatetime});
        else
            db.updateTable(kInsertRepeating, {row.clockname, row.week, row.ringtime});
    }
}

// The rows go in as few multi-row statements. A statement is all or
// nothing: when one fails, its rows are inserted one by one, so a bad row is
// reported on its own and the rows after it still go in. False when the
// rebuild's transaction has ended under it, so nothing more can be kept.
bool insertRows(CDbManger &db, const QList<PendingRow> &rows)
{
    for (qsizetype from = 0; from < rows.size(); from += kRowsPerInsert) {
        const qsizetype to = std::min<qsizetype>(rows.size(), from + kRowsPerInsert);
        QString sql = kInsertHead;
        QVariantList values;
        values.reserve((to - from) * 4);
        for (qsizetype i = from; i < to; ++i) {
            const PendingRow &row = rows.at(i);
            sql += i == from ? QStringLiteral("(?,?,time(?),?)") : QStringLiteral(",(?,?,time(?),?)");
            values << row.clockname << row.week << row.ringtime << row.startdatetime;
        }
        if (db.updateTable(sql, values))
            continue;
        if (!db.transactionOpen())
            return false;
        insertOneByOne(db, rows, from, to);
    }
    return db.transactionOpen();
}

void scheduleItem(const QString &action, const QString &body, const QDateTime &fireDate, sys::RepeatInterval interval)
{
    const QVariantMap item{{QStringLiteral("alertAction"), action}, {QStringLiteral("alertBody"), body}};
    Function::notificationWithItemDateAndRepeatInterval(item, fireDate, interval);
}

// "月经提醒" at 18:10 two days before the next expected period.
void setPeriodNotice(const UserState &state)
{
    if (state.userInfo().userBase().sex() != QStringLiteral("女") || !SaveData::hasValue(SaveData::kMcLastData))
        return;
    const QDateTime last = DateHelper::dateFromString(SaveData::stringValue(SaveData::kMcLastData), kDateFormat);
    const int cycle = Function::intValue(SaveData::stringValue(SaveData::kMcCycle));
    const QDateTime now = sys::Clock::now();
    const QDateTime today = DateHelper::dateFromString(DateHelper::stringWithFormat(now, kDateFormat), kDateFormat);

    int days = Function::getDayIntervalWithMinDate(last, today);
    // Only a day past a whole cycle wraps; on the day the cycle ends the
    // period is due, too late for a reminder.
    if (days > cycle && cycle > 0)
        days %= cycle;
    const int ahead = cycle - days - 2;
    if (ahead < 1)
        return;
    const QString day = DateHelper::stringWithFormat(now.addSecs(ahead * kDay), kDateFormat);
    const QDateTime fireDate = DateHelper::dateFromString(day + QStringLiteral(" 18:10:00"), kTimestampFormat);
    if (!fireDate.isValid())
        return;
    scheduleItem(QStringLiteral("月经提醒"), QStringLiteral("最近几天，你的大姨妈快要来了，请提前做好准备。"), fireDate,
                 sys::RepeatInterval::None);
}

// The plan's current day of the current user (0 without one), for
// scheduling that is not handed a state.
int currentThisDay()
{
    const std::shared_ptr<const UserState> state = CurrentUser::state();
    return state ? state->userFitnessWay().thisDay() : 0;
}

int scheduleRows(const std::optional<CDbManger::Rows> &rows, int expireNum, sys::RepeatInterval repeatInterval,
                 int thisDay)
{
    if (!rows)
        return expireNum;
    const QDateTime now = sys::Clock::now();
    const int today = Function::getWeek(now);
    const QDateTime todayDate = DateHelper::dateFromString(DateHelper::stringWithFormat(now, kDateFormat), kDateFormat);
    const QString startKey = QStringLiteral("startdatetime");

    int counter = expireNum;
    for (const CDbManger::Row &row : *rows) {
        // The counter only grows, so past the last number nothing more rings.
        if (counter > ClockFunction::kMaxTaskReminders)
            break;
        QString dateText;
        const bool repeating = row.contains(startKey) && row.value(startKey).toString().isEmpty();
        if (repeating) {
            qint64 offset = 0;
            if (repeatInterval == sys::RepeatInterval::Week) {
                const int week = row.value(QStringLiteral("week")).toInt();
                offset = week >= today ? week - today : week + 7 - today;
            }
            dateText = DateHelper::stringWithFormat(now.addSecs(offset * kDay), kDateFormat);
        } else {
            dateText = row.value(startKey).toString();
        }

        // Before the plan's first day nothing of it rings today.
        const QDateTime day = DateHelper::dateFromString(dateText, kDateFormat);
        if (thisDay < 1 && day.isValid() && day == todayDate) {
            if (repeatInterval == sys::RepeatInterval::Day)
                dateText = DateHelper::stringWithFormat(now.addSecs(kDay), kDateFormat);
            else if (repeatInterval == sys::RepeatInterval::Week)
                dateText = DateHelper::stringWithFormat(now.addSecs(7 * kDay), kDateFormat);
        }

        const QDateTime fireDate = DateHelper::dateFromString(
            dateText + QLatin1Char(' ') + row.value(QStringLiteral("ringtime")).toString(), kTimestampFormat);
        // Without a fire date the platform would ring at once.
        if (!fireDate.isValid())
            continue;
        // A one-off whose moment has passed would ring at once after every
        // refresh.
        if (repeatInterval == sys::RepeatInterval::None && fireDate < now)
            continue;
        scheduleItem(QStringLiteral("任务提醒"), row.value(QStringLiteral("clockname")).toString(), fireDate,
                     repeatInterval);
        ++counter;
    }
    return counter;
}

} // namespace

void ClockFunction::initDatabase()
{
    CDbManger db(kDbName);
    db.createTable(QString::fromUtf8(kCreateTableSql));
    db.closeDatabase();
}

std::unique_ptr<CDbManger> ClockFunction::connectDatabase()
{
    return std::make_unique<CDbManger>(kDbName);
}

void ClockFunction::clearTable()
{
    initDatabase();
    connectDatabase()->updateTable(QStringLiteral("delete from localclocks"));
}

void ClockFunction::rebuildWithUserState(const UserState &state)
{
    initDatabase();
    QList<PendingRow> rows;
    for (const TaskClock &clock : state.clocks())
        appendRows(clock, rows);
    // One transaction: a failure or a kill half way keeps the old table, never
    // an empty or half-filled one.
    const std::unique_ptr<CDbManger> db = connectDatabase();
    db->runInTransaction(
        [&db, &rows] { return db->updateTable(QStringLiteral("delete from localclocks")) && insertRows(*db, rows); });

    ui::Application::sharedApplication()->cancelAllLocalNotifications();
    setPeriodNotice(state);
    // Switched-off task reminders keep their rows, so switching them on again
    // needs no refresh; only the scheduling is left out.
    if (!SaveData::hasValue(SaveData::kCloseClock))
        scheduleTaskReminders(state.userFitnessWay().thisDay());
}

void ClockFunction::setLocalNotice()
{
    scheduleTaskReminders(currentThisDay());
}

void ClockFunction::scheduleTaskReminders(int thisDay)
{
    const std::unique_ptr<CDbManger> db = connectDatabase();
    const int today = Function::getWeek(sys::Clock::now());
    int counter = 1;
    counter = scheduleRows(db->querryTable(QStringLiteral("select * from localclocks where week = 99 "
                                                          "order by ringtime,id")),
                           counter, sys::RepeatInterval::None, thisDay);
    counter = scheduleRows(db->querryTable(QStringLiteral("select * from localclocks where week = 0 "
                                                          "order by ringtime,id")),
                           counter, sys::RepeatInterval::Day, thisDay);
    counter = scheduleRows(db->querryTable(QStringLiteral("select * from localclocks where week >= ? and week <= 7 "
                                                          "order by week,ringtime,id"),
                                           {today}),
                           counter, sys::RepeatInterval::Week, thisDay);
    scheduleRows(db->querryTable(QStringLiteral("select * from localclocks where week > 0 and week < ? "
                                                "order by week,ringtime,id"),
                                 {today}),
                 counter, sys::RepeatInterval::Week, thisDay);
    db->closeDatabase();
}

int ClockFunction::setLocalNoticeCoreExpireNumRepeatInterval(const std::optional<CDbManger::Rows> &rows, int expireNum,
                                                             sys::RepeatInterval repeatInterval)
{
    return scheduleRows(rows, expireNum, repeatInterval, currentThisDay());
}

void ClockFunction::addOrUpdateOrDelete()
{
    const std::unique_ptr<CDbManger> db = connectDatabase();
    const QString name = QStringLiteral("早起跑步");
    const QString time = QStringLiteral("08:30");
    db->updateTable(kInsertRepeating, {name, 0, time});
    db->updateTable(QStringLiteral("UPDATE localclocks SET clockname = ?, week = ?, ringtime = time(?) WHERE id = 1"),
                    {name, 0, time});
    db->updateTable(QStringLiteral("DELETE FROM localclocks WHERE id = 1"));
    db->updateTable(QStringLiteral("DELETE FROM localclocks"));
    db->closeDatabase();
}
