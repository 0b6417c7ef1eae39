// The forum's routes: boards and subscriptions, board subject lists and
// favourites, threads page by page in either order (long threads with photos
// and nested reviews, and boards of several list pages, are generated from
// the fixture), and posting, reviewing and deleting. What a run changes is kept in memory; a deletion is refused
// unless the item is the asking user's.
#include "DevServer.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

// Serves a forum of boards, threads, floors and reviews from one in-memory book, which the first
// request fills from the fixture and later posts and deletions change. Each handler takes the
// mutex, fetches the book through forumBook(), finds what it needs by id, then either alters it or
// turns it into JSON with the book's static builders. Fixture threads go through threadFrom(),
// which makes up floors and reviews by modulo arithmetic, so the same fixture gives the same
// forum. Pointers into the book hold only under the lock and until the list they point into
// changes. Lists are filtered or ordered first and cut into pages last.
const char *const kFixture = "forum/Mobile_BBS.json";
constexpr int kFloorsPerPage = 10;
constexpr int kSubjectsPerPage = 10;
constexpr int kReviewsPerPage = 10;
// Reviews sent along with a floor; the full list is read page by page through bbsReviewRead().
constexpr int kReviewsUnderFloor = 3;

// Reviews are built from brace lists in this field order, in threadFrom() and bbsReviewAdd().
// Swapping id and userId here would still compile and mix them up.
struct Review
{
    int id = 0;
    int userId = 0;
    QString content;
    QString datetime;
};

// One reply in a thread. It owns its reviews, so deleting the floor drops them too.
struct Floor
{
    int id = 0;
    int userId = 0;
    QString content;
    QString datetime;
    QStringList photos;
    QList<Review> reviews;
    int from = -1; // the client a floor was written on; -1: a sample floor, spread over the clients
};

// A subject with its opening text and its floors. It is held by value in the book, so copying a
// Thread copies its floors and reviews as well.
struct Thread
{
    int id = 0;
    int boardId = 0;
    int userId = 0;
    QString title;
    QString content;
    QString datetime;
    QStringList photos;
    bool tuiJian = false;
    bool jingHua = false;
    bool zhiDing = false;
    bool huo = false;
    int views = 0;
    QList<Floor> floors; // oldest first
};

int pageOf(const DevRequest &r)
{
    // A page that is no number reads as 0 and becomes 1, as do negative ones, so slice() gets a
    // page of at least 1.
    return std::max(1, r.value("page").toInt());
}

template <class T> QList<T> slice(const QList<T> &all, int page, int perPage)
{
    // Page 3 of ten starts at index 20. With 23 items it returns three, and page 4 returns none,
    // since mid() stops at the end. The cast comes before the multiplication so that a huge page
    // number is not multiplied as int.
    return all.mid(qsizetype(page - 1) * perPage, perPage);
}

// A field of a form body; in a multipart upload the text fields arrive as
// parts without a file name.
QString field(const DevRequest &r, const QString &key)
{
    if (r.has(key))
        return r.value(key);
    // A part with a file name is an upload and is passed over, even when its name matches the key.
    for (const DevRequest::File &f : r.files)
        if (f.name == key && f.fileName.isEmpty())
            return QString::fromUtf8(f.data);
    // A missing field looks like an empty one: the callers' isEmpty() checks refuse it and toInt()
    // makes it 0.
    return QString();
}

} // namespace

// The forum's whole changeable state. It holds plain values and no pointers, which is what lets
// copyOf() make an independent copy with the default copy constructor.
struct DevServer::ForumBook
{
    // Guards load(): a second run would append all the threads again and bring back deleted ones.
    bool loaded = false;
    QList<int> writers; // who write the fixture's floors and reviews
    // In display order: new subjects are put in front, and nothing sorts the list when it is read.
    QList<Thread> threads;
    QJsonArray groups;
    QHash<int, QSet<int>> favs;          // user -> subjects
    QHash<int, QSet<int>> subscriptions; // user -> boards
    // One counter for new threads, floors and reviews. It only grows, so the id of a deleted item
    // is not given to another one later in the run.
    int nextId = 700000;

