// The circles' routes: the posts of the community (all, a user's own, the
// favourites, a topic's) with their photos, likes and reviews, one post's
// detail with its reviews in either order, and the topics with the user's
// subscriptions. Likes, favourites, deletions and subscriptions are kept in
// memory for the run, so the next reply shows what the user just did.
#include "DevServer.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPostsPerPage = 10;
constexpr int kReviewsPerPage = 10;
// How many reviews a feed card carries (the card shows three and a "more").
constexpr int kReviewsOnCard = 4;
// A post carries at most nine photos.
constexpr int kMaxPhotos = 9;
const char *const kFixture = "Mobile_WeiBo.json";

struct Review
{
    int id = 0;
    int userId = 0;
    QString content;
    QString datetime;
    int from = 1;
};

// A post's photo: the paths of its thumbnail and its large picture.
struct Photo
{
    QString small;
    QString big;
};

struct Post
{
    int id = 0;
    int userId = 0;
    QString content;
    QString datetime;
    int from = 1;
    QList<Photo> photos;
    QList<int> likers;     // oldest first
    QList<Review> reviews; // oldest first
};

int pageOf(const DevRequest &r)
{
    return std::max(1, r.value("page").toInt());
}

template <class T> QList<T> slicePage(const QList<T> &all, int page, int perPage)
{
    const qsizetype start = qsizetype(page - 1) * perPage;
    return start >= all.size() ? QList<T>() : all.mid(start, perPage);
}

QJsonObject postRef(const Post &p)
{
    return {{"Id", p.id}, {"Content", p.content}, {"UserId", p.userId}, {"Datetime", p.datetime}};
}

QString hoursBefore(const QDateTime &start, int hours)
{
    return start.addSecs(-3600LL * hours).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

} // namespace

struct DevServer::CircleBook
{
    QList<Post> posts; // newest first
    // The fixture's people ("Users") as seeded. What the circles show of a
    // person is worked out per request (circlePeople()), never written back.
    QHash<int, QJsonObject> users;
    QJsonArray topicGroups;
    QHash<int, QSet<int>> favourites;    // user -> posts
    QHash<int, QSet<int>> subscriptions; // user -> topics
    QSet<int> seededSubscriptions;
    QSet<int> subscribedAtStart;
    QList<QPair<int, int>> follows; // (follower, followed), oldest first
    QList<QJsonObject> reports;
    int nextId = 700000;
    QString base;    // the server's address, for picture links
    QDateTime start; // the world's start, which the seeded posts' ages count back from

    void seed(const QJsonObject &fx)
    {
        for (const QJsonValue &u : fx.value("Users").toArray())
            users.insert(u.toObject().value("Id").toInt(), u.toObject());
        for (const QJsonValue &v : fx.value("Posts").toArray()) {
            const QJsonObject o = v.toObject();
            Post p{o.value("Id").toInt(),
                   o.value("UserId").toInt(),
                   o.value("Content").toString(),
                   hoursBefore(start, o.value("HoursAgo").toInt()),
                   o.value("From").toInt(),
                   {},
                   {},
                   {}};
            // The fixture's posts show the sample pictures.
            for (int i = 0; i < o.value("Photos").toInt(); ++i) {
                const QString name = QStringLiteral("/images/circle_%1").arg(1 + (p.id + i) % 9);
                p.photos.append({name + QStringLiteral("_s.png"), name + QStringLiteral(".png")});
            }
            for (const QJsonValue &liker : o.value("Likes").toArray())
                p.likers.append(liker.toInt());
            const QJsonArray written = o.value("Reviews").toArray();
            const int many = o.value("ManyReviews").toInt();
            const QList<int> ids = users.keys();
            for (int i = 0; i < std::max<int>(written.size(), many); ++i) {
                const QJsonArray w = written.at(i).toArray();
                const int author = w.isEmpty() ? ids.at(i % ids.size()) : w.at(0).toInt();
                const QString text = w.isEmpty() ? QStringLiteral("第%1楼：一起加油！").arg(i + 1) : w.at(1).toString();
                p.reviews.append(
                    {nextId++, author, text, hoursBefore(start, o.value("HoursAgo").toInt() - 1), 1 + i % 3});
            }
            posts.append(p);
        }
        for (const QJsonValue &edge : fx.value("Follows").toArray())
            follow(edge.toArray().at(0).toInt(), edge.toArray().at(1).toInt());
        topicGroups = fx.value("TopicGroups").toArray();
        for (const QJsonValue &g : topicGroups)
            for (const QJsonValue &t : g.toObject().value("Topics").toArray())
                if (t.toObject().value("Subscribed").toBool())
                    subscribedAtStart.insert(t.toObject().value("Id").toInt());
    }

