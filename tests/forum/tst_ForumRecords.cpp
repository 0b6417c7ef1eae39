// The forum and board records and their requests against the fake server:
// paths, parameter keys, reply shapes, refusals, transport failures and the
// photo upload parts.
#include "ForumFixtures.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "forum/BBSSubject.h"
#include "forum/UserBBSCategory.h"

#include "platform/net/Error.h"

#include <QTest>

// Sends the forum's record requests to a fake server and checks both sides of each exchange: the
// path, keys and body that went out, and the records or error that came back. Each test registers
// a reply, calls a static request method with a block, waits for the block to set a flag, and then
// reads the captured result and the server's last request. The blocks write to local variables by
// reference, so a test has to wait for its answer before it returns. Where a second request
// follows in the same function, the flag is cleared first, or the wait would end at once on the
// old answer.
class ForumRecordsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;
    // Passed as the context of each request. It belongs to the test object and so outlives the
    // single test functions.
    QObject m_context;

    using Call = std::function<void(const QVariantMap &, QObject *, ApiRequest::ErrorBlock)>;

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        // A new server for each test and each data row, so no route or recorded request carries
        // over from the one before.
        m_server = zt::FakeServices::serve();
    }
    void cleanup()
    {
        m_server.reset();
        zt::FakeServices::reset();
    }

    void threadReadsSubjectFloorsAndReviews()
    {
        QJsonObject content = forumfx::thread(
            {forumfx::floor(1, 7, "第一", 4,
                            {forumfx::review(11, 8, "小美", "加油"), forumfx::review(12, 9, "阿强", "同意")}, true),
             forumfx::floor(2, 10, "第二")},
            true);
        // The inner subject's own "UserBase" and "Online" 5 must not leak through.
        QJsonObject outer = content["BBSSubject"].toObject();
        // toObject() returns a copy, so changing it leaves the reply as it was. The edited inner
        // object has to be put back into the outer one, and that one into the content, in this
        // order.
        QJsonObject inner = outer["BBSSubject"].toObject();
        inner["UserBase"] = forumfx::user(1, "不该读到");
        inner["Online"] = 5;
        // Sent as text and expected as the number 42 below. The list records do the reverse: there
        // a number 77 is read as the text "77".
        inner["LastUserId"] = "42";
        outer["BBSSubject"] = inner;
        content["BBSSubject"] = outer;
        m_server->json("GET", "/api/Mobile_BBSSubject", basescreen::ok(content));

        std::optional<BBSDetail> detail;
        bool done = false;
        BBSSubject::detailWithParameters({{"page", 1}, {"bbsSubjectId", 500}, {"userId", ""}, {"isDesc", "True"}},
                                         &m_context, [&](const std::optional<BBSDetail> &d, const net::Error &e) {
                                             // Set before the check, because a failing QVERIFY
                                             // returns from the lambda at once. The waiting loop
                                             // outside would otherwise run to its timeout and hide
                                             // the real cause.
                                             done = true;
                                             QVERIFY(!e);
                                             detail = d;
                                         });
        QTRY_VERIFY(done);
        QVERIFY(detail);
        // QVariantMap keeps its keys sorted, which fixes the order of the query whatever order the
        // caller wrote. The empty userId is still sent, as "userId=", and is not dropped.
        QCOMPARE(m_server->lastRequest().rawQuery, QByteArray("bbsSubjectId=500&isDesc=True&page=1&userId="));
        QVERIFY(detail->isFav());
        const BBSDetailSubject &s = detail->bbsDetailSubject();
        QCOMPARE(s.thisId(), 500);
        QCOMPARE(s.userBase().username(), QString("小鹿"));
        QCOMPARE(s.images().size(), 2);
        // The outer object's value wins over the 5 planted in the inner one, while the last user
        // id is read from the inner object. The two levels are therefore not interchangeable.
        QCOMPARE(s.online(), 1);
        QCOMPARE(s.lastUserId(), 42);
        QCOMPARE(detail->bbsHuifus().size(), 2);
        const BBSHuifu &first = detail->bbsHuifus().first();
        QVERIFY(first.isMore());
        QCOMPARE(first.bbsPost().images().size(), 4);
        QCOMPARE(first.bbsReviews().size(), 2);
        QCOMPARE(first.bbsReviews().at(0).userBase().username(), QString("小美"));
        QVERIFY(!detail->bbsHuifus().at(1).isMore());
    }

    void emptyThreadAndFailures()
    {
        // No floors: an empty floor list (the page then stops paging).
        m_server->json("GET", "/api/Mobile_BBSSubject", basescreen::ok(forumfx::thread({})));
        std::optional<BBSDetail> detail;
        net::Error error;
        bool done = false;
        auto block = [&](const std::optional<BBSDetail> &d, const net::Error &e) {
            done = true;
            detail = d;
            error = e;
        };
        BBSSubject::detailWithParameters({{"page", 1}}, &m_context, block);
        QTRY_VERIFY(done);
        // Tells two outcomes apart: a thread without floors is a present detail with an empty
        // list, while the refusal below gives no detail at all.
        QVERIFY(detail && detail->bbsHuifus().isEmpty());

        // The detail still holds the first answer at this point, so finding it empty afterwards
        // shows that the refusal itself passed an empty optional to the block.
        done = false;
        m_server->json("GET", "/api/Mobile_BBSSubject", basescreen::refused({{"ErrorMessage", "帖子不存在"}}));
        BBSSubject::detailWithParameters({{"page", 3}}, &m_context, block);
        QTRY_VERIFY(done);
        QVERIFY(!detail);
        QVERIFY(ApiRequest::isRefusal(error));
    }

    void subjectListsReadTheirRows_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("board") << "/api/Mobile_BBSSubject"
                               << QVariantMap{{"page", 2}, {"type", 1}, {"bbsCategoryID", 3}}
                               << QByteArray("bbsCategoryID=3&page=2&type=1");
        QTest::newRow("favourites") << "/api/Mobile_BBSFav" << QVariantMap{{"page", 1}} << QByteArray("page=1");
    }
    void subjectListsReadTheirRows()
    {
        QFETCH(QString, path);
        QFETCH(QVariantMap, parameters);
        QFETCH(QByteArray, query);
        // The second row carries nothing but its id and must still become a record, so absent keys
        // may not make the reader skip a row.
        m_server->json("GET", path,
                       basescreen::ok(QJsonObject{
                           {"BBSSubjects", QJsonArray{QJsonObject{{"Id", 5}, {"LastUserId", 77}, {"Tuijian", true}},
                                                      QJsonObject{{"Id", 6}}}}}));
        std::optional<QList<BBSSubject>> list;
        bool done = false;
        auto block = [&](const std::optional<QList<BBSSubject>> &l, const net::Error &) {
            done = true;
            list = l;
        };
        // The end of the path chooses the method under test. A new data row whose path does not
        // end in "Fav" goes through the board list.
        if (path.endsWith("Fav"))
            BBSSubject::favListWithParameters(parameters, &m_context, block);
        else
            BBSSubject::getListWithParameters(parameters, &m_context, block);
        QTRY_VERIFY(done);
        QCOMPARE(m_server->lastRequest().rawQuery, query);
        QCOMPARE(list->size(), 2);
        QCOMPARE(list->at(0).lastUserId(), QString("77")); // kept as text
        QVERIFY(list->at(0).tuiJian());
        QCOMPARE(list->at(1).thisId(), 6);
    }

    // An error alone does not tell a caller what it gets: a refusal comes with no list, a dropped
    // connection with an empty list, and both with an error set. Code that reads the list must
    // handle the two forms.
    void listRefusedGivesNoListTransportGivesEmpty()
    {
        m_server->json("GET", "/api/Mobile_BBSFav", basescreen::refused({{"ErrorMessage", "x"}}));
        std::optional<QList<BBSSubject>> list;
        net::Error error;
        bool done = false;
        auto block = [&](const std::optional<QList<BBSSubject>> &l, const net::Error &e) {
            done = true;
            list = l;
            error = e;
        };
        BBSSubject::favListWithParameters({{"page", 1}}, &m_context, block);
        QTRY_VERIFY(done);
        QVERIFY(!list);
        QVERIFY(error);

        done = false;
        // Replaces the refusal registered for the same method and path, so the second request
        // meets a broken connection and not a server answer.
        m_server->route("GET", "/api/Mobile_BBSFav", zt::Reply::dropped());
        BBSSubject::favListWithParameters({{"page", 1}}, &m_context, block);
        QTRY_VERIFY(done);
        QVERIFY(list && list->isEmpty());
        QVERIFY(error);
    }

    void changesSendTheirMethodPathAndKeys_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("parameters");
        // The number in the first column is an index into the list of calls in the test below.
        // Rows and list have to be changed together, or a row would exercise another method than
        // its name says.
        QTest::newRow("delete subject") << 0 << QByteArray("DELETE") << "/api/Mobile_BBSSubject"
                                        << QVariantMap{{"bbsSubjectId", 500}};
        QTest::newRow("delete floor") << 1 << QByteArray("DELETE") << "/api/Mobile_BBSPost"
                                      << QVariantMap{{"bbsPostId", 3}};
        QTest::newRow("review") << 2 << QByteArray("POST") << "/api/Mobile_BBSReview"
                                << QVariantMap{{"Content", "好"}, {"From", 1}, {"BBSPostId", 3}, {"QuoteReviewId", 0}};
        QTest::newRow("delete review") << 3 << QByteArray("DELETE") << "/api/Mobile_BBSReview"
                                       << QVariantMap{{"bbsReviewId", 11}};
        // Key spelling depends on the request: the POST sends "BBSSubjectId" in capitals, and the
        // DELETE for the same favourite sends "bbsSubjectId". The subscribe and unsubscribe rows
        // differ in the same way.
        QTest::newRow("favourite") << 4 << QByteArray("POST") << "/api/Mobile_BBSFav"
                                   << QVariantMap{{"BBSSubjectId", 500}};
        QTest::newRow("unfavourite") << 5 << QByteArray("DELETE") << "/api/Mobile_BBSFav"
                                     << QVariantMap{{"bbsSubjectId", 500}};
        QTest::newRow("subscribe") << 6 << QByteArray("POST") << "/api/Mobile_UserBBSCategory"
                                   << QVariantMap{{"BBSCategoryId", 3}};
        QTest::newRow("unsubscribe") << 7 << QByteArray("DELETE") << "/api/Mobile_UserBBSCategory"
                                     << QVariantMap{{"bbsCategoryId", 3}};
    }
    void changesSendTheirMethodPathAndKeys()
    {
        QFETCH(int, which);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QVariantMap, parameters);
        // All eight functions share one signature, which lets them sit in one list and be picked
        // by number: 0 deletes a subject, 5 removes a favourite, 7 unsubscribes.
        const QList<Call> calls = {BBSSubject::deleteWithParameters,    BBSSubject::deletePostWithParameters,
                                   BBSSubject::addReviewWithParameters, BBSSubject::deleteReviewWithParameters,
                                   BBSSubject::addFavWithParameters,    BBSSubject::deleteFavWithParameters,
                                   UserBBSCategory::addWithParameters,  UserBBSCategory::deleteWithParameters};
        m_server->json(method, path, basescreen::ok(QJsonObject()));
        bool done = false;
        net::Error error;
        calls.at(which)(parameters, &m_context, [&](const net::Error &e) {
            done = true;
            error = e;
        });
        QTRY_VERIFY(done);
        QVERIFY(!error);
        const zt::RecordedRequest r = m_server->lastRequest();
        QCOMPARE(r.method, method);
        // A POST carries its values in the form body and a DELETE in the query, so the lookup
        // follows the method. Values are compared as text, which means a QuoteReviewId of 0 must
        // arrive as "0" and may not be left out as if it were unset.
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
            const QString sent = method == "POST" ? r.formValue(it.key()) : r.queryValue(it.key());
            QCOMPARE(sent, it.value().toString());
        }

        // A refusal reaches the block as the server's error.
        done = false;
        m_server->json(method, path, basescreen::refused({{"ErrorMessage", "不是你的"}, {"ErrorType", 0}}));
        calls.at(which)(parameters, &m_context, [&](const net::Error &e) {
            done = true;
            error = e;
        });
        QTRY_VERIFY(done);
        QVERIFY(ApiRequest::isRefusal(error));
    }

    void uploadsSendFieldsAndPhotoParts_data()
    {
        QTest::addColumn<bool>("subject");
        QTest::addColumn<int>("photoCount");
        QTest::newRow("floor, three photos") << false << 3;
        QTest::newRow("floor, no photos") << false << 0;
        QTest::newRow("subject, one photo") << true << 1;
    }
    void uploadsSendFieldsAndPhotoParts()
    {
        QFETCH(bool, subject);
        QFETCH(int, photoCount);
        const QString path = subject ? "/api/Mobile_BBSSubject" : "/api/Mobile_BBSPost";
        m_server->json("POST", path, basescreen::ok(QJsonObject()));
        QList<ui::Image> images;
        for (int i = 0; i < photoCount; ++i) {
            // The widths are 1600, 1800 and 2000, so each photo needs a different factor to reach
            // the 800 checked below. Scaling by a fixed half would pass for the first photo and
            // fail for the second, at 900.
            QImage wide(1600 + 200 * i, 900, QImage::Format_RGB32); // wider than the upload width
            wide.fill(Qt::darkCyan);
            images.append(ui::Image(wide));
        }
        const QVariantMap fields
            = subject ? QVariantMap{{"BBSCategoryId", 3}, {"Title", "标题"}, {"Content", "正文"}, {"From", 1}}
                      : QVariantMap{{"BBSSubjectId", 500}, {"Content", "回复"}, {"From", 1}};
        bool done = false;
        auto block = [&](const net::Error &e) {
            done = true;
            QVERIFY(!e);
        };
        if (subject)
            BBSSubject::addWithParameters(fields, images, &m_context, block);
        else
            BBSSubject::addPostWithParameters(fields, images, &m_context, block);
        QTRY_VERIFY(done);

        const zt::RecordedRequest r = m_server->lastRequest();
        QStringList fileNames;
        for (const zt::RecordedPart &part : r.parts) {
            // A part without a file name is a plain field and is compared with the UTF-8 bytes of
            // the value passed in. A field name that was not passed in looks up as empty text, so
            // a stray part with content fails here.
            if (part.fileName.isEmpty()) {
                QCOMPARE(part.data, fields.value(part.name).toString().toUtf8());
                continue;
            }
            QCOMPARE(part.name, QString("file"));
            QCOMPARE(part.contentType, QByteArray("image/jpg"));
            // Decoding the bytes proves that the part holds a real JPEG. If they cannot be decoded
            // the image is null and its width is 0, which the next check rejects.
            const QImage sent = QImage::fromData(part.data, "JPEG");
            QCOMPARE(sent.width(), 800);
            fileNames << part.fileName;
        }
        QStringList expected;
        // Numbering starts at 0 and follows the order of the images: three photos give image0.jpg,
        // image1.jpg and image2.jpg. Without photos both lists are empty and still compare equal.
        for (int i = 0; i < photoCount; ++i)
            expected << QString("image%1.jpg").arg(i);
        QCOMPARE(fileNames, expected);
    }

    void boardGroupsDropThoseWithoutBoards()
    {
        const QJsonObject board{{"Id", 3}, {"Title", "早餐"}, {"Content", "吃好早餐"}, {"Image", "x.png"}};
        // Three groups are served: one with two entries, one with an empty array and one without
        // the key. Just the first may remain, so an absent key counts the same as an empty array.
        m_server->json("GET", "/api/Mobile_BBSCategory",
                       basescreen::ok(QJsonObject{
                           {"BBSCategories",
                            QJsonArray{QJsonObject{{"BBSCategoryTitle", "饮食"},
                                                   {"BBSCategories", QJsonArray{QJsonObject{{"BBSCategory", board},
                                                                                            {"IsSelected", true}},
                                                                                QJsonObject{{"IsSelected", false}}}}},
                                       QJsonObject{{"BBSCategoryTitle", "空组"}, {"BBSCategories", QJsonArray()}},
                                       QJsonObject{{"BBSCategoryTitle", "无键"}}}}}));
        std::optional<QList<UserBBSCategory>> groups;
        bool done = false;
        auto block = [&](const std::optional<QList<UserBBSCategory>> &g, const net::Error &e) {
            done = true;
            groups = g;
            QVERIFY(!e);
        };
        UserBBSCategory::getListAllWithParameters({}, &m_context, block);
        QTRY_VERIFY(done);
        QCOMPARE(groups->size(), 1);
        const UserBBSCategory &g = groups->first();
        QCOMPARE(g.bbsCategoryTitle(), QString("饮食"));
        QCOMPARE(g.bbsCategories().size(), 2);
        QCOMPARE(g.bbsCategories().at(0).bbsCategory().title(), QString("早餐"));
        QVERIFY(g.bbsCategories().at(0).isSelected());
        QCOMPARE(g.bbsCategories().at(1).bbsCategory().thisId(), 0); // an entry without its board still counts

        // No groups at all: an empty list, no error.
        done = false;
        // The reply has no list key at all, on the path of the other list method. The variable
        // still holds one group from the first request, so an empty list here must come from this
        // answer.
        m_server->json("GET", "/api/Mobile_UserBBSCategory", basescreen::ok(QJsonObject()));
        UserBBSCategory::getListWithParameters({}, &m_context, block);
        QTRY_VERIFY(done);
        QVERIFY(groups && groups->isEmpty());
    }
};

ZELVARA_TEST(ForumRecordsTest)

#include "tst_ForumRecords.moc"
