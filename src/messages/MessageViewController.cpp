/*
 * Keeps the menu as a list of rows that the table callbacks read. createDataList fills it from the
 * counts in the user state, the height and cell callbacks look rows up by index, and a tap runs
 * through dropBadge and the log-in check to openList. An unread count lives in two places, the
 * row's notice text and the badge view on screen, and dropBadge clears both together.
 */
#include "messages/MessageViewController.h"

#include "messages/GuangboViewController.h"
#include "messages/MyAtViewController.h"
#include "messages/MySixinViewController.h"
#include "messages/MyZanViewController.h"

#include "app/util/RowAt.h"
#include "app/records/NoticeCount.h"
#include "app/records/UserState.h"
#include "app/util/Function.h"

#include "platform/ui/Badge.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {

// These titles are shown to the user and are also the keys by which openList chooses a screen, so
// both uses must keep to the same constants.
const QString kSixin = QStringLiteral("私信");
const QString kAt = QStringLiteral("提到我的");
const QString kZan = QStringLiteral("赞");
const QString kGuangbo = QStringLiteral("广播");

// Zero and negative counts give an empty text, which drawEntry takes as no badge; 3 gives "3".
QString noticeText(int count)
{
    return count >= 1 ? QString::number(count) : QString();
}

} // namespace

MessageViewController::MessageViewController(QObject *parent) : TabRootViewController(kTabIndex, parent) { }

MessageViewController::~MessageViewController()
{
    // The table calls back into this object, so it is detached first; the pointer is null if the
    // view never loaded or the table is already gone.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void MessageViewController::viewDidLoad()
{
    TabRootViewController::viewDidLoad();
    setDelegate(this);
    view()->setBackgroundColor(Function::getColorForRootBg());
    m_tableView = addScreenTable();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

bool MessageViewController::appWillEnterForegroundNotificationMethod()
{
    // Takes the ordinary appearance path instead of calling createDataList directly.
    viewWillAppear(true);
    return true;
}

bool MessageViewController::handleLeftItemClickEvent(QObject *sender)
{
    // Calls the RootViewController version by name and so passes over the one of the direct base
    // class.
    return RootViewController::handleLeftItemClickEvent(sender);
}

void MessageViewController::createDataList()
{
    NoticeCount counts;
    // Without a user state the default counts stay in place and the menu is still built.
    if (userState())
        counts = userState()->userInfo().noticeCount();
    // The five kinds of mention share one entry, so their counts are added: 2 circle posts, 1
    // review and 1 forum floor show as 4.
    const int mentions = counts.weiBoNotice() + counts.weiBoReviewNotice() + counts.bbsSubjectNotice()
                         + counts.bbsPostNotice() + counts.bbsReviewNotice();
    // A default Row has an empty title, which is what makes it a spacer.
    const Row spacer;
    m_dataList = {spacer,
                  {kSixin, QStringLiteral("message_icon1"), noticeText(counts.unReadPrivateMessage())},
                  spacer,
                  {kAt, QStringLiteral("message_icon2"), noticeText(mentions)},
                  {kZan, QStringLiteral("message_icon4"), noticeText(counts.weiBoLikeNotice())},
                  spacer,
                  {kGuangbo, QStringLiteral("message_icon7"), noticeText(counts.unReadSystemMessage())},
                  spacer};
    // The rows can be rebuilt before the view has loaded; the table then reads them once it is
    // there.
    if (m_tableView)
        m_tableView->reloadData();
}

int MessageViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return int(m_dataList.size());
}

qreal MessageViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    const Row *row = rowAt(m_dataList, indexPath.row);
    // A row outside the list gets height 0, which pairs with cellContentWithIndexPath leaving such
    // a cell empty.
    return !row ? 0 : row->isSpacer() ? kSectionHeight : kCellHeight;
}

ui::TableViewCell *MessageViewController::tableViewCellForRowAtIndexPath(ui::TableView *,
                                                                         const ui::IndexPath &indexPath)
{
    // A fresh cell every time: the menu is short and a badge is never left over.
    auto *cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, QStringLiteral("cellIdentifier"));
    cellContentWithIndexPath(indexPath, cell);
    cell->setTag(indexPath.row);
    cell->setBackgroundColor(Qt::transparent);
    cell->contentView()->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void MessageViewController::cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell)
{
    QWidget *content = cell->contentView();
    // Removes a badge already in the cell before drawing, because drawEntry makes a new one each
    // time and two would lie on top of each other.
    if (ui::View *badge = ui::View::viewWithTag(content, kBadgeTag)) {
        badge->removeFromSuperview();
        badge->deleteLater();
    }
    const Row *held = rowAt(m_dataList, indexPath.row);
    if (!held)
        return;
    const Row &row = *held;
    if (row.isSpacer())
        drawSpacer(content, indexPath.row == m_dataList.size() - 1);
    else
        drawEntry(content, row);
}

