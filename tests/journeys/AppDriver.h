// Drives the whole app as a user does, for the journeys: starts it through
// the same start-up main runs (AppStart) inside the test process, against a
// devserver process of its own, then taps and types through the window,
// finding what to touch by the text it shows and waiting on what is on
// screen, never on time.
//
// Starting inside the test process rather than driving the `zelvara` binary
// from outside: the test can then find widgets and read their texts, wait on
// them directly, and see the kit's missing pictures and Qt's warnings as they
// happen, with no driver protocol built into the app. What differs from
// main is only what main adds for a run by hand (help text, pictures every
// half second).
//
// Every helper returns false and leaves why in lastError(); the macros in
// Journey.h turn that into a failed step. Each wait also looks at the screen
// for what a user would call broken (ScreenFaults).
#pragma once

#include "DevServerRun.h"
#include "ScreenFaults.h"
#include "Waits.h"

#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class ZelvaraAppDelegate;

namespace ui {
class ScrollView;
class TableView;
class ViewController;
class Window;
} // namespace ui

namespace jt {

class AppDriver
{
public:
    // How long a wait on the screen may take: the tests' shared deadline,
    // which only ends a journey whose app really hangs.
    static inline const int kWaitMs = zt::waitMs();

    AppDriver();
    ~AppDriver();
    AppDriver(const AppDriver &) = delete;
    AppDriver &operator=(const AppDriver &) = delete;

    // Starts the devserver (once) and points the app's three servers at it.
    bool startServer();
    // Starts the app as main does; quit() ends it (the stored state stays,
    // as on a phone).
    bool launch();
    void quit();

    ui::Window *window() const;
    // The screen in front: the presented, selected and top controllers
    // followed down from the window's root.
    ui::ViewController *topScreen() const;
    // Its class and title, for messages.
    QString screenName() const;
    // The navigation bar's title of the screen in front.
    QString title() const;

    // ---- Finding ----------------------------------------------------------
    // The topmost shown widget whose text is `text` (the whole text, or a
    // part of it when `exact` is false), or nullptr.
    QWidget *findVisibleByText(const QString &text, bool exact = true) const;
    bool isShown(const QString &text, bool exact = true) const { return findVisibleByText(text, exact); }
    // How many times the whole text is on screen.
    int timesShown(const QString &text) const;
    // The first text on screen matching the pattern, or an empty string.
    QString shownTextMatching(const QRegularExpression &pattern) const;
    // Every text on screen, one a line (for messages).
    QString shownTextDump() const;

    // ---- Waiting (on what is shown) ----------------------------------------
    bool waitForText(const QString &text, bool exact = true);
    bool waitForTitle(const QString &title);
    bool waitUntilGone(const QString &text);
    // A picture of that name seen on screen (a tip's success mark).
    bool waitForPicture(const QString &name);
    // A loading tip or a message tip is on screen.
    bool isBusy() const;

    // ---- Acting -------------------------------------------------------------
    // Taps the centre of what shows the text, scrolling the screen's list
    // down to it when it is not on screen yet.
    bool tapText(const QString &text, bool exact = true) { return tapText(text, exact, 1); }
    // Taps it twice, the second tap straight after the first with no event
    // handled between them, as a quick finger on a busy phone does.
    bool doubleTapText(const QString &text);
    // Taps it twice, the second tap as `answered` comes true (what the first
    // brought has begun to show), with the animations running but held at
    // their first frame in between: the quickest finger on the busiest phone.
    // Returns once the screens stand still again.
    bool doubleTapTextAsItAnswers(const QString &text, const std::function<bool()> &answered);
    // Taps the centre of the widget (it must be on top there).
    bool tapWidget(QWidget *widget);
    bool tapAt(const QPoint &point);
    // Taps the field showing `hint` (placeholder, or the label of its row)
    // and types the text through the keyboard.
    bool typeInto(const QString &hint, const QString &text);
    // Types into the field that has the focus.
    bool typeText(const QString &text);
    // A key of the keyboard (return, the search key) on the field that has
    // the focus.
    bool pressKey(Qt::Key key);
    // The back button of the navigation bar (or its leftmost item).
    bool tapBack();
    // The rightmost item of the navigation bar (a picture without text, such
    // as "write").
    bool tapRightBarItem() { return tapBarItem(true, QStringLiteral("no item on the right of the bar")); }
    // A button of the alert, action sheet or alert controller in front.
    bool answerAlert(const QString &buttonTitle);

