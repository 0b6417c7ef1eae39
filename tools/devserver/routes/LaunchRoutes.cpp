// The foundation's routes: the launch advertisement, the user state and its
// red points, the fallback notice server and the main site's pages.
#include "DevServer.h"

#include <QJsonArray>

#include <cmath>

QList<DevServer::Route> DevServer::launchRoutes()
{
    return {
        {"GET", "/api/Mobile_DefaultTextAndImage", "Mobile_DefaultTextAndImage.json", nullptr, Route::Open},
        {"GET", "/api/Mobile_ReadUserInfo", "Mobile_ReadUserInfo.json", &DevServer::readUserInfo, Route::Ticket},
        {"PUT", "/api/Mobile_ReadUserInfo", nullptr, &DevServer::updateUserInfo, Route::Ticket},
        {"POST", "/api/Mobile_RedPointNotice", nullptr, &DevServer::redPointNotice, Route::Ticket},
        // Fallback notice server.
        {"GET", "/api/notice", "notice.json", nullptr, Route::Open},
        // Pages of the main site.
        {"GET", "/mobile/appdownload", "appdownload.html", nullptr, Route::Open},
    };
}

DevReply DevServer::readUserInfo(const DevRequest &r, const QJsonObject &)
{
    // With a user named, the same path answers that user's space.
    if (r.has("userId") || r.has("username"))
        return circleSpace(r);
    QString error;
    const QJsonObject content = userStateContent(r.userId, &error);
    if (!error.isEmpty())
        return DevReply::refuse(error, 0, 500);
    return DevReply::ok(content);
}

QJsonObject DevServer::userStateContent(int userId, QString *error)
{
    Account a;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        a = *accountById(userId);
    }
    const QJsonObject reply = fixture(a.stateFixture, error);
    if (!error->isEmpty())
        return {};

    // The fixture is the user's look; what the account changed in this run
    // (profile, avatar, cleared red points) is laid over it.
    QJsonObject content = reply.value("Content").toObject();
    QJsonObject info = content.value("UserInfo").toObject();
    QJsonObject base = info.value("UserBase").toObject();
    QJsonObject body = info.value("NewBodyParam").toObject();
    info["Id"] = a.id;
    base["Id"] = a.id;
    base["Username"] = a.username;
    if (!a.sex.isEmpty())
        base["Sex"] = a.sex;
    {
        // Her avatar as every route shows her.
        std::lock_guard<std::mutex> lock(mutex_);
        const QJsonObject shown = person(a.id);
        base["Face"] = shown.value("Face");
        base["SFace"] = shown.value("SFace");
    }
    if (!a.birthday.isEmpty())
        info["Birthday"] = a.birthday + QStringLiteral("T00:00:00");
    if (!a.area1.isEmpty())
        info["Area1"] = a.area1;
    if (!a.area2.isEmpty())
        info["Area2"] = a.area2;
    if (!a.joinDatetime.isEmpty())
        info["JoinDatetime"] = a.joinDatetime;
    // Her weight, height and loss are her figures, as every screen shows them.
    const UserFigures figures = accountFigures(a);
    body["Shengao"] = figures.height;
    body["Weight"] = figures.weight;
    body["LossWeight"] = figures.loss;
    // Her girths are her girth history's latest.
    if (const QMap<QString, QJsonObject> girths = girthHistory(a); !girths.isEmpty())
        for (auto it = girths.last().constBegin(); it != girths.last().constEnd(); ++it)
            body[it.key()] = it.value();
    info["UserBase"] = base;
    info["NewBodyParam"] = body;
    info["NoticeCount"] = messageNoticeCount(a.id, info.value("NoticeCount").toObject());
    info["DataCount"] = circleCountsMoved(a.id, info.value("DataCount").toObject());
    content["UserInfo"] = info;

    QJsonArray notices;
    for (const QJsonValue &n : content.value("RedPointNotices").toArray())
        if (!a.clearedRedPoints.contains(n.toObject().value("Name").toString()))
            notices.append(n);
    content["RedPointNotices"] = notices;
    // The plan started, the reminders saved and the own tasks made in this run.
    applyPlanWorld(a.id, content);
    // What she lost over the running plan, by the same weights.
    QJsonObject running = content.value("UserFitnessWay").toObject();
    if (!a.startedPlan.isEmpty() && running.value("UserFitnessWayId") == a.startedPlan.value("UserFitnessWayId")) {
        running["LossWeight"] = startedPlanLoss(a);
    } else if (running.value("UserFitnessWayId").toInt() != 0) {
        running["LossWeight"] = planLoss(a, running.value("FitnessWayStartDatetime").toString(),
                                         running.value("FitnessWayEndDatetime").toString());
        if (const QJsonObject method = methodOf(running.value("FitnessWayId").toInt()); !method.isEmpty()) {
            running["FitnessWayTitle"] = method.value("Title");
            running["Image"] = method.value("Image");
        }
    }
    content["UserFitnessWay"] = running;
    // A plan closed with its summary or deleted in this run is over: no plan
    // (and none of its reminders, which applyPlanWorld() left out).
    const QJsonObject plan = content.value("UserFitnessWay").toObject();
    if (planClosed(a, plan.value("UserFitnessWayId").toInt())) {
        content["UserFitnessWay"] = QJsonObject{{"UserFitnessWayId", 0},
                                                {"FitnessWayId", 0},
                                                {"FitnessWayTitle", QJsonValue::Null},
                                                {"FitnessWayStartDatetime", QJsonValue::Null},
                                                {"FitnessWayEndDatetime", QJsonValue::Null},
                                                {"IsComplete", false},
                                                {"Days", 0},
                                                {"ThisDay", 0},
                                                {"LossWeight", 0},
                                                {"Image", QJsonValue::Null},
                                                {"Topic", QJsonValue::Null}};
    }
    return content;
}

