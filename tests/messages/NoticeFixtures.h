// Mention and like notices as the server sends them, for the tests of the
// message lists and of the rows that show their people.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace noticefx {

// A notice's subject, post, review or quote, written by `name`.
inline QJsonObject part(int id, int userId, const QString &name, const QString &content)
{
    return {{"Id", id},
            {"UserId", userId},
            {"Content", content},
            {"Datetime", "2015-03-03T08:00:00"},
            {"UserBase", QJsonObject{{"Id", userId}, {"Username", name}, {"Face", ""}}}};
}

// A notice whose "ContentJson" holds null for every part not given.
inline QJsonObject notice(int id, int type, const QJsonObject &parts, bool isReply = false,
                          const QString &datetime = QStringLiteral("2015-03-03T08:59:00"))
{
    QJsonObject content{{"Subject", QJsonValue::Null},
                        {"Post", QJsonValue::Null},
                        {"Review", QJsonValue::Null},
                        {"Quote", QJsonValue::Null}};
    for (auto it = parts.begin(); it != parts.end(); ++it)
        content.insert(it.key(), it.value());
    return {{"Id", id},           {"NoticeType", type},   {"IsRead", false},
            {"IsReply", isReply}, {"Datetime", datetime}, {"ContentJson", content}};
}

} // namespace noticefx
