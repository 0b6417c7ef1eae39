/*
 * Shows the broadcasts as a paged list of picture cards. The constructor hands the list its
 * loader, cell maker, row height and tap handler, and viewDidLoad then gives it a table and asks
 * for the first page. Drawing and taps both work on the record the list passes in, so no second
 * copy of the data is kept here.
 */
#include "messages/GuangboViewController.h"

#include "messages/GuangboDetailViewController.h"

#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

GuangboViewController::GuangboViewController(QObject *parent)
    : MessageListViewController(parent),
      m_list(this, pageLoader<SystemMessage>(&SystemMessage::getListWithParameters),
             [this](ui::TableView *table, const SystemMessage &item, const ui::IndexPath &indexPath) {
                 return cellFor(table, item, indexPath);
             })
{
    // The last card keeps a gap below it too.
    m_list.setRowHeight([this](const SystemMessage &, const ui::IndexPath &indexPath) {
        // With a card of 240 and a gap of 15, a row is 255 high and the last one 270.
        return cardRowHeight(kCellHeight, kCellMarginTop, indexPath.row, m_list.dataList().size());
    });
    m_list.setSelection(
        [this](const SystemMessage &item, const ui::IndexPath &indexPath) { openBroadcast(item, indexPath); });
}

GuangboViewController::~GuangboViewController() = default;

void GuangboViewController::viewDidLoad()
{
    MessageListViewController::viewDidLoad();
    startList(m_list);
}

ui::TableViewCell *GuangboViewController::cellFor(ui::TableView *table, const SystemMessage &item,
                                                  const ui::IndexPath &indexPath)
{
    // The selection style is None, so a tap leaves no highlight although the row still opens the
    // broadcast.
    ui::TableViewCell *cell = reusableCell(table, indexPath, ui::TableViewCellSelectionStyle::None);

    const qreal W = Function::getScreenWidth();
    const qreal L = ui::View::hairline();
    ui::View *card = Function::viewFindWithView(cell->contentView(), CardTag);
    card->setFrame(QRectF(0, kCellMarginTop, W, kCellHeight));
    card->setBackgroundColor(Qt::white);

    ui::ImageView *picture = Function::imageViewFindWithView(card, PictureTag);
    picture->setFrame(QRectF(kCellPaddingLeft, 10, W - 20, 125));
    picture->setBackgroundColor(Function::getColorForImageWait());
    // A reused cell can still hold another row's picture; clearing it first leaves the waiting
    // colour until the new picture is there.
    picture->setImage(ui::Image());
    WebImage::setImageWithURL(picture, item.image());

    ui::Label *summary = Function::labelFindWithView(card, SummaryTag);
    summary->setFrame(QRectF(kCellPaddingLeft, 145, W - 20, 40));
    summary->setFont(ui::Font::systemFontOfSize(14));
    summary->setTextColor(Function::getColorForContent3());
    summary->setNumberOfLines(0);
    summary->setLineBreakMode(ui::LineBreakMode::WordWrap);
    // The text is set last because textForLabel is given the label, which by then has its frame,
    // font and wrapping.
    summary->setText(Function::textForLabel(summary, item.summary()));

    ui::Label *footer = Function::labelFindWithView(card, FooterTag);
    footer->setFrame(QRectF(0, kCellHeight - 44, W, 44));
    footer->setFont(ui::Font::systemFontOfSize(14));
    footer->setTextColor(Function::getColorForContent2());
    footer->setTextAlignment(ui::TextAlignment::Center);
    footer->setText(QStringLiteral("阅读全文 >"));

    const struct
    {
        int tag;
        qreal y;
        // The middle line sits directly above the footer: the footer starts at 240 - 44 = 196, and
        // the line takes the one hairline before it.
        QColor color;
    } lines[] = {{TopLineTag, 0, Function::getColorForLine()},
                 {FooterLineTag, kCellHeight - L - 44, Function::getColorForLine1()},
                 {BottomLineTag, kCellHeight - L, Function::getColorForLine()}};
    for (const auto &l : lines) {
        ui::View *line = Function::viewFindWithView(card, l.tag);
        line->setFrame(QRectF(0, l.y, W, L));
        line->setBackgroundColor(l.color);
    }
    return cell;
}

void GuangboViewController::openBroadcast(const SystemMessage &item, const ui::IndexPath &indexPath)
{
    tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    auto *detail = new GuangboDetailViewController;
    // The id goes in before the push, as the detail screen sends its request while its view loads.
    detail->setSystemMessageId(item.thisId());
    pushScreen(detail, QStringLiteral("内容"));
}
