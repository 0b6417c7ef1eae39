/*
 * Sends the user's own task to the server and removes it again. A save takes its body from
 * parameters(), which embeds the reminder as JSON text, and the task's id decides between creating
 * and changing.
 */
#include "plans/DefineTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kPath = QStringLiteral("/api/Mobile_DefineTask");

QString pathWithId(int defineTaskId)
{
    // The id goes in the query, apart from the body: id 12 gives
    // "/api/Mobile_DefineTask?defineTaskId=12".
    return QStringLiteral("%1?defineTaskId=%2").arg(kPath).arg(defineTaskId);
}

} // namespace

QString DefineTask::clockDetailsText(const QString &time, const QString &name)
{
    const QJsonArray details{QJsonObject{
        {QStringLiteral("Title"), kClockTitle}, {QStringLiteral("Time"), time}, {QStringLiteral("Content"), name}}};
    return QString::fromUtf8(QJsonDocument(details).toJson(QJsonDocument::Compact));
}

QVariantMap DefineTask::parameters() const
{
    // The reminder takes the task's title as its content, so renaming a task renames its reminder
    // with the same save.
    return {
        {QStringLiteral("Title"), title()},
        {QStringLiteral("Summary"), summary()},
        {QStringLiteral("Content"), content()},
        {QStringLiteral("ClockEnable"), clockEnable() ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("ClockWeeks"), clockWeeks()},
        {QStringLiteral("ClockDetails"), clockDetailsText(time(), title())},
    };
}

void DefineTask::save(const DefineTask &task, QObject *context, ApiRequest::ErrorBlock block)
{
    // A new task has no id to address, so it goes to the bare path.
    if (task.thisId() == 0)
        ApiRequest::sendChange(ApiRequest::Method::Post, kPath, task.parameters(), context, std::move(block));
    else
        ApiRequest::sendChange(ApiRequest::Method::Put, pathWithId(task.thisId()), task.parameters(), context,
                               std::move(block));
}

void DefineTask::deleteWithId(int defineTaskId, QObject *context, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, pathWithId(defineTaskId), {}, context, std::move(block));
}
