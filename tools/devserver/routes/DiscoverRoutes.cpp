// The discover extras' routes on the main API: the recommended apps and the
// video show's episodes, page by page, and one episode by its id.
#include "DevServer.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// The real server's page lengths; the app sends only the page number.
constexpr int kAppsPerPage = 10;
constexpr int kEpisodesPerPage = 10;

// Page `page` (from 1) of `items`; past the end an empty page.
QJsonArray pageOf(const QJsonArray &items, int page, int perPage)
{
    QJsonArray out;
    for (qsizetype i = qsizetype(page - 1) * perPage; i < items.size() && out.size() < perPage; ++i)
        out.append(items.at(i));
    return out;
}

} // namespace

QList<DevServer::Route> DevServer::discoverRoutes()
{
    return {
        {"GET", "/api/Mobile_OtherApp", "Mobile_OtherApp.json", &DevServer::otherAppList, Route::Open},
        {"GET", "/api/Mobile_Dorvik", "Mobile_Dorvik.json", &DevServer::dorvik, Route::Open},
    };
}

DevReply DevServer::otherAppList(const DevRequest &r, const QJsonObject &fixture)
{
    bool ok = false;
    const int page = r.value("page").toInt(&ok);
    if (!ok || page < 1)
        return DevReply::refuse(QStringLiteral("页码不正确。"));
    const QJsonArray apps = fixture.value("Content").toObject().value("OtherApps").toArray();
    return DevReply::ok(QJsonObject{{"OtherApps", pageOf(apps, page, kAppsPerPage)}});
}

// {"page": n} lists, {"id": n} reads one episode.
DevReply DevServer::dorvik(const DevRequest &r, const QJsonObject &fixture)
{
    const QJsonArray episodes = fixture.value("Content").toObject().value("Dorviks").toArray();
    bool ok = false;
    if (r.has("id")) {
        const int id = r.value("id").toInt(&ok);
        const auto found = std::find_if(episodes.begin(), episodes.end(), [id](const QJsonValue &episode) {
            return episode.toObject().value("Id").toInt() == id;
        });
        if (!ok || found == episodes.end())
            return DevReply::refuse(QStringLiteral("节目不存在或已下线。"));
        return DevReply::ok(found->toObject());
    }
    const int page = r.value("page").toInt(&ok);
    if (!ok || page < 1)
        return DevReply::refuse(QStringLiteral("页码不正确。"));
    return DevReply::ok(QJsonObject{{"Dorviks", pageOf(episodes, page, kEpisodesPerPage)}});
}