    void load(const QJsonObject &fx)
    {
        loaded = true;
        for (const QJsonValue &id : fx.value("Writers").toArray())
            writers.append(id.toInt());
        // Writers are picked by index below, so sorting makes the choice independent of their
        // order in the fixture. It has to happen before the first thread is built.
        std::sort(writers.begin(), writers.end());
        groups = fx.value("Groups").toArray();
        // The fixture's subscriptions and favourites belong to the demo user alone; other users
        // start with none.
        for (const QJsonValue &v : fx.value("Subscribed").toArray())
            subscriptions[10086].insert(v.toInt());
        for (const QJsonValue &v : fx.value("Favourites").toArray())
            favs[10086].insert(v.toInt());
        const QJsonArray phrases = fx.value("Phrases").toArray();
        const QJsonArray photos = fx.value("Photos").toArray();
        for (const QJsonValue &v : fx.value("Threads").toArray())
            threads.append(threadFrom(v.toObject(), phrases, photos));
        // The filling comes after the fixture's own threads, so those stay ahead of it in a
        // board's list.
        for (const QJsonValue &v : fx.value("BoardFill").toArray())
            fillBoard(v.toObject(), fx.value("Titles").toArray(), phrases, photos);
    }

    // "Count" more subjects in a board, so each list filter spans pages:
    // a third recommended, another third essence, the first pinned, every
    // fifth hot, every other with a photo, up to three floors each.
    void fillBoard(const QJsonObject &o, const QJsonArray &titles, const QJsonArray &phrases, const QJsonArray &photos)
    {
        const QList<int> &people = writers;
        const int board = o.value("BoardId").toInt();
        // Empty writers or titles end the loop at once, which also keeps the modulo operations
        // below from dividing by zero.
        for (int i = 1; i <= o.value("Count").toInt() && !people.isEmpty() && !titles.isEmpty(); ++i) {
            // The subject is written in the fixture's own form so that threadFrom() can build both
            // kinds. In board 3, i = 7 gives id 62307, essence (7 % 3 is 1), one photo, three
            // floors (7 % 4) and 77 for ChaKan. Ids of neighbouring boards stay apart while Count
            // is at most 100: board 3's hundredth is 62400 and board 4's first is 62401.
            const QJsonObject subject{
                {"Id", 62000 + board * 100 + i},
                {"BoardId", board},
                {"UserId", people.at((i * 3) % people.size())},
                {"Title", QStringLiteral("%1 #%2").arg(titles.at(i % titles.size()).toString()).arg(i)},
                {"Content", phrases.isEmpty() ? QString() : phrases.at(i % phrases.size()).toString()},
                {"Datetime", o.value("Datetime")},
                {"Photos", i % 2},
                {"Floors", i % 4},
                {"Tuijian", i % 3 == 0},
                {"JingHua", i % 3 == 1},
                {"ZhiDing", i == 1},
                {"Huo", i % 5 == 0},
                {"ChaKan", i * 11}};
            threads.append(threadFrom(subject, phrases, photos));
        }
    }

    // Boards are nested in groups, so both levels are searched.
    bool boardExists(int id) const
    {
        for (const QJsonValue &g : groups)
            for (const QJsonValue &b : g.toObject().value("BBSCategories").toArray())
                if (b.toObject().value("Id").toInt() == id)
                    return true;
        return false;
    }

    // Takes count names in a row from first on, wrapping round at the end: with ten photos, first
    // 8 and count 3 give indexes 8, 9 and 0. A count above the number of photos repeats some, and
    // no photos give an empty list. first must not be negative, or the index would be too.
    QStringList photoNames(const QJsonArray &photos, int first, int count) const
    {
        QStringList out;
        for (int i = 0; i < count && !photos.isEmpty(); ++i)
            out << photos.at((first + i) % photos.size()).toString();
        return out;
    }

