// The messages' routes: private conversations (page by page, long histories,
// sending appends), mentions and their answers, likes and broadcasts. What a
// run changes (sent messages, answered mentions, read counters) is kept in
// memory; a user sees only the conversations she belongs to.
#include "DevServer.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

// Both the route table and the helpers without a request fixture (addNotice(), countNotice()) load
// this path, so the book is filled from the same data whichever of them runs first.
const char *const kFixture = "messages/Mobile_Messages.json";
constexpr int kTopicsPerPage = 10;
// With 15 per page, a conversation of 40 messages gives the 15 newest on page 1, the 10 oldest on
// page 3 and an empty page 4.
constexpr int kPostsPerPage = 15;
constexpr int kNoticesPerPage = 10;
// The fixture's mentions and likes name the demo user: they are hers.
constexpr int kFixtureNoticesOwner = 10086;

// The counters a read list clears, by the list's path.
const QHash<QString, QStringList> kCountersByList = {
    {"/api/Mobile_PrivateMessage", {"UnReadPrivateMessage"}},
    {"/api/Mobile_AtMe", {"WeiBoNotice", "WeiBoReviewNotice", "BBSSubjectNotice", "BBSPostNotice", "BBSReviewNotice"}},
    {"/api/Mobile_WeiBoLike", {"WeiBoLikeNotice"}},
    {"/api/Mobile_SystemMessage", {"UnReadSystemMessage"}},
};

struct Post
{
    int id = 0;
    int sender = 0;
    QString content;
    // Text in the form stamp() writes, fixed in width from year to second, so comparing two of
    // them as strings compares their times.
    QString datetime;
};

// A conversation of exactly two users. Which of them is `a` matters only for the generated
// history; lookups go through has() and other().
struct Topic
{
    int id = 0;
    int a = 0;
    int b = 0;
    QList<Post> posts; // oldest first

    bool has(int user) const { return a == user || b == user; }
    // Anyone who is not `a` gets `a` back, even a stranger, so check has() before asking on behalf
    // of a reader.
    int other(int user) const { return a == user ? b : a; }
};

int pageOf(const DevRequest &r)
{
    // toInt() gives 0 for text that is no number; that and negative pages become page 1, so
    // slice() never starts below index 0.
    return std::max(1, r.value("page").toInt());
}

QJsonArray slice(const QJsonArray &all, int page, int perPage)
{
    QJsonArray out;
    // Pages count from 1: page 2 of 10 starts at index 10. A page past the end leaves the loop at
    // once and gives an empty array, not an error.
    for (qsizetype i = qsizetype(page - 1) * perPage; i < all.size() && out.size() < perPage; ++i)
        out.append(all.at(i));
    return out;
}

// Both lists, one after the other (QJsonArray's + would nest the second).
QJsonArray joined(QJsonArray first, const QJsonArray &second)
{
    // Callers pass this run's notices as `first` and the fixture's as `second`, which keeps the
    // newest on top. `first` is a copy, so the book's own list does not grow.
    for (const QJsonValue &v : second)
        first.append(v);
    return first;
}

QString stamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

} // namespace

// What a run changes about messages, held in memory behind messages_. Its methods take no lock:
// whoever uses the book must already hold mutex_, and must keep it while holding pointers to its
// topics.
struct DevServer::MessageBook
{
    // Keeps load() to a single run; a second one would append the fixture's topics again.
    bool loaded = false;
    QList<Topic> topics;
    int nextTopicId = 8000;
    // One sequence for all topics: generated, explicit and sent messages draw from it in turn, so
    // ids are unique across topics and rise within each.
    int nextPostId = 1;
    QSet<QPair<int, int>> answered;         // (user, notice)
    // Absolute values, not differences. A missing key leaves the fixture's count standing, while a
    // stored 0 hides it.
    QHash<int, QHash<QString, int>> counts; // user -> counter -> value laid over the state
    QHash<int, QJsonArray> likes;           // user -> like notices of this run, newest first
    QHash<int, QJsonArray> mentions;        // user -> mention notices of this run, newest first
    int nextNoticeId = 20000;

    void load(const QJsonObject &fx)
    {
        loaded = true;
        const QJsonArray phrases = fx.value("Phrases").toArray();
        for (const QJsonValue &v : fx.value("Topics").toArray())
            topics.append(topicFrom(v.toObject(), phrases));
    }

