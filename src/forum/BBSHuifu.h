// One floor of a thread page together with the first reviews shown under it.
#pragma once

#include "forum/BBSPost.h"
#include "forum/BBSReview.h"

class BBSHuifu
{
public:
    static BBSHuifu initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(BBSPost, bbsPost, setBbsPost)                // "BBSPost"
    ZELVARA_PROPERTY(QList<BBSReview>, bbsReviews, setBbsReviews) // "BBSReviews", the first reviews
    ZELVARA_PROPERTY(bool, isMore, setIsMore)                     // "IsMore": the server holds more

public:
    // A floor is its post: the post's id tells repeated floors apart.
    qint64 identity() const { return bbsPost().thisId(); }
};
