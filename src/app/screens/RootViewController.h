// The base of every screen. It gives each screen the same frame: the loading
// HUD over the navigation controller's view, the back item and the white
// title, the theme's background, the empty-list tip, the success tip, the
// log-in check and the login screen, the error display, the user-state
// refresh and the rebuild of the reminders, the refresh when the app returns
// to the foreground, page logging, and the tab badges recomputed (by the
// shell, from the current user state) on every appearance.
//
// Subclasses call the base first in viewDidLoad(), viewWillAppear() and
// viewWillDisappear(), and pass every answer of their own alerts to
// alertViewClickedButtonAtIndex() first (it opens the login screen for the
// log-in-again alert, tag 80001).
//
// Requests: a screen sends through request() with a record's class
// operation and writes only what happens on success; the HUD, the error
// display and the dropping of stale replies are done here. The screen is the
// request's context. A screen that leaves its container stays alive until
// its replies are in, so a reply block may run after the screen has
// disappeared; it must only touch the screen's own state, and views of its
// tree only through guarded pointers (QPointer): the tree may be gone.
//
//     request(&UserAccount::getWithParameters, {}, [this](const UserAccount &account) { show(account); });
//     pushScreen(new RegisterViewController, QStringLiteral("注册"));
//
// Lifetimes, one rule everywhere: pass the screen as the context and
// capture `this`, nothing more (the client, the services and
// platform::guard(context, f) drop the callback once the context is gone).
// An object owned here but parented into another view tree is held in a
// platform::Owned (a plain value in a std::unique_ptr), so no destructor
// lists deletes; a view owned by the view tree is held only through a
// QPointer. A programmer's error (a null argument, a push without a
// navigation controller) is a Q_ASSERT; a release build falls back quietly.
#pragma once

#include "platform/ui/DelegatePointer.h"
#include "app/screens/ReloadTheDataDelegate.h"
#include "app/server/ApiRequest.h"
#include "app/screens/RootViewDelegate.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ViewController.h"

#include <QByteArray>
#include <QHash>
#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class UserState;

namespace net {
struct Error;
}

namespace ui {
class TableView;
class NavigationController;
class View;
} // namespace ui

