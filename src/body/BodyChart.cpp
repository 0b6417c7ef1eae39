/*
 * Turns a chart reply into lists of points and derives from them what is needed to draw the chart.
 * The kind picks both the request path and the reply keys; getWithKind() sends the request and
 * hands the parsed chart, or the error, to the caller's block. The range takes in all series,
 * while the labels and the check for data look at series 1 alone.
 */
#include "body/BodyChart.h"

#include "platform/ui/LineGraphView.h"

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
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new kind is not handled.
    return QString();
}

// The order matters beyond parsing: a series' position here also picks its colour and legend text
// on the chart screen.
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
                         // An empty block is allowed: the request still goes out and its reply is
                         // dropped.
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
    // The kit's chart owns the range rule; the floor at 0 applies only while
    // no value is negative, so a negative value stays inside the range.
    QList<QList<qreal>> values;
    bool anyNegative = false;
    for (const QList<WeightChart> &points : series) {
        QList<qreal> column;
        for (const WeightChart &point : points) {
            column.append(point.value());
            anyNegative = anyNegative || point.value() < 0;
        }
        values.append(column);
    }
    // With the floor asked for, values 0 and 70 give 0 to 80, as the bottom of -10 is raised to 0.
    // Values -1 and 6 switch the floor off and give -2 to 7.
    const ui::LineGraphRange range = ui::LineGraphView::yRangeForSeries(values, bottomAtLeastZero && !anyNegative);
    return {range.bottom, range.top};
}

BodyChart::Range BodyChart::yRange() const
{
    return yRangeWithSeries(series(), kind() != Kind::Weight);
}

bool BodyChart::hasData() const
{
    // The outer list is checked before first(), which must not be called on an empty list.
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
