/*
 * Gives a screen its frame and runs its server requests. Loading takes the current user state,
 * makes the HUD and fills the navigation item; appearing and disappearing then switch the
 * drag-back, the foreground refresh and the page log on and off. A request passes through
 * beginRequest(), the record's operation and finishRequest(), which share two tables keyed by
 * request kind to hold back repeats and drop stale replies. Failures end in handleError(), which
 * picks one alert or first asks a second server for a notice. Login prompts come back through the
 * alert and sheet delegate methods and end in login().
 */
#include "app/screens/RootViewController.h"

#include "app/screens/AppShell.h"
#include "app/server/AFAppDotNetAPIClient.h"
#include "app/server/AFAppDotNetAPIClientUrgent.h"
#include "app/store/ClockFunction.h"
#include "app/store/CurrentUser.h"
#include "app/widgets/CustomBarItem.h"
#include "app/util/Function.h"
#include "app/util/Json.h"
#include "app/widgets/LoadingView.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/store/SaveData.h"
#include "app/records/UserState.h"

#include "platform/net/Error.h"
#include "platform/sys/Device.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"
#include "services/Analytics.h"
#include "services/Services.h"

#include <QJsonObject>

namespace {

const QString kNoDataText = QStringLiteral("亲，没发现任何内容哦～");
const QString kLoginPrompt = QStringLiteral("您好，此功能需要登录后才能进行相关操作。");
const QString kMaintenanceText = QStringLiteral("为了给您带来更好的体验，App正在升级维护中，您可以先玩玩其它的，过一会"
                                                "儿之后再来打开试试。给您带来的不便敬请谅解，谢谢！");
const QString kNoConnectionText = QStringLiteral("通信故障，请检查网络是否打开。");
// A reply came but could not be used: the user's network is not to blame.
const QString kServerFaultText = QStringLiteral("服务器暂时无法响应，请稍后再试。");
const QString kNoticePath = QStringLiteral("/api/notice");

} // namespace

RootViewController::RootViewController(QObject *parent) : ui::ViewController(parent) { }

RootViewController::~RootViewController()
{
    // The HUD lives on the navigation controller's view, which outlives us.
    delete m_hud.data();
    // The tip may already have gone with the view tree; the QPointer then reads as null and
    // nothing is deleted twice.
    clearNoDataTips();
}

// ---- Fields -----------------------------------------------------------------

RootViewDelegate *RootViewController::delegate() const
{
    return m_delegate.get();
}

void RootViewController::setDelegate(RootViewDelegate *delegate)
{
    m_delegate.set(delegate);
}

ui::ProgressHud *RootViewController::HUD() const
{
    return m_hud.data();
}

void RootViewController::setStopDragBack(bool stop)
{
    // Off screen the flag is just stored, and viewWillAppear() applies it. Either flag is enough
    // to turn the gesture off: with m_stopBack true, passing false here still gives !(true ||
    // false), which is false.
    m_stopDragBack = stop;
    if (isOnScreen())
        setCanDragBack(!(m_stopBack || m_stopDragBack));
}

ui::NavigationController *RootViewController::mlNavigationController() const
{
    return m_navigationController.data();
}

bool RootViewController::isLeavingByDragBack() const
{
    ui::NavigationController *nav = navigationController();
    // The controller kept at load answers when the screen no longer reports one of its own. With
    // neither, the answer is false.
    if (!nav)
        nav = mlNavigationController();
    return nav && nav->isDragBackInProgress();
}

const UserState *RootViewController::userState() const
{
    return m_userState.get();
}

void RootViewController::setUserState(const std::optional<UserState> &state)
{
    if (state)
        m_userState = std::make_shared<const UserState>(*state);
    else
        m_userState.reset();
}

void RootViewController::takeCurrentUserState()
{
    // None current keeps what the screen had.
    if (std::shared_ptr<const UserState> current = CurrentUser::state())
        m_userState = std::move(current);
}

