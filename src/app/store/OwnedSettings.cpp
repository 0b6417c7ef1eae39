/*
 * Moves groups of settings between the live keys and one stored map per user and group. At a
 * login, a group whose owner is logging in stays put; otherwise its live values are put away or
 * dropped, and the incoming user's map is unpacked.
 */
#include "app/store/OwnedSettings.h"

#include "app/store/SaveData.h"

#include <QVariantMap>

namespace {

bool anyStored(const OwnedSettings::Group &group)
{
    for (const QString &key : group.keys)
        if (SaveData::hasValue(key))
            return true;
    return false;
}

// Only keys that have a value enter the map, so one she never set comes back unset.
void putAway(const OwnedSettings::Group &group, int owner)
{
    QVariantMap kept;
    for (const QString &key : group.keys)
        if (SaveData::hasValue(key))
            kept.insert(key, SaveData::getValueFromSettingWithName(key));
    SaveData::setValueToSettingWithName(group.keptKey(owner), kept);
}

void removeLive(const OwnedSettings::Group &group)
{
    for (const QString &key : group.keys)
        SaveData::removeValueFromSettingWithName(key);
    SaveData::removeValueFromSettingWithName(group.ownerKey);
}

// What was put away for her goes back under the keys the screens read, and
// is kept in one place only: there.
void bringBack(const OwnedSettings::Group &group, int userId)
{
    const QString keptKey = group.keptKey(userId);
    const QVariantMap kept = SaveData::getValueFromSettingWithName(keptKey).toMap();
    bool any = false;
    for (const QString &key : group.keys) {
        const QVariant value = kept.value(key);
        if (!value.isValid())
            continue;
        SaveData::setValueToSettingWithName(key, value);
        any = true;
    }
    // With nothing brought back the group stays ownerless, so keepOwners() can still mark values
    // stored later.
    if (any)
        SaveData::setValueToSettingWithName(group.ownerKey, userId);
    SaveData::removeValueFromSettingWithName(keptKey);
}

} // namespace

QList<OwnedSettings::Group> OwnedSettings::groups()
{
    return {{{SaveData::kMcLastData, SaveData::kMcCycle, SaveData::kMcDays},
             SaveData::kMcOwner,
             SaveData::kMcKeptPrefix},
            {{SaveData::kOrderName, SaveData::kOrderPhone, SaveData::kOrderAddress},
             SaveData::kOrderOwner,
             SaveData::kOrderKeptPrefix}};
}

void OwnedSettings::keepOwners()
{
    if (!SaveData::hasValue(SaveData::kUserId))
        return;
    for (const Group &group : groups())
        if (anyStored(group) && !SaveData::hasValue(group.ownerKey))
            SaveData::setValueToSettingWithName(group.ownerKey,
                                                SaveData::getValueFromSettingWithName(SaveData::kUserId));
}

void OwnedSettings::bringBackFor(int userId)
{
    // Needs the previous account's id still in the store; unmarked values would otherwise be
    // removed below as nobody's.
    keepOwners();
    for (const Group &group : groups()) {
        const QVariant owner = SaveData::getValueFromSettingWithName(group.ownerKey);
        const bool stored = anyStored(group);
        // With owner 7 and userId 7 nothing moves; with userId 9 the live values go under the
        // prefix plus "7" and those under the prefix plus "9" return.
        if (stored && owner.isValid() && owner.toInt() == userId)
            continue;
        if (stored && owner.isValid())
            putAway(group, owner.toInt());
        // Between the two steps: putAway() reads the live keys, and bringBack() skips keys missing
        // from the map, which would leave the other account's values showing.
        removeLive(group);
        bringBack(group, userId);
    }
}
