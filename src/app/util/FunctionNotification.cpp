// The local-notification operation of Function.
#include "app/util/Function.h"

#include "platform/sys/LocalNotification.h"
#include "platform/ui/Application.h"

namespace {

// The platform's default alert sound.
const QString kDefaultSoundName = QStringLiteral("default");

} // namespace

void Function::notificationWithItemDateAndRepeatInterval(const QVariantMap &item, const QDateTime &date,
                                                         sys::RepeatInterval interval)
{
    sys::LocalNotification notification;
    notification.fireDate = date;
    // timeZone: a new notification already has the device's time zone.
    notification.alertBody = item.value(QStringLiteral("alertBody")).toString();
    notification.alertAction = item.value(QStringLiteral("alertAction")).toString();
    notification.repeatInterval = interval;
    notification.soundName = kDefaultSoundName;
    notification.userInfo = item;
    notification.applicationIconBadgeNumber = 1;
    ui::Application::sharedApplication()->scheduleLocalNotification(notification);
}
