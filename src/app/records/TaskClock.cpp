#include "app/records/TaskClock.h"

#include "app/util/Json.h"

#include <QJsonDocument>

TaskClock TaskClock::initWithAttributes(const QJsonObject &attributes)
{
    TaskClock r;
    r.setClockEnable(Json::boolValue(attributes, QStringLiteral("ClockEnable")));
    r.setClockNumber(Json::intValue(attributes, QStringLiteral("ClockNumber")));
    r.setClockWeeks(Json::stringValue(attributes, QStringLiteral("ClockWeeks")));
    r.setHasClockWeeks(Json::hasString(attributes, QStringLiteral("ClockWeeks")));

    // The times are normally sent as JSON text; a server that sends the array
    // itself gets it kept as the same text, so readers need one format.
    const QJsonValue details = Json::value(attributes, QStringLiteral("ClockDetails"));
    if (details.isArray())
        r.setClockDetails(QString::fromUtf8(QJsonDocument(details.toArray()).toJson(QJsonDocument::Compact)));
    else
        r.setClockDetails(Json::toString(details));

    r.setClockStartDatetime(Json::stringValue(attributes, QStringLiteral("StartDatetime")));
    r.setHasClockStartDatetime(Json::hasString(attributes, QStringLiteral("StartDatetime")));
    return r;
}

QJsonArray TaskClock::clockDetailsArray() const
{
    return detailsArrayFromText(clockDetails());
}

QJsonArray TaskClock::detailsArrayFromText(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).array();
}
