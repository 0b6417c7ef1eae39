// A new user's journey through the whole app against the devserver: first
// start, sign-up, a plan and its tasks, records, the community, the shop and
// the me tab, logout and a second login that finds what she did. The steps
// share one account, one home and one run of the app, in order.
#include "Journey.h"
#include "TestRegistry.h"

#include <QDateTime>

namespace {

const QString kNickname = QStringLiteral("小鹿");
const QString kPassword = QStringLiteral("lu2024");
const QString kEmail = QStringLiteral("xiaolu@example.com");

} // namespace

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
        SEE("登录 / 注册");
        app().shoot("pager");
        NOTHING_BROKEN();
    }

    void signUpWithTheWizards()
    {
        TAP("登录 / 注册");
        TITLE("登录");
        TAP("注册帐号");
        TYPE("请输入昵称", kNickname);
        TYPE("请输入密码", kPassword);
        TYPE("请输入邮箱", kEmail);
        TAP("请选择出生日期");
        // Born thirty years ago: the year wheel turned back.
        JOURNEY_STEP(app().turnPicker(0, 3, 30));
        app().shoot("birthday");
        TAP("确定");
        SEE(QDate::currentDate().addYears(-30).toString(QStringLiteral("yyyy-MM-dd")));
        TAP("请选择地区");
        app().shoot("area");
        TAP("确定");
        app().shoot("register_form");
        TAP("继续");
        SEE("注册信息核对");
        ALERT("继续");
        TITLE("性别");
        TAP("女");
        app().shoot("sex");
        TAP("继续");
        TITLE("身高");
        app().shoot("height");
        TAP("继续");
        TITLE("体重");
        app().shoot("weight");
        TAP("注册");
        NOTHING_BROKEN();
    }

    void chooseAMethodAndStartThePlan()
    {
        // The new user lands on the plan home, which offers a method.
        TITLE("减肥");
        SEE("定制减肥计划");
        app().shoot("home_without_plan");
        TAP("选择减肥方法");
        // The first visit explains the list; a tap anywhere closes the tip.
        TAP_PART("我为您准备了很多目前最流行的减肥方法");
        SEE("轻断食");
        LAST_ROW_REACHABLE();
        app().shoot("methods");
        TAP("轻断食");
        app().shoot("method_list");
        qInfo().noquote() << app().screenName() << app().shownTextDump();
        NOTHING_BROKEN();
    }

private:
    std::unique_ptr<jt::AppDriver> m_app;
};

ZELVARA_TEST(NewUserJourney)

#include "tst_Journeys.moc"
