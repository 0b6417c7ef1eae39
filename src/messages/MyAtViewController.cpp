/*
 * Lists the notices that mention or answer the user, and leads from a row to the post, the author
 * or the reply composer. Row heights and cells go through the same static text and height helpers,
 * so a card is as tall as what is drawn in it. Buttons look their notice up again from the tapped
 * view, since cells are reused. Opening the composer stores the notice's id, and reloadTheData
 * uses that id to mark the row answered without a new request.
 */
#include "messages/MyAtViewController.h"

#include "messages/MyAtReplyViewController.h"
#include "messages/NoticeCard.h"

#include "circles/QuanziShowViewController.h"
#include "circles/SpaceViewController.h"
#include "forum/BBSShowViewController.h"

#include "app/util/Function.h"
#include "app/widgets/EmojiLabel.h"
#include "app/widgets/NameLine.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

#include <cmath>

namespace {

// Measuring, cutting and drawing share this font; a label in another one would not fit the height
// cardHeight reserved for it.
ui::Font textFont()
{
    return ui::Font::systemFontOfSize(16);
}

// As the emoji label lays the text's head out: whole points, nothing for no text.
qreal measured(const QString &text, qreal width)
{
    return Function::heightForLines(text, textFont(), width);
}

// The head of a text the row shows (the whole of any but a huge one).
QString head(const QString &text, qreal width)
{
    return Function::textForLines(text, textFont(), width, 0);
}

// A screen 320 wide leaves 320 - 20 = 300 for the mentioning text.
qreal innerWidth()
{
    return Function::getScreenWidth() - 2 * MyAtViewController::kCellPaddingLeft;
}

// The 回复 button at the card's top right.
constexpr qreal kReplyWidth = 55;

// Two paddings lie outside the quote box and two inside it, so a screen 320 wide leaves 280.
qreal quoteWidth()
{
    return Function::getScreenWidth() - 4 * MyAtViewController::kCellPaddingLeft;
}

} // namespace

MyAtViewController::MyAtViewController(QObject *parent)
    : MessageListViewController(parent),
      m_list(this, pageLoader<AtAndLikeMessage>(&AtAndLikeMessage::getAtListWithParameters),
             [this](ui::TableView *table, const AtAndLikeMessage &item, const ui::IndexPath &indexPath) {
                 return cellFor(table, item, indexPath);
             })
{
    // The row number and the current list size go along because cardHeight leaves out the gap
    // around the card.
    m_list.setRowHeight([this](const AtAndLikeMessage &item, const ui::IndexPath &indexPath) {
        return cardRowHeight(cardHeight(item), kCellMarginTop, indexPath.row, m_list.dataList().size());
    });
    // A tap on the row itself opens nothing; navigation hangs on the buttons and links inside the
    // card.
    m_list.setSelection([this](const AtAndLikeMessage &, const ui::IndexPath &indexPath) {
        tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    });
}

MyAtViewController::~MyAtViewController() = default;

void MyAtViewController::viewDidLoad()
{
    MessageListViewController::viewDidLoad();
    startList(m_list);
}

bool MyAtViewController::reloadTheData(bool flag)
{
    if (!flag)
        return true;
    // The composer answered the notice it was opened for: its row says so.
    for (AtAndLikeMessage &notice : m_list.mutableDataList())
        if (notice.thisId() == m_replyingNoticeId)
            notice.setIsReply(true);
    if (tableView())
        tableView()->reloadData();
    return true;
}

// Picks the section whose author heads the card. It is empty for other types, and also when the
// notice lacks the section, so callers test the result.
std::optional<AtAndLikeSection> MyAtViewController::shownAuthor(const AtAndLikeMessage &notice)
{
    switch (notice.noticeType()) {
    case AtAndLikeMessage::CirclePostMention:
    case AtAndLikeMessage::ForumSubjectMention:
        return notice.subject();
    case AtAndLikeMessage::CircleReview:
    case AtAndLikeMessage::ForumFloor:
        return notice.post();
    case AtAndLikeMessage::ForumReview:
        return notice.review();
    default:
        return std::nullopt;
    }
}

// Plain mentions get a fixed sentence; the rest show the content of the section shownAuthor
// picked, so name and text belong together.
QString MyAtViewController::shownText(const AtAndLikeMessage &notice)
{
    switch (notice.noticeType()) {
    case AtAndLikeMessage::CirclePostMention:
        return QStringLiteral("Zelvarian圈中提到了你");
    case AtAndLikeMessage::ForumSubjectMention:
        return QStringLiteral("圈子主题中提到了你");
    default: {
        const std::optional<AtAndLikeSection> author = shownAuthor(notice);
        return author ? author->content() : QString();
    }
    }
}

