// Where the task home's controls lead: the one place that creates the
// screens the home opens, so a screen still to come replaces its stand-in
// here and nowhere else.
#pragma once

#include "app/screens/RootViewController.h"

#include <QVariantMap>

#include <optional>

class ReloadTheDataDelegate;
class UserFitnessWay;

// Stands in for a screen not built yet: it records what its opener set.
class HomeStubScreen : public RootViewController
{
    Q_OBJECT
public:
    explicit HomeStubScreen(const QString &screenName, QVariantMap settings = {});
    // The class the stand-in is for, and what its setters were given.
    QString screenName() const { return m_screenName; }
    QVariantMap settings() const { return m_settings; }
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

private:
    QString m_screenName;
    QVariantMap m_settings;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
};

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
