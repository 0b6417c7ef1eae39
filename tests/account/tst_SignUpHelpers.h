// Shared by the sign-up tests: a phone stage with a navigation stack, the
// replies of the fake server, a user state to refresh into, and screenshots.
#pragma once

#include "tst_AccountHelpers.h"

#include "platform/ui/Animation.h"

namespace signuptest {

// A phone of the given system, 320 x 568 at scale 2, logged out, animations
// off (tests wait for nothing but replies).
inline void resetStage(const QString &systemVersion = QStringLiteral("8.4"), sys::Idiom idiom = sys::Idiom::Phone)
{
    for (const QString &key : {SaveData::kTicket, SaveData::kUserId, SaveData::kUserState, SaveData::kRefreshTabbar})
        SaveData::removeValueFromSettingWithName(key);
    CurrentUser::reload();
    ui::Application::sharedApplication()->reset();
    ui::Animation::setEnabled(false);
    sys::DeviceProfile profile;
    profile.systemVersion = systemVersion;
    profile.idiom = idiom;
    profile.screenSize = QSizeF(320, 568);
    sys::Device::setProfile(profile);
}

// The phone stage and the accepting reply are the account tests'.
using accounttest::ok;
using accounttest::Stage;

inline QJsonObject refused(const QString &message, int type = 2)
{
    return {{"Result", false}, {"Content", QJsonObject{{"ErrorMessage", message}, {"ErrorType", type}}}};
}

// The user state a new account reads after the sign-up.
inline QJsonObject newUserState(int userId)
{
    return accounttest::userStateContent(userId, QStringLiteral("小美"));
}

inline QStringList alertMessages()
{
    QStringList messages;
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        messages << alert->message();
    return messages;
}

inline ui::AlertView *lastAlert()
{
    return accounttest::topAlert();
}

} // namespace signuptest
