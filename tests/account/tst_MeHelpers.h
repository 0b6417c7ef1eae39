// Shared by the me tab's tests: the signed-in user's state from a fixture,
// a window with the tab's screen, and the rows as the user sees them.
#pragma once

#include "tst_AccountHelpers.h"

#include "app/records/UserState.h"
#include "app/server/StaticData.h"

#include <QFile>
#include <QJsonDocument>

namespace metest {

// The fixture's user state "Content": a woman with two upload-face
// notices, twelve new fans, one daily reminder and a recommended-apps entry.
inline QJsonObject stateContent()
{
    QFile file(QStringLiteral(ZELVARA_TEST_DATA "/me/userstate_me.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The same with the recommended-apps entry naming `version`.
inline QJsonObject stateWithRecommendedVersion(const QString &version)
{
    QJsonObject content = stateContent();
    content["DefaultTextAndImages"]
        = QJsonArray{QJsonObject{{"Id", 7}, {"Title", "推荐应用显示的版本"}, {"Content", version}}};
    return content;
}

// Logged in with the state: ticket, user id and the stored state.
inline void logIn(const QJsonObject &content = stateContent())
{
    CurrentUser::setTicket(QStringLiteral("ticket-me"));
    SaveData::setValueToSettingWithName(SaveData::kUserId, 10086);
    CurrentUser::setStateContent(content);
}

} // namespace metest
