/*
 * Gives typed reads of a food's detail reply, which is kept whole as JSON. Nothing is decoded up
 * front: each getter looks its key up again on every call, mostly under the nested "Food" object,
 * while the units and the favourite flag sit at the top level. The section list pairs reply keys
 * with headings, and its keys are meant for showsSection and sectionText.
 */
#include "diary/FoodDetail.h"

#include "app/util/Json.h"

namespace {

constexpr double kKilojoulesPerKilocalorie = 4.184;

} // namespace

const QList<FoodDetail::Section> &FoodDetail::sections()
{
    // Built on the first call and shared from then on, so the returned reference stays valid.
    static const QList<Section> list{
        {QStringLiteral("SYXG"), QStringLiteral("减肥效果")}, {QStringLiteral("SYRQ"), QStringLiteral("适合人群")},
        {QStringLiteral("JieShao"), QStringLiteral("介绍")},  {QStringLiteral("YYJZ"), QStringLiteral("营养价值")},
        {QStringLiteral("GongXiao"), QStringLiteral("功效")}, {QStringLiteral("KouWei"), QStringLiteral("口味")},
        {QStringLiteral("SWZF"), QStringLiteral("食物做法")},
    };
    return list;
}

FoodDetail FoodDetail::initWithAttributes(const QJsonObject &content)
{
    FoodDetail d;
    d.m_data = content;
    return d;
}

QJsonObject FoodDetail::food() const
{
    return Json::objectValue(m_data, QStringLiteral("Food"));
}

QString FoodDetail::title() const
{
    return Json::stringValue(food(), QStringLiteral("Title"));
}

QString FoodDetail::bigImage() const
{
    return Json::stringValue(food(), QStringLiteral("BigImage"));
}

int FoodDetail::heat() const
{
    return Json::intValue(food(), QStringLiteral("Heat"));
}

int FoodDetail::shoushengzhishu() const
{
    // Read as one key: the index's name is not a key path.
    return Json::toInt(food().value(QStringLiteral("瘦身指数")));
}

float FoodDetail::nutrient(const QString &key) const
{
    return Json::toFloat(Json::objectValue(food(), QStringLiteral("Nutrients")).value(key));
}

bool FoodDetail::showsSection(const QString &key) const
{
    const QJsonValue value = food().value(key);
    // A missing key or a null is not a string, so such a section still counts as shown; only ""
    // hides it.
    return !(value.isString() && value.toString().isEmpty());
}

QString FoodDetail::sectionText(const QString &key) const
{
    return Json::toString(food().value(key));
}

QList<FoodDetail::Unit> FoodDetail::foodUnits() const
{
    QList<Unit> units;
    for (const QJsonValue &item : Json::arrayValue(m_data, QStringLiteral("FoodUnits"))) {
        const QJsonObject unit = Json::toObject(item);
        units.append(
            {Json::stringValue(unit, QStringLiteral("Title")), Json::intValue(unit, QStringLiteral("Weight"))});
    }
    return units;
}

bool FoodDetail::isFav() const
{
    return Json::boolValue(m_data, QStringLiteral("IsFav"));
}

double FoodDetail::kilojoulesForHeat(int kcal)
{
    // The result keeps its fraction: 52 kcal give 217.568 kJ.
    return double(kcal) * kKilojoulesPerKilocalorie;
}
