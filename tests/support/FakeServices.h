// Recording fakes of the outside services, and the test set-up that points
// the API clients at a fake server.
//
//     auto analytics = zt::FakeServices::installAnalytics();
//     ... the code under test runs ...
//     QCOMPARE(analytics->events, QStringList{"myFindFriends"});
//
// Every test class starts with the local stand-ins and fresh API clients
// (a reset hook of the test harness).
#pragma once

#include "services/Analytics.h"
#include "services/ChatService.h"
#include "services/PaymentService.h"
#include "services/PhotoPicker.h"
#include "services/PushService.h"
#include "services/SocialService.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace zt {

class FakeServer;

class FakeAnalytics : public Analytics
{
public:
    void setEncryptEnabled(bool enabled) override
    {
        encryptEnabled = enabled;
        calls << "setEncryptEnabled";
    }
    void start(const QString &key, int policy, const QString &channelName) override
    {
        appKey = key;
        reportPolicy = policy;
        channel = channelName;
        calls << "start";
    }
    void beginLogPageView(const QString &page) override
    {
        pagesBegun << page;
        calls << "begin " + page;
    }
    void endLogPageView(const QString &page) override
    {
        pagesEnded << page;
        calls << "end " + page;
    }
    void event(const QString &eventId) override
    {
        events << eventId;
        calls << "event " + eventId;
    }
    void eventAttributes(const QString &eventId, const QVariantMap &attributes) override
    {
        event(eventId);
        eventAttributeMaps << attributes;
    }

    bool encryptEnabled = false;
    QString appKey;
    int reportPolicy = -1;
    QString channel;
    QStringList pagesBegun;
    QStringList pagesEnded;
    QStringList events;
    QList<QVariantMap> eventAttributeMaps; // of the events logged with attributes, in order
    QStringList calls;                     // every call in order
};

class FakePushService : public PushService
{
public:
    void start(const QString &key, const QVariantMap &options) override
    {
        appKey = key;
        launchOptions = options;
        calls << "start";
    }
    void registerForRemoteNotificationTypes(int t) override
    {
        types = t;
        categories.clear();
        calls << "registerTypes";
    }
    void registerForRemoteNotificationTypesWithCategories(int t, const QList<NotificationCategory> &c) override
    {
        types = t;
        categories = c;
        calls << "registerTypesWithCategories";
    }
    void setLogEnabled(bool enabled) override
    {
        logEnabled = enabled;
        calls << "setLogEnabled";
    }
    void registerDeviceToken(const QByteArray &token) override
    {
        deviceTokens << token;
        calls << "registerDeviceToken";
    }
    void handleRemoteNotification(const QVariantMap &payload) override
    {
        notifications << payload;
        calls << "handleRemoteNotification";
    }

    QString appKey;
    QVariantMap launchOptions;
    int types = 0;
    QList<NotificationCategory> categories;
    bool logEnabled = false;
    QList<QByteArray> deviceTokens;
    QList<QVariantMap> notifications;
    QStringList calls;
};

// Logins answer `loginResponseCode` on the next event-loop turn (or wait for
// answerLogin() when `answerLoginsAtOnce` is false); `accounts` are what
// account() gives once a login was confirmed. The fake is the context of that
// deferred answer, so a fake dropped first (a test ends, the services are
// reset) is never called after it has gone.
class FakeSocialService : public QObject,
                          public SocialService
{
public:
    struct Share
    {
        QPointer<QObject> presenter;
        QString appKey;
        QString text;
        QImage image;
        QStringList channels;
    };

    void setAppKey(const QString &key) override
    {
        appKey = key;
        calls << "setAppKey";
    }
    void setWechat(const QString &id, const QString &secret, const QString &url) override
    {
        wechatAppId = id;
        wechatAppSecret = secret;
        wechatUrl = url;
        calls << "setWechat";
    }
    void setQQ(const QString &id, const QString &key, const QString &url) override
    {
        qqAppId = id;
        qqAppKey = key;
        qqUrl = url;
        calls << "setQQ";
    }
    void openSinaSSO(const QString &url) override
    {
        sinaRedirectUrl = url;
        calls << "openSinaSSO";
    }
    bool handleOpenURL(const QUrl &url) override
    {
        openedUrls << url;
        calls << "handleOpenURL";
        return urlAnswer;
    }
    void login(const QString &platformName, QObject *presenter, LoginBlock block) override;
    std::optional<SocialAccount> account(const QString &platformName) const override
    {
        if (!accounts.contains(platformName))
            return std::nullopt;
        return accounts.value(platformName);
    }
    void followSinaAccount(const QString &accountName) override
    {
        followed << accountName;
        calls << "followSinaAccount";
    }
    void presentShareSheet(QObject *presenter, const QString &key, const QString &text, const QImage &image,
                           const QStringList &channels) override
    {
        shares.append({presenter, key, text, image, channels});
        calls << "presentShareSheet";
    }
    void setShareData(int wechatType, const QString &title, int qqType) override
    {
        wechatMessageType = wechatType;
        qqTitle = title;
        qqMessageType = qqType;
        calls << "setShareData";
    }
    void setShareLink(const QString &sessionTitle, const QString &timelineTitle, const QString &url) override
    {
        shareSessionTitle = sessionTitle;
        shareTimelineTitle = timelineTitle;
        shareUrl = url;
        calls << "setShareLink";
    }

    // Answers the oldest login still waiting; false when none waits.
    bool answerLogin(int responseCode);

    int loginResponseCode = kResponseSuccess;
    bool answerLoginsAtOnce = true;
    bool urlAnswer = false;
    QHash<QString, SocialAccount> accounts;

    QString shareSessionTitle, shareTimelineTitle, shareUrl;
    QString appKey, wechatAppId, wechatAppSecret, wechatUrl, qqAppId, qqAppKey, qqUrl, sinaRedirectUrl;
    QStringList logins; // platform names, in order
    QList<QUrl> openedUrls;
    QStringList followed;
    QList<Share> shares;
    int wechatMessageType = -1;
    QString qqTitle;
    int qqMessageType = -1;
    QStringList calls;

private:
    struct PendingLogin
    {
        QPointer<QObject> presenter;
        bool guarded = false;
        LoginBlock block;
    };
    QList<PendingLogin> m_waiting;
};

