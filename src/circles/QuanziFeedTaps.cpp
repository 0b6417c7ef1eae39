/*
 * Turns the taps on a post card into calls on the screen's post actions, its photo viewer or the
 * share function, using the post the tapped cell holds at that moment. postCell makes this object
 * the delegate of the cells it hands out, which is what brings their taps here. Loading page 1
 * also stores the time of the newest post.
 */
#include "circles/QuanziFeedTaps.h"

#include "circles/QuanziPhotoViewer.h"
#include "circles/QuanziPostActions.h"
#include "circles/QuanziShare.h"

#include "app/screens/RootViewController.h"
#include "app/store/SaveData.h"

#include "platform/ui/TableView.h"

void QuanziFeedTaps::quanziHandleFaceButtonClickEvent(ui::Button *, QuanziTableViewCell *cell)
{
    feedActions().openSpaceWithUserId(cell->quanzi().userId(), cell->quanzi().userBase().username());
}

void QuanziFeedTaps::quanziHandleMenuButtonClickEvent(ui::Button *, QuanziTableViewCell *cell)
{
    feedActions().showMenu(cell->quanzi().thisId());
}

void QuanziFeedTaps::quanziHandleHuifuButtonClickEvent(ui::Button *, QuanziTableViewCell *cell)
{
    feedActions().openDetail(cell->quanzi(), feedOpener());
}

void QuanziFeedTaps::quanziHandleZhichiButtonClickEvent(ui::Button *, QuanziTableViewCell *cell)
{
    // The icon goes along because like() animates that view before it sends the request.
    feedActions().like(cell->quanzi().thisId(), cell->zanImageView());
}

void QuanziFeedTaps::quanziHandleAtClickEventWithUsername(const QString &username)
{
    feedActions().openSpaceWithUsername(username);
}

void QuanziFeedTaps::quanziHandleUrlClickEventWithLink(const QString &link, QuanziTableViewCell *)
{
    feedActions().openUrl(link);
}

void QuanziFeedTaps::quanziHandlePoundSignClickEventWithLink(const QString &link, QuanziTableViewCell *)
{
    feedActions().openTopic(link);
}

void QuanziFeedTaps::quanziHandleShareButtonClickEvent(ui::Button *, QuanziTableViewCell *cell)
{
    QuanziShare::sharePost(feedScreen(), cell->quanzi(), cell->contentView());
}

void QuanziFeedTaps::quanziHandleFullScreenPicturesEvent(TapImageView *thumbnail, QuanziTableViewCell *cell)
{
    // The viewer works out which of these images to open from the thumbnail's tag.
    feedPhotoViewer().open(thumbnail, cell->quanzi().images());
}

ui::TableViewCell *QuanziFeedTaps::postCell(ui::TableView *table, const Quanzi &post, const ui::IndexPath &indexPath)
{
    auto *cell = qobject_cast<QuanziTableViewCell *>(
        table->dequeueReusableCellWithIdentifier(QuanziTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = new QuanziTableViewCell;
    // These are set on reused cells too, which still carry the row and post they showed before.
    cell->setTag(indexPath.row);
    cell->setDelegate(this);
    cell->setQuanzi(post);
    return cell;
}

void QuanziFeedTaps::loadAllPostsPage(int page, const PagedList<Quanzi> &list, PagedList<Quanzi>::PageBlock block)
{
    const QVariantMap parameters{{QStringLiteral("page"), page},
                                 {QStringLiteral("type"), QStringLiteral("all")},
                                 {QStringLiteral("userId"), SaveData::stringValue(SaveData::kUserId)}};
    // The reply refers to the list by reference, so the list must still exist when the reply
    // arrives.
    Quanzi::quanziListWithParameters(
        parameters, feedScreen(), [&list, page, block = std::move(block)](const auto &posts, const net::Error &error) {
            // This must run first: the test below compares the reply with what the list holds
            // after taking it.
            block(posts, error);
            // The time is stored only if the list now stands at page 1 and starts with the reply's
            // first post. A failed, empty or untaken page leaves the stored time as it was.
            if (page == 1 && !error && posts && !posts->isEmpty() && list.currentPage() == 1
                && !list.dataList().isEmpty() && list.dataList().first().thisId() == posts->first().thisId())
                SaveData::setValueToSettingWithName(SaveData::kLastWeiboDatetime, posts->first().datetime());
        });
}

void QuanziFeedTaps::reloadToShowOwnNewestPost(PagedList<Quanzi> &list)
{
    list.reloadToShow(
        [&list](bool listEnded) -> std::optional<ui::IndexPath> {
            const QList<Quanzi> &posts = list.dataList();
            const int me = QuanziPostActions::storedUserId();
            // The posts are tested by index against the stored user id; without a match no index
            // path is returned.
            const std::optional<int> index = ListLanding::newestOwnIndex(
                int(posts.size()), true, listEnded, [&posts, me](int i) { return posts.at(i).isOwnWithUserId(me); });
            if (!index)
                return std::nullopt;
            return ui::IndexPath{0, *index};
        },
        false);
}
