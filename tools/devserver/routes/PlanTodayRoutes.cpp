// The plan day's routes: today's (or tomorrow's) tasks in their three
// groups with every reminder case, a task's result, and the goods checklist
// of a plan with its ticks. Results and ticks are kept for the run (the
// day's tasks and the home read the results, the checklist its ticks). A
// demo account with a plan folder is served its own tasks and goods.
#include "DevServer.h"

#include <QDate>
#include <QJsonArray>

QList<DevServer::Route> DevServer::planTodayRoutes()
{
    return {
        {"GET", "/api/Mobile_TodayTask", "Mobile_TodayTask.json", &DevServer::todayTaskRead, Route::Ticket},
        {"PUT", "/api/Mobile_TodayTask", nullptr, &DevServer::todayTaskRank, Route::Ticket},
        {"GET", "/api/Mobile_GoodsReady", "Mobile_GoodsReady.json", &DevServer::goodsReadyRead, Route::Ticket},
        {"POST", "/api/Mobile_GoodsReady", nullptr, &DevServer::goodsReadyChange, Route::Ticket},
        {"DELETE", "/api/Mobile_GoodsReady", nullptr, &DevServer::goodsReadyChange, Route::Ticket},
    };
}

// {"datetime"}: the day's tasks; a day to come has none of them with a
// result yet.
DevReply DevServer::todayTaskRead(const DevRequest &r, const QJsonObject &fixture)
{
    return DevReply::ok(dayTasks(r.userId, r.value(QStringLiteral("datetime")), fixture.value("Content").toObject()));
}

// {"taskId", "datetime"} in the path, {"Rank": 1..3} in the body.
DevReply DevServer::todayTaskRank(const DevRequest &r, const QJsonObject &)
{
    bool idOk = false;
    const int taskId = r.params.value(QStringLiteral("taskId")).toInt(&idOk);
    const int rank = r.params.value(QStringLiteral("Rank")).toInt();
    const QDate day = QDate::fromString(r.params.value(QStringLiteral("datetime")), QStringLiteral("yyyy-MM-dd"));
    if (!idOk || rank < 1 || rank > 3 || !day.isValid())
        return DevReply::refuse(QStringLiteral("任务结果不正确"));
    std::lock_guard<std::mutex> lock(mutex_);
    accountById(r.userId)->ranks[day.toString(QStringLiteral("yyyy-MM-dd"))].insert(taskId, rank);
    return DevReply::ok(QJsonValue::Null);
}

// The checklist with the ticks she changed in this run.
DevReply DevServer::goodsReadyRead(const DevRequest &r, const QJsonObject &fixture)
{
    QMap<int, bool> ticks;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ticks = accountById(r.userId)->goodsReady;
    }
    QJsonObject reply = fixture;
    QJsonObject content = reply.value("Content").toObject();
    QJsonArray categories = content.value("MallChannelGoodCategories").toArray();
    for (QJsonValueRef category : categories) {
        QJsonObject c = category.toObject();
        QJsonArray goods = c.value("MallChannelGoods").toArray();
        for (QJsonValueRef good : goods) {
            QJsonObject g = good.toObject();
            const int id = g.value("Id").toInt();
            if (ticks.contains(id))
                g["IsReady"] = ticks.value(id);
            good = g;
        }
        c["MallChannelGoods"] = goods;
        category = c;
    }
    content["MallChannelGoodCategories"] = categories;
    reply["Content"] = content;
    return DevReply::json(reply);
}

// {"userFitnessWayId", "mallChannelGoodId"}: marks (POST) or unmarks
// (DELETE) one good.
DevReply DevServer::goodsReadyChange(const DevRequest &r, const QJsonObject &)
{
    const int good = r.params.value(QStringLiteral("mallChannelGoodId")).toInt();
    if (good <= 0 || r.params.value(QStringLiteral("userFitnessWayId")).toInt() <= 0)
        return DevReply::refuse(QStringLiteral("没有这个物品"));
    std::lock_guard<std::mutex> lock(mutex_);
    accountById(r.userId)->goodsReady.insert(good, r.method == "POST");
    return DevReply::ok(QJsonValue::Null);
}
