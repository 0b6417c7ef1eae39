/*
 * Computes the day of the cycle from the last period's date, wraps it once whole cycles have
 * passed, and places it in one of four phases. fromSettings feeds compute with the stored texts
 * and writes a moved date back; the text, picture and colour methods then depend on `kind` and the
 * phase counts alone. The order of Kind is shared by the phase tables and the arrays of lines and
 * pictures, so they must change together.
 */
#include "plans/MenstrualPhase.h"

#include "app/store/SaveData.h"
#include "app/util/Function.h"

#include <algorithm>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Which phase day `p.day` of a cycle of C days with a period of D days is
// in: the phases take D, t, t + r and t days (t, r: the rest split in three).
void placeInPhase(MenstrualPhase &p, int cycle, int period)
{
    using Kind = MenstrualPhase::Kind;
    // The remainder goes to the third phase so that the four lengths add up to the cycle. For 28
    // and 5, t is 7 and r is 2: the phases start on days 0, 5, 12 and 21 and last 5, 7, 9 and 7
    // days.
    const int t = (cycle - period) / 3, r = (cycle - period) % 3;
    const int starts[] = {0, period, period + t, period + 2 * t + r};
    const int lengths[] = {period, t, t + r, t};
    // Searching from the last phase back skips phases of no length, which share their start with
    // the next one. In the 28-day example day 13 stops at start 12: day 2 of 9.
    int phase = 3;
    while (phase > 0 && p.day < starts[phase])
        --phase;
    p.kind = Kind(phase);
    p.phaseDay = p.day - starts[phase] + 1;
    p.phaseLength = lengths[phase];
}

} // namespace

std::optional<MenstrualPhase> MenstrualPhase::compute(const QString &lastDate, const QString &cycle,
                                                      const QString &days, const QDate &today)
{
    const QDate last = QDate::fromString(lastDate, kDateFormat);
    const int c = Function::intValue(cycle);
    // The cycle must be positive before it serves as the upper bound of the clamp and as the
    // divisor below.
    if (!last.isValid() || c <= 0)
        return std::nullopt;
    // A period longer than the cycle cannot be shown; it fills the cycle.
    const int d = std::clamp(Function::intValue(days), 0, c);

    MenstrualPhase p;
    p.lastDate = last;
    // A last date in the future counts as day 0, with a whole cycle still to go.
    p.day = int(std::max<qint64>(0, last.daysTo(today)));
    // With a 28-day cycle, day 30 becomes day 2 and the last date moves to two days ago. Day 28
    // itself stays, leaving 0 days to the next period.
    if (p.day > c) {
        p.day %= c;
        p.lastDate = today.addDays(-p.day);
        p.moved = true;
    }
    p.daysToNext = c - p.day;
    placeInPhase(p, c, d);
    return p;
}

std::optional<MenstrualPhase> MenstrualPhase::fromSettings(const QDate &today)
{
    std::optional<MenstrualPhase> p
        = compute(SaveData::stringValue(SaveData::kMcLastData), SaveData::stringValue(SaveData::kMcCycle),
                  SaveData::stringValue(SaveData::kMcDays), today);
    // Written only after a wrap, so an unmoved date leaves the setting untouched.
    if (p && p->moved)
        SaveData::setValueToSettingWithName(SaveData::kMcLastData, p->lastDate.toString(kDateFormat));
    return p;
}

QString MenstrualPhase::line() const
{
    static const char *const kLines[] = {"您处于生理期(%1/%2天)", "您处于减肥黄金期(%1/%2天)",
                                         "您处于减肥平淡期(%1/%2天)", "您处于减肥水肿期(%1/%2天)"};
    return QString::fromUtf8(kLines[int(kind)]).arg(phaseDay).arg(phaseLength);
}

QString MenstrualPhase::advice() const
{
    switch (kind) {
    case Kind::Period:
        return QStringLiteral("经期期间，建议停止所有运动。");
    case Kind::Golden:
        return QStringLiteral("减肥的黄金阶段，减肥能达到事半功倍的效果。");
    case Kind::Calm:
        return QStringLiteral("每月最为轻松的一段时间，不能太放纵自己哦！");
    case Kind::Oedema:
        break;
    }
    return QStringLiteral("水肿期体重可能会增加，请不用担心，使用一些排水消肿的方法吧！");
}

QString MenstrualPhase::image() const
{
    static const char *const kImages[] = {"mc_shengliqi", "mc_huangjin", "mc_yiban", "mc_shuizhong"};
    return QString::fromLatin1(kImages[int(kind)]);
}

QColor MenstrualPhase::colour() const
{
    switch (kind) {
    case Kind::Period:
        return Function::getColorForPeriod();
    case Kind::Golden:
        return Function::getColorForGolden();
    case Kind::Calm:
        return Function::getColorForCalm();
    case Kind::Oedema:
        break;
    }
    return Function::getColorForOedema();
}

QColor MenstrualPhase::background() const
{
    switch (kind) {
    case Kind::Period:
        return Function::getColorForPeriodBg();
    case Kind::Golden:
        return Function::getColorForGoldenBg();
    case Kind::Calm:
        return Function::getColorForCalmBg();
    case Kind::Oedema:
        break;
    }
    return Function::getColorForOedemaBg();
}
