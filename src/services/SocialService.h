// Sharing to, and logging in with, WeChat, QQ and Sina Weibo through the
// sharing vendor's client.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The account the service holds for a platform after a confirmed login.
struct SocialAccount
{
    QString usid;         // the user's id on the platform ("usid" / "UsId")
    QString platformName; // "wxsession", "qq" or "sina" ("platformname" / "PlatformName")
    QString userName;     // the user's name there
    QString iconURL;      // the avatar address there ("iconurl")
};

class SocialService
{
public:
    // Platform names towards the service and the server.
    static inline const QString kWechatSession = QStringLiteral("wxsession");
    static inline const QString kWechatTimeline = QStringLiteral("wxtimeline");
    static inline const QString kQQ = QStringLiteral("qq");
    static inline const QString kSina = QStringLiteral("sina");
    // The login answer that means "confirmed"; any other is cancelled or failed.
    static constexpr int kResponseSuccess = 200;

    using LoginBlock = std::function<void(int responseCode)>;

    virtual ~SocialService();

    // Set-up, once at launch.
    virtual void setAppKey(const QString &appKey) = 0;
    virtual void setWechat(const QString &appId, const QString &appSecret, const QString &url) = 0;
    virtual void setQQ(const QString &appId, const QString &appKey, const QString &url) = 0;
    virtual void openSinaSSO(const QString &redirectUrl) = 0;

    // A URL another app opened this app with; the answer is the app's answer.
    virtual bool handleOpenURL(const QUrl &url) = 0;

    // Logs in on a platform over the presenting screen; calls back once with
    // the response code, unless the presenter is gone by then.
    virtual void login(const QString &platformName, QObject *presenter, LoginBlock block) = 0;
    // The account of a platform after a confirmed login.
    virtual std::optional<SocialAccount> account(const QString &platformName) const = 0;
    // Sina Weibo: makes the logged-in user follow an account; the answer is ignored.
    virtual void followSinaAccount(const QString &accountName) = 0;

    // The share sheet over a screen, channels in the order given; nothing is
    // returned to the caller.
    virtual void presentShareSheet(QObject *presenter, const QString &appKey, const QString &text, const QImage &image,
                                   const QStringList &channels)
        = 0;
    // The shared share data: WeChat message type (2 a picture), QQ title and
    // QQ message type (1 a picture).
    virtual void setShareData(int wechatMessageType, const QString &qqTitle, int qqMessageType) = 0;
    // A shared web page: the WeChat chat and timeline titles and the address
    // that the WeChat, QQ and Qzone shares link to.
    virtual void setShareLink(const QString &wechatSessionTitle, const QString &wechatTimelineTitle, const QString &url)
    {
        Q_UNUSED(wechatSessionTitle)
        Q_UNUSED(wechatTimelineTitle)
        Q_UNUSED(url)
    }
};

// Stand-in without a vendor client: logins answer "not available" (so the
// caller does nothing further), no account is ever held, URLs are not
// recognised; everything asked is recorded, without keys or secrets. The
// share sheet is one the user can act on here: it shows the text and the
// picture, copies the text to the clipboard or saves the picture in the
// pictures folder, and tips how that went.
class LocalSocialService : public SocialService
{
public:
    static constexpr int kResponseUnavailable = 503;
    // The sheet's actions, offered when there is a text or a picture.
    static inline const QString kCopyText = QStringLiteral("复制文字");
    static inline const QString kSavePicture = QStringLiteral("保存图片");

    void setAppKey(const QString &appKey) override;
    void setWechat(const QString &appId, const QString &appSecret, const QString &url) override;
    void setQQ(const QString &appId, const QString &appKey, const QString &url) override;
    void openSinaSSO(const QString &redirectUrl) override;
    bool handleOpenURL(const QUrl &url) override;
    void login(const QString &platformName, QObject *presenter, LoginBlock block) override;
    std::optional<SocialAccount> account(const QString &platformName) const override;
    void followSinaAccount(const QString &accountName) override;
    void presentShareSheet(QObject *presenter, const QString &appKey, const QString &text, const QImage &image,
                           const QStringList &channels) override;
    void setShareData(int wechatMessageType, const QString &qqTitle, int qqMessageType) override;
    void setShareLink(const QString &wechatSessionTitle, const QString &wechatTimelineTitle,
                      const QString &url) override;

    QStringList calls() const { return *m_calls; }

    // Where a shared picture is saved: a new file in the pictures folder,
    // empty when there is none.
    static QString savePicture(const QImage &picture);

private:
    using CallLog = std::shared_ptr<QStringList>;
    static void record(const CallLog &log, const QString &call);
    void record(const QString &call) { record(m_calls, call); }
    // Outlives the service for a sheet still open when it is replaced.
    CallLog m_calls = std::make_shared<QStringList>();
};
