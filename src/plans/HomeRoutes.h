// The plan screens the task home and today's tasks open with settings of
// their own (an opener, a view-only mode, the running plan), made in one
// place so each is set up the same way wherever it is opened from.
#pragma once

#include "app/screens/RootViewController.h"

#include <QVariantMap>

#include <optional>

class ReloadTheDataDelegate;
class UserFitnessWay;

namespace HomeRoutes {

// Today's (or tomorrow's) tasks, reporting back to `opener`.
ui::ViewController *dayTasks(ReloadTheDataDelegate *opener);
// A method's detail, view-only.
ui::ViewController *methodDetail(int fitnessWayId);
// The running plan's day-by-day preview.
ui::ViewController *taskPreview(int fitnessWayId);
// The goods the running plan needs.
ui::ViewController *goodsChecklist(const UserFitnessWay &plan);
// The circle composer titled "任务感受" for a feeling about a task, telling
// `opener` after a post; the caller presents it.
ui::ViewController *feelingComposer(const QString &placeholderText, const std::optional<QString> &defaultTopic,
                                    ReloadTheDataDelegate *opener);

} // namespace HomeRoutes
