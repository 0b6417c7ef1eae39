/*
 * Builds the section header and the board card of the forum's board lists. The header is made new
 * on each call, while the card's views are looked up by tag and have their frames, colors and
 * texts set again each time, so a card can be refilled for another board. The tags 10 to 13 and 15
 * are taken within a card.
 */
#include "forum/BBSBoardKit.h"

#include "forum/BBSCategory.h"

#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace BBSBoardKit {

QWidget *groupHeader(const QString &title)
{
    const qreal width = Function::getScreenWidth();
    // Made without a parent, so the caller has to take ownership; the label and the line belong to
    // the header.
    auto *header = new ui::View;
    header->setFrame(QRectF(0, 0, width, kSectionHeight));
    header->setBackgroundColor(Function::getColorForRootBg());
    auto *label = new ui::Label(QRectF(10, 0, 200, kSectionHeight), header);
    label->setText(title);
    label->setTextColor(Function::getColorForTitle1());
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setBackgroundColor(Qt::transparent);
    const qreal line = ui::View::hairline();
    auto *bottom = new ui::View(header);
    // Placed inside the header's height, so it ends flush with the lower edge.
    bottom->setFrame(QRectF(0, kSectionHeight - line, width, line));
    bottom->setBackgroundColor(Function::getColorForLine());
    return header;
}

// Uses two tags, titleTag and the one after it, so the caller must keep both free: 12 here means
// 12 and 13.
void fillTitleAndContent(ui::View *card, int titleTag, const QString &title, const QString &content)
{
    ui::Label *titleLabel = Function::labelFindWithView(card, titleTag);
    titleLabel->setFrame(QRectF(62, 16, 200, 20));
    titleLabel->setTextColor(Function::getColorForTitle3());
    titleLabel->setFont(ui::Font::systemFontOfSize(16));
    titleLabel->setBackgroundColor(Qt::transparent);
    titleLabel->setText(Function::textForLabel(titleLabel, title));
    ui::Label *summary = Function::labelFindWithView(card, titleTag + 1);
    // Starts where the title ends, at 16 + 20 = 36. The 82 are the left 62 plus a right margin of
    // 20: at width 375 the summary is 293 wide and ends at 355.
    summary->setFrame(QRectF(62, 36, Function::getScreenWidth() - 82, 20));
    summary->setTextColor(Function::getColorForMemo2());
    summary->setFont(ui::Font::systemFontOfSize(13));
    summary->setBackgroundColor(Qt::transparent);
    summary->setText(Function::textForLabel(summary, content));
}

ui::View *fillBoardCard(QWidget *parent, const BBSCategory &board)
{
    const qreal w = Function::getScreenWidth();
    ui::View *card = Function::viewFindWithView(parent, 10);
    card->setFrame(QRectF(0, 0, w, kCellHeight));
    card->setBackgroundColor(Qt::white);
    ui::ImageView *icon = Function::imageViewFindWithView(card, 11);
    icon->setFrame(QRectF(10, (kCellHeight - 46) / 2, 46, 46));
    // Half of the 46 side, which makes the icon a circle; clipping is what cuts the picture to it.
    icon->setCornerRadius(23);
    icon->setClipsToBounds(true);
    icon->setBackgroundColor(Function::getColorForAvatarBg());
    // Emptied before loading, so a refilled card does not show the previous board's picture while
    // the new one is on its way.
    icon->setImage(ui::Image());
    WebImage::setImageWithURL(icon, board.image());
    fillTitleAndContent(card, 12, board.title(), board.content());
    const qreal line = ui::View::hairline();
    ui::View *bottom = Function::viewFindWithView(card, 15);
    bottom->setFrame(QRectF(0, kCellHeight - line, w, line));
    bottom->setBackgroundColor(Function::getColorForLine());
    return card;
}

} // namespace BBSBoardKit
