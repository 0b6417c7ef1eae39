/*
 * Builds a search strip, a row of tab buttons and a table, and fills the table from the first page
 * of a tab's type or from a search by username. A tab tap, a search or a cancel sets m_type or
 * m_isSearch, then goes through checkLoadData, which shows a cached list or calls loadData; both
 * ways end in showList. m_dataList is what the table shows, while m_cache holds the tabs' lists by
 * type and takes no search results. Replies are matched by type or user id instead of by row,
 * since the list can change while a request is under way.
 */
#include "circles/FindFriendViewController.h"

#include "circles/FansAndFollow.h"
#include "circles/SpaceViewController.h"

#include "body/WeightRankViewController.h"

#include "app/util/RowAt.h"
#include "app/util/Function.h"
#include "app/widgets/NameLine.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/SearchStrip.h"
#include "app/widgets/ToggleGuard.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {

const QString kCellIdentifier = QStringLiteral("findFriendCell");
const QString kInviteTitle = QStringLiteral("邀请好友");
const QString kPlaceholder = QStringLiteral("请输入要搜索的用户昵称");
// The position here is the tab index, so the order has to match the titles in viewDidLoad: tab 1,
// "同基数", asks for "weight".
const QStringList kTypes{QStringLiteral("active"), QStringLiteral("weight"), QStringLiteral("fitnessway")};
// Tags by which a filled cell finds its subviews again; they must differ from each other and from
// kFollowButtonTag (100), which sits in the same content view.
constexpr int kFaceTag = 11;
constexpr int kNameTag = 12;
constexpr int kFiguresTag = 13;

// Makes the fixed parts of a row only; everything that depends on the user is set on each fill,
// because the table reuses the cell for other rows.
ui::TableViewCell *makeCell(FindFriendViewController *screen)
{
    auto *cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, kCellIdentifier);
    const qreal width = Function::getScreenWidth();
    auto *face = new ui::ImageView(cell->contentView());
    // Half of 48 as the corner radius makes the picture a circle, and 6 above and below fill the
    // row height of 60.
    face->setFrame(QRectF(15, 6, 48, 48));
    face->setCornerRadius(24);
    face->setClipsToBounds(true);
    face->setBackgroundColor(Function::getColorForAvatarBg());
    face->setTag(kFaceTag);
    // The width is only a starting value: each fill hands the label to NameLine::place with the
    // button's left edge as its limit.
    auto *name = new ui::Label(QRectF(73, 10, width - 73, 20), cell->contentView());
    name->setTextColor(Function::getColorForTitle2());
    name->setFont(ui::Font::systemFontOfSize(16));
    name->setTag(kNameTag);
    auto *figures = new ui::Label(QRectF(73, 30, width - 73, 20), cell->contentView());
    figures->setTextColor(Function::getColorForMemo1());
    figures->setFont(ui::Font::systemFontOfSize(12));
    figures->setTag(kFiguresTag);
    auto *button = new ui::Button(QRectF(width - 84, 15, 74, 30), cell->contentView());
    button->setCornerRadius(4);
    button->setBorderWidth(ui::View::hairline());
    button->setClipsToBounds(true);
    // The opposite insets move the title right and the icon left, which leaves a gap between them.
    button->setTitleEdgeInsets({0, 3, 0, 0});
    button->setImageEdgeInsets({0, 0, 0, 3});
    button->setTag(FindFriendViewController::kFollowButtonTag);
    ToggleGuard::dress(button);
    // The row is read from the cell's tag at the moment of the tap, not captured here, so a reused
    // cell acts on the row it shows now.
    button->onTouchUpInside([screen, cell] { screen->handleFollowButtonClickEvent(cell->tag()); });
    return cell;
}

// A BMI of 22.46 with a loss of 3.2 gives "BMI 22.5 已减3.2公斤"; with no loss, or a gain held as a
// negative loss, only the BMI part is returned.
QString figuresText(const FindUserInfo &user)
{
    const QString bmi = Function::stringWithFormat("BMI %.1f", double(user.bmi()));
    const float loss = user.userNewBodyParam().lossWeight();
    if (loss <= 0)
        return bmi;
    return bmi + Function::stringWithFormat(" 已减%.1f公斤", double(loss));
}

} // namespace

