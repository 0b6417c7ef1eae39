/*
 * Shows one past plan as a header and a table of its days, and lets the user delete it.
 * viewDidLoad builds the bar item and the table, then loadData asks for the days between the
 * plan's two dates; the reply fills m_dataList, which the row callbacks read. Set m_period before
 * the view loads, because the request and the header both take their values from it. Deleting goes
 * from the bar item through the alert to deleteFitnessWay and ends in finishDeletion, which has
 * the opener reload and pops the page.
 */
#include "plans/RenwuZhouqiViewController.h"

#include "plans/RenwuDayViewController.h"
#include "plans/RenwuPageParts.h"

#include "app/util/RowAt.h"
#include "app/records/UserState.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <QLocale>

namespace {

const QString kReuseIdentifier = QStringLiteral("cellIdentifier");

// Parses the server's date text and writes it in the given pattern with the default locale. For 5
// March the pattern "MM.dd" gives "03.05".
QString dayText(const QString &serverDate, const QString &pattern)
{
    return QLocale().toString(Function::dateWithJsonString(serverDate), pattern);
}

// Looks the label up by its tag and sets its whole style on each call, so a reused cell gets the
// same look as a new one. The result is used without a null check, so the lookup has to hand back
// a label even the first time a cell is filled.
ui::Label *label(QWidget *parent, int tag, const QRectF &frame, const ui::Font &font, const QColor &color,
                 ui::TextAlignment alignment = ui::TextAlignment::Left)
{
    ui::Label *l = Function::labelFindWithView(parent, tag);
    l->setFrame(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setBackgroundColor(Qt::transparent);
    return l;
}

// Creates a new label on each call, which suits the header, as that is built from scratch. In a
// reused cell it would pile up labels; rows go through label() instead.
ui::Label *addLabel(ui::View *parent, const QRectF &frame, const ui::Font &font, const QColor &color,
                    const QString &text, ui::TextAlignment alignment = ui::TextAlignment::Left)
{
    auto *l = new ui::Label(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setText(text);
    parent->addSubview(l);
    return l;
}

} // namespace

RenwuZhouqiViewController::RenwuZhouqiViewController(QObject *parent) : RootViewController(parent) { }

RenwuZhouqiViewController::~RenwuZhouqiViewController() = default;

void RenwuZhouqiViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("删除计划"),
                                                                     Qt::white, 14, CustomBarItem::ItemTypeRight);
    item->setOffset(5);
    item->addTarget(this, [this] { handleRightItemClickEvent(); });
    // The table has to exist before loadData runs, since the reply handler reloads it.
    m_tableView = addScreenTable();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    loadData();
}

void RenwuZhouqiViewController::loadData()
{
    // Both ends are sent as plain calendar days; a time of day in the plan's dates is dropped.
    const QString format = QStringLiteral("yyyy-MM-dd");
    const QVariantMap parameters{{QStringLiteral("startDatetime"), dayText(m_period.startDateTime(), format)},
                                 {QStringLiteral("endDatetime"), dayText(m_period.endDateTime(), format)}};
    request(&PeriodDayCount::getListWithParameters, parameters, [this](const QList<PeriodDayCount> &list) {
        // The list is replaced before the reload, so the row count and the cells the table asks
        // for come from the same reply.
        m_dataList = list;
        m_tableView->reloadData();
    });
}

int RenwuZhouqiViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return int(m_dataList.size());
}

qreal RenwuZhouqiViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    // The card is 70 high and starts 10 below the top of its row, so a row takes 80. The last one
    // takes 90, which leaves 10 free under the final card.
    return kCellHeight + (indexPath.row == m_dataList.size() - 1 ? 20 : 10);
}

qreal RenwuZhouqiViewController::tableViewHeightForHeaderInSection(ui::TableView *, int)
{
    return kHeaderHeight;
}

