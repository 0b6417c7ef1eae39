/*
 * Checks how post, review and topic records are built from the server's JSON, and which requests
 * their static operations send. Parsing is tested directly on hand-made objects. The other tests
 * set a route on the fake server, start an operation and wait with QTRY_ macros until its callback
 * has filled local variables captured by reference. They also fix how a result and its net::Error
 * go together, which callers rely on to tell a refusal from a lost connection.
 */
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/FansAndFollow.h"
#include "circles/WeiBoTopicClass.h"

#include "app/records/Quanzi.h"

#include <QTest>

namespace {

// The flat form, with the fields at the top level. It also serves as the "WeiBo" part of the
// wrapped form and of a review page, so a change here reaches several tests. The fractional image
// "Id" of 7.9 is deliberate input for the integer conversion.
QJsonObject flatPost(int id)
{
    return {{"Id", id},
            {"UserId", 7},
            {"Content", "今天走了一万步 #打卡#"},
            {"Like", 3},
            {"Reviews", 5},
            {"Datetime", "2015-03-03T10:00:00"},
            {"From", 1},
            {"UserBase", QJsonObject{{"Id", 7}, {"Username", "小雨"}, {"Sex", "女"}}},
            {"DataCount", QJsonObject{{"Level", 4}}},
            {"NewBodyParam", QJsonObject{{"Weight", 52.5}, {"Shengao", 160}}},
            {"Images", QJsonArray{QJsonObject{{"Id", 7.9}, {"SmallImage", "http://x/s.jpg"}}}}};
}

QJsonObject like(int id, const QString &name)
{
    return {{"Id", id}, {"UserId", id}, {"WeiBoId", 1}, {"UserBase", QJsonObject{{"Username", name}}}};
}

} // namespace

