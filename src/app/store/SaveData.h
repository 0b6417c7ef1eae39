// The app's settings store: one flat namespace of keys over the platform's
// user defaults, every write flushed before the call returns. Each subsystem
// owns its keys; the names below are the whole index.
#pragma once

#include <QString>
#include <QVariant>

class SaveData
{
public:
    // Login: ticket text and user id, stored together, removed on logout.
    static inline const QString kTicket = QStringLiteral("Ticket");
    static inline const QString kUserId = QStringLiteral("UserId");
    // JSON text of the "Content" of the last user-state reply.
    static inline const QString kUserState = QStringLiteral("UserState");
    // "游客访问" after guest entry.
    static inline const QString kVisitor = QStringLiteral("visitor");
    // Push token as hexadecimal text, written only when absent.
    static inline const QString kDeviceToken = QStringLiteral("deviceToken");
    // {"tabbar0".."tabbar4": bool}, the read-once reload flags of the tabs.
    static inline const QString kRefreshTabbar = QStringLiteral("RefreshTabbar");
    // "ok" while task reminders are switched off.
    static inline const QString kCloseClock = QStringLiteral("Close_Clock");
    // JSON date text of the newest circle post the user has seen.
    static inline const QString kLastWeiboDatetime = QStringLiteral("lastWeiboDatetime");
    // Menstrual cycle: last period "yyyy-MM-dd", cycle "28天", period "5天".
    static inline const QString kMcLastData = QStringLiteral("mc_LastData");
    static inline const QString kMcCycle = QStringLiteral("mc_Cycle");
    static inline const QString kMcDays = QStringLiteral("mc_Days");
    // The user id whose cycle settings the three are (OwnedSettings).
    static inline const QString kMcOwner = QStringLiteral("mc_Owner");
    // Another account's cycle settings, put away while she is not the one
    // logged in: "mc_Kept_<user id>", a dictionary of the three.
    static inline const QString kMcKeptPrefix = QStringLiteral("mc_Kept_");
    // First-use tips: "ok" once dismissed.
    static inline const QString kTipsRenWu1 = QStringLiteral("Tips_RenWu1");
    static inline const QString kTipsRenWu2 = QStringLiteral("Tips_RenWu2");
    static inline const QString kTipsRenWu3 = QStringLiteral("Tips_RenWu3");
    static inline const QString kTipsBBSManage = QStringLiteral("Tips_BBSManage");
    static inline const QString kTipsFangfaCategorie1 = QStringLiteral("Tips_FangfaCategorie1");
    static inline const QString kTipsFangfaCategorie2 = QStringLiteral("Tips_FangfaCategorie2");
    static inline const QString kTipsFangfaCategorie3 = QStringLiteral("Tips_FangfaCategorie3");
    static inline const QString kTipsFangfaSelect1 = QStringLiteral("Tips_FangfaSelect1");
    static inline const QString kTipsFangfaSelect2 = QStringLiteral("Tips_FangfaSelect2");
    static inline const QString kTipsFangfaSelect3 = QStringLiteral("Tips_FangfaSelect3");
    static inline const QString kTipsFangfaSelect4 = QStringLiteral("Tips_FangfaSelect4");
    // The shop form's last entries.
    static inline const QString kOrderName = QStringLiteral("order_name");
    static inline const QString kOrderPhone = QStringLiteral("order_phone");
    static inline const QString kOrderAddress = QStringLiteral("order_address");
    // The user id whose receiver the three are (OwnedSettings).
    static inline const QString kOrderOwner = QStringLiteral("order_Owner");
    // Another account's receiver, put away likewise: "order_Kept_<user id>".
    static inline const QString kOrderKeptPrefix = QStringLiteral("order_Kept_");
    // (The rating answer is stored under the app's own version text,
    // StaticData::getLocalVersion(), with the value "ok".)

    // Every first-use tip flag, as the settings page clears them.
    static QStringList tipKeys();
    // What logout removes; everything else survives it.
    static QStringList logoutKeys();

    // The stored value, or an invalid QVariant when the key is absent.
    static QVariant getValueFromSettingWithName(const QString &name);
    // Stores and flushes; an invalid (null) value removes the key.
    static void setValueToSettingWithNameValue(const QString &name, const QVariant &value);
    static void setValueToSettingWithName(const QString &name, const QVariant &value)
    {
        setValueToSettingWithNameValue(name, value);
    }
    // Removes and flushes; removing an absent key is harmless.
    static void removeValueFromSettingWithName(const QString &name);

    // Convenience for the many text settings: the stored value as text
    // (empty when absent).
    static QString stringValue(const QString &name);
    static bool hasValue(const QString &name);

    // Marks all five tabs to reload on their next appearance.
    static void setAllTabbarNeedRefresh();
    // The flag of tab n (0..4), cleared by this read. The dictionary is
    // always stored back, so an absent one becomes an empty one.
    static bool getTabbarRefreshWithInt(int n);
};
