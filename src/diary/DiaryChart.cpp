#include "diary/DiaryChart.h"

#include "app/util/Function.h"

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
    for (const WeightChart &p : points)
        values.append(p.value());
    return ui::LineGraphView::yRangeForSeries({values});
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
    for (const WeightChart &p : points)
        labels.append(Function::stringWithFormat("%.0f大卡", double(p.value())));
    return labels;
}
