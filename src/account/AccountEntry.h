// Entering the app after a login or a sign-up: the login ticket and user id
// the server gave are stored, the user state is refreshed through the screen
// that logged in (its HUD, its error display), and a new main tab screen
// becomes the window's root without the passcode check, which discards the
// screens that led here. A reply without a text "Ticket" stores nothing and
// shows an error.
//
//     ApiRequest::send(..., this, [this](const QJsonValue &content, const net::Error &error) {
//         hideHud();
//         if (error) { handleError(error); return; }
//         AccountEntry::enterWithLoginContent(this, Json::toObject(content));
//     });
#pragma once

#include <QJsonObject>

#include <functional>

class RootViewController;

class AccountEntry
{
public:
    AccountEntry() = delete;

    // "Ticket" (text) and "UserId" (integer) of a login or sign-up reply's
    // "Content", stored under the settings of the same names. Without a
    // non-empty text "Ticket" nothing is stored and the answer is false.
    // Another user than the stored one (a login after an expired ticket)
    // first logs the previous one out of the device; the cycle and shop
    // receiver settings of another account are put away for that account
    // and this user's own come back (OwnedSettings::bringBackFor).
    static bool storeLogin(const QJsonObject &content);

    // Forgets the user on this device: the login keys and her other settings
    // (logoutKeys), the scheduled reminders and the reminder table. Her
    // cycle and shop receiver stay, marked as hers: another account's login
    // puts them away until her next one.
    static void logoutOfDevice();

    // A new main tab screen, passcode check not armed, as the root of the
    // application delegate's window (the key window when it keeps none),
    // which is made key and visible.
    static void enterMainTabs();

    // What follows a refresh that succeeded; the default enters the main tabs.
    using EnterBlock = std::function<void()>;

    // Stores the login, then refreshes the user state through the screen (a
    // reply without a ticket: the screen shows the error, `finished(false)`).
    // On success `enter` runs (by default enterMainTabs()); on failure the
    // refresh has shown its error, the screen stays and the stored ticket
    // lets the next start of the app in. `finished` (optional) hears the
    // refresh's outcome after that.
    static void enterWithLoginContent(RootViewController *screen, const QJsonObject &content, EnterBlock enter = {},
                                      std::function<void(bool)> finished = {});
};