    // The topic picker's groups, every topic or those whose title holds `search`.
    QJsonArray pickerGroups(const QString &search) const
    {
        QJsonArray out;
        for (const QJsonValue &g : topicGroups) {
            QJsonArray topics;
            for (const QJsonValue &t : g.toObject().value("Topics").toArray())
                if (t.toObject().value("Title").toString().contains(search))
                    topics.append(
                        QJsonObject{{"Title", t.toObject().value("Title")},
                                    {"Image", base + "/images/" + t.toObject().value("Image").toString() + ".png"}});
            out.append(QJsonObject{{"Title", g.toObject().value("Title")}, {"Topics", topics}});
        }
        return out;
    }

    // The follow graph: the counters, the spaces, both lists and the
    // friend picker all read it.
    bool following(int follower, int followed) const { return follows.contains({follower, followed}); }
    void follow(int follower, int followed)
    {
        if (!following(follower, followed))
            follows.append({follower, followed});
    }
    void unfollow(int follower, int followed) { follows.removeAll({follower, followed}); }
    // Who follow `user` (fans) or whom `user` follows, newest first.
    QList<int> fansOf(int user) const
    {
        QList<int> out;
        for (auto it = follows.crbegin(); it != follows.crend(); ++it)
            if (it->second == user)
                out.append(it->first);
        return out;
    }
    QList<int> followedBy(int user) const
    {
        QList<int> out;
        for (auto it = follows.crbegin(); it != follows.crend(); ++it)
            if (it->first == user)
                out.append(it->second);
        return out;
    }

    // 0 not followed, 1 followed, 2 mutual: as `viewer` stands toward `other`.
    int followState(int viewer, int other) const
    {
        if (!following(viewer, other))
            return 0;
        return following(other, viewer) ? 2 : 1;
    }

    Post *post(int id)
    {
        for (Post &p : posts)
            if (p.id == id)
                return &p;
        return nullptr;
    }

    // What the circles count for a user: follows, fans, posts and the likes
    // they received.
    QJsonObject counts(int userId) const
    {
        int likes = 0;
        int written = 0;
        for (const Post &p : posts) {
            if (p.userId == userId) {
                likes += int(p.likers.size());
                ++written;
            }
        }
        return {{"Follow", int(followedBy(userId).size())},
                {"Fans", int(fansOf(userId).size())},
                {"Like", likes},
                {"WeiBo", written}};
    }
    QHash<int, QJsonObject> countsAtStart; // by user, as seeded

    // The person as `people` (circlePeople()) shows her.
    QJsonObject userJson(const PeopleById &people, int userId, bool withCounters) const
    {
        const QJsonObject u = people.value(userId);
        QJsonObject out{
            {"UserBase", QJsonObject{{"Id", userId},
                                     {"Username", u.value("Username").toString(QStringLiteral("用户%1").arg(userId))},
                                     {"Face", u.value("Face").toString(base + "/images/face_default.png")},
                                     {"SFace", u.value("SFace").toString(base + "/images/face_default_s.png")},
                                     {"Sex", u.value("Sex").toString()}}}};
        if (withCounters) {
            out.insert("DataCount", QJsonObject{{"Level", u.value("Level").toInt(1)}});
            out.insert("NewBodyParam", QJsonObject{{"Shengao", u.value("Shengao").toDouble()},
                                                   {"Weight", u.value("Weight").toDouble()},
                                                   {"LossWeight", u.value("LossWeight").toDouble()}});
        }
        return out;
    }

