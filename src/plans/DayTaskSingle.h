// One task of one day of a method's day-by-day preview.
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>
#include <QString>

class DayTaskSingle
{
public:
    static DayTaskSingle initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, taskId, setTaskId)       // "Id": the task in the catalogue
    ZELVARA_PROPERTY(QString, title, setTitle)     // "Title"
    ZELVARA_PROPERTY(QString, summary, setSummary) // "Summary"
    ZELVARA_PROPERTY(QString, image, setImage)     // "Image"
};