    // "Floors" generated floors after the fixture's own: every fifth by the
    // demo user, some with photos, every third with reviews (more than three
    // on some, so the floor offers the rest).
    Thread threadFrom(const QJsonObject &o, const QJsonArray &phrases, const QJsonArray &photos)
    {
        Thread t;
        t.id = o.value("Id").toInt();
        t.boardId = o.value("BoardId").toInt();
        t.userId = o.value("UserId").toInt();
        t.title = o.value("Title").toString();
        t.content = o.value("Content").toString();
        t.datetime = o.value("Datetime").toString();
        t.tuiJian = o.value("Tuijian").toBool();
        t.jingHua = o.value("JingHua").toBool();
        t.zhiDing = o.value("ZhiDing").toBool();
        t.huo = o.value("Huo").toBool();
        t.views = o.value("ChaKan").toInt();
        // Starting at the thread's id gives neighbouring threads different photos.
        t.photos = photoNames(photos, t.id, o.value("Photos").toInt());
        const QList<int> &people = writers;
        const int count = o.value("Floors").toInt();
        for (int i = 1; i <= count && !people.isEmpty(); ++i) {
            Floor f;
            // Thread 62307's third floor is 62307003. Review and photo ids multiply this by ten
            // again, so a fixture thread id has to stay below about 214,000 for them to fit an
            // int.
            f.id = t.id * 1000 + i;
            // The thread's id shifts the choice, so threads do not all open with the same writer.
            // With five writers, floor 1 of thread 62307 is by index 62314 % 5, which is 4.
            f.userId = i % 5 == 0 ? 10086 : people.at((i * 7 + t.id) % people.size());
            // Without phrases the divisor becomes 1 and at(0) on the empty array yields an
            // undefined value, so the text is empty.
            f.content = phrases.at(i % std::max<qsizetype>(1, phrases.size())).toString();
            f.datetime = t.datetime;
            // Floors 2, 8 and 14 get 3, 9 and 6 photos; floors whose number leaves another
            // remainder than 2 by six get none.
            f.photos = photoNames(photos, i, i % 6 == 2 ? (i % 9) + 1 : 0);
            // Floors 3, 6, 9, 12 and 15 get 4, 2, 5, 3 and 1 reviews. There are never more than
            // five, so the single digit added to the floor's id keeps review ids apart: 623070030
            // to 623070033 under floor 62307003.
            const int reviews = i % 3 == 0 ? (i % 5) + 1 : 0;
            // The second review is the demo user's, which gives that user reviews to delete under
            // other writers' floors.
            for (int j = 0; j < reviews; ++j)
                f.reviews.append({f.id * 10 + j, j == 1 ? 10086 : people.at((i + j) % people.size()),
                                  phrases.at((i + j + 3) % std::max<qsizetype>(1, phrases.size())).toString(),
                                  t.datetime});
            t.floors.append(f);
        }
        return t;
    }

    // The pointer goes stale as soon as a thread is added to or removed from the book. Null means
    // no such thread.
    Thread *thread(int id)
    {
        for (Thread &t : threads)
            if (t.id == id)
                return &t;
        return nullptr;
    }
    // Searches the floors of all threads, since requests name a floor without its thread. owner is
    // written only on a hit, so a caller must set it beforehand if it reads it after a miss.
    Floor *floor(int id, Thread **owner = nullptr)
    {
        for (Thread &t : threads)
            for (Floor &f : t.floors)
                if (f.id == id) {
                    if (owner)
                        *owner = &t;
                    return &f;
                }
        return nullptr;
    }

    // A writer as `people` (peopleById()) shows her.
    static QJsonObject user(const PeopleById &people, int id)
    {
        // An id missing from the table still gets an object with a placeholder name, so a UserBase
        // is never empty.
        return people.value(id, QJsonObject{{"Id", id}, {"Username", "用户"}});
    }

    static QJsonArray photosJson(const QStringList &names, int belongId, const QString &base)
    {
        QJsonArray out;
        int n = 0;
        for (const QString &name : names) {
            // Names that begin with a slash are paths on this server and get its base address;
            // others are passed on unchanged.
            const QString url = name.startsWith('/') ? base + name : name;
            // Ids count up from ten times the owner's id: the photos of floor 62307002 are
            // 623070020, 623070021 and so on. They stay distinct from the next floor's for up to
            // ten photos.
            out.append(QJsonObject{
                {"Id", belongId * 10 + n++}, {"SmallImage", url}, {"BigImage", url}, {"BelongId", belongId}});
        }
        return out;
    }

