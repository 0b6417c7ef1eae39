/*
 * Carries out what the user does with a post: menu, like, favourite, follow, delete, report, and
 * opening the pages it leads to. The posts stay with the host, so the code keeps only an id across
 * a dialog, an animation or a request, and finds the post again through m_host.find. Requests run
 * with the screen as their context, show its HUD meanwhile and report errors on it. Like,
 * favourite and follow first claim an id, and a repeated tap does nothing until that claim is
 * ended.
 */
#include "circles/QuanziPostActions.h"

#include "circles/FansAndFollow.h"
#include "circles/JuBaoInformationViewController.h"
#include "circles/QuanziShowViewController.h"
#include "circles/QuanziViewController.h"
#include "circles/SpaceViewController.h"

#include "app/screens/RootViewController.h"
#include "app/screens/UrlShowViewController.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"

#include "platform/ui/Animation.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"

namespace {

const QString kCancel = QStringLiteral("取消");
const QString kReport = QStringLiteral("举报");
const QString kFavourite = QStringLiteral("收藏");
const QString kDelete = QStringLiteral("删除");
const QString kFollow = QStringLiteral("关注");
const QString kDeleteTitle = QStringLiteral("您确定要删除此信息吗？");
const QString kDeleteMessage = QStringLiteral("此操作不可恢复");
const QString kConfirm = QStringLiteral("确定");
const QString kFavouriteDone = QStringLiteral("收藏成功");
const QString kFollowDone = QStringLiteral("关注成功");
const QString kLikeDone = QStringLiteral("谢谢支持");
const QString kReportTitle = QStringLiteral("举报");
const QString kDetailTitle = QStringLiteral("详情");
const QString kWebTitle = QStringLiteral("网页");

void showHudOf(RootViewController *screen)
{
    // A screen may have no HUD; the action then runs without one.
    if (ui::ProgressHud *hud = screen->HUD())
        hud->show(true);
}

void hideHudOf(RootViewController *screen)
{
    if (ui::ProgressHud *hud = screen->HUD())
        hud->hide(true);
}

} // namespace

QuanziPostActions::QuanziPostActions(RootViewController *screen, Host host) : m_screen(screen), m_host(std::move(host))
{
    // These three callbacks are called later without a check, so a host must supply them all.
    // Q_ASSERT tests this only where assertions are compiled in.
    Q_ASSERT(screen && m_host.find && m_host.changed && m_host.removed);
}

int QuanziPostActions::storedUserId()
{
    // The result is 0 when no number is stored.
    return SaveData::getValueFromSettingWithName(SaveData::kUserId).toInt();
}

// ---- Row menu ------------------------------------------------------------------------

void QuanziPostActions::showMenu(int postId)
{
    // This pointer is used only within this call. The handler captures the id instead, since the
    // host's list may change while the menu is open.
    const Quanzi *post = m_host.find(postId);
    if (!post)
        return;
    // An own post gets report, favourite and delete. Another user's post gets follow as the third
    // button if the host offers it, and otherwise only the first two.
    const bool own = post->isOwnWithUserId(storedUserId());
    QStringList buttons{kReport, kFavourite};
    if (own || m_host.menuOffersFollow)
        buttons << (own ? kDelete : kFollow);
    auto *alert = new ui::AlertView(QString(), QString(), nullptr, kCancel, buttons);
    // The third button has two meanings. The tag records which one was shown, so the answer
    // matches the label even if the stored user id changes meanwhile.
    alert->setTag(own ? kOwnMenuTag : kOtherMenuTag);
    QPointer<RootViewController> screen = m_screen;
    // The screen's QPointer is the only check made before this object is used, so the object must
    // live as long as its screen.
    alert->setClickedHandler([this, screen, postId](ui::AlertView *a, int index) {
        if (screen)
            menuAnswered(a->tag(), index, postId);
    });
    alert->show();
}

void QuanziPostActions::menuAnswered(int tag, int index, int postId)
{
    // The post may have left the list while the menu was open; the answer is then dropped.
    const Quanzi *post = m_host.find(postId);
    if (!post)
        return;
    // An index that matches none of these cases does nothing.
    if (index == kMenuReport)
        report(*post);
    else if (index == kMenuFavourite)
        favourite(postId);
    else if (index == kMenuDeleteOrFollow && tag == kOwnMenuTag)
        confirmDelete(postId);
    else if (index == kMenuDeleteOrFollow && tag == kOtherMenuTag)
        follow(post->userId());
}

