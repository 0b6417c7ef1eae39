// Where a woman stands in her cycle, from the three cycle settings: the day
// of the cycle, the days left until the next period and one of four phases.
// The period reminder counts the same way (days past a whole cycle wrap,
// the day the cycle ends does not), so its date and the card agree.
#pragma once

#include <QColor>
#include <QDate>
#include <QString>

#include <optional>

struct MenstrualPhase
{
    enum class Kind { Period, Golden, Calm, Oedema };

    QDate lastDate;     // the first day of the latest (expected) period
    bool moved = false; // lastDate moved forward by whole cycles: store it
    int day = 0;        // day of the cycle, from 0
    int daysToNext = 0; // until the next period
    Kind kind = Kind::Period;
    int phaseDay = 1;    // day within the phase, from 1
    int phaseLength = 0; // the phase's length in days

    // From the stored texts ("yyyy-MM-dd", "28天", "5天") on `today`; none
    // when the last date is unreadable or the cycle is not a positive number
    // (the card then offers the settings again).
    static std::optional<MenstrualPhase> compute(const QString &lastDate, const QString &cycle, const QString &days,
                                                 const QDate &today);
    // From the settings; a wrapped last date is stored back.
    static std::optional<MenstrualPhase> fromSettings(const QDate &today);

    QString line() const;   // "您处于生理期(2/5天)"
    QString advice() const; // a line of advice for the phase
    QString image() const;  // the phase's picture
    QColor colour() const;  // of the phase line
    QColor background() const;
};