void MessageViewController::drawSpacer(QWidget *content, bool isLast)
{
    ui::View *line = Function::viewFindWithView(content, RowTag);
    const qreal hairline = ui::View::hairline();
    // The line lies on the spacer's lower edge and so forms the top border of the entry below it.
    line->setFrame(QRectF(0, kSectionHeight - hairline, Function::getScreenWidth(), hairline));
    line->setBackgroundColor(Function::getColorForLine());
    // No entry follows the last spacer, so there is no top border to draw.
    line->setHidden(isLast);
}

void MessageViewController::drawEntry(QWidget *content, const Row &row)
{
    const qreal width = Function::getScreenWidth();
    ui::View *background = Function::viewFindWithView(content, RowTag);
    background->setFrame(QRectF(0, 0, width, kCellHeight));
    background->setBackgroundColor(Qt::white);

    ui::View *holder = Function::viewFindWithView(background, BadgeHolderTag);
    // The holder covers the strip from 80 to 30 points before the right edge, which keeps the
    // badge left of the arrow.
    holder->setFrame(QRectF(width - 80, 0, 50, kCellHeight));
    if (!row.notice.isEmpty()) {
        auto *badge = new ui::Badge;
        badge->setBadgeText(row.notice);
        badge->setTag(kBadgeTag);
        const QSizeF size = badge->sizeThatFits(QSizeF());
        // Right-aligned in the 50-wide holder and centred in height: a badge of 20 by 18 lands at
        // x = 30, y = 13.
        badge->setFrame(QRectF(QPointF(50 - size.width(), (kCellHeight - size.height()) / 2), size));
        holder->addSubview(badge);
    }

    ui::ImageView *icon = Function::imageViewFindWithView(background, IconTag);
    icon->setFrame(QRectF(12, (kCellHeight - 30) / 2, 30, 30));
    // Half of the icon's side of 30, so that together with the clipping the icon becomes a circle.
    icon->setCornerRadius(15);
    icon->setClipsToBounds(true);
    icon->setImage(ui::Image::named(row.image));

    ui::Label *title = Function::labelFindWithView(background, TitleTag);
    title->setFrame(QRectF(52, 0, width - 52, kCellHeight));
    title->setFont(ui::Font::systemFontOfSize(16));
    title->setTextColor(Function::getColorForContent3());
    title->setBackgroundColor(Qt::transparent);
    title->setText(row.title);

    ui::ImageView *arrow = Function::imageViewFindWithView(background, ArrowTag);
    const ui::Image chevron = ui::Image::named(QStringLiteral("icon_right"));
    arrow->setImage(chevron);
    const QSizeF size = chevron.size();
    // The chevron keeps its natural size and ends 10 points before the right edge, centred in the
    // row.
    arrow->setFrame(QRectF(QPointF(width - 10 - size.width(), (kCellHeight - size.height()) / 2), size));

    ui::View *line = Function::viewFindWithView(background, LineTag);
    line->setFrame(QRectF(0, kCellHeight - ui::View::hairline(), width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
}

void MessageViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    // Spacers are rows of the table too and can be tapped; they end here, before anything tries to
    // open a list for them.
    if (indexPath.row >= m_dataList.size() || m_dataList.at(indexPath.row).isSpacer())
        return;
    // The result has to be taken before the list opens, since the badge is gone afterwards and the
    // new screen needs to know whether there was one.
    const bool hadBadge = dropBadge(indexPath.row);
    if (checkLogin())
        openList(m_dataList.at(indexPath.row), hadBadge);
}

bool MessageViewController::dropBadge(int row)
{
    // The menu has a single section, hence 0. Without a cell for the row there is no badge view to
    // remove, and the answer is false.
    ui::TableViewCell *cell = m_tableView->cellForRowAtIndexPath({0, row});
    ui::View *badge = cell ? ui::View::viewWithTag(cell->contentView(), kBadgeTag) : nullptr;
    if (!badge)
        return false;
    badge->removeFromSuperview();
    badge->deleteLater();
    // The text in the row goes as well; otherwise the next reload would draw the badge again from
    // the old count.
    m_dataList[row].notice.clear();
    return true;
}

void MessageViewController::openList(const Row &row, bool hadBadge)
{
    MessageListViewController *list = nullptr;
    if (row.title == kSixin)
        list = new MySixinViewController;
    else if (row.title == kGuangbo)
        list = new GuangboViewController;
    else if (row.title == kZan)
        list = new MyZanViewController;
    else if (row.title == kAt)
        list = new MyAtViewController;
    // A title that matches none of the entries opens nothing.
    if (!list)
        return;
    // Set before the push, so the flag is in place when the list's first page arrives. An entry
    // without a badge passes false and causes no refresh.
    list->setUpdateUserState(hadBadge);
    pushScreen(list, row.title);
}