    static QJsonObject reviewJson(const PeopleById &people, const Review &v, int floorId)
    {
        return {{"Id", v.id},
                {"BBSPostId", floorId},
                {"Content", v.content},
                {"UserId", v.userId},
                {"Datetime", v.datetime},
                {"From", 1},
                {"UserBase", user(people, v.userId)},
                {"DataCount", QJsonObject()},
                {"NewBodyParam", QJsonObject()}};
    }

    static QJsonObject floorJson(const PeopleById &people, const Thread &t, const Floor &f, const QString &base)
    {
        QJsonArray reviews;
        // The oldest three go out, because new reviews are appended at the end.
        for (const Review &v : f.reviews.mid(0, kReviewsUnderFloor))
            reviews.append(reviewJson(people, v, f.id));
        // "Reviews" is the full number, not the number sent. A floor with four reviews says 4,
        // carries three and sets IsMore; one with exactly three does not set it. A sample floor's
        // "From" is its id modulo 4, so 62307002 shows 2.
        const QJsonObject post{{"Id", f.id},
                               {"BBSSubjectId", t.id},
                               {"Content", f.content},
                               {"UserId", f.userId},
                               {"Datetime", f.datetime},
                               {"From", f.from >= 0 ? f.from : (f.id % 4)},
                               {"Reviews", f.reviews.size()},
                               {"Images", photosJson(f.photos, f.id, base)},
                               {"UserBase", user(people, f.userId)},
                               {"DataCount", QJsonObject()},
                               {"NewBodyParam", QJsonObject()}};
        return {{"BBSPost", post}, {"BBSReviews", reviews}, {"IsMore", f.reviews.size() > kReviewsUnderFloor}};
    }

    static QJsonObject subjectRow(const PeopleById &people, const Thread &t)
    {
        // The last floor in the list is the newest only because floors are stored oldest first. A
        // thread without floors sends an empty LastUserId and its own time as LastDatetime.
        const Floor *last = t.floors.isEmpty() ? nullptr : &t.floors.last();
        return {{"Id", t.id},
                {"Title", t.title},
                {"Datetime", t.datetime},
                {"Tuijian", t.tuiJian},
                {"JingHua", t.jingHua},
                {"ZhiDing", t.zhiDing},
                {"Huo", t.huo},
                {"ChaKan", t.views},
                {"HuiFu", t.floors.size()},
                {"ImageCount", t.photos.size()},
                {"UserId", t.userId},
                {"LastUserId", last ? QString::number(last->userId) : QString()},
                {"LastUsername", last ? user(people, last->userId).value("Username") : QJsonValue("")},
                {"LastDatetime", last ? last->datetime : t.datetime},
                {"From", 1},
                {"UserBase", user(people, t.userId)}};
    }
};

// Changes to the copy leave the original as it was, and a forum not yet created stays null, to be
// filled by its first request. A copied book keeps its loaded flag and is not filled again.
std::shared_ptr<DevServer::ForumBook> DevServer::copyOf(const std::shared_ptr<ForumBook> &book)
{
    return book ? std::make_shared<ForumBook>(*book) : nullptr;
}

// Call with mutex_ held, as nothing here locks. fx counts only for the call that fills the book;
// after that the run's own state is used and a different fixture has no effect.
DevServer::ForumBook &DevServer::forumBook(const QJsonObject &fx)
{
    if (!forum_)
        forum_ = std::make_shared<ForumBook>();
    if (!forum_->loaded)
        forum_->load(fx);
    return *forum_;
}

