/*
 * Shows the passcode screen in two ways and covers the window while the app is in the background.
 * The enabling, changing and turning-off modes go through showModal and end in modalFinished; the
 * lock itself is laid on the key window by showLockScreen and ends in lockFinished. Both endings
 * notify the same delegate. The members for the open screens also serve as state: while one is
 * set, a second screen of its kind is not opened. The timer methods compare a start time in the
 * keychain with a duration in the user defaults.
 */
#include "LTHPasscodeLock.h"

#include "account/LTHNavigationViewController.h"

#include "app/util/Function.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Keychain.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

#include <QTimeZone>

namespace {

constexpr int kSlideMs = 150;

// Seconds since 2001-01-01 00:00 UTC, the phone platform's reference date.
double secondsSinceReferenceDate(const QDateTime &time)
{
    // Fixed in UTC, so the device's time zone does not shift the result: 2001-01-01 00:01:30 UTC
    // gives 90.0.
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return double(reference.msecsTo(time)) / 1000.0;
}

} // namespace

LTHPasscodeLock *LTHPasscodeLock::sharedUser()
{
    // Lives for the whole run, as the lock it stands for.
    static LTHPasscodeLock *shared = new LTHPasscodeLock;
    return shared;
}

LTHPasscodeLock::LTHPasscodeLock()
{
    // These connections are made when the shared object is first asked for, so the window is
    // covered only from then on.
    ui::Application *application = ui::Application::sharedApplication();
    connect(application, &ui::Application::applicationDidEnterBackground, this, &LTHPasscodeLock::coverWindow);
    connect(application, &ui::Application::applicationDidBecomeActive, this, &LTHPasscodeLock::uncoverWindow);
}

bool LTHPasscodeLock::doesPasscodeExist()
{
    return sys::Keychain::hasItem(LTHPasscodeViewController::kService, LTHPasscodeViewController::kPasscodeAccount);
}

void LTHPasscodeLock::showForEnablingPasscodeInViewController(ui::ViewController *over)
{
    showModal(LTHPasscodeViewController::Mode::Enabling, over);
}

void LTHPasscodeLock::showForChangingPasscodeInViewController(ui::ViewController *over)
{
    showModal(LTHPasscodeViewController::Mode::Changing, over);
}

void LTHPasscodeLock::showForTurningOffPasscodeInViewController(ui::ViewController *over)
{
    showModal(LTHPasscodeViewController::Mode::TurningOff, over);
}

void LTHPasscodeLock::showModal(LTHPasscodeViewController::Mode mode, ui::ViewController *over)
{
    Q_ASSERT(over);
    // The assertion works only in debug builds, so a null controller is checked again here. A set
    // m_screen means a modal passcode screen is still open, and the new request is dropped.
    if (!over || m_screen)
        return;
    auto *screen = new LTHPasscodeViewController(mode);
    screen->setTitle(LTHPasscodeViewController::titleForMode(mode));
    screen->navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(
        QStringLiteral("取消"), ui::BarButtonItem::Style::Plain, [screen] { screen->cancel(); }, screen));
    // The outcome is ignored: however the screen ends, it is closed and the delegate looks up the
    // state itself.
    screen->setFinished([this](bool) { modalFinished(); });
    auto *navigation = new LTHNavigationViewController(screen);
    m_screen = screen;
    m_modal = navigation;
    over->presentViewController(navigation, true);
}

void LTHPasscodeLock::modalFinished()
{
    // The pointer is copied before the members are cleared. They are cleared before the delegate
    // is called, so a delegate that opens another passcode screen at once is not turned away by
    // showModal.
    ui::ViewController *modal = m_modal.data();
    m_screen.clear();
    m_modal.clear();
    if (modal)
        modal->dismissViewControllerAnimatedCompletion(true);
    if (LTHPasscodeLockDelegate *d = delegate())
        d->passcodeViewControllerWasDismissed();
}

bool LTHPasscodeLock::isShowingLockScreen() const
{
    return !m_lockScreen.isNull();
}

void LTHPasscodeLock::showLockScreen()
{
    if (isShowingLockScreen())
        return;
    // This comes before the window check, so an open modal passcode screen is cancelled even if
    // there is no window for the lock.
    if (m_screen)
        m_screen->cancel();
    ui::Window *window = ui::Application::sharedApplication()->keyWindow();
    if (!window)
        return;
    auto *screen = new LTHPasscodeViewController(LTHPasscodeViewController::Mode::Lock);
    screen->setFinished([this](bool) { lockFinished(); });
    // Stored before the view is set up, so isShowingLockScreen() is already true while
    // viewDidAppear runs.
    m_lockScreen.reset(screen);
    ui::View *lockView = screen->view();
    // setParent() hides a widget, hence the show() below; raise() puts it above the window's other
    // children. No controller presents this screen, so viewDidAppear is called by hand.
    lockView->setParent(window);
    lockView->setFrame(QRectF(QPointF(), window->frame().size()));
    lockView->show();
    lockView->raise();
    screen->viewDidAppear(false);
    // Laid straight on the window, it asks for its status bar style itself.
    ui::Application::sharedApplication()->requestStatusBarStyle(screen, ui::StatusBarStyle::Default);
}

void LTHPasscodeLock::lockFinished()
{
    LTHPasscodeViewController *screen = m_lockScreen.get();
    if (!screen)
        return;
    // Slides away downwards, then goes.
    ui::View *lockView = screen->view();
    // The app is unlocked: taps reach it while the lock slides away.
    lockView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // One full height down: a lock 568 high slides from y = 0 to y = 568, just out of the window.
    const QPoint below(0, int(lockView->frame().height()));
    // The screen is released only when the slide is over, because its view is what moves. Until
    // then isShowingLockScreen() stays true, and the delegate is told last.
    ui::Animation::animate(lockView, "pos", below, kSlideMs, [this] {
        m_lockScreen.reset();
        if (LTHPasscodeLockDelegate *d = delegate())
            d->passcodeViewControllerWasDismissed();
    });
}

void LTHPasscodeLock::saveTimerStartTime()
{
    const QString start = QString::asprintf("%f", secondsSinceReferenceDate(sys::Clock::now()));
    sys::Keychain::setPassword(start, LTHPasscodeViewController::kService,
                               LTHPasscodeViewController::kTimerStartAccount);
}

double LTHPasscodeLock::timerDuration() const
{
    return sys::UserDefaults::standard().doubleForKey(kTimerDurationKey);
}

bool LTHPasscodeLock::didPasscodeTimerEnd() const
{
    const QString start = sys::Keychain::passwordForService(LTHPasscodeViewController::kService,
                                                            LTHPasscodeViewController::kTimerStartAccount);
    // Without a stored start time the timer counts as ended.
    if (start.isEmpty())
        return true;
    // The exact moment counts as ended: with a start of 1000 and a duration of 60, 1060 is over
    // and 1059.9 is not.
    return secondsSinceReferenceDate(sys::Clock::now()) - start.toDouble() >= timerDuration();
}

void LTHPasscodeLock::coverWindow()
{
    ui::Window *window = ui::Application::sharedApplication()->keyWindow();
    // An existing cover is not doubled, and without a passcode the window stays uncovered.
    if (!window || m_cover || !doesPasscodeExist())
        return;
    auto *cover = new ui::View(QRectF(QPointF(), window->frame().size()), window);
    cover->setBackgroundColor(Function::getColorForRootBg());
    cover->show();
    cover->raise();
    m_cover = cover;
}

void LTHPasscodeLock::uncoverWindow()
{
    // The app can become active with no cover in place; deleting a null pointer does nothing.
    delete m_cover.data();
}
