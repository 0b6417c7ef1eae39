// One sport of the sport catalogue with its energy factor, and the sport
// list request (the default list, or a keyword search).
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QString>

class Sport
{
public:
    static Sport initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_Sport" {"page", "keyword"}: "Sports" in reply order.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<Sport> block);
    // The same request with {"page"} alone: the list shown before a search.
    static void getFavListWithParameters(const QVariantMap &parameters, QObject *context,
                                         ApiRequest::ListBlock<Sport> block);

    // kcal per minute for a body weight in kg, "%.1f" of a single-precision product.
    QString burnTextForWeight(float kg) const;

    ZELVARA_PROPERTY(int, thisId, setThisId)             // "Id"
    ZELVARA_PROPERTY(QString, title, setTitle)           // "Title"
    ZELVARA_PROPERTY(QString, otherTitle, setOtherTitle) // "OtherTitle"
    ZELVARA_PROPERTY(QString, image, setImage)           // "Image"
    ZELVARA_PROPERTY(float, meituo, setMeituo)           // "Meituo", kcal per minute per kg
};