QWidget *RenwuZhouqiViewController::tableViewViewForHeaderInSection(ui::TableView *, int)
{
    const qreal w = Function::getScreenWidth();
    auto *header = new ui::View(QRectF(0, 0, w, kHeaderHeight));
    // The card fills 66 of the header's 70 points; the strip is placed at 66, right under it.
    auto *card = new ui::View(QRectF(0, 0, w, 66));
    card->setBackgroundColor(Qt::white);
    header->addSubview(card);
    RenwuPageParts::addStrip(header, 66, w);

    auto *picture = new ui::ImageView(QRectF(10, 10, 46, 46));
    // A radius of 23 is half the side of 46, which makes the picture a circle; clipping is what
    // cuts the image itself to that shape.
    picture->setCornerRadius(23);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    WebImage::setImageWithURL(picture, m_period.image());
    card->addSubview(picture);
    addLabel(card, QRectF(62, 12, w - 122, 20), ui::Font::boldSystemFontOfSize(16), Function::getColorForTitle3(),
             m_period.title());
    // The right-aligned figure ends at w - 25, exactly where the "kg" label starts, so the two
    // stay together on every screen width.
    addLabel(card, QRectF(w - 115, 12, 90, 20), ui::Font::boldSystemFontOfSize(18), Function::getColorForTitle1(),
             Function::stringWithFormat("%.1f", double(m_period.lossWeight())), ui::TextAlignment::Right);
    addLabel(card, QRectF(w - 25, 16, 15, 20), ui::Font::systemFontOfSize(10), Function::getColorForTitle1(),
             QStringLiteral("kg"), ui::TextAlignment::Right);
    const QString pattern = QStringLiteral("MM月dd日");
    addLabel(card, QRectF(62, 36, 150, 20), ui::Font::systemFontOfSize(12), Function::getColorForMemo1(),
             dayText(m_period.startDateTime(), pattern) + QStringLiteral(" - ")
                 + dayText(m_period.endDateTime(), pattern));
    addLabel(card, QRectF(w - 70, 36, 60, 20), ui::Font::systemFontOfSize(12), Function::getColorForMemo1(),
             QStringLiteral("已减体重"), ui::TextAlignment::Right);
    return header;
}

ui::TableViewCell *RenwuZhouqiViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                             const ui::IndexPath &indexPath)
{
    // Only the cell's fixed settings are made once here; everything that depends on the day is
    // written again by cellContentWithIndexPath, for new and reused cells alike.
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, kReuseIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(Qt::transparent);
    }
    // The cell's own tag is its row, so row 10 carries the same number as CardTag. The card is
    // therefore looked up from contentView, below the cell.
    cell->setTag(indexPath.row);
    cellContentWithIndexPath(indexPath, cell);
    return cell;
}

void RenwuZhouqiViewController::cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell)
{
    // Without a record for the row, the method returns before it touches a subview.
    const PeriodDayCount *held = rowAt(m_dataList, indexPath.row);
    if (!held)
        return;
    const PeriodDayCount &day = *held;
    const qreal w = Function::getScreenWidth();
    // Subviews are found by tag, so each tag must stay unique within the card. As the cell may
    // have shown another day before, each value is set again, not just those that differ.
    ui::View *card = Function::viewFindWithView(cell->contentView(), CardTag);
    card->setFrame(QRectF(0, 10, w, kCellHeight));
    card->setBackgroundColor(Qt::white);
    const ui::Font small = ui::Font::systemFontOfSize(12);
    label(card, DateTag, QRectF(10, 15, 50, 20), ui::Font::systemFontOfSize(16), Function::getColorForContent3())
        ->setText(dayText(day.datetime(), QStringLiteral("MM.dd")));
    // Only "%1" is a placeholder; the last percent sign stays as text, so 85 reads "完美度85%".
    label(card, PercentTag, QRectF(60, 15, 150, 20), ui::Font::boldSystemFontOfSize(16), Function::getColorForTitle1())
        ->setText(QStringLiteral("完美度%1%").arg(day.goodPercent()));
    // A weight of 0 means that there is none to show. Number and unit are then hidden together,
    // and the flag is written in both cases because a reused cell may still have it from another
    // day.
    const bool weighed = day.weight() != 0;
    ui::Label *weight = label(card, WeightTag, QRectF(w - 135, 15, 90, 20), ui::Font::systemFontOfSize(16),
                              Function::getColorForTitle1(), ui::TextAlignment::Right);
    weight->setText(Function::stringWithFormat("%.1f", double(day.weight())));
    weight->setHidden(!weighed);
    ui::Label *unit = label(card, UnitTag, QRectF(w - 45, 17, 15, 20), ui::Font::systemFontOfSize(10),
                            Function::getColorForTitle1(), ui::TextAlignment::Right);
    unit->setText(QStringLiteral("kg"));
    unit->setHidden(!weighed);
    label(card, GoodTag, QRectF(60, 39, 55, 20), small, Function::getColorForMemo1())
        ->setText(QStringLiteral("完美:%1").arg(day.good()));
    label(card, NormalTag, QRectF(115, 39, 55, 20), small, Function::getColorForMemo1())
        ->setText(QStringLiteral("一般:%1").arg(day.normal()));
    label(card, BadTag, QRectF(170, 39, 55, 20), small, Function::getColorForMemo1())
        ->setText(QStringLiteral("很差:%1").arg(day.bad()));
    const ui::Image chevron = ui::Image::named(QStringLiteral("icon_right"));
    ui::ImageView *disclosure = Function::imageViewFindWithView(card, DisclosureTag);
    disclosure->setImage(chevron);
    // Puts the arrow's right edge 10 from the screen edge and centres it in the card's height: an
    // image 14 high would sit at y = (70 - 14) / 2 = 28.
    disclosure->setFrame(
        QRectF(QPointF(w - 10 - chevron.size().width(), (kCellHeight - chevron.size().height()) / 2), chevron.size()));
    for (int tag : {TopLineTag, BottomLineTag}) {
        ui::View *line = Function::viewFindWithView(card, tag);
        // The bottom line starts one hairline above the card's end so that it is drawn inside it;
        // with a hairline of 0.5 that is y = 69.5.
        const qreal y = tag == TopLineTag ? 0 : kCellHeight - ui::View::hairline();
        line->setFrame(QRectF(0, y, w, ui::View::hairline()));
        line->setBackgroundColor(Function::getColorForLine());
    }
}

void RenwuZhouqiViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                 const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    // A row past the end of the list opens nothing; the check must come before at(), which
    // requires a valid index.
    if (indexPath.row >= m_dataList.size())
        return;
    const QString date = m_dataList.at(indexPath.row).datetime();
    auto *day = new RenwuDayViewController;
    // The page gets the full date with its year, the form TaskState::getDayWithDatetime takes,
    // while its title shows month and day only. The date is set before the push so that the page
    // has it when it appears.
    day->setDatetime(dayText(date, QStringLiteral("yyyy-MM-dd")));
    pushScreen(day, dayText(date, QStringLiteral("MM月dd日")));
}

void RenwuZhouqiViewController::handleRightItemClickEvent()
{
    auto *alert = new ui::AlertView(kDeleteQuestion, QString(), this, QStringLiteral("取消"), {QStringLiteral("确定")});
    // The tag is how alertViewClickedButtonAtIndex tells this question from other alerts that
    // report to the same page.
    alert->setTag(kDeleteAlertTag);
    alert->show();
}

void RenwuZhouqiViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    // The base class sees each click first, whichever alert it came from. Index 1 is "确定", the
    // button after cancel.
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    if (alertView->tag() == kDeleteAlertTag && buttonIndex == 1)
        deleteFitnessWay();
}

void RenwuZhouqiViewController::deleteFitnessWay()
{
    request(&Period::deleteWithParameters, {{QStringLiteral("userFitnessWayId"), m_period.thisId()}}, [this] {
        const UserState *state = userState();
        // Zero stands for no running plan, also when there is no user state, and never counts as a
        // match. With plan 12 running, deleting 12 refreshes the user state before finishing,
        // while deleting 9 finishes at once. The refresh's result is ignored, so the page closes
        // either way.
        const int running = state ? state->userFitnessWay().userFitnessWayId() : 0;
        // The running plan is gone: the home must learn it first.
        if (running != 0 && running == m_period.thisId())
            updateLatestUserStateWithBlock([this](bool) { finishDeletion(); });
        else
            finishDeletion();
    });
}

// Last step of both deletion paths. The opener and the navigation controller are each optional,
// and the reload is asked for before the pop, after which nothing here uses the page.
void RenwuZhouqiViewController::finishDeletion()
{
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadTheData(true);
    if (navigationController())
        navigationController()->popViewControllerAnimated(true);
}
