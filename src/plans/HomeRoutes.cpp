#include "plans/HomeRoutes.h"

#include "plans/RenwuFangfaDetailViewController.h"
#include "plans/RenwuPreviewViewController.h"

#include "app/records/UserFitnessWay.h"

HomeStubScreen::HomeStubScreen(const QString &screenName, QVariantMap settings)
    : m_screenName(screenName), m_settings(std::move(settings))
{
    setObjectName(screenName);
}

namespace HomeRoutes {

ui::ViewController *dayTasks(ReloadTheDataDelegate *opener)
{
    auto *screen = new HomeStubScreen(QStringLiteral("RenwuViewController"));
    screen->setDelegateReload(opener);
    return screen;
}

ui::ViewController *methodDetail(int fitnessWayId)
{
    auto *screen = new RenwuFangfaDetailViewController;
    screen->setIsChaKan(true);
    screen->setThisId(fitnessWayId);
    return screen;
}

ui::ViewController *taskPreview(int fitnessWayId)
{
    auto *screen = new RenwuPreviewViewController;
    screen->setFitnessWayId(fitnessWayId);
    return screen;
}

ui::ViewController *goodsChecklist(const UserFitnessWay &plan)
{
    return new HomeStubScreen(QStringLiteral("FitnessWayNeedGoodsViewController"),
                              {{QStringLiteral("userFitnessWayId"), plan.userFitnessWayId()}});
}

} // namespace HomeRoutes
