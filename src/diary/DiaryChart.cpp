/*
 * Holds what the food chart and the sport chart differ in, and turns their points into an axis
 * range and texts. The kind picks the request path, the reply key and the heading; the range and
 * the labels are worked out from the points alone. Both label lists keep the order of the points,
 * one entry each, so an index means the same point in both.
 */
#include "diary/DiaryChart.h"

#include "app/util/Function.h"

#include <algorithm>

QString DiaryChart::pathForKind(Kind kind)
{
    return kind == Kind::Food ? QStringLiteral("/api/Mobile_FoodChart") : QStringLiteral("/api/Mobile_SportChart");
}

QString DiaryChart::listKeyForKind(Kind kind)
{
    return kind == Kind::Food ? QStringLiteral("Foods") : QStringLiteral("Sports");
}

QString DiaryChart::headingForKind(Kind kind)
{
    return kind == Kind::Food ? QStringLiteral("近期饮食摄入曲线图") : QStringLiteral("近期运动消耗曲线图");
}

void DiaryChart::getWithKind(Kind kind, QObject *context, ApiRequest::ListBlock<WeightChart> block)
{
    ApiRequest::sendList<WeightChart>(ApiRequest::Method::Get, pathForKind(kind), {}, context, std::move(block),
                                      listKeyForKind(kind));
}

ui::LineGraphRange DiaryChart::yRangeForPoints(const QList<WeightChart> &points)
{
    QList<qreal> values;
    bool anyNegative = false;
    for (const WeightChart &p : points) {
        values.append(p.value());
        anyNegative = anyNegative || p.value() < 0;
    }
    // Calories are never negative: the axis stops at 0, the kit's ±1 around
    // equal values (a day of 0 kcal alone) included. A negative value from
    // the server still gets a range that holds it.
    ui::LineGraphRange range = ui::LineGraphView::yRangeForSeries({values}, !anyNegative);
    // A bottom of -1 becomes 0, while one of 250 stays. The 0.0f matters, as std::max needs both
    // arguments of one type.
    if (!anyNegative)
        range.bottom = std::max(range.bottom, 0.0f);
    return range;
}

QStringList DiaryChart::xLabelsForPoints(const QList<WeightChart> &points)
{
    QStringList labels;
    for (const WeightChart &p : points)
        labels.append(p.dateTextWithFormat(QStringLiteral("MM.dd")));
    return labels;
}

QStringList DiaryChart::pointLabelsForPoints(const QList<WeightChart> &points)
{
    QStringList labels;
    // Rounds to whole numbers: 249.6 reads 250大卡.
    for (const WeightChart &p : points)
        labels.append(Function::stringWithFormat("%.0f大卡", double(p.value())));
    return labels;
}
