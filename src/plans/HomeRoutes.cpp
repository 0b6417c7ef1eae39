#include "plans/HomeRoutes.h"

#include "plans/FitnessWayNeedGoodsViewController.h"
#include "plans/RenwuFangfaDetailViewController.h"
#include "plans/RenwuPreviewViewController.h"
#include "plans/RenwuViewController.h"

#include "circles/QuanziPubViewController.h"

#include "app/records/UserFitnessWay.h"

HomeStubScreen::HomeStubScreen(const QString &screenName, QVariantMap settings)
    : m_screenName(screenName), m_settings(std::move(settings))
{
    setObjectName(screenName);
}

namespace HomeRoutes {

ui::ViewController *dayTasks(ReloadTheDataDelegate *opener)
{
    auto *screen = new RenwuViewController;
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
    auto *screen = new FitnessWayNeedGoodsViewController;
    screen->setUserFitnessWay(plan);
    return screen;
}

ui::ViewController *feelingComposer(const QString &placeholderText, const std::optional<QString> &defaultTopic,
                                    ReloadTheDataDelegate *opener)
{
    auto *composer = new QuanziPubViewController;
    composer->setTitle(QStringLiteral("任务感受"));
    composer->setDelegateReload(opener);
    // The composer's own setters for these come with the composer screen;
    // until then they travel as properties under the setters' names.
    composer->setProperty("placeholderText", placeholderText);
    if (defaultTopic)
        composer->setProperty("defaultTopic", *defaultTopic);
    return composer;
}

} // namespace HomeRoutes