    QJsonObject postJson(const PeopleById &people, const Post &p, int viewer, int reviewsCarried) const
    {
        QJsonArray images;
        for (int i = 0; i < p.photos.size(); ++i)
            images.append(QJsonObject{{"Id", p.id * 10 + i},
                                      {"UserId", p.userId},
                                      {"Datetime", p.datetime},
                                      {"SmallImage", base + p.photos.at(i).small},
                                      {"BigImage", base + p.photos.at(i).big},
                                      {"BelongId", p.id},
                                      {"Type", 1}});
        QJsonObject weibo = userJson(people, p.userId, true);
        weibo.insert("Id", p.id);
        weibo.insert("UserId", p.userId);
        weibo.insert("Content", p.content);
        weibo.insert("Like", int(p.likers.size()));
        weibo.insert("Reviews", int(p.reviews.size()));
        weibo.insert("Datetime", p.datetime);
        weibo.insert("From", p.from);
        weibo.insert("Images", images);
        QJsonArray likes;
        for (int liker : p.likers) {
            QJsonObject like = userJson(people, liker, false);
            like.insert("Id", p.id * 100 + liker % 100);
            like.insert("UserId", liker);
            like.insert("WeiBoId", p.id);
            like.insert("Datetime", p.datetime);
            like.insert("From", 1);
            likes.append(like);
        }
        QJsonArray reviews;
        for (int i = int(p.reviews.size()) - 1; i >= 0 && reviews.size() < reviewsCarried; --i)
            reviews.append(reviewJson(people, p.reviews.at(i), p.id));
        return {{"WeiBo", weibo},
                {"IsFav", favourites.value(viewer).contains(p.id)},
                {"IsLike", p.likers.contains(viewer)},
                {"Likes", likes},
                {"Reviews", reviews}};
    }

    QJsonObject reviewJson(const PeopleById &people, const Review &r, int postId) const
    {
        QJsonObject out = userJson(people, r.userId, true);
        out.insert("Id", r.id);
        out.insert("UserId", r.userId);
        out.insert("WeiBoId", postId);
        out.insert("Datetime", r.datetime);
        out.insert("Content", r.content);
        out.insert("From", r.from);
        return out;
    }

    // A user's topics: those of the fixture until she changes them.
    QSet<int> subscribedBy(int user) const
    {
        return seededSubscriptions.contains(user) ? subscriptions.value(user) : subscribedAtStart;
    }
    QSet<int> &subscriptionsOf(int user)
    {
        if (!seededSubscriptions.contains(user)) {
            seededSubscriptions.insert(user);
            subscriptions[user] = subscribedAtStart;
        }
        return subscriptions[user];
    }
};

std::shared_ptr<DevServer::CircleBook> DevServer::copyOf(const std::shared_ptr<CircleBook> &book)
{
    return book ? std::make_shared<CircleBook>(*book) : nullptr;
}

DevServer::CircleBook &DevServer::circleBook(const QJsonObject &fx)
{
    if (!circle_) {
        circle_ = std::make_shared<CircleBook>();
        circle_->base = baseUrl();
        circle_->start = worldStart_;
        circle_->seed(fx);
        QSet<int> ids(circle_->users.keyBegin(), circle_->users.keyEnd());
        for (const QJsonObject &person : people())
            ids.insert(person.value("Id").toInt());
        for (int id : std::as_const(ids))
            circle_->countsAtStart.insert(id, circle_->counts(id));
    }
    return *circle_;
}

// Worked out afresh for each request from the seeded records, the people
// table and the accounts: a read writes nothing into the book.
DevServer::PeopleById DevServer::circlePeople(const CircleBook &book)
{
    PeopleById shown = book.users;
    // Everyone of the people table has a space, shown as the table shows
    // her (a registered user and a new avatar among them).
    for (const QJsonObject &person : people()) {
        QJsonObject &u = shown[person.value("Id").toInt()];
        for (const char *key : {"Username", "Sex", "Face", "SFace"})
            u[QLatin1String(key)] = person.value(QLatin1String(key));
    }
    // A person the fixtures give no figures has steady ones of her own.
    for (auto it = shown.begin(); it != shown.end(); ++it)
        if (!it.value().contains("Shengao") || !it.value().contains("Weight")) {
            const int id = it.key();
            const double height = 150 + id % 21;
            const double bmi = 19 + (id % 50) / 10.0;
            it.value()["Shengao"] = height;
            it.value()["Weight"] = std::round(bmi * height * height / 1000) / 10;
            it.value()["LossWeight"] = (id % 37) / 10.0;
            it.value()["Level"] = it.value().value("Level").toInt(1 + id % 8);
        }
    // An account's figures are her own, as her state shows them.
    for (const Account &a : accounts_) {
        const UserFigures f = accountFigures(a);
        QJsonObject &u = shown[a.id];
        u["Weight"] = f.weight;
        u["Shengao"] = f.height;
        u["LossWeight"] = f.loss;
        u["Level"] = f.level;
    }
    return shown;
}