ui::View *RootViewController::noDataTipsView() const
{
    return m_noDataTipsView.data();
}

// ---- Life cycle -------------------------------------------------------------

void RootViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();

    takeCurrentUserState();

    // Must be set before the HUD and the back item are made, since both read it. It is a guarded
    // pointer, so a navigation controller destroyed later reads as null.
    m_navigationController = navigationController();

    if (m_navigationController && m_navigationController->view()) {
        m_hud = new ui::ProgressHud(m_navigationController->view());
        m_hud->setCustomView(new LoadingView(QRectF(0, 0, 60, 100)));
        m_hud->setMode(ui::ProgressHud::Mode::CustomView);
        m_hud->setLabelText(QStringLiteral("努力加载中"));
        m_hud->setColor(Qt::transparent);
        m_hud->setLabelColor(Function::getColorForHudLabel());
        m_hud->setLabelFont(ui::Font::systemFontOfSize(14));
    }

    // Both items need navigationItem() only, but the back item also needs the stack as it stands
    // now: whether there is a screen to go back to is decided once, here at load.
    installBackItem();
    installTitleItem();

    view()->setBackgroundColor(Function::getColorForRootBg());

    // An empty first subview, so that no scroll view of the screen is the
    // first one (the phone would move its content under the bars).
    auto *first = new ui::View;
    first->setHidden(true);
    view()->insertSubviewAtIndex(first, 0);
}

void RootViewController::installBackItem()
{
    ui::NavigationController *nav = m_navigationController.data();
    // The root of a stack counts as 1 and gets no back item; the second screen counts as 2 and
    // gets one. A later setStopBack() does not add or remove the item, as this runs only at load.
    if (nav && nav->viewControllers().size() >= 2 && !m_stopBack) {
        CustomBarItem *back = NavigationItemCustomItem::setItemWithImage(navigationItem(), QStringLiteral("nav_back"),
                                                                         QSizeF(22, 20), CustomBarItem::ItemTypeLeft);
        back->setOffset(5);
        // The button belongs to the bar item, not to this screen, so the callback holds it guarded
        // and passes null if it has gone. The call is virtual: a subclass such as ReportingScreen
        // does its own work first and then calls the base.
        QPointer<ui::Button> button = back->contentBarItem();
        back->addTarget(this, [this, button] { handleLeftItemClickEvent(button.data()); });
    } else {
        navigationItem()->setHidesBackButton(true);
    }
}

void RootViewController::installTitleItem()
{
    // A title set before the load is read from title() here; one set afterwards arrives through
    // setTitle(), which finds the item by m_titleItem.
    CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(navigationItem(), title(), Qt::white, 20,
                                                                     CustomBarItem::ItemTypeTitle);
    m_titleItem = item;
}

void RootViewController::setTitle(const QString &title)
{
    // The base stores the title first. Before the load m_titleItem is null, the cast gives null,
    // and the stored title waits for installTitleItem().
    ui::ViewController::setTitle(title);
    // A title set after the view loaded shows in the title view too.
    if (auto *item = qobject_cast<CustomBarItem *>(m_titleItem.data()))
        item->contentBarItem()->setTitleForState(title, ui::ControlState::Normal);
}

void RootViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);

    // Only the screen on screen refreshes when the app comes back, once.
    disconnect(m_foregroundConnection);
    // The slot is virtual, so a subclass's override is what runs. The connection is kept so that
    // viewWillDisappear() can cut exactly this one and a covered screen does not refresh as well.
    m_foregroundConnection
        = connect(ui::Application::sharedApplication(), &ui::Application::applicationWillEnterForeground, this,
                  &RootViewController::appWillEnterForegroundNotification);

    setCanDragBack(!(m_stopBack || m_stopDragBack));
    if (ui::NavigationController *nav = navigationController()) {
        // A drag that was let go halfway brings the screen back without a pop. Clearing the mark
        // keeps isLeavingByDragBack() from answering true when the screen later leaves in another
        // way, for example under a pushed screen.
        nav->setDragBackInProgress(false);
        if (m_hidesNavigationBar)
            nav->setNavigationBarHiddenAnimated(true, animated);
    }

    Services::analytics()->beginLogPageView(kPageName);

    // Picks up a state that was refreshed or a login that was made while another screen was in
    // front.
    takeCurrentUserState();

    // This return skips the badges, so work needed on each appearance belongs above it.
    if (hidesBottomBarWhenPushed() || !m_userState)
        return;
    updateTabBadges();
}

void RootViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    if (m_hidesNavigationBar) {
        if (ui::NavigationController *nav = navigationController())
            nav->setNavigationBarHiddenAnimated(false, animated);
    }
    Services::analytics()->endLogPageView(kPageName);
    disconnect(m_foregroundConnection);
    m_foregroundConnection = {};
    // The cancelled requests call nothing back, so no reply of theirs would hide the HUD; it is
    // hidden right after, without animation. The HUD lies on the navigation controller's view and
    // would otherwise stay over the next screen.
    cancelQueuedRequests();
    hideHud(false);
}

void RootViewController::cancelQueuedRequests()
{
    // Only this screen's own requests that are stuck behind busy connections
    // go: other screens' requests (the next screen's first load, the
    // opener's reload) are theirs to keep, and a request this screen made in
    // this very turn (a user-state refresh just before it pops) still goes
    // out. Nothing already sent is touched, and a cancelled request calls
    // nothing, so it never reaches the error display.
    AFAppDotNetAPIClient::sharedClient()->cancelWaitingOperations(this);
}

// ---- Tab badges -------------------------------------------------------------

void RootViewController::updateTabBadges()
{
    // Needs the tab bar, the shell and a user state together; if one is missing the badges stay as
    // they are.
    ui::TabBarController *tabs = tabBarController();
    AppShell *shell = AppShell::current();
    if (tabs && shell && m_userState)
        shell->updateTabBadges(tabs, *m_userState);
}

// ---- Navigation -------------------------------------------------------------

