// One sport entry of a diary day: the sport, its minutes and its energy; it
// owns the requests that add, change and delete sport entries.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QString>

class SportItem
{
public:
    static SportItem initWithAttributes(const QJsonObject &attributes);

    // POST "/api/Mobile_CalRecordSport" {"SportId", "Time", "Datetime"}.
    static void postRecord(int sportId, int minutes, const QString &dateTime, QObject *context,
                           ApiRequest::ErrorBlock block);
    // PUT ".../Mobile_CalRecordSport?sportRecordItemId=&calRecordId=" {"Time"}.
    static void putRecord(int sportRecordItemId, int calRecordId, int minutes, QObject *context,
                          ApiRequest::ErrorBlock block);
    // DELETE the same path without parameters.
    static void deleteRecord(int sportRecordItemId, int calRecordId, QObject *context, ApiRequest::ErrorBlock block);
    static QString recordPath(int sportRecordItemId, int calRecordId);

    // "%ld大卡(%ld分钟)"
    QString amountText() const;

    ZELVARA_PROPERTY(int, sportId, setSportId)         // "SportId"
    ZELVARA_PROPERTY(int, time, setTime)               // "Time", minutes
    ZELVARA_PROPERTY(int, heat, setHeat)               // "Heat", kcal
    ZELVARA_PROPERTY(QString, title, setTitle)         // "Title"
    ZELVARA_PROPERTY(QString, unitTitle, setUnitTitle) // "UnitTitle"
    ZELVARA_PROPERTY(int, singleHeat, setSingleHeat)   // "SingleHeat"
    ZELVARA_PROPERTY(int, calRecordId, setCalRecordId) // "CalRecordId"
    ZELVARA_PROPERTY(int, thisId, setThisId)           // "Id"
};
