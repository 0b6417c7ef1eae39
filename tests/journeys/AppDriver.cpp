/*
 * Drives the app inside the test's own process as a finger and a keyboard would, and reads the
 * screen back as a list of shown texts. launch() comes first: it starts the devserver, points the
 * configuration at it and creates the delegate whose window the other steps work on. A typical
 * step polls while the event loop runs, finds its target by text or position, checks that a tap
 * would land there and then sends the event. A step that gives up usually goes through fail(),
 * which leaves the screen, its texts and the latest requests in m_error and returns false, so a
 * journey can stop at the first false. Along the way m_faults inspects the window and keeps what
 * it finds until faults() takes it.
 */
#include "AppDriver.h"

#include "FakeServices.h"
#include "HeldFrames.h"
#include "Shots.h"
#include "ShownText.h"

#include "app/server/AppConfiguration.h"
#include "app/store/CurrentUser.h"
#include "services/PaymentService.h"
#include "shell/AppStart.h"
#include "shell/ZelvaraAppDelegate.h"

#include "platform/sys/Config.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InteractionPause.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QPropertyAnimation>
#include <QTest>
#include <QWheelEvent>

namespace jt {

namespace {

constexpr int kWheelAngle = -360; // three notches down
// Bounds the scroll loops, so a list that keeps growing ends in a result instead of a hang.
constexpr int kMaxWheelTurns = 400;

// Only the shown text is trimmed, so a wanted text with outer spaces can't match exactly. Without
// exact, "回复" also matches "回复(3)".
bool matches(const QString &shown, const QString &wanted, bool exact)
{
    const QString s = shown.trimmed();
    return exact ? s == wanted : s.contains(wanted);
}

// The found text whose tap target is the most specific: the last one in
// painting order (overlays come last).
const ShownText *lastMatch(const QList<ShownText> &texts, const QString &text, bool exact)
{
    // A field's hint is what it shows too, but a real text wins.
    const ShownText *hint = nullptr;
    for (auto it = texts.crbegin(); it != texts.crend(); ++it) {
        if (!matches(it->text, text, exact))
            continue;
        if (!it->isPlaceholder)
            return &*it;
        // Going backwards, the first hint met is the last one painted. It is kept aside while the
        // search goes on for a real text.
        if (!hint)
            hint = &*it;
    }
    // The result points into the caller's list, so that list must outlive it. Null when nothing
    // matches.
    return hint;
}

// Covers the kit's own field classes and their subclasses. An editor widget inside one is not
// counted, which is why typeInto() also accepts focus on a descendant.
bool isField(QWidget *w)
{
    return qobject_cast<ui::TextField *>(w) || qobject_cast<ui::TextView *>(w) || qobject_cast<ui::SearchBar *>(w);
}

} // namespace

// Handed over as a function because the screen changes during a journey. screenName() copes with
// there being no window yet.
AppDriver::AppDriver() : m_faults(std::make_unique<ScreenFaults>([this] { return screenName(); })) { }

AppDriver::~AppDriver()
{
    // Takes the delegate off the shared application while the other members are still alive.
    quit();
}

// Returns false in every case, so callers can write "return fail(...)". Each call replaces
// m_error; only the latest failure is kept.
bool AppDriver::fail(const QString &why)
{
    const QStringList requests = m_server ? m_server->requests() : QStringList();
    // The four texts go into one arg() call, which fills all places in a single pass: a "%1"
    // inside a shown text is left alone. The last four requests are listed: of 10 those from index
    // 6, of 2 both.
    m_error = QStringLiteral("on %1: %2\nshown:\n%3\nlast requests:\n  %4")
                  .arg(screenName(), why, shownTextDump(),
                       requests.mid(std::max(0, int(requests.size()) - 4)).join(QStringLiteral("\n  ")));
    return false;
}

// ---- Start ---------------------------------------------------------------------

bool AppDriver::startServer()
{
    // A relaunch after quit() keeps the running server, with its data and the overrides set below.
    if (m_server)
        return true;
    // The callback writes to m_faults, which the constructor has already made.
    m_server = std::make_unique<DevServerRun>(
        [this](const QString &line) { m_faults->note(QStringLiteral("the devserver answered %1").arg(line)); });
    if (!m_server->start())
        return fail(QStringLiteral("the devserver did not start: %1").arg(m_server->errorOutput()));
    // One devserver plays the main, notice and shop servers, as for a run
    // by hand; the shared clients and services start afresh on them.
    const QString base = m_server->baseUrl().toString();
    for (const QString &key : {AppConfiguration::kApiBase, AppConfiguration::kNoticeBase, AppConfiguration::kShopBase,
                               LocalPaymentService::kStandInBaseKey})
        sys::Config::setOverride(key, base);
    // The devserver's demo merchant (tools/devserver/DemoPayment.h), as
    // scripts/run hands it to the app.
    sys::Config::setOverride(AppConfiguration::kPaymentPartner, QStringLiteral("7315004962718843"));
    sys::Config::setOverride(AppConfiguration::kPaymentSeller, QStringLiteral("demo-seller@devserver.invalid"));
    sys::Config::setOverride(AppConfiguration::kPaymentKeyFile, m_server->paymentKeyFile());
    // Comes after the overrides, so that what starts afresh finds the devserver's address.
    zt::FakeServices::reset();
    return true;
}

bool AppDriver::launch()
{
    if (!startServer())
        return false;
    // As a new process: the stored user read afresh, the kit at its start.
    CurrentUser::reload();
    // The new delegate is built before the assignment destroys an old one, so call quit() before
    // launching again.
    m_delegate = std::make_unique<ZelvaraAppDelegate>();
    AppStart::begin(*m_delegate);
    // The wait runs the event loop, without which the app in this process could neither load nor
    // paint. window() is tested first because it may still be null.
    if (!QTest::qWaitFor([this] { return window() && window()->isVisible() && m_delegate->hasPaintedFirstFrame(); },
                         kWaitMs))
        return fail(QStringLiteral("the app's window never painted"));
    return true;
}

// Ends the app but leaves the server running, so launch() can follow as a restart. A second call
// does nothing, which lets the destructor call it after a test already has.
void AppDriver::quit()
{
    if (!m_delegate)
        return;
    // The shared application outlives the delegate, so it must let go of it before the delegate is
    // destroyed.
    ui::Application::sharedApplication()->setDelegate(nullptr);
    m_delegate.reset();
}

// ---- Where we are ----------------------------------------------------------------

ui::Window *AppDriver::window() const
{
    // Null before launch() and after quit(); callers that may run then have to check.
    return m_delegate ? m_delegate->window() : nullptr;
}

// Walks from the root to the innermost screen. A presented controller is followed first because it
// covers the tabs and stacks below it; after that come the selected tab and the top of the stack.
// Tabs holding a stack thus give the stack's top screen, and an empty container is itself the
// answer.
ui::ViewController *AppDriver::topScreen() const
{
    ui::ViewController *vc = window() ? window()->rootViewController() : nullptr;
    // The depth limit ends the walk even if the controllers should lead back to one another.
    for (int depth = 0; vc && depth < 32; ++depth) {
        if (ui::ViewController *presented = vc->presentedViewController()) {
            vc = presented;
            continue;
        }
        if (auto *tabs = qobject_cast<ui::TabBarController *>(vc); tabs && tabs->selectedViewController()) {
            vc = tabs->selectedViewController();
            continue;
        }
        if (auto *nav = qobject_cast<ui::NavigationController *>(vc); nav && nav->topViewController()) {
            vc = nav->topViewController();
            continue;
        }
        break;
    }
    return vc;
}

QString AppDriver::screenName() const
{
    ui::ViewController *screen = topScreen();
    if (!screen)
        return QStringLiteral("(no screen)");
    // The title in the visible bar wins; the controller's own title is used when the bar shows
    // none.
    const QString shownTitle = title();
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(screen->metaObject()->className()),
             shownTitle.isEmpty() ? screen->title() : shownTitle);
}

