// The devserver's forum routes over HTTP: a long thread paged in either
// order with photos and nested reviews, posting that the next read shows,
// deletions refused unless the item is the asking user's, board lists by
// filter over several pages, new subjects, reviews and subscriptions.
#include "DevServerProcess.h"
#include "TestRegistry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QHash>
#include <QSet>
#include <QTest>

namespace {

// A missing key or a refused reply comes out as an empty array, because QJsonValue conversions
// fall back to empty values. A caller that goes on to first() or last() therefore needs a reply
// known to hold floors.
QJsonArray floorsOf(const QJsonObject &reply)
{
    return reply.value("Content").toObject().value("BBSPosts").toArray();
}

// A floor wraps its post: the id sits under "BBSPost", next to the floor's own "IsMore" and
// "BBSReviews". A missing id reads as 0.
int floorId(const QJsonValue &floor)
{
    return floor.toObject().value("BBSPost").toObject().value("Id").toInt();
}

// Unlike floors, the rows returned here are flat, so Id, Title and the filter flags are read
// straight from the row.
QJsonArray subjectsOf(const QJsonObject &reply)
{
    return reply.value("Content").toObject().value("BBSSubjects").toArray();
}

// Every page of a list until the first empty one.
QJsonArray allPages(const DevServerProcess &server, const std::string &pathAndQuery)
{
    // The page number is added with "&page=", so pathAndQuery must already hold a "?" and at least
    // one parameter.
    QJsonArray all;
    // Pages count from 1. The bound ends the loop after 19 requests even if the server repeats a
    // page for ever; a longer list would be cut there without notice.
    for (int page = 1; page < 20; ++page) {
        const QJsonArray rows = subjectsOf(server.send("GET", pathAndQuery + "&page=" + std::to_string(page)));
        if (rows.isEmpty())
            break;
        // Rows are added one by one, since appending the array itself would nest the page as a
        // single element.
        for (const QJsonValue &row : rows)
            all.append(row);
    }
    return all;
}

// A set drops repeats, so comparing its size with the row count shows whether a subject came
// twice, for example on two neighbouring pages. Set operations then compare whole lists regardless
// of order.
QSet<int> ids(const QJsonArray &rows)
{
    QSet<int> out;
    for (const QJsonValue &row : rows)
        out.insert(row.toObject().value("Id").toInt());
    return out;
}

// Board id -> its "IsSelected", over all groups of a board reply.
QHash<int, bool> boardFlags(const QJsonObject &reply)
{
    // The key "BBSCategories" is used at two levels, first for the groups and then for the boards
    // in a group. A board listed in two groups keeps the flag of the later one. Callers should
    // note that value(id) is false both for an unselected board and for an absent one; only
    // contains(id) tells them apart.
    QHash<int, bool> out;
    for (const QJsonValue &g : reply["Content"].toObject()["BBSCategories"].toArray())
        for (const QJsonValue &b : g.toObject()["BBSCategories"].toArray())
            out.insert(b.toObject()["BBSCategory"].toObject()["Id"].toInt(), b.toObject()["IsSelected"].toBool());
    return out;
}

} // namespace

// All tests here share one server process, and Qt Test runs the slots in the order they are
// declared, so what one test changes is still there for the next. Fixed ids and exact counts rely
// on this: a new test that writes to a subject or board used below can upset a later one.
class ForumRoutesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DevServerProcess> m_server;

