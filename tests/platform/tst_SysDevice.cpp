/*
 * Checks what the program is told about its device: a profile built from configuration with
 * defaults behind it, a MAC address, identifiers that last as long as the installation, and the
 * app's versions. The profile is read once and then held, so a test sets overrides or the
 * environment first and calls resetProfile before it looks.
 */
#include "TestRegistry.h"
#include "platform/sys/Config.h"
#include "platform/sys/Device.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

class TestSysDevice : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // The overrides go first, so that a profile read at or after the reset cannot pick them up
        // again.
        sys::Config::clearOverrides();
        sys::Device::resetProfile();
    }

    void defaultProfileIsAnEightFourPhone()
    {
        const sys::DeviceProfile &p = sys::Device::profile();
        QCOMPARE(p.model, QString("iPhone"));
        QCOMPARE(sys::Device::systemVersion(), QString("8.4"));
        QCOMPARE(sys::Device::systemVersionNumber(), 8.4);
        QCOMPARE(sys::Device::idiom(), sys::Idiom::Phone);
        QCOMPARE(sys::Device::screenSize(), QSizeF(375, 667));
        QCOMPARE(sys::Device::scale(), 2.0);
        QVERIFY(!sys::Device::name().isEmpty());
    }

    void profileComesFromConfiguration()
    {
        sys::Config::setOverride("DEVICE_MODEL", "iPad");
        sys::Config::setOverride("DEVICE_SYSTEM_VERSION", "7.1.2");
        sys::Config::setOverride("DEVICE_IDIOM", "pad");
        sys::Config::setOverride("DEVICE_SCREEN", "320x568");
        sys::Config::setOverride("DEVICE_SCALE", "1");
        sys::Config::setOverride("DEVICE_NAME", "小红的手机");
        sys::Device::resetProfile();
        QCOMPARE(sys::Device::model(), QString("iPad"));
        QCOMPARE(sys::Device::systemVersion(), QString("7.1.2"));
        // The number keeps only the first two parts, so 7.1.2 gives 7.1, while systemVersion above
        // keeps the whole text.
        QCOMPARE(sys::Device::systemVersionNumber(), 7.1);
        QCOMPARE(sys::Device::idiom(), sys::Idiom::Pad);
        QCOMPARE(sys::Device::screenSize(), QSizeF(320, 568));
        QCOMPARE(sys::Device::scale(), 1.0);
        QCOMPARE(sys::Device::name(), QString("小红的手机"));

        // The profile is read once: a later change shows after a reset.
        sys::Config::setOverride("DEVICE_IDIOM", "phone");
        QCOMPARE(sys::Device::idiom(), sys::Idiom::Pad);
        sys::Device::resetProfile();
        QCOMPARE(sys::Device::idiom(), sys::Idiom::Phone);
    }

    void environmentWorksAndNonsenseFallsBack()
    {
        qputenv("ZELVARA_DEVICE_SYSTEM_VERSION", "7.1");
        // A size without numbers, a negative scale and an unknown idiom each fall back by
        // themselves to 375x667, 2 and phone; the valid version from the environment still counts.
        sys::Config::setOverride("DEVICE_SCREEN", "wide");
        sys::Config::setOverride("DEVICE_SCALE", "-3");
        sys::Config::setOverride("DEVICE_IDIOM", "toaster");
        sys::Device::resetProfile();
        // The version is copied out so that the variable can be removed before the first compare.
        // A failing QCOMPARE leaves the function at once, and the variable would stay set for
        // later tests.
        const QString version = sys::Device::systemVersion();
        qunsetenv("ZELVARA_DEVICE_SYSTEM_VERSION");
        QCOMPARE(version, QString("7.1"));
        QCOMPARE(sys::Device::screenSize(), QSizeF(375, 667));
        QCOMPARE(sys::Device::scale(), 2.0);
        QCOMPARE(sys::Device::idiom(), sys::Idiom::Phone);
    }

    void testsCanSetTheProfile()
    {
        sys::DeviceProfile old;
        old.systemVersion = "7.1";
        old.screenSize = QSizeF(320, 568);
        // A profile set here takes effect without a reset; resetProfile below drops it and goes
        // back to the configured one.
        sys::Device::setProfile(old);
        QCOMPARE(sys::Device::systemVersionNumber(), 7.1);
        QCOMPARE(sys::Device::screenSize().width(), 320.0);
        sys::Device::resetProfile();
        QCOMPARE(sys::Device::systemVersion(), QString("8.4"));
    }

    void helpListsTheDeviceKeys()
    {
        const QString help = sys::Config::helpText();
        for (const char *key : {"ZELVARA_DEVICE_MODEL", "ZELVARA_DEVICE_SYSTEM_VERSION", "ZELVARA_DEVICE_IDIOM",
                                "ZELVARA_DEVICE_SCREEN", "ZELVARA_DEVICE_SCALE"})
            QVERIFY2(help.contains(key), key);
        // The help must show the default screen size too, not just the key names.
        QVERIFY(help.contains("375x667"));
    }

    void versionNumberReadsTheLeadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        // Reading stops at the second dot. It also stops at the first letter, as in "8.4beta", and
        // text that does not start with a number gives 0.
        QTest::newRow("three parts") << "7.1.2" << 7.1;
        QTest::newRow("two parts") << "8.0" << 8.0;
        QTest::newRow("whole") << "8" << 8.0;
        QTest::newRow("two digits") << "10.3.1" << 10.3;
        QTest::newRow("trailing dot") << "9." << 9.0;
        QTest::newRow("suffix") << "8.4beta" << 8.4;
        QTest::newRow("blank") << "" << 0.0;
        QTest::newRow("text") << "iOS" << 0.0;
    }
    void versionNumberReadsTheLeadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(sys::Device::versionNumber(text), number);
    }

    void macAddressFormat()
    {
        QCOMPARE(sys::Device::formatMacAddress(QByteArray::fromHex("00a1b20cfe0f")), QString("00:A1:B2:0C:FE:0F"));
        // An address is exactly six bytes; five give empty text, not a shortened address.
        QCOMPARE(sys::Device::formatMacAddress(QByteArray(5, '\1')), QString());

        const QString mac = sys::Device::macAddress();
        QVERIFY2(QRegularExpression("^([0-9A-F]{2}:){5}[0-9A-F]{2}$").match(mac).hasMatch(), qPrintable(mac));

        // It is one of the machine's real addresses (or zeros when it has none).
        QStringList real;
        // Linux lists its network interfaces here, each with an address file. Where the folder is
        // missing the list stays empty, and zeros are expected below.
        for (const QString &iface : QDir("/sys/class/net").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile file("/sys/class/net/" + iface + "/address");
            if (iface != "lo" && file.open(QIODevice::ReadOnly))
                real << QString::fromLatin1(file.readAll()).trimmed().toUpper();
        }
        // Some interfaces report only zeros. They are no real address, and leaving them in would
        // hide the case of a machine that has none.
        real.removeAll("00:00:00:00:00:00");
        if (real.isEmpty())
            QCOMPARE(mac, QString("00:00:00:00:00:00"));
        else
            QVERIFY2(real.contains(mac), qPrintable(mac + " not in " + real.join(' ')));
    }

    void identifiersAreStablePerInstallation()
    {
        const QString vendor = sys::Device::identifierForVendor();
        const QString ads = sys::Device::advertisingIdentifier();
        QVERIFY(!QUuid::fromString(vendor).isNull());
        QVERIFY(!QUuid::fromString(ads).isNull());
        QCOMPARE(vendor, vendor.toUpper());
        QVERIFY(vendor != ads);
        QCOMPARE(sys::Device::identifierForVendor(), vendor);
        QCOMPARE(sys::Device::advertisingIdentifier(), ads);

        const auto others
            = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        // The identifier is kept as a file of its own in the data folder, closed to group and
        // others.
        QCOMPARE(QFile::permissions(sys::Paths::data() + "/identifierForVendor") & others, QFileDevice::Permissions());

        // A new installation (empty data folder) gets new identifiers.
        QDir(sys::Paths::data()).removeRecursively();
        // Holds within one process, so the identifier must not be answered from memory once its
        // file is gone.
        QVERIFY(sys::Device::identifierForVendor() != vendor);
    }

    void appVersions()
    {
        QCOMPARE(sys::AppInfo::shortVersion(), QString("1.0.0"));
        QCOMPARE(sys::AppInfo::buildVersion(), QString("100"));
    }
};

ZELVARA_TEST(TestSysDevice)
#include "tst_SysDevice.moc"
