// One floor of a forum thread: an answer to the subject, with its photos and
// its author's counters and body figures.
#pragma once

#include "app/records/Property.h"
#include "app/records/QuanziImage.h"
#include "app/records/UserBase.h"
#include "app/records/UserDataCount.h"
#include "app/records/UserNewBodyParam.h"

#include <QJsonObject>
#include <QList>

class BBSPost
{
public:
    static BBSPost initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)                         // "Id"
    ZELVARA_PROPERTY(int, bbsSubjectId, setBbsSubjectId)             // "BBSSubjectId"
    ZELVARA_PROPERTY(QString, content, setContent)                   // "Content": emoji codes, @names, #topics#
    ZELVARA_PROPERTY(int, userId, setUserId)                         // "UserId", the author
    ZELVARA_PROPERTY(QString, datetime, setDatetime)                 // "Datetime", JSON date text
    ZELVARA_PROPERTY(bool, htmlOn, setHtmlOn)                        // "HtmlOn"
    ZELVARA_PROPERTY(bool, online, setOnline)                        // "Online"
    ZELVARA_PROPERTY(int, from, setFrom)                             // "From", client code
    ZELVARA_PROPERTY(QString, quoteContent, setQuoteContent)         // "QuoteContent"
    ZELVARA_PROPERTY(int, reviews, setReviews)                       // "Reviews", count of reviews
    ZELVARA_PROPERTY(QList<QuanziImage>, images, setImages)          // "Images"
    ZELVARA_PROPERTY(UserBase, userBase, setUserBase)                // "UserBase"
    ZELVARA_PROPERTY(UserDataCount, userDataCount, setUserDataCount) // "DataCount"
    ZELVARA_PROPERTY(UserNewBodyParam, userNewBodyParam, setUserNewBodyParam) // "NewBodyParam"
};