void QuanziPostActions::confirmDelete(int postId)
{
    auto *alert = new ui::AlertView(kDeleteTitle, kDeleteMessage, nullptr, kCancel, {kConfirm});
    alert->setTag(kDeleteConfirmTag);
    QPointer<RootViewController> screen = m_screen;
    // Only index 1, the confirm button, deletes.
    alert->setClickedHandler([this, screen, postId](ui::AlertView *, int index) {
        if (screen && index == 1)
            deletePost(postId);
    });
    alert->show();
}

void QuanziPostActions::deletePost(int postId)
{
    // The reply uses this plain pointer and this object unchecked. It relies on the request's
    // context, the screen, to keep it from running after the screen is gone; the other requests
    // here do the same.
    RootViewController *screen = m_screen;
    showHudOf(screen);
    Quanzi::quanziDeleteWithParameters(Quanzi::parametersWithWeiBoId(postId), screen,
                                       [this, screen, postId](const net::Error &error) {
                                           hideHudOf(screen);
                                           if (error) {
                                               screen->handleError(error);
                                               return;
                                           }
                                           // The host drops the post only after the server has
                                           // accepted the deletion, so a failed one leaves the
                                           // list unchanged.
                                           m_host.removed(postId);
                                       });
}

void QuanziPostActions::favourite(int postId)
{
    // A second tap on the same post is refused while its request is running; other posts are not
    // held up.
    if (!m_favouring.begin(postId))
        return;
    RootViewController *screen = m_screen;
    showHudOf(screen);
    Quanzi::quanziShoucangWithParameters(Quanzi::favouriteParametersWithId(postId), screen,
                                         [this, screen, postId, said = m_host.favouriteAlert](const net::Error &error) {
                                             // The claim ends before the result is looked at, so a
                                             // failed favourite can be tried again.
                                             m_favouring.end(postId);
                                             hideHudOf(screen);
                                             if (error)
                                                 screen->handleError(error);
                                             else if (!said.isEmpty())
                                                 Function::alert(said);
                                             else
                                                 screen->successTipsWithText(kFavouriteDone);
                                         });
}

void QuanziPostActions::follow(int authorId)
{
    // The claim is on the author, not the post, so two posts by the same person cannot start two
    // follows at once.
    if (!m_following.begin(authorId))
        return;
    RootViewController *screen = m_screen;
    showHudOf(screen);
    FansAndFollow::addWithParameters(FansAndFollow::parametersWithFriendUserId(authorId), screen,
                                     [this, screen, authorId](const QJsonObject &content, const net::Error &error) {
                                         // A reply without an error that does not confirm the
                                         // follow ends without a message.
                                         m_following.end(authorId);
                                         hideHudOf(screen);
                                         // A failed follow says why, like every other action.
                                         if (error)
                                             screen->handleError(error);
                                         else if (FansAndFollow::isFollowedInReply(content))
                                             screen->successTipsWithText(kFollowDone);
                                     });
}

void QuanziPostActions::report(const Quanzi &post)
{
    auto *page = new JuBaoInformationViewController;
    page->setInfoId(post.thisId());
    page->setBadUserId(post.userId());
    page->setUsername(post.userBase().username());
    page->setContent(post.content());
    page->setChannelType(JuBaoInformationViewController::kChannelPost);
    push(page, kReportTitle);
}

// ---- Like ------------------------------------------------------------------------------

void QuanziPostActions::like(int postId, ui::ImageView *icon)
{
    const Quanzi *post = m_host.find(postId);
    // begin() comes last, so a post that is missing or already liked leaves no claim behind. The
    // claim lasts through the animations and the request, until sendLike gets its reply.
    if (!post || post->isLike() || !m_liking.begin(postId))
        return;
    // The steps are chained: the icon grows, the count goes up, the icon shrinks, and then the
    // request is sent. The user sees the like before the server answers, and sendLike takes it
    // back if the request fails.
    QPointer<ui::ImageView> guardIcon = icon;
    QPointer<RootViewController> screen = m_screen;
    const QRectF saved = icon ? icon->frame() : QRectF();
    auto counted = [this, screen, postId, guardIcon, saved] {
        if (!screen)
            return;
        // The post is looked up again because the list may have changed while the icon grew. If it
        // is gone, the count is skipped but the like is still sent.
        if (Quanzi *p = m_host.find(postId)) {
            p->setLike(p->like() + 1);
            p->setIsLike(true);
        }
        m_host.changed(postId);
        auto sent = [this, screen, postId] {
            if (screen)
                sendLike(postId);
        };
        // The redraw may have given the icon to another post: shrink only
        // an icon that still stands where it grew.
        if (guardIcon && guardIcon->frame().width() > saved.width())
            ui::Animation::animate(guardIcon, "frame", saved, kLikeAnimationMs, sent);
        else
            sent();
    };
    // Without an icon there is nothing to animate, so the like is counted and sent directly.
    if (!icon) {
        counted();
        return;
    }
    // The icon doubles in size around its centre: a 20 x 20 icon at (100, 10) becomes 40 x 40 at
    // (90, 0). The width test above relies on the grown frame being wider than the saved one.
    const QRectF grown = saved.adjusted(-saved.width() / 2, -saved.height() / 2, saved.width() / 2, saved.height() / 2);
    ui::Animation::animate(icon, "frame", grown, kLikeAnimationMs, counted);
}