QList<DevServer::Route> DevServer::forumRoutes()
{
    // bbsFav and bbsBoards serve several methods and branch on r.method. Their last branch
    // removes, so a further method routed to them would act as a DELETE.
    return {
        {"GET", "/api/Mobile_BBSSubject", kFixture, &DevServer::bbsSubjectRead, Route::Ticket},
        {"POST", "/api/Mobile_BBSSubject", kFixture, &DevServer::bbsSubjectAdd, Route::Ticket},
        {"DELETE", "/api/Mobile_BBSSubject", kFixture, &DevServer::bbsSubjectDelete, Route::Ticket},
        {"POST", "/api/Mobile_BBSPost", kFixture, &DevServer::bbsPostAdd, Route::Ticket},
        {"DELETE", "/api/Mobile_BBSPost", kFixture, &DevServer::bbsPostDelete, Route::Ticket},
        {"GET", "/api/Mobile_BBSReview", kFixture, &DevServer::bbsReviewRead, Route::Ticket},
        {"POST", "/api/Mobile_BBSReview", kFixture, &DevServer::bbsReviewAdd, Route::Ticket},
        {"DELETE", "/api/Mobile_BBSReview", kFixture, &DevServer::bbsReviewDelete, Route::Ticket},
        {"GET", "/api/Mobile_BBSFav", kFixture, &DevServer::bbsFav, Route::Ticket},
        {"POST", "/api/Mobile_BBSFav", kFixture, &DevServer::bbsFav, Route::Ticket},
        {"DELETE", "/api/Mobile_BBSFav", kFixture, &DevServer::bbsFav, Route::Ticket},
        {"GET", "/api/Mobile_UserBBSCategory", kFixture, &DevServer::bbsBoards, Route::Ticket},
        {"POST", "/api/Mobile_UserBBSCategory", kFixture, &DevServer::bbsBoards, Route::Ticket},
        {"DELETE", "/api/Mobile_UserBBSCategory", kFixture, &DevServer::bbsBoards, Route::Ticket},
        {"GET", "/api/Mobile_BBSCategory", kFixture, &DevServer::bbsBoards, Route::Ticket},
    };
}

// With "bbsSubjectId": one page of that thread ("isDesc" "True" newest
// floors first). Otherwise a board's subjects by "type" (0 all, 1
// recommended, 2 essence) and "bbsCategoryID".
DevReply DevServer::bbsSubjectRead(const DevRequest &r, const QJsonObject &fx)
{
    // The mutex is not recursive, so helpers called from here on, such as peopleById() or
    // circleBook(), must not lock it themselves.
    std::lock_guard<std::mutex> lock(mutex_);
    ForumBook &book = forumBook(fx);
    const int page = pageOf(r);
    // Everyone shows as the people table shows her; registered users write
    // in the forum too, and a new avatar shows.
    const PeopleById shown = peopleById();
    if (!r.has("bbsSubjectId")) {
        // A type that is no number reads as 0 and lists everything; a number outside 0 to 2
        // matches nothing.
        const int type = r.value("type").toInt();
        const int board = r.value("bbsCategoryID").toInt();
        QList<QJsonObject> rows;
        for (const Thread &t : book.threads)
            if (t.boardId == board && (type == 0 || (type == 1 && t.tuiJian) || (type == 2 && t.jingHua)))
                rows.append(ForumBook::subjectRow(shown, t));
        QJsonArray out;
        for (const QJsonObject &row : slice(rows, page, kSubjectsPerPage))
            out.append(row);
        return DevReply::ok(QJsonObject{{"BBSSubjects", out}});
    }
    const Thread *t = book.thread(r.value("bbsSubjectId").toInt());
    if (!t)
        return DevReply::refuse(QStringLiteral("帖子不存在或已被删除。"));
    // Works on a copy, because reversing the stored floors would break their oldest-first order,
    // which subjectRow() and new replies rely on.
    QList<Floor> floors = t->floors;
    // Reversing comes before paging: of 23 floors, page 1 then holds 23 to 14 and page 3 holds 3
    // to 1.
    if (r.value("isDesc") == QLatin1String("True"))
        std::reverse(floors.begin(), floors.end());
    QJsonArray posts;
    const QString base = baseUrl();
    // Each writer with her own level and figures.
    const PeopleById people = circlePeople(circleBook());
    for (const Floor &f : slice(floors, page, kFloorsPerPage)) {
        QJsonObject floor = ForumBook::floorJson(shown, *t, f, base);
        // value() returns a copy, so the changed post has to be written back into the floor. The
        // same goes for the reviews below, where the reference changes only the local array.
        floor["BBSPost"] = withPersonFigures(floor.value("BBSPost").toObject(), people);
        QJsonArray reviews = floor.value("BBSReviews").toArray();
        for (QJsonValueRef review : reviews)
            review = withPersonFigures(review.toObject(), people);
        floor["BBSReviews"] = reviews;
        posts.append(floor);
    }
    // The subject goes out with every page, even one past the last floor, and HuiFu counts all the
    // floors, not those on the page.
    const QJsonObject inner{{"Id", t->id},
                            {"BBSCategoryId", t->boardId},
                            {"Title", t->title},
                            {"Content", t->content},
                            {"Tuijian", t->tuiJian},
                            {"JingHua", t->jingHua},
                            {"ZhiDing", t->zhiDing},
                            {"Huo", t->huo},
                            {"ChaKan", t->views},
                            {"HuiFu", t->floors.size()},
                            {"UserId", t->userId},
                            {"Datetime", t->datetime},
                            {"From", 1},
                            {"Images", ForumBook::photosJson(t->photos, t->id, base)}};
    // value() instead of the index operator, so that reading adds no empty set for a user without
    // favourites.
    return DevReply::ok(
        QJsonObject{{"IsFav", book.favs.value(r.userId).contains(t->id)},
                    {"BBSSubject", QJsonObject{{"BBSSubject", inner}, {"UserBase", ForumBook::user(shown, t->userId)}}},
                    {"BBSPosts", posts}});
}

