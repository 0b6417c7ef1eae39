#include "plans/HomeRoutes.h"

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
    return new HomeStubScreen(QStringLiteral("RenwuFangfaDetailViewController"),
                              {{QStringLiteral("isChaKan"), true}, {QStringLiteral("thisId"), fitnessWayId}});
}

ui::ViewController *taskPreview(int fitnessWayId)
{
    return new HomeStubScreen(QStringLiteral("RenwuPreviewViewController"),
                              {{QStringLiteral("fitnessWayId"), fitnessWayId}});
}

ui::ViewController *goodsChecklist(const UserFitnessWay &plan)
{
    return new HomeStubScreen(QStringLiteral("FitnessWayNeedGoodsViewController"),
                              {{QStringLiteral("userFitnessWayId"), plan.userFitnessWayId()}});
}

} // namespace HomeRoutes
