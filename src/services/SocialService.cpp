/*
 * Stands in for the social vendor: setup, login and follow calls are recorded, while sharing does
 * real work on this machine. A share opens a sheet offering to copy the text or save the picture,
 * and the choice leads to the clipboard or to savePicture, then to a tip and a second record. The
 * call log is held through a shared pointer, so the sheet's callback can still check for it after
 * the service has gone.
 */
#include "SocialService.h"

#include "ServicesLog.h"
#include "platform/Guard.h"
#include "platform/sys/Clock.h"
#include "platform/ui/ServiceSheet.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimer>

SocialService::~SocialService() = default;

void LocalSocialService::record(const CallLog &log, const QString &call)
{
    // The same cap of 1000 entries as a plain list would need, applied through the shared log; the
    // log must not be null here.
    if (log->size() >= 1000)
        log->removeFirst();
    log->append(call);
    qCDebug(lcServices).noquote() << "social:" << call;
}

void LocalSocialService::setAppKey(const QString &appKey)
{
    record(QStringLiteral("app key set%1").arg(appKey.isEmpty() ? " (empty)" : ""));
}

void LocalSocialService::setWechat(const QString &appId, const QString &appSecret, const QString &url)
{
    Q_UNUSED(appSecret) // never logged
    record(QStringLiteral("wechat id=%1 url=%2").arg(appId, url));
}

void LocalSocialService::setQQ(const QString &appId, const QString &appKey, const QString &url)
{
    Q_UNUSED(appKey)
    record(QStringLiteral("qq id=%1 url=%2").arg(appId, url));
}

void LocalSocialService::openSinaSSO(const QString &redirectUrl)
{
    record(QStringLiteral("sina sso redirect=%1").arg(redirectUrl));
}

bool LocalSocialService::handleOpenURL(const QUrl &url)
{
    // The query may carry codes or tokens: scheme and host only.
    record(QStringLiteral("open url %1://%2").arg(url.scheme(), url.host()));
    // The answer is false for every URL, whatever its scheme.
    return false;
}

void LocalSocialService::login(const QString &platformName, QObject *presenter, LoginBlock block)
{
    record(QStringLiteral("login %1").arg(platformName));
    // A login without a callback is still recorded, but no timer is started because there is
    // nobody to answer.
    if (!block)
        return;
    // Answered on the next turn, as a vendor's login flow would, and only
    // while the presenting screen exists.
    QTimer::singleShot(0, platform::guard(presenter, [block]() { block(kResponseUnavailable); }));
}

std::optional<SocialAccount> LocalSocialService::account(const QString &platformName) const
{
    // No platform ever has an account here, which agrees with login always answering
    // "unavailable".
    Q_UNUSED(platformName)
    return std::nullopt;
}

void LocalSocialService::followSinaAccount(const QString &accountName)
{
    record(QStringLiteral("sina follow %1").arg(accountName));
}

void LocalSocialService::presentShareSheet(QObject *presenter, const QString &appKey, const QString &text,
                                           const QImage &image, const QStringList &channels)
{
    Q_UNUSED(presenter) // the sheet is the window's, as a vendor's is
    Q_UNUSED(appKey)
    record(QStringLiteral("share text=%1 image=%2x%3 channels=%4")
               .arg(text)
               .arg(image.width())
               .arg(image.height())
               .arg(channels.join(QLatin1Char(','))));
    // Only actions with something to act on are offered, so a button's index depends on the
    // content: with text and a picture, 0 copies and 1 saves; with a picture alone, 0 saves.
    QStringList actions;
    if (!text.isEmpty())
        actions << kCopyText;
    if (!image.isNull())
        actions << kSavePicture;
    // The callback holds the log weakly and does not capture the service, so an open sheet neither
    // keeps the log alive nor touches a destroyed object.
    std::weak_ptr<QStringList> log = m_calls;
    ui::ServiceSheet::present(QStringLiteral("分享"), text, image, actions, [log, actions, text, image](int action) {
        QString outcome;
        // Cancel is tested before the index is looked up in the actions, since it is not one of
        // them.
        if (action == ui::ServiceSheet::kCancelled) {
            outcome = QStringLiteral("cancelled");
            ui::ServiceSheet::showTip(QStringLiteral("分享已取消"));
        } else if (actions.value(action) == kCopyText) {
            // Looking the choice up by its label rather than its number keeps this branch right
            // when the text button is absent.
            QGuiApplication::clipboard()->setText(text);
            outcome = QStringLiteral("text copied");
            ui::ServiceSheet::showTip(QStringLiteral("文字已复制"));
        } else {
            const bool saved = !savePicture(image).isEmpty();
            outcome = saved ? QStringLiteral("picture saved") : QStringLiteral("picture not saved");
            ui::ServiceSheet::showTip(saved ? QStringLiteral("图片已保存到图片文件夹") : QStringLiteral("图片保存失败"));
        }
        // If the service went away while the sheet was open, the chosen action has still been done
        // and only its record is dropped.
        if (const CallLog calls = log.lock())
            record(calls, QStringLiteral("share ") + outcome);
    });
}

QString LocalSocialService::savePicture(const QImage &picture)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // An empty result means nothing was saved. mkpath creates the folder when it is missing and
    // also succeeds when it already exists.
    if (picture.isNull() || folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    // Named by the clock only, so nothing outside decides the path.
    const QString stem = QStringLiteral("zelvara-share-") + sys::Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(folder).filePath(stem + QStringLiteral(".png"));
    // The stamp is only exact to the second, so a second share within it finds the name taken and
    // becomes "-2.png", the next "-3.png", and no existing picture is overwritten.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(stem).arg(n));
    return picture.save(path, "PNG") ? path : QString();
}

void LocalSocialService::setShareLink(const QString &wechatSessionTitle, const QString &wechatTimelineTitle,
                                      const QString &url)
{
    Q_UNUSED(wechatTimelineTitle)
    record(QStringLiteral("share link title=%1 url=%2").arg(wechatSessionTitle, url));
}

void LocalSocialService::setShareData(int wechatMessageType, const QString &qqTitle, int qqMessageType)
{
    record(
        QStringLiteral("share data wechat=%1 qqTitle=%2 qq=%3").arg(wechatMessageType).arg(qqTitle).arg(qqMessageType));
}
