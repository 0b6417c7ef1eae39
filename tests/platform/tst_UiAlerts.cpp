/*
 * Shows alert views, action sheets and alert controllers, mostly in a live window, and answers
 * them by index or by simulated mouse clicks. The first two kinds report to a delegate, here
 * AnswerLog, whose lines keep the order of the calls; a controller runs the closure of the chosen
 * action, which tests note in local variables. Positions are checked against the 375 by 667 window
 * made under the default device profile. Answering takes a dialog off its visible list at once,
 * while the object itself goes later through the event loop.
 */
#include "TestRegistry.h"
#include "tst_UiHelpers.h"

#include "platform/sys/Device.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"

#include <QTest>

using uitest::RecordingController;
using uitest::take;

namespace {
// The comma expression registers the hook while statics are initialised and yields 0; the constant
// exists to give that call a place to run.
const int kResetHook = (zt::addResetHook(&uitest::resetKit), 0);

// Records answers as "tag:event:index".
class AnswerLog : public QObject,
                  public ui::AlertViewDelegate,
                  public ui::ActionSheetDelegate
{
public:
    QStringList lines;
    void alertViewClickedButtonAtIndex(ui::AlertView *alert, int index) override
    {
        lines << QString("%1:clicked:%2").arg(alert->tag()).arg(index);
    }
    void alertViewWillDismissWithButtonIndex(ui::AlertView *alert, int index) override
    {
        lines << QString("%1:willDismiss:%2").arg(alert->tag()).arg(index);
    }
    void alertViewDidDismissWithButtonIndex(ui::AlertView *alert, int index) override
    {
        lines << QString("%1:didDismiss:%2").arg(alert->tag()).arg(index);
    }
    void actionSheetClickedButtonAtIndex(ui::ActionSheet *sheet, int index) override
    {
        lines << QString("%1:sheet:%2").arg(sheet->tag()).arg(index);
    }
};

// Clicks are sent to the window's handle and so need window coordinates. The widget must be a
// descendant of the window for mapTo to work.
QPoint centreOf(QWidget *widget, QWidget *window)
{
    return widget->mapTo(window, widget->rect().center());
}
} // namespace

