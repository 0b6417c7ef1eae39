// The body records' routes: the weight and girth histories page by page, a
// day's weight, the day writes, the 30-day ranking and the three charts.
#include "DevServer.h"

#include <QDate>

#include <algorithm>

namespace {

// The last page file of each history; later pages answer as this one (empty).
constexpr int kLastWeightPage = 4;
constexpr int kLastWeiduPage = 3;

const QStringList kGirthKeys = {"Xiongwei", "Yaowei", "Tunwei", "Datuiwei", "Xiaotuiwei", "Shoubiwei"};

// The demo user, the only account with friends in the ranking.
constexpr int kRankedUserId = 10086;

bool isPositiveNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value > 0;
}

} // namespace

QList<DevServer::Route> DevServer::bodyRoutes()
{
    return {
        {"GET", "/api/Mobile_Weight", "body/Mobile_Weight_page1.json", &DevServer::weightList, Route::Ticket},
        {"GET", "/api/Mobile_WeiDu", "body/Mobile_WeiDu_page1.json", &DevServer::weiduList, Route::Ticket},
        {"GET", "/api/Mobile_BodyParam", "body/Mobile_BodyParam_days.json", &DevServer::bodyParamDay, Route::Ticket},
        {"PUT", "/api/Mobile_BodyParam", "body/Mobile_BodyParam_put.json", &DevServer::bodyParamWrite, Route::Ticket},
        {"GET", "/api/Mobile_WeightRank", "body/Mobile_WeightRank_all.json", &DevServer::weightRank, Route::Open},
        {"GET", "/api/Mobile_WeightChart", "body/Mobile_WeightChart.json", nullptr, Route::Ticket},
        {"GET", "/api/Mobile_SanWeiChart", "body/Mobile_SanWeiChart.json", nullptr, Route::Ticket},
        {"GET", "/api/Mobile_SiZhiChart", "body/Mobile_SiZhiChart.json", nullptr, Route::Ticket},
    };
}

// Page n of a history is its own file; pages past the last answer as the last.
DevReply DevServer::pagedFixture(const DevRequest &r, const QString &stem, int lastPage)
{
    bool ok = false;
    const int page = r.value("page").toInt(&ok);
    if (!ok || page < 1)
        return DevReply::refuse(QStringLiteral("页码不正确。"));
    QString error;
    const QJsonObject reply
        = fixture(QStringLiteral("body/%1_page%2.json").arg(stem).arg(std::min(page, lastPage)), &error);
    return error.isEmpty() ? DevReply::json(reply) : DevReply::refuse(error, 0, 500);
}

DevReply DevServer::weightList(const DevRequest &r, const QJsonObject &)
{
    return pagedFixture(r, QStringLiteral("Mobile_Weight"), kLastWeightPage);
}

DevReply DevServer::weiduList(const DevRequest &r, const QJsonObject &)
{
    return pagedFixture(r, QStringLiteral("Mobile_WeiDu"), kLastWeiduPage);
}

// A recorded day answers its weight, any other day a null weight.
DevReply DevServer::bodyParamDay(const DevRequest &r, const QJsonObject &fixture)
{
    const QString day = r.value("Datetime");
    if (!QDate::fromString(day, Qt::ISODate).isValid())
        return DevReply::refuse(QStringLiteral("日期不正确。"));
    const QJsonObject days = fixture.value("Days").toObject();
    return DevReply::json(days.contains(day) ? days.value(day).toObject() : fixture.value("Default").toObject());
}

// A write names its day in the query and carries either the weight or all
// six girths, each a positive number, as the real server insists.
DevReply DevServer::bodyParamWrite(const DevRequest &r, const QJsonObject &fixture)
{
    if (!QDate::fromString(r.value("Datetime"), Qt::ISODate).isValid())
        return DevReply::refuse(QStringLiteral("日期不正确。"));
    if (r.has("Weight"))
        return isPositiveNumber(r.value("Weight")) ? DevReply::json(fixture)
                                                   : DevReply::refuse(QStringLiteral("体重不正确。"));
    for (const QString &key : kGirthKeys)
        if (!isPositiveNumber(r.value(key)))
            return DevReply::refuse(QStringLiteral("围度不正确：%1").arg(key));
    return DevReply::json(fixture);
}

// "pkFriend" "true" is the friends tab: the demo user's friends, empty for
// anyone else (no ticket, or an account without friends).
DevReply DevServer::weightRank(const DevRequest &r, const QJsonObject &fixture)
{
    if (r.value("days") != QLatin1String("30"))
        return DevReply::refuse(QStringLiteral("只支持近30天的榜单。"));
    if (r.value("pkFriend") != QLatin1String("true"))
        return DevReply::json(fixture);
    int userId = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (const Account *owner = accountByTicket(r.ticket))
            userId = owner->id;
    }
    QString error;
    const QString name = userId == kRankedUserId ? QStringLiteral("body/Mobile_WeightRank_friends.json")
                                                 : QStringLiteral("body/Mobile_WeightRank_empty.json");
    const QJsonObject reply = this->fixture(name, &error);
    return error.isEmpty() ? DevReply::json(reply) : DevReply::refuse(error, 0, 500);
}