class RootViewController : public ui::ViewController,
                           public ui::AlertViewDelegate,
                           public ui::ActionSheetDelegate,
                           public ui::ProgressHudDelegate
{
    Q_OBJECT
public:
    // The log-in-again alert (opens the login screen) and the log-in sheet.
    static constexpr int kLoginAlertTag = 80001;
    static constexpr int kLoginSheetTag = 80002;
    // The one page name every screen logs.
    static inline const QString kPageName = QStringLiteral("PageOne");

    explicit RootViewController(QObject *parent = nullptr);
    ~RootViewController() override;

    // ---- Fields -----------------------------------------------------------
    // Receives the back-item press and the foreground hook; not owned (a
    // destroyed QObject delegate is never called).
    RootViewDelegate *delegate() const;
    void setDelegate(RootViewDelegate *delegate);

    // The loading indicator (made in viewDidLoad when the screen is in a
    // navigation controller; null otherwise).
    ui::ProgressHud *HUD() const;

    // No back item and no drag-back; set before the view loads.
    bool stopBack() const { return m_stopBack; }
    void setStopBack(bool stop) { m_stopBack = stop; }
    // Keep the back item but turn the drag-back gesture off.
    bool stopDragBack() const { return m_stopDragBack; }
    void setStopDragBack(bool stop);

    // The navigation bar hides while the screen is shown and comes back
    // when it leaves (full-screen pictures: the launch screen, the pager).
    bool hidesNavigationBar() const { return m_hidesNavigationBar; }
    void setHidesNavigationBar(bool hides) { m_hidesNavigationBar = hides; }

    // The navigation controller, kept at load to control drag-back.
    ui::NavigationController *mlNavigationController() const;
    // Whether the screen is going because the user drags it back (its
    // opener then hears from it as from the back item). Ask it in
    // viewWillDisappear.
    bool isLeavingByDragBack() const;
    // The app's bar look on a navigation stack: pink, opaque, white items.
    static void applyNavigationStyle(ui::NavigationController *navigation);

    // The current user state as of the screen's load or last appearance;
    // null when not logged in (or no refresh has succeeded yet).
    const UserState *userState() const;
    void setUserState(const std::optional<UserState> &state);

    // The empty-list tip while it is shown.
    ui::View *noDataTipsView() const;

    // ---- Life cycle -------------------------------------------------------
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Also shown by the title view.
    void setTitle(const QString &title) override;

    // ---- Navigation -------------------------------------------------------
    // The back item's action: the delegate's handleLeftItemClickEvent when
    // it answers, otherwise pop animated. Always answers true. (Same form as
    // RootViewDelegate's, so a screen that is its own delegate overrides
    // both at once.)
    virtual bool handleLeftItemClickEvent(QObject *sender);

    // ---- Errors and alerts ------------------------------------------------
    // Shows a failed request: the log-in-again alert for "ErrorType" 1, the
    // server's "ErrorMessage", the fallback notice (or the maintenance text)
    // when the main API could not be reached, "错误" otherwise.
    virtual void handleError(const net::Error &error);
    // Tag 80001 opens the login screen, whatever the button.
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;
    // Tag 80002, button 0 ("登录 / 注册") opens the login screen.
    void actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex) override;

    // ---- Tips -------------------------------------------------------------
    // The success mark "success" over the key window's root view for 0.5 s
    // (the text is not shown: the mark says it).
    void successTipsWithText(const QString &text);
    // Removes a HUD that finished hiding (the success tip's).
    void hudWasHidden(ui::ProgressHud *hud) override;
    // The empty-list tip: "nodata" and the text, in the middle of the
    // screen's usable height; showing replaces an earlier tip.
    virtual void showNoDataTips();
    void showNoDataTipsWithText(const QString &text);
    void clearNoDataTips();

    // ---- Login ------------------------------------------------------------
    // True with a user state; otherwise offers the login and answers false.
    bool checkLogin();
    // Pushes the login screen titled "登录", bottom bar hidden (the shell's).
    void login();

    // ---- User state -------------------------------------------------------
    // Refreshes the user state (only with a stored "Ticket"; without one
    // nothing is sent and the block is never called). On success the new
    // state becomes the current user's, every tab is marked for refresh, the
    // reminders are rebuilt from it, then block(true); on failure the error is shown and
    // block(false). The screen's own userState() is not replaced here.
    void updateLatestUserStateWithBlock(std::function<void(bool)> block = {});
    // Rebuilds the reminder table and every scheduled local notification.
    virtual void setClockWithUserState(const UserState &state);
    // The app returned to the foreground while this screen is on screen.
    virtual void appWillEnterForegroundNotification();

