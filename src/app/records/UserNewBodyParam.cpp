/*
 * Reads the body figures as floats from one JSON object into a record returned by value, with no
 * unit conversion. The keys are mostly pinyin words and have to match the reply letter for letter.
 */
#include "app/records/UserNewBodyParam.h"

#include "app/util/Json.h"

UserNewBodyParam UserNewBodyParam::initWithAttributes(const QJsonObject &attributes)
{
    UserNewBodyParam r;
    r.setWeight(Json::floatValue(attributes, QStringLiteral("Weight")));
    r.setShengao(Json::floatValue(attributes, QStringLiteral("Shengao")));
    r.setShoubiwei(Json::floatValue(attributes, QStringLiteral("Shoubiwei")));
    r.setDatuiwei(Json::floatValue(attributes, QStringLiteral("Datuiwei")));
    r.setXiaotuiwei(Json::floatValue(attributes, QStringLiteral("Xiaotuiwei")));
    r.setYaowei(Json::floatValue(attributes, QStringLiteral("Yaowei")));
    r.setTunwei(Json::floatValue(attributes, QStringLiteral("Tunwei")));
    r.setXiongwei(Json::floatValue(attributes, QStringLiteral("Xiongwei")));
    // The sign carries meaning: 2.5 is 2.5 kg lost, -1 is 1 kg gained, so do not clamp it at zero.
    r.setLossWeight(Json::floatValue(attributes, QStringLiteral("LossWeight")));
    return r;
}