DevReply DevServer::bbsSubjectAdd(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ForumBook &book = forumBook(fx);
    // The checks come before an id is used or a photo kept, so a refused request leaves nothing
    // behind. A title of spaces alone is refused, while an accepted one is stored untrimmed.
    if (field(r, "Title").trimmed().isEmpty() || field(r, "Content").isEmpty())
        return DevReply::refuse(QStringLiteral("标题和内容不能为空。"));
    if (!book.boardExists(field(r, "BBSCategoryId").toInt()))
        return DevReply::refuse(QStringLiteral("版块不存在。"));
    Thread t;
    t.id = book.nextId++;
    t.boardId = field(r, "BBSCategoryId").toInt();
    t.userId = r.userId;
    t.title = field(r, "Title");
    t.content = field(r, "Content");
    t.datetime = now();
    // The photos are kept under the new thread's id, so it must be assigned first.
    t.photos = keepUploadedPhotos(r, QStringLiteral("bbs"), t.id);
    // In front, so the new subject tops its board's first page.
    book.threads.prepend(t);
    return DevReply::ok(QJsonObject());
}

DevReply DevServer::bbsSubjectDelete(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ForumBook &book = forumBook(fx);
    const int id = r.value("bbsSubjectId").toInt();
    const Thread *t = book.thread(id);
    if (!t)
        return DevReply::refuse(QStringLiteral("帖子不存在或已被删除。"));
    // Only the thread's writer may delete it, whoever wrote its floors.
    if (t->userId != r.userId)
        return DevReply::refuse(QStringLiteral("只能删除自己的帖子。"));
    // Compares with the copied id, since t no longer points to the thread once the list changes.
    // Its id may stay in users' favourites; that does no harm to their lists, which are built from
    // the threads that exist.
    book.threads.removeIf([id](const Thread &x) { return x.id == id; });
    return DevReply::ok(QJsonObject());
}

