// Taps while something moves, as on the phone: a view that is fading takes
// taps or lets them through as the alpha it goes to says (a loading tip
// fading in takes the second tap of a double tap), and no new tap reaches
// the screens while a push, a pop, a present or a dismiss slides them, or
// while a window's new root dissolves in over the old one.
#include "TestRegistry.h"
#include "tst_UiHelpers.h"

#include "platform/sys/Device.h"
#include "platform/ui/Animation.h"
#include "platform/ui/InteractionPause.h"
#include "platform/ui/ProgressHud.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
const int kResetHook = (zt::addResetHook(&uitest::resetKit), 0);

enum class Fade { In, Out, InStopped, LoadingTip };
enum class Move { Push, Pop, Present, Dismiss };

QPushButton *buttonOn(ui::ViewController *screen)
{
    auto *button = new QPushButton(QStringLiteral("保存"), screen->view());
    button->setGeometry(120, 300, 120, 44);
    button->show();
    return button;
}

QPoint centreIn(QWidget *window, QWidget *widget)
{
    return widget->mapTo(window, widget->rect().center());
}

} // namespace

Q_DECLARE_METATYPE(Fade)
Q_DECLARE_METATYPE(Move)

class TestUiTapsWhileMoving : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<ui::Window> m_window;
    bool m_animations = false;

    void tap(const QPoint &point)
    {
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    }

