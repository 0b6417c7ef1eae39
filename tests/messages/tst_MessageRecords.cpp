// The message records and their requests against the fake server: the
// paths, parameters and reply shapes of conversations, broadcasts and
// notices, their refusals and transport failures, and the notice parts.
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "messages/AtAndLikeMessage.h"
#include "messages/SixinDetail.h"
#include "messages/SixinList.h"
#include "messages/SystemMessage.h"

#include "platform/net/Error.h"

#include <QTest>

namespace {

// One call's outcome, filled by the block.
template <class T> struct Outcome
{
    // Kept apart from the result, because a refused request also ends with no result. Waiting for
    // the result alone could not tell a refusal from a call still open.
    bool called = false;
    std::optional<T> result;
    net::Error error;
    auto block()
    {
        // The block holds a pointer to this Outcome and copies the arguments into it, so the
        // object must stay where it is until the call has come back. The tests keep it as a local
        // and wait before leaving.
        return [this](const std::optional<T> &r, const net::Error &e) {
            called = true;
            result = r;
            error = e;
        };
    }
};

// One part of a notice as the server sends it. The user id stands both at the top and inside
// UserBase, and the two agree here.
QJsonObject section(int id, const QString &content, int userId, const QString &name)
{
    return {{"Id", id},
            {"Content", content},
            {"UserId", userId},
            {"Datetime", "2015-03-01T10:00:00"},
            {"UserBase", QJsonObject{{"Id", userId}, {"Username", name}, {"Face", "http://x/f.png"}}}};
}

} // namespace

class MessageRecordsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;
    // Handed to the requests as their context object. As a member it outlives every single test
    // function, unlike the locals that the blocks write to.
    QObject m_context;

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
    }
    void cleanup()
    {
        m_server.reset();
        zt::FakeServices::reset();
    }

    void listsReadTheirItemsWithTheirQueryKeys_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("itemsKey");
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<QStringList>("expectedQuery");
        // Conversations and messages share a path and differ in the key that holds the items,
        // while mentions and likes share the key and differ in the path. That is why the test
        // needs both to choose the call.
        QTest::newRow("conversations") << "/api/Mobile_PrivateMessage"
                                       << "PrivateMessageTopics" << QVariantMap{{"page", 2}} << QStringList{"page=2"};
        // QVariantMap keeps its keys sorted, so page stands before privateMessageTopicId, and the
        // expected query lists them in that order.
        QTest::newRow("messages") << "/api/Mobile_PrivateMessage"
                                  << "PrivateMessagePosts" << QVariantMap{{"page", 1}, {"privateMessageTopicId", 7001}}
                                  << QStringList{"page=1", "privateMessageTopicId=7001"};
        QTest::newRow("broadcasts") << "/api/Mobile_SystemMessage"
                                    << "SystemMessages" << QVariantMap{{"page", 1}} << QStringList{"page=1"};
        QTest::newRow("mentions") << "/api/Mobile_AtMe"
                                  << "Notices" << QVariantMap{{"page", 3}} << QStringList{"page=3"};
        QTest::newRow("likes") << "/api/Mobile_WeiBoLike"
                               << "Notices" << QVariantMap{{"page", 1}} << QStringList{"page=1"};
    }
    void listsReadTheirItemsWithTheirQueryKeys()
    {
        QFETCH(QString, path);
        QFETCH(QString, itemsKey);
        QFETCH(QVariantMap, parameters);
        QFETCH(QStringList, expectedQuery);
        // One id is a number and the other a string. Both must be read as integers, giving 5 and 6
        // for each kind of record.
        m_server->json(
            "GET", path,
            basescreen::ok(QJsonObject{{itemsKey, QJsonArray{QJsonObject{{"Id", 5}}, QJsonObject{{"Id", "6"}}}}}));

        QList<int> ids;
        bool done = false;
        // A generic lambda, because each record class hands over a list of its own type while the
        // checks are the same for all of them.
        auto collect = [&](auto list, const net::Error &error) {
            // Set before the check for an error: a failing QVERIFY leaves only this lambda, and
            // the wait below should still end at once.
            done = true;
            QVERIFY(!error);
            for (const auto &item : *list)
                ids << item.thisId();
        };
        if (itemsKey == "PrivateMessageTopics")
            SixinList::getListWithParameters(parameters, &m_context, collect);
        else if (itemsKey == "PrivateMessagePosts")
            SixinDetail::getListWithParameters(parameters, &m_context, collect);
        else if (itemsKey == "SystemMessages")
            SystemMessage::getListWithParameters(parameters, &m_context, collect);
        else if (path.endsWith("AtMe"))
            AtAndLikeMessage::getAtListWithParameters(parameters, &m_context, collect);
        else
            AtAndLikeMessage::getLikeListWithParameters(parameters, &m_context, collect);
        QTRY_VERIFY(done);
        QCOMPARE(ids, (QList<int>{5, 6}));
        // The whole raw query is compared, so an extra parameter would fail as well as one left
        // out or in another order.
        QCOMPARE(QString::fromUtf8(m_server->lastRequest().rawQuery).split('&'), expectedQuery);
    }

    void listFailures()
    {
        // Refused: no list and the server's error; an empty array is a list.
        m_server->json("GET", "/api/Mobile_PrivateMessage",
                       basescreen::refused({{"ErrorMessage", "登录已失效"}, {"ErrorType", 1}}));
        Outcome<QList<SixinList>> refused;
        SixinList::getListWithParameters({{"page", 1}}, &m_context, refused.block());
        QTRY_VERIFY(refused.called);
        // A refusal gives no list at all, so a caller can tell it from a page without items. The
        // error carries code 1000 and the server's own fields in its userInfo.
        QVERIFY(!refused.result);
        QCOMPARE(refused.error.code, 1000);
        QCOMPARE(refused.error.userInfo.value("ErrorType").toInt(), 1);

        m_server->json("GET", "/api/Mobile_PrivateMessage",
                       basescreen::ok(QJsonObject{{"PrivateMessageTopics", QJsonArray()}}));
        Outcome<QList<SixinList>> empty;
        SixinList::getListWithParameters({{"page", 1}}, &m_context, empty.block());
        QTRY_VERIFY(empty.called);
        // The first half makes sure there is a list before the second half looks into it.
        QVERIFY(empty.result && empty.result->isEmpty());
        QVERIFY(!empty.error);

        // A transport failure: an empty list with the error.
        m_server->route("GET", "/api/Mobile_AtMe", zt::Reply::dropped());
        Outcome<QList<AtAndLikeMessage>> cut;
        AtAndLikeMessage::getAtListWithParameters({{"page", 1}}, &m_context, cut.block());
        QTRY_VERIFY(cut.called);
        // Unlike a refusal, a broken connection still hands over a list, only an empty one. Taken
        // alone it looks like an empty page, so a caller has to look at the error to tell them
        // apart.
        QVERIFY(cut.result && cut.result->isEmpty());
        QVERIFY(cut.error);
    }

    void changesPostTheirFields()
    {
        m_server->json("POST", "/api/Mobile_PrivateMessage", basescreen::ok(QJsonValue::Null));
        bool sent = false;
        // The flag turns true only for a call without error, so a failed post shows up as a wait
        // that runs out.
        SixinDetail::addWithParameters({{"Content", "你好 呀"}, {"FriendUserId", 10087}}, &m_context,
                                       [&](const net::Error &e) { sent = !e; });
        QTRY_VERIFY(sent);
        QCOMPARE(m_server->lastRequest().method, QByteArray("POST"));
        // The form values are compared as decoded text: the blank inside the content survives, and
        // the number 10087 arrives as a string.
        QCOMPARE(m_server->lastRequest().formItems,
                 (QList<QPair<QString, QString>>{{"Content", "你好 呀"}, {"FriendUserId", "10087"}}));

        m_server->json("POST", "/api/Mobile_AtMe", basescreen::refused({{"ErrorMessage", "太短了"}}));
        net::Error error;
        // Separate from the error, since an empty error would look the same before the answer and
        // after a success.
        bool answered = false;
        AtAndLikeMessage::addReviewWithParameters({{"ReplyContent", "好的"}, {"NoticeId", 9002}, {"QuoteReviewId", 0}},
                                                  &m_context, [&](const net::Error &e) {
                                                      answered = true;
                                                      error = e;
                                                  });
        QTRY_VERIFY(answered);
        QCOMPARE(error.userInfo.value("ErrorMessage").toString(), QString("太短了"));
        // An id of 0, meaning no quoted review, is sent as 0 and not left out of the form.
        QCOMPARE(m_server->lastRequest().formValue("QuoteReviewId"), QString("0"));
    }

    void oneBroadcastIsReadFromContent()
    {
        m_server->json("GET", "/api/Mobile_SystemMessage",
                       basescreen::ok(QJsonObject{{"Id", 501}, {"Summary", "夏日"}, {"Content", "<p>正文</p>"}}));
        Outcome<SystemMessage> one;
        SystemMessage::getWithParameters({{"systemMessageId", 501}}, &m_context, one.block());
        QTRY_VERIFY(one.called);
        // The content is the record itself here, not a list under a key, and its markup is kept as
        // it came.
        QCOMPARE(one.result->content(), QString("<p>正文</p>"));
        QCOMPARE(m_server->lastRequest().queryValue("systemMessageId"), QString("501"));
    }

    void noticePartsAreThereOnlyAsObjects()
    {
        // Mixes the forms a field can come in: the id is a string and IsReply the number 1, and
        // both must still be read as 9007 and true.
        const AtAndLikeMessage n = AtAndLikeMessage::initWithAttributes(
            QJsonObject{{"Id", "9007"},
                        {"NoticeType", 4},
                        {"IsReply", 1},
                        {"ContentJson", QJsonObject{{"Subject", section(61003, "平台期怎么破", 30007, "小七")},
                                                    {"Post", section(62012, "加力量训练", 30008, "安安")},
                                                    {"Review", QJsonValue::Null},
                                                    {"Quote", section(63019, "要不要？", 10086, "演示用户")}}}});
        QCOMPARE(n.thisId(), 9007);
        QCOMPARE(n.noticeType(), 4);
        QVERIFY(n.isReply());
        // Goes through the part to its nested user, so the part is read as a full record and not
        // just found to be present.
        QCOMPARE(n.subject()->userBase().username(), QString("小七"));
        QCOMPARE(n.post()->content(), QString("加力量训练"));
        QCOMPARE(n.quote()->thisId(), 63019);
        QVERIFY(!n.review()); // null

        // A missing key is as absent as null: no nobody with user id 0.
        const AtAndLikeMessage bare = AtAndLikeMessage::initWithAttributes(
            QJsonObject{{"Id", 1}, {"ContentJson", QJsonObject{{"Subject", section(1, "x", 2, "y")}}}});
        QVERIFY(bare.subject());
        QVERIFY(!bare.post() && !bare.review() && !bare.quote());
        // With no attributes at all there is no ContentJson to look into, and the parts are still
        // simply absent.
        QVERIFY(!AtAndLikeMessage::initWithAttributes({}).subject());
    }

    void conversationRecordsReadLeniently()
    {
        // The friend's id is a string, the unread count is not given and the face is null. They
        // read as 10087, 0 and an empty string.
        const SixinList t = SixinList::initWithAttributes(
            {{"Id", 7001}, {"FriendUserId", "10087"}, {"FriendUsername", "小雨"}, {"FriendSFace", QJsonValue::Null}});
        QCOMPARE(t.friendUserId(), 10087);
        QCOMPARE(t.unReadNumber(), 0);
        QCOMPARE(t.friendSFace(), QString());
        // The text true has to count as read, just as a real boolean would.
        const SixinDetail m = SixinDetail::initWithAttributes({{"SendUserId", 1024}, {"IsRead", "true"}});
        QCOMPARE(m.sendUserId(), 1024);
        QVERIFY(m.isRead());
    }
};

ZELVARA_TEST(MessageRecordsTest)

#include "tst_MessageRecords.moc"
