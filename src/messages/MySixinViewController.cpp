/*
 * Shows the conversations as a paged list and opens the tapped one. The constructor hands the list
 * its page request and the callbacks for cells, row height and taps, and viewDidLoad starts it.
 * Cells are reused, so cellFor sets the row's frames, colours, texts and picture again on each
 * draw. A tap carries both ids of the item over to the conversation screen.
 */
#include "messages/MySixinViewController.h"

#include "messages/MySixinDetailViewController.h"

#include "app/util/Function.h"
#include "app/widgets/NameLine.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

MySixinViewController::MySixinViewController(QObject *parent)
    : MessageListViewController(parent),
      m_list(this, pageLoader<SixinList>(&SixinList::getListWithParameters),
             [this](ui::TableView *table, const SixinList &item, const ui::IndexPath &indexPath) {
                 return cellFor(table, item, indexPath);
             })
{
    m_list.setRowHeight([](const SixinList &, const ui::IndexPath &) { return kCellHeight; });
    m_list.setSelection(
        [this](const SixinList &item, const ui::IndexPath &indexPath) { openConversation(item, indexPath); });
}

MySixinViewController::~MySixinViewController() = default;

void MySixinViewController::viewDidLoad()
{
    MessageListViewController::viewDidLoad();
    startList(m_list);
}

ui::TableViewCell *MySixinViewController::cellFor(ui::TableView *table, const SixinList &item,
                                                  const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = reusableCell(table, indexPath, ui::TableViewCellSelectionStyle::Gray);

    const qreal width = Function::getScreenWidth();
    ui::View *row = Function::viewFindWithView(cell->contentView(), RowTag);
    row->setFrame(QRectF(0, 0, width, kCellHeight));
    row->setBackgroundColor(Qt::white);

    ui::ImageView *avatar = Function::imageViewFindWithView(row, AvatarTag);
    // Centred in the row: (66 - 46) / 2 = 10, the same as the left margin. The radius of 23 is
    // half the side, which makes a circle, and clipping cuts the picture to it.
    avatar->setFrame(QRectF(10, (kCellHeight - 46) / 2, 46, 46));
    avatar->setCornerRadius(23);
    avatar->setClipsToBounds(true);
    avatar->setBackgroundColor(Function::getColorForAvatarBg());
    // Drops the picture of the row that used this cell before, which would otherwise stay visible
    // until the new one has loaded.
    avatar->setImage(ui::Image());
    WebImage::setImageWithURL(avatar, item.friendSFace());

    ui::Label *time = Function::labelFindWithView(row, TimeTag);
    time->setFrame(QRectF(width - 110, 10, 100, 20));
    time->setFont(ui::Font::systemFontOfSize(13));
    time->setTextColor(Function::getColorForMemo1());
    time->setTextAlignment(ui::TextAlignment::Right);
    time->setText(Function::getTimeIntervalWithDate(Function::dateWithJsonString(item.datetime())));

    // The name ends where the time's text begins.
    ui::Label *name = Function::labelFindWithView(row, NameTag);
    name->setFont(ui::Font::systemFontOfSize(15));
    name->setTextColor(Function::getColorForTitle2());
    // Measured from the label itself, so the time's font and text must be set before this. The
    // time is right-aligned and its frame ends at width - 10: on a width of 320, a text 40 wide
    // begins at 270, and the name must end kGap before that.
    const qreal timeLeft = width - 10 - time->font().widthOfText(time->text());
    NameLine::place(name, item.friendUsername(), QPointF(66, 10), 20, timeLeft - NameLine::kGap);

    ui::Label *preview = Function::labelFindWithView(row, PreviewTag);
    // Starts under the name at 66 and ends 10 before the row's right edge, as 66 + (width - 76) =
    // width - 10.
    preview->setFrame(QRectF(66, 35, width - 76, 20));
    preview->setFont(ui::Font::systemFontOfSize(13));
    preview->setTextColor(Function::getColorForMemo2());
    preview->setText(Function::textForLabel(preview, item.content()));

    ui::View *line = Function::viewFindWithView(row, LineTag);
    line->setFrame(QRectF(0, kCellHeight - ui::View::hairline(), width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
    return cell;
}

void MySixinViewController::openConversation(const SixinList &item, const ui::IndexPath &indexPath)
{
    tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    auto *conversation = new MySixinDetailViewController;
    // The two ids are not interchangeable: pages are requested by the conversation's id, while a
    // message is sent to the friend's user id.
    conversation->setPrivateMessageTopicId(item.thisId());
    conversation->setFriendUserId(item.friendUserId());
    pushScreen(conversation, item.friendUsername());
}
