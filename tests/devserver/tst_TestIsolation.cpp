// Test runs never aim at the devserver a developer runs by hand: the app's
// built-in addresses are its default port, so ctest hands every test and
// benchmark addresses that refuse at once (tests/CMakeLists.txt). Run the
// binaries through ctest or scripts/test.
#include "TestRegistry.h"

#include "app/server/AppConfiguration.h"

#include <QTcpSocket>
#include <QTest>

class TestIsolationTest : public QObject
{
    Q_OBJECT
private slots:
    void theAppsAddressesAreNotTheDevelopersServer()
    {
        const QUrl builtIn(AppConfiguration::builtInDefaults().value(AppConfiguration::kApiBase));
        QVERIFY(builtIn.port() > 0);
        for (const QUrl &base :
             {AppConfiguration::apiBase(), AppConfiguration::noticeBase(), AppConfiguration::shopBase()}) {
            QVERIFY2(base.port(80) != builtIn.port(), qPrintable(base.toString()));
            // Nothing listens there: a forgotten fake server fails fast.
            QTcpSocket socket;
            socket.connectToHost(base.host(), quint16(base.port(80)));
            QVERIFY(!socket.waitForConnected(5000));
        }
    }
};

ZELVARA_TEST(TestIsolationTest)
#include "tst_TestIsolation.moc"
