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

QTime TaskClock::timeFromText(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 2)
        return {};
    int values[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty() || part.size() > 2)
            return {};
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
        }
        values[i] = part.toInt();
    }
    return QTime(values[0], values[1]); // invalid past 23:59
}
