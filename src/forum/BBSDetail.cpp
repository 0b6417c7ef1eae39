/*
 * Reads one thread page out of its JSON object: the favourite flag, the list of floors and the
 * subject.
 */
#include "forum/BBSDetail.h"

#include "app/util/Json.h"

BBSDetail BBSDetail::initWithAttributes(const QJsonObject &a)
{
    BBSDetail r;
    r.setIsFav(Json::boolValue(a, QStringLiteral("IsFav")));
    r.setBbsHuifus(Json::list<BBSHuifu>(a, QStringLiteral("BBSPosts")));
    r.setBbsDetailSubject(Json::record<BBSDetailSubject>(a, QStringLiteral("BBSSubject")));
    return r;
}
