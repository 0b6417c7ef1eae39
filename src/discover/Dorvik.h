// One episode of the maker's video show, and the show's two reads on
// "/api/Mobile_Dorvik": a page of episodes and one episode.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

class Dorvik
{
public:
    static Dorvik initWithAttributes(const QJsonObject &attributes);

    // GET {"page": n}: the page's episodes from "Content"."Dorviks"; a
    // transport failure gives an empty list with the error.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<Dorvik> block);
    // GET {"id": episode id}: the episode in "Content".
    static void showDetailWithParameters(const QVariantMap &parameters, QObject *context,
                                         ApiRequest::RecordBlock<Dorvik> block);

    ZELVARA_PROPERTY(int, thisId, setThisId)             // "Id"
    ZELVARA_PROPERTY(QString, title, setTitle)           // "Title"
    ZELVARA_PROPERTY(QString, summary, setSummary)       // "Summary": the short label before the title
    ZELVARA_PROPERTY(QString, content, setContent)       // "Content": HTML of the episode's text
    ZELVARA_PROPERTY(QString, url, setUrl)               // "Url": HTML of the player box (markup, not an address)
    ZELVARA_PROPERTY(int, sNum, setSNum)                 // "SNum"
    ZELVARA_PROPERTY(QString, bigImage, setBigImage)     // "BigImage"
    ZELVARA_PROPERTY(QString, smallImage, setSmallImage) // "SmallImage": the list thumbnail
    ZELVARA_PROPERTY(QString, datetime, setDatetime)     // "Datetime", JSON date text
};