QString AppDriver::title() const
{
    // The navigation bar on top: its title, or the text of its title view.
    if (!window())
        return {};
    const QList<ShownText> texts = shownTexts(window());
    QString shown;
    for (auto *bar : window()->findChildren<ui::NavigationBar *>()) {
        // Bars of covered screens can still be in the widget tree, so a bar counts only if the
        // middle of its visible part is really seen.
        const QRect r = clippedRect(bar, bar->rect());
        if (r.isEmpty() || !isSeen(window(), bar, r.center()))
            continue;
        // There is no break on purpose of the loop: when several bars pass, the last one found
        // decides.
        if (!bar->displayedTitle().isEmpty()) {
            shown = bar->displayedTitle();
            continue;
        }
        QWidget *titleView = bar->displayedTitleView();
        // The title view may be the text widget itself or a container around it. With several
        // texts inside, the last in the list is taken.
        for (const ShownText &text : texts)
            if (titleView && (text.widget == titleView || titleView->isAncestorOf(text.widget)))
                shown = text.text;
    }
    return shown;
}

QWidget *AppDriver::findVisibleByText(const QString &text, bool exact) const
{
    const QList<ShownText> texts = shownTexts(window());
    const ShownText *found = lastMatch(texts, text, exact);
    // A raw pointer, null when nothing matches. Don't hold it across a wait: events run there and
    // may delete the widget.
    return found ? found->widget.data() : nullptr;
}

int AppDriver::timesShown(const QString &text) const
{
    int times = 0;
    // Counts whole texts only, trimmed, and hints as well as real texts.
    for (const ShownText &shown : shownTexts(window()))
        times += shown.text.trimmed() == text ? 1 : 0;
    return times;
}