FindFriendViewController::FindFriendViewController(QObject *parent) : RootViewController(parent) { }

FindFriendViewController::~FindFriendViewController() = default;

void FindFriendViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    CustomBarItem *invite = NavigationItemCustomItem::setItemWithTitle(navigationItem(), kInviteTitle, Qt::white, 14,
                                                                       CustomBarItem::ItemTypeRight);
    invite->setOffset(5);
    invite->addTarget(this, [this] { handleRightItemClickEvent(); });
    const qreal width = Function::getScreenWidth();
    m_searchBar = SearchStrip::add(view(), QRectF(0, 0, width, kSearchViewHeight), kPlaceholder, this);

    m_menuView = new ui::View(QRectF(0, kSearchViewHeight, width, kMenuViewHeight), view());
    m_menuView->setBackgroundColor(Qt::white);
    const QStringList titles{QStringLiteral("活跃"), QStringLiteral("同基数"), QStringLiteral("同方法")};
    // Each tab takes a third of the width, so on a width of 375 they start at 0, 125 and 250. The
    // bar at 37 with a height of 3 ends exactly at the menu's height of 40.
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new ui::Button(QRectF(width / 3 * i, 0, width / 3, kMenuViewHeight), m_menuView);
        button->setTitleForState(titles.at(i));
        button->setTitleFont(ui::Font::systemFontOfSize(16));
        button->onTouchUpInside([this, i] { handleMenuButtonClickEvent(i); });
        m_menuButtons << button;
        auto *bar = new ui::View(QRectF(width / 3 * i, 37, width / 3, 3), m_menuView);
        bar->setBackgroundColor(Function::getColorForNavBg());
        m_menuBars << bar;
    }
    m_tableView = new ui::TableView(QRectF(), ui::TableViewStyle::Plain);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorColor(Function::getColorForLine());
    m_tableView->setBounces(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
    // The table was made without a frame; this places it below the search strip and the tabs, at
    // 44 + 40 = 84.
    layoutTable(kSearchViewHeight + kMenuViewHeight);
    // Has to come last: it colours the tab buttons and bars made above and starts the first load,
    // whose result goes into the table.
    handleMenuButtonClickEvent(0);
}

// Stretches the table from the given top to the bottom of the screen: top is 84 while the tabs
// show and 44 while they are hidden for a search.
void FindFriendViewController::layoutTable(qreal top)
{
    m_tableView->setFrame(QRectF(0, top, Function::getScreenWidth(), Function::getScreenHeight(this) - top));
}

void FindFriendViewController::handleMenuButtonClickEvent(int index)
{
    for (int i = 0; i < m_menuButtons.size(); ++i) {
        m_menuButtons.at(i)->setTitleColorForState(i == index ? Function::getColorForTitle1()
                                                              : Function::getColorForMemo2());
        m_menuBars.at(i)->setHidden(i != index);
    }
    // An index outside the list falls back to the first type, so m_type is always one the requests
    // know.
    m_type = kTypes.value(index, kTypes.first());
    // Must come before checkLoadData, because a cached list reaches showList, and with it
    // m_top.contentShown, within that very call.
    m_top.expect();
    checkLoadData();
}

// A search is always asked anew, a tab only until its type has an entry in the cache. The test is
// for the key, so a tab whose list came back empty counts as loaded too.
void FindFriendViewController::checkLoadData()
{
    if (m_isSearch || !m_cache.contains(m_type)) {
        loadData();
        return;
    }
    m_dataList = m_cache.value(m_type);
    showList();
}

void FindFriendViewController::loadData()
{
    // Both are copied now because the user may switch tabs or leave the search before the reply
    // comes; the reply is judged by what was asked.
    const QString type = m_type;
    const bool search = m_isSearch;
    const QVariantMap parameters = search ? QVariantMap{{QStringLiteral("username"), m_searchBar->text()}}
                                          : QVariantMap{{QStringLiteral("page"), 1}, {QStringLiteral("type"), type}};
    request(
        &FindFriend::getListWithParameters, parameters,
        [this, type, search](const QList<FindFriend> &users) {
            // A tab's list is kept even when it is no longer wanted on screen. If "active" is
            // asked and the user taps "weight" before the reply, the list is stored under "active"
            // but not shown.
            if (!search)
                m_cache.insert(type, users);
            // Only the list still asked for is shown.
            if (search != m_isSearch || (!search && type != m_type))
                return;
            m_dataList = users;
            showList();
        },
        "list");
}