class TestUiAlerts : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Marks the constant as used, which keeps the compiler from warning about it.
        Q_UNUSED(kResetHook);
        // Set before the window is made, so that a profile left by another test does not shape
        // this one.
        sys::Device::setProfile(sys::DeviceProfile());
        m_window.reset(new ui::Window);
        m_window->makeKeyAndVisible();
    }
    void cleanup()
    {
        m_window.reset();
        // Runs pending deleteLater() calls now instead of in the next test. It follows the
        // window's destruction so that deletions posted by that are included.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void anAlertIsAnsweredByIndex()
    {
        AnswerLog log;
        // Not deleted by the test: once answered, the alert goes by itself, as the guard below
        // shows.
        auto *alert = new ui::AlertView("注册信息核对", "昵称：小美\n密码：123456", &log, "取消", {"继续"});
        alert->setTag(600);
        // On an alert the cancel button comes first, so the other buttons count from 1. Action
        // sheets number theirs the other way round.
        QCOMPARE(alert->cancelButtonIndex(), 0);
        QCOMPARE(alert->firstOtherButtonIndex(), 1);
        QCOMPARE(alert->buttonTitleAtIndex(1), QString("继续"));
        alert->show();
        QCOMPARE(ui::AlertView::visibleAlerts(), QList<ui::AlertView *>({alert}));
        QVERIFY(alert->isVisible());
        QCOMPARE(alert->parentWidget(), m_window.get());
        zt::shoot(m_window.get(), "alert-two-buttons");

        // A centred card with the two buttons side by side, cancel on the left.
        const QRectF card = alert->card()->frame();
        QCOMPARE(card.width(), 270.0);
        // The middle is 187.5 and a 270 wide card would start at 52.5; half a pixel either way
        // allows for a start at 52 or 53.
        QVERIFY(std::abs(card.center().x() - 375 / 2.0) <= 0.5);
        QVERIFY(std::abs(card.center().y() - 667 / 2.0) <= 1);
        QVERIFY(alert->buttonAtIndex(0)->geometry().left() < alert->buttonAtIndex(1)->geometry().left());
        QCOMPARE(alert->buttonAtIndex(0)->geometry().top(), alert->buttonAtIndex(1)->geometry().top());

        // Taken before the press, since a QPointer turns null when its object is destroyed and a
        // plain pointer would tell nothing.
        QPointer<ui::AlertView> guard(alert);
        alert->pressButtonAtIndex(1);
        QCOMPARE(log.lines, QStringList({"600:clicked:1", "600:willDismiss:1", "600:didDismiss:1"}));
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
        // The alert has left the visible list already, but its deletion needs the event loop,
        // hence the wait.
        QTRY_VERIFY(guard.isNull());
    }

    void aTapOnAButtonAnswersToo()
    {
        AnswerLog log;
        auto *alert = new ui::AlertView("提示", "内容不能为空。", &log, QString(), {"确定"});
        alert->setTag(7);
        alert->show();
        // Without a cancel title there is no cancel button: its index is -1 and the other buttons
        // start at 0.
        QCOMPARE(alert->cancelButtonIndex(), -1);
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          centreOf(alert->buttonAtIndex(0), m_window.get()));
        // value(0) gives an empty string when nothing was logged, so a missed click fails the
        // comparison instead of reading past the list.
        QCOMPARE(log.lines.value(0), QString("7:clicked:0"));
        // The two dismiss calls are waited for, as after a real tap they need not have come by the
        // time the click returns.
        QTRY_COMPARE(log.lines.size(), 3);
        // A tap beside the card does nothing.
        auto *second = new ui::AlertView("提示", "x", &log, QString(), {"确定"});
        second->show();
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 600));
        QCOMPARE(ui::AlertView::visibleAlerts().size(), 1);
        // Answers the alert so that it does not stay in the list of visible alerts, which is
        // shared between tests.
        second->pressButtonAtIndex(0);
    }

    void severalAlertsStackAndComeBackInTurn()
    {
        AnswerLog log;
        auto *first = new ui::AlertView("一", "", &log, "好的", {});
        first->setTag(1);
        auto *second = new ui::AlertView("二", "", &log, "好的", {"再看看", "去评价"});
        second->setTag(2);
        first->show();
        second->show();
        // The list runs from the oldest to the newest, whichever of them is on screen.
        QCOMPARE(ui::AlertView::visibleAlerts(), QList<ui::AlertView *>({first, second}));
        QVERIFY(second->isVisible());
        QVERIFY(!first->isVisible()); // waits behind the newer one

        // Three buttons are stacked, cancel at the bottom.
        QVERIFY(second->buttonAtIndex(1)->geometry().top() < second->buttonAtIndex(2)->geometry().top());
        // From top to bottom the indices run 1, 2, 0, so an index does not give the position.
        QVERIFY(second->buttonAtIndex(2)->geometry().top() < second->buttonAtIndex(0)->geometry().top());
        QCOMPARE(second->buttonAtIndex(0)->width(), 270);

        // No events run between this press and the next check: the older alert has to be back as
        // soon as the call returns.
        second->pressButtonAtIndex(2);
        QVERIFY(first->isVisible());
        first->pressButtonAtIndex(0);
        QCOMPARE(log.lines, QStringList({"2:clicked:2", "2:willDismiss:2", "2:didDismiss:2", "1:clicked:0",
                                         "1:willDismiss:0", "1:didDismiss:0"}));
    }

    void aGoneDelegateIsNotCalled()
    {
        auto *log = new AnswerLog;
        auto *alert = new ui::AlertView("提示", "", log, "确定", {});
        // Starts at -1 because the expected index is 0, which would otherwise look the same as a
        // handler that was not called.
        int handled = -1;
        alert->setClickedHandler([&handled](ui::AlertView *, int index) { handled = index; });
        alert->show();
        // Deleted while the alert is on screen. The press below must skip the dead delegate and
        // still reach the clicked handler.
        delete log;
        alert->pressButtonAtIndex(0);
        QCOMPARE(handled, 0);
    }

    void anAlertWithoutAWindowCanStillBeAnswered()
    {
        // With the window gone the alert has nothing to be laid on, but it must still be listed
        // and answered.
        m_window.reset();
        AnswerLog log;
        auto *alert = new ui::AlertView("提示", "", &log, "确定", {});
        alert->show();
        QCOMPARE(ui::AlertView::visibleAlerts().size(), 1);
        alert->pressButtonAtIndex(0);
        QCOMPARE(log.lines.first(), QString("0:clicked:0"));
        // No window owns this alert, so the test deletes it. A QObject's destructor drops events
        // posted to it, so a deletion already pending does not run a second time.
        delete alert;
    }

    void actionSheetIndicesFollowThePhone()
    {
        AnswerLog log;
        auto *sheet = new ui::ActionSheet(QString(), &log, "取消", QString(), {"相机", "照片"});
        sheet->setTag(1002);
        QCOMPARE(sheet->buttonTitleAtIndex(0), QString("相机"));
        QCOMPARE(sheet->buttonTitleAtIndex(1), QString("照片"));
        // A sheet puts cancel last: two other buttons take 0 and 1, so cancel is 2.
        QCOMPARE(sheet->cancelButtonIndex(), 2);
        QCOMPARE(sheet->destructiveButtonIndex(), -1);
        sheet->show();
        QCOMPARE(ui::ActionSheet::visibleActionSheets(), QList<ui::ActionSheet *>({sheet}));
        zt::shoot(m_window.get(), "action-sheet");
        // At the bottom of the window, the cancel button lowest.
        QTRY_COMPARE(sheet->frame().bottom(), 667.0);
        QCOMPARE(sheet->frame().width(), 375.0);
        // Both corners are mapped to the window, so the comparison holds even if the buttons sit
        // in different containers.
        const int cancelY = sheet->buttonAtIndex(2)->mapTo(m_window.get(), QPoint(0, 0)).y();
        const int photoY = sheet->buttonAtIndex(1)->mapTo(m_window.get(), QPoint(0, 0)).y();
        QVERIFY(cancelY > photoY);

        sheet->pressButtonAtIndex(1);
        // One line is all to expect, since AnswerLog overrides a single callback for sheets,
        // against three for alerts.
        QCOMPARE(log.lines, QStringList({"1002:sheet:1"}));
        QVERIFY(ui::ActionSheet::visibleActionSheets().isEmpty());

        // Destructive first, then the others, then cancel.
        auto *confirm = new ui::ActionSheet("\n\n", &log, "取消", "确定", {});
        QCOMPARE(confirm->destructiveButtonIndex(), 0);
        QCOMPARE(confirm->cancelButtonIndex(), 1);
        // It was not shown, so no window has taken it over and the test has to delete it.
        delete confirm;
    }

    void aTapBesideTheSheetIsItsCancelButton()
    {
        AnswerLog log;
        auto *sheet
            = new ui::ActionSheet("您好，此功能需要登录后才能进行相关操作。", &log, "取消", QString(), {"登录 / 注册"});
        sheet->setTag(80002);
        sheet->show();
        // The sheet lies at the bottom, so this point near the top is beside it. An alert ignores
        // such a tap, while a sheet takes it as cancel, index 1 here after the one other button.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QCOMPARE(log.lines, QStringList({"80002:sheet:1"}));
        QTRY_VERIFY(ui::ActionSheet::visibleActionSheets().isEmpty());
    }

    void aPickerLaidOnASheetKeepsItsRoom()
    {
        AnswerLog log;
        // Twelve line breaks as the title hold the sheet open, a blank area for the picker to lie
        // on.
        auto *sheet = new ui::ActionSheet(QString(12, QChar('\n')), &log, "取消", "确定", {});
        auto *picker = new ui::View(QRectF(8, 5, 375 - 16, 216));
        picker->setBackgroundColor(QColor("#eeeeee"));
        sheet->addSubview(picker);
        sheet->show();
        zt::shoot(m_window.get(), "action-sheet-picker");
        // The picker's geometry is relative to the sheet, so the button's corner is mapped there
        // too. The picker starts at 5 and is 216 high, so its last row is 220 and the button may
        // not start above that.
        const QRect confirm(sheet->buttonAtIndex(0)->mapTo(sheet, QPoint(0, 0)), sheet->buttonAtIndex(0)->size());
        QVERIFY2(confirm.top() >= picker->geometry().bottom(), "the buttons sit below the picker");
        QVERIFY(picker->isVisible());
        // With a destructive title given, that button takes index 0.
        sheet->pressButtonAtIndex(0);
        QCOMPARE(log.lines, QStringList({"0:sheet:0"}));
    }

    void aSheetShownInAViewStaysInIt()
    {
        auto *root = new ui::ViewController;
        m_window->setRootViewController(root);
        // Smaller than the window and set 100 down, so that a sheet laid out against the window
        // would show different numbers.
        auto *host = new ui::View(QRectF(0, 100, 300, 400), root->view());
        host->show();
        auto *sheet = new ui::ActionSheet(QString(), nullptr, "取消", QString(), {"男性", "女性"});
        sheet->showInView(host);
        QCOMPARE(sheet->parentWidget(), host);
        // In the host's own coordinates the lower edge is its height, 400, where a sheet on the
        // window ends at 667.
        QTRY_COMPARE(sheet->frame().bottom(), 400.0);
        QCOMPARE(sheet->frame().width(), 300.0);
        // Index 2 is cancel, pressed with a null delegate, which the sheet has to put up with.
        sheet->pressButtonAtIndex(2);
    }

    void alertControllerActionsCloseThenRunTheirHandlers()
    {
        QStringList log;
        auto *screen = new RecordingController("S", &log);
        auto *nav = new ui::NavigationController(screen);
        m_window->setRootViewController(nav);
        // Empties the log of what showing the screen wrote, so that the isEmpty() checks below
        // speak for the alert alone.
        take(log);

        QStringList ran;
        auto *alert = ui::AlertController::alertControllerWithTitleMessagePreferredStyle(
            "您好，此功能需要登录后才能进行相关操作。", QString(), ui::AlertController::Style::ActionSheet);
        // Added first and yet placed lowest: actions() keeps the order of adding, while the layout
        // goes by style.
        alert->addAction(ui::AlertAction::actionWithTitleStyleHandler("取消", ui::AlertAction::Style::Cancel,
                                                                      [&](ui::AlertAction *) { ran << "取消"; }));
        alert->addAction(ui::AlertAction::actionWithTitleStyleHandler(
            "登录 / 注册", ui::AlertAction::Style::Default, [&](ui::AlertAction *a) {
                ran << a->title();
                // Still presented? No: the controller has closed before this runs.
                ran << QString::number(ui::AlertController::visibleAlertControllers().size());
            }));
        screen->presentViewController(alert, true);
        QCOMPARE(ui::AlertController::visibleAlertControllers(), QList<ui::AlertController *>({alert}));
        QVERIFY(log.isEmpty()); // laid over the screen, which stays
        zt::shoot(m_window.get(), "alert-controller-sheet");

        // The sheet's cancel action stands apart at the bottom.
        QWidget *cancel = alert->buttonForAction(alert->actions().at(0));
        QWidget *login = alert->buttonForAction(alert->actions().at(1));
        QVERIFY(cancel->mapTo(m_window.get(), QPoint(0, 0)).y() > login->mapTo(m_window.get(), QPoint(0, 0)).y());
        // The lower edge of the button is 8 above the window's bottom, at 659.
        QCOMPARE(cancel->mapTo(m_window.get(), QPoint(0, cancel->height())).y(), 667 - 8);

        QPointer<ui::AlertController> guard(alert);
        QVERIFY(alert->pressActionAtIndex(1));
        // The "0" is the number of visible controllers counted inside the handler, so closing came
        // before the handler ran.
        QCOMPARE(ran, QStringList({"登录 / 注册", "0"}));
        QVERIFY(!screen->presentedViewController());
        QVERIFY(log.isEmpty());
        QTRY_VERIFY(guard.isNull());
    }

    void aTappedActionRunsOnceTheAlertHasGone()
    {
        auto *screen = new ui::ViewController;
        m_window->setRootViewController(screen);
        int ran = 0;
        auto *alert = new ui::AlertController("提示", "确定要删除此计划吗？", ui::AlertController::Style::Alert);
        // A null handler is allowed: such an action does no more than close the alert.
        alert->addAction(new ui::AlertAction("取消", ui::AlertAction::Style::Cancel, nullptr));
        auto *ok = new ui::AlertAction("确定", ui::AlertAction::Style::Destructive, [&](ui::AlertAction *) { ++ran; });
        alert->addAction(ok);
        screen->presentViewController(alert, false);
        zt::shoot(m_window.get(), "alert-controller-alert");
        QWidget *button = alert->buttonForAction(ok);
        // Two actions side by side, cancel on the left.
        QVERIFY(alert->buttonForAction(alert->actions().at(0))->x() < button->x());
        // A simulated click instead of pressActionAtIndex, so the button's own wiring is covered.
        // The handler may run after the click returns, hence the wait below.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreOf(button, m_window.get()));
        QTRY_COMPARE(ran, 1);
        QVERIFY(ui::AlertController::visibleAlertControllers().isEmpty());
    }

    void aDisabledActionDoesNothing()
    {
        auto *screen = new ui::ViewController;
        m_window->setRootViewController(screen);
        int ran = 0;
        auto *alert = new ui::AlertController("t", "m", ui::AlertController::Style::Alert);
        auto *action = new ui::AlertAction("确定", ui::AlertAction::Style::Default, [&](ui::AlertAction *) { ++ran; });
        action->setEnabled(false);
        alert->addAction(action);
        QVERIFY(!alert->pressActionAtIndex(0)); // not presented yet
        screen->presentViewController(alert, false);
        // Now presented, so this refusal is due to the disabled action alone. It must also leave
        // the alert open for the press that follows.
        QVERIFY(!alert->pressActionAtIndex(0));
        QCOMPARE(ran, 0);
        // Enabling takes effect on an alert that is already on screen.
        action->setEnabled(true);
        QVERIFY(alert->pressActionAtIndex(0));
        QCOMPARE(ran, 1);
        // The closed alert is still called here, so no events may be run after the press above, or
        // its deferred deletion could come first.
        QVERIFY(!alert->pressActionAtIndex(0)); // already closed
    }

    void aPickerOnAnAlertControllerSitsAboveTheActions()
    {
        auto *screen = new ui::ViewController;
        m_window->setRootViewController(screen);
        auto *alert
            = new ui::AlertController("选择日期", QString(11, QChar('\n')), ui::AlertController::Style::ActionSheet);
        bool taken = false;
        alert->addAction(
            new ui::AlertAction("确定", ui::AlertAction::Style::Cancel, [&](ui::AlertAction *) { taken = true; }));
        // As wide as the sheet, 375 less 16, and placed 30 down, so the sheet must be at least 246
        // high to hold it.
        auto *picker = new ui::View(QRectF(0, 30, 375 - 16, 216));
        picker->setBackgroundColor(QColor("#eeeeee"));
        // Added before presenting, so that the sheet's first layout already has the picker in it.
        alert->view()->addSubview(picker);
        screen->presentViewController(alert, false);
        zt::shoot(m_window.get(), "alert-controller-picker");
        QCOMPARE(alert->view()->frame().width(), 375.0 - 16);
        QVERIFY(alert->view()->frame().height() >= 30 + 216);
        QVERIFY(picker->isVisible());
        // A tap beside the sheet takes the cancel-style action.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
        // The handler belongs to the cancel-style action, so the flag shows that the tap ran it
        // and did not merely close the sheet.
        QTRY_VERIFY(taken);
    }

    void anActionMayPresentTheNextAlert()
    {
        auto *screen = new ui::ViewController;
        m_window->setRootViewController(screen);
        auto *first = new ui::AlertController("一", "", ui::AlertController::Style::Alert);
        // Filled in by the handler below through a reference, so it has to live in the test's
        // scope; null means that the handler has not run.
        ui::AlertController *second = nullptr;
        first->addAction(new ui::AlertAction("下一步", ui::AlertAction::Style::Default, [&](ui::AlertAction *) {
            second = new ui::AlertController("二", "", ui::AlertController::Style::Alert);
            second->addAction(new ui::AlertAction("好的", ui::AlertAction::Style::Cancel, nullptr));
            // The same screen presents again from inside the handler. That works because the first
            // alert has been closed by then and no longer counts as presented.
            screen->presentViewController(second, true);
        }));
        screen->presentViewController(first, false);
        first->pressActionAtIndex(0);
        QVERIFY(second);
        QCOMPARE(screen->presentedViewController(), second);
        QCOMPARE(ui::AlertController::visibleAlertControllers(), QList<ui::AlertController *>({second}));
        // Closing the second leaves the screen with nothing presented: the first does not come
        // back, unlike stacked alert views.
        second->pressActionAtIndex(0);
        QVERIFY(!screen->presentedViewController());
    }

private:
    // Made anew by init() and released by cleanup(). A test may release it earlier to work without
    // a window, since a second reset() on an empty pointer does nothing.
    std::unique_ptr<ui::Window> m_window;
};

ZELVARA_TEST(TestUiAlerts)
#include "tst_UiAlerts.moc"
