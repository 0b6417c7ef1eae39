/*
 * Holds one parsed user state in a function-local static and hands it out as shared pointers to
 * const, so a caller keeps its own snapshot even when a refresh or logout replaces the current
 * one. The first read after start-up or a reload parses the settings store.
 */
#include "app/store/CurrentUser.h"

#include "app/records/UserState.h"
#include "app/store/SaveData.h"
#include "app/util/Json.h"

#include "platform/ui/WebView.h"

namespace {

struct Held
{
    // Tells "not read yet" from "read, but nothing usable", so a null state is not parsed again on
    // every call.
    bool loaded = false;
    std::shared_ptr<const UserState> state;
};

Held &held()
{
    static Held h;
    return h;
}

std::shared_ptr<const UserState> parseStored()
{
    if (!SaveData::hasValue(SaveData::kUserState))
        return nullptr;
    bool ok = false;
    const QJsonObject content = Json::objectFromText(SaveData::stringValue(SaveData::kUserState), &ok);
    if (!ok)
        return nullptr;
    return std::make_shared<const UserState>(UserState::initWithAttributes(content));
}

} // namespace

std::shared_ptr<const UserState> CurrentUser::state()
{
    Held &h = held();
    if (!h.loaded) {
        h.state = parseStored();
        h.loaded = true;
    }
    return h.state;
}

void CurrentUser::setStateContent(const QJsonObject &content)
{
    SaveData::setValueToSettingWithNameValue(SaveData::kUserState, Json::toText(content));
    Held &h = held();
    h.state = std::make_shared<const UserState>(UserState::initWithAttributes(content));
    h.loaded = true;
}

void CurrentUser::reload()
{
    held() = Held();
}

QString CurrentUser::ticket()
{
    return SaveData::stringValue(SaveData::kTicket);
}

bool CurrentUser::hasTicket()
{
    return !ticket().isEmpty();
}

bool CurrentUser::setTicket(const QString &ticket)
{
    if (ticket.isEmpty())
        return false;
    SaveData::setValueToSettingWithNameValue(SaveData::kTicket, ticket);
    return true;
}

void CurrentUser::clearTicket()
{
    SaveData::removeValueFromSettingWithName(SaveData::kTicket);
}

void CurrentUser::logout()
{
    clearTicket();
    // No account on the phone inherits another's web sessions.
    ui::WebView::clearWebData();
    for (const QString &key : SaveData::logoutKeys())
        SaveData::removeValueFromSettingWithName(key);
    // Comes after the keys are removed: a state() call between an earlier reload and the removal
    // would parse the old account's state and keep it.
    reload();
}
