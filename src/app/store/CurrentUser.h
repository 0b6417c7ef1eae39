// The one owner of the logged-in user's state and login ticket: the state is
// parsed once (at start-up from the settings store, or when a refresh reply
// arrives) and written through to the store so the next start finds it; the
// ticket is read from the store on every call, as each request asks for it.
#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

class UserState;

class CurrentUser
{
public:
    CurrentUser() = delete;

    // The current state; null when none is stored (not logged in, or no
    // refresh yet) or the stored text is unreadable.
    static std::shared_ptr<const UserState> state();
    // A refresh's "Content": stored as JSON text under "UserState", parsed
    // once, and current from now on.
    static void setStateContent(const QJsonObject &content);
    // Forgets the parsed state; the next state() reads the store again
    // (start-up, or after the store was reset underneath).
    static void reload();

    // The login ticket ("Ticket"); empty when not logged in.
    static QString ticket();
    static bool hasTicket();
    // Stores a non-empty ticket and answers true; an empty one stores
    // nothing and answers false.
    static bool setTicket(const QString &ticket);
    static void clearTicket();

    // Logout: the ticket, user id, guest mark and stored state are removed
    // and the state is forgotten; everything else stays.
    static void logout();
};