QString AppDriver::shownTextMatching(const QRegularExpression &pattern) const
{
    // Gives back the whole text, not just the matching part. The pattern may match anywhere in it,
    // so anchor it if the full text matters. The first match in the list wins.
    for (const ShownText &text : shownTexts(window()))
        if (pattern.match(text.text).hasMatch())
            return text.text;
    return {};
}

QString AppDriver::shownTextDump() const
{
    QStringList lines;
    // The coordinates are the text's centre in the window, the same point a tap on it would use,
    // so a dump can be compared with where a tap landed.
    for (const ShownText &text : shownTexts(window()))
        lines << QStringLiteral("  %1 [%2] at %3,%4")
                     .arg(text.text.left(60), QString::fromLatin1(text.widget->metaObject()->className()))
                     .arg(text.rect.center().x())
                     .arg(text.rect.center().y());
    return lines.join(QLatin1Char('\n'));
}

// ---- Waiting ----------------------------------------------------------------------

bool AppDriver::waitForText(const QString &text, bool exact)
{
    if (!QTest::qWaitFor([&] { return isShown(text, exact); }, kWaitMs))
        return fail(QStringLiteral("\"%1\" never showed").arg(text));
    // A newly reached state is a good moment to look for faults. waitForPicture() and
    // waitUntilGone() don't do this.
    m_faults->inspect(window());
    return true;
}

bool AppDriver::waitForTitle(const QString &wanted)
{
    // The comparison is exact and nothing is trimmed, unlike the one for texts.
    if (!QTest::qWaitFor([&] { return title() == wanted; }, kWaitMs))
        return fail(QStringLiteral("the title stayed \"%1\", not \"%2\"").arg(title(), wanted));
    m_faults->inspect(window());
    return true;
}

bool AppDriver::waitForPicture(const QString &name)
{
    const auto seen = [&] {
        for (auto *view : window()->findChildren<ui::ImageView *>()) {
            const QRect r = clippedRect(view, view->rect());
            // Compares the image's name, not its pixels, and needs the middle of the visible part
            // to be uncovered.
            if (view->image().name() == name && !r.isEmpty() && isSeen(window(), view, r.center()))
                return true;
        }
        return false;
    };
    if (!QTest::qWaitFor(seen, kWaitMs))
        return fail(QStringLiteral("the picture \"%1\" never showed").arg(name));
    return true;
}

bool AppDriver::waitUntilGone(const QString &text)
{
    // Succeeds at once if the text was never there, so wait for it to appear first when its going
    // is what matters.
    if (!QTest::qWaitFor([&] { return !isShown(text); }, kWaitMs))
        return fail(QStringLiteral("\"%1\" stayed on screen").arg(text));
    return true;
}

bool AppDriver::isBusy() const
{
    if (!window())
        return false;
    // One visible progress tip anywhere in the window is enough, covered or not. Without a window
    // nothing counts as busy.
    for (auto *hud : window()->findChildren<ui::ProgressHud *>())
        if (hud->isVisible())
            return true;
    return false;
}

// ---- Acting -----------------------------------------------------------------------