DevReply DevServer::updateUserInfo(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Account *a = accountById(r.userId);

    // Check everything first, so a refused edit changes nothing.
    if (r.has("Email")) {
        const QString email = r.value("Email");
        if (email.isEmpty())
            return DevReply::refuse(QStringLiteral("邮箱不能为空。"));
        if (!email.contains(QLatin1Char('@')))
            return DevReply::refuse(QStringLiteral("邮箱格式不正确。"));
        const Account *other = accountByEmail(email);
        if (other && other->id != a->id)
            return DevReply::refuse(QStringLiteral("该邮箱已被其他帐号绑定。"));
    }
    if (r.has("Sex") && r.value("Sex") != QStringLiteral("女") && r.value("Sex") != QStringLiteral("男"))
        return DevReply::refuse(QStringLiteral("性别只能是女或男。"));
    if (r.has("Birthday") && !QDate::fromString(r.value("Birthday"), QStringLiteral("yyyy-MM-dd")).isValid())
        return DevReply::refuse(QStringLiteral("生日格式不正确。"));
    bool heightOk = true;
    const double height = r.value("Height").toDouble(&heightOk);
    if (r.has("Height") && (!heightOk || height < 50 || height > 250))
        return DevReply::refuse(QStringLiteral("身高不正确。"));

    if (r.has("Email"))
        a->email = r.value("Email");
    if (r.has("Sex"))
        a->sex = r.value("Sex");
    if (r.has("Birthday"))
        a->birthday = r.value("Birthday");
    if (r.has("Area1"))
        a->area1 = r.value("Area1");
    if (r.has("Area2"))
        a->area2 = r.value("Area2");
    if (r.has("Height"))
        a->height = height;
    return DevReply::ok();
}

DevReply DevServer::redPointNotice(const DevRequest &r, const QJsonObject &)
{
    QStringList names;
    for (const QString &name : r.value("Names").split(QLatin1Char(',')))
        if (!name.trimmed().isEmpty())
            names.append(name.trimmed());
    if (names.isEmpty())
        return DevReply::refuse(QStringLiteral("缺少要清除的提醒名称。"));
    std::lock_guard<std::mutex> lock(mutex_);
    Account *a = accountById(r.userId);
    for (const QString &name : names)
        if (!a->clearedRedPoints.contains(name))
            a->clearedRedPoints.append(name);
    return DevReply::ok();
}
