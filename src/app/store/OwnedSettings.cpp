#include "app/store/OwnedSettings.h"

#include "app/store/SaveData.h"

namespace {

bool anyStored(const OwnedSettings::Group &group)
{
    for (const QString &key : group.keys)
        if (SaveData::hasValue(key))
            return true;
    return false;
}

} // namespace

QList<OwnedSettings::Group> OwnedSettings::groups()
{
    return {{{SaveData::kMcLastData, SaveData::kMcCycle, SaveData::kMcDays}, SaveData::kMcOwner},
            {{SaveData::kOrderName, SaveData::kOrderPhone, SaveData::kOrderAddress}, SaveData::kOrderOwner}};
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

void OwnedSettings::keepOnlyFor(int userId)
{
    keepOwners();
    for (const Group &group : groups()) {
        const QVariant owner = SaveData::getValueFromSettingWithName(group.ownerKey);
        if (anyStored(group) && owner.isValid() && owner.toInt() == userId)
            continue;
        for (const QString &key : group.keys)
            SaveData::removeValueFromSettingWithName(key);
        SaveData::removeValueFromSettingWithName(group.ownerKey);
    }
}
