/*
 * Checks that a badly written address is caught, first by the settings code inside the test
 * process and then by the real app run as a child process. The in-process test puts a value into
 * an override and reads the list of address errors back. The process test passes the value in a
 * ZELVARA_ environment variable and judges the app by its exit code and output. Both expect the
 * same quoted text, ZELVARA_key="value", so a change to that message breaks both. Overrides live
 * in shared settings, so they are cleared after each test.
 */
#include "TestRegistry.h"

#include "app/server/AppConfiguration.h"
#include "platform/sys/Config.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

namespace {

// Every setting the app reads that holds an address.
const QStringList &addressSettings()
{
    // The keys stand without the ZELVARA_ prefix; runApp and the expected messages put it in
    // front.
    static const QStringList keys{AppConfiguration::kApiBase,
                                  AppConfiguration::kNoticeBase,
                                  AppConfiguration::kShopBase,
                                  AppConfiguration::kSharePageUrl,
                                  AppConfiguration::kWeiboRedirectUrl,
                                  AppConfiguration::kInstallTrackingBase,
                                  QStringLiteral("PAYMENT_STANDIN_BASE")};
    return keys;
}

// ZELVARA_APP, or the app built beside the tests.
QString appBinary()
{
    const QString fromEnv = qEnvironmentVariable("ZELVARA_APP");
    // A variable set to nothing counts as unset.
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../zelvara"));
}

struct Run
{
    // The starting values describe a failed run, so a Run returned early cannot pass for a normal
    // exit.
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString out;
    QString err;
};

// Runs the app in the tests' home with one setting added to the
// environment. An app that does start anyway quits after its first frame,
// so the run always ends.
Run runApp(const QStringList &arguments, const QString &key, const QString &value)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELVARA_") + key, value);
    env.insert(QStringLiteral("ZELVARA_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(appBinary(), arguments);
    Run run;
    // -1 waits without a time limit, so a slow start is not taken for a failure. The output is
    // read after the end, when it is complete.
    if (!app.waitForStarted(-1) || !app.waitForFinished(-1))
        return run;
    run.exitCode = app.exitCode();
    run.exitStatus = app.exitStatus();
    run.out = QString::fromUtf8(app.readAllStandardOutput());
    run.err = QString::fromUtf8(app.readAllStandardError());
    return run;
}

} // namespace

// A server or page address that is set must be one requests can go to; the
// start stops on one that is not, instead of using the built-in address.
class AddressSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { AppConfiguration::declareAll(); }
    void cleanup() { sys::Config::clearOverrides(); }

    void everyAddressSettingIsChecked_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("refused");
        const QStringList bad{"notaurl",         "htp://x",       "http://",
                              "127.0.0.1:9000",  "ftp://h.test/", "http://h.test:99999/",
                              "http://h .test/", "//h.test/",     "https:/h.test/"};
        const QStringList good{"http://h.test/", "https://h.test:8443/v2", "  http://127.0.0.1:9000  "};
        for (const QString &key : addressSettings()) {
            // With 9 bad values, 3 good ones and the empty one, 7 keys give 91 rows. Key and value
            // together keep the row names apart.
            for (const QString &value : bad)
                QTest::addRow("%s %s", qPrintable(key), qPrintable(value)) << key << value << true;
            for (const QString &value : good)
                QTest::addRow("%s %s", qPrintable(key), qPrintable(value)) << key << value << false;
            // Empty is unset, as in the environment: the default applies.
            QTest::addRow("%s empty", qPrintable(key)) << key << QString() << false;
        }
    }
    void everyAddressSettingIsChecked()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, refused);
        // The other addresses are blanked first, so the one error counted below can come from this
        // row's key alone.
        for (const QString &other : addressSettings())
            sys::Config::setOverride(other, QString());
        sys::Config::setOverride(key, value);
        const QStringList errors = sys::Config::addressErrors();
        if (!refused) {
            QCOMPARE(errors, QStringList());
            return;
        }
        QCOMPARE(errors.size(), 1);
        // The value is quoted as it was set. Both places are filled in one call, so a percent sign
        // in a value would not be taken for a placeholder.
        QVERIFY2(errors.first().startsWith(QStringLiteral("ZELVARA_%1=\"%2\"").arg(key, value)),
                 qPrintable(errors.first()));
        QVERIFY(errors.first().contains(QStringLiteral("not an http or https address")));
    }

    void theStartStopsOnABadAddress_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("api") << AppConfiguration::kApiBase << "notaurl";
        QTest::newRow("notice") << AppConfiguration::kNoticeBase << "htp://x";
        QTest::newRow("shop") << AppConfiguration::kShopBase << "127.0.0.1:9000";
        QTest::newRow("payment stand-in") << "PAYMENT_STANDIN_BASE"
                                          << "http://";
    }
    void theStartStopsOnABadAddress()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const Run run = runApp({}, key, value);
        // A run that could not start or crashed fails here, before its exit code is looked at.
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QVERIFY2(run.exitCode != 0, qPrintable(run.out + run.err));
        QVERIFY2(run.err.contains(QStringLiteral("ZELVARA_%1=\"%2\"").arg(key, value)), qPrintable(run.err));
        QVERIFY(!run.out.contains(QStringLiteral("first frame")));

        // Help still answers, and says what a bad address does.
        const Run help = runApp({QStringLiteral("--help")}, key, value);
        // The bad address is still set for this run, so help must be answered without the address
        // check ending the start.
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains(QStringLiteral("ZELVARA_%1 [address]").arg(key)));
        QVERIFY(help.out.contains(QStringLiteral("exits with status 2")));
    }
};

ZELVARA_TEST(AddressSettingsTest)
#include "tst_AddressSettings.moc"
