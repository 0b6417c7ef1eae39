/*
 * Reads a plan day's tasks and sends the result of one task, both through the same path. A read
 * turns the reply's three arrays into one DayGroups, indexed by group number, with groupKey()
 * naming the array for each index.
 */
#include "plans/TodayTask.h"

#include <QUrlQuery>

namespace {

const QString kPath = QStringLiteral("/api/Mobile_TodayTask");

} // namespace

QString TodayTask::groupKey(TaskState::Group group)
{
    // The position in this list is the group's number, so the order must follow TaskState::Group.
    static const QStringList keys{QStringLiteral("ImportantTask"), QStringLiteral("RepeatTask"),
                                  QStringLiteral("DefineTask")};
    // A number outside the list gives an empty string.
    return keys.value(group);
}

void TodayTask::getWithParameters(const QVariantMap &parameters, QObject *context,
                                  ApiRequest::RecordBlock<TaskState::DayGroups> block)
{
    ApiRequest::send(ApiRequest::Method::Get, kPath, parameters, context,
                     [block = std::move(block)](const QJsonValue &content, const net::Error &error) {
                         if (!block)
                             return;
                         if (error) {
                             // No record at all marks a failure, which keeps it apart from a day
                             // whose groups are all empty.
                             block(std::nullopt, error);
                             return;
                         }
                         const QJsonObject groups = Json::toObject(content);
                         TaskState::DayGroups day;
                         for (int g = 0; g < TaskState::GroupCount; ++g)
                             day[g] = Json::list<TaskState>(groups, groupKey(TaskState::Group(g)));
                         block(day, net::Error());
                     });
}

void TodayTask::putWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block)
{
    QUrlQuery query;
    // A parameter missing from the map still goes out, as an empty value:
    // "taskId=&datetime=2024-05-01".
    query.addQueryItem(QStringLiteral("taskId"), parameters.value(QStringLiteral("taskId")).toString());
    query.addQueryItem(QStringLiteral("datetime"), parameters.value(QStringLiteral("datetime")).toString());
    const QString path = kPath + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
    ApiRequest::sendChange(ApiRequest::Method::Put, path,
                           {{QStringLiteral("Rank"), parameters.value(QStringLiteral("Rank"))}}, context,
                           std::move(block));
}
