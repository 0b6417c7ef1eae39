#include "body/BodyChart.h"

#include <algorithm>
#include <cmath>

QString BodyChart::pathForKind(Kind kind)
{
    switch (kind) {
    case Kind::Weight:
        return QStringLiteral("/api/Mobile_WeightChart");
    case Kind::Sanwei:
        return QStringLiteral("/api/Mobile_SanWeiChart");
    case Kind::Tuiwei:
        return QStringLiteral("/api/Mobile_SiZhiChart");
    }
    return QString();
}

QStringList BodyChart::seriesKeysForKind(Kind kind)
{
    switch (kind) {
    case Kind::Weight:
        return {QStringLiteral("Weight")};
    case Kind::Sanwei:
        return {QStringLiteral("XiongWei"), QStringLiteral("YaoWei"), QStringLiteral("TunWei")};
    case Kind::Tuiwei:
        return {QStringLiteral("DatuiWei"), QStringLiteral("XiaotuiWei"), QStringLiteral("ShoubiWei")};
    }
    return {};
}

BodyChart BodyChart::initWithAttributes(const QJsonObject &content, Kind kind)
{
    BodyChart r;
    r.setKind(kind);
    QList<QList<WeightChart>> series;
    for (const QString &key : seriesKeysForKind(kind))
        series.append(Json::list<WeightChart>(content, key));
    r.setSeries(series);
    return r;
}

void BodyChart::getWithKind(Kind kind, QObject *context, ApiRequest::RecordBlock<BodyChart> block)
{
    ApiRequest::send(ApiRequest::Method::Get, pathForKind(kind), {}, context,
                     [block = std::move(block), kind](const QJsonValue &content, const net::Error &error) {
                         if (!block)
                             return;
                         if (error)
                             block(std::nullopt, error);
                         else
                             block(initWithAttributes(Json::toObject(content), kind), net::Error());
                     });
}

BodyChart::Range BodyChart::yRangeWithSeries(const QList<QList<WeightChart>> &series, bool bottomAtLeastZero)
{
    // Gathered with a "none yet" flag rather than 0 as the unset bound, so a
    // plotted 0 widens the range like any other value.
    bool any = false;
    float low = 0.0f;
    float high = 0.0f;
    for (const QList<WeightChart> &points : series) {
        for (const WeightChart &point : points) {
            const float v = point.value();
            if (!std::isfinite(v))
                continue;
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    }
    if (low == high)
        return {low - 1.0f, high + 1.0f};
    const float margin = (high - low) / 7.0f;
    float bottom = low - margin;
    if (bottomAtLeastZero && low >= 0.0f && bottom < 0.0f)
        bottom = 0.0f;
    return {bottom, high + margin};
}

BodyChart::Range BodyChart::yRange() const
{
    return yRangeWithSeries(series(), kind() != Kind::Weight);
}

bool BodyChart::hasData() const
{
    return !series().isEmpty() && !series().first().isEmpty();
}

QStringList BodyChart::xLabels() const
{
    QStringList labels;
    if (series().isEmpty())
        return labels;
    for (const WeightChart &point : series().first())
        labels.append(point.dateTextWithFormat(QStringLiteral("MM.dd")));
    return labels;
}
