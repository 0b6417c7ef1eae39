/*
 * Shows the orders placed with the stored phone number as a table of cards. viewDidLoad() sets up
 * the table and loadData() fills m_dataList, from which row count, heights and cells are read
 * after each reload. The height of a row depends on the wrapped receiver text, which drawCard()
 * measures again in the same way, so the layout numbers of both must change together. The back
 * item looks for the product page on the stack and pops to it.
 */
#include "discover/PelmorOrderViewController.h"

#include "discover/PelmorViewController.h"

#include "app/util/RowAt.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace {

const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
constexpr qreal kGap = 10;

qreal receiverHeight(const QString &text)
{
    // The font size 12 and the width less 20 must match the receiver label in drawCard().
    // Otherwise the measured height does not fit the text drawn.
    return Function::getTextHeight(text, ui::Font::systemFontOfSize(12), Function::getScreenWidth() - 20, 0);
}

ui::Label *cardLabel(QWidget *card, int tag, const QRectF &frame, qreal fontSize, const QColor &color,
                     ui::TextAlignment alignment = ui::TextAlignment::Left)
{
    // The label is looked up by its tag and all its looks are set on each draw, since a reused
    // cell may still carry those of another order.
    ui::Label *label = Function::labelFindWithView(card, tag);
    label->setFrame(frame);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

} // namespace

PelmorOrderViewController::PelmorOrderViewController(QObject *parent) : RootViewController(parent) { }

PelmorOrderViewController::~PelmorOrderViewController()
{
    // The table may outlive this controller and must not ask it for rows any more.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void PelmorOrderViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);
    m_tableView = addScreenTable();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Loading comes last because the inquiry can answer at once when no phone number is stored,
    // and the answer works on the table.
    loadData();
}

void PelmorOrderViewController::loadData()
{
    const QString phone = SaveData::stringValue(SaveData::kOrderPhone);
    request(&PelmorOrderInfo::getListWithParameters, {{PelmorOrderInfo::kPhoneKey, phone}},
            [this](const QList<PelmorOrderInfo> &orders) {
                m_dataList = orders;
                // An empty answer shows the tips and still reloads, so that the table matches the
                // list.
                if (m_dataList.isEmpty())
                    showNoDataTips();
                if (m_tableView)
                    m_tableView->reloadData();
            });
}

bool PelmorOrderViewController::handleLeftItemClickEvent(QObject *)
{
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return true;
    // Popping to the product page skips the phone number screen in between. The loop must end
    // after the pop, as that changes the stack it walks through. Without such a page nothing is
    // popped.
    for (ui::ViewController *screen : nav->viewControllers())
        if (qobject_cast<PelmorViewController *>(screen)) {
            nav->popToViewControllerAnimated(screen, true);
            break;
        }
    return true;
}

QString PelmorOrderViewController::receiverText(const PelmorOrderInfo &order)
{
    // The texts are filled in by one arg() call, so a "%2" inside a name or address stays as
    // typed. Chained calls would replace it. With notes the result reads "Li，123，Road 5（备注：gift）".
    QString text = QStringLiteral("%1，%2，%3").arg(order.name(), order.phone(), order.address());
    if (order.userNotes())
        text = QStringLiteral("%1（备注：%2）").arg(text, *order.userNotes());
    if (order.expressNumber())
        text = QStringLiteral("%1\n\n发货信息：%2").arg(text, *order.expressNumber());
    return text;
}

qreal PelmorOrderViewController::heightWithPost(const PelmorOrderInfo &order)
{
    // The 120 is the card's fixed part: 70 above the receiver text, 10 below it, 20 for the total
    // line, 10 at the bottom and the gap of 10 above the card. A text 30 high gives a row of 150.
    return receiverHeight(receiverText(order)) + 120;
}

int PelmorOrderViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return int(m_dataList.size());
}

qreal PelmorOrderViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    const bool last = indexPath.row == m_dataList.size() - 1;
    const auto *order = rowAt(m_dataList, indexPath.row);
    // The last row is 10 higher, so there is also a gap below the last card. A row that is not in
    // the list gets no height.
    return order ? heightWithPost(*order) + (last ? kGap : 0) : 0;
}

ui::TableViewCell *PelmorOrderViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                             const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell)
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, kReuseIdentifier);
    cell->setTag(indexPath.row);
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    if (const auto *order = rowAt(m_dataList, indexPath.row))
        drawCard(cell, *order);
    return cell;
}

void PelmorOrderViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                 const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, false);
}

void PelmorOrderViewController::drawCard(ui::TableViewCell *cell, const PelmorOrderInfo &order)
{
    const qreal width = Function::getScreenWidth();
    const QString receiver = receiverText(order);
    const qreal t = receiverHeight(receiver);
    // The row's height without the gap above the card. The extra gap of the last row is not in
    // heightWithPost(), so it does not stretch the card.
    const qreal cardHeight = heightWithPost(order) - kGap;
    ui::View *card = Function::viewFindWithView(cell->contentView(), CardTag);
    card->setFrame(QRectF(0, kGap, width, cardHeight));
    card->setBackgroundColor(Qt::white);
    const qreal inner = width - 20;
    cardLabel(card, NumberTag, QRectF(10, 10, inner, 20), 12, Function::getColorForContent3())
        ->setText(QStringLiteral("订单号:%1").arg(order.orderNumber()));
    // Number and time share one frame, one aligned left and the other right. The total and the
    // state below do the same.
    cardLabel(card, TimeTag, QRectF(10, 10, inner, 20), 12, Function::getColorForContent3(), ui::TextAlignment::Right)
        ->setText(order.buyDatetime());
    // The title is joined outside the format, so a percent sign in it is not read as a
    // placeholder. A price of 12.5 and 2 boxes give "（12.50元/盒 x 2盒）".
    cardLabel(card, ProductTag, QRectF(10, 40, inner, 20), 14, Function::getColorForTitle2())
        ->setText(order.title()
                  + Function::stringWithFormat("（%.2f元/盒 x %ld盒）", double(order.price()), long(order.number())));
    ui::Label *receiverLabel
        = cardLabel(card, ReceiverTag, QRectF(10, 70, inner, t), 12, Function::getColorForTitle3());
    receiverLabel->setNumberOfLines(0);
    receiverLabel->setLineBreakMode(ui::LineBreakMode::CharWrap);
    receiverLabel->setText(receiver);
    cardLabel(card, TotalTag, QRectF(10, t + 80, inner, 20), 14, Function::getColorForMoney())
        ->setText(Function::stringWithFormat("总金额：%.2f元", double(order.orderPrice())));
    cardLabel(card, StateTag, QRectF(10, t + 80, inner, 20), 14, Function::getColorForOrderState(),
              ui::TextAlignment::Right)
        ->setText(PelmorOrderInfo::stateText(order.orderState()));
    ui::View *line = Function::viewFindWithView(card, LineTag);
    // Drawn inside the card's lower edge, so it adds nothing to the height.
    line->setFrame(QRectF(0, cardHeight - ui::View::hairline(), width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
}