// A forum review prefers its quote and falls back to the post. An empty result means no quote box,
// in cardHeight as well as in cellFor.
QString MyAtViewController::quoteText(const AtAndLikeMessage &notice)
{
    if (notice.noticeType() == AtAndLikeMessage::CircleReview && notice.quote())
        return notice.quote()->content();
    if (notice.noticeType() == AtAndLikeMessage::ForumReview) {
        if (notice.quote())
            return notice.quote()->content();
        if (notice.post())
            return notice.post()->content();
    }
    return QString();
}

// Must add up to the layout in cellFor. The fixed part is 20 + 55 + 70 + 10 = 155: padding, author
// line, block and the gap above the block. A text 20 high makes 175, and a quote 40 high adds 40 +
// 30, giving 245.
qreal MyAtViewController::cardHeight(const AtAndLikeMessage &notice)
{
    qreal height = kCellMarginTop * 2 + kCellContentToTopHeight + kCellMainContentHeight + 10;
    height += measured(shownText(notice), innerWidth());
    const QString quote = quoteText(notice);
    if (!quote.isEmpty())
        height += measured(quote, quoteWidth()) + 30;
    return height;
}

// Frames, texts and visibility are set anew on each draw, because a reused cell may still hold
// another row's card.
ui::TableViewCell *MyAtViewController::cellFor(ui::TableView *table, const AtAndLikeMessage &item,
                                               const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = reusableCell(table, indexPath, ui::TableViewCellSelectionStyle::None);

    const qreal W = Function::getScreenWidth();
    const qreal P = kCellPaddingLeft;
    const qreal H = cardHeight(item);
    ui::View *card = Function::viewFindWithView(cell->contentView(), CardTag);
    card->setFrame(QRectF(0, kCellMarginTop, W, H));
    card->setBackgroundColor(Qt::white);
    ui::View *inner = Function::viewFindWithView(card, InnerTag);
    inner->setFrame(QRectF(P, P, W - 2 * P, H - 2 * P));

    NoticeCard::drawAuthor(inner, shownAuthor(item), item.datetime(), innerWidth() - kReplyWidth - NameLine::kGap)
        ->onTouchUpInside([this](ui::Button *b) { handleFaceButtonClickEvent(b); });
    drawReplyButton(inner, item.isReply());

    const QString text = shownText(item);
    const qreal textHeight = measured(text, innerWidth());
    textLabel(inner, TextTag)->setFrame(QRectF(0, kCellContentToTopHeight, innerWidth(), textHeight));
    textLabel(inner, TextTag)->setEmojiText(head(text, innerWidth()));

    const QString quote = quoteText(item);
    const qreal quoteHeight = quote.isEmpty() ? 0 : measured(quote, quoteWidth());
    const qreal boxY = textHeight + kCellContentToTopHeight + 10;
    ui::View *box = Function::viewFindWithView(inner, QuoteBoxTag);
    // Hidden rather than removed, so that a reused cell can show the box again for a notice with a
    // quote.
    box->setHidden(quote.isEmpty());
    // The 30 is three gaps of 10: above the quote, between quote and block, and below the block.
    box->setFrame(QRectF(0, boxY, innerWidth(), quoteHeight + kCellMainContentHeight + 30));
    box->setBorderColor(Function::getColorForLine1());
    box->setBorderWidth(ui::View::hairline());
    box->setCornerRadius(4);
    EmojiLabel *quoteLabel = textLabel(box, QuoteTextTag);
    quoteLabel->setFrame(QRectF(10, 10, quoteWidth(), quoteHeight));
    quoteLabel->setEmojiText(head(quote, quoteWidth()));

    // With a text 20 high boxY is 85, and without a quote the block starts there. A quote 40 high
    // moves it to 85 + 40 + 20 = 145, so it ends at 215, 10 above the box's bottom edge.
    const QRectF blockFrame = quote.isEmpty()
                                  ? QRectF(0, boxY, innerWidth(), kCellMainContentHeight)
                                  : QRectF(P, boxY + quoteHeight + 20, quoteWidth(), kCellMainContentHeight);
    NoticeCard::drawBlock(inner, BlockTag, BlockAuthorTag, blockFrame, item.subject())
        ->onTouchUpInside([this](ui::Button *b) { handleMainContentButtonClickEvent(b); });
    NoticeCard::drawEdges(card, TopLineTag, BottomLineTag);
    return cell;
}

