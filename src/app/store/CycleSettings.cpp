#include "app/store/CycleSettings.h"

#include "app/store/SaveData.h"

namespace {

bool anyStored()
{
    for (const QString &key : {SaveData::kMcLastData, SaveData::kMcCycle, SaveData::kMcDays})
        if (SaveData::hasValue(key))
            return true;
    return false;
}

} // namespace

QStringList CycleSettings::keys()
{
    return {SaveData::kMcLastData, SaveData::kMcCycle, SaveData::kMcDays, SaveData::kMcOwner};
}

void CycleSettings::store(const QString &lastDate, const QString &cycle, const QString &days)
{
    SaveData::setValueToSettingWithName(SaveData::kMcLastData, lastDate);
    SaveData::setValueToSettingWithName(SaveData::kMcCycle, cycle);
    SaveData::setValueToSettingWithName(SaveData::kMcDays, days);
    // Without a stored user nobody can own them: the next login clears them.
    SaveData::setValueToSettingWithName(SaveData::kMcOwner, SaveData::getValueFromSettingWithName(SaveData::kUserId));
}

void CycleSettings::keepOwner()
{
    if (anyStored() && !SaveData::hasValue(SaveData::kMcOwner) && SaveData::hasValue(SaveData::kUserId))
        SaveData::setValueToSettingWithName(SaveData::kMcOwner,
                                            SaveData::getValueFromSettingWithName(SaveData::kUserId));
}

void CycleSettings::keepOnlyFor(int userId)
{
    keepOwner();
    const QVariant owner = SaveData::getValueFromSettingWithName(SaveData::kMcOwner);
    if (anyStored() && owner.isValid() && owner.toInt() == userId)
        return;
    for (const QString &key : keys())
        SaveData::removeValueFromSettingWithName(key);
}