protected:
    // Shows and hides the loading HUD (nothing when the screen has none).
    void showHud();
    void hideHud(bool animated = true);

    // ---- Requests and pushes ------------------------------------------------
    // Which requests supersede each other: a reply is dropped when this
    // screen has made a newer request of the same kind since (a sort switch,
    // a search). By default every call site is a kind of its own; a screen
    // names one ("search") when several call sites load the same thing.
    class RequestKind
    {
    public:
        RequestKind(const char *name) : m_key(name) { }
        static RequestKind here(const char *file = __builtin_FILE(), int line = __builtin_LINE());
        const QByteArray &key() const { return m_key; }

    private:
        explicit RequestKind(QByteArray key) : m_key(std::move(key)) { }
        QByteArray m_key;
    };
    template <class T> struct Continuation
    {
        using type = std::function<void(const T &)>;
    };

    // Sends through a record's reading class operation (a record or a list)
    // with this screen as context: shows the HUD, hides it when the reply is
    // in, shows any error through handleError(), and calls `success` with
    // the result only when the reply is the newest of its kind.
    //
    // A second call of a kind with the same parameters while the first is
    // under way (a double tap) sends nothing: the first reply answers both.
    template <class R>
    void request(void (*operation)(const QVariantMap &, QObject *, ApiRequest::RecordBlock<R>),
                 const QVariantMap &parameters, typename Continuation<R>::type success,
                 const RequestKind &kind = RequestKind::here())
    {
        const quint64 generation = beginRequest(kind, parameters);
        if (generation == 0)
            return;
        operation(parameters, this,
                  [this, key = kind.key(), generation, underWay = markUnderWay(kind.key(), generation),
                   success = std::move(success)](const std::optional<R> &result, const net::Error &error) {
                      if (finishRequest(key, generation, error) && result && success)
                          success(*result);
                  });
    }
    // The same for a changing class operation (its reply carries no result).
    void request(void (*operation)(const QVariantMap &, QObject *, ApiRequest::ErrorBlock),
                 const QVariantMap &parameters, std::function<void()> success,
                 const RequestKind &kind = RequestKind::here());
    // The same for a call that no record names yet; `success` gets "Content".
    void request(ApiRequest::Method method, const QString &path, const QVariantMap &parameters,
                 std::function<void(const QJsonValue &content)> success, const RequestKind &kind = RequestKind::here());

    // How a pushed screen treats the tab bar: the app hides it for every
    // screen pushed above a tab's root, except where a caller says so.
    enum class BottomBar { Hidden, Shown };
    // Pushes `screen`, titled, animated, on this screen's navigation stack.
    // There must be one; a release build without one deletes the screen.
    void pushScreen(ui::ViewController *screen, const QString &title, BottomBar bottomBar = BottomBar::Hidden);
    // Presents `screen` modally as the root of a stack of its own (the
    // composers, the pickers), with the app's bar look; returns that stack.
    ui::NavigationController *presentInNavigation(ui::ViewController *screen, bool animated = true);
    // The list most screens are: a plain table over the whole screen, clear,
    // without separators, bouncing (also when short, with `alwaysBounce`),
    // already in the view.
    ui::TableView *addScreenTable(bool alwaysBounce = false);

private:
    // The generation a new request of `kind` carries, and shows the HUD; 0
    // (nothing to send) when the same request of that kind is under way.
    quint64 beginRequest(const RequestKind &kind, const QVariantMap &parameters);
    // Held by the request's callback: when the client drops it unanswered
    // (cancelled as the screen leaves), the request may be sent again.
    std::shared_ptr<void> markUnderWay(const QByteArray &kind, quint64 generation);
    // Whether a reply goes on to its success block: false when stale (left
    // alone) or failed (shown); the HUD hides for every current reply.
    bool finishRequest(const QByteArray &kind, quint64 generation, const net::Error &error);

    void installBackItem();
    void installTitleItem();
    void updateTabBadges();
    void takeCurrentUserState();
    void cancelQueuedRequests();
    void showAlert(const QString &title, const QString &message, const QString &button,
                   ui::AlertViewDelegate *delegate = nullptr, int tag = 0);
    void showMaintenanceNotice();

    ui::DelegatePointer<RootViewDelegate> m_delegate;

    QPointer<ui::ProgressHud> m_hud;
    bool m_stopBack = false;
    bool m_stopDragBack = false;
    bool m_hidesNavigationBar = false;
    QPointer<ui::NavigationController> m_navigationController;
    std::shared_ptr<const UserState> m_userState;
    QPointer<ui::View> m_noDataTipsView;
    QPointer<QObject> m_titleItem;
    QMetaObject::Connection m_foregroundConnection;
    // The newest request of each kind this screen made, and the parameters
    // of the one under way.
    QHash<QByteArray, quint64> m_requestGenerations;
    QHash<QByteArray, QVariantMap> m_requestsUnderWay;
};
