// The user's own task as the editor sends it (name, summary, content and one
// reminder), and the requests on "/api/Mobile_DefineTask": create, change,
// delete. Nothing is kept on the device: the next user state carries the
// task's reminder.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

class DefineTask
{
public:
    // The fixed title of the one reminder time.
    static inline const QString kClockTitle = QStringLiteral("时间");

    // The form fields of a save: "Title", "Summary", "Content",
    // "ClockEnable" ("true"/"false"), "ClockWeeks" and "ClockDetails", the
    // JSON text of [{"Title": "时间", "Time", "Content": the name}].
    QVariantMap parameters() const;
    // "ClockDetails" written by a JSON writer, so any name round-trips.
    static QString clockDetailsText(const QString &time, const QString &name);

    // POST "/api/Mobile_DefineTask" when thisId is 0, else PUT
    // "/api/Mobile_DefineTask?defineTaskId=%ld"; the fields above in the body.
    static void save(const DefineTask &task, QObject *context, ApiRequest::ErrorBlock block);
    // DELETE "/api/Mobile_DefineTask?defineTaskId=%ld", no parameters.
    static void deleteWithId(int defineTaskId, QObject *context, ApiRequest::ErrorBlock block);

    ZELVARA_PROPERTY(int, thisId, setThisId) // 0 for a new task
    ZELVARA_PROPERTY(QString, title, setTitle)
    ZELVARA_PROPERTY(QString, summary, setSummary)
    ZELVARA_PROPERTY(QString, content, setContent)
    ZELVARA_PROPERTY(bool, clockEnable, setClockEnable)
    ZELVARA_PROPERTY(QString, clockWeeks, setClockWeeks) // "周日,周一,..." or empty
    ZELVARA_PROPERTY(QString, time, setTime)             // "HH:mm"
};
