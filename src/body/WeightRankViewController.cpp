/*
 * Runs the ranking screen: two tabs over one table, with an invitation button in the navigation
 * bar. m_pkFriend holds the selected tab; each tab has its own optional cache, and m_dataList is
 * the list the table reads. A tap goes through selectTab to checkLoadData, which shows the cache
 * or calls loadData, and both ways end in show(). Cells are reused and their views found by tag,
 * so drawing a row has to set everything that can differ between rows.
 */
#include "body/WeightRankViewController.h"

#include "circles/SpaceViewController.h"

#include "app/util/RowAt.h"
#include "app/server/AppConfiguration.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NameLine.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/WebImage.h"

#include "services/Analytics.h"
#include "services/Services.h"
#include "services/SocialService.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {

const QString kCellIdentifier = QStringLiteral("cellIdentifier");
constexpr qreal kAvatarSize = 48;
constexpr qreal kSideInset = 15;
// Leaves 10 between picture and text: 15 for the side inset, 48 for the avatar and 10 more make
// 73.
constexpr qreal kTextX = 73;
constexpr qreal kCircleSize = 30;
constexpr qreal kUnderlineHeight = 3;
// The share service's message types of a link share.
constexpr int kWechatLinkMessage = 4;
constexpr int kQQLinkMessage = 0;

ui::Label *rowLabel(ui::View *band, int tag, const QRectF &frame, const ui::Font &font, const QColor &colour)
{
    ui::Label *label = Function::labelFindWithView(band, tag);
    label->setFrame(frame);
    label->setFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

} // namespace

WeightRankViewController::WeightRankViewController(QObject *parent) : RootViewController(parent) { }

WeightRankViewController::~WeightRankViewController() = default;

void WeightRankViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("邀请好友"),
                                                                     Qt::white, 14, CustomBarItem::ItemTypeRight);
    item->addTarget(this, [this] { handleRightItemClickEvent(); });
    item->setOffset(5);

    const qreal width = Function::getScreenWidth();
    createMenuView(width);
    auto *table
        = new ui::TableView(QRectF(0, kMenuViewHeight, width, Function::getScreenHeight(this) - kMenuViewHeight),
                            ui::TableViewStyle::Plain);
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    table->setSeparatorColor(Function::getColorForLine());
    table->setBounces(true);
    table->setDataSource(this);
    table->setDelegate(this);
    view()->addSubview(table);
    m_tableView = table;
    // Comes last because show() works on m_tableView, which has to be set by then.
    checkLoadData();
}

void WeightRankViewController::createMenuView(qreal width)
{
    auto *menu = new ui::View(QRectF(0, 0, width, kMenuViewHeight));
    menu->setBackgroundColor(Qt::white);
    view()->addSubview(menu);
    const qreal half = width / 2;
    // Each tab takes half the width, placed by its index: on a width of 320 the first starts at 0
    // and the second at 160. The underlines use the same arithmetic and so stay below their
    // buttons.
    auto makeTab = [menu, half](int index, const QString &title) {
        auto *button = ui::Button::buttonWithType(ui::ButtonType::Custom, menu);
        button->setFrame(QRectF(index * half, 0, half, kMenuViewHeight));
        button->setTitleForState(title);
        button->setTitleFont(ui::Font::systemFontOfSize(16));
        return button;
    };
    auto makeUnderline = [menu, half](int index) {
        auto *line
            = new ui::View(QRectF(index * half, kMenuViewHeight - kUnderlineHeight, half, kUnderlineHeight), menu);
        line->setBackgroundColor(Function::getColorForNavBg());
        return line;
    };
    m_menu1Button = makeTab(0, QStringLiteral("总榜"));
    m_menu2Button = makeTab(1, QStringLiteral("好友榜"));
    m_menu1 = makeUnderline(0);
    m_menu2 = makeUnderline(1);
    m_menu1Button->onTouchUpInside([this] { handleMenu1ButtonClickEvent(); });
    m_menu2Button->onTouchUpInside([this] { handleMenu2ButtonClickEvent(); });
    m_menu1Button->setTitleColorForState(Function::getColorForNavBg());
    m_menu2Button->setTitleColorForState(Function::getColorForMemo2());
    // The screen opens with the first tab's underline alone visible, which is the state
    // selectTab(false) leaves too.
    m_menu2->setHidden(true);
}

void WeightRankViewController::handleMenu1ButtonClickEvent()
{
    selectTab(false);
}

void WeightRankViewController::handleMenu2ButtonClickEvent()
{
    selectTab(true);
}

