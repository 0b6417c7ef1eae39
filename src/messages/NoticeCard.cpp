/*
 * Lays out the parts that notice cards have in common, inside views the caller passes in. It keeps
 * no state: subviews are found by tag and set again on each call, so the functions suit reused
 * cells. drawAuthor and drawBlock return their button with its actions removed, and the caller
 * must attach its own handler after every draw.
 */
#include "messages/NoticeCard.h"

#include "app/util/Function.h"
#include "app/widgets/NameLine.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

ui::Button *NoticeCard::drawAuthor(QWidget *inner, const std::optional<AtAndLikeSection> &author,
                                   const QString &datetime, qreal nameRight)
{
    ui::Button *avatar = Function::buttonFindWithView(inner, AvatarTag);
    avatar->setFrame(QRectF(0, 0, 40, 40));
    avatar->setCornerRadius(20);
    avatar->setClipsToBounds(true);
    avatar->setBackgroundColor(Function::getColorForAvatarBg());
    avatar->setBackgroundImageForState(ui::Image());
    // Without this, a reused cell would keep the handlers of earlier draws and one tap would run
    // several.
    avatar->removeAllActions();
    // Even without an author: that ends a load still running for the row before.
    WebImage::setBackgroundImageForState(avatar, ui::ControlState::Normal,
                                         author ? author->userBase().face() : QString());

    ui::Label *name = Function::labelFindWithView(inner, NameTag);
    name->setFont(ui::Font::systemFontOfSize(14));
    name->setTextColor(Function::getColorForTitle2());
    // The name starts 10 to the right of the 40 wide avatar. The time below it spans 27 to 40,
    // ending level with the avatar's bottom.
    NameLine::place(name, author ? author->userBase().username() : QString(), QPointF(50, 0), 17, nameRight);

    ui::Label *time = Function::labelFindWithView(inner, TimeTag);
    time->setFrame(QRectF(50, 27, 80, 13));
    time->setFont(ui::Font::systemFontOfSize(12));
    time->setTextColor(Function::getColorForMemo2());
    time->setText(Function::getTimeIntervalWithDate(Function::dateWithJsonString(datetime)));
    return avatar;
}

ui::Button *NoticeCard::drawBlock(QWidget *inner, int blockTag, int firstTag, const QRectF &frame,
                                  const std::optional<AtAndLikeSection> &subject)
{
    ui::View *block = Function::viewFindWithView(inner, blockTag);
    block->setFrame(frame);
    block->setBackgroundColor(Function::getColorForQuoteBlock());
    block->setCornerRadius(4);

    const QString username = subject ? subject->userBase().username() : QString();
    // The enum values are offsets from firstTag, so each screen can choose a range that does not
    // collide with its other tags.
    ui::Label *author = Function::labelFindWithView(block, firstTag + BlockAuthorTag);
    author->setFrame(QRectF(10, 7, frame.width() - 20, 20));
    author->setFont(ui::Font::systemFontOfSize(15));
    author->setTextColor(Function::getColorForContent2());
    // An absent subject or an empty name gives an empty line instead of a lone "@".
    author->setText(
        Function::textForLabel(author, username.isEmpty() ? QString() : QStringLiteral("@%1").arg(username)));

    ui::Label *text = Function::labelFindWithView(block, firstTag + BlockTextTag);
    // Begins where the author's line ends, 7 + 20 = 27, and ends at 67, inside a block 70 high.
    // The number of lines is unlimited, so clipping is what cuts off a long text.
    text->setFrame(QRectF(10, 27, frame.width() - 20, 40));
    text->setFont(ui::Font::systemFontOfSize(13));
    text->setTextColor(Function::getColorForMemo2());
    text->setNumberOfLines(0);
    text->setLineBreakMode(ui::LineBreakMode::CharWrap);
    text->setClipsToBounds(true);
    text->setText(Function::textForLabel(text, subject ? subject->content() : QString()));

    ui::Button *button = Function::buttonFindWithView(block, firstTag + BlockButtonTag);
    // Placed in the block's own coordinates, hence the origin 0, 0: a block at (0, 84) with height
    // 70 gets a button from 0 to 70 that covers it entirely.
    button->setFrame(QRectF(QPointF(0, 0), frame.size()));
    button->setBackgroundColor(Qt::transparent);
    button->removeAllActions();
    return button;
}

void NoticeCard::drawEdges(QWidget *card, int topTag, int bottomTag)
{
    const qreal width = Function::getScreenWidth();
    const qreal L = ui::View::hairline();
    // The cast is unchecked, so card must really be a ui::View, and its frame must be set before
    // this call. For a height of 175 and a hairline of 0.5, the bottom line lies at 174.5, just
    // inside the card.
    const qreal height = static_cast<ui::View *>(card)->frame().height();
    for (int tag : {topTag, bottomTag}) {
        ui::View *line = Function::viewFindWithView(card, tag);
        line->setFrame(QRectF(0, tag == topTag ? 0 : height - L, width, L));
        line->setBackgroundColor(Function::getColorForLine());
    }
}