// The common end of cached and loaded lists: it expects m_dataList to be set already and brings
// separators, the no-data tips and the rows in line with it.
void FindFriendViewController::showList()
{
    const bool empty = m_dataList.isEmpty();
    m_tableView->setSeparatorStyle(empty ? ui::TableViewCellSeparatorStyle::None
                                         : ui::TableViewCellSeparatorStyle::SingleLine);
    empty ? showNoDataTips() : clearNoDataTips();
    m_tableView->reloadData();
    // Answers the m_top.expect() made when the list was asked for, after the reload so that the
    // new rows are already in the table.
    m_top.contentShown(m_tableView);
}

int FindFriendViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return int(m_dataList.size());
}

ui::TableViewCell *FindFriendViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                            const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = makeCell(this);
    // Set before anything can return early, since the follow button's handler takes its row from
    // this tag.
    cell->setTag(indexPath.row);
    const auto *held = rowAt(m_dataList, indexPath.row);
    // A row that the list does not have gives back the cell without filling it.
    if (!held)
        return cell;
    const FindUserInfo &user = held->findUserInfo();
    // Looked up inside the content: the cell's own tag is its row, and row
    // 11 would otherwise find the cell itself for the face.
    ui::View *content = cell->contentView();
    auto *face = qobject_cast<ui::ImageView *>(content->viewWithTag(kFaceTag));
    // Clears the picture left by the row this cell showed before, so it is not seen next to the
    // new name while the new picture loads.
    face->setImage(ui::Image());
    WebImage::setImageWithURL(face, user.userBase().face());
    // The name ends before the follow button.
    auto *button = qobject_cast<ui::Button *>(content->viewWithTag(kFollowButtonTag));
    // On a width of 375 the button starts at 291, so the name may run from 73 to 291 less kGap.
    NameLine::place(qobject_cast<ui::Label *>(content->viewWithTag(kNameTag)), user.userBase().username(),
                    QPointF(73, 10), 20, button->frame().left() - NameLine::kGap);
    qobject_cast<ui::Label *>(content->viewWithTag(kFiguresTag))->setText(figuresText(user));
    setFollowButtonState(button, user.fansAndFollowState());
    return cell;
}

// State 2 is a mutual follow, any other state above 0 a one-way follow, and 0 or less not
// followed. Every property that differs between the looks is set each time, because the button may
// still carry another row's look.
void FindFriendViewController::setFollowButtonState(ui::Button *button, int state)
{
    const bool followed = state > 0;
    button->setImageForState(ui::Image::named(state == 2 ? QStringLiteral("icon_guanzhu_3")
                                              : followed ? QStringLiteral("icon_guanzhu_1")
                                                         : QStringLiteral("icon_guanzhu_4")));
    button->setTitleForState(state == 2 ? QStringLiteral("互相关注")
                             : followed ? QStringLiteral("已关注")
                                        : QStringLiteral("加关注"));
    // The mutual title has four characters and the others three; at 12 points the four take about
    // 48, close to the 42 of three at 14, so both fit the 74 wide button beside the icon.
    button->setTitleFont(ui::Font::systemFontOfSize(state == 2 ? 12 : 14));
    button->setBackgroundColor(followed ? QColor(Qt::white) : Function::getColorForButton1());
    button->setBorderColor(followed ? Function::getColorForLine() : Function::getColorForButton1());
    button->setTitleColorForState(followed ? Function::getColorForContent2() : QColor(Qt::white));
}

