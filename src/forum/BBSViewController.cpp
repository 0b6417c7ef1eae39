/*
 * Shows a table whose section 0 is the fixed circle entry and whose later sections are the user's
 * board groups, so group g sits in section g + 1. An appearance, a return to the foreground or a
 * reload call from the board management can each lead to loadData. Its reply fills m_groups,
 * m_loaded and m_notice first and reloads the table after, since the table callbacks read their
 * content from these fields. The same reply raises the first-use tip until a tap on it has been
 * recorded.
 */
#include "forum/BBSViewController.h"

#include "forum/BBSBoardKit.h"
#include "forum/BBSClassViewController.h"
#include "forum/BBSListViewController.h"

#include "circles/QuanziViewController.h"

#include "app/util/RowAt.h"
#include "app/records/UserState.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/PlusButtonTip.h"
#include "app/widgets/TipOverlay.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/Badge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarController.h"

namespace {

// Two identifiers keep the two cell layouts in separate reuse pools: the circle cell holds a
// shifted card with a dot holder, which a board row must not inherit.
const QString kFansIdentifier = QStringLiteral("cellFansIdentifier");
const QString kCellIdentifier = QStringLiteral("cellIdentifier");
const QString kCircleTitle = QStringLiteral("Zelvarian圈");
const QString kTipsDone = QStringLiteral("ok");

} // namespace

BBSViewController::BBSViewController(QObject *parent) : RootViewController(parent) { }

BBSViewController::~BBSViewController()
{
    // The tip lies in the tab controller's view, which outlives this screen.
    if (m_rookieTipsRootView)
        m_rookieTipsRootView->deleteLater();
}

void BBSViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);
    view()->setBackgroundColor(Function::getColorForRootBg());
    CustomBarItem *plus = NavigationItemCustomItem::setItemWithImage(navigationItem(), QStringLiteral("nav_plus"),
                                                                     QSizeF(22, 20), CustomBarItem::ItemTypeRight);
    plus->setOffset(5);
    plus->addTarget(this, [this] { handleRightItemClickEvent(); });
    m_tableView = addScreenTable();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void BBSViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    // Without a refresh asked for here, the groups and the dot stay as the last reply left them.
    if (SaveData::getTabbarRefreshWithInt(1))
        loadData();
}

bool BBSViewController::appWillEnterForegroundNotificationMethod()
{
    // A return to the foreground counts as an appearance, so the same refresh check decides
    // whether to load.
    viewWillAppear(true);
    return true;
}

bool BBSViewController::reloadTheData(bool flag)
{
    if (flag)
        loadData();
    return true;
}

void BBSViewController::loadData()
{
    request(&UserBBSCategory::getListWithParameters, {}, [this](const QList<UserBBSCategory> &groups) {
        m_groups = groups;
        m_loaded = true;
        // Worked out before reloadData, because cellFansContent reads m_notice when the table
        // builds the circle cell.
        m_notice = noticeIsDue();
        if (m_tableView)
            m_tableView->reloadData();
        // Checked on every reply, not just the first, so the tip comes back with each load until
        // handleTips1ClickEvent stores its value.
        if (!SaveData::hasValue(SaveData::kTipsBBSManage))
            rookieTips1();
    });
}

// Compares the newest circle post with the stored time of the last one seen. With no post there is
// no dot; with a post but no stored time any post counts as new. The comparison is strict: seen
// 10:00 and newest 10:00 gives no dot, newest 10:01 gives one.
bool BBSViewController::noticeIsDue() const
{
    const UserState *state = userState();
    if (!state || !state->newestWeiBo())
        return false;
    if (!SaveData::hasValue(SaveData::kLastWeiboDatetime))
        return true;
    const QDateTime newest = Function::dateWithJsonString(state->newestWeiBo()->datetime());
    const QDateTime seen = Function::dateWithJsonString(SaveData::stringValue(SaveData::kLastWeiboDatetime));
    return newest > seen;
}

void BBSViewController::handleRightItemClickEvent()
{
    auto *manage = new BBSClassViewController;
    // Lets the management screen call reloadTheData here, which fetches the groups again when its
    // flag is true.
    manage->setDelegateReload(this);
    pushScreen(manage, QStringLiteral("圈子管理"));
}

// ---- First-use tip ---------------------------------------------------------------------------

void BBSViewController::rookieTips1()
{
    // Loads can repeat while a tip is still up, so the earlier one goes first and tips do not pile
    // up over the tab view.
    TipOverlay::dismiss(m_rookieTipsRootView);
    m_rookieTipsRootView = PlusButtonTip::show(TipOverlay::hostFor(this), [this] { handleTips1ClickEvent(); });
}

void BBSViewController::handleTips1ClickEvent()
{
    // loadData only asks whether a value exists, so storing this one ends the tip for later loads
    // too.
    SaveData::setValueToSettingWithName(SaveData::kTipsBBSManage, kTipsDone);
    TipOverlay::dismiss(m_rookieTipsRootView);
}

// ---- Table --------------------------------------------------------------------------------

int BBSViewController::numberOfSectionsInTableView(ui::TableView *)
{
    // Before the first reply there are no sections at all, not even the circle entry. After it, 3
    // groups give 4 sections, and an empty list still gives 1.
    return m_loaded ? int(m_groups.size()) + 1 : 0;
}

int BBSViewController::tableViewNumberOfRowsInSection(ui::TableView *, int section)
{
    return section == 0 ? 1 : int(m_groups.at(section - 1).bbsCategories().size());
}

