/*
 * Lists the likes as cards and leads from each to the liker's space or the liked post. In a
 * notice, post() is the like with its author and subject() is the post that was liked; either can
 * be absent. cellFor lets NoticeCard draw the shared parts, then attaches this screen's handlers
 * to the two buttons it returns. The handlers look the notice up from the tapped button.
 */
#include "messages/MyZanViewController.h"

#include "messages/NoticeCard.h"

#include "circles/QuanziShowViewController.h"
#include "circles/SpaceViewController.h"

#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

MyZanViewController::MyZanViewController(QObject *parent)
    : MessageListViewController(parent),
      m_list(this, pageLoader<AtAndLikeMessage>(&AtAndLikeMessage::getLikeListWithParameters),
             [this](ui::TableView *table, const AtAndLikeMessage &item, const ui::IndexPath &indexPath) {
                 return cellFor(table, item, indexPath);
             })
{
    // The height depends on the row's place in the list, and the count is read at each call, so it
    // includes rows that later pages have added.
    m_list.setRowHeight([this](const AtAndLikeMessage &, const ui::IndexPath &indexPath) {
        return cardRowHeight(kCellHeight, kCellMarginTop, indexPath.row, m_list.dataList().size());
    });
    // The row itself opens nothing; only the avatar and the block lead anywhere.
    m_list.setSelection([this](const AtAndLikeMessage &, const ui::IndexPath &indexPath) {
        tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    });
}

MyZanViewController::~MyZanViewController() = default;

void MyZanViewController::viewDidLoad()
{
    MessageListViewController::viewDidLoad();
    startList(m_list);
}

ui::TableViewCell *MyZanViewController::cellFor(ui::TableView *table, const AtAndLikeMessage &item,
                                                const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = reusableCell(table, indexPath, ui::TableViewCellSelectionStyle::None);

    const qreal W = Function::getScreenWidth();
    const qreal P = kCellPaddingLeft;
    ui::View *card = Function::viewFindWithView(cell->contentView(), CardTag);
    card->setFrame(QRectF(0, kCellMarginTop, W, kCellHeight));
    card->setBackgroundColor(Qt::white);
    ui::View *inner = Function::viewFindWithView(card, InnerTag);
    // With a padding of 10 the inner area is 175 - 20 = 155 high. The block below spans 84 to 154,
    // so it just fits.
    inner->setFrame(QRectF(P, P, W - 2 * P, kCellHeight - 2 * P));

    // Nothing stands to the right of the name here, so it may run to the inner edge. drawAuthor
    // has removed the button's earlier actions, so a reused cell ends up with one handler.
    ui::Button *avatar = NoticeCard::drawAuthor(inner, item.post(), item.datetime(), W - 2 * P);
    avatar->onTouchUpInside([this](ui::Button *b) { handleFaceButtonClickEvent(b); });

    ui::Label *like = Function::labelFindWithView(inner, LikeTextTag);
    like->setFrame(QRectF(0, 55, W - 2 * P, 20));
    like->setFont(ui::Font::systemFontOfSize(16));
    like->setTextColor(Function::getColorForContent2());
    like->setNumberOfLines(1);
    like->setText(Function::textForLabel(like, item.post() ? item.post()->content() : QString()));

    // Passing 17 as the first tag gives the block's author, text and button the tags 17, 18 and
    // 19, matching this class's enum.
    ui::Button *block
        = NoticeCard::drawBlock(inner, BlockTag, BlockAuthorTag, QRectF(0, 84, W - 2 * P, 70), item.subject());
    block->onTouchUpInside([this](ui::Button *b) { handleUsingBtnClickEvent(b); });
    NoticeCard::drawEdges(card, TopLineTag, BottomLineTag);
    return cell;
}

void MyZanViewController::handleUsingBtnClickEvent(QWidget *sender)
{
    // Resolved at the time of the tap. No item for the button, or a notice without its liked post,
    // makes the tap do nothing.
    const AtAndLikeMessage *notice = itemOf(m_list, sender);
    if (!notice || !notice->subject())
        return;
    auto *post = new QuanziShowViewController;
    post->setWeiboId(notice->subject()->thisId());
    pushScreen(post, QStringLiteral("详情"));
}

void MyZanViewController::handleFaceButtonClickEvent(QWidget *sender)
{
    const AtAndLikeMessage *notice = itemOf(m_list, sender);
    if (!notice || !notice->post())
        return;
    auto *space = new SpaceViewController;
    space->setUserId(notice->post()->userId());
    pushScreen(space, notice->post()->userBase().username());
}
