/*
 * Reads dated weights from the server and writes one day's weight back. Reading a day has three
 * outcomes that callers must tell apart: a weight, no weight without an error, and no weight with
 * an error. Writing goes through weightText twice, once in isSavableWeight and once for the body,
 * so the figure judged is the figure sent.
 */
#include "body/WeightChart.h"

#include "body/BodyParamRequest.h"

#include "app/util/DateHelper.h"
#include "app/util/Function.h"

namespace {

const QString kListPath = QStringLiteral("/api/Mobile_Weight");

} // namespace

WeightChart WeightChart::initWithAttributes(const QJsonObject &attributes)
{
    WeightChart r;
    r.setValue(Json::floatValue(attributes, QStringLiteral("Value")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    return r;
}

void WeightChart::getWeightListWithPage(int page, QObject *context, ApiRequest::ListBlock<WeightChart> block)
{
    // Checked in debug builds only; with assertions compiled out, the page number is sent as
    // given.
    Q_ASSERT(page >= 1);
    ApiRequest::sendList<WeightChart>(ApiRequest::Method::Get, kListPath, {{QStringLiteral("page"), page}}, context,
                                      BodyParamRequest::datedOnly(std::move(block)), QStringLiteral("Weight"));
}

void WeightChart::getWeightWithDay(const QDate &day, QObject *context, ApiRequest::RecordBlock<float> block)
{
    const QVariantMap parameters{{QStringLiteral("Datetime"), BodyParamRequest::dayText(day)}};
    ApiRequest::send(ApiRequest::Method::Get, BodyParamRequest::kPath, parameters, context,
                     [block = std::move(block)](const QJsonValue &content, const net::Error &error) {
                         if (!block)
                             return;
                         // Handled before the content is read, or a failed request would look like
                         // a day without a weight.
                         if (error) {
                             block(std::nullopt, error);
                             return;
                         }
                         const float kg = Json::floatValue(Json::toObject(content), QStringLiteral("Weight"));
                         // Zero and negative figures become "none", so a caller never receives
                         // them as a weight to show.
                         block(kg > 0.0f ? std::optional<float>(kg) : std::nullopt, net::Error());
                     });
}

void WeightChart::putWeightWithDay(const QDate &day, float kg, QObject *context, ApiRequest::ErrorBlock block)
{
    // The day is judged before the weight, so when both are bad the user sees only the message
    // about the date.
    if (!day.isValid()) {
        BodyParamRequest::refuse(context, std::move(block), QStringLiteral("请选择日期"));
        return;
    }
    if (!isSavableWeight(kg)) {
        BodyParamRequest::refuse(context, std::move(block), QStringLiteral("请选择30到200公斤之间的体重"));
        return;
    }
    ApiRequest::sendChange(ApiRequest::Method::Put, BodyParamRequest::pathWithDay(day),
                           {{QStringLiteral("Weight"), weightText(kg)}}, context, std::move(block));
}

QString WeightChart::weightText(float kg)
{
    return Function::stringWithFormat("%.1f", double(kg));
}

bool WeightChart::isSavableWeight(float kg)
{
    // Judged on the text that is sent, so 29.96 (sent as "30.0") passes and
    // 0.04 (sent as "0.0") does not.
    const double sent = weightText(kg).toDouble();
    // Both limits are inclusive after rounding: 200.04 is sent as "200.0" and passes, 200.06
    // becomes "200.1" and fails. NaN fails as well, since no comparison with it holds.
    return sent >= kMinWeight && sent <= kMaxWeight;
}

QDateTime WeightChart::date() const
{
    return Function::dateWithJsonString(datetime());
}

QDate WeightChart::day() const
{
    return date().date();
}

qint64 WeightChart::identity() const
{
    const QDate d = day();
    return d.isValid() ? d.toJulianDay() : 0;
}

QString WeightChart::dateTextWithFormat(const QString &format) const
{
    return DateHelper::stringWithFormat(date(), format);
}