private slots:
    // Runs once before the first test. If the server does not start listening, the failed check
    // makes Qt Test skip the rest of the class.
    void initTestCase()
    {
        m_server = std::make_unique<DevServerProcess>();
        QVERIFY(m_server->waitListening());
    }
    void cleanupTestCase() { m_server.reset(); }

    void longThreadPagesInBothOrdersWithPhotosAndReviews()
    {
        // The page parameter comes last so that the number can be appended directly, followed by
        // the sort order.
        const std::string base = "/api/Mobile_BBSSubject?bbsSubjectId=61001&userId=&page=";
        QJsonArray oldest;
        // The later comparison takes the last floor collected here for the last floor of the
        // thread, which holds only while the whole thread fits in these five pages.
        for (int page = 1; page <= 5; ++page) {
            const QJsonArray floors = floorsOf(m_server->send("GET", base + std::to_string(page) + "&isDesc=False"));
            for (const QJsonValue &f : floors)
                oldest.append(f);
            if (floors.isEmpty())
                break;
        }
        QVERIFY(oldest.size() > 20);
        const QJsonArray newest = floorsOf(m_server->send("GET", base + "1&isDesc=True"));
        // Reversing the order must reverse the thread as a whole and not just each page: the first
        // floor of newest-first page 1 is the last floor of the oldest-first reading.
        QCOMPARE(floorId(newest.first()), floorId(oldest.last()));

        // Each flag may be met by a different floor; the thread only has to show all three cases
        // somewhere.
        bool photos = false, moreReviews = false, ownFloor = false;
        for (const QJsonValue &f : oldest) {
            const QJsonObject floor = f.toObject();
            photos |= !floor["BBSPost"].toObject()["Images"].toArray().isEmpty();
            // A floor with further reviews carries exactly three of them inline and sets IsMore
            // for the rest.
            moreReviews |= floor["IsMore"].toBool() && floor["BBSReviews"].toArray().size() == 3;
            ownFloor |= floor["BBSPost"].toObject()["UserId"].toInt() == 10086;
        }
        QVERIFY(photos && moreReviews && ownFloor);
        // An unknown subject is answered with Result false, and the reply still has to be readable
        // JSON.
        QVERIFY(m_server->send("GET", "/api/Mobile_BBSSubject?bbsSubjectId=1&page=1")["Result"].toBool() == false);
    }

    void postingShowsInTheNextReadAndDeletionIsOwnOnly()
    {
        // Each part is name, content, file name and content type. An empty file name marks a plain
        // field, so only the last part counts as a photo. Its bytes are no real JPEG, so this test
        // depends on the route taking the upload without decoding it.
        httplib::MultipartFormDataItems parts{{"BBSSubjectId", "61002", "", ""},
                                              {"Content", "测试回复", "", ""},
                                              {"From", "1", "", ""},
                                              {"file", "jpegbytes", "image0.jpg", "image/jpg"}};
        QVERIFY(m_server->send("POST", "/api/Mobile_BBSPost", parts)["Result"].toBool());
        // Newest first puts the floor just posted at the head of page 1, however long the thread
        // is.
        const QJsonArray newest
            = floorsOf(m_server->send("GET", "/api/Mobile_BBSSubject?bbsSubjectId=61002&page=1&isDesc=True"));
        const QJsonObject mine = newest.first().toObject()["BBSPost"].toObject();
        QCOMPARE(mine["Content"].toString(), QString("测试回复"));
        QCOMPARE(mine["Images"].toArray().size(), 1);
        QCOMPARE(mine["From"].toInt(), 1); // written on the phone, shown as such

        // Someone else's floor and subject are refused; the user's own floor goes.
        int othersFloor = 0;
        // Without a break the loop keeps the last foreign floor of the page. The page must hold at
        // least one, or othersFloor stays 0 and the refusal below says nothing about ownership.
        for (const QJsonValue &f : newest)
            if (f.toObject()["BBSPost"].toObject()["UserId"].toInt() != 10086)
                othersFloor = floorId(f);
        const QJsonObject refused
            = m_server->send("DELETE", "/api/Mobile_BBSPost?bbsPostId=" + std::to_string(othersFloor));
        QVERIFY(!refused["Result"].toBool());
        // The subject has to survive this request, as the favourites test further down still reads
        // 61002.
        QVERIFY(!m_server->send("DELETE", "/api/Mobile_BBSSubject?bbsSubjectId=61002")["Result"].toBool());
        QVERIFY(
            m_server->send("DELETE", "/api/Mobile_BBSPost?bbsPostId=" + std::to_string(mine["Id"].toInt()))["Result"]
                .toBool());
        const QJsonArray after
            = floorsOf(m_server->send("GET", "/api/Mobile_BBSSubject?bbsSubjectId=61002&page=1&isDesc=True"));
        // Comparing ids rather than texts keeps the check valid even if another floor has the same
        // content.
        QVERIFY(floorId(after.first()) != mine["Id"].toInt());
    }

    void favouritesAndSubscriptionsChangeTheNextRead()
    {
        QVERIFY(m_server->postForm("/api/Mobile_BBSFav", "BBSSubjectId=61002")["Result"].toBool());
        const QJsonObject thread = m_server->send("GET", "/api/Mobile_BBSSubject?bbsSubjectId=61002&page=1");
        QVERIFY(thread["Content"].toObject()["IsFav"].toBool());
        // Board 4 stays unsubscribed for the rest of the class. The later tests that list board 4
        // or post to it thus also show that neither needs a subscription.
        QVERIFY(m_server->send("DELETE", "/api/Mobile_UserBBSCategory?bbsCategoryId=4")["Result"].toBool());
        const QJsonArray groups
            = m_server->send("GET", "/api/Mobile_UserBBSCategory")["Content"].toObject()["BBSCategories"].toArray();
        for (const QJsonValue &g : groups)
            for (const QJsonValue &b : g.toObject()["BBSCategories"].toArray())
                QVERIFY(b.toObject()["BBSCategory"].toObject()["Id"].toInt() != 4);
    }
    void boardListsPageEachFilter_data()
    {
        // Each row runs the test once. The flag is the JSON key that every subject of that filter
        // must have set, matched letter for letter; the empty flag of type 0 turns that check off.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("flag");
        QTest::newRow("全部") << 0 << QString();
        QTest::newRow("推荐") << 1 << "Tuijian";
        QTest::newRow("精华") << 2 << "JingHua";
    }
    void boardListsPageEachFilter()
    {
        QFETCH(int, type);
        QFETCH(QString, flag);
        const QJsonArray rows
            = allPages(*m_server, "/api/Mobile_BBSSubject?bbsCategoryID=3&type=" + std::to_string(type));
        QVERIFY2(rows.size() > 10, "a filter's list spans more than one page");
        // Equal sizes mean no subject was repeated between pages.
        QCOMPARE(ids(rows).size(), rows.size());
        for (const QJsonValue &row : rows)
            QVERIFY(flag.isEmpty() || row.toObject()[flag].toBool());
        const QSet<int> all = ids(allPages(*m_server, "/api/Mobile_BBSSubject?bbsCategoryID=3&type=0"));
        // QSet's contains with a set tests for a subset: whatever a filter lists must also be in
        // the unfiltered list. For type 0 this compares the list with a second reading of itself.
        QVERIFY(all.contains(ids(rows)));
        // Boards 3 and 4 may share no subject, which would fail if the server ignored the board
        // id.
        QVERIFY(!all.intersects(ids(allPages(*m_server, "/api/Mobile_BBSSubject?bbsCategoryID=4&type=0"))));
    }

    void newSubjectJoinsItsBoardAndIsOwnToDelete()
    {
        const httplib::MultipartFormDataItems parts{{"BBSCategoryId", "4", "", ""},
                                                    {"Title", "新人报到，请多指教", "", ""},
                                                    {"Content", "从今天开始每天记录体重", "", ""},
                                                    {"From", "1", "", ""},
                                                    {"file", "jpegbytes", "image0.jpg", "image/jpg"}};
        QVERIFY(m_server->send("POST", "/api/Mobile_BBSSubject", parts)["Result"].toBool());
        // The id is taken from the board list, where the new subject is expected first on page 1
        // of the unfiltered type.
        const QJsonObject top
            = subjectsOf(m_server->send("GET", "/api/Mobile_BBSSubject?bbsCategoryID=4&type=0&page=1"))
                  .first()
                  .toObject();
        QCOMPARE(top["Title"].toString(), QString("新人报到，请多指教"));
        QCOMPARE(top["ImageCount"].toInt(), 1);
        QCOMPARE(top["UserId"].toInt(), 10086);

        httplib::MultipartFormDataItems elsewhere = parts;
        // The index relies on BBSCategoryId being the first part above. Everything else stays as
        // in the accepted post, so only the unknown board can cause the refusal.
        elsewhere[0].content = "999";
        QVERIFY(!m_server->send("POST", "/api/Mobile_BBSSubject", elsewhere)["Result"].toBool());

        const std::string id = std::to_string(top["Id"].toInt());
        QVERIFY(m_server->send("DELETE", "/api/Mobile_BBSSubject?bbsSubjectId=" + id)["Result"].toBool());
        QVERIFY(!ids(subjectsOf(m_server->send("GET", "/api/Mobile_BBSSubject?bbsCategoryID=4&type=0&page=1")))
                     .contains(top["Id"].toInt()));
        // Deletion must reach both reads: the subject leaves its board's list, and opening it by
        // id is refused.
        QVERIFY(!m_server->send("GET", "/api/Mobile_BBSSubject?bbsSubjectId=" + id + "&page=1")["Result"].toBool());
    }

    void reviewsQuoteTheirOwnFloorAndDeleteOwnOnly()
    {
        // Floor 6 of subject 61003 holds two reviews, the second the demo user's.
        const auto reviews = [this] {
            // The lambda asks the server anew on every call, so each count below reflects the
            // state at that moment.
            return m_server->send("GET", "/api/Mobile_BBSReview?bbsPostId=61003006&page=1")["Content"]
                .toObject()["Reviews"]
                .toArray();
        };
        const QJsonArray before = reviews();
        QCOMPARE(before.size(), 2);
        const int others = before.at(0).toObject()["Id"].toInt();
        const int own = before.at(1).toObject()["Id"].toInt();
        QCOMPARE(before.at(1).toObject()["UserId"].toInt(), 10086);

        // Content is the percent-encoded UTF-8 of the 同意 compared below. The string ends in an
        // open QuoteReviewId, which each post completes.
        const std::string form = "Content=%E5%90%8C%E6%84%8F&From=1&BBSPostId=61003006&QuoteReviewId=";
        // A QuoteReviewId of 0 posts a review that quotes nothing.
        QVERIFY(m_server->postForm("/api/Mobile_BBSReview", form + "0")["Result"].toBool());
        QVERIFY(m_server->postForm("/api/Mobile_BBSReview", form + std::to_string(others))["Result"].toBool());
        QVERIFY(!m_server->postForm("/api/Mobile_BBSReview", form + "610030030")["Result"].toBool());
        // The two accepted posts take the count from 2 to 4; the refused quote must add nothing.
        // New reviews go to the end, hence last() in the next check.
        QCOMPARE(reviews().size(), 4);
        QCOMPARE(reviews().last().toObject()["Content"].toString(), QString("同意"));

        QVERIFY(!m_server->send("DELETE", "/api/Mobile_BBSReview?bbsReviewId=" + std::to_string(others))["Result"]
                     .toBool());
        QVERIFY(
            m_server->send("DELETE", "/api/Mobile_BBSReview?bbsReviewId=" + std::to_string(own))["Result"].toBool());
        // Only the user's own review is gone, so 4 becomes 3. The two reviews posted here stay on
        // the server.
        QCOMPARE(reviews().size(), 3);
    }

    void subscriptionsAreRememberedAndEmptyGroupsTravel()
    {
        const QJsonArray groups
            = m_server->send("GET", "/api/Mobile_BBSCategory")["Content"].toObject()["BBSCategories"].toArray();
        bool emptyGroup = false;
        for (const QJsonValue &g : groups)
            emptyGroup |= g.toObject()["BBSCategories"].toArray().isEmpty();
        QVERIFY2(emptyGroup, "the client drops groups without boards; the server sends one");

        // Board 5 must start unsubscribed, or the change checked next would prove nothing. The
        // test unsubscribes it again at the end.
        QVERIFY(!boardFlags(m_server->send("GET", "/api/Mobile_BBSCategory")).value(5));
        QVERIFY(m_server->postForm("/api/Mobile_UserBBSCategory", "BBSCategoryId=5")["Result"].toBool());
        QVERIFY(boardFlags(m_server->send("GET", "/api/Mobile_BBSCategory")).value(5));
        // The general route marks a subscribed board through IsSelected, while the user's route
        // shows it by listing it, hence value() on one and contains() on the other.
        QVERIFY(boardFlags(m_server->send("GET", "/api/Mobile_UserBBSCategory")).contains(5));
        QVERIFY(m_server->send("DELETE", "/api/Mobile_UserBBSCategory?bbsCategoryId=5")["Result"].toBool());
        QVERIFY(!boardFlags(m_server->send("GET", "/api/Mobile_BBSCategory")).value(5));
        QVERIFY(!boardFlags(m_server->send("GET", "/api/Mobile_UserBBSCategory")).contains(5));
        QVERIFY(!m_server->postForm("/api/Mobile_UserBBSCategory", "BBSCategoryId=999")["Result"].toBool());
    }
};

// The .moc include has to follow the class, because Q_OBJECT is used in a .cpp file and the
// generated code needs the full definition.
ZELVARA_TEST(ForumRoutesTest)

#include "tst_ForumRoutes.moc"