QList<DevServer::Route> DevServer::circleRoutes()
{
    return {
        {"GET", "/api/Mobile_WeiBo", kFixture, &DevServer::circlePosts, Route::Ticket},
        {"DELETE", "/api/Mobile_WeiBo", kFixture, &DevServer::circlePosts, Route::Ticket},
        {"GET", "/api/Mobile_WeiBoFav", kFixture, &DevServer::circleFavourites, Route::Ticket},
        {"POST", "/api/Mobile_WeiBoFav", kFixture, &DevServer::circleFavourites, Route::Ticket},
        {"DELETE", "/api/Mobile_WeiBoFav", kFixture, &DevServer::circleFavourites, Route::Ticket},
        {"POST", "/api/Mobile_WeiBoLike", kFixture, &DevServer::circleLikes, Route::Ticket},
        {"DELETE", "/api/Mobile_WeiBoLike", kFixture, &DevServer::circleLikes, Route::Ticket},
        {"GET", "/api/Mobile_WeiBoTopic", kFixture, &DevServer::circleTopics, Route::Ticket},
        {"POST", "/api/Mobile_WeiBoTopic", kFixture, &DevServer::circleTopics, Route::Ticket},
        {"DELETE", "/api/Mobile_WeiBoTopic", kFixture, &DevServer::circleTopics, Route::Ticket},
        {"GET", "/api/Mobile_WeiBoReview", kFixture, &DevServer::circleReviews, Route::Ticket},
        {"DELETE", "/api/Mobile_WeiBoReview", kFixture, &DevServer::circleReviews, Route::Ticket},
        {"POST", "/api/Mobile_Fans", kFixture, &DevServer::circleFollow, Route::Ticket},
        {"DELETE", "/api/Mobile_Fans", kFixture, &DevServer::circleFollow, Route::Ticket},
        {"GET", "/api/Mobile_Fans", kFixture, &DevServer::circleFans, Route::Ticket},
        {"POST", "/api/Mobile_WeiBo", kFixture, &DevServer::circlePublish, Route::Ticket},
        {"POST", "/api/Mobile_WeiBoReview", kFixture, &DevServer::circlePublish, Route::Ticket},
        {"GET", "/api/Mobile_FindFriend", kFixture, &DevServer::circleFindFriends, Route::Ticket},
        {"POST", "/api/Mobile_Report", kFixture, &DevServer::circleReport, Route::Ticket},
    };
}

// ---- Handlers ---------------------------------------------------------------

// GET: "type" "all" (every post) or "my" with "userId" (one author's);
// a "title" reads a topic's posts (served by the topic route). DELETE:
// "weiBoId", the user's own post only.
DevReply DevServer::circlePosts(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    CircleBook &book = circleBook(fx);
    if (r.method == "DELETE") {
        const Post *p = book.post(r.value("weiBoId").toInt());
        if (!p)
            return DevReply::refuse(QStringLiteral("这条信息已经不存在了。"));
        if (p->userId != r.userId)
            return DevReply::refuse(QStringLiteral("只能删除自己发的信息。"));
        book.posts.removeIf([id = p->id](const Post &q) { return q.id == id; });
        return DevReply::ok();
    }
    const QString type = r.value("type");
    if (type != QLatin1String("all") && type != QLatin1String("my"))
        return DevReply::refuse(QStringLiteral("开发服务器还不支持这个请求：type=%1").arg(type));
    QList<const Post *> chosen;
    for (const Post &p : book.posts)
        if (type == QLatin1String("all") || p.userId == r.value("userId").toInt())
            chosen.append(&p);
    const PeopleById people = circlePeople(book);
    QJsonArray items;
    for (const Post *p : slicePage(chosen, pageOf(r), kPostsPerPage))
        items.append(book.postJson(people, *p, r.userId, kReviewsOnCard));
    return DevReply::ok(QJsonObject{{"WeiBos", items}});
}

DevReply DevServer::circleFavourites(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    CircleBook &book = circleBook(fx);
    if (r.method == "GET") {
        const QSet<int> mine = book.favourites.value(r.userId);
        QList<const Post *> chosen;
        for (const Post &p : book.posts)
            if (mine.contains(p.id))
                chosen.append(&p);
        const PeopleById people = circlePeople(book);
        QJsonArray items;
        for (const Post *p : slicePage(chosen, pageOf(r), kPostsPerPage))
            items.append(book.postJson(people, *p, r.userId, kReviewsOnCard));
        return DevReply::ok(QJsonObject{{"WeiBos", items}});
    }
    const int id = r.value("WeiBoId").toInt();
    if (!book.post(id))
        return DevReply::refuse(QStringLiteral("这条信息已经不存在了。"));
    QSet<int> &mine = book.favourites[r.userId];
    if (r.method == "POST")
        mine.insert(id);
    else
        mine.remove(id);
    return DevReply::ok();
}