bool RootViewController::handleLeftItemClickEvent(QObject *sender)
{
    // The cast to void pointer gives the address of the whole object, so the two pointers compare
    // equal for one object even though they point at different base classes of it. A delegate that
    // answers false leaves the pop to this method.
    RootViewDelegate *target = delegate();
    // A screen that is its own delegate and calls the base from its own
    // handler gets the default pop instead of a call back into itself.
    if (target && dynamic_cast<void *>(target) != dynamic_cast<void *>(this)
        && target->handleLeftItemClickEvent(sender))
        return true;
    if (ui::NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
    return true;
}

// ---- Errors and alerts ------------------------------------------------------

void RootViewController::showAlert(const QString &title, const QString &message, const QString &button,
                                   ui::AlertViewDelegate *delegate, int tag)
{
    auto *alert = new ui::AlertView(title, message, delegate, button, {});
    // The tag is what tells alerts apart in alertViewClickedButtonAtIndex(). With the default 0
    // and no delegate the alert just informs.
    alert->setTag(tag);
    alert->show();
}

void RootViewController::showMaintenanceNotice()
{
    showAlert(QStringLiteral("提示"), kMaintenanceText, QStringLiteral("确定"));
}

void RootViewController::handleError(const net::Error &error)
{
    // A missing entry gives an invalid QVariant, whose toInt() is 0, so an error without
    // "ErrorType" goes on to the message and domain checks.
    const int errorType = error.userInfo.value(QStringLiteral("ErrorType")).toInt();
    const QVariant message = error.userInfo.value(QStringLiteral("ErrorMessage"));
    const bool hasMessage = message.isValid() && !message.isNull();

    // Comes before the message check because such an error may carry a message too, and the plain
    // alert below would show it without the way to the login screen.
    if (errorType == 1) {
        showAlert(QStringLiteral("提示"), message.toString(), QStringLiteral("重新登录"), this, kLoginAlertTag);
        return;
    }
    if (hasMessage) {
        showAlert(QStringLiteral("提示"), message.toString(), QStringLiteral("确定"));
        return;
    }
    if (error.domain == net::kURLErrorDomain) {
        // The main API cannot be reached: the notice server may say why
        // (maintenance). Its reply keeps this screen alive until it is in.
        showHud();
        // Sent directly and not through request(), whose failures come back to handleError(): with
        // the notice server unreachable as well, that would ask for the notice again and again.
        // Both callbacks hide the HUD themselves for the same reason, as finishRequest() does not
        // see them.
        AFAppDotNetAPIClientUrgent::sharedClient()->get(
            kNoticePath, {}, this,
            [this](const QJsonValue &json) {
                hideHud();
                const QJsonObject envelope = Json::toObject(json);
                if (ApiRequest::isSuccess(envelope.value(QStringLiteral("Result"))))
                    showAlert(QStringLiteral("提示"),
                              Json::stringValue(envelope, QStringLiteral("Content.ErrorMessage")),
                              QStringLiteral("确定"));
                else
                    showMaintenanceNotice();
            },
            [this](const net::Error &noticeError) {
                hideHud();
                // Two servers out of reach point to the user's connection. If the notice server
                // did answer, but not usably, the connection works and the maintenance text is
                // shown.
                if (noticeError.domain == net::kURLErrorDomain)
                    showAlert(QStringLiteral("错误"), kNoConnectionText, QStringLiteral("确定"));
                else
                    showMaintenanceNotice();
            });
        return;
    }
    if (error.domain == net::kSerializationErrorDomain) {
        showAlert(QStringLiteral("错误"), kServerFaultText, QStringLiteral("确定"));
        return;
    }
    // Reached by errors with no message and neither of the two domains above.
    showAlert(QStringLiteral("错误"), kNoConnectionText, QStringLiteral("确定"));
}

void RootViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    Q_UNUSED(buttonIndex);
    if (alertView && alertView->tag() == kLoginAlertTag)
        login();
}

void RootViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex)
{
    // Button 0 is the login entry, the single title checkLogin() passes in the list; the cancel
    // title is passed separately.
    if (actionSheet && actionSheet->tag() == kLoginSheetTag && buttonIndex == 0)
        login();
}

// ---- Tips -------------------------------------------------------------------

void RootViewController::successTipsWithText(const QString &text)
{
    // Every caller passes a short success message; the mark alone says it.
    Q_UNUSED(text);
    // The tip goes on the window's root view so that it stays visible when the caller pops this
    // screen straight after. The navigation controller's view is the second choice, and with
    // neither there is no tip.
    QWidget *host = nullptr;
    if (ui::Window *window = ui::Application::sharedApplication()->keyWindow()) {
        if (ui::ViewController *root = window->rootViewController())
            host = root->view();
    }
    if (!host && navigationController())
        host = navigationController()->view();
    if (!host)
        return;

    auto *tip = new ui::ProgressHud(host);
    auto *mark = new ui::ImageView(ui::Image::named(QStringLiteral("success")));
    tip->setCustomView(mark);
    tip->setMode(ui::ProgressHud::Mode::CustomView);
    tip->setColor(Qt::transparent);
    // The delegate brings hudWasHidden() into play, which lets go of the tip but leaves m_hud
    // alone, because showHud() uses that one again and again.
    tip->setDelegate(this);
    // Gone even if this screen is gone before the tip hides.
    tip->setRemoveFromSuperViewOnHide(true);
    tip->show(true);
    tip->hideAfterDelay(true, 0.5);
}

void RootViewController::hudWasHidden(ui::ProgressHud *hud)
{
    // Out of its view the HUD is deleted by the kit.
    if (hud && hud != m_hud)
        hud->removeFromSuperview();
}

void RootViewController::showNoDataTips()
{
    showNoDataTipsWithText(kNoDataText);
}