// The post and topic records in the server's forms, and the exact requests
// their class operations send.
class CircleRecordsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        // No routes yet: each test that talks to the server adds those it needs.
        m_server = zt::FakeServices::serve();
    }
    void cleanup()
    {
        m_server.reset();
        zt::FakeServices::reset();
    }

    void postReadsBothForms()
    {
        // Flat: "Reviews" is a count and never a list.
        const Quanzi flat = Quanzi::initWithAttributes(flatPost(11));
        QCOMPARE(flat.thisId(), 11);
        QCOMPARE(flat.reviews(), 5);
        QVERIFY(flat.weiboReviews().isEmpty());
        QCOMPARE(flat.userBase().username(), QString("小雨"));
        QCOMPARE(flat.userDataCount().level(), 4);
        QCOMPARE(flat.images().size(), 1);
        QCOMPARE(flat.images().first().thisId(), 7); // 7.9 truncated

        // Wrapped: flags, likes and reviews from the outer object.
        const Quanzi wrapped = Quanzi::initWithAttributes(
            QJsonObject{{"WeiBo", flatPost(12)},
                        {"IsFav", true},
                        {"IsLike", 1},
                        {"Likes", QJsonArray{like(1, "甲"), QJsonObject{{"Id", 2}}}},
                        {"Reviews", QJsonArray{QJsonObject{{"Id", 9}, {"Content", "加油"}}}}});
        QCOMPARE(wrapped.thisId(), 12);
        QVERIFY(wrapped.isFav());
        // "IsLike" is sent as the number 1 and "IsFav" as a boolean; both must read as true.
        QVERIFY(wrapped.isLike());
        // The two "Reviews" are separate values: the inner one is the count, 5, and the outer one
        // the list, here a single review. The count may therefore differ from the length of the
        // list.
        QCOMPARE(wrapped.reviews(), 5);
        // A like without its user stays in the list, so the size is 2 and code that shows likes
        // has to check userBase() before using it.
        QCOMPARE(wrapped.weiboLikes().size(), 2);
        QCOMPARE(wrapped.weiboLikes().at(0).userBase()->username(), QString("甲"));
        QVERIFY(!wrapped.weiboLikes().at(1).userBase()); // a like without "UserBase"
        QCOMPARE(wrapped.weiboReviews().size(), 1);
        QCOMPARE(wrapped.weiboReviews().first().content(), QString("加油"));

        // Nulls and missing keys read as empty, never as a failure.
        const Quanzi bare = Quanzi::initWithAttributes(QJsonObject{{"Images", QJsonValue::Null}});
        QVERIFY(bare.images().isEmpty());
        QVERIFY(bare.weiboLikes().isEmpty());
        // Unlike a like, a post without "UserBase" still has a user record, whose name is empty.
        QCOMPARE(bare.userBase().username(), QString());
    }

    void topicGroupsDropEmptyOnes()
    {
        auto state = [](int id, bool selected) {
            return QJsonObject{
                {"WeiBoTopicCount", QJsonObject{{"Id", id}, {"Title", "话题"}, {"TuiJian", true}, {"WeiBos", 57}}},
                {"IsSelected", selected}};
        };
        // Four groups: A has two topics, B an empty list, C no list at all and D one state with
        // nothing in it. B and C are dropped, so two remain and D moves up to index 1.
        m_server->json("GET", "/api/Mobile_WeiBoTopic",
                       basescreen::ok(QJsonObject{
                           {"WeiBoTopicCounts",
                            QJsonArray{QJsonObject{{"WeiBoTopicCountTitle", "A"},
                                                   {"WeiBoTopicCounts", QJsonArray{state(1, true), state(2, false)}}},
                                       QJsonObject{{"WeiBoTopicCountTitle", "B"}, {"WeiBoTopicCounts", QJsonArray{}}},
                                       QJsonObject{{"WeiBoTopicCountTitle", "C"}},
                                       QJsonObject{{"WeiBoTopicCountTitle", "D"},
                                                   {"WeiBoTopicCounts", QJsonArray{QJsonObject{}}}}}}}));
        // Being unset means that the callback has not run, which an empty list could not tell.
        std::optional<QList<WeiBoTopicClass>> groups;
        WeiBoTopicClass::getAllListWithParameters(WeiBoTopicClass::recommendedParameters(), this,
                                                  [&](const auto &list, const net::Error &) { groups = list; });
        QTRY_VERIFY(groups.has_value());
        QCOMPARE(groups->size(), 2);
        QCOMPARE(groups->at(0).weiBoTopicTitle(), QString("A"));
        QVERIFY(groups->at(0).weiBoTopicStates().at(0).isSelected());
        QCOMPARE(groups->at(0).weiBoTopicStates().at(0).weiBoTopic().weiBos(), 57);
        QVERIFY(groups->at(0).weiBoTopicStates().at(0).weiBoTopic().tuijian());
        // A state without its topic still has one, empty.
        QCOMPARE(groups->at(1).weiBoTopicStates().at(0).weiBoTopic().thisId(), 0);
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"tuijian", "True"}}));
    }

    void listFailuresFollowTheConvention()
    {
        // Refused: no list and the server's message; cut: an empty list.
        m_server->json("GET", "/api/Mobile_WeiBo", basescreen::refused({{"ErrorMessage", "不行"}, {"ErrorType", 0}}));
        m_server->route("GET", "/api/Mobile_WeiBoFav", zt::Reply::dropped());
        // Two layers: the outer optional says whether the callback ran, the inner one is the list
        // it was given, which may itself be absent. The wait below looks at the outer layer and
        // the checks after it at the inner.
        std::optional<std::optional<QList<Quanzi>>> refused, cut;
        net::Error refusedError, cutError;
        Quanzi::quanziListWithParameters({{"page", 1}}, this, [&](const auto &list, const net::Error &e) {
            refused = list;
            refusedError = e;
        });
        Quanzi::quanziShoucangListWithParameters({{"page", 1}}, this, [&](const auto &list, const net::Error &e) {
            cut = list;
            cutError = e;
        });
        QTRY_VERIFY(refused && cut);
        QVERIFY(!refused->has_value());
        // The fields of the refusal travel in the error's userInfo under the server's own keys.
        QCOMPARE(refusedError.userInfo.value("ErrorMessage").toString(), QString("不行"));
        // A cut connection gives a list that is present but empty, the same as a page without
        // posts. Only the error tells the two apart.
        QVERIFY(cut->has_value() && (*cut)->isEmpty());
        QVERIFY(cutError);

        // The review list without a connection: no post, no reviews.
        m_server->route("GET", "/api/Mobile_WeiBoReview", zt::Reply::dropped());
        bool called = false;
        QuanziReview::getListWithParameters(
            QuanziReview::listParameters(1, 3, true), this,
            [&](const Quanzi *post, const auto &reviews, const auto &likes, const net::Error &e) {
                // Set before the check, because a failing QVERIFY returns from the lambda at once;
                // this way the wait below still ends.
                called = true;
                QVERIFY(!post && reviews.isEmpty() && likes.isEmpty() && e);
            });
        QTRY_VERIFY(called);
    }

    void reviewPageCarriesPostReviewsAndLikes()
    {
        m_server->json(
            "GET", "/api/Mobile_WeiBoReview",
            basescreen::ok(QJsonObject{{"WeiBo", flatPost(3)},
                                       {"IsLike", true},
                                       {"Likes", QJsonArray{like(1, "甲")}},
                                       {"Reviews", QJsonArray{QJsonObject{{"Id", 1}}, QJsonObject{{"Id", 2}}}}}));
        int postId = 0;
        // -1 cannot be a real size, so a value never filled in is not mistaken for an empty list.
        qsizetype reviewCount = -1, likeCount = -1, carried = -1;
        QuanziReview::getListWithParameters(
            QuanziReview::listParameters(1, 3, true), this,
            [&](const Quanzi *post, const auto &reviews, const auto &likes, const net::Error &) {
                // What is needed is copied out here, and the post pointer is not kept beyond the
                // callback.
                postId = post->thisId();
                carried = post->weiboReviews().size();
                reviewCount = reviews.size();
                likeCount = likes.size();
            });
        QTRY_COMPARE(postId, 3);
        QCOMPARE(reviewCount, 2);
        // The reviews arrive twice, as the callback's own list and inside the post, and both must
        // hold the same number.
        QCOMPARE(carried, 2);
        QCOMPARE(likeCount, 1);
        // listParameters(1, 3, true) is page 1 of post 3 with "isDesc" on. The boolean goes out as
        // "True" with a capital, and the order of the items is checked as well.
        QCOMPARE(m_server->lastRequest().queryItems,
                 (QList<QPair<QString, QString>>{{"isDesc", "True"}, {"page", "1"}, {"weiboId", "3"}}));
    }

    void changesSendTheirExactForms_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("form"); // "key=value&..." as the server saw it
        // Picks the case in the test's switch, so a row and its case must be changed together. A
        // number without a case would start no request and end in a timeout.
        QTest::addColumn<int>("which");
        QTest::newRow("delete post") << QByteArray("DELETE") << "/api/Mobile_WeiBo"
                                     << "weiBoId=5" << 0;
        // The key begins with a capital here and with a small letter when a post is deleted. The
        // comparison is case-sensitive, so the two spellings are not interchangeable.
        QTest::newRow("favourite") << QByteArray("POST") << "/api/Mobile_WeiBoFav"
                                   << "WeiBoId=5" << 1;
        QTest::newRow("unfavourite") << QByteArray("DELETE") << "/api/Mobile_WeiBoFav"
                                     << "WeiBoId=5" << 2;
        QTest::newRow("like") << QByteArray("POST") << "/api/Mobile_WeiBoLike"
                              << "From=1&weiBoId=5" << 3;
        QTest::newRow("unlike") << QByteArray("DELETE") << "/api/Mobile_WeiBoLike"
                                << "From=1&weiBoId=5" << 4;
        QTest::newRow("delete review") << QByteArray("DELETE") << "/api/Mobile_WeiBoReview"
                                       << "weiBoReviewId=5" << 5;
        QTest::newRow("subscribe") << QByteArray("POST") << "/api/Mobile_WeiBoTopic"
                                   << "weiBoTopicCountId=5" << 6;
        QTest::newRow("unsubscribe") << QByteArray("DELETE") << "/api/Mobile_WeiBoTopic"
                                     << "weiBoTopicCountId=5" << 7;
        QTest::newRow("follow") << QByteArray("POST") << "/api/Mobile_Fans"
                                << "FriendUserId=5" << 8;
    }
    void changesSendTheirExactForms()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, form);
        QFETCH(int, which);
        // One reply serves every row; "FansAndFollowState" is checked only in the follow case.
        m_server->json(method, path, basescreen::ok(QJsonObject{{"FansAndFollowState", 1}}));
        bool done = false;
        net::Error error;
        // Used by all nine cases. A successful reply must still call it, with an error that tests
        // as false.
        auto block = [&](const net::Error &e) {
            done = true;
            error = e;
        };
        switch (which) {
        case 0:
            Quanzi::quanziDeleteWithParameters(Quanzi::parametersWithWeiBoId(5), this, block);
            break;
        case 1:
            Quanzi::quanziShoucangWithParameters(Quanzi::favouriteParametersWithId(5), this, block);
            break;
        case 2:
            Quanzi::quanziDeleteShoucangWithParameters(Quanzi::favouriteParametersWithId(5), this, block);
            break;
        case 3:
            Quanzi::quanziLikeWithParameters(Quanzi::likeParametersWithId(5), this, block);
            break;
        case 4:
            Quanzi::quanziDeleteLikeWithParameters(Quanzi::likeParametersWithId(5), this, block);
            break;
        case 5:
            QuanziReview::deleteWithParameters({{"weiBoReviewId", 5}}, this, block);
            break;
        case 6:
            WeiBoTopicClass::addWithParameters(WeiBoTopicClass::subscriptionParametersWithId(5), this, block);
            break;
        case 7:
            WeiBoTopicClass::deleteWithParameters(WeiBoTopicClass::subscriptionParametersWithId(5), this, block);
            break;
        case 8:
            // This callback also receives the reply's content, so it wraps the shared block. The
            // block runs last: if the content check fails, done stays false and the wait below
            // fails too.
            FansAndFollow::addWithParameters(FansAndFollow::parametersWithFriendUserId(5), this,
                                             [&](const QJsonObject &content, const net::Error &e) {
                                                 QVERIFY(FansAndFollow::isFollowedInReply(content));
                                                 block(e);
                                             });
            break;
        }
        QTRY_VERIFY(done);
        QVERIFY(!error);
        const zt::RecordedRequest r = m_server->lastRequest();
        QCOMPARE(r.method, method);
        QCOMPARE(r.path, path);
        // A DELETE carries its parameters in the query string and a POST in the form body, so the
        // pairs are taken from the matching place.
        const auto &items = method == "DELETE" ? r.queryItems : r.formItems;
        QStringList pairs;
        for (const auto &item : items)
            pairs << item.first + "=" + item.second;
        // Joined in the order received, so the order counts too: the like rows expect "From"
        // before "weiBoId".
        QCOMPARE(pairs.join("&"), form);
        // Checked for each row, so a change sent without the login's ticket fails even when its
        // form is right.
        QCOMPARE(r.header("Authorization"), QByteArray("ticket-abc"));
    }
};

ZELVARA_TEST(CircleRecordsTest)

#include "tst_CircleRecords.moc"