void WeightRankViewController::selectTab(bool pkFriend)
{
    m_menu1Button->setTitleColorForState(pkFriend ? Function::getColorForMemo2() : Function::getColorForTitle1());
    m_menu2Button->setTitleColorForState(pkFriend ? Function::getColorForTitle1() : Function::getColorForMemo2());
    m_menu1->setHidden(pkFriend);
    m_menu2->setHidden(!pkFriend);
    // Compares with the tab selected so far, so it has to stand before the assignment below.
    // Tapping the selected tab again does not call expect().
    if (pkFriend != m_pkFriend)
        m_top.expect();
    m_pkFriend = pkFriend;
    // Reads m_pkFriend, so it runs after the assignment. As a failed load leaves the cache unset,
    // tapping the tab again is also the way to retry.
    checkLoadData();
}

void WeightRankViewController::checkLoadData()
{
    // The numbering runs against the buttons: m_dataList1 belongs to the friends' tab, opened by
    // m_menu2Button, and m_dataList2 to the list of all users. loadData has to keep the same
    // pairing. An unset cache means not loaded yet; a loaded but empty list counts as cached and
    // is shown without another request.
    const std::optional<QList<WeightRank>> &cache = m_pkFriend ? m_dataList1 : m_dataList2;
    if (!cache) {
        loadData();
        return;
    }
    show(*cache);
}

void WeightRankViewController::show(const QList<WeightRank> &list)
{
    // Set before reloadData, because the row count and the cells are read from m_dataList and not
    // from the argument.
    m_dataList = list;
    if (!m_dataList.isEmpty()) {
        m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
        clearNoDataTips();
    } else {
        // An empty table goes without separators, so no lines run behind the no-data tip. The
        // branch above has to restore them, since the same table serves both tabs.
        m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        showNoDataTips();
    }
    m_tableView->reloadData();
    m_top.contentShown(m_tableView);
}

// The reply fills the cache of the tab it was asked for and is shown only
// while that tab is still selected.
void WeightRankViewController::loadData()
{
    // Copied now because the user may change tabs before the reply; reading m_pkFriend in the
    // callback would file the list under the wrong tab.
    const bool pkFriend = m_pkFriend;
    showHud();
    WeightRank::getListWithPkFriend(
        pkFriend, this, [this, pkFriend](const std::optional<QList<WeightRank>> &list, const net::Error &error) {
            hideHud();
            // A transport failure arrives as an empty list with an error, so testing the list
            // alone would cache it as a real, empty ranking and block later loads of that tab.
            if (error || !list) {
                handleError(error);
                return;
            }
            (pkFriend ? m_dataList1 : m_dataList2) = *list;
            // If the user asks for the full list and moves to the friends' tab before the reply,
            // the list is stored but the table stays as it is; going back then shows it from the
            // cache.
            if (pkFriend == m_pkFriend && m_tableView)
                show(*list);
        });
}

void WeightRankViewController::handleRightItemClickEvent()
{
    presentInvitation(this);
}

void WeightRankViewController::presentInvitation(ui::ViewController *from, const QString &event)
{
    Services::analytics()->event(event);
    SocialService *social = Services::social();
    social->presentShareSheet(
        from, AppConfiguration::appKey(), kInviteText, ui::Image::named(QStringLiteral("logo300")).qimage(),
        {SocialService::kSina, SocialService::kWechatTimeline, SocialService::kWechatSession, SocialService::kQQ});
    social->setShareData(kWechatLinkMessage, kInviteTitle, kQQLinkMessage);
    social->setShareLink(kInviteTitle, kInviteTitle, invitationLink());
}

QString WeightRankViewController::invitationLink()
{
    // The path begins with a slash, so resolving it keeps the scheme and host of the API base and
    // drops whatever path the base has.
    return AppConfiguration::apiBase().resolved(QUrl(QStringLiteral("/mobile/appdownload"))).toString();
}

int WeightRankViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return int(m_dataList.size());
}

qreal WeightRankViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kCellHeight;
}

