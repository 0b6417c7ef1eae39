/*
 * Builds plan screens and the feeling composer, applying their settings before handing them back,
 * so the caller receives a screen ready to show. Each is created without a parent and no pointer
 * is kept here, so the caller must take charge of it.
 */
#include "plans/HomeRoutes.h"

#include "plans/FitnessWayNeedGoodsViewController.h"
#include "plans/RenwuFangfaDetailViewController.h"
#include "plans/RenwuPreviewViewController.h"
#include "plans/RenwuViewController.h"

#include "circles/QuanziPubViewController.h"

#include "app/records/UserFitnessWay.h"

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
    // The screen stores its own copy of the plan, so the caller's may go away; later changes to it
    // do not reach the checklist.
    screen->setUserFitnessWay(plan);
    return screen;
}

ui::ViewController *feelingComposer(const QString &placeholderText, const std::optional<QString> &defaultTopic,
                                    ReloadTheDataDelegate *opener)
{
    auto *composer = new QuanziPubViewController;
    composer->setTitle(QStringLiteral("任务感受"));
    composer->setDelegateReload(opener);
    composer->setPlaceholderText(placeholderText);
    // Without a topic the composer keeps whatever it starts with; an empty but present topic is
    // still set.
    if (defaultTopic)
        composer->setDefaultTopic(*defaultTopic);
    return composer;
}

} // namespace HomeRoutes
