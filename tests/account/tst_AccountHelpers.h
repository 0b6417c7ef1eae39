// Shared by the account screen tests: a phone stage, canned replies,
// typing as the user does, the alert on top and screenshots.
#pragma once

#include "FakeServer.h"
#include "FakeServices.h"
#include "Shots.h"

#include "app/util/Function.h"
#include "shell/RootTabBarController.h"
#include "app/screens/RootViewController.h"
#include "app/store/CurrentUser.h"
#include "app/store/SaveData.h"
#include "platform/sys/Device.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace accounttest {

// A screen of the app with nothing of its own (the opener of a screen).
class PlainScreen : public RootViewController
{
    Q_OBJECT
public:
    explicit PlainScreen(const QString &title = QStringLiteral("样例"), QObject *parent = nullptr)
        : RootViewController(parent)
    {
        setTitle(title);
    }
};

// The kit and the device back to a phone on system 8.4, 375 x 667.
inline void resetStage()
{
    ui::Application::sharedApplication()->reset();
    ui::NavigationController::setIsPortrait(true);
    sys::Device::setProfile(sys::DeviceProfile());
    // Logged out: no ticket, user id or state from an earlier test.
    CurrentUser::logout();
}

// A phone window with a navigation stack around `root`.
struct Stage
{
    explicit Stage(ui::ViewController *root)
    {
        nav = new ui::NavigationController(root);
        nav->navigationBar()->setBarTintColor(Function::getColorForNavBg());
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
    }
    ui::ViewController *top() const { return nav ? nav->topViewController() : nullptr; }
    ui::Window window;
    QPointer<ui::NavigationController> nav;
};

// Lets the event loop run a few turns: what a push set off (the leaving
// screen's cancellation of queued requests) is over before a test acts, as
// it is before a finger can tap.
inline void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

inline QJsonObject ok(const QJsonValue &content = QJsonValue::Null)
{
    return {{"Result", true}, {"Content", content}};
}

inline QJsonObject refused(const QJsonObject &content)
{
    return {{"Result", false}, {"Content", content}};
}

// A small user state "Content" (no reminders, no notices).
inline QJsonObject userStateContent(int userId = 10086, const QString &username = QStringLiteral("演示用户"))
{
    return QJsonObject{
        {"UserInfo", QJsonObject{{"Id", userId}, {"UserBase", QJsonObject{{"Id", userId}, {"Username", username}}}}},
        {"UserFitnessWay", QJsonValue::Null},
        {"RedPointNotices", QJsonArray()},
        {"Clocks", QJsonArray()},
        {"AppVersion", QJsonValue::Null},
        {"NewestWeiBo", QJsonValue::Null},
        {"EmergencyNotice", QJsonValue::Null},
    };
}

// Types the text one character at a time at the end of the field, as keys
// would (each one asked of the delegate). Returns the field's text.
inline QString type(ui::TextField *field, const QString &text)
{
    for (const QChar c : text) {
        const int end = int(field->text().size());
        field->setSelectedRange({end, 0});
        field->insertText(QString(c));
    }
    return field->text();
}

// The length rule of the account forms' entries, as the user meets it:
// typing at the end stops once the entry holds `limit` characters, deleting
// goes through at any length, and only where an edit starts counts (a paste
// in front of a full entry goes in). The entry starts empty. A failure
// returns early: the caller checks QTest::currentTestFailed().
inline void checkTypingStopsAt(ui::TextField *field, int limit)
{
    QCOMPARE(type(field, QString(limit + 4, QChar('a'))).size(), limit);
    // A deletion at the end starts on the limit's last place: allowed.
    field->setSelectedRange({limit - 1, 1});
    QVERIFY(field->insertText(QString()));
    QCOMPARE(field->text().size(), limit - 1);
    // Typing fills up to the limit again, and no further.
    QCOMPARE(type(field, "yz").size(), limit);
    QVERIFY(field->text().endsWith('y'));
    field->setSelectedRange({limit, 0});
    QVERIFY(!field->insertText("c"));
    QCOMPARE(field->text().size(), limit);
    // An edit that starts before the limit may still make the text longer.
    field->setSelectedRange({0, 0});
    QVERIFY(field->insertText("xyz"));
    QCOMPARE(field->text().size(), limit + 3);
    // And deleting still works beyond the limit.
    field->setSelectedRange({limit + 2, 1});
    QVERIFY(field->insertText(QString()));
    QCOMPARE(field->text().size(), limit + 2);
}

// The newest alert on screen, or null.
inline ui::AlertView *topAlert()
{
    const QList<ui::AlertView *> alerts = ui::AlertView::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

// A tap as the finger makes it (press and release on the same spot).
inline void tap(QWidget *widget, const QPointF &at = QPointF(-1, -1))
{
    const QPoint point = at.x() < 0 ? widget->rect().center() : at.toPoint();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
}

} // namespace accounttest