void RootViewController::showNoDataTipsWithText(const QString &text)
{
    // The earlier tip goes first, since m_noDataTipsView can hold just one and a second would
    // leave the first on screen with no pointer to it.
    clearNoDataTips();

    const ui::Image image = ui::Image::named(QStringLiteral("nodata"));
    const QSizeF imageSize = image.isNull() ? QSizeF(0, 0) : image.size();
    // The extra 100 leaves room for the label below the image. With an image 80 high and a usable
    // height of 600, the tip is 180 high and starts at (600 - 180) / 2 = 210, with its label from
    // 95 to 115 inside it. A missing image counts as 0 by 0, which puts the label at 15.
    const qreal height = imageSize.height() + 100;
    const qreal width = Function::getScreenWidth();
    const qreal top = (Function::getScreenHeight(this) - height) / 2;

    auto *tip = new ui::View(QRectF(0, top, width, height));
    // The tip spans the full width above the list, so it lets touches through; otherwise the list
    // could not be pulled or scrolled there.
    tip->setUserInteractionEnabled(false);

    auto *imageView = new ui::ImageView(image);
    imageView->setFrame(QRectF((width - imageSize.width()) / 2, 0, imageSize.width(), imageSize.height()));
    tip->addSubview(imageView);

    auto *label = new ui::Label(QRectF(0, imageSize.height() + 15, width, 20));
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(Function::getColorForMemo2());
    label->setTextAlignment(ui::TextAlignment::Center);
    tip->addSubview(label);

    view()->addSubview(tip);
    m_noDataTipsView = tip;
}

void RootViewController::clearNoDataTips()
{
    if (m_noDataTipsView) {
        m_noDataTipsView->removeFromSuperview();
        // If the removal already destroyed the view, the QPointer is null and the delete does
        // nothing. Afterwards it is null in either case, so noDataTipsView() needs no reset.
        delete m_noDataTipsView.data();
    }
}

// ---- Login ------------------------------------------------------------------

bool RootViewController::checkLogin()
{
    // Asks the screen's own copy, not CurrentUser: a login made elsewhere counts here from the
    // next appearance on.
    if (m_userState)
        return true;

    const bool tablet = sys::Device::idiom() == sys::Idiom::Pad;
    if (sys::Device::systemVersionNumber() >= 8) {
        auto *prompt = ui::AlertController::alertControllerWithTitleMessagePreferredStyle(
            kLoginPrompt, QString(),
            tablet ? ui::AlertController::Style::Alert : ui::AlertController::Style::ActionSheet);
        prompt->addAction(
            ui::AlertAction::actionWithTitleStyleHandler(QStringLiteral("取消"), ui::AlertAction::Style::Cancel));
        // The handler is given no context object that would end it with the screen, so it checks
        // the guarded pointer before the call.
        QPointer<RootViewController> self(this);
        prompt->addAction(ui::AlertAction::actionWithTitleStyleHandler(
            QStringLiteral("登录 / 注册"), ui::AlertAction::Style::Default, [self](ui::AlertAction *) {
                if (self)
                    self->login();
            }));
        presentViewController(prompt, true);
    } else {
        auto *sheet = new ui::ActionSheet(kLoginPrompt, this, QStringLiteral("取消"), QString(),
                                          {QStringLiteral("登录 / 注册")});
        // This older sheet has no handlers of its own; the tag leads its answer to login() through
        // actionSheetClickedButtonAtIndex().
        sheet->setTag(kLoginSheetTag);
        if (tablet)
            sheet->showInView(view());
        else
            sheet->show();
    }
    // Answers at once, while the prompt is still open. The caller must stop there, and its action
    // is not taken up again after the login.
    return false;
}

void RootViewController::login()
{
    // Without a shell the call does nothing.
    if (AppShell *shell = AppShell::current())
        shell->pushLogin(this);
}

// ---- User state -------------------------------------------------------------

