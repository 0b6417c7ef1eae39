// The devserver's composer and people routes over HTTP: a multipart post
// that the feed then shows with her own photos, a review, the topic
// picker's groups, follows that the lists and find-friends show, and a
// report.
#include "DevServerProcess.h"
#include "TestRegistry.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// A picture of one colour, encoded as `format` ("JPG", "PNG").
QByteArray picture(const QColor &colour, const char *format)
{
    // The fill gives every pixel the one colour, so pictures of different colours encode to
    // different bytes and can be told apart by comparing them.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into `bytes` through the pointer, so `bytes` is declared first
    // and outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

// Each run of a test function starts its own server, and a data-driven one does so again for each
// row. The steps of the first test share one server and build on each other, so their order
// matters: the review needs the new post's id, and the lists need the follow.
class CircleComposeRoutesTest : public QObject
{
    Q_OBJECT
private slots:
    void composingFollowingAndReporting()
    {
        DevServerProcess server;
        QVERIFY(server.waitListening());

        // The braces are a part's name, content, file name and content type; an empty file name
        // makes a plain text field. The photo's content is just the word "jpeg", as this step only
        // needs the post to be taken.
        const QJsonObject posted
            = server.send("POST", "/api/Mobile_WeiBo",
                          {{"Content", "开发服务器上的新动态", "", ""}, {"file", "jpeg", "image0.jpg", "image/jpg"}});
        QVERIFY(posted.value("Result").toBool());
        const QJsonObject feed = server.send("GET", "/api/Mobile_WeiBo?type=all&page=1");
        // A missing key or an empty array yields an empty object here, so a feed without the post
        // fails at the comparison below.
        const QJsonObject top
            = feed.value("Content").toObject().value("WeiBos").toArray().first().toObject().value("WeiBo").toObject();
        QCOMPARE(top.value("Content").toString(), QString("开发服务器上的新动态"));
        const int postId = top.value("Id").toInt();
        // The post's id goes in the query and the review's text, 好的 as percent-encoded UTF-8, in
        // the form body.
        QVERIFY(
            server.postForm("/api/Mobile_WeiBoReview?weiBoId=" + std::to_string(postId), "Content=%E5%A5%BD%E7%9A%84")
                .value("Result")
                .toBool());
        // A single character without a photo is refused, while the ten characters with one were
        // taken above.
        QVERIFY(!server.send("POST", "/api/Mobile_WeiBo", {{"Content", "短", "", ""}}).value("Result").toBool());

        const QJsonArray groups = server.send("GET", "/api/Mobile_WeiBoTopic?orderby=weibos")
                                      .value("Content")
                                      .toObject()
                                      .value("WeiBoTopicTitles")
                                      .toArray();
        QVERIFY(!groups.isEmpty());
        QVERIFY(groups.first().toObject().contains("Topics"));

        const QJsonObject followed = server.postForm("/api/Mobile_Fans", "FriendUserId=10087");
        QCOMPARE(followed.value("Content").toObject().value("FansAndFollowState").toInt(), 1);
        const QJsonArray follows = server.send("GET", "/api/Mobile_Fans?userId=10086&page=1&type=follow")
                                       .value("Content")
                                       .toObject()
                                       .value("Users")
                                       .toArray();
        QCOMPARE(follows.first().toObject().value("UserId").toInt(), 10087); // newest first
        // The search is for 小雨, who must be the only match and carry the same follow state, 1, as
        // the reply to the follow.
        const QJsonArray found = server.send("GET", "/api/Mobile_FindFriend?username=%E5%B0%8F%E9%9B%A8")
                                     .value("Content")
                                     .toObject()
                                     .value("Users")
                                     .toArray();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().toObject().value("User").toObject().value("FansAndFollowState").toInt(), 1);
        QVERIFY(server.send("DELETE", "/api/Mobile_Fans?FriendUserId=10087").value("Result").toBool());
        // `follows` was read after the follow, so with n people before it holds n + 1 and the list
        // must now be back to n. This counts on the whole list fitting on page 1.
        QCOMPARE(server.send("GET", "/api/Mobile_Fans?userId=10086&page=1&type=follow")
                     .value("Content")
                     .toObject()
                     .value("Users")
                     .toArray()
                     .size(),
                 follows.size() - 1);

        // A report with an empty text is accepted.
        QVERIFY(server.postForm("/api/Mobile_Report", "Content=&InfoId=5&ContentType=0&ChannelType=3&BadUserId=10087")
                    .value("Result")
                    .toBool());
    }

    // The photos of her post are served for it, thumbnail and large, as she
    // sent them: none of the sample pictures.
    void aPostShowsThePhotosSheSent_data()
    {
        // The column names and types must match the QFETCH calls in the test.
        QTest::addColumn<QList<QByteArray>>("photos");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("a JPEG") << QList<QByteArray>{picture(Qt::red, "JPG")} << QByteArray("image/jpeg");
        // The upload below labels each photo image/jpg, so this row passes only if the served type
        // follows the picture's data and not its label.
        QTest::newRow("a PNG") << QList<QByteArray>{picture(Qt::blue, "PNG")} << QByteArray("image/png");
        // Three colours make a swapped or repeated photo show up as a mismatch.
        QTest::newRow("three") << QList<QByteArray>{picture(Qt::red, "JPG"), picture(Qt::green, "JPG"),
                                                    picture(Qt::blue, "JPG")}
                               << QByteArray("image/jpeg");
    }
    void aPostShowsThePhotosSheSent()
    {
        QFETCH(QList<QByteArray>, photos);
        QFETCH(QByteArray, type);
        DevServerProcess server;
        QVERIFY(server.waitListening());
        httplib::MultipartFormDataItems parts{{"Content", "我自己拍的午餐", "", ""}};
        // The photos share the part name "file", and their order here is the order expected back.
        for (const QByteArray &photo : photos)
            parts.push_back({"file", photo.toStdString(), "image.jpg", "image/jpg"});
        QVERIFY(server.send("POST", "/api/Mobile_WeiBo", parts).value("Result").toBool());

        const QJsonObject top = server.send("GET", "/api/Mobile_WeiBo?type=all&page=1")
                                    .value("Content")
                                    .toObject()
                                    .value("WeiBos")
                                    .toArray()
                                    .first()
                                    .toObject()
                                    .value("WeiBo")
                                    .toObject();
        QCOMPARE(top.value("Content").toString(), QString("我自己拍的午餐"));
        const QJsonArray images = top.value("Images").toArray();
        QCOMPARE(images.size(), photos.size());
        httplib::Client client = server.client();
        for (int i = 0; i < photos.size(); ++i)
            for (const char *size : {"SmallImage", "BigImage"}) {
                const QString url = images.at(i).toObject().value(QLatin1String(size)).toString();
                QVERIFY2(url.startsWith(server.base() + "/images/"), qPrintable(url));
                // The client already points at the server, so the base is cut off and only the
                // path, from "/images/" on, is requested.
                const httplib::Result served = client.Get(url.mid(server.base().size()).toStdString());
                // The result is empty when the request itself failed, so this check has to come
                // before it is dereferenced.
                QVERIFY(served);
                QCOMPARE(served->status, 200);
                QCOMPARE(QByteArray::fromStdString(served->get_header_value("Content-Type")), type);
                // Both sizes must equal the upload byte for byte, so a scaled or re-encoded
                // thumbnail would fail.
                QVERIFY2(QByteArray::fromStdString(served->body) == photos.at(i), qPrintable(url));
            }
    }
};

ZELVARA_TEST(CircleComposeRoutesTest)
#include "tst_CircleComposeRoutes.moc"
