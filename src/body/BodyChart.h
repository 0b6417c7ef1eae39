// The points of one body chart as the server sends them (the weight curve,
// the bust/waist/hip curves or the thigh/calf/arm curves), with the chart
// request and the y range and x labels the chart is drawn with.
#pragma once

#include "body/WeightChart.h"

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QList>
#include <QString>
#include <QStringList>

class BodyChart
{
public:
    enum class Kind {
        Weight, // GET "/api/Mobile_WeightChart": "Weight"
        Sanwei, // GET "/api/Mobile_SanWeiChart": "XiongWei", "YaoWei", "TunWei"
        Tuiwei, // GET "/api/Mobile_SiZhiChart": "DatuiWei", "XiaotuiWei", "ShoubiWei"
    };
    struct Range
    {
        float bottom = 0.0f;
        float top = 0.0f;
    };

    static QString pathForKind(Kind kind);
    // The keys of "Content" holding the series, series 1 first.
    static QStringList seriesKeysForKind(Kind kind);

    // One list of points per series key, in order; a missing key is an empty series.
    static BodyChart initWithAttributes(const QJsonObject &content, Kind kind);
    // GET the kind's path with no parameters.
    static void getWithKind(Kind kind, QObject *context, ApiRequest::RecordBlock<BodyChart> block);

    // The y range enclosing every point of every series, zeros included:
    // all values equal (or one point) give value - 1 to value + 1; otherwise
    // a seventh of the spread is added on both sides, and when no value is
    // negative and bottomAtLeastZero is set the bottom stops at 0.
    static Range yRangeWithSeries(const QList<QList<WeightChart>> &series, bool bottomAtLeastZero);
    // The girth charts keep the bottom at 0 or above; the weight chart does not.
    Range yRange() const;
    // The chart has something to draw: series 1 holds a point (the others
    // are not consulted).
    bool hasData() const;
    // Series 1's days as "MM.dd", position 1 first.
    QStringList xLabels() const;

    ZELVARA_PROPERTY(Kind, kind, setKind)
    ZELVARA_PROPERTY(QList<QList<WeightChart>>, series, setSeries) // one list per series key
};
