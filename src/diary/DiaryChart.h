// The points of a diary chart (food eaten or sport burnt per recent day),
// with the request and the y range, x labels and point texts the chart
// screens draw.
#pragma once

#include "body/WeightChart.h"

#include "app/server/ApiRequest.h"

#include "platform/ui/LineGraphView.h"

#include <QList>
#include <QStringList>

class DiaryChart
{
public:
    enum class Kind {
        Food,  // GET "/api/Mobile_FoodChart": "Foods"
        Sport, // GET "/api/Mobile_SportChart": "Sports"
    };

    static QString pathForKind(Kind kind);
    static QString listKeyForKind(Kind kind);
    // "近期饮食摄入曲线图" or "近期运动消耗曲线图".
    static QString headingForKind(Kind kind);

    // GET the kind's path without parameters: its points in reply order.
    static void getWithKind(Kind kind, QObject *context, ApiRequest::ListBlock<WeightChart> block);

    // The calorie axis of both charts: every point inside, 0 kcal days
    // included, a seventh of the spread on both sides (1 when all values are
    // equal), and never below 0 kcal (a day of 0 kcal alone: 0 to 1) unless
    // a value is negative.
    static ui::LineGraphRange yRangeForPoints(const QList<WeightChart> &points);
    // Each point's day as "MM.dd".
    static QStringList xLabelsForPoints(const QList<WeightChart> &points);
    // "%.0f大卡" of each value.
    static QStringList pointLabelsForPoints(const QList<WeightChart> &points);
};
