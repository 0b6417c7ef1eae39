// The subject of a forum thread: its own fields come from the inner
// "BBSSubject" object, its author from the outer "UserBase".
#pragma once

#include "app/records/Property.h"
#include "app/records/QuanziImage.h"
#include "app/records/UserBase.h"

#include <QJsonObject>
#include <QList>

class BBSDetailSubject
{
public:
    static BBSDetailSubject initWithAttributes(const QJsonObject &attributes);

    ZELVARA_PROPERTY(int, thisId, setThisId)                 // "Id"
    ZELVARA_PROPERTY(int, bbsCategoryId, setBbsCategoryId)   // "BBSCategoryId", the board
    ZELVARA_PROPERTY(QString, title, setTitle)               // "Title"
    ZELVARA_PROPERTY(QString, content, setContent)           // "Content", the first floor's text
    ZELVARA_PROPERTY(bool, tuiJian, setTuiJian)              // "Tuijian", recommended
    ZELVARA_PROPERTY(bool, huo, setHuo)                      // "Huo", hot
    ZELVARA_PROPERTY(bool, jingHua, setJingHua)              // "JingHua", essence
    ZELVARA_PROPERTY(bool, zhiDing, setZhiDing)              // "ZhiDing", pinned
    ZELVARA_PROPERTY(int, chaKan, setChaKan)                 // "ChaKan", views
    ZELVARA_PROPERTY(int, huiFu, setHuiFu)                   // "HuiFu", floors
    ZELVARA_PROPERTY(int, userId, setUserId)                 // "UserId", the author
    ZELVARA_PROPERTY(QString, datetime, setDatetime)         // "Datetime"
    ZELVARA_PROPERTY(int, lastUserId, setLastUserId)         // "LastUserId", an integer here
    ZELVARA_PROPERTY(QString, lastUsername, setLastUsername) // "LastUsername"
    ZELVARA_PROPERTY(QString, lastDatetime, setLastDatetime) // "LastDatetime"
    ZELVARA_PROPERTY(int, online, setOnline)                 // "Online", read as a flag: 0 or 1
    ZELVARA_PROPERTY(int, from, setFrom)                     // "From", client code
    ZELVARA_PROPERTY(QList<QuanziImage>, images, setImages)  // inner "Images"
    ZELVARA_PROPERTY(UserBase, userBase, setUserBase)        // outer "UserBase"
};
