// A new user's journey through the whole app against the devserver: first
// start, sign-up, a plan and its tasks, records, the community, the shop and
// the me tab, logout and a second login that finds what she did. The steps
// share one account, one home and one run of the app, in order.
#include "Journey.h"
#include "TestRegistry.h"

#include <QDateTime>

class NewUserJourney : public QObject
{
    Q_OBJECT
public:
    jt::AppDriver &app() { return *m_app; }

private slots:
    void initTestCase()
    {
        m_app = std::make_unique<jt::AppDriver>();
        QVERIFY2(m_app->launch(), qPrintable(m_app->lastError()));
    }
    void cleanupTestCase() { m_app.reset(); }

    void firstStartShowsThePager()
    {
        SEE_PART("登录");
        app().shoot("pager");
        qInfo().noquote() << app().shownTextDump();
        NOTHING_BROKEN();
    }

private:
    std::unique_ptr<jt::AppDriver> m_app;
};

ZELVARA_TEST(NewUserJourney)

#include "tst_Journeys.moc"