void RootViewController::updateLatestUserStateWithBlock(std::function<void(bool)> block)
{
    if (!CurrentUser::hasTicket())
        return;

    QVariantMap parameters;
    parameters.insert(QStringLiteral("deviceToken"), SaveData::stringValue(SaveData::kDeviceToken));

    showHud();
    // The screen is the context: a screen that leaves meanwhile is kept
    // until the reply is in, so the refresh always completes.
    UserState::getJsonWithParameters(
        parameters, this,
        [this, block = std::move(block)](const std::optional<QJsonObject> &content, const net::Error &error) {
            // Hidden before anything else, because handleError() may show the HUD again for the
            // notice request, and a later hide would take that one away.
            hideHud();
            if (error || !content) {
                handleError(error);
                if (block)
                    block(false);
                return;
            }
            // Must come first: the state passed to setClockWithUserState() below is read back from
            // CurrentUser and dereferenced. The block runs last, so it finds the new state, the
            // tab marks and the reminders in place.
            CurrentUser::setStateContent(*content);
            SaveData::setAllTabbarNeedRefresh();
            setClockWithUserState(*CurrentUser::state());
            if (block)
                block(true);
        });
}

void RootViewController::setClockWithUserState(const UserState &state)
{
    ClockFunction::rebuildWithUserState(state);
}

void RootViewController::appWillEnterForegroundNotification()
{
    // The pointer is guarded because the block may be called after the screen has gone. The
    // delegate is looked up when the reply is in, not when the refresh starts, and hears nothing
    // after a failure.
    QPointer<RootViewController> self(this);
    updateLatestUserStateWithBlock([self](bool success) {
        if (!success || !self)
            return;
        if (RootViewDelegate *target = self->delegate())
            target->appWillEnterForegroundNotificationMethod();
    });
}

// ---- HUD --------------------------------------------------------------------

void RootViewController::showHud()
{
    if (m_hud)
        m_hud->show(true);
}

void RootViewController::hideHud(bool animated)
{
    if (m_hud)
        m_hud->hide(animated);
}

// ---- Requests and pushes ----------------------------------------------------

RootViewController::RequestKind RootViewController::RequestKind::here(const char *file, int line)
{
    return RequestKind(QByteArray(file) + ':' + QByteArray::number(line));
}

quint64 RootViewController::beginRequest(const RequestKind &kind, const QVariantMap &parameters)
{
    // Only the newest parameters of a kind are remembered. Sending A, then A again, gives 1 and 0;
    // sending A, B, A gives 1, 2 and 3, because B has replaced A in the table, and just the third
    // reply is used.
    const auto underWay = m_requestsUnderWay.constFind(kind.key());
    if (underWay != m_requestsUnderWay.cend() && *underWay == parameters)
        return 0;
    m_requestsUnderWay.insert(kind.key(), parameters);
    showHud();
    // The count starts from the default 0 and is raised before it is returned, so the first
    // request gets 1 and 0 stays free to mean "do not send".
    return ++m_requestGenerations[kind.key()];
}

std::shared_ptr<void> RootViewController::markUnderWay(const QByteArray &kind, quint64 generation)
{
    QPointer<RootViewController> self(this);
    // A shared_ptr built with a deleter calls it even for a null pointer, so this holds no object
    // and serves as an action on release. It runs when the last copy of the callback is destroyed,
    // answered or not.
    return std::shared_ptr<void>(nullptr, [self, kind, generation](void *) {
        // The generation protects a newer request. If the success block of request 1 sends request
        // 2 of the same kind, releasing callback 1 finds 2 in the table and leaves the entry
        // alone.
        if (self && self->m_requestGenerations.value(kind) == generation)
            self->m_requestsUnderWay.remove(kind);
    });
}

