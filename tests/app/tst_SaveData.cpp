/*
 * Checks the app's small settings store: values of several types go in by name and come back, each
 * write reaches the disk, and storing nothing removes a name. The later tests follow the tab
 * refresh flags, a map kept under one name in the same store, where asking about a tab also clears
 * its flag. All tests share the one standard UserDefaults, and only the tab flags are removed
 * before each of them, so a test must set the other names it relies on.
 */
#include "TestRegistry.h"

#include "app/store/SaveData.h"

#include "platform/sys/UserDefaults.h"

#include <QFileInfo>
#include <QTest>

class SaveDataTest : public QObject
{
    Q_OBJECT
private slots:
    // The tab tests depend on starting without this name: tabFlagOnFreshInstall() checks for its
    // absence, and flags left by an earlier test would change the answers.
    void init() { sys::UserDefaults::standard().removeObjectForKey(SaveData::kRefreshTabbar); }

    void valuesOfEveryForm()
    {
        SaveData::setValueToSettingWithNameValue(SaveData::kTicket, QStringLiteral("T-1"));
        SaveData::setValueToSettingWithName(SaveData::kUserId, 1024);
        SaveData::setValueToSettingWithName(QStringLiteral("flag"), true);
        SaveData::setValueToSettingWithName(QStringLiteral("dict"), QVariantMap{{"a", 1}, {"名", "值"}});

        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kTicket).toString(), QStringLiteral("T-1"));
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kUserId).toInt(), 1024);
        QCOMPARE(SaveData::getValueFromSettingWithName(QStringLiteral("flag")).toBool(), true);
        QCOMPARE(SaveData::getValueFromSettingWithName(QStringLiteral("dict")).toMap().value("名").toString(),
                 QStringLiteral("值"));
        // The id was stored as the number 1024; stringValue() answers it as text, so callers need
        // not know which form was stored.
        QCOMPARE(SaveData::stringValue(SaveData::kUserId), QStringLiteral("1024"));

        // Every write is on disk at once: a fresh store reads it back.
        sys::UserDefaults::resetStandard();
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kTicket).toString(), QStringLiteral("T-1"));
    }

    void absentRemovedAndNothing()
    {
        // An absent name gives an invalid QVariant, while stringValue() turns the same absence
        // into an empty string. Only the first, or hasValue(), can tell "absent" from "stored but
        // empty".
        QVERIFY(!SaveData::getValueFromSettingWithName(QStringLiteral("never")).isValid());
        QCOMPARE(SaveData::stringValue(QStringLiteral("never")), QString());
        SaveData::removeValueFromSettingWithName(QStringLiteral("never")); // harmless

        SaveData::setValueToSettingWithName(QStringLiteral("x"), QStringLiteral("ok"));
        QVERIFY(SaveData::hasValue(QStringLiteral("x")));
        SaveData::setValueToSettingWithName(QStringLiteral("x"), QVariant()); // storing nothing removes
        QVERIFY(!SaveData::hasValue(QStringLiteral("x")));

        // An empty text is a value, not nothing.
        SaveData::setValueToSettingWithName(QStringLiteral("x"), QString(""));
        QVERIFY(SaveData::hasValue(QStringLiteral("x")));
    }

    void storeIsPrivateToTheUser()
    {
        SaveData::setValueToSettingWithName(SaveData::kTicket, QStringLiteral("secret"));
        const QFileInfo file(sys::UserDefaults::standard().filePath());
        QVERIFY(file.exists());
        // Masks out everything but the group and other read and write bits, and expects none of
        // them set. The owner's own bits are left out of the comparison.
        QCOMPARE(
            file.permissions()
                & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
    }

    void tabFlagOnFreshInstall()
    {
        QVERIFY(!SaveData::hasValue(SaveData::kRefreshTabbar));
        // Asking is not a pure read: with no flags stored the answer is false, and an empty map is
        // written under the name. The two lines below pin that side effect.
        QVERIFY(!SaveData::getTabbarRefreshWithInt(0));
        QVERIFY(SaveData::hasValue(SaveData::kRefreshTabbar));
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kRefreshTabbar).toMap(), QVariantMap());
    }

    void tabFlagsReadOncePerTab()
    {
        SaveData::setAllTabbarNeedRefresh();
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kRefreshTabbar).toMap().size(), 5);
        // The first question about a tab answers true and uses the flag up, so the second answers
        // false. Tab 3 still answers true afterwards, which shows that the flags are spent one by
        // one.
        QVERIFY(SaveData::getTabbarRefreshWithInt(2));
        QVERIFY(!SaveData::getTabbarRefreshWithInt(2));
        QVERIFY(SaveData::getTabbarRefreshWithInt(3));
        for (int tab : {0, 1, 4})
            QVERIFY(SaveData::getTabbarRefreshWithInt(tab));
        for (int tab = 0; tab < 5; ++tab)
            QVERIFY(!SaveData::getTabbarRefreshWithInt(tab));

        // A new refresh marks every tab again.
        SaveData::setAllTabbarNeedRefresh();
        QVERIFY(SaveData::getTabbarRefreshWithInt(2));
    }

    void tabOutsideRange()
    {
        SaveData::setAllTabbarNeedRefresh();
        // Tabs run from 0 to 4. The map is kept beforehand to show that asking for 5 or -1 neither
        // adds an entry nor spends another tab's flag.
        const QVariantMap before = SaveData::getValueFromSettingWithName(SaveData::kRefreshTabbar).toMap();
        QVERIFY(!SaveData::getTabbarRefreshWithInt(5));
        QVERIFY(!SaveData::getTabbarRefreshWithInt(-1));
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kRefreshTabbar).toMap(), before);
    }
};
ZELVARA_TEST(SaveDataTest)

#include "tst_SaveData.moc"