ui::TableViewCell *WeightRankViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                            const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, kCellIdentifier);
        cell->setBackgroundColor(Qt::transparent);
    }
    cell->setTag(indexPath.row);
    // Without a record for this row there is nothing to draw, and the cell goes back before any of
    // its views are touched.
    const WeightRank *held = rowAt(m_dataList, indexPath.row);
    if (!held)
        return cell;
    const WeightRank &row = *held;
    const qreal width = Function::getScreenWidth();

    ui::View *band = Function::viewFindWithView(cell->contentView(), BandTag);
    band->setFrame(QRectF(0, 0, width, kCellHeight));
    // An empty or non-numeric stored id converts to 0, which isUserWithId matches with no row, so
    // nothing is highlighted.
    const int storedUserId = SaveData::stringValue(SaveData::kUserId).toInt();
    // Both cases set a colour; otherwise a reused cell could carry the highlight of the user's own
    // row to someone else's.
    band->setBackgroundColor(row.isUserWithId(storedUserId) ? Function::getColorForOwnRow() : QColor(Qt::transparent));

    ui::ImageView *avatar = Function::imageViewFindWithView(band, AvatarTag);
    avatar->setFrame(QRectF(kSideInset, (kCellHeight - kAvatarSize) / 2, kAvatarSize, kAvatarSize));
    // A radius of half the side, 24 for 48, makes the square a circle, and clipping cuts the
    // picture to it.
    avatar->setCornerRadius(kAvatarSize / 2);
    avatar->setClipsToBounds(true);
    avatar->setBackgroundColor(Function::getColorForAvatarBg());
    // Emptied before the new address is loaded, so a reused cell does not go on showing the
    // previous user's face under another name.
    avatar->setImage(ui::Image());
    WebImage::setImageWithURL(avatar, QUrl(row.userBase().face()));

    // Has to run before the name is placed, because the name's right limit is read from the
    // badge's frame.
    drawBadge(band, row);
    // The name ends before the rank's badge.
    ui::Label *name = rowLabel(band, NameTag, QRectF(), ui::Font::systemFontOfSize(16), Function::getColorForTitle2());
    // With a circle badge on a width of 320, the badge starts at 320 - 15 - 30 = 275, and the name
    // has to end kGap before that. A wider medal moves the limit further left.
    NameLine::place(name, row.userBase().username(), QPointF(kTextX, 10), 20,
                    Function::imageViewFindWithView(band, BadgeTag)->frame().left() - NameLine::kGap);
    rowLabel(band, LossTag, QRectF(kTextX, 30, width - kTextX, 20), ui::Font::systemFontOfSize(14),
             Function::getColorForTitle1())
        ->setText(row.lossText());
    return cell;
}

void WeightRankViewController::drawBadge(ui::View *band, const WeightRank &row)
{
    const qreal width = Function::getScreenWidth();
    ui::ImageView *badge = Function::imageViewFindWithView(band, BadgeTag);
    // Back to a neutral state first: a reused badge may still hold a medal from its last row, or
    // the fill and rounding of a circle, and each branch below sets only its own look.
    badge->setImage(ui::Image());
    badge->setBackgroundColor(Qt::transparent);
    badge->setCornerRadius(0);
    // The label sits inside the badge, so the frames given to it below count from the badge's
    // corner and not from the row's.
    ui::Label *rank = Function::labelFindWithView(badge, RankTag);
    rank->setText(row.rankText());
    rank->setFont(ui::Font::boldSystemFontOfSize(16));
    rank->setTextColor(Qt::white);
    rank->setTextAlignment(ui::TextAlignment::Center);
    rank->setBackgroundColor(Qt::transparent);

    const QString medal = row.medalImageName();
    if (!medal.isEmpty()) {
        const ui::Image image = ui::Image::named(medal);
        const QSizeF size = image.size();
        badge->setImage(image);
        // The medal keeps its image's own size, is centred in the row's height and ends at the
        // side inset, so medals of different widths still line up on the right.
        badge->setFrame(QRectF(QPointF(width - kSideInset - size.width(), (kCellHeight - size.height()) / 2), size));
        // Being 10 shorter than the medal, the label has its middle 5 above the medal's, which
        // lifts the number by as much.
        rank->setFrame(QRectF(0, 0, size.width(), size.height() - 10));
        return;
    }
    // Any rank without a medal comes here, including a missing one, which shows "--" in the
    // circle.
    badge->setFrame(
        QRectF(width - kSideInset - kCircleSize, (kCellHeight - kCircleSize) / 2, kCircleSize, kCircleSize));
    badge->setBackgroundColor(Function::getColorForRankBadge());
    badge->setCornerRadius(kCircleSize / 2);
    rank->setFrame(QRectF(0, 0, kCircleSize, kCircleSize));
}

void WeightRankViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, false);
    // value() answers an index outside the list with a default record instead of failing. The
    // result is a copy, so it stays valid even if m_dataList is replaced while the next screen
    // opens.
    const WeightRank row = m_dataList.value(indexPath.row);
    auto *space = new SpaceViewController;
    // By name only: the space finds the user by it, and an id that disagreed
    // with the name would open someone else's space.
    space->setUsername(row.userBase().username());
    pushScreen(space, row.userBase().username());
}