DevReply DevServer::bbsPostAdd(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ForumBook &book = forumBook(fx);
    Thread *t = book.thread(field(r, "BBSSubjectId").toInt());
    if (!t)
        return DevReply::refuse(QStringLiteral("帖子不存在或已被删除。"));
    if (field(r, "Content").isEmpty())
        return DevReply::refuse(QStringLiteral("回复内容不能为空。"));
    Floor f;
    f.id = book.nextId++;
    f.userId = r.userId;
    f.content = field(r, "Content");
    f.datetime = now();
    f.photos = keepUploadedPhotos(r, QStringLiteral("bbs"), f.id);
    // A missing or unreadable value gives 0, not -1, so a floor posted here does not get the
    // made-up client of a sample floor.
    f.from = field(r, "From").toInt();
    // Only this thread's floor list grows, so t stays usable for the notices below; f is a
    // separate copy.
    t->floors.append(f);
    // Whoever the floor names hears of it, as a mention in a thread's floor.
    const QList<int> told = mentionedAccounts(f.content, r.userId);
    // The people table is built only when somebody is to be told.
    const PeopleById shown = told.isEmpty() ? PeopleById() : peopleById();
    for (int owner : told) {
        // Subject and floor take the same shape in a notice, each with its writer's details; the
        // review and quote places are sent as null.
        auto section = [&shown](int id, const QString &content, int userId, const QString &datetime) {
            return QJsonObject{{"Id", id},
                               {"Content", content},
                               {"UserId", userId},
                               {"Datetime", datetime},
                               {"UserBase", ForumBook::user(shown, userId)}};
        };
        addNotice(owner, false,
                  QJsonObject{{"NoticeType", 3},
                              {"ContentJson", QJsonObject{{"Subject", section(t->id, t->title, t->userId, t->datetime)},
                                                          {"Post", section(f.id, f.content, f.userId, f.datetime)},
                                                          {"Review", QJsonValue::Null},
                                                          {"Quote", QJsonValue::Null}}}},
                  QStringLiteral("BBSPostNotice"));
    }
    return DevReply::ok(QJsonObject());
}

DevReply DevServer::bbsPostDelete(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ForumBook &book = forumBook(fx);
    // Filled by floor() along with its result, so it is set whenever f is not null.
    Thread *t = nullptr;
    const int id = r.value("bbsPostId").toInt();
    const Floor *f = book.floor(id, &t);
    if (!f)
        return DevReply::refuse(QStringLiteral("回复不存在或已被删除。"));
    // The floor's writer counts here, so the thread's owner cannot remove other people's replies.
    if (f->userId != r.userId)
        return DevReply::refuse(QStringLiteral("只能删除自己的回复。"));
    t->floors.removeIf([id](const Floor &x) { return x.id == id; });
    return DevReply::ok(QJsonObject());
}

DevReply DevServer::bbsReviewRead(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ForumBook &book = forumBook(fx);
    const Floor *f = book.floor(r.value("bbsPostId").toInt());
    QJsonArray out;
    // An unknown or deleted floor gives an empty list, not a refusal.
    if (f) {
        const PeopleById shown = peopleById();
        const PeopleById people = circlePeople(circleBook());
        // Pages run over all the reviews, so page 1 repeats the three already sent with the floor.
        for (const Review &v : slice(f->reviews, pageOf(r), kReviewsPerPage))
            out.append(withPersonFigures(ForumBook::reviewJson(shown, v, f->id), people));
    }
    return DevReply::ok(QJsonObject{{"Reviews", out}});
}

DevReply DevServer::bbsReviewAdd(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ForumBook &book = forumBook(fx);
    Floor *f = book.floor(r.value("BBSPostId").toInt());
    if (!f)
        return DevReply::refuse(QStringLiteral("回复不存在或已被删除。"));
    if (r.value("Content").isEmpty())
        return DevReply::refuse(QStringLiteral("评论内容不能为空。"));
    // An answer quotes a review of the same floor (0: none).
    const int quoted = r.value("QuoteReviewId").toInt();
    // 0 also stands for a missing or unreadable id. Any other value must be among this floor's
    // reviews; one under another floor is refused.
    if (quoted != 0
        && std::none_of(f->reviews.cbegin(), f->reviews.cend(), [quoted](const Review &v) { return v.id == quoted; }))
        return DevReply::refuse(QStringLiteral("评论不存在或已被删除。"));
    f->reviews.append({book.nextId++, r.userId, r.value("Content"), now()});
    return DevReply::ok(QJsonObject());
}

