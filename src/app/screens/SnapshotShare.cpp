/*
 * Draws a screen's view into an image and opens the share sheet over that screen with it.
 */
#include "app/screens/SnapshotShare.h"

#include "app/screens/RootViewController.h"
#include "app/server/AppConfiguration.h"

#include "services/Services.h"
#include "services/SocialService.h"

#include "platform/ui/View.h"

namespace {

constexpr int kWechatPicture = 2;
constexpr int kQQPicture = 1;

} // namespace

void SnapshotShare::shareSnapshotOfScreen(RootViewController *screen)
{
    Q_ASSERT(screen);
    // Taken before the sheet is presented, so the sheet itself cannot end up in the picture.
    const QImage picture = screen->view()->grab().toImage();
    SocialService *social = Services::social();
    social->presentShareSheet(
        screen, AppConfiguration::appKey(), QString(), picture,
        {QStringLiteral("sina"), QStringLiteral("wxtimeline"), QStringLiteral("wxsession"), QStringLiteral("qq")});
    social->setShareData(kWechatPicture, QString(), kQQPicture);
}
