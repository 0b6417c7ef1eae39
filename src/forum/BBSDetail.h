// One page of a forum thread: the subject, this page's floors and whether the
// user keeps the subject as a favourite.
#pragma once

#include "forum/BBSDetailSubject.h"
#include "forum/BBSHuifu.h"

class BBSDetail
{
public:
    static BBSDetail initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(bool, isFav, setIsFav)                                   // "IsFav"
    ZELVARA_PROPERTY(QList<BBSHuifu>, bbsHuifus, setBbsHuifus)                // "BBSPosts"
    ZELVARA_PROPERTY(BBSDetailSubject, bbsDetailSubject, setBbsDetailSubject) // "BBSSubject"
};