private slots:
    void init()
    {
        Q_UNUSED(kResetHook);
        sys::Device::setProfile(sys::DeviceProfile());
        // Fades and slides must really take their time here.
        m_animations = ui::Animation::isEnabled();
        ui::Animation::setEnabled(true);
        m_window.reset(new ui::Window);
    }
    void cleanup()
    {
        ui::Animation::setEnabled(m_animations);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ui::InteractionPause::isActive());
    }

    void aFadingViewTakesTapsAsItsTargetAlphaSays_data()
    {
        QTest::addColumn<Fade>("fade");
        QTest::addColumn<bool>("reachesBeneath");
        QTest::newRow("fading in from 0") << Fade::In << false;
        QTest::newRow("fading out from 1") << Fade::Out << true;
        QTest::newRow("a fade-in stopped at 0") << Fade::InStopped << true;
        QTest::newRow("the loading tip shown") << Fade::LoadingTip << false;
    }
    void aFadingViewTakesTapsAsItsTargetAlphaSays()
    {
        QFETCH(Fade, fade);
        QFETCH(bool, reachesBeneath);
        auto *root = new ui::ViewController;
        m_window->setRootViewController(root);
        m_window->makeKeyAndVisible();
        QPushButton *button = buttonOn(root);
        QSignalSpy clicked(button, &QPushButton::clicked);

        QPointer<ui::View> overlay = new ui::View(root->view()->bounds(), root->view());
        overlay->setBackgroundColor(Qt::black);
        overlay->show();
        switch (fade) {
        case Fade::In:
            overlay->setAlpha(0);
            ui::Animation::animate(overlay, "alpha", 1.0, 300);
            break;
        case Fade::Out:
            ui::Animation::animate(overlay, "alpha", 0.0, 300);
            break;
        case Fade::InStopped:
            overlay->setAlpha(0);
            ui::Animation::animate(overlay, "alpha", 1.0, 300);
            ui::Animation::stop(overlay, "alpha");
            break;
        case Fade::LoadingTip:
            delete overlay;
            overlay = ui::ProgressHud::showHUDAddedToAnimated(root->view(), true);
            break;
        }
        // The fade has not ticked yet: its first frame is still 0 (or 1).
        tap(centreIn(m_window.get(), button));
        QCOMPARE(clicked.count(), reachesBeneath ? 1 : 0);
    }

    void noTapReachesTheScreensWhileTheyMove_data()
    {
        QTest::addColumn<Move>("move");
        QTest::addColumn<bool>("straightOnTheWidget");
        for (bool straight : {false, true}) {
            const char *how = straight ? "sent to the button" : "on the window";
            QTest::addRow("push, %s", how) << Move::Push << straight;
            QTest::addRow("pop, %s", how) << Move::Pop << straight;
            QTest::addRow("present, %s", how) << Move::Present << straight;
            QTest::addRow("dismiss, %s", how) << Move::Dismiss << straight;
        }
    }
    void noTapReachesTheScreensWhileTheyMove()
    {
        QFETCH(Move, move);
        QFETCH(bool, straightOnTheWidget);
        auto *first = new ui::ViewController;
        auto *nav = new ui::NavigationController(first);
        m_window->setRootViewController(nav);
        m_window->makeKeyAndVisible();
        auto *second = new ui::ViewController;
        second->view()->setBackgroundColor(Qt::white);
        QPushButton *below = buttonOn(first);
        QPushButton *above = buttonOn(second);
        QSignalSpy belowClicked(below, &QPushButton::clicked);
        QSignalSpy aboveClicked(above, &QPushButton::clicked);

        // Set up the stage at once, then start the move that is timed.
        if (move == Move::Pop)
            nav->pushViewControllerAnimated(second, false);
        if (move == Move::Dismiss)
            first->presentViewControllerAnimatedCompletion(second, false);
        bool done = false;
        switch (move) {
        case Move::Push:
            nav->pushViewControllerAnimated(second, true);
            break;
        case Move::Pop:
            nav->popViewControllerAnimated(true);
            break;
        case Move::Present:
            first->presentViewControllerAnimatedCompletion(second, true, [&done] { done = true; });
            break;
        case Move::Dismiss:
            first->dismissViewControllerAnimatedCompletion(true, [&done] { done = true; });
            break;
        }
        QVERIFY(ui::InteractionPause::isActive());
        for (QPushButton *button : {below, above}) {
            if (straightOnTheWidget)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                tap(centreIn(m_window.get(), button));
        }
        QCOMPARE(belowClicked.count() + aboveClicked.count(), 0);

        // Once the screens stand still, the screen in front takes taps again.
        QTRY_VERIFY(!ui::InteractionPause::isActive());
        if (move == Move::Present || move == Move::Dismiss)
            QVERIFY(done);
        const bool aboveInFront = move == Move::Push || move == Move::Present;
        QPushButton *front = aboveInFront ? above : below;
        tap(centreIn(m_window.get(), front));
        QCOMPARE((aboveInFront ? aboveClicked : belowClicked).count(), 1);
    }

    // The login gives way to the tabs at once: a tap meant for the login (its
    // back arrow) must not land on what the tabs have there.
    void aNewRootTakesNoTapUntilItHasDissolvedIn_data()
    {
        QTest::addColumn<bool>("animated");
        QTest::newRow("animated") << true;
        QTest::newRow("without animations") << false;
    }
    void aNewRootTakesNoTapUntilItHasDissolvedIn()
    {
        QFETCH(bool, animated);
        auto *login = new ui::ViewController;
        m_window->setRootViewController(login);
        m_window->makeKeyAndVisible();
        QPushButton *back = buttonOn(login);
        QSignalSpy backClicked(back, &QPushButton::clicked);
        const QPoint at = centreIn(m_window.get(), back);
        auto *tabs = new ui::ViewController;
        QPushButton *invite = buttonOn(tabs);
        QSignalSpy inviteClicked(invite, &QPushButton::clicked);

        ui::Animation::setEnabled(animated);
        m_window->setRootViewController(tabs);
        QCOMPARE(ui::InteractionPause::isActive(), animated);
        tap(at);
        QCOMPARE(backClicked.count(), 0);
        QCOMPARE(inviteClicked.count(), animated ? 0 : 1);

        // Dissolved in, the new root takes the next tap; nothing of the old is left over it.
        QTRY_VERIFY(!ui::InteractionPause::isActive());
        tap(at);
        QCOMPARE(inviteClicked.count(), animated ? 1 : 2);
        QCOMPARE(m_window->childAt(at), invite);
    }

    void aTapBegunBeforeAMoveEndsAsItWould()
    {
        auto *first = new ui::ViewController;
        auto *nav = new ui::NavigationController(first);
        m_window->setRootViewController(nav);
        m_window->makeKeyAndVisible();
        QPushButton *button = buttonOn(first);
        QSignalSpy clicked(button, &QPushButton::clicked);
        const QPoint at = centreIn(m_window.get(), button);

        QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        nav->pushViewControllerAnimated(new ui::ViewController, true);
        QVERIFY(ui::InteractionPause::isActive());
        QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(clicked.count(), 1);
        QTRY_VERIFY(!ui::InteractionPause::isActive());
    }
};

ZELVARA_TEST(TestUiTapsWhileMoving)
#include "tst_UiTapsWhileMoving.moc"