bool AppDriver::tapAt(const QPoint &point)
{
    if (!window())
        return fail(QStringLiteral("no window"));
    // The app's window is drawn inside the launch picture's window, at its
    // top left: the finger lands on that one, in the same coordinates.
    QTest::mouseClick(window()->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    // Says only that the click was sent. Whether it meets the right widget is for the callers to
    // find out beforehand with takesTapAt().
    return true;
}

bool AppDriver::tapWidget(QWidget *widget)
{
    if (!widget)
        return fail(QStringLiteral("nothing to tap"));
    // The wait below runs events that may delete the widget, so it is watched through a guarded
    // pointer.
    const QPointer<QWidget> guard(widget);
    QRect shown;
    // A widget deleted meanwhile (its screen went) never comes back: no wait.
    const bool reachable = QTest::qWaitFor(
                               [&] {
                                   // Ends the wait early; the "&& guard" after it then turns this
                                   // true into a failure.
                                   if (!guard)
                                       return true;
                                   // Measured anew at each poll, so the tap goes to the middle of
                                   // the part that shows. A button over y 790 to 829 in a window
                                   // ending at 799 is tapped at 794, not at its hidden centre.
                                   shown = clippedRect(guard, guard->rect());
                                   return !shown.isEmpty() && takesTapAt(window(), guard, shown.center())
                                          && !ui::InteractionPause::isActive();
                               },
                               kWaitMs)
                           && guard;
    if (!reachable)
        return fail(
            QStringLiteral("%1 is not on screen to tap").arg(guard ? guard->metaObject()->className() : "a widget"));
    // Before the tap, because the tap may already replace the screen.
    m_faults->inspect(window());
    return tapAt(shown.center());
}

bool AppDriver::doubleTapText(const QString &text)
{
    return tapText(text, true, 2);
}

// Shared by tapText() and doubleTapTextAsItAnswers(); it taps nothing itself. The point in centre
// is only good when this returns true, since it is also written by polls that fail.
bool AppDriver::reachableText(const QString &text, bool exact, QPoint *centre)
{
    // As a user: looks for it (scrolling down to it if it is not there),
    // waits while something such as a loading tip holds the tap, or while
    // the screens move, then finds where to tap.
    (void)QTest::qWaitFor([&] { return isShown(text, exact) || !isBusy(); }, kWaitMs);
    // The wait before this ends on the text or on the end of loading, and its result is ignored:
    // what is on screen now decides whether to scroll.
    if (!isShown(text, exact) && !scrollToText(text, exact))
        return fail(QStringLiteral("no \"%1\" to tap").arg(text));
    const bool reachable = QTest::qWaitFor(
        [&] {
            // The texts are read again at each poll, since the layout may have moved and the
            // widgets may have been replaced.
            const QList<ShownText> texts = shownTexts(window());
            const ShownText *found = lastMatch(texts, text, exact);
            if (!found)
                return false;
            *centre = found->rect.center();
            return takesTapAt(window(), found->widget, *centre) && !ui::InteractionPause::isActive();
        },
        kWaitMs);
    if (!reachable) {
        // The centre is where the text was last found, so childAt() can name the widget lying
        // there.
        QWidget *taker = window()->childAt(*centre);
        return fail(QStringLiteral("\"%1\" is seen but a tap on it lands on %2")
                        .arg(text, ui::InteractionPause::isActive() ? QStringLiteral("a screen that never stops moving")
                                   : taker ? QString::fromLatin1(taker->metaObject()->className())
                                           : QStringLiteral("nothing")));
    }
    m_faults->inspect(window());
    return true;
}

bool AppDriver::tapText(const QString &text, bool exact, int taps)
{
    QPoint centre;
    if (!reachableText(text, exact, &centre))
        return false;
    // The point is not looked up again between taps: a second tap lands on the same spot even if
    // the first has already changed what is there.
    for (int i = 0; i < taps; ++i)
        if (!tapAt(centre))
            return false;
    return true;
}

// Sends the second tap just as the first one's answer appears, while the screens may still be
// moving. The caller says through answered what counts as an answer.
bool AppDriver::doubleTapTextAsItAnswers(const QString &text, const std::function<bool()> &answered)
{
    QPoint centre;
    if (!reachableText(text, true, &centre))
        return false;
    // The setting is shared by the whole app, so it is put back at the end. That is also why
    // failures are reported only after that point and not where they occur.
    const bool animated = ui::Animation::isEnabled();
    ui::Animation::setEnabled(true);
    bool came = false;
    {
        // Lives only for this block: it must be gone before the wait for the screens to come to
        // rest.
        zt::HeldFrames frames;
        tapAt(centre);
        came = QTest::qWaitFor(answered, kWaitMs);
        // Without an answer there is no moment to hit, so the second tap is left out and the
        // failure is reported below.
        if (came)
            zt::secondTapOfDoubleTap(window()->window()->windowHandle(), centre);
    }
    const bool still = QTest::qWaitFor([] { return !ui::InteractionPause::isActive(); }, kWaitMs);
    ui::Animation::setEnabled(animated);
    // Checked before stillness, so a missing answer is the reason given when both went wrong.
    if (!came)
        return fail(QStringLiteral("the first tap on \"%1\" was never answered").arg(text));
    if (!still)
        return fail(QStringLiteral("the screens never stopped moving after \"%1\"").arg(text));
    return true;
}

bool AppDriver::typeText(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return fail(QStringLiteral("no field has the focus to type \"%1\"").arg(text));
    // Latin letters as key presses; other scripts as an input method
    // commits them (pinyin typed, characters chosen).
    QString composed;
    // Sends the gathered characters in one event, then empties the buffer. The focus is asked for
    // again each time, because an earlier key may have moved it.
    auto commit = [&] {
        if (composed.isEmpty())
            return;
        QInputMethodEvent event;
        event.setCommitString(composed);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
        composed.clear();
    };
    for (const QChar c : text) {
        // Whatever was gathered goes out before a Latin key, so the order is kept: "你好a世" is sent
        // as "你好", the key a, then "世". Both halves of a surrogate pair lie above 0x80 and
        // therefore stay together in one commit.
        if (c.unicode() < 0x80) {
            commit();
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        } else {
            composed += c;
        }
    }
    // Text ending in such characters has no key after it to send them.
    commit();
    return true;
}

bool AppDriver::pressKey(Qt::Key key)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return fail(QStringLiteral("no field has the focus for a key"));
    QTest::keyClick(focus, key);
    return true;
}