void QuanziPostActions::sendLike(int postId)
{
    RootViewController *screen = m_screen;
    showHudOf(screen);
    Quanzi::quanziLikeWithParameters(Quanzi::likeParametersWithId(postId), screen,
                                     [this, screen, postId](const net::Error &error) {
                                         hideHudOf(screen);
                                         m_liking.end(postId);
                                         if (!error) {
                                             screen->successTipsWithText(kLikeDone);
                                             return;
                                         }
                                         // The like did not count: the post shows it was not liked.
                                         if (Quanzi *p = m_host.find(postId); p && p->isLike()) {
                                             // A post reloaded meanwhile that already shows no
                                             // like is skipped by the test above, so the like is
                                             // not subtracted twice. The lower bound keeps the
                                             // count from going below zero.
                                             p->setLike(std::max(0, p->like() - 1));
                                             p->setIsLike(false);
                                             m_host.changed(postId);
                                         }
                                         screen->handleError(error);
                                     });
}

// ---- Screens opened --------------------------------------------------------------------

void QuanziPostActions::push(RootViewController *page, const QString &title)
{
    page->setTitle(title);
    page->setHidesBottomBarWhenPushed(true);
    // This method takes over the page: it goes to the navigation controller or, without one, is
    // deleted. Callers must set the page up beforehand and not touch it afterwards.
    ui::NavigationController *nav = m_screen ? m_screen->navigationController() : nullptr;
    Q_ASSERT(nav);
    if (nav)
        nav->pushViewControllerAnimated(page, true);
    else
        delete page;
}

void QuanziPostActions::openSpaceWithUserId(int userId, const QString &username)
{
    auto *page = new SpaceViewController;
    page->setUserId(userId);
    push(page, username);
}

void QuanziPostActions::openSpaceWithUsername(const QString &username)
{
    // An @name carries no user id, so the page is given only the name.
    auto *page = new SpaceViewController;
    page->setUsername(username);
    push(page, username);
}

void QuanziPostActions::openDetail(const Quanzi &post, ReloadTheDataDelegate *opener)
{
    auto *page = new QuanziShowViewController;
    page->setWeiboId(post.thisId());
    page->setOptionalQuanzi(post);
    page->setDelegateReload(opener);
    // The opener's row follows what is done on the page (likes, favourites,
    // review counts); it is found again by id when the page reports.
    const int postId = post.thisId();
    QPointer<RootViewController> screen = m_screen;
    // Only the fields that can change on the detail page are written back, into the host's own
    // record. A post that has left the list is passed over.
    page->setOptionalQuanziChanged([this, screen, postId](const Quanzi &changed) {
        if (!screen)
            return;
        if (Quanzi *p = m_host.find(postId)) {
            p->setLike(changed.like());
            p->setIsLike(changed.isLike());
            p->setIsFav(changed.isFav());
            p->setReviews(changed.reviews());
        }
    });
    push(page, kDetailTitle);
}

void QuanziPostActions::openTopic(const QString &topicText)
{
    // "#Qt#" becomes "Qt"; a # inside the text is removed too. The copy is needed because remove()
    // changes the string in place.
    const QString title = QString(topicText).remove(QLatin1Char('#'));
    auto *page = new QuanziViewController;
    page->setTopicTitle(title);
    push(page, title);
}

void QuanziPostActions::openUrl(const QString &link)
{
    // A link that yields no request address is dropped before a page is made. The page itself is
    // given the link as it was tapped.
    if (UrlShowViewController::requestUrlForAddress(link).isEmpty())
        return;
    auto *page = new UrlShowViewController;
    page->setUrl(link);
    push(page, kWebTitle);
}
