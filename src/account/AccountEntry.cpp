#include "AccountEntry.h"

#include "app/screens/AppShell.h"
#include "app/screens/RootViewController.h"
#include "app/store/ClockFunction.h"
#include "app/store/CurrentUser.h"
#include "app/store/OwnedSettings.h"
#include "app/store/SaveData.h"
#include "app/util/Json.h"

#include "platform/net/Error.h"
#include "platform/ui/Application.h"

namespace {

const QString kTicketKey = QStringLiteral("Ticket");

// A success without a usable ticket is an unusable reply, like a malformed one.
net::Error missingTicketError()
{
    return net::Error(net::kSerializationErrorDomain, 200,
                      {{QStringLiteral("NSLocalizedDescription"), QStringLiteral("login reply without a ticket")}});
}

} // namespace

bool AccountEntry::storeLogin(const QJsonObject &content)
{
    const QJsonValue ticket = content.value(kTicketKey);
    if (!ticket.isString() || ticket.toString().isEmpty())
        return false;
    const int userId = Json::intValue(content, QStringLiteral("UserId"));
    const QVariant previous = SaveData::getValueFromSettingWithName(SaveData::kUserId);
    OwnedSettings::bringBackFor(userId);
    if (previous.isValid() && previous.toInt() != userId)
        logoutOfDevice();
    CurrentUser::setTicket(ticket.toString());
    SaveData::setValueToSettingWithName(SaveData::kUserId, userId);
    return true;
}

void AccountEntry::logoutOfDevice()
{
    // Her cycle and shop receiver stay for her next login; whose they are
    // must be written down before her user id goes.
    OwnedSettings::keepOwners();
    CurrentUser::logout();
    ui::Application::sharedApplication()->cancelAllLocalNotifications();
    ClockFunction::clearTable();
}

void AccountEntry::enterMainTabs()
{
    // Only the launch screen arms the passcode check: a user who has just
    // logged in or signed up is not asked for the passcode as well.
    if (AppShell *shell = AppShell::current())
        shell->enterMainTabs(false);
}

void AccountEntry::enterWithLoginContent(RootViewController *screen, const QJsonObject &content, EnterBlock enter,
                                         std::function<void(bool)> finished)
{
    if (!storeLogin(content)) {
        if (screen)
            screen->handleError(missingTicketError());
        if (finished)
            finished(false);
        return;
    }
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