// Looks for the field in widening steps: a shown hint, a text lying over a field, a label on the
// field's line, and last the placeholder property. Text already in the field is not cleared, so
// the new text goes in at the cursor.
bool AppDriver::typeInto(const QString &hint, const QString &text)
{
    (void)QTest::qWaitFor([&] { return isShown(hint); }, kWaitMs);
    const QList<ShownText> texts = shownTexts(window());
    QWidget *field = nullptr;
    // With the same hint shown twice, the later one in the list is used.
    for (const ShownText &shown : texts)
        if (shown.isPlaceholder && shown.text.trimmed() == hint)
            field = shown.widget;
    if (!field) {
        const ShownText *label = lastMatch(texts, hint, true);
        // A hint drawn over an empty text view.
        for (QWidget *w : window()->findChildren<QWidget *>())
            if (label && isField(w) && w->isVisible() && w->rect().contains(w->mapFrom(window(), label->rect.center())))
                field = w;
        if (label && !field) {
            // A form row: the label and the field on the same line.
            int best = INT_MAX;
            // Among fields whose centre is close to the label's in height, the nearest wins. For a
            // label 20 high centred at y 200 the limit is 22: a field centred at 215 fits, one at
            // 230 does not.
            for (QWidget *w : window()->findChildren<QWidget *>()) {
                const QRect r = isField(w) ? clippedRect(w, w->rect()) : QRect();
                if (r.isEmpty())
                    continue;
                const int dy = std::abs(r.center().y() - label->rect.center().y());
                if (dy < std::max(label->rect.height(), 22) && dy < best) {
                    best = dy;
                    field = w;
                }
            }
        }
    }
    if (!field) {
        // For a visible field whose hint is not among the shown texts; it is found by the property
        // alone.
        for (QWidget *w : window()->findChildren<QWidget *>()) {
            auto *f = qobject_cast<ui::TextField *>(w);
            if (f && f->placeholder() == hint && f->isVisible())
                field = f;
        }
    }
    if (!field)
        return fail(QStringLiteral("no field for \"%1\"").arg(hint));
    // The tap gives the field its focus, as for a user, so a covered field fails here instead of
    // being typed into.
    if (!tapWidget(field))
        return false;
    if (!QTest::qWaitFor(
            [field] {
                QWidget *focus = QApplication::focusWidget();
                // The focus may sit on an editor inside the kit's field, so a descendant counts
                // too.
                return focus && (focus == field || field->isAncestorOf(focus));
            },
            kWaitMs))
        return fail(QStringLiteral("the field for \"%1\" took no focus").arg(hint));
    return typeText(text);
}

bool AppDriver::tapBack()
{
    return tapBarItem(false, QStringLiteral("no back button"));
}

bool AppDriver::tapBarItem(bool right, const QString &missing)
{
    // The navigation bar on screen: its back button, or the outermost item
    // on that side (a picture without text, such as "write" or "back").
    for (auto *bar : window()->findChildren<ui::NavigationBar *>()) {
        const QRect r = clippedRect(bar, bar->rect());
        if (r.isEmpty() || !isSeen(window(), bar, r.center()))
            continue;
        QWidget *back = bar->backButton();
        // Only for the left side; a bar without a visible back button falls through to the search
        // for its leftmost item.
        if (!right && back && back->isVisible())
            return tapWidget(back);
        QWidget *outermost = nullptr;
        for (auto *item : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const int x = item->geometry().center().x();
            // Leaves out the title, anything at least half as wide as the bar, and items centred
            // on the other half. In a bar 320 wide, a right-hand item needs its centre at 160 or
            // beyond.
            if (!item->isVisible() || item == bar->displayedTitleView() || item == bar->titleLabel()
                || item->width() >= bar->width() / 2 || (right ? x < bar->width() / 2 : x > bar->width() / 2))
                continue;
            if (!outermost || (right ? item->x() > outermost->x() : item->x() < outermost->x()))
                outermost = item;
        }
        // A bar with no fitting item doesn't end the search; the next visible bar is tried.
        if (outermost)
            return tapWidget(outermost);
    }
    return fail(missing);
}

bool AppDriver::answerAlert(const QString &buttonTitle)
{
    if (!QTest::qWaitFor([&] { return isShown(buttonTitle); }, kWaitMs))
        return fail(QStringLiteral("no alert button \"%1\"").arg(buttonTitle));
    // If the page below shows the same words, the alert's button still gets the tap, since the
    // match painted last is chosen.
    return tapText(buttonTitle);
}

