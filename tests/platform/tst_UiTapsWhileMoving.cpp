// Taps while something moves, as on the phone: a view that is fading takes
// taps or lets them through as the alpha it goes to says (a loading tip
// fading in takes the second tap of a double tap), and no new tap reaches
// the screens while a push, a pop, a present or a dismiss slides them, or
// while a window's new root dissolves in over the old one. On a phone too
// busy to draw, those moves count their time from their first frame drawn.
#include "HeldFrames.h"
#include "TestRegistry.h"
#include "Waits.h"
#include "tst_UiHelpers.h"

#include "platform/sys/Device.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/InteractionPause.h"
#include "platform/ui/ProgressHud.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
const int kResetHook = (zt::addResetHook(&uitest::resetKit), 0);

enum class Fade { In, Out, InStopped, LoadingTip };
enum class Move { Push, Pop, Present, Dismiss };
enum class Layer { Root, Push, Pop, Present, Dismiss, AlertIn, AlertOut, SheetIn, SheetOut, AlertController };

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
Q_DECLARE_METATYPE(Layer)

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

    // Whether the window draws a frame (it is asked for one): it handles a
    // request to be drawn.
    bool drawsAFrame()
    {
        struct Frames : QObject
        {
            bool drawn = false;
            bool eventFilter(QObject *, QEvent *event) override
            {
                drawn |= event->type() == QEvent::UpdateRequest;
                return false;
            }
        } frames;
        m_window->installEventFilter(&frames);
        m_window->update();
        return zt::waitFor([&frames] { return frames.drawn; });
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

    // Her phone is so busy that it has not drawn the window since a move
    // began: she still sees the screen before it, however long the move's
    // time has run, and no tap lands. The move's time counts from its first
    // frame drawn.
    void aMoveCountsFromItsFirstDrawnFrame_data()
    {
        QTest::addColumn<Layer>("layer");
        QTest::addColumn<bool>("screenInFront"); // once it stands, a screen takes the tap
        QTest::newRow("new root") << Layer::Root << true;
        QTest::newRow("push") << Layer::Push << true;
        QTest::newRow("pop") << Layer::Pop << true;
        QTest::newRow("present") << Layer::Present << true;
        QTest::newRow("dismiss") << Layer::Dismiss << true;
        QTest::newRow("alert in") << Layer::AlertIn << false;
        QTest::newRow("alert out") << Layer::AlertOut << true;
        QTest::newRow("sheet in") << Layer::SheetIn << false;
        QTest::newRow("sheet out") << Layer::SheetOut << true;
        QTest::newRow("alert controller in") << Layer::AlertController << false;
    }
    void aMoveCountsFromItsFirstDrawnFrame()
    {
        QFETCH(Layer, layer);
        QFETCH(bool, screenInFront);
        auto *first = new ui::ViewController;
        auto *nav = new ui::NavigationController(first);
        m_window->setRootViewController(nav);
        m_window->makeKeyAndVisible();
        QPushButton *below = buttonOn(first);
        auto *second = new ui::ViewController;
        second->view()->setBackgroundColor(Qt::white);
        QPushButton *above = buttonOn(second);
        // Where either screen's button shows once it stands: in the
        // navigation's content, or on the whole window.
        const QPoint inContent = centreIn(m_window.get(), below);
        const QPoint onWindow = QRect(120, 300, 120, 44).center();
        const QList<QPoint> where{inContent, onWindow};
        QSignalSpy belowClicked(below, &QPushButton::clicked);
        QSignalSpy aboveClicked(above, &QPushButton::clicked);

        // The stage, set at once and drawn.
        ui::Animation::setEnabled(false);
        ui::AlertView *alert = nullptr;
        if (layer == Layer::AlertIn || layer == Layer::AlertOut)
            alert = new ui::AlertView(QStringLiteral("提示"), QStringLiteral("网络不给力"), nullptr,
                                      QStringLiteral("确定"), {});
        ui::ActionSheet *sheet = nullptr;
        if (layer == Layer::SheetIn || layer == Layer::SheetOut)
            sheet = new ui::ActionSheet(QString(), nullptr, QStringLiteral("取消"), QString(),
                                        {QStringLiteral("男"), QStringLiteral("女")});
        if (layer == Layer::Pop)
            nav->pushViewControllerAnimated(second, false);
        if (layer == Layer::Dismiss)
            first->presentViewControllerAnimatedCompletion(second, false);
        if (layer == Layer::AlertOut)
            alert->show();
        if (layer == Layer::SheetOut)
            sheet->show();
        ui::Animation::setEnabled(true);
        QVERIFY(drawsAFrame());
        QVERIFY(!ui::InteractionPause::isActive());

        zt::HeldFrames clock;
        {
            zt::HeldPaint busy(m_window.get());
            switch (layer) {
            case Layer::Root:
                m_window->setRootViewController(second);
                break;
            case Layer::Push:
                nav->pushViewControllerAnimated(second, true);
                break;
            case Layer::Pop:
                nav->popViewControllerAnimated(true);
                break;
            case Layer::Present:
                first->presentViewControllerAnimatedCompletion(second, true);
                break;
            case Layer::Dismiss:
                first->dismissViewControllerAnimatedCompletion(true);
                break;
            case Layer::AlertIn:
                alert->show();
                break;
            case Layer::AlertOut:
                alert->dismissWithClickedButtonIndexAnimated(0, true);
                break;
            case Layer::SheetIn:
                sheet->show();
                break;
            case Layer::SheetOut:
                sheet->dismissWithClickedButtonIndexAnimated(2, true);
                break;
            case Layer::AlertController:
                first->presentViewControllerAnimatedCompletion(
                    new ui::AlertController(QStringLiteral("提示"), QString(), ui::AlertController::Style::Alert),
                    true);
                break;
            }
            QVERIFY(ui::InteractionPause::isActive());
            // Far longer than any move takes, and still nothing drawn.
            for (int i = 0; i < 20; ++i) {
                clock.advanceBy(100);
                QCoreApplication::processEvents();
            }
            QVERIFY(ui::InteractionPause::isActive());
            for (const QPoint &point : where)
                tap(point);
            QCOMPARE(belowClicked.count() + aboveClicked.count(), 0);
        }

        // Drawn at last: the move runs its whole time from here.
        QVERIFY(drawsAFrame());
        QVERIFY(ui::InteractionPause::isActive());
        QVERIFY(zt::waitFor([&clock] {
            clock.advanceBy(20);
            return !ui::InteractionPause::isActive();
        }));
        for (const QPoint &point : where)
            tap(point);
        QCOMPARE(belowClicked.count() + aboveClicked.count(), screenInFront ? 1 : 0);
    }

    // A pause that begins while a press is on its way (a field whose focus
    // brings a sheet, as the birthday's does) lets the rest of that tap
    // through: what saw it pressed sees it let go (a scroll view's drag, the
    // drag back, both watching at the application's door, would otherwise
    // take her next tap for the end of this one), and the sheet, once in,
    // takes her next tap.
    void aPressThatBringsALayerEndsAsItWould()
    {
        auto *root = new ui::ViewController;
        m_window->setRootViewController(root);
        m_window->makeKeyAndVisible();
        auto *field = new QLineEdit(root->view());
        field->setGeometry(20, 200, 335, 44);
        field->setFocusPolicy(Qt::ClickFocus); // as the kit's fields
        field->show();
        int answers = 0;
        struct BringsASheet : QObject
        {
            int *answers;
            explicit BringsASheet(int *counter) : answers(counter) { }
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::FocusIn) {
                    auto *sheet = new ui::ActionSheet(QString(), nullptr, QStringLiteral("确定"), QString(), {});
                    sheet->setClickedHandler([this](ui::ActionSheet *, int) { ++*answers; });
                    sheet->show();
                }
                return false;
            }
        } bringsASheet(&answers);
        field->installEventFilter(&bringsASheet);
        // Focus moves on the press only in the active window.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // At the door after the pauses' own watcher, so it sees first.
        QVERIFY(!ui::InteractionPause::isActive());
        struct Finger : QObject
        {
            QWidget *field = nullptr;
            bool down = false;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (watched == field && event->type() == QEvent::MouseButtonPress)
                    down = true;
                if (watched == field && event->type() == QEvent::MouseButtonRelease)
                    down = false;
                return false;
            }
        } finger;
        finger.field = field;
        qApp->installEventFilter(&finger);

        tap(centreIn(m_window.get(), field));
        QVERIFY(ui::InteractionPause::isActive());
        QVERIFY2(!finger.down, "the field was pressed and never let go");

        QTRY_VERIFY(!ui::InteractionPause::isActive());
        QCOMPARE(ui::ActionSheet::visibleActionSheets().size(), 1);
        QWidget *ok = ui::ActionSheet::visibleActionSheets().first()->buttonAtIndex(0);
        tap(centreIn(m_window.get(), ok));
        QCOMPARE(answers, 1);
        QVERIFY(!finger.down);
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
