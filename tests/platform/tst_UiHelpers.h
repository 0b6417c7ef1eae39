// Shared by the UI controller tests: a screen that records its life cycle,
// a reset of the kit's shared state between test classes, and screenshots.
#pragma once

#include "TestHome.h"
#include "Shots.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QStringList>
#include <QWidget>

#include <functional>

namespace uitest {

// Records "name:event" lines into a shared log.
class RecordingController : public ui::ViewController
{
    Q_OBJECT
public:
    RecordingController(const QString &name, QStringList *log, QObject *parent = nullptr)
        : ui::ViewController(parent), m_name(name), m_log(log)
    {
        setTitle(name);
    }

    std::function<void()> onWillDisappear;
    std::function<void()> onWillAppear;

    void viewDidLoad() override { record(QStringLiteral("didLoad")); }
    void viewWillAppear(bool) override
    {
        record(QStringLiteral("willAppear"));
        if (onWillAppear)
            onWillAppear();
    }
    void viewDidAppear(bool) override { record(QStringLiteral("didAppear")); }
    void viewWillDisappear(bool) override
    {
        record(QStringLiteral("willDisappear"));
        if (onWillDisappear)
            onWillDisappear();
    }
    void viewDidDisappear(bool) override { record(QStringLiteral("didDisappear")); }

private:
    void record(const QString &event)
    {
        if (m_log)
            m_log->append(m_name + QLatin1Char(':') + event);
    }

    QString m_name;
    QStringList *m_log;
};

inline QStringList take(QStringList &log)
{
    QStringList copy = log;
    log.clear();
    return copy;
}

// The kit's shared state back to its start (registered as a reset hook).
inline void resetKit()
{
    ui::Application::sharedApplication()->reset();
    ui::NavigationController::setIsPortrait(true);
    ui::TabBarController::setIsPortrait(true);
}

} // namespace uitest
