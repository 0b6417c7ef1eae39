// One part of a mention or like notice: the subject (circle post or forum
// subject), the post (circle review, forum floor or the like itself), the
// review (forum review) or the quote (the review the text quotes).
#pragma once

#include "app/records/Property.h"
#include "app/records/UserBase.h"

#include <QJsonObject>
#include <QString>

class AtAndLikeSection
{
public:
    static AtAndLikeSection initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)          // "Id": opens the subject; a quote's is "QuoteReviewId"
    ZELVARA_PROPERTY(QString, content, setContent)    // "Content": may hold emoji codes, @names, #topics#
    ZELVARA_PROPERTY(int, userId, setUserId)          // "UserId": the author
    ZELVARA_PROPERTY(QString, datetime, setDatetime)  // "Datetime", JSON date text
    ZELVARA_PROPERTY(UserBase, userBase, setUserBase) // "UserBase": the author's public face
};
