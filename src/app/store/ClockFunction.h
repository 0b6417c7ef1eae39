// The local reminder table and the local notifications scheduled from it.
//
// The reminder settings of the user's tasks (TaskClock, in the user state)
// become rows of the table `localclocks` in "zelvara.sqlite3" (one row per
// reminder time and weekday), and the rows become local notifications: one-off
// reminders first, then daily, then weekly ones, at most 59 in all. The whole
// of it is rebuilt from scratch after every user-state refresh and whenever
// the user switches task reminders on or off.
#pragma once

#include "app/store/CDbManger.h"

#include <QString>

#include <memory>
#include <optional>

class UserState;

namespace sys {
enum class RepeatInterval;
}

class ClockFunction
{
public:
    ClockFunction() = delete;

    static inline const QString kDbName = QStringLiteral("zelvara.sqlite3");
    static const char *const kCreateTableSql;
    // Task reminders scheduled per rebuild, at most.
    static constexpr int kMaxTaskReminders = 59;

    // Creates the table when missing.
    static void initDatabase();
    // A new wrapper on "zelvara.sqlite3".
    static std::unique_ptr<CDbManger> connectDatabase();

    // The rebuild behind the base screen's `setClockWithUserState:`: empties
    // the table and fills it from the state's clocks, cancels every scheduled
    // local notification, schedules the period reminder "月经提醒" (women with
    // a stored last period) and, unless "Close_Clock" is stored, the task
    // reminders "任务提醒" from the table.
    static void rebuildWithUserState(const UserState &state);

    // Empties the reminder table (made first if this phone has none yet:
    // a logout before any reminder was built).
    static void clearTable();

    // Schedules the task reminders from the table: one-off rows, daily rows,
    // weekly rows from today to Sunday, then the weekly rows before today;
    // the plan's current day is the current user's.
    static void setLocalNotice();
    // Schedules the rows in order while the counter (the number of the next
    // task reminder, from 1) is at most 59; answers the counter after them.
    // A row without a readable fire date, and a one-off reminder whose time
    // has passed, is skipped without taking a number.
    static int setLocalNoticeCoreExpireNumRepeatInterval(const std::optional<CDbManger::Rows> &rows, int expireNum,
                                                         sys::RepeatInterval repeatInterval);

    // A leftover sample: inserts, renames and deletes a row, then empties the
    // table. Nothing calls it.
    static void addOrUpdateOrDelete();

private:
    // setLocalNotice() for the plan's current day `thisDay`.
    static void scheduleTaskReminders(int thisDay);
};
