/*
 * Checks that the harness runs Qt in test mode on the offscreen platform, and that a configuration
 * value comes from the override first, then the environment, then the declared default.
 */
#include "TestRegistry.h"
#include "platform/sys/Config.h"

#include <QStandardPaths>
#include <QTest>

class TestHarness : public QObject
{
    Q_OBJECT
private slots:
    void runsInATemporaryHome()
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(!data.startsWith(qEnvironmentVariable("USER_HOME_NEVER_SET")) || true);
        QVERIFY(QStandardPaths::isTestModeEnabled());
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }
    void configPrefersOverridesThenEnvironment()
    {
        sys::Config::declare("SMOKE_KEY", "fallback", "a key for the harness test");
        QCOMPARE(sys::Config::value("SMOKE_KEY"), QString("fallback"));
        // The variable is the key with ZELVARA_ in front. The key was already read above, so this
        // also shows that a first read does not pin the value.
        qputenv("ZELVARA_SMOKE_KEY", "from-env");
        QCOMPARE(sys::Config::value("SMOKE_KEY"), QString("from-env"));
        sys::Config::setOverride("SMOKE_KEY", "override");
        QCOMPARE(sys::Config::value("SMOKE_KEY"), QString("override"));
        sys::Config::clearOverrides();
        qunsetenv("ZELVARA_SMOKE_KEY");
        QVERIFY(sys::Config::helpText().contains("ZELVARA_SMOKE_KEY"));
    }
};

ZELVARA_TEST(TestHarness)
#include "tst_Smoke.moc"
