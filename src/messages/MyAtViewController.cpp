#include "messages/MyAtViewController.h"

#include "messages/NoticeCard.h"

#include "circles/QuanziShowViewController.h"
#include "circles/SpaceViewController.h"
#include "forum/BBSShowViewController.h"

#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {

ui::Font textFont()
{
    return ui::Font::systemFontOfSize(16);
}

qreal measured(const QString &text, qreal width)
{
    return Function::getTextHeight(text, textFont(), float(width), 0);
}

qreal innerWidth()
{
    return Function::getScreenWidth() - 2 * MyAtViewController::kCellPaddingLeft;
}

qreal quoteWidth()
{
    return Function::getScreenWidth() - 4 * MyAtViewController::kCellPaddingLeft;
}

} // namespace

MyAtViewController::MyAtViewController(QObject *parent)
    : MessageListViewController(parent),
      m_list(
          this,
          [this](int page, PagedList<AtAndLikeMessage>::PageBlock block) {
              AtAndLikeMessage::getAtListWithParameters(
                  {{QStringLiteral("page"), page}}, this,
                  [this, block = std::move(block)](const auto &list, const net::Error &error) {
                      block(list, error);
                      if (!error)
                          refreshUserStateIfAsked();
                  });
          },
          [this](ui::TableView *table, const AtAndLikeMessage &item, const ui::IndexPath &indexPath) {
              return cellFor(table, item, indexPath);
          })
{
    m_list.setRowHeight([this](const AtAndLikeMessage &item, const ui::IndexPath &indexPath) {
        const bool last = indexPath.row == m_list.dataList().size() - 1;
        return cardHeight(item) + kCellMarginTop * (last ? 2 : 1);
    });
    m_list.setSelection([this](const AtAndLikeMessage &, const ui::IndexPath &indexPath) {
        tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    });
}

MyAtViewController::~MyAtViewController() = default;

void MyAtViewController::viewDidLoad()
{
    MessageListViewController::viewDidLoad();
    m_list.attach(makeTable());
    m_list.reloadData();
}

bool MyAtViewController::reloadTheData(bool flag)
{
    if (flag && tableView())
        tableView()->reloadData();
    return true;
}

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

qreal MyAtViewController::cardHeight(const AtAndLikeMessage &notice)
{
    qreal height = kCellMarginTop * 2 + kCellContentToTopHeight + kCellMainContentHeight + 10;
    height += measured(shownText(notice), innerWidth());
    const QString quote = quoteText(notice);
    if (!quote.isEmpty())
        height += measured(quote, quoteWidth()) + 30;
    return height;
}

ui::TableViewCell *MyAtViewController::cellFor(ui::TableView *table, const AtAndLikeMessage &item,
                                               const ui::IndexPath &indexPath)
{
    const QString identifier = QStringLiteral("cellIdentifier");
    ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, identifier);
    cell->setTag(indexPath.row);
    cell->setBackgroundColor(Qt::transparent);
    cell->contentView()->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    const qreal W = Function::getScreenWidth();
    const qreal P = kCellPaddingLeft;
    const qreal H = cardHeight(item);
    ui::View *card = Function::viewFindWithView(cell->contentView(), CardTag);
    card->setFrame(QRectF(0, kCellMarginTop, W, H));
    card->setBackgroundColor(Qt::white);
    ui::View *inner = Function::viewFindWithView(card, InnerTag);
    inner->setFrame(QRectF(P, P, W - 2 * P, H - 2 * P));

    NoticeCard::drawAuthor(inner, shownAuthor(item), item.datetime(), 10)->onTouchUpInside([this](ui::Button *b) {
        handleFaceButtonClickEvent(b);
    });
    drawReplyButton(inner, item.isReply());

    const QString text = shownText(item);
    const qreal textHeight = measured(text, innerWidth());
    ui::Label *label = Function::labelFindWithView(inner, TextTag);
    label->setFrame(QRectF(0, kCellContentToTopHeight, innerWidth(), textHeight));
    label->setFont(textFont());
    label->setTextColor(Function::getColorForContent3());
    label->setNumberOfLines(0);
    label->setText(text);

    const QString quote = quoteText(item);
    const qreal quoteHeight = quote.isEmpty() ? 0 : measured(quote, quoteWidth());
    const qreal boxY = textHeight + kCellContentToTopHeight + 10;
    ui::View *box = Function::viewFindWithView(inner, QuoteBoxTag);
    box->setHidden(quote.isEmpty());
    box->setFrame(QRectF(0, boxY, innerWidth(), quoteHeight + kCellMainContentHeight + 30));
    box->setBorderColor(Function::getColorForLine1());
    box->setBorderWidth(ui::View::hairline());
    box->setCornerRadius(4);
    ui::Label *quoteLabel = Function::labelFindWithView(box, QuoteTextTag);
    quoteLabel->setFrame(QRectF(10, 10, quoteWidth(), quoteHeight));
    quoteLabel->setFont(textFont());
    quoteLabel->setTextColor(Function::getColorForContent3());
    quoteLabel->setNumberOfLines(0);
    quoteLabel->setText(quote);

    const QRectF blockFrame = quote.isEmpty()
                                  ? QRectF(0, boxY, innerWidth(), kCellMainContentHeight)
                                  : QRectF(P, boxY + quoteHeight + 20, quoteWidth(), kCellMainContentHeight);
    NoticeCard::drawBlock(inner, BlockTag, BlockAuthorTag, blockFrame, item.subject())
        ->onTouchUpInside([this](ui::Button *b) { handleMainContentButtonClickEvent(b); });
    NoticeCard::drawEdges(card, TopLineTag, BottomLineTag);
    return cell;
}

void MyAtViewController::drawReplyButton(QWidget *inner, bool answered)
{
    ui::Button *reply = Function::buttonFindWithView(inner, ReplyTag);
    reply->setFrame(QRectF(innerWidth() - 55, 2, 55, 30));
    reply->setCornerRadius(4);
    reply->setBorderWidth(ui::View::hairline());
    reply->setBorderColor(Function::getColorForRulerShortTick());
    reply->setTitleForState(answered ? QStringLiteral("已回复") : QStringLiteral("回复"));
    reply->setTitleColorForState(answered ? Function::getColorForMemo2() : Function::getColorForTitle1());
    reply->setTitleFont(ui::Font::systemFontOfSize(answered ? 13 : 14));
}

const AtAndLikeMessage *MyAtViewController::noticeOf(QWidget *sender) const
{
    const ui::IndexPath indexPath = Function::findIndexPathWithInternalView(sender, tableView());
    if (!indexPath.isValid() || indexPath.row >= m_list.dataList().size())
        return nullptr;
    return &m_list.dataList().at(indexPath.row);
}

void MyAtViewController::handleMainContentButtonClickEvent(QWidget *sender)
{
    const AtAndLikeMessage *notice = noticeOf(sender);
    if (!notice || !notice->subject())
        return;
    const int id = notice->subject()->thisId();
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
    const AtAndLikeMessage *notice = noticeOf(sender);
    const std::optional<AtAndLikeSection> author = notice ? shownAuthor(*notice) : std::nullopt;
    if (!author)
        return;
    auto *space = new SpaceViewController;
    space->setUserId(author->userId());
    pushScreen(space, author->userBase().username());
}
