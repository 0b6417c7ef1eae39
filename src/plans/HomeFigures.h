// The texts and decisions of the task home, computed from the user state and
// the home figures alone so they can be checked without a screen.
#pragma once

#include "plans/IndexInfo.h"

#include <QDate>
#include <QString>

#include <optional>

class UserFitnessWay;
class UserState;

namespace HomeFigures {

// A server date ("yyyy-MM-dd", or with a time after a blank or a "T") as a
// calendar day; invalid when unreadable.
QDate readDay(const QString &text);

// Where the user's plan stands on `today`.
enum class PlanStatus {
    None,           // no plan
    Running,        // up to and including its end day (or an unreadable end day)
    EndedFinished,  // past its end, completed: the home invites a new plan
    EndedUnfinished // past its end, not completed: the end screen takes over
};
PlanStatus planStatus(const UserState *state, const QDate &today);

// "最新体重 58.4 公斤"; the weight text starts at character 5.
QString weightLine(float weight);
// "您已坚持12天，瘦了1.5公斤" ("胖了" with the size of a gain).
QString keptLine(const UserState &state);

// The plan title "name-stage" split at "-"; without one both are the title.
struct PlanTitle
{
    QString name;
    QString stage;
};
PlanTitle splitTitle(const QString &title);
// "stage，第3天(共28天)，减了0.8公斤"; "明天开始" before the start.
QString stageLine(const UserFitnessWay &plan);

// "07:05": hours and minutes two digits each.
QString clockText(int hour, int minute);

// Which row the plan card shows under its stage line.
enum class TaskRow { Next, AllDone, Remaining };
TaskRow taskRow(const IndexInfo &info);
// The row's two lines; `started` is false while the plan begins tomorrow.
QString taskTips(const IndexInfo &info, bool started);
QString taskLine(const IndexInfo &info, bool started);
// The progress bar's text.
QString progressText(const IndexInfo &info, bool started);
// The share of today's tasks done, 0 to 1 (0 without tasks): the bar's fill.
float doneShare(const IndexInfo &info);

// Age from a birthday read as a server date; none when unreadable.
std::optional<int> age(const QString &birthday);
// Basal metabolism of the user; none without a readable birthday.
std::optional<int> bmr(const UserState &state);

// The deficit line: a log-in hint without a state or figures, "今日尚未记录"
// when nothing was eaten or burnt, else "今日亏空 N 大卡" with
// N = metabolism - food + sport (the number starts at character 5).
QString deficitLine(const UserState *state, const std::optional<IndexInfo> &info);
QString foodLine(const std::optional<IndexInfo> &info);
QString sportLine(const std::optional<IndexInfo> &info);
// "基础代谢：N大卡，燃脂心率：a-b次/分钟", or the log-in hint.
QString metabolismLine(const UserState *state, const std::optional<IndexInfo> &info);

} // namespace HomeFigures