DevReply DevServer::circleLikes(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Post *p = circleBook(fx).post(r.value("weiBoId").toInt());
    if (!p)
        return DevReply::refuse(QStringLiteral("这条信息已经不存在了。"));
    if (r.method == "POST") {
        if (p->likers.contains(r.userId))
            return DevReply::refuse(QStringLiteral("您已经赞过了。"));
        p->likers.append(r.userId);
        if (p->userId != r.userId)
            addNotice(p->userId, true, circleNotice(postRef(*p), r.userId, QStringLiteral("赞了你的动态"), 0),
                      "WeiBoLikeNotice");
    } else {
        p->likers.removeAll(r.userId);
    }
    return DevReply::ok();
}

// One path, four readings: "title" and "page" read a topic's posts;
// "tuijian" the recommended groups; no parameter the user's topic circle;
// POST and DELETE "weiBoTopicCountId" subscribe and unsubscribe.
DevReply DevServer::circleTopics(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    CircleBook &book = circleBook(fx);
    if (r.method != "GET") {
        const int id = r.value("weiBoTopicCountId").toInt();
        if (id <= 0)
            return DevReply::refuse(QStringLiteral("话题不存在。"));
        QSet<int> &mine = book.subscriptionsOf(r.userId);
        if (r.method == "POST")
            mine.insert(id);
        else
            mine.remove(id);
        return DevReply::ok();
    }
    if (r.has("orderby") || (r.has("title") && !r.has("page")))
        return DevReply::ok(QJsonObject{{"WeiBoTopicTitles", book.pickerGroups(r.value("title"))}});
    if (r.has("title")) {
        const QString tag = QLatin1Char('#') + r.value("title") + QLatin1Char('#');
        QList<const Post *> chosen;
        for (const Post &p : book.posts)
            if (p.content.contains(tag))
                chosen.append(&p);
        const PeopleById people = circlePeople(book);
        QJsonArray items;
        for (const Post *p : slicePage(chosen, pageOf(r), kPostsPerPage))
            items.append(book.postJson(people, *p, r.userId, kReviewsOnCard));
        return DevReply::ok(QJsonObject{{"WeiBos", items}});
    }
    const QSet<int> mine = book.subscribedBy(r.userId);
    const bool recommended = r.value("tuijian") == QLatin1String("True");
    QJsonArray groups;
    QJsonArray subscribed;
    for (const QJsonValue &g : book.topicGroups) {
        QJsonArray states;
        for (const QJsonValue &t : g.toObject().value("Topics").toArray()) {
            const QJsonObject topic = t.toObject();
            const int id = topic.value("Id").toInt();
            const QJsonObject state{
                {"WeiBoTopicCount",
                 QJsonObject{{"Id", id},
                             {"Title", topic.value("Title")},
                             {"Content", topic.value("Content")},
                             {"Image", baseUrl() + "/images/" + topic.value("Image").toString() + ".png"},
                             {"Type", 1},
                             {"WeiBos", 10 + id},
                             {"TuiJian", true}}},
                {"IsSelected", mine.contains(id)}};
            states.append(state);
            if (mine.contains(id))
                subscribed.append(state);
        }
        groups.append(QJsonObject{{"WeiBoTopicCountTitle", g.toObject().value("Title")}, {"WeiBoTopicCounts", states}});
    }
    if (!recommended)
        groups
            = {QJsonObject{{"WeiBoTopicCountTitle", QStringLiteral("我关注的话题")}, {"WeiBoTopicCounts", subscribed}}};
    return DevReply::ok(QJsonObject{{"WeiBoTopicCounts", groups}});
}

// GET "weiboId", "page" and "isDesc": the post (wrapped) with one page of
// its reviews and all its likes. DELETE "weiBoReviewId": the reviewer's own.
DevReply DevServer::circleReviews(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    CircleBook &book = circleBook(fx);
    if (r.method == "DELETE") {
        const int id = r.value("weiBoReviewId").toInt();
        for (Post &p : book.posts)
            for (qsizetype i = 0; i < p.reviews.size(); ++i)
                if (p.reviews.at(i).id == id) {
                    if (p.reviews.at(i).userId != r.userId)
                        return DevReply::refuse(QStringLiteral("只能删除自己的回复。"));
                    p.reviews.removeAt(i);
                    return DevReply::ok();
                }
        return DevReply::refuse(QStringLiteral("这条回复已经不存在了。"));
    }
    const Post *p = book.post(r.value("weiboId").toInt());
    if (!p)
        return DevReply::refuse(QStringLiteral("这条信息已经被删除了。"));
    QList<Review> ordered = p->reviews;
    if (r.value("isDesc") != QLatin1String("False"))
        std::reverse(ordered.begin(), ordered.end());
    const PeopleById people = circlePeople(book);
    QJsonObject content = book.postJson(people, *p, r.userId, 0);
    QJsonArray reviews;
    for (const Review &review : slicePage(ordered, pageOf(r), kReviewsPerPage))
        reviews.append(book.reviewJson(people, review, p->id));
    content.insert("Reviews", reviews);
    return DevReply::ok(content);
}

