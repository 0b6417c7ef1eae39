// The reminder settings of one task of the plan (items of "Clocks" in the
// user state, and "Clock" inside a task).
#pragma once

#include "app/records/Property.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class TaskClock
{
public:
    static TaskClock initWithAttributes(const QJsonObject &attributes);

    // The times of "ClockDetails" as an array, read alike by every screen and
    // the reminder table: [] when the text is missing, unreadable or no array.
    QJsonArray clockDetailsArray() const;
    static QJsonArray detailsArrayFromText(const QString &text);

    ZELVARA_PROPERTY(bool, clockEnable, setClockEnable) // "ClockEnable": switched on
    ZELVARA_PROPERTY(int, clockNumber, setClockNumber)  // "ClockNumber": times per day
    // "ClockWeeks": weekday names "周日".."周六" joined by "," (all seven:
    // every day; empty: none).
    ZELVARA_PROPERTY(QString, clockWeeks, setClockWeeks)
    // "ClockDetails": JSON text of [{"Time": "H:mm", "Title", "Content"}, ...].
    ZELVARA_PROPERTY(QString, clockDetails, setClockDetails)
    // "StartDatetime": date of a one-off reminder; empty for repeating ones.
    ZELVARA_PROPERTY(QString, clockStartDatetime, setClockStartDatetime)

    // Whether the reply gave a weekday text at all (an empty text counts):
    // the reminder table treats an empty weekday text as "every day" but a
    // missing or null one as "not repeating".
    ZELVARA_PROPERTY(bool, hasClockWeeks, setHasClockWeeks)
    // Whether the reply gave a start date text (an empty text counts).
    ZELVARA_PROPERTY(bool, hasClockStartDatetime, setHasClockStartDatetime)
};