    // The explicit messages of a topic, preceded by "History" older ones
    // that alternate between the two, 37 minutes apart.
    Topic topicFrom(const QJsonObject &o, const QJsonArray &phrases)
    {
        Topic t;
        t.id = o.value("Id").toInt();
        t.a = o.value("Users").toArray().at(0).toInt();
        t.b = o.value("Users").toArray().at(1).toInt();
        const QJsonArray explicitPosts = o.value("Messages").toArray();
        // The first explicit message is the anchor the history is dated back from. Posts keep the
        // fixture's order, so it has to list messages oldest first.
        QDateTime first = QDateTime::fromString(explicitPosts.at(0).toObject().value("Datetime").toString(),
                                                QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
        const int history = o.value("History").toInt();
        // Counting down yields oldest first. With a History of 3, i runs 3, 2, 1: stamps 111, 74
        // and 37 minutes before the anchor, senders a, b, a, and texts numbered 1, 2, 3.
        for (int i = history; i > 0; --i) {
            // Adding the topic's id shifts where each topic starts in the phrases. The lower bound
            // of 1 avoids a modulo by zero when there are no phrases; the text is then just its
            // number.
            const QString text = QStringLiteral("%1（第%2条）")
                                     .arg(phrases.at((i + t.id) % std::max<qsizetype>(1, phrases.size())).toString())
                                     .arg(history - i + 1);
            t.posts.append({nextPostId++, i % 2 ? t.a : t.b, text, stamp(first.addSecs(-37 * 60 * i))});
        }
        for (const QJsonValue &p : explicitPosts) {
            const QJsonObject po = p.toObject();
            t.posts.append({nextPostId++, po.value("SendUserId").toInt(), po.value("Content").toString(),
                            po.value("Datetime").toString()});
        }
        return t;
    }

    // The order of the two does not matter. They must differ, though: with the same id twice, any
    // conversation of that user would match. The pointer is into `topics` and does not outlive an
    // append.
    Topic *between(int me, int other)
    {
        for (Topic &t : topics)
            if (t.has(me) && t.has(other))
                return &t;
        return nullptr;
    }
    // Finds the topic whoever asks; membership is the caller's check.
    Topic *byId(int id)
    {
        for (Topic &t : topics)
            if (t.id == id)
                return &t;
        return nullptr;
    }

    // `people` (peopleById()) shows the other one of the two.
    static QJsonObject topicJson(const PeopleById &people, const Topic &t, int me)
    {
        const QJsonObject friendUser = people.value(t.other(me));
        // Needs at least one post; privateMessageRead() leaves empty topics out before calling.
        const Post &last = t.posts.last();
        return {{"Id", t.id},
                {"Content", last.content},
                {"Datetime", last.datetime},
                {"MyUserId", me},
                {"FriendUserId", t.other(me)},
                {"LastSendUserId", last.sender},
                {"UnReadNumber", 0},
                {"FriendUsername", friendUser.value("Username")},
                {"FriendFace", friendUser.value("Face")},
                {"FriendSFace", friendUser.value("SFace")}};
    }

    static QJsonObject postJson(const PeopleById &people, const Topic &t, const Post &p)
    {
        const QJsonObject sender = people.value(p.sender);
        return {{"Id", p.id},
                {"Content", p.content},
                {"Datetime", p.datetime},
                {"SendUserId", p.sender},
                {"ReceiveUserId", t.other(p.sender)},
                {"IsRead", true},
                {"From", 1},
                {"SendUsername", sender.value("Username")},
                {"SendUserSFace", sender.value("SFace")}};
    }

    // Reading a list clears its counters for the reader.
    void markRead(int user, const QString &path)
    {
        // Stores 0 instead of removing the key, since without a key the fixture's count would show
        // again. A path not in the table clears nothing.
        for (const QString &key : kCountersByList.value(path))
            counts[user][key] = 0;
    }
};

// Duplicates the whole book, so later changes to one do not reach the other; no book stays no
// book. It is defined here because copying needs the full type.
std::shared_ptr<DevServer::MessageBook> DevServer::copyOf(const std::shared_ptr<MessageBook> &book)
{
    return book ? std::make_shared<MessageBook>(*book) : nullptr;
}

// Creates and fills the book on first use; later calls ignore `fx`. Call it with mutex_ held.
DevServer::MessageBook &DevServer::messageBook(const QJsonObject &fx)
{
    if (!messages_)
        messages_ = std::make_shared<MessageBook>();
    if (!messages_->loaded)
        messages_->load(fx);
    return *messages_;
}

// One more on a counter of the user state: the fixture's count the first
// time, so a counter goes on from what the user saw.
static void bump(QHash<QString, int> &counts, const QString &key, const QJsonObject &stateCounts)
{
    // After a read the key is present with 0, so the next notice makes it 1. Untouched, a fixture
    // count of 3 is inserted first and becomes 4.
    if (!counts.contains(key))
        counts.insert(key, stateCounts.value(key).toInt());
    ++counts[key];
}

// Puts a like or mention on top of the owner's list and raises the counter. It takes no lock
// itself, so the caller holds mutex_. An owner without an account gets nothing.
void DevServer::addNotice(int owner, bool like, QJsonObject notice, const QString &counter)
{
    QString error;
    const QJsonObject fx = fixture(QString::fromLatin1(kFixture), &error);
    if (!error.isEmpty() || !accountById(owner))
        return;
    MessageBook &book = messageBook(fx);
    // These four fields replace whatever the caller set under the same names.
    notice.insert("Id", book.nextNoticeId++);
    notice.insert("IsRead", false);
    notice.insert("IsReply", false);
    notice.insert("Datetime", now());
    (like ? book.likes : book.mentions)[owner].prepend(notice);
    countNotice(owner, counter);
}

// Raises one counter by one, or zeroes it when `read` is set. It runs under the caller's lock:
// privateMessageSend() already holds mutex_, and a std::mutex cannot be locked twice by one
// thread.
void DevServer::countNotice(int owner, const QString &counter, bool read)
{
    QString error;
    const QJsonObject fx = fixture(QString::fromLatin1(kFixture), &error);
    const Account *a = accountById(owner);
    if (!error.isEmpty() || !a)
        return;
    QHash<QString, int> &counts = messageBook(fx).counts[owner];
    if (read)
        counts[counter] = 0;
    else
        bump(counts, counter,
             fixture(a->stateFixture, &error)
                 .value("Content")
                 .toObject()
                 .value("UserInfo")
                 .toObject()
                 .value("NoticeCount")
                 .toObject());
}

// The GET paths are also the keys of kCountersByList; rename one here alone and reading that list
// no longer clears its counters.
QList<DevServer::Route> DevServer::messageRoutes()
{
    return {
        {"GET", "/api/Mobile_PrivateMessage", kFixture, &DevServer::privateMessageRead, Route::Ticket},
        {"POST", "/api/Mobile_PrivateMessage", kFixture, &DevServer::privateMessageSend, Route::Ticket},
        {"GET", "/api/Mobile_AtMe", kFixture, &DevServer::atMeList, Route::Ticket},
        {"POST", "/api/Mobile_AtMe", kFixture, &DevServer::atMeReply, Route::Ticket},
        {"GET", "/api/Mobile_WeiBoLike", kFixture, &DevServer::likeList, Route::Ticket},
        {"GET", "/api/Mobile_SystemMessage", kFixture, &DevServer::systemMessages, Route::Ticket},
    };
}

// Lays the run's counters over the fixture's, replacing rather than adding. It locks mutex_
// itself, so it must be called without the lock, as userStateContent() does between its own locked
// blocks.
QJsonObject DevServer::messageNoticeCount(int userId, QJsonObject counts)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!messages_)
        return counts;
    const QHash<QString, int> mine = messages_->counts.value(userId);
    for (auto it = mine.constBegin(); it != mine.constEnd(); ++it)
        counts[it.key()] = it.value();
    return counts;
}