// POST follows and DELETE unfollows "FriendUserId" in the follow graph of
// the run, so both sides' counters and lists show it; an account followed
// hears of her new fan.
DevReply DevServer::circleFollow(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    CircleBook &book = circleBook(fx);
    const int friendId = r.value("FriendUserId").toInt();
    if (friendId == r.userId || !circlePeople(book).contains(friendId))
        return DevReply::refuse(QStringLiteral("不能关注这个用户。"));
    if (r.method == "DELETE") {
        book.unfollow(r.userId, friendId);
        return DevReply::ok();
    }
    if (!book.following(r.userId, friendId)) {
        book.follow(r.userId, friendId);
        countNotice(friendId, QStringLiteral("NewFans"));
    }
    return DevReply::ok(QJsonObject{{"FansAndFollowState", book.followState(r.userId, friendId)}});
}

// GET "userId", "page" and "type": "fans" (who follow the user), "follow"
// (whom the user follows), none (the friend picker "我的好友": whom she
// follows, the people she can mention); newest first. Reading her own fans
// reads her new fans.
DevReply DevServer::circleFans(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    CircleBook &book = circleBook(fx);
    const int owner = r.value("userId").toInt();
    const QString type = r.value("type");
    if (!type.isEmpty() && type != QLatin1String("fans") && type != QLatin1String("follow"))
        return DevReply::refuse(QStringLiteral("开发服务器还不支持这个请求：type=%1").arg(type));
    const bool fans = type == QLatin1String("fans");
    if (fans && owner == r.userId)
        countNotice(owner, QStringLiteral("NewFans"), true);
    const PeopleById people = circlePeople(book);
    QJsonArray rows;
    for (int id : slicePage(fans ? book.fansOf(owner) : book.followedBy(owner), pageOf(r), kPostsPerPage)) {
        QJsonObject row = book.userJson(people, id, true);
        row.insert("UserId", id);
        row.insert("State", book.followState(r.userId, id));
        rows.append(row);
    }
    return DevReply::ok(QJsonObject{{"Users", rows}});
}

// POST "/api/Mobile_WeiBo" (multipart "Content" and "file" parts) adds a
// post on top of the feed; POST "/api/Mobile_WeiBoReview?weiBoId=" a review.
DevReply DevServer::circlePublish(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    CircleBook &book = circleBook(fx);
    // A multipart post carries its text as a plain part.
    const DevRequest::File *field = r.file(QStringLiteral("Content"));
    const QString content = r.has("Content") || !field ? r.value("Content") : QString::fromUtf8(field->data);
    if (content.size() < 2)
        return DevReply::refuse(QStringLiteral("内容不能少于2个字。"));
    if (r.path.endsWith(QLatin1String("Review"))) {
        Post *p = book.post(r.value("weiBoId").toInt());
        if (!p)
            return DevReply::refuse(QStringLiteral("这条信息已经被删除了。"));
        p->reviews.append({book.nextId++, r.userId, content, now(), 1});
        // The post's author hears of the review, and whoever it names.
        QList<int> told = mentionedAccounts(content, r.userId);
        if (p->userId != r.userId && !told.contains(p->userId))
            told.prepend(p->userId);
        for (int owner : told)
            addNotice(owner, false, circleNotice(postRef(*p), r.userId, content, 1), "WeiBoReviewNotice");
        return DevReply::ok();
    }
    // Her photos are kept and shown with the post, thumbnail and large alike.
    Post post{book.nextId++, r.userId, content, now(), 1, {}, {}, {}};
    for (const QString &path : keepUploadedPhotos(r, QStringLiteral("weibo"), post.id).mid(0, kMaxPhotos))
        post.photos.append({path, path});
    book.posts.prepend(post);
    for (int owner : mentionedAccounts(content, r.userId))
        addNotice(owner, false, circleNotice(postRef(book.posts.first()), 0, QString(), 0), "WeiBoNotice");
    return DevReply::ok();
}