class FakeChatService : public ChatService
{
public:
    void start(const QString &key) override
    {
        appKey = key;
        started = true;
        calls << "start";
    }
    void setUserInfo(const QVariantMap &info) override
    {
        m_userInfo = info;
        userInfos << info;
        calls << "setUserInfo";
    }
    QVariantMap userInfo() const override { return m_userInfo; }

    bool started = false;
    QString appKey;
    QList<QVariantMap> userInfos;
    QStringList calls;

private:
    QVariantMap m_userInfo;
};

// Orders wait until the test answers them with finishOrder(); result URLs
// answer with the dictionary the test set for them (`urlResults`, by URL),
// or nothing when none was set.
class FakePaymentService : public PaymentService
{
public:
    struct Order
    {
        QString signedOrder;
        QString appScheme;
        QPointer<QObject> context;
        bool guarded = false;
        ResultBlock block;
    };

    void payOrder(const QString &signedOrder, const QString &scheme, QObject *context, ResultBlock block) override
    {
        orders.append({signedOrder, scheme, context, context != nullptr, std::move(block)});
        calls << "payOrder";
    }
    void handleOrderResultUrl(const QUrl &url, ResultBlock standby) override
    {
        answerUrl("handleOrderResultUrl", url, standby);
    }
    void handleAuthV2ResultUrl(const QUrl &url, ResultBlock block) override
    {
        answerUrl("handleAuthV2ResultUrl", url, block);
    }
    void handleAuthResultUrl(const QUrl &url, ResultBlock block) override
    {
        answerUrl("handleAuthResultUrl", url, block);
    }

    // Calls the callback of order `index` with a result (if its context lives).
    void finishOrder(int index, const QVariantMap &result);

    QList<Order> orders;
    QHash<QUrl, QVariantMap> urlResults;
    QList<QUrl> handledUrls;
    QStringList calls;

private:
    void answerUrl(const char *call, const QUrl &url, const ResultBlock &block);
};

// Answers every pick with `picture` on the next event-loop turn (nothing when
// it is null: the user cancelled); the camera and the library are there as
// `cameraAvailable` and `libraryAvailable` say.
class FakePhotoPicker : public QObject,
                        public PhotoPicker
{
public:
    bool isSourceTypeAvailable(Source source) const override
    {
        return source == Source::Camera ? cameraAvailable : libraryAvailable;
    }
    void pick(Source source, QObject *presenter, int width, PickBlock block) override;

    bool cameraAvailable = true;
    bool libraryAvailable = true;
    QImage picture;
    QList<Source> picks; // sources asked, in order
    QList<int> widths;   // widths asked, in order
};

class FakeServices
{
public:
    static std::shared_ptr<FakeAnalytics> installAnalytics();
    static std::shared_ptr<FakePushService> installPush();
    static std::shared_ptr<FakeSocialService> installSocial();
    static std::shared_ptr<FakeChatService> installChat();
    static std::shared_ptr<FakePaymentService> installPayment();
    static std::shared_ptr<FakePhotoPicker> installPhotoPicker();

    // Points the three API clients (main, notice, shop) at a fake server and
    // drops the shared clients so the next use makes them anew.
    static void useServer(const FakeServer &server);
    // A new fake server, listening, with the three clients pointed at it.
    static std::unique_ptr<FakeServer> serve();
    static void useServers(const FakeServer &api, const FakeServer &notice, const FakeServer &shop);
    // Shared clients and services back to the configuration and stand-ins.
    static void reset();
};

} // namespace zt
