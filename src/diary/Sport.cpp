/*
 * Reads sports from JSON, requests them page by page and turns a sport's energy factor into a burn
 * figure for a given body weight. Both list calls end in the same request, so the caller's
 * parameters alone decide which list comes back.
 */
#include "diary/Sport.h"

#include "app/util/Function.h"

namespace {

const QString kPath = QStringLiteral("/api/Mobile_Sport");

} // namespace

Sport Sport::initWithAttributes(const QJsonObject &a)
{
    Sport r;
    r.setThisId(Json::intValue(a, QStringLiteral("Id")));
    r.setTitle(Json::stringValue(a, QStringLiteral("Title")));
    r.setOtherTitle(Json::stringValue(a, QStringLiteral("OtherTitle")));
    r.setImage(Json::stringValue(a, QStringLiteral("Image")));
    r.setMeituo(Json::floatValue(a, QStringLiteral("Meituo")));
    return r;
}

void Sport::getListWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ListBlock<Sport> block)
{
    ApiRequest::sendList<Sport>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block),
                                QStringLiteral("Sports"));
}

void Sport::getFavListWithParameters(const QVariantMap &parameters, QObject *context,
                                     ApiRequest::ListBlock<Sport> block)
{
    getListWithParameters(parameters, context, std::move(block));
}

QString Sport::burnTextForWeight(float kg) const
{
    // The factor scales with weight: 0.125 at 60 kg gives "7.5", and a weight of 0 gives "0.0".
    const float perMinute = meituo() * kg;
    return Function::stringWithFormat("%.1f", double(perMinute));
}