// GET "type" ("active", "weight", "fitnessway") with "page", or "username".
DevReply DevServer::circleFindFriends(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    CircleBook &book = circleBook(fx);
    const QString type = r.value("type");
    const QString name = r.value("username");
    const PeopleById people = circlePeople(book);
    QList<int> ids = people.keys();
    std::sort(ids.begin(), ids.end());
    QJsonArray rows;
    int index = 0;
    for (int id : ids) {
        ++index;
        const QString username
            = book.userJson(people, id, false).value("UserBase").toObject().value("Username").toString();
        if (id == r.userId || (r.has("username") && !username.contains(name)))
            continue;
        // Each tab its own slice of the users, so switching tabs shows a change.
        if (!r.has("username") && type == QLatin1String("weight") && index % 2 == 0)
            continue;
        if (!r.has("username") && type == QLatin1String("fitnessway") && index % 2 == 1)
            continue;
        QJsonObject user = book.userJson(people, id, true);
        const UserFigures figures = personFigures(people, id);
        user.insert("Bmi", figures.bmi);
        user.insert("FansAndFollowState", book.followState(r.userId, id));
        rows.append(QJsonObject{{"User", user}, {"LastFitnessWay", QJsonValue::Null}});
    }
    return DevReply::ok(QJsonObject{{"Users", rows}});
}

// POST: "Content", "InfoId", "ContentType", "ChannelType", "BadUserId".
DevReply DevServer::circleReport(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    CircleBook &book = circleBook(fx);
    const int channel = r.value("ChannelType").toInt();
    if (channel < 1 || channel > 7 || r.value("InfoId").toInt() <= 0)
        return DevReply::refuse(QStringLiteral("举报的内容不存在。"));
    book.reports.append(QJsonObject{{"UserId", r.userId}, {"ChannelType", channel}});
    return DevReply::ok();
}

// GET "/api/Mobile_ReadUserInfo" with "userId" or "username": that user's
// space record as the asking user sees it (the follow state is hers), with
// counters from this run's follows and likes. An unknown user is refused.
// A notice about a post: {"Subject": the post, "Post": what `actor` did
// (a like's words, a review), "NoticeType" 0 for the post itself, 1 for a
// review in it. Callers hold mutex_.
QJsonObject DevServer::circleNotice(const QJsonObject &post, int actor, const QString &text, int type)
{
    QString error;
    CircleBook &book = circleBook(fixture(kFixture, &error));
    const PeopleById people = circlePeople(book);
    auto section = [&book, &people](int id, const QString &content, int userId, const QString &datetime) {
        QJsonObject out{{"Id", id}, {"Content", content}, {"UserId", userId}, {"Datetime", datetime}};
        out.insert("UserBase", book.userJson(people, userId, false).value("UserBase"));
        return out;
    };
    QJsonObject content{{"Subject", section(post.value("Id").toInt(), post.value("Content").toString(),
                                            post.value("UserId").toInt(), post.value("Datetime").toString())},
                        {"Review", QJsonValue::Null},
                        {"Quote", QJsonValue::Null}};
    content.insert("Post", actor ? QJsonValue(section(book.nextId++, text, actor, now())) : QJsonValue());
    return {{"NoticeType", type}, {"ContentJson", content}};
}