// Uses the row only to find the user. From there on the request and its reply go by user id, so a
// list that changes meanwhile cannot put the new state on someone else's row.
void FindFriendViewController::handleFollowButtonClickEvent(int row)
{
    if (row < 0 || row >= m_dataList.size())
        return;
    const FindUserInfo user = m_dataList.at(row).findUserInfo();
    const int userId = user.userBase().thisId();
    // Refuses a second tap while a request for the same user is under way; other users' buttons
    // still work. Both replies below must call end, or this user's button would stay blocked.
    if (!m_following.begin(userId))
        return;
    const QVariantMap parameters = FansAndFollow::parametersWithFriendUserId(userId);
    showHud();
    if (user.fansAndFollowState() != 0) {
        FansAndFollow::deleteWithParameters(parameters, this, [this, userId](const net::Error &error) {
            // Ended before the error is looked at, so a failed request can be tried again.
            m_following.end(userId);
            hideHud();
            error ? handleError(error) : setFollowState(userId, 0);
        });
        return;
    }
    FansAndFollow::addWithParameters(
        parameters, this, [this, userId](const QJsonObject &content, const net::Error &error) {
            m_following.end(userId);
            hideHud();
            // The new state is taken from the reply, because whether the follow is mutual depends
            // on the other user; an unfollow needs no such answer and sets 0.
            error ? handleError(error) : setFollowState(userId, FansAndFollow::stateInReply(content));
        });
}

void FindFriendViewController::setFollowState(int userId, int state)
{
    // The rows shown and every tab's cache, so switching back shows it too.
    auto update = [userId, state](QList<FindFriend> &list) {
        for (FindFriend &row : list) {
            if (row.findUserInfo().userBase().thisId() != userId)
                continue;
            // The user is copied, changed and put back, as a change to the copy alone would not
            // reach the row. The loop goes on after a match, so a user listed twice is updated
            // twice.
            FindUserInfo user = row.findUserInfo();
            user.setFansAndFollowState(state);
            row.setFindUserInfo(user);
        }
    };
    // m_dataList may have been assigned from a cached list, but Qt's lists are values: changing
    // one leaves the other as it was, so each is updated by itself.
    update(m_dataList);
    for (QList<FindFriend> &cached : m_cache)
        update(cached);
    if (m_tableView)
        m_tableView->reloadData();
}

void FindFriendViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    const auto *held = rowAt(m_dataList, indexPath.row);
    if (!held)
        return;
    const QString name = held->findUserInfo().userBase().username();
    auto *space = new SpaceViewController;
    space->setUsername(name);
    pushScreen(space, name);
}

// Makes room for results by hiding the tabs and moving the table up by their 40. Only the shown
// rows are cleared; m_cache keeps the tabs' lists for the return by cancel.
void FindFriendViewController::searchBarTextDidBeginEditing(ui::SearchBar *searchBar)
{
    m_menuView->setHidden(true);
    layoutTable(kSearchViewHeight);
    m_dataList.clear();
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    clearNoDataTips();
    m_tableView->reloadData();
    searchBar->setShowsCancelButtonAnimated(true, true);
}

void FindFriendViewController::searchBarSearchButtonClicked(ui::SearchBar *searchBar)
{
    // Empty text is answered with the placeholder as a hint and starts no request, so the list and
    // m_isSearch stay as they are.
    if (searchBar->text().isEmpty()) {
        Function::alert(kPlaceholder);
        return;
    }
    m_isSearch = true;
    m_top.expect();
    checkLoadData();
}

// Undoes the layout of searchBarTextDidBeginEditing and returns to the tab chosen before, as a
// search never touches m_type.
void FindFriendViewController::searchBarCancelButtonClicked(ui::SearchBar *searchBar)
{
    m_menuView->setHidden(false);
    layoutTable(kSearchViewHeight + kMenuViewHeight);
    searchBar->resignFirstResponder();
    searchBar->setShowsCancelButtonAnimated(false, true);
    searchBar->setText(QString());
    // Must be false before checkLoadData, which would otherwise send another search, now with the
    // text just emptied.
    m_isSearch = false;
    m_top.expect();
    checkLoadData();
}

// The same invitation to the app as the weight ranking's, logged as find
// friends' own.
void FindFriendViewController::handleRightItemClickEvent()
{
    WeightRankViewController::presentInvitation(this, QStringLiteral("findFriendsInviteFriends"));
}
