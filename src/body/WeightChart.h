// One dated value point: an item of the weight history and of every body
// chart (kg for weights, cm for girths, kcal for the diary's charts), and the
// owner of the day-weight requests of the body-parameter endpoint.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class WeightChart
{
public:
    // The range a saved weight keeps, the weight ruler's own (kg).
    static constexpr float kMinWeight = 30.0f;
    static constexpr float kMaxWeight = 200.0f;

    static WeightChart initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_Weight" {"page": page} (from 1; the server sizes pages):
    // the items of "Weight" whose day can be read, in reply order. Refused:
    // no list; transport failure: an empty list, each with the error.
    static void getWeightListWithPage(int page, QObject *context, ApiRequest::ListBlock<WeightChart> block);

    // GET "/api/Mobile_BodyParam" {"Datetime": "yyyy-MM-dd"}: the day's weight
    // in kg; none without an error when the day has no weight (null, missing
    // or not a positive number).
    static void getWeightWithDay(const QDate &day, QObject *context, ApiRequest::RecordBlock<float> block);

    // PUT "/api/Mobile_BodyParam?Datetime=yyyy-MM-dd" {"Weight": weightText(kg)}.
    // A weight outside the ruler's range (0.0 above all) or an invalid day is
    // refused without sending: the block gets an input error with a message.
    static void putWeightWithDay(const QDate &day, float kg, QObject *context, ApiRequest::ErrorBlock block);

    // "%.1f": what the weight label shows and what a save sends.
    static QString weightText(float kg);
    // The weight as sent ("%.1f") lies within kMinWeight...kMaxWeight.
    static bool isSavableWeight(float kg);

    ZELVARA_PROPERTY(float, value, setValue)         // "Value"
    ZELVARA_PROPERTY(QString, datetime, setDatetime) // "Datetime", the JSON date text as received

public:
    // datetime read as a server date, and its calendar day (invalid when unreadable).
    QDateTime date() const;
    QDate day() const;
    // A history holds one weight a day: the day is the record's identity
    // (its Julian day; 0 when unreadable).
    qint64 identity() const;
    // datetime in a fixed pattern: "yyyy-MM-dd" rows, "MM.dd" chart labels.
    QString dateTextWithFormat(const QString &format) const;
};
