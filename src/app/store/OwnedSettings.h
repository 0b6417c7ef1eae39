// Settings of hers that stay on the phone across a logout, as the device's
// own settings do, yet are hers alone: her menstrual cycle ("mc_LastData",
// "mc_Cycle", "mc_Days") and the shop form's receiver ("order_name",
// "order_phone", "order_address", the number the order inquiry asks by).
// The screens read them under those keys, which hold the settings of the
// account logged in last; beside each group the user id it belongs to
// ("mc_Owner", "order_Owner") says whose it is. The login of another
// account puts the group away under its owner's id ("mc_Kept_<id>",
// "order_Kept_<id>") and brings back what was put away for the account
// logging in: each finds her own after any number of other logins, and
// no one meets another's.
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
        // The key a user's group is put away under: this and her id.
        QString keptPrefix;

        QString keptKey(int userId) const { return keptPrefix + QString::number(userId); }
    };
    static QList<Group> groups();

    // Writes down whose each group is while the stored user id still says it
    // (before a logout removes it). A group stored without an owner was set
    // under the login that is stored now.
    static void keepOwners();

    // Before a login of `userId` is stored: a group of another account is put
    // away for that account, one of nobody the phone can name is removed, and
    // hers, if put away before, comes back.
    static void bringBackFor(int userId);
};