    // Turns the wheel over column `column` of `columns` of the picker on
    // screen: a row per notch, up (earlier) for positive `rows`.
    bool turnPicker(int column, int columns, int rows);

    // Turns the wheel sideways over the ruler on screen (a scroll view wider
    // inside than out): right for positive notches.
    bool turnRuler(int notches);
    // Taps the nearest picture button (a face, a "+") on the text's line, on
    // that side of it.
    enum class Side { Left, Right };
    bool tapPictureBeside(const QString &text, Side side);
    // Taps the switch on the row of the text.
    bool tapSwitchBeside(const QString &text);

    // ---- Scrolling ----------------------------------------------------------
    // The largest scroll view of the screen in front.
    ui::ScrollView *mainScrollView() const;
    // Turns the wheel over the scroll view until its end is reached (more
    // pages may load on the way); false when it never settles.
    bool scrollToEnd(ui::ScrollView *scrollView = nullptr);
    bool scrollToTop(ui::ScrollView *scrollView = nullptr);
    // Scrolls down until the text is shown; false at the end without it.
    bool scrollToText(const QString &text, bool exact = true);
    // After scrollToEnd: the last row of the table (or the end of the
    // scroll view's content) lies fully on screen, on top of everything.
    bool lastRowVisible(ui::ScrollView *scrollView = nullptr);
    bool scrollToEndAndSeeLastRow(ui::ScrollView *scrollView = nullptr);

    // ---- Faults ---------------------------------------------------------------
    // Looks at the screen now; returns the faults noticed since the last
    // call ("screen: fault").
    QStringList faults();
    const DevServerRun *server() const { return m_server.get(); }

    QString lastError() const { return m_error; }
    // Saves the window as <ZELVARA_SHOTS>/journey-NNN-<name>.png.
    void shoot(const QString &name);

    // ---- Photos and places in a list (AppDriverMore.cpp) --------------------
    // Taps the first photo of a post on screen, scrolling the list down to
    // one when none is shown yet.
    bool tapPhoto();
    // Taps the photo the full-screen viewer shows, as she does to close it.
    bool closePhoto();
    // Taps the `text` nearest below `anchor` (a floor's "回复" under "15楼"),
    // scrolling down a little when it is not on screen yet.
    bool tapTextBelow(const QString &text, const QString &anchor);
    // Every text matching the pattern met while the list is scrolled from
    // where it is to its end.
    QStringList textsMatchingToTheEnd(const QRegularExpression &pattern);

    // ---- Pictures and cards (AppDriverMore.cpp) ------------------------------
    // Taps the button (or picture) on screen that shows the named picture:
    // the composer's photo button.
    bool tapPicture(const QString &name);
    // Taps the button showing the named picture on the card that shows the
    // text: a post's menu arrow.
    bool tapPictureOnCardOf(const QString &name, const QString &text);
    // Waits until a picture showing exactly `image` is on screen (a photo
    // just picked, in the composer's grid).
    bool waitForImage(const QImage &image);
    // The picture the first photo under the text (a post's card) loaded,
    // once it has; null when none came (lastError says why).
    QImage photoUnder(const QString &text);
    // For each row of stars on screen, top to bottom: how many are lit
    // (pictures `lit` among `lit` and `unlit`).
    QList<int> litStarsByRow(const QString &lit, const QString &unlit) const;
    // The texts of the card (the view) that shows `text`, itself included.
    QStringList textsOfCardOf(const QString &text);

private:
    bool tapText(const QString &text, bool exact, int taps);
    // Where a tap on the text lands on it, once one does (scrolling to it).
    bool reachableText(const QString &text, bool exact, QPoint *centre);
    bool fail(const QString &why);
    bool tapBarItem(bool right, const QString &missing);
    bool settleScroll(ui::ScrollView *scrollView);
    bool wheel(ui::ScrollView *scrollView, int angle);

    std::unique_ptr<ScreenFaults> m_faults;
    std::unique_ptr<DevServerRun> m_server;
    std::unique_ptr<ZelvaraAppDelegate> m_delegate;
    QString m_error;
    int m_shot = 0;
};

} // namespace jt