// The column counts from 0. The sign of rows sets the wheel's direction, and its size the number
// of notches, one event each.
bool AppDriver::turnPicker(int column, int columns, int rows)
{
    ui::PickerView *picker = nullptr;
    for (auto *p : window()->findChildren<ui::PickerView *>()) {
        const QRect r = clippedRect(p, p->rect());
        if (!r.isEmpty() && isSeen(window(), p, r.center()))
            picker = p;
    }
    if (!picker)
        return fail(QStringLiteral("no picker on screen"));
    // The middle of the wanted column, which only this position tells the picker. With a width of
    // 300 and three columns, column 1 gives 300 * 3 / 6 = 150.
    const QPoint local(picker->width() * (2 * column + 1) / (2 * columns), picker->height() / 2);
    const QPoint point = picker->mapTo(window(), local);
    for (int i = 0; i < std::abs(rows); ++i) {
        QWheelEvent event(local, window()->mapToGlobal(point), QPoint(), QPoint(0, rows > 0 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picker, &event);
    }
    return true;
}

bool AppDriver::turnRuler(int notches)
{
    for (auto *ruler : window()->findChildren<ui::ScrollView *>()) {
        const QRect r = clippedRect(ruler, ruler->rect());
        // Takes the first visible scroll view whose content is wider than itself; the one pixel of
        // slack keeps rounding from making an ordinary list look like a ruler.
        if (r.isEmpty() || !isSeen(window(), ruler, r.center()) || ruler->contentSize().width() <= ruler->width() + 1)
            continue;
        for (int i = 0; i < std::abs(notches); ++i) {
            const QPoint local = ruler->rect().center();
            QWheelEvent event(local, ruler->mapToGlobal(local), QPoint(), QPoint(notches > 0 ? -120 : 120, 0),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(ruler, &event);
            // Each notch has to come to rest before the next, or the following event would meet a
            // ruler still sliding into place.
            if (!settleScroll(ruler))
                return fail(QStringLiteral("the ruler never settled"));
        }
        return true;
    }
    return fail(QStringLiteral("no ruler on screen"));
}

bool AppDriver::tapPictureBeside(const QString &text, Side side)
{
    if (!waitForText(text))
        return false;
    // The nearest button without a title on the text's line, on that side.
    for (const ShownText &label : shownTexts(window())) {
        // The text may show in several places, so one without a button beside it is passed over
        // and the next is tried.
        if (!matches(label.text, text, true))
            continue;
        QWidget *nearest = nullptr;
        int best = INT_MAX;
        for (auto *button : window()->findChildren<ui::Button *>()) {
            const QRect r = clippedRect(button, button->rect());
            // The label's middle must lie within the button's height, with 4 pixels of slack above
            // and below.
            if (r.isEmpty() || !button->currentTitle().isEmpty() || label.rect.center().y() < r.top() - 4
                || label.rect.center().y() > r.bottom() + 4)
                continue;
            // The gap between the facing edges. For a label from x 100 to 160, a button ending at
            // 92 is 8 away on the left; one from 180 to 200 gives -100 there and drops out. An
            // overlap of up to 4 pixels still counts.
            const int distance = side == Side::Left ? label.rect.left() - r.right() : r.left() - label.rect.right();
            if (distance >= -4 && distance < best) {
                best = distance;
                nearest = button;
            }
        }
        if (nearest)
            return tapWidget(nearest);
    }
    return fail(QStringLiteral("no picture beside \"%1\"").arg(text));
}

bool AppDriver::tapSwitchBeside(const QString &text)
{
    // The text may show twice (a row named as its screen's title): the one
    // with a switch on its line.
    for (const ShownText &label : shownTexts(window())) {
        if (!matches(label.text, text, true))
            continue;
        for (auto *control : window()->findChildren<ui::Switch *>()) {
            const QRect r = clippedRect(control, control->rect());
            // On the same line means centres less than 22 pixels apart. The switch gets the tap,
            // not the text.
            if (!r.isEmpty() && std::abs(r.center().y() - label.rect.center().y()) < 22)
                return tapWidget(control);
        }
    }
    return fail(QStringLiteral("no switch beside \"%1\"").arg(text));
}

// ---- Scrolling ----------------------------------------------------------------------

ui::ScrollView *AppDriver::mainScrollView() const
{
    ui::ScrollView *best = nullptr;
    qint64 bestArea = 0;
    if (!window())
        return nullptr;
    // The list meant when a caller names none: the one with the largest visible area, however long
    // its content is. Covered ones are left out by the check at their centre, and of equal ones
    // the first stays.
    for (auto *scroll : window()->findChildren<ui::ScrollView *>()) {
        const QRect shown = clippedRect(scroll, scroll->rect());
        if (shown.isEmpty() || !isSeen(window(), scroll, shown.center()))
            continue;
        const qint64 area = qint64(shown.width()) * shown.height();
        if (area > bestArea) {
            bestArea = area;
            best = scroll;
        }
    }
    return best;
}

bool AppDriver::settleScroll(ui::ScrollView *scrollView)
{
    // At rest: no finger, no glide, and no slide (a ruler moving onto its
    // notch) still under way.
    const QPointer<ui::ScrollView> guard(scrollView);
    // Reads the guard without a check, so it may only be called once the guard is known to be set;
    // the order of the tests below sees to that.
    const auto sliding = [guard] {
        for (const auto *animation : guard->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly))
            if (animation->propertyName() == "contentOffset" && animation->state() == QAbstractAnimation::Running)
                return true;
        return false;
    };
    return QTest::qWaitFor(
        [guard, sliding] {
            // A scroll view deleted meanwhile counts as settled. Callers that go on using it have
            // to check their own guard.
            return !guard || (!guard->isDragging() && !guard->isDecelerating() && !guard->isTracking() && !sliding());
        },
        kWaitMs);
}

bool AppDriver::wheel(ui::ScrollView *scrollView, int angle)
{
    const QRect shown = clippedRect(scrollView, scrollView->rect());
    const QPoint point = shown.center();
    QWidget *target = window()->childAt(point);
    // Nothing lies under the point but the window itself, so the event starts there.
    if (!target)
        target = window();
    // As a real wheel does: offered to the widget under the pointer, then to
    // each parent until one takes it (a sent wheel event would stop at the
    // first widget).
    for (QWidget *w = target; w; w = w->parentWidget()) {
        // A new event for each widget, because the position has to be in that widget's own
        // coordinates.
        QWheelEvent event(w->mapFrom(window(), point), window()->mapToGlobal(point), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        const bool taken = QApplication::sendEvent(w, &event);
        if ((taken && event.isAccepted()) || w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation))
            break;
    }
    // A page loading at the end holds the list under its tip until it is in.
    return settleScroll(scrollView) && QTest::qWaitFor([this] { return !isBusy(); }, kWaitMs);
}

bool AppDriver::scrollToEnd(ui::ScrollView *scrollView)
{
    if (!scrollView)
        scrollView = mainScrollView();
    if (!scrollView)
        return fail(QStringLiteral("no list to scroll"));
    // Turning the wheel runs events, and the list may be deleted by them; the loop looks at this
    // guard before each turn.
    const QPointer<ui::ScrollView> guard(scrollView);
    int still = 0;
    for (int turn = 0; turn < kMaxWheelTurns && guard; ++turn) {
        const qreal before = guard->contentOffset().y();
        if (!wheel(guard, kWheelAngle))
            return fail(QStringLiteral("the list never settled"));
        QCoreApplication::processEvents();
        // The maximum is read after the turn, since a page that has just come in moves the end
        // further down. Half a pixel absorbs rounding.
        const bool atEnd = guard && guard->contentOffset().y() >= guard->maximumContentOffset().y() - 0.5;
        // Counts turns in a row without movement, and any movement starts it again. If one turn
        // goes from 640 to the end at 1000, the count is 0; two more turns that stay at 1000 make
        // it 2, and the end is believed.
        still = (guard && qAbs(guard->contentOffset().y() - before) < 0.5) ? still + 1 : 0;
        // At the end and nothing more came in (a next page would grow it).
        if (atEnd && still >= 2)
            return true;
    }
    return guard ? fail(QStringLiteral("the list's end was never reached"))
                 : fail(QStringLiteral("the list went away"));
}

bool AppDriver::scrollToTop(ui::ScrollView *scrollView)
{
    if (!scrollView)
        scrollView = mainScrollView();
    if (!scrollView)
        return fail(QStringLiteral("no list to scroll"));
    const QPointer<ui::ScrollView> guard(scrollView);
    for (int turn = 0; turn < kMaxWheelTurns && guard; ++turn) {
        // Looked at before turning, so a list already at its top gets no wheel event.
        if (guard->contentOffset().y() <= guard->minimumContentOffset().y() + 0.5)
            return true;
        if (!wheel(guard, -kWheelAngle))
            return fail(QStringLiteral("the list never settled"));
    }
    return fail(QStringLiteral("the list's top was never reached"));
}

// Looks downwards only; for a text further up, call scrollToTop() first. It sets no error of its
// own: a caller such as reachableText() words the failure.
bool AppDriver::scrollToText(const QString &text, bool exact)
{
    ui::ScrollView *scrollView = mainScrollView();
    if (!scrollView)
        return isShown(text, exact);
    const QPointer<ui::ScrollView> guard(scrollView);
    int still = 0;
    for (int turn = 0; turn < kMaxWheelTurns && guard; ++turn) {
        if (isShown(text, exact))
            return true;
        const qreal before = guard->contentOffset().y();
        // One notch at a time instead of three, so that a short row is not carried past between
        // two looks.
        if (!wheel(guard, kWheelAngle / 3))
            return false;
        still = (guard && qAbs(guard->contentOffset().y() - before) < 0.5) ? still + 1 : 0;
        // Three turns without movement mean the end, or a list that doesn't scroll. The text is
        // then looked for one last time.
        if (still >= 3)
            break;
    }
    return isShown(text, exact);
}

// Only looks and never scrolls, so the list has to be at its end already. The last row must be in
// full view and not covered at its top or bottom edge.
bool AppDriver::lastRowVisible(ui::ScrollView *scrollView)
{
    if (!scrollView)
        scrollView = mainScrollView();
    if (!scrollView)
        return fail(QStringLiteral("no list"));
    QRect last; // in the scroll view's coordinates
    QWidget *lastWidget = nullptr;
    if (auto *table = qobject_cast<ui::TableView *>(scrollView)) {
        // Goes backwards past empty sections: with 5, 3 and 0 rows, the last row is row 2 of
        // section 1.
        for (int section = table->numberOfSections() - 1; section >= 0 && !lastWidget; --section) {
            const int rows = table->numberOfRowsInSection(section);
            if (rows == 0)
                continue;
            const ui::IndexPath path{section, rows - 1};
            lastWidget = table->cellForRowAtIndexPath(path);
            if (!lastWidget)
                return fail(QStringLiteral("the last row (%1, %2) has no cell on screen").arg(section).arg(rows - 1));
            last = lastWidget->geometry();
            // geometry() is relative to the cell's parent, which need not be the scroll view, so
            // the corner is mapped anew while the size stays.
            last.moveTopLeft(lastWidget->mapTo(scrollView, QPoint(0, 0)));
        }
    }
    if (!lastWidget) {
        // Not a table, or an empty one: the lowest thing shown in the content
        // (a part of the page, not the page holding it).
        for (QWidget *child : scrollView->findChildren<QWidget *>()) {
            // Leaves out thin lines of at most 2 pixels and containers taller than half the view,
            // which would otherwise reach lowest.
            if (!child->isVisibleTo(scrollView) || child->height() <= 2 || child->height() > scrollView->height() / 2)
                continue;
            const QRect r(child->mapTo(scrollView, QPoint(0, 0)), child->size());
            // The lowest bottom edge wins; at the same height the smaller widget does, as it is
            // the content and not the box around it.
            if (!lastWidget || r.bottom() > last.bottom()
                || (r.bottom() == last.bottom() && r.height() < last.height())) {
                lastWidget = child;
                last = r;
            }
        }
    }
    // An empty list has no row that could be hidden, so it passes.
    if (!lastWidget)
        return true; // nothing in it
    const QRect inWindow(scrollView->mapTo(window(), last.topLeft()), last.size());
    const QRect seen = clippedRect(lastWidget, lastWidget->rect());
    const QPoint top(inWindow.center().x(), inWindow.top() + 2);
    const QPoint bottom(inWindow.center().x(), inWindow.bottom() - 2);
    // A row 60 high passes with 59 showing and fails with 58. The height alone would miss a bar
    // lying over the row, so two points just inside its edges must also be on top.
    if (seen.height() < inWindow.height() - 1 || !isOnTop(window(), lastWidget, top)
        || !isOnTop(window(), lastWidget, bottom)) {
        QWidget *over = topmostAt(window(), bottom);
        return fail(QStringLiteral("the last row (%1 at y %2..%3) is not fully on screen (seen %4 high; at its "
                                   "bottom: %5)")
                        .arg(QString::fromLatin1(lastWidget->metaObject()->className()))
                        .arg(inWindow.top())
                        .arg(inWindow.bottom())
                        .arg(seen.height())
                        .arg(over ? QString::fromLatin1(over->metaObject()->className()) : QStringLiteral("nothing")));
    }
    return true;
}

bool AppDriver::scrollToEndAndSeeLastRow(ui::ScrollView *scrollView)
{
    // As a user: the loading tip gone first, and again before looking.
    const auto settled = [this] { return QTest::qWaitFor([this] { return !isBusy(); }, kWaitMs); };
    if (!settled())
        return fail(QStringLiteral("the loading tip never went"));
    // Chosen once, after the loading tip has gone, so that the scrolling and the look at the last
    // row concern the same list.
    if (!scrollView)
        scrollView = mainScrollView();
    // Also false if the list was deleted on the way, so the pointer is not used after that.
    if (!scrollToEnd(scrollView))
        return false;
    if (!settled())
        return fail(QStringLiteral("the loading tip never went"));
    return lastRowVisible(scrollView);
}

// ---- Faults and pictures --------------------------------------------------------------

QStringList AppDriver::faults()
{
    // One more look, for what has changed since the last step. After quit() the faults noted
    // earlier can still be taken.
    if (window())
        m_faults->inspect(window());
    return m_faults->take();
}

void AppDriver::shoot(const QString &name)
{
    // The number is padded to three digits so that files sort in the order they were made: shot 7
    // named "cart" becomes "journey-007-cart". It goes up only when there is a window to picture.
    if (window())
        zt::shoot(window(), QStringLiteral("journey-%1-%2").arg(++m_shot, 3, 10, QLatin1Char('0')).arg(name));
}

} // namespace jt
