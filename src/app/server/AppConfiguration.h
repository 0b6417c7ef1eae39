// The configuration keys of the app itself: the three server addresses and
// the keys of the outside services. Their defaults come from the compiled-in
// ":/config/defaults.conf"; the environment (ZELVARA_<KEY>) and the
// configuration file override them (see sys::Config).
#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

class AppConfiguration
{
public:
    static inline const QString kApiBase = QStringLiteral("API_BASE");
    static inline const QString kNoticeBase = QStringLiteral("NOTICE_BASE");
    static inline const QString kShopBase = QStringLiteral("SHOP_BASE");
    static inline const QString kAppKey = QStringLiteral("APP_KEY");
    static inline const QString kChatAppKey = QStringLiteral("CHAT_APP_KEY");
    static inline const QString kWechatAppId = QStringLiteral("WECHAT_APP_ID");
    static inline const QString kWechatAppSecret = QStringLiteral("WECHAT_APP_SECRET");
    static inline const QString kQqAppId = QStringLiteral("QQ_APP_ID");
    static inline const QString kQqAppKey = QStringLiteral("QQ_APP_KEY");
    static inline const QString kSharePageUrl = QStringLiteral("SHARE_PAGE_URL");
    static inline const QString kWeiboRedirectUrl = QStringLiteral("WEIBO_REDIRECT_URL");
    static inline const QString kWeiboFollowAccount = QStringLiteral("WEIBO_FOLLOW_ACCOUNT");
    static inline const QString kInstallTrackingBase = QStringLiteral("INSTALL_TRACKING_BASE");
    // The shop's merchant at the payment service; the key is read from the
    // file named here for each signature and never kept in the repository.
    static inline const QString kPaymentPartner = QStringLiteral("PAYMENT_PARTNER");
    static inline const QString kPaymentSeller = QStringLiteral("PAYMENT_SELLER");
    static inline const QString kPaymentKeyFile = QStringLiteral("PAYMENT_KEY_FILE");
    static inline const QString kPaymentShowUrl = QStringLiteral("PAYMENT_SHOW_URL");

    // Declares every key with its default and description (idempotent).
    // main calls it before --help prints; every reader below calls it too.
    static void declareAll();

    // The compiled-in defaults, KEY -> value.
    static QHash<QString, QString> builtInDefaults();

    // Base addresses, always ending in "/"; unset or empty: the built-in one.
    // A value that is not an http or https address stops the start (main
    // checks sys::Config::addressErrors()); read anyway it gives an empty
    // address, so nothing goes to the built-in server in its place.
    static QUrl apiBase();
    static QUrl noticeBase();
    static QUrl shopBase();

    // One key shared by analytics, install tracking, push and sharing.
    static QString appKey();
    static QString chatAppKey();
    static QString wechatAppId();
    static QString wechatAppSecret();
    static QString qqAppId();
    static QString qqAppKey();
    // The sharing vendor's default page, handed to WeChat and QQ as the link.
    static QString sharePageUrl();
    static QString weiboRedirectUrl();
    // The microblog account a Sina Weibo login is asked to follow.
    static QString weiboFollowAccount();
    // Host of the install-tracking request; empty: nothing is sent.
    static QString installTrackingBase();

    // A setting's value (declared first).
    static QString value(const QString &key);
    // An address setting read as a base URL (see apiBase()).
    static QUrl baseUrl(const QString &key);
};