// Finds the label by its tag or builds it once; later draws change just its frame and text. The
// parent has to be a ui::View, since the cast below relies on it.
EmojiLabel *MyAtViewController::textLabel(QWidget *parent, int tag)
{
    auto *label = qobject_cast<EmojiLabel *>(ui::View::viewWithTag(parent, tag));
    if (label)
        return label;
    label = new EmojiLabel;
    label->setTag(tag);
    label->setFont(textFont());
    label->setTextColor(Function::getColorForContent3());
    label->setNumberOfLines(0);
    label->setBackgroundColor(Qt::transparent);
    label->setDelegate(this);
    static_cast<ui::View *>(parent)->addSubview(label);
    return label;
}

// Title, colour and size are set for both states, since a reused button may carry the other one.
// An answered notice still opens the composer.
void MyAtViewController::drawReplyButton(QWidget *inner, bool answered)
{
    ui::Button *reply = Function::buttonFindWithView(inner, ReplyTag);
    reply->setFrame(QRectF(innerWidth() - kReplyWidth, 2, kReplyWidth, 30));
    reply->setCornerRadius(4);
    reply->setBorderWidth(ui::View::hairline());
    reply->setBorderColor(Function::getColorForRulerShortTick());
    reply->setTitleForState(answered ? QStringLiteral("已回复") : QStringLiteral("回复"));
    reply->setTitleColorForState(answered ? Function::getColorForMemo2() : Function::getColorForTitle1());
    reply->setTitleFont(ui::Font::systemFontOfSize(answered ? 13 : 14));
    // Without this a reused button would gather one more action per draw, and a tap would open
    // several composers.
    reply->removeAllActions();
    reply->onTouchUpInside([this](ui::Button *b) { handleHuifuButtonClickEvent(b); });
}

void MyAtViewController::handleMainContentButtonClickEvent(QWidget *sender)
{
    const AtAndLikeMessage *notice = itemOf(m_list, sender);
    if (!notice || !notice->subject())
        return;
    const int id = notice->subject()->thisId();
    // The order of the enum's values matters: those below ForumSubjectMention open the circle
    // post, the others the forum thread.
    if (notice->noticeType() < AtAndLikeMessage::ForumSubjectMention) {
        auto *post = new QuanziShowViewController;
        post->setWeiboId(id);
        pushScreen(post, QStringLiteral("详情"));
        return;
    }
    auto *thread = new BBSShowViewController;
    thread->setBbsSubjectId(id);
    pushScreen(thread, QStringLiteral("详情"));
}

void MyAtViewController::handleFaceButtonClickEvent(QWidget *sender)
{
    const AtAndLikeMessage *notice = itemOf(m_list, sender);
    const std::optional<AtAndLikeSection> author = notice ? shownAuthor(*notice) : std::nullopt;
    if (!author)
        return;
    auto *space = new SpaceViewController;
    space->setUserId(author->userId());
    pushScreen(space, author->userBase().username());
}

void MyAtViewController::emojiLabelDidSelectLinkWithType(EmojiLabel *, const QString &link, EmojiLinkType type)
{
    // The user is looked up by the bare name, so "@tom" becomes "tom". Links of other types do
    // nothing.
    if (type == EmojiLinkType::At)
        toUserSpace(QString(link).remove(QLatin1Char('@')));
}

void MyAtViewController::toUserSpace(const QString &username)
{
    auto *space = new SpaceViewController;
    space->setUsername(username);
    pushScreen(space, username);
}

void MyAtViewController::handleHuifuButtonClickEvent(QWidget *sender)
{
    const AtAndLikeMessage *notice = itemOf(m_list, sender);
    if (!notice)
        return;
    auto *composer = new MyAtReplyViewController;
    composer->setTitle(QStringLiteral("回复"));
    composer->setDelegateReload(this);
    // The composer keeps its own copy of the notice, so later changes to the list don't reach it.
    composer->setAtAndLikeMessage(*notice);
    composer->setNoticeId(notice->thisId());
    // Answer and follow the deepest author present: review, else post, else subject.
    if (notice->subject())
        composer->setFollowUserId(notice->subject()->userId());
    if (notice->quote())
        composer->setQuoteReviewId(notice->quote()->thisId());
    // The later part overwrites the earlier one. With a subject by user 5, a post by 7 and a
    // review by 9, user 9 is followed and the list holds the review author's name alone. With just
    // a subject, 5 is followed and no name list is set here.
    for (const auto &part : {notice->post(), notice->review()}) {
        if (!part)
            continue;
        composer->setUserList(std::make_shared<QStringList>(QStringList{part->userBase().username()}));
        composer->setFollowUserId(part->userId());
    }
    // reloadTheData finds the answered row by this id, so it is set before the composer appears.
    m_replyingNoticeId = notice->thisId();
    presentInNavigation(composer);
}
