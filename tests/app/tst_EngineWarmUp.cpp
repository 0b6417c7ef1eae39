// The browser engine starts ahead of her first page, at a still moment once
// her home is up and she is logged in; never for a guest, who reaches no
// web page.
#include "TestRegistry.h"
#include "tst_BaseScreenHelpers.h"

#include "shell/RootTabBarController.h"

#include "platform/ui/IdleMoment.h"
#include "platform/ui/WebView.h"

#include <QTest>

class EngineWarmUpTest : public QObject
{
    Q_OBJECT

private slots:
    void theEngineStartsOnceHerHomeHasSettled()
    {
        basescreen::resetStage();
        ui::WebView::allowEngineWarmUp(true);
        basescreen::Stage stage(new basescreen::SampleScreen(QStringLiteral("首页")));
        // A guest's home, then long enough still for a start.
        RootTabBarController *home = RootTabBarController::enter(false, stage.nav->topViewController());
        QVERIFY(home);
        bool still = false;
        ui::IdleMoment::after(3 * ui::WebView::kSettledMs, home, [&] { still = true; });
        QTRY_VERIFY(still);
        QVERIFY(!ui::WebView::isEngineStarted());

        basescreen::logIn();
        QVERIFY(RootTabBarController::enter(false, home));
        QTRY_VERIFY(ui::WebView::isEngineStarted());
        ui::WebView::allowEngineWarmUp(false);
    }
};

ZELVARA_TEST(EngineWarmUpTest)
#include "tst_EngineWarmUp.moc"
