// One day of a method's day-by-day preview: its number and its tasks.
#pragma once

#include "plans/DayTaskSingle.h"

#include "app/records/Property.h"

#include <QList>

class DayTask
{
public:
    static DayTask initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, day, setDay)                      // "Day": from 1, as the server numbers it
    ZELVARA_PROPERTY(QList<DayTaskSingle>, tasks, setTasks) // "Tasks", in order; empty when none
};
