// A user's counters.
#pragma once

#include "app/records/Property.h"

#include <QJsonObject>

class UserDataCount
{
public:
    static UserDataCount initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, fans, setFans)             // "Fans"
    ZELVARA_PROPERTY(int, follow, setFollow)         // "Follow"
    ZELVARA_PROPERTY(int, weiBo, setWeiBo)           // "WeiBo", number of circle posts
    ZELVARA_PROPERTY(int, exp, setExp)               // "Exp", experience
    ZELVARA_PROPERTY(int, like, setLike)             // "Like"
    ZELVARA_PROPERTY(int, score, setScore)           // "Score"
    ZELVARA_PROPERTY(int, sharedLike, setSharedLike) // "SharedLike"
    ZELVARA_PROPERTY(int, level, setLevel)           // "Level"
};