DevReply DevServer::bbsReviewDelete(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ForumBook &book = forumBook(fx);
    const int id = r.value("bbsReviewId").toInt();
    for (Thread &t : book.threads)
        for (Floor &f : t.floors)
            for (const Review &v : f.reviews)
                if (v.id == id) {
                    // The first match settles the request, so another user's review is refused
                    // without searching further.
                    if (v.userId != r.userId)
                        return DevReply::refuse(QStringLiteral("只能删除自己的评论。"));
                    // Removing ends the use of v and of the loop over this list, which is why the
                    // function returns right after it.
                    f.reviews.removeIf([id](const Review &x) { return x.id == id; });
                    return DevReply::ok(QJsonObject());
                }
    return DevReply::refuse(QStringLiteral("评论不存在或已被删除。"));
}

// GET lists the favourites, POST {"BBSSubjectId"} adds, DELETE {"bbsSubjectId"} removes.
DevReply DevServer::bbsFav(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ForumBook &book = forumBook(fx);
    if (r.method == "GET") {
        // A copy, empty for a user without favourites. The rows follow the order of the book's
        // threads, not the order in which they were added to the favourites.
        const QSet<int> mine = book.favs.value(r.userId);
        const PeopleById shown = peopleById();
        QList<QJsonObject> rows;
        for (const Thread &t : book.threads)
            if (mine.contains(t.id))
                rows.append(ForumBook::subjectRow(shown, t));
        QJsonArray out;
        for (const QJsonObject &row : slice(rows, pageOf(r), kSubjectsPerPage))
            out.append(row);
        return DevReply::ok(QJsonObject{{"BBSSubjects", out}});
    }
    // The two methods spell the key differently, so each must be read under its own name.
    const int id = (r.method == "POST" ? r.value("BBSSubjectId") : r.value("bbsSubjectId")).toInt();
    if (!book.thread(id))
        return DevReply::refuse(QStringLiteral("帖子不存在或已被删除。"));
    // The index operator creates the user's set on first use. Adding a favourite twice or removing
    // one that is not there changes nothing and still succeeds.
    QSet<int> &mine = book.favs[r.userId];
    if (r.method == "POST")
        mine.insert(id);
    else
        mine.remove(id);
    return DevReply::ok(QJsonObject());
}

// The user's boards, all boards with flags, subscribe and unsubscribe.
DevReply DevServer::bbsBoards(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ForumBook &book = forumBook(fx);
    if (r.method != "GET") {
        const int id = (r.method == "POST" ? r.value("BBSCategoryId") : r.value("bbsCategoryId")).toInt();
        if (!book.boardExists(id))
            return DevReply::refuse(QStringLiteral("版块不存在。"));
        QSet<int> &mine = book.subscriptions[r.userId];
        if (r.method == "POST")
            mine.insert(id);
        else
            mine.remove(id);
        return DevReply::ok(QJsonObject());
    }
    // Both GET routes end here and the path tells them apart: one lists the subscribed boards, the
    // other all of them with IsSelected set accordingly.
    const bool onlyMine = r.path == QLatin1String("/api/Mobile_UserBBSCategory");
    const QSet<int> mine = book.subscriptions.value(r.userId);
    QJsonArray out;
    for (const QJsonValue &g : book.groups) {
        QJsonArray boards;
        for (const QJsonValue &b : g.toObject().value("BBSCategories").toArray()) {
            const bool selected = mine.contains(b.toObject().value("Id").toInt());
            if (!onlyMine || selected)
                boards.append(QJsonObject{{"BBSCategory", b}, {"IsSelected", selected}});
        }
        // A group is sent even when none of its boards is subscribed, then with an empty board
        // list.
        out.append(
            QJsonObject{{"BBSCategoryTitle", g.toObject().value("BBSCategoryTitle")}, {"BBSCategories", boards}});
    }
    return DevReply::ok(QJsonObject{{"BBSCategories", out}});
}
