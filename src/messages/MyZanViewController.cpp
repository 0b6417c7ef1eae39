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
      m_list(
          this,
          [this](int page, PagedList<AtAndLikeMessage>::PageBlock block) {
              AtAndLikeMessage::getLikeListWithParameters(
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
    m_list.setRowHeight([this](const AtAndLikeMessage &, const ui::IndexPath &indexPath) {
        const bool last = indexPath.row == m_list.dataList().size() - 1;
        return kCellHeight + kCellMarginTop * (last ? 2 : 1);
    });
    m_list.setSelection([this](const AtAndLikeMessage &, const ui::IndexPath &indexPath) {
        tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    });
}

MyZanViewController::~MyZanViewController() = default;

void MyZanViewController::viewDidLoad()
{
    MessageListViewController::viewDidLoad();
    m_list.attach(makeTable());
    m_list.reloadData();
}

ui::TableViewCell *MyZanViewController::cellFor(ui::TableView *table, const AtAndLikeMessage &item,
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
    ui::View *card = Function::viewFindWithView(cell->contentView(), CardTag);
    card->setFrame(QRectF(0, kCellMarginTop, W, kCellHeight));
    card->setBackgroundColor(Qt::white);
    ui::View *inner = Function::viewFindWithView(card, InnerTag);
    inner->setFrame(QRectF(P, P, W - 2 * P, kCellHeight - 2 * P));

    ui::Button *avatar = NoticeCard::drawAuthor(inner, item.post(), item.datetime(), 0);
    avatar->onTouchUpInside([this](ui::Button *b) { handleFaceButtonClickEvent(b); });

    ui::Label *like = Function::labelFindWithView(inner, LikeTextTag);
    like->setFrame(QRectF(0, 55, W - 2 * P, 20));
    like->setFont(ui::Font::systemFontOfSize(16));
    like->setTextColor(Function::getColorForContent2());
    like->setNumberOfLines(1);
    like->setText(item.post() ? item.post()->content() : QString());

    ui::Button *block
        = NoticeCard::drawBlock(inner, BlockTag, BlockAuthorTag, QRectF(0, 84, W - 2 * P, 70), item.subject());
    block->onTouchUpInside([this](ui::Button *b) { handleUsingBtnClickEvent(b); });
    NoticeCard::drawEdges(card, TopLineTag, BottomLineTag);
    return cell;
}

const AtAndLikeMessage *MyZanViewController::noticeOf(QWidget *sender) const
{
    const ui::IndexPath indexPath = Function::findIndexPathWithInternalView(sender, tableView());
    if (!indexPath.isValid() || indexPath.row >= m_list.dataList().size())
        return nullptr;
    return &m_list.dataList().at(indexPath.row);
}

void MyZanViewController::handleUsingBtnClickEvent(QWidget *sender)
{
    const AtAndLikeMessage *notice = noticeOf(sender);
    if (!notice || !notice->subject())
        return;
    auto *post = new QuanziShowViewController;
    post->setWeiboId(notice->subject()->thisId());
    pushScreen(post, QStringLiteral("详情"));
}

void MyZanViewController::handleFaceButtonClickEvent(QWidget *sender)
{
    const AtAndLikeMessage *notice = noticeOf(sender);
    if (!notice || !notice->post())
        return;
    auto *space = new SpaceViewController;
    space->setUserId(notice->post()->userId());
    pushScreen(space, notice->post()->userBase().username());
}
