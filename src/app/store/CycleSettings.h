// The menstrual-cycle settings ("mc_LastData", "mc_Cycle", "mc_Days") and
// their owner ("mc_Owner"): they outlive a logout, and another account's
// login, for her alone (OwnedSettings).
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
};
