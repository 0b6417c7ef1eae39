// The shop's product record (the meal-replacement product the order form
// sells) and its read on the shop server.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

class PelmorProductInfo
{
public:
    static PelmorProductInfo initWithAttributes(const QJsonObject &attributes);

    // GET "/api/ZelvaraProduct" on the shop server (no parameters, none of
    // the main API's headers): the product in "Content".
    static void getWithParameters(const QVariantMap &parameters, QObject *context,
                                  ApiRequest::RecordBlock<PelmorProductInfo> block);

    ZELVARA_PROPERTY(int, thisId, setThisId)               // "Id": sent in the order path
    ZELVARA_PROPERTY(QString, image, setImage)             // "Image": picture address
    ZELVARA_PROPERTY(QString, title, setTitle)             // "Title"
    ZELVARA_PROPERTY(float, price, setPrice)               // "Price": one box
    ZELVARA_PROPERTY(QString, netWeight, setNetWeight)     // "NetWeight"
    ZELVARA_PROPERTY(float, postagePrice, setPostagePrice) // "PostagePrice": per order
    ZELVARA_PROPERTY(QString, notesText, setNotesText)     // "NotesText": hint of the empty notes field
    ZELVARA_PROPERTY(float, casBackMoney, setCasBackMoney) // "CasBackMoney": read, not shown
};