bool RootViewController::finishRequest(const QByteArray &kind, quint64 generation, const net::Error &error)
{
    // A newer request of this kind is under way: its reply decides, and the
    // HUD stays for it.
    if (m_requestGenerations.value(kind) != generation)
        return false;
    // Removed before the error display and the success block, so that either may send the same
    // request again without being taken for a double tap.
    m_requestsUnderWay.remove(kind);
    hideHud();
    if (error) {
        handleError(error);
        return false;
    }
    return true;
}

void RootViewController::request(void (*operation)(const QVariantMap &, QObject *, ApiRequest::ErrorBlock),
                                 const QVariantMap &parameters, std::function<void()> success, const RequestKind &kind)
{
    // Marks the request as under way before it is sent, so a reply that came back at once would
    // already find its generation in the table.
    const quint64 generation = beginRequest(kind, parameters);
    if (generation == 0)
        return;
    // The kind is a reference that may end with the call, so its key is copied into the callback.
    // The underWay capture is not read in the body; what counts is that it lives as long as the
    // callback.
    operation(parameters, this,
              [this, key = kind.key(), generation, underWay = markUnderWay(kind.key(), generation),
               success = std::move(success)](const net::Error &error) {
                  // finishRequest() stands first in the condition because it must run for each
                  // reply, also when the caller passed an empty success block.
                  if (finishRequest(key, generation, error) && success)
                      success();
              });
}

void RootViewController::request(ApiRequest::Method method, const QString &path, const QVariantMap &parameters,
                                 std::function<void(const QJsonValue &content)> success, const RequestKind &kind)
{
    const quint64 generation = beginRequest(kind, parameters);
    if (generation == 0)
        return;
    ApiRequest::send(method, path, parameters, this,
                     [this, key = kind.key(), generation, underWay = markUnderWay(kind.key(), generation),
                      success = std::move(success)](const QJsonValue &content, const net::Error &error) {
                         if (finishRequest(key, generation, error) && success)
                             success(content);
                     });
}

void RootViewController::pushScreen(ui::ViewController *screen, const QString &title, BottomBar bottomBar)
{
    Q_ASSERT(screen);
    ui::NavigationController *nav = navigationController();
    Q_ASSERT_X(nav, "RootViewController::pushScreen", "the screen is not on a navigation stack");
    // The screen passes to this method with the call, so it is deleted when it cannot be pushed;
    // deleting null does nothing. In a debug build the assertions above stop the program first.
    if (!nav || !screen) {
        delete screen;
        return;
    }
    // Title and bottom-bar flag are set before the push: the load reads the title for its title
    // view, and viewWillAppear() reads the flag to decide about the badges.
    screen->setTitle(title);
    screen->setHidesBottomBarWhenPushed(bottomBar == BottomBar::Hidden);
    nav->pushViewControllerAnimated(screen, true);
}

ui::TableView *RootViewController::addScreenTable(bool alwaysBounce)
{
    auto *table = new ui::TableView(QRectF(0, 0, Function::getScreenWidth(), Function::getScreenHeight(this)),
                                    ui::TableViewStyle::Plain);
    // Clear, so that the background set on the screen's view in viewDidLoad() shows through.
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBounces(true);
    if (alwaysBounce)
        table->setAlwaysBounceVertical(true);
    view()->addSubview(table);
    return table;
}

ui::NavigationController *RootViewController::presentInNavigation(ui::ViewController *screen, bool animated)
{
    Q_ASSERT(screen);
    // The screen is the one controller on the new stack, so installBackItem() gives it no back
    // item and it must offer its own way to close.
    auto *navigation = new ui::NavigationController(screen);
    // Styled before it is presented, so the bar does not appear in its default look first.
    applyNavigationStyle(navigation);
    presentViewController(navigation, animated);
    return navigation;
}

void RootViewController::applyNavigationStyle(ui::NavigationController *navigation)
{
    if (!navigation)
        return;
    ui::NavigationBar *bar = navigation->navigationBar();
    bar->setBarTintColor(Function::getColorForNavBg());
    bar->setTranslucent(false);
    bar->setTintColor(Qt::white);
    bar->setTitleColor(Qt::white);
}