qreal BBSViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    // The extra 10 is the gap above the circle card, which cellFansContent places at y = 10;
    // change both together or the card is cut off or leaves a gap.
    return indexPath.section == 0 ? BBSBoardKit::kCellHeight + 10 : BBSBoardKit::kCellHeight;
}

qreal BBSViewController::tableViewHeightForHeaderInSection(ui::TableView *, int section)
{
    return section == 0 ? 0 : BBSBoardKit::kSectionHeight;
}

QWidget *BBSViewController::tableViewViewForHeaderInSection(ui::TableView *, int section)
{
    return section == 0 ? nullptr : BBSBoardKit::groupHeader(m_groups.at(section - 1).bbsCategoryTitle());
}

ui::TableViewCell *BBSViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                     const ui::IndexPath &indexPath)
{
    const QString &identifier = indexPath.section == 0 ? kFansIdentifier : kCellIdentifier;
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, identifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setTag(indexPath.row);
    if (indexPath.section == 0) {
        cellFansContent(cell);
        return cell;
    }
    const BBSCategorySelected *held = rowAt(m_groups, indexPath.section - 1, &UserBBSCategory::bbsCategories, indexPath.row);
    // With no entry for this row the cell goes back without being filled, since the table still
    // needs a cell.
    if (!held)
        return cell;
    const BBSCategorySelected &entry = *held;
    ui::View *card = BBSBoardKit::fillBoardCard(cell->contentView(), entry.bbsCategory());
    ui::ImageView *arrow = Function::imageViewFindWithView(card, 14);
    arrow->setImage(ui::Image::named(QStringLiteral("icon_right")));
    const QSizeF size = arrow->image().size();
    // Keeps the arrow 10 from the card's right edge and centred in its height: on a card 375 wide
    // and 60 high, an 8 by 14 arrow lands at x = 357, y = 23.
    arrow->setFrame(
        QRectF(QPointF(card->frame().width() - 10 - size.width(), (card->frame().height() - size.height()) / 2), size));
    return cell;
}

void BBSViewController::cellFansContent(ui::TableViewCell *cell)
{
    const qreal w = Function::getScreenWidth();
    const qreal h = BBSBoardKit::kCellHeight;
    ui::View *card = Function::viewFindWithView(cell->contentView(), 10);
    card->setFrame(QRectF(0, 10, w, h));
    card->setBackgroundColor(Qt::white);
    // A reused cell may still carry a dot from an earlier fill. It is deleted at once, not later,
    // so that a cleared notice leaves no dot and the tag never finds an old one beside a new one.
    if (QWidget *old = cell->contentView()->viewWithTag(kDotTag))
        delete old;
    ui::View *holder = Function::viewFindWithView(card, 11);
    holder->setFrame(QRectF(w - 80, 0, 50, h));
    if (m_notice) {
        auto *dot = new ui::Badge(holder);
        dot->setBadgeText(QStringLiteral("0"));
        const QSizeF size = dot->sizeThatFits(QSizeF());
        // Centres the dot on the holder's right edge, 30 from the card's right: a dot 18 wide
        // starts at x = 41 in the 50 wide holder and reaches 9 past it.
        dot->setFrame(QRectF(QPointF(50 - size.width() / 2, (h - size.height()) / 2), size));
        dot->setTag(kDotTag);
    }
    ui::ImageView *picture = Function::imageViewFindWithView(card, 12);
    picture->setFrame(QRectF(10, (h - 46) / 2, 46, 46));
    // Half of the 46 side, so the clipped picture becomes a full circle.
    picture->setCornerRadius(23);
    picture->setClipsToBounds(true);
    picture->setImage(ui::Image::named(QStringLiteral("bbs_fans_1")));
    BBSBoardKit::fillTitleAndContent(card, 13, kCircleTitle, QStringLiteral("实时了解我的Zelvarian的最新动态"));
    ui::ImageView *arrow = Function::imageViewFindWithView(card, 15);
    arrow->setImage(ui::Image::named(QStringLiteral("icon_right")));
    const QSizeF size = arrow->image().size();
    arrow->setFrame(QRectF(QPointF(w - 10 - size.width(), (h - size.height()) / 2), size));
    const qreal line = ui::View::hairline();
    ui::View *bottom = Function::viewFindWithView(card, 16);
    // Starts one line width above the card's lower edge, so the line is drawn inside the card.
    bottom->setFrame(QRectF(0, h - line, w, line));
    bottom->setBackgroundColor(Function::getColorForLine());
}

void BBSViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    if (indexPath.section == 0) {
        // The dot goes at once; the circle feed records what it has shown.
        m_notice = false;
        // Removes the dot straight from the cell, without a table reload; a null cell needs
        // nothing, as its next fill reads the cleared m_notice.
        if (ui::TableViewCell *cell = tableView->cellForRowAtIndexPath(indexPath))
            if (QWidget *dot = cell->contentView()->viewWithTag(kDotTag))
                delete dot;
        pushScreen(new QuanziViewController, kCircleTitle);
        return;
    }
    const BBSCategorySelected *held = rowAt(m_groups, indexPath.section - 1, &UserBBSCategory::bbsCategories, indexPath.row);
    if (!held)
        return;
    // A copy, so the title and the pushed list do not hang on m_groups, which a later reply
    // replaces.
    const BBSCategory board = held->bbsCategory();
    auto *list = new BBSListViewController;
    list->setBbsCategory(board);
    pushScreen(list, board.title());
}