// Without "privateMessageTopicId": the reader's conversations, newest first.
// With it: that conversation's messages, newest first, when the reader
// belongs to it; any other id (not hers, or unknown) is an empty conversation.
DevReply DevServer::privateMessageRead(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    MessageBook &book = messageBook(fx);
    const int page = pageOf(r);
    if (!r.has("privateMessageTopicId")) {
        QList<const Topic *> mine;
        for (const Topic &t : book.topics)
            if (t.has(r.userId) && !t.posts.isEmpty())
                mine.append(&t);
        // Conversations with equal stamps keep their order in the book, so paging does not shuffle
        // them between requests.
        std::stable_sort(mine.begin(), mine.end(), [](const Topic *x, const Topic *y) {
            return x->posts.last().datetime > y->posts.last().datetime;
        });
        // Everyone shows as the people table shows her, a new avatar too.
        const PeopleById shown = peopleById();
        QJsonArray all;
        for (const Topic *t : mine)
            all.append(MessageBook::topicJson(shown, *t, r.userId));
        // Clears the whole counter, whichever page was asked for. Opening a single conversation,
        // below, leaves it alone.
        book.markRead(r.userId, r.path);
        return DevReply::ok(QJsonObject{{"PrivateMessageTopics", slice(all, page, kTopicsPerPage)}});
    }
    const Topic *t = book.byId(r.value("privateMessageTopicId").toInt());
    const PeopleById shown = peopleById();
    QJsonArray all;
    if (t && t->has(r.userId))
        for (auto it = t->posts.crbegin(); it != t->posts.crend(); ++it)
            all.append(MessageBook::postJson(shown, *t, *it));
    return DevReply::ok(QJsonObject{{"PrivateMessagePosts", slice(all, page, kPostsPerPage)}});
}

