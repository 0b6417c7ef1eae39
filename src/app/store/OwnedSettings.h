// Settings of hers that stay on the phone across a logout, as the device's
// own settings do, yet are hers alone: her menstrual cycle ("mc_LastData",
// "mc_Cycle", "mc_Days") and the shop form's receiver ("order_name",
// "order_phone", "order_address", the number the order inquiry asks by).
// Beside each group the user id it belongs to ("mc_Owner", "order_Owner")
// says whose it is, so the login of another account clears the group before
// she could meet it.
#pragma once

#include <QString>
#include <QStringList>

class OwnedSettings
{
public:
    OwnedSettings() = delete;

    struct Group
    {
        QStringList keys;
        QString ownerKey;
    };
    static QList<Group> groups();

    // Writes down whose each group is while the stored user id still says it
    // (before a logout removes it). A group stored without an owner was set
    // under the login that is stored now: every other login clears it.
    static void keepOwners();

    // Before a login of `userId` is stored: groups of another account, or of
    // nobody the phone can name, are removed; hers stay.
    static void keepOnlyFor(int userId);
};