DevReply DevServer::circleSpace(const DevRequest &r)
{
    QString error;
    const QJsonObject fx = fixture(kFixture, &error);
    if (!error.isEmpty())
        return DevReply::refuse(error, 0, 500);
    // An account's space is its own state: the me tab and the space agree.
    int accountId = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const Account *a
            = r.has("userId") ? accountById(r.value("userId").toInt()) : accountByName(r.value("username"));
        accountId = a ? a->id : 0;
    }
    const QJsonObject state = accountId ? userStateContent(accountId, &error) : QJsonObject();
    if (!error.isEmpty())
        return DevReply::refuse(error, 0, 500);

    std::lock_guard<std::mutex> lock(mutex_);
    const CircleBook &book = circleBook(fx);
    const PeopleById people = circlePeople(book);
    int userId = r.has("userId") ? r.value("userId").toInt() : accountId;
    if (!r.has("userId") && !userId)
        for (auto it = people.cbegin(); it != people.cend(); ++it)
            if (it.value().value("Username").toString() == r.value("username"))
                userId = it.key();
    if (!people.contains(userId) && !accountId)
        return DevReply::refuse(QStringLiteral("该用户不存在。"));
    const QJsonObject u = people.value(userId);
    QJsonObject space = book.userJson(people, userId, false);
    space.insert("Id", userId);
    space.insert("FansAndFollowState", book.followState(r.userId, userId));
    QJsonObject counts = book.counts(userId);
    counts.insert("Level", u.value("Level").toInt(1));
    space.insert("DataCount", counts);
    space.insert("NewBodyParam", QJsonObject{{"Shengao", u.value("Shengao").toDouble()},
                                             {"Weight", u.value("Weight").toDouble()},
                                             {"LossWeight", u.value("LossWeight").toDouble()}});
    // No current plan: the three plan texts are null.
    const QJsonObject plan = u.value("Plan").toObject();
    const bool hasPlan = !plan.isEmpty();
    space.insert("UserFitnessWayTitle", hasPlan ? plan.value("Title") : QJsonValue());
    space.insert("UserFitnessWayDay", hasPlan ? plan.value("Day") : QJsonValue());
    space.insert("UserFitnessWayImage",
                 hasPlan ? QJsonValue(book.base + "/images/" + plan.value("Image").toString() + ".png") : QJsonValue());
    if (!state.isEmpty()) {
        const QJsonObject info = state.value("UserInfo").toObject();
        const QJsonObject body = info.value("NewBodyParam").toObject();
        const QJsonObject run = state.value("UserFitnessWay").toObject();
        const bool running = run.value("UserFitnessWayId").toInt() != 0;
        space.insert("UserBase", info.value("UserBase"));
        space.insert("DataCount", info.value("DataCount"));
        space.insert("NewBodyParam", QJsonObject{{"Shengao", body.value("Shengao")},
                                                 {"Weight", body.value("Weight")},
                                                 {"LossWeight", body.value("LossWeight")}});
        space.insert("UserFitnessWayTitle", running ? run.value("FitnessWayTitle") : QJsonValue());
        space.insert("UserFitnessWayDay",
                     running ? QJsonValue(QStringLiteral("第%1天").arg(run.value("ThisDay").toInt())) : QJsonValue());
        space.insert("UserFitnessWayImage", running ? run.value("Image") : QJsonValue());
    }
    return DevReply::ok(space);
}

DevServer::CircleBook &DevServer::circleBook()
{
    QString error;
    return circleBook(fixture(kFixture, &error));
}

QList<int> DevServer::mutualFollows(int userId)
{
    const CircleBook &book = circleBook();
    QList<int> friends;
    for (int id : book.followedBy(userId))
        if (book.followState(userId, id) == 2)
            friends.append(id);
    return friends;
}

DevServer::UserFigures DevServer::personFigures(const PeopleById &people, int userId)
{
    const QJsonObject u = people.value(userId);
    UserFigures f;
    f.weight = u.value("Weight").toDouble();
    f.height = u.value("Shengao").toDouble();
    f.loss = u.value("LossWeight").toDouble();
    f.level = u.value("Level").toInt(1);
    f.bmi = bmiOf(f.weight, f.height);
    return f;
}

int DevServer::postCount(const CircleBook &book, int userId)
{
    return book.counts(userId).value("WeiBo").toInt();
}

QJsonObject DevServer::withPersonFigures(QJsonObject item, const PeopleById &people)
{
    const UserFigures f = personFigures(people, item.value("UserId").toInt());
    QJsonObject counts = item.value("DataCount").toObject();
    counts["Level"] = f.level;
    item["DataCount"] = counts;
    item["NewBodyParam"] = QJsonObject{{"Shengao", f.height}, {"Weight", f.weight}, {"LossWeight", f.loss}};
    return item;
}

// The fixture's post and like counters moved by what this run did in the
// circles; follows and fans as the follow graph has them.
QJsonObject DevServer::circleCountsMoved(int userId, QJsonObject dataCount)
{
    QString error;
    const QJsonObject fx = fixture(kFixture, &error);
    std::lock_guard<std::mutex> lock(mutex_);
    CircleBook &book = circleBook(fx);
    const QJsonObject now = book.counts(userId);
    const QJsonObject then = book.countsAtStart.value(userId);
    for (const QString &key : now.keys())
        dataCount[key] = std::max(0, dataCount.value(key).toInt() + now.value(key).toInt() - then.value(key).toInt());
    // Follows and fans are the graph's, as her lists show them.
    dataCount["Follow"] = now.value("Follow");
    dataCount["Fans"] = now.value("Fans");
    return dataCount;
}
