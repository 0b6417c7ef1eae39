// Thread replies for the forum tests: a subject with photos and floors whose
// reviews and photos are chosen per floor.
#pragma once

#include <QJsonArray>
#include <QJsonObject>

namespace forumfx {

// The image fields stay empty, so a face built from this has no picture address to load.
inline QJsonObject user(int id, const QString &name)
{
    return {{"Id", id}, {"Username", name}, {"Face", ""}, {"SFace", ""}};
}

// Ids run on from firstId: photos(2, 900) gives 900 and 901. A count of 0 gives an empty array,
// not a missing field.
inline QJsonArray photos(int count, int firstId = 1)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{{"Id", firstId + i}, {"SmallImage", ""}, {"BigImage", ""}});
    return out;
}

// BBSPostId is 0 whichever floor the review is put under, so tests cannot use it to find the
// floor.
inline QJsonObject review(int id, int userId, const QString &name, const QString &text)
{
    return {{"Id", id},
            {"BBSPostId", 0},
            {"Content", text},
            {"UserId", userId},
            {"Datetime", "2015-03-01T10:00:00"},
            {"From", 1},
            {"UserBase", user(userId, name)}};
}

// A floor: id, author, text, photo count and reviews.
inline QJsonObject floor(int id, int userId, const QString &text, int photoCount = 0, const QJsonArray &reviews = {},
                         bool isMore = false)
{
    // "Reviews" holds the number of reviews and "BBSReviews" the reviews themselves; taking both
    // from one array keeps them in step. Photo ids start at id * 10, so floor 57 has 570 and 571,
    // and more than ten photos would run into the ids of floor 58.
    return {{"BBSPost", QJsonObject{{"Id", id},
                                    {"BBSSubjectId", 500},
                                    {"Content", text},
                                    {"UserId", userId},
                                    {"Datetime", "2015-03-01T09:00:00"},
                                    {"From", 3},
                                    {"Reviews", reviews.size()},
                                    {"Images", photos(photoCount, id * 10)},
                                    {"UserBase", user(userId, QStringLiteral("用户%1").arg(userId))}}},
            {"BBSReviews", reviews},
            {"IsMore", isMore}};
}

// "Content" of a thread page.
inline QJsonObject thread(const QJsonArray &floors, bool isFav = false, int authorId = 20417)
{
    // The reply count follows the floors passed in. The subject's id 500 is the one floor() writes
    // into BBSSubjectId, so change both together.
    const QJsonObject inner{{"Id", 500},
                            {"BBSCategoryId", 3},
                            {"Title", "一个月瘦了四斤，分享我的早餐"},
                            {"Content", "每天燕麦加鸡蛋，晚饭七分饱。"},
                            {"ChaKan", 321},
                            {"HuiFu", floors.size()},
                            {"UserId", authorId},
                            {"Datetime", "2015-03-01T08:00:00"},
                            {"From", 1},
                            {"Images", photos(2, 900)}};
    // The subject sits two levels deep, with its author beside the inner object, while a floor
    // carries its UserBase inside.
    return {{"IsFav", isFav},
            {"BBSSubject", QJsonObject{{"BBSSubject", inner}, {"UserBase", user(authorId, "小鹿")}}},
            {"BBSPosts", floors}};
}

} // namespace forumfx
