/*
 * Reads a day's tasks from JSON and works out for each a text key that orders it by its reminder.
 * getDayWithDatetime fetches one day and splits the reply into three lists, using groupKey to find
 * the array of each group.
 */
#include "plans/TaskState.h"

#include "plans/PlanJson.h"

#include "app/records/ClockTime.h"

namespace {

// Keys are zero-padded "HH:mm" texts, so comparing them as text follows the clock and this one
// comes last.
const QString kLast = QStringLiteral("23:59");

} // namespace

TaskState TaskState::initWithAttributes(const QJsonObject &attributes)
{
    TaskState r;
    r.setThisId(Json::intValue(attributes, QStringLiteral("Id")));
    r.setImage(PlanJson::text(attributes, QStringLiteral("Image")));
    r.setTitle(PlanJson::text(attributes, QStringLiteral("Title")));
    r.setSummary(PlanJson::text(attributes, QStringLiteral("Summary")));
    r.setRank(Json::intValue(attributes, QStringLiteral("Rank")));
    r.setClock(Json::recordUnlessNull<TaskClock>(attributes, QStringLiteral("Clock")));
    r.setTaskType(PlanJson::text(attributes, QStringLiteral("TaskType")));
    // Must follow setClock, because the key is computed from the stored settings.
    r.setPaixuClockTime(sortKey(r.clock()));
    r.setVideoCount(Json::intValue(attributes, QStringLiteral("VideoCount")));
    return r;
}

std::optional<QString> TaskState::sortKey(const std::optional<TaskClock> &clock)
{
    if (!clock)
        return kLast;
    // No reminder times, a switched-off reminder or missing weekdays each give no key at all,
    // unlike absent settings, which sort last.
    if (clock->clockNumber() <= 0 || !clock->clockEnable() || !clock->hasClockWeeks())
        return std::nullopt;
    // Several times have no single place in the day, so such a task goes to the front.
    if (clock->clockNumber() >= 2)
        return QStringLiteral("00:00");
    // Exactly one time is left at this point, so the first entry is enough. "07:05" gives the key
    // "07:05"; a text that is no valid time falls back to the last place.
    const QJsonArray times = clock->clockDetailsArray();
    const QTime time = ClockTime::fromText(Json::stringValue(Json::toObject(times.at(0)), QStringLiteral("Time")));
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : kLast;
}

QString TaskState::groupKey(Group group)
{
    // The order must match the Group enum, whose value is the index. value() gives an empty string
    // for an index outside the list.
    static const QStringList keys{QStringLiteral("ImportantTasks"), QStringLiteral("RepeatTasks"),
                                  QStringLiteral("DefineTasks")};
    return keys.value(group);
}

void TaskState::getDayWithDatetime(const QString &datetime, QObject *context, ApiRequest::RecordBlock<DayGroups> block)
{
    ApiRequest::send(ApiRequest::Method::Get, QStringLiteral("/api/Mobile_UserFitnessWay"),
                     {{QStringLiteral("datetime"), datetime}}, context,
                     [block = std::move(block)](const QJsonValue &content, const net::Error &error) {
                         if (!block)
                             return;
                         if (error) {
                             // An error hands over no day at all, so the caller can tell it from a
                             // day whose groups are empty.
                             block(std::nullopt, error);
                             return;
                         }
                         const QJsonObject groups = Json::toObject(content);
                         DayGroups day;
                         for (int g = 0; g < GroupCount; ++g)
                             day[g] = Json::list<TaskState>(groups, groupKey(Group(g)));
                         block(day, net::Error());
                     });
}
