// The menstrual-cycle settings ("mc_LastData", "mc_Cycle", "mc_Days") stay
// on the phone across a logout, as the other settings of the device do; the
// user id stored beside them ("mc_Owner") says whose they are, so that the
// login of another account clears them before she could meet them.
#pragma once

#include <QString>
#include <QStringList>

class CycleSettings
{
public:
    CycleSettings() = delete;

    // The three settings and their owner, every key this class looks after.
    static QStringList keys();

    // What the settings screen chose, stored together for the logged-in user.
    static void store(const QString &lastDate, const QString &cycle, const QString &days);

    // Writes down whose the settings are while the stored user id still says
    // it (before a logout removes it). Settings stored without an owner were
    // set under the login that is stored now: a logout used to remove them.
    static void keepOwner();

    // Before a login of `userId` is stored: settings of another account, or
    // of nobody the phone can name, are removed; hers stay.
    static void keepOnlyFor(int userId);
};
