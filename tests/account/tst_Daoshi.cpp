/*
 * Checks a five-page picture pager that leads either to the login screen or, as a guest, into the
 * main tabs. Every test pushes the pager onto a navigation stack through one helper, then compares
 * frames, swipes or triggers its buttons, waiting with the QTRY macros where a result may come
 * later. Animations are switched off for each test and back on after it. The guest entry is judged
 * from outside: by the stored visitor mark, the window's new root screen and the count of a lock
 * that has to be installed before the entry.
 */
#include "TestRegistry.h"
#include "tst_AccountHelpers.h"
#include "tst_AccountLock.h"

#include "account/DaoshiViewController.h"
#include "account/LoginViewController.h"
#include "app/util/Function.h"
#include "shell/RootTabBarController.h"
#include "app/store/SaveData.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"

#include <QTest>

using accounttest::PlainScreen;
using accounttest::Stage;

namespace {

// The pager as its openers push it: titled, no way back, no tab bar.
DaoshiViewController *pushPager(ui::NavigationController *navigation)
{
    auto *pager = new DaoshiViewController;
    pager->setTitle(QStringLiteral("导视"));
    pager->setStopBack(true);
    pager->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(pager, false);
    return pager;
}

} // namespace

class DaoshiTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        accounttest::resetStage();
        ui::Animation::setEnabled(false);
    }
    void cleanup()
    {
        ui::Animation::setEnabled(true);
        // Runs after every test, also those that installed no lock; it clears both the lock and
        // the stored passcode, so that neither reaches a later test.
        accounttest::removeCountingLock();
    }

    void laysOutFiveFullWidthPagesOverTheTile()
    {
        Stage stage(new PlainScreen(QStringLiteral("启动")));
        DaoshiViewController *pager = pushPager(stage.nav);
        const qreal width = Function::getScreenWidth();
        const qreal height = ui::Screen::mainScreen()->bounds().height();
        QCOMPARE(height, 667.0);
        QTRY_COMPARE(pager->view()->frame().height(), height);

        ui::ScrollView *scroll = pager->scrollView();
        QCOMPARE(scroll->frame(), QRectF(0, 0, width, height));
        QCOMPARE(scroll->contentSize(), QSizeF(5 * width, height));
        QVERIFY(scroll->isPagingEnabled());
        QVERIFY(!scroll->bounces());
        QVERIFY(scroll->alwaysBounceHorizontal());
        QVERIFY(!scroll->showsHorizontalScrollIndicator());
        QVERIFY(!scroll->showsVerticalScrollIndicator());

        const QList<ui::ImageView *> pictures = scroll->findChildren<ui::ImageView *>();
        QCOMPARE(pictures.size(), 5);
        for (int i = 0; i < 5; ++i) {
            ui::ImageView *picture = pictures.at(i);
            QCOMPARE(picture->image().name(), QStringLiteral("daoshi%1").arg(i + 1));
            QVERIFY(!picture->image().isPlaceholder());
            const QSizeF size = picture->image().size();
            // The picture fills the width and keeps its proportions, then is centred in the height
            // less 60 points. A picture 500 points high on the 667-point screen would start at
            // (667 - 60 - 500) / 2 = 53.5.
            const qreal h = width * size.height() / size.width();
            QCOMPARE(picture->frame(), QRectF(i * width, (height - 60 - h) / 2, width, h));
        }

        auto *login = qobject_cast<ui::Button *>(pager->view()->viewWithTag(DaoshiViewController::kLoginButtonTag));
        QVERIFY(login);
        // On a height of 667 the button spans 622 to 662 and the dots span 597 to 617, so 5 points
        // separate them and 5 stay free at the bottom.
        QCOMPARE(login->frame(), QRectF(10, height - 45, width - 20, 40));
        QCOMPARE(login->currentTitle(), QString("登录 / 注册"));
        QCOMPARE(login->backgroundColor(), Function::colorWithHexString("#ff3464"));
        QCOMPARE(login->cornerRadius(), 4.0);

        ui::PageControl *dots = pager->pageControl();
        QVERIFY(dots);
        QCOMPARE(dots->frame(), QRectF(0, height - 70, width, 20));
        QCOMPARE(dots->numberOfPages(), 5);
        QCOMPARE(dots->currentPage(), 0);
        zt::shoot(&stage.window, "daoshi_page1");
    }

    void theIndicatorFollowsTheSwipes()
    {
        Stage stage(new PlainScreen(QStringLiteral("启动")));
        DaoshiViewController *pager = pushPager(stage.nav);
        ui::ScrollView *scroll = pager->scrollView();
        const qreal width = Function::getScreenWidth();
        const qreal middle = scroll->frame().height() / 2;
        for (int page = 1; page <= 5; ++page) {
            // A finger swipe to the left, released: paging settles on the next page.
            scroll->beginDrag(QPointF(width - 40, middle));
            // Six steps of a tenth of the width carry the page 60% across, past the middle, before
            // the finger lifts.
            for (int step = 1; step <= 6; ++step)
                scroll->dragTo(QPointF(width - 40 - step * width / 10, middle));
            scroll->endDrag();
            // Pages count from 0, so the fourth swipe reaches the last page; the fifth has nowhere
            // to go and must leave both the offset and the dots on page 4.
            const int expected = std::min(page, 4);
            QTRY_COMPARE(scroll->contentOffset(), QPointF(expected * width, 0));
            QTRY_COMPARE(pager->pageControl()->currentPage(), expected);
        }
        zt::shoot(&stage.window, "daoshi_page5");
    }

    void thePageIsTheTruncatedOffsetOverTheWidth_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<int>("page");
        // QTest calls a data function before init(), and these rows are written for a width of
        // 375. With 374.5 / 375 = 0.998 the page is still 0, and 750.9 / 375 = 2.002 gives 2; a
        // stage of another width would need other offsets.
        const qreal width = 375;
        QTest::newRow("start") << 0.0 << 0;
        QTest::newRow("just short of page 1") << width - 0.5 << 0;
        QTest::newRow("page 2 and a fraction") << 2 * width + 0.9 << 2;
        QTest::newRow("last page") << 4 * width << 4;
    }

    void thePageIsTheTruncatedOffsetOverTheWidth()
    {
        QFETCH(qreal, offset);
        QFETCH(int, page);
        Stage stage(new PlainScreen(QStringLiteral("启动")));
        DaoshiViewController *pager = pushPager(stage.nav);
        pager->scrollView()->setContentOffset(QPointF(offset, 0));
        // The callback is called directly, so the truncation is tested at offsets where paging
        // would not let a swipe come to rest.
        pager->scrollViewDidEndDecelerating(pager->scrollView());
        QCOMPARE(pager->pageControl()->currentPage(), page);
    }

    void openedAfterLogoutItHasNoBarsAndNoWayBack()
    {
        ui::Window window;
        auto *tabs = new RootTabBarController;
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        // Index 4, the fifth tab, is selected before the push, so the pager appears in the visible
        // tab and its wish to hide the tab bar takes effect.
        tabs->setSelectedIndex(4);
        ui::NavigationController *meTab = tabs->tab5Nav();
        DaoshiViewController *pager = pushPager(meTab);
        QTRY_VERIFY(meTab->isNavigationBarHidden());
        QVERIFY(pager->navigationItem()->leftBarButtonItems().isEmpty());
        QVERIFY(pager->navigationItem()->hidesBackButton());
        QVERIFY(!pager->canDragBack());
        QTRY_VERIFY(!tabs->tabBar()->isVisible());
        zt::shoot(&window, "daoshi_after_logout");
    }

    void theButtonOpensTheLoginScreenAndBackShowsThePagerAgain()
    {
        Stage stage(new PlainScreen(QStringLiteral("启动")));
        DaoshiViewController *pager = pushPager(stage.nav);
        QTRY_VERIFY(stage.nav->isNavigationBarHidden());

        qobject_cast<ui::Button *>(pager->view()->viewWithTag(DaoshiViewController::kLoginButtonTag))
            ->sendActionsForTouchUpInside();
        QTRY_VERIFY(qobject_cast<LoginViewController *>(stage.nav->topViewController()));
        auto *login = static_cast<LoginViewController *>(stage.nav->topViewController());
        QCOMPARE(login->title(), QString("登录"));
        QVERIFY(login->hidesBottomBarWhenPushed());
        QVERIFY(!login->back());
        QTRY_VERIFY(!stage.nav->isNavigationBarHidden());

        login->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(stage.nav->topViewController(), pager);
        // The login screen brought the navigation bar back, so the pager has to hide it each time
        // it appears, not just once when it is first pushed.
        QTRY_VERIFY(stage.nav->isNavigationBarHidden());
    }

    void guestEntryMarksTheGuestAndArmsThePasscodeCheck()
    {
        auto lock = accounttest::installCountingLock();
        Stage stage(new PlainScreen(QStringLiteral("启动")));
        DaoshiViewController *pager = pushPager(stage.nav);
        // Despite the register in its name, this handler is the guest entry: it stores the visitor
        // mark and replaces the window's root with the tabs.
        pager->handleRegisterButtonClickEvent();
        QCOMPARE(SaveData::stringValue(SaveData::kVisitor), QString("游客访问"));
        auto *tabs = qobject_cast<RootTabBarController *>(stage.window.rootViewController());
        QVERIFY(tabs);
        // Armed: the task home offered the lock as it appeared.
        QTRY_COMPARE(lock->shown, 1);
        // The first tab read its flag as it appeared; the others still wait.
        for (int tab = 1; tab < 5; ++tab)
            QVERIFY(SaveData::getTabbarRefreshWithInt(tab));
    }
};

ZELVARA_TEST(DaoshiTest)

#include "tst_Daoshi.moc"
