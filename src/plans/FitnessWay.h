// One weight-loss method of the catalogue (the template of a plan: its
// length, three ratings, pros and cons, HTML introduction and preview days)
// and its requests: a category's methods, one method, and starting a plan.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QList>

// One previewed task of a method: shown, never opened.
class FitnessWayRenwuDetail
{
public:
    static FitnessWayRenwuDetail initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(QString, title, setTitle)     // "Title"
    ZELVARA_PROPERTY(QString, summary, setSummary) // "Summary"
};

// One preview day of a method.
class FitnessWayRenwuDay
{
public:
    static FitnessWayRenwuDay initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, day, setDay)                              // "Day"
    ZELVARA_PROPERTY(QList<FitnessWayRenwuDetail>, tasks, setTasks) // "Tasks", in order
};

class FitnessWay
{
public:
    static FitnessWay initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_FitnessWay" {"fitnessWayCategoryId"}: the methods of
    // "Content"."FitnessWaies" in order. A transport failure gives an empty list.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<FitnessWay> block);
    // GET "/api/Mobile_FitnessWay?fitnesswayId=%ld": one method ("Content").
    // Parameters: {"fitnesswayId"}, sent in the query.
    static void getWithParameters(const QVariantMap &parameters, QObject *context,
                                  ApiRequest::RecordBlock<FitnessWay> block);
    // POST "/api/Mobile_UserFitnessWay" {"fitnesswayId", "addDays"} (0 today,
    // 1 tomorrow): starts a plan of the method.
    static void startWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);

    ZELVARA_PROPERTY(int, thisId, setThisId) // "Id": sent as "fitnesswayId"
    ZELVARA_PROPERTY(QString, title, setTitle)
    ZELVARA_PROPERTY(QString, content, setContent) // the introduction, HTML
    ZELVARA_PROPERTY(QString, image, setImage)
    ZELVARA_PROPERTY(QString, type, setType)
    ZELVARA_PROPERTY(QString, datetime, setDatetime)
    ZELVARA_PROPERTY(QString, good, setGood) // advantages
    ZELVARA_PROPERTY(QString, bad, setBad)   // disadvantages
    ZELVARA_PROPERTY(QString, summary, setSummary)
    ZELVARA_PROPERTY(int, effect, setEffect)       // slimming rating, 0 to 3 stars
    ZELVARA_PROPERTY(int, diffculty, setDiffculty) // "Difficulty": ease rating
    ZELVARA_PROPERTY(int, health, setHealth)       // health rating
    ZELVARA_PROPERTY(int, joinPersonNumber, setJoinPersonNumber)
    ZELVARA_PROPERTY(int, time, setTime) // length of the plan in days
    // "PreviewTasks" in order; empty when absent (the page then has no preview).
    ZELVARA_PROPERTY(QList<FitnessWayRenwuDay>, previewTasks, setPreviewTasks)
};
