#include "AccountEntry.h"

#include "app/util/Json.h"
#include "shell/RootTabBarController.h"
#include "app/screens/RootViewController.h"
#include "app/store/SaveData.h"

void AccountEntry::storeLogin(const QJsonObject &content)
{
    SaveData::setValueToSettingWithName(SaveData::kTicket, Json::stringValue(content, QStringLiteral("Ticket")));
    SaveData::setValueToSettingWithName(SaveData::kUserId, Json::intValue(content, QStringLiteral("UserId")));
}

RootTabBarController *AccountEntry::enterMainTabs()
{
    // Only the launch screen arms the passcode check: a user who has just
    // logged in or signed up is not asked for the passcode as well.
    return RootTabBarController::enter(false);
}

void AccountEntry::enterWithLoginContent(RootViewController *screen, const QJsonObject &content, EnterBlock enter,
                                         std::function<void(bool)> finished)
{
    storeLogin(content);
    if (!screen)
        return;
    // The screen is the refresh's context: it stays alive until the reply
    // is in, even when it has left meanwhile.
    screen->updateLatestUserStateWithBlock([enter = std::move(enter), finished = std::move(finished)](bool success) {
        if (success) {
            if (enter)
                enter();
            else
                enterMainTabs();
        }
        if (finished)
            finished(success);
    });
}
