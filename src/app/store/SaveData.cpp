/*
 * Reads and writes settings through the one shared standard defaults object, with a synchronize
 * after each change. Plain values go through a single setter that turns a null into a removal, so
 * the getters need only tell present from absent. The tab reload flags live together in one
 * dictionary under kRefreshTabbar: one call raises all five, and each later read takes its own
 * flag down.
 */
#include "app/store/SaveData.h"

#include "platform/sys/UserDefaults.h"

#include <QStringList>
#include <QVariantMap>

namespace {

sys::UserDefaults &defaults()
{
    return sys::UserDefaults::standard();
}

} // namespace

QStringList SaveData::tipKeys()
{
    return {kTipsRenWu1,           kTipsRenWu2,           kTipsRenWu3,           kTipsBBSManage,
            kTipsFangfaCategorie1, kTipsFangfaCategorie2, kTipsFangfaCategorie3, kTipsFangfaSelect1,
            kTipsFangfaSelect2,    kTipsFangfaSelect3,    kTipsFangfaSelect4};
}

QStringList SaveData::logoutKeys()
{
    // Her cycle and the shop form's receiver stay for her next login
    // (OwnedSettings).
    return {kTicket, kUserId, kVisitor, kUserState};
}

QVariant SaveData::getValueFromSettingWithName(const QString &name)
{
    // Asking contains() first keeps an absent key apart, which stringValue() relies on when it
    // tests isValid().
    if (!defaults().contains(name))
        return {};
    return defaults().objectForKey(name);
}

void SaveData::setValueToSettingWithNameValue(const QString &name, const QVariant &value)
{
    // A typed variant can be valid and still null, so both are tested.
    if (!value.isValid() || value.isNull()) {
        removeValueFromSettingWithName(name);
        return;
    }
    defaults().setObject(value, name);
    defaults().synchronize();
}

void SaveData::removeValueFromSettingWithName(const QString &name)
{
    defaults().removeObjectForKey(name);
    defaults().synchronize();
}

QString SaveData::stringValue(const QString &name)
{
    const QVariant value = getValueFromSettingWithName(name);
    return value.isValid() ? value.toString() : QString();
}

bool SaveData::hasValue(const QString &name)
{
    return defaults().contains(name);
}

void SaveData::setAllTabbarNeedRefresh()
{
    QVariantMap flags;
    for (int i = 0; i < 5; ++i)
        flags.insert(QStringLiteral("tabbar%1").arg(i), true);
    defaults().setDictionary(flags, kRefreshTabbar);
    defaults().synchronize();
}

bool SaveData::getTabbarRefreshWithInt(int n)
{
    const QString key = QStringLiteral("tabbar%1").arg(n);
    QVariantMap flags = defaults().dictionaryForKey(kRefreshTabbar);
    // After setAllTabbarNeedRefresh(), the first call for n = 2 returns true and stores tabbar2 as
    // false, so the second returns false.
    const bool flag = flags.value(key).toBool();
    if (flag)
        flags.insert(key, false);
    defaults().setDictionary(flags, kRefreshTabbar);
    defaults().synchronize();
    return flag;
}
