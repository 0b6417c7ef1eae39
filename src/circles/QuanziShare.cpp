/*
 * Builds the web address of a circle post and opens the share sheet with the post's text, a
 * snapshot, a title and that address.
 */
#include "circles/QuanziShare.h"

#include "app/screens/RootViewController.h"
#include "app/server/AppConfiguration.h"

#include "services/Services.h"
#include "services/SocialService.h"

namespace {

constexpr int kWechatLink = 4;
constexpr int kQQLink = 0;

} // namespace

QString QuanziShare::linkForPost(int postId)
{
    // By the rules for relative URLs, this path replaces whatever follows the last slash of the
    // base.
    return AppConfiguration::apiBase().resolved(QUrl(QStringLiteral("mobile/weiboshared"))).toString()
           + QStringLiteral("?id=") + QString::number(postId);
}

void QuanziShare::sharePost(RootViewController *screen, const Quanzi &post, QWidget *shown)
{
    Q_ASSERT(screen);
    // Without a widget the snapshot stays a null image.
    const QImage snapshot = shown ? shown->grab().toImage() : QImage();
    SocialService *social = Services::social();
    social->presentShareSheet(
        screen, AppConfiguration::appKey(), post.content(), snapshot,
        {QStringLiteral("sina"), QStringLiteral("wxtimeline"), QStringLiteral("wxsession"), QStringLiteral("qq")});
    const QString title = QStringLiteral("%1的作品").arg(post.userBase().username());
    social->setShareData(kWechatLink, title, kQQLink);
    social->setShareLink(title, post.content(), linkForPost(post.thisId()));
}
