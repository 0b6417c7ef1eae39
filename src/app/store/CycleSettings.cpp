#include "app/store/CycleSettings.h"

#include "app/store/SaveData.h"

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