// Appends to the conversation with "FriendUserId" (made on the first
// message) and counts one unread message for the receiver.
DevReply DevServer::privateMessageSend(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    MessageBook &book = messageBook(fx);
    const int friendId = r.value("FriendUserId").toInt();
    const QString content = r.value("Content");
    if (content.isEmpty())
        return DevReply::refuse(QStringLiteral("私信内容不能为空。"));
    // Everyone of the people table, registered users among them, can be written to.
    if (friendId == r.userId || !peopleById().contains(friendId))
        return DevReply::refuse(QStringLiteral("没有这个用户。"));
    Topic *t = book.between(r.userId, friendId);
    if (!t) {
        // The append may move the topics in memory, so `t` is taken afterwards. The new topic is
        // empty only until the next statement, still under the lock.
        book.topics.append(Topic{book.nextTopicId++, r.userId, friendId, {}});
        t = &book.topics.last();
    }
    t->posts.append({book.nextPostId++, r.userId, content, now()});
    // The receiver may be in the people table without an account; the message is then kept but
    // nothing is counted.
    countNotice(friendId, QStringLiteral("UnReadPrivateMessage"));
    return DevReply::ok(QJsonObject());
}

DevReply DevServer::atMeList(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    MessageBook &book = messageBook(fx);
    QJsonArray all;
    const QJsonArray given = r.userId == kFixtureNoticesOwner ? fx.value("AtMe").toArray() : QJsonArray();
    for (const QJsonValue &v : joined(book.mentions.value(r.userId), given)) {
        QJsonObject notice = withPeople(v).toObject();
        // The mark goes on the outgoing copy; the stored notice keeps its own IsReply.
        if (book.answered.contains({r.userId, notice.value("Id").toInt()}))
            notice["IsReply"] = true;
        all.append(notice);
    }
    book.markRead(r.userId, r.path);
    return DevReply::ok(QJsonObject{{"Notices", slice(all, pageOf(r), kNoticesPerPage)}});
}

// An answer needs two characters and one of the reader's mentions.
DevReply DevServer::atMeReply(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    MessageBook &book = messageBook(fx);
    if (!r.has("ReplyContent") || !r.has("NoticeId") || !r.has("QuoteReviewId"))
        return DevReply::refuse(QStringLiteral("参数不完整。"));
    // size() counts UTF-16 units: "好" is refused, "好的" passes.
    if (r.value("ReplyContent").size() < 2)
        return DevReply::refuse(QStringLiteral("回复内容不能少于2个字符。"));
    const int noticeId = r.value("NoticeId").toInt();
    bool known = false;
    const QJsonArray given = r.userId == kFixtureNoticesOwner ? fx.value("AtMe").toArray() : QJsonArray();
    // Searches all of the reader's mentions, not one page, so a mention from a later page can be
    // answered too.
    for (const QJsonValue &v : joined(book.mentions.value(r.userId), given))
        known = known || v.toObject().value("Id").toInt() == noticeId;
    if (!known)
        return DevReply::refuse(QStringLiteral("这条提醒不存在。"));
    // Only the fact of an answer is kept, not its text. Answering the same mention again changes
    // nothing.
    book.answered.insert({r.userId, noticeId});
    return DevReply::ok(QJsonObject());
}

DevReply DevServer::likeList(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    MessageBook &book = messageBook(fx);
    book.markRead(r.userId, r.path);
    const QJsonArray given = r.userId == kFixtureNoticesOwner ? fx.value("Likes").toArray() : QJsonArray();
    // People are filled in after slicing, so just the notices of the requested page are worked on.
    return DevReply::ok(QJsonObject{
        {"Notices", withPeople(slice(joined(book.likes.value(r.userId), given), pageOf(r), kNoticesPerPage))}});
}

DevReply DevServer::systemMessages(const DevRequest &r, const QJsonObject &fx)
{
    const QJsonArray all = fx.value("SystemMessages").toArray();
    // A single broadcast comes from the fixture alone, so this branch needs no lock and leaves the
    // unread counter as it is.
    if (r.has("systemMessageId")) {
        const int id = r.value("systemMessageId").toInt();
        for (const QJsonValue &v : all)
            if (v.toObject().value("Id").toInt() == id)
                return DevReply::ok(v.toObject());
        return DevReply::refuse(QStringLiteral("这条广播不存在。"));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    messageBook(fx).markRead(r.userId, r.path);
    QJsonArray cards;
    for (const QJsonValue &v : slice(all, pageOf(r), kNoticesPerPage)) {
        QJsonObject card = v.toObject();
        card.remove("Content"); // the list carries no full texts
        cards.append(card);
    }
    return DevReply::ok(QJsonObject{{"SystemMessages", cards}});
}
