// One category of the task library, as the task catalogue's column lists
// it, and the request for all of them.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

class TaskCategory
{
public:
    static TaskCategory initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_TaskCategory": every category, in the server's order
    // ("Content"."TaskCategories"). A transport failure gives an empty list.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<TaskCategory> block);

    ZELVARA_PROPERTY(QString, title, setTitle)     // "Title": the column button's text
    ZELVARA_PROPERTY(QString, summary, setSummary) // "Summary"
    ZELVARA_PROPERTY(QString, image, setImage)     // "Image"
    ZELVARA_PROPERTY(int, sNum, setSNum)           // "SNum"
    ZELVARA_PROPERTY(int, thisId, setThisId)       // "Id": sent as "taskcategoryId"
    ZELVARA_PROPERTY(bool, isDefine, setIsDefine)  // "IsDefine": the user's own tasks
};
