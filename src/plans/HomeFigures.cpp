/*
 * Turns the user's stored state and the server's home figures into the home's texts, row choices
 * and bar fill. The functions keep no state of their own and take the day as an argument where it
 * matters, so equal input gives equal output. Dates pass through readDay, which feeds both the
 * plan status and the age; the age feeds the metabolism, and that feeds the deficit and metabolism
 * lines. A missing state, missing figures or an unreadable birthday yields a hint text instead of
 * a number.
 */
#include "plans/HomeFigures.h"

#include "app/records/UserState.h"
#include "app/util/Function.h"

#include <algorithm>
#include <cmath>

namespace HomeFigures {

namespace {

// What both diet lines say when their figures are not known.
const QString kBirthdayMissing = QStringLiteral("完善生日后可计算基础代谢和亏空");

QString twoDigits(int n)
{
    return n >= 10 ? QString::number(n) : QStringLiteral("0") + QString::number(n);
}

} // namespace

QDate readDay(const QString &text)
{
    // The helper's own formats come first. Failing those, the first ten characters are tried, so
    // "2024-05-01 whatever" still gives 1 May, and a shorter or malformed text gives an invalid
    // date.
    const QDateTime stamp = Function::dateWithJsonString(text);
    if (stamp.isValid())
        return stamp.date();
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

PlanStatus planStatus(const UserState *state, const QDate &today)
{
    // Plan id 0 stands for having no plan, so the fields of such a plan are not read.
    if (!state || state->userFitnessWay().userFitnessWayId() == 0)
        return PlanStatus::None;
    const UserFitnessWay &plan = state->userFitnessWay();
    const QDate end = readDay(plan.fitnessWayEndDatetime());
    // An end day that cannot be read never ends a plan.
    if (!end.isValid() || today <= end)
        return PlanStatus::Running;
    return plan.isComplete() ? PlanStatus::EndedFinished : PlanStatus::EndedUnfinished;
}

QString weightLine(float weight)
{
    // The float is widened because QString::number formats doubles; 'f' with 1 keeps one decimal,
    // so 58 reads 58.0.
    return QStringLiteral("最新体重 %1 公斤").arg(QString::number(double(weight), 'f', 1));
}

QString keptLine(const UserState &state)
{
    const UserInfo &info = state.userInfo();
    const QString days = Function::getDayIntervalWithDate(Function::dateWithJsonString(info.joinDatetime()));
    const float loss = info.userNewBodyParam().lossWeight();
    // The sign goes into the word and the number below loses it: -1.5 reads as a gain of 1.5. A
    // loss of exactly 0 counts as lost weight.
    const QString word = loss >= 0 ? QStringLiteral("瘦了") : QStringLiteral("胖了");
    return QStringLiteral("您已坚持%1天，%2%3公斤").arg(days, word, QString::number(std::fabs(double(loss)), 'f', 1));
}

PlanTitle splitTitle(const QString &title)
{
    const QStringList pieces = title.split(QLatin1Char('-'));
    // split returns at least one piece even for an empty title, so first() has something to
    // return. "A-B-C" gives name A and stage B, and C is dropped.
    return {pieces.first(), pieces.size() >= 2 ? pieces.at(1) : title};
}

QString stageLine(const UserFitnessWay &plan)
{
    // Day 0 means the plan has not begun yet.
    const QString day = plan.thisDay() != 0 ? QStringLiteral("第%1天").arg(plan.thisDay()) : QStringLiteral("明天开始");
    const double loss = plan.lossWeight();
    const QString weight = loss >= 0 ? QStringLiteral("减了%1公斤").arg(loss, 0, 'f', 1)
                                     : QStringLiteral("涨了%1公斤").arg(-loss, 0, 'f', 1);
    // The two-string arg fills %1 and %2 together; the later calls each fill the lowest marker
    // left, %3 and then %4, so their order matters.
    return QStringLiteral("%1，%2(共%3天)，%4")
        .arg(splitTitle(plan.fitnessWayTitle()).stage, day)
        .arg(plan.days())
        .arg(weight);
}

QString clockText(int hour, int minute)
{
    return twoDigits(hour) + QLatin1Char(':') + twoDigits(minute);
}

TaskRow taskRow(const IndexInfo &info)
{
    // A due task wins over the counts. Without one, equal counts mean all done, which includes a
    // day of 0 tasks out of 0.
    if (info.nextTask())
        return TaskRow::Next;
    return info.executedTaskCount() == info.allTaskCount() ? TaskRow::AllDone : TaskRow::Remaining;
}

QString taskTips(const IndexInfo &info, bool started)
{
    if (!started)
        return QStringLiteral("明日任务");
    return taskRow(info) == TaskRow::Next ? QStringLiteral("下一任务") : QStringLiteral("尚未完成");
}

QString taskLine(const IndexInfo &info, bool started)
{
    // The due task is named whether or not the plan has started; the counts serve only when there
    // is none. With 5 tasks and 2 done, a started plan reports 3 left, and one starting tomorrow
    // reports all 5.
    if (const std::optional<NextTask> &next = info.nextTask())
        return clockText(next->hour(), next->minute()) + QLatin1Char(' ') + next->title();
    if (started)
        return QStringLiteral("还有%1个任务未完成").arg(info.allTaskCount() - info.executedTaskCount());
    return QStringLiteral("共%1个任务，点击查看").arg(info.allTaskCount());
}

QString progressText(const IndexInfo &info, bool started)
{
    const int all = info.allTaskCount(), done = info.executedTaskCount();
    // Equal counts are tested before `started`, so 0 of 0 also takes this text.
    if (done == all)
        return QStringLiteral("今日任务已全部完成");
    if (started)
        return QStringLiteral("今日还有%1个任务未完成").arg(all - done);
    return QStringLiteral("明日共有%1个任务需完成").arg(all);
}

float doneShare(const IndexInfo &info)
{
    const int all = info.allTaskCount();
    // Keeps the division below away from zero.
    if (all <= 0)
        return 0;
    // Casting before dividing keeps the fraction: 3 of 4 gives 0.75, where integers would give 0.
    // The clamp holds a count such as 6 of 5 at a full bar.
    return std::clamp(float(info.executedTaskCount()) / float(all), 0.0f, 1.0f);
}

std::optional<int> age(const QString &birthday)
{
    const QDate day = readDay(birthday);
    if (!day.isValid())
        return std::nullopt;
    // The age helper is given a date with a time, so the day is passed as its first moment.
    return Function::getAgeWithBirthday(day.startOfDay());
}

std::optional<int> bmr(const UserState &state)
{
    // Without an age there is no result, so bmr is empty whenever age is.
    const std::optional<int> years = age(state.userInfo().birthday());
    if (!years)
        return std::nullopt;
    const UserNewBodyParam &body = state.userInfo().userNewBodyParam();
    return Function::getBmrWithAge(*years, state.userInfo().userBase().sex(), body.shengao(), body.weight());
}

QString deficitLine(const UserState *state, const std::optional<IndexInfo> &info)
{
    if (!state || !info)
        return QStringLiteral("登录后可记录饮食和运动情况");
    // The birthday is checked before the records: a user without one sees that hint even on a day
    // with nothing recorded.
    const std::optional<int> metabolism = bmr(*state);
    if (!metabolism)
        return kBirthdayMissing;
    if (info->foodHeat() == 0 && info->sportHeat() == 0)
        return QStringLiteral("今日尚未记录");
    // With a metabolism of 1400, 1200 eaten and 300 burnt this shows 500. Eating 2000 instead
    // gives -300, a surplus shown with its minus sign.
    return QStringLiteral("今日亏空 %1 大卡").arg(*metabolism - info->foodHeat() + info->sportHeat());
}

QString foodLine(const std::optional<IndexInfo> &info)
{
    // Figures not loaded and a total of 0 look alike here: both invite the user to record.
    if (info && info->foodHeat() != 0)
        return QStringLiteral("摄入%1大卡").arg(info->foodHeat());
    return QStringLiteral("去记录饮食 >");
}

QString sportLine(const std::optional<IndexInfo> &info)
{
    if (info && info->sportHeat() != 0)
        return QStringLiteral("消耗%1大卡").arg(info->sportHeat());
    return QStringLiteral("去记录运动 >");
}

QString metabolismLine(const UserState *state, const std::optional<IndexInfo> &info)
{
    if (!state || !info)
        return QStringLiteral("登录后会计算出你的基础代谢和燃脂心率情况");
    const std::optional<int> years = age(state->userInfo().birthday());
    const std::optional<int> metabolism = bmr(*state);
    // Both optionals are tested before they are dereferenced below.
    if (!years || !metabolism)
        return kBirthdayMissing;
    return QStringLiteral("基础代谢：%1大卡，燃脂心率：%2-%3次/分钟")
        .arg(*metabolism)
        .arg(Function::getXinlvSmallWithAge(*years))
        .arg(Function::getXinlvBigWithAge(*years));
}

} // namespace HomeFigures
