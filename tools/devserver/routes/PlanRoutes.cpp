// The plans' routes: the history of plans the user has run, page by page.
#include "DevServer.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// The real server's page length; the app sends only the page number.
constexpr int kPlansPerPage = 10;

} // namespace

QList<DevServer::Route> DevServer::planRoutes()
{
    return {
        {"GET", "/api/Mobile_UserFitnessWay", "Mobile_UserFitnessWay.json", &DevServer::planList, Route::Ticket},
    };
}

// The fixture holds every user's plans, newest first; a user sees the ones
// whose "UserFitnessWay"."UserId" is theirs, ten to a page. The other reads
// of this path (a plan's days, one day's tasks) are not served yet.
DevReply DevServer::planList(const DevRequest &r, const QJsonObject &fixture)
{
    if (!r.has("page"))
        return DevReply::refuse(QStringLiteral("开发服务器还不支持这个请求：GET %1").arg(r.path));
    bool ok = false;
    const int page = std::max(1, r.value("page").toInt(&ok));
    if (!ok)
        return DevReply::refuse(QStringLiteral("页码不正确。"));
    QJsonArray mine;
    for (const QJsonValue &plan : fixture.value("Content").toArray())
        if (plan.toObject().value("UserFitnessWay").toObject().value("UserId").toInt() == r.userId)
            mine.append(plan);
    QJsonArray items;
    for (qsizetype i = qsizetype(page - 1) * kPlansPerPage; i < mine.size() && items.size() < kPlansPerPage; ++i)
        items.append(mine.at(i));
    return DevReply::ok(items);
}
