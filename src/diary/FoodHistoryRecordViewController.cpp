/*
 * Lists the recorded days page by page, with budget, intake, sport and deficit in columns under a
 * shared header. The paged list holds the records; the constructor hands it blocks for requesting
 * a page, building a cell, sizing a row and opening a day, and viewDidLoad attaches it to the
 * table before the first load. The header and the cells take their columns from the same width, so
 * the figures stand under their headings. A tap opens that day's diary, and the bar item opens the
 * chart menu.
 */
#include "diary/FoodHistoryRecordViewController.h"

#include "diary/CalorieCalculatorViewController.h"
#include "diary/DiaryViews.h"
#include "diary/FoodHistoryRecordChartViewController.h"

#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {

const QString kCellIdentifier = QStringLiteral("cellIdentifier");
// The order has to match the values in cellFor, which are placed by the same index.
const QStringList kColumns{QStringLiteral("预算"), QStringLiteral("饮食"), QStringLiteral("运动"),
                           QStringLiteral("亏空")};

qreal columnWidth()
{
    // A width of 375 gives columns of 69, starting at 79, 148, 217 and 286; the last ends at 355
    // and leaves 20 points for the arrow.
    return (Function::getScreenWidth() - 30) / 5;
}

ui::Label *boldLabel(const QRectF &frame, const QString &text, ui::TextAlignment alignment, QWidget *parent)
{
    ui::Label *l = diaryview::label(frame, 14, Function::getColorForTitle2(), alignment, parent);
    l->setFont(ui::Font::boldSystemFontOfSize(14));
    l->setText(text);
    return l;
}

} // namespace

// The paged list with the column header above the days.
class FoodHistoryRecordViewController::List : public PagedList<CalRecord>
{
public:
    using PagedList<CalRecord>::PagedList;

    qreal tableViewHeightForHeaderInSection(ui::TableView *, int) override { return kHeaderHeight; }
    QWidget *tableViewViewForHeaderInSection(ui::TableView *, int) override
    {
        const qreal width = Function::getScreenWidth();
        const qreal c = columnWidth();
        auto *header = new ui::View(QRectF(0, 0, width, kHeaderHeight));
        header->setBackgroundColor(Qt::transparent);
        auto *band = new ui::View(QRectF(0, 0, width, 40), header);
        band->setBackgroundColor(Qt::white);
        boldLabel(QRectF(10, 0, width - 50, 40), QStringLiteral("日期"), ui::TextAlignment::Left, band);
        for (int i = 0; i < kColumns.size(); ++i)
            boldLabel(QRectF((i + 1) * c + 10, 0, c, 40), kColumns.at(i), ui::TextAlignment::Center, band);
        // The strip tiles its picture across the width.
        auto *strip = new ui::View(QRectF(0, 40, width, 4), header);
        strip->setClipsToBounds(true);
        const ui::Image tile = ui::Image::named(QStringLiteral("icon_quxian"));
        // At least 1, since a picture of zero width would keep x at 0 and the loop would never
        // end.
        const qreal step = std::max<qreal>(1, tile.size().width());
        // The last tile may run past the edge, where the strip clips it: at a width of 320 and a
        // step of 50, seven tiles reach 350.
        for (qreal x = 0; x < width; x += step)
            (new ui::ImageView(QRectF(x, 0, step, 4), strip))->setImage(tile);
        return header;
    }
};

FoodHistoryRecordViewController::FoodHistoryRecordViewController(QObject *parent)
    : RootViewController(parent),
      m_list(std::make_unique<List>(
          this,
          [this](int page, PagedList<CalRecord>::PageBlock block) {
              CalRecord::getListWithParameters({{QStringLiteral("page"), page}}, this, std::move(block));
          },
          [this](ui::TableView *table, const CalRecord &record, const ui::IndexPath &indexPath) {
              return cellFor(table, record, indexPath);
          }))
{
    // The last row is taller so the list ends with a gap.
    m_list->setRowHeight([this](const CalRecord &, const ui::IndexPath &indexPath) {
        // The size is read on every call, so the extra margin goes to whichever row is last at
        // that time: with 20 records, row 19.
        const bool last = indexPath.row == m_list->dataList().size() - 1;
        return kCellHeight + (last ? 2 : 1) * kCellMarginTop;
    });
    m_list->setSelection(
        [this](const CalRecord &record, const ui::IndexPath &indexPath) { openDay(record, indexPath); });
}

// Defined after List, because a unique_ptr needs the complete type to destroy it.
FoodHistoryRecordViewController::~FoodHistoryRecordViewController() = default;

const PagedList<CalRecord> &FoodHistoryRecordViewController::list() const
{
    return *m_list;
}

ui::TableView *FoodHistoryRecordViewController::tableView() const
{
    return m_list->tableView();
}

void FoodHistoryRecordViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    CustomBarItem *charts
        = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("曲线"), Qt::white, 14, 2);
    charts->setOffset(5);
    charts->addTarget(this, [this] { foodHistoryRecordChart(); });

    auto *table = addScreenTable(true);
    // Attached before the load, so the first page has a table to appear in.
    m_list->attach(table);
    m_list->reloadData();
}

ui::TableViewCell *FoodHistoryRecordViewController::cellFor(ui::TableView *table, const CalRecord &record,
                                                            const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(kCellIdentifier);
    // Only what is the same for all rows is set on a new cell; the rest is set again below, since
    // a reused cell still carries its former day.
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setTag(indexPath.row);
    const qreal width = Function::getScreenWidth();
    const qreal c = columnWidth();
    // Subviews are looked up by tag, so a reused cell gets its old views back instead of a second
    // set on top.
    ui::View *band = Function::viewFindWithView(cell->contentView(), BandTag);
    // The band starts below the margin, so the background shows as a gap above each day.
    band->setFrame(QRectF(0, kCellMarginTop, width, kCellHeight));
    band->setBackgroundColor(Qt::white);

    auto cellLabel = [band](int tag, const QRectF &frame, qreal size, const QColor &color, ui::TextAlignment alignment,
                            const QString &text) {
        ui::Label *l = Function::labelFindWithView(band, tag);
        l->setFrame(frame);
        l->setFont(ui::Font::systemFontOfSize(size));
        l->setTextColor(color);
        l->setTextAlignment(alignment);
        l->setBackgroundColor(Qt::transparent);
        l->setText(text);
    };
    // "%ld" reads a long, so the int is widened first.
    auto number = [](int value) { return Function::stringWithFormat("%ld", long(value)); };
    const QDateTime day = record.date();
    // A record without a valid date keeps its figures and shows an empty date.
    cellLabel(DateTag, QRectF(10, 0, 100, kCellHeight), 14, Function::getColorForContent3(), ui::TextAlignment::Left,
              day.isValid() ? day.toString(QStringLiteral("MM-dd")) : QString());
    const int values[] = {record.bmr(), record.allShowFoodHeat(), record.sportHeat(), record.deficit()};
    // The tags run from BudgetTag to BudgetTag + 3, so other tags in the band must stay out of
    // that range. The fourth figure, the deficit, gets its own colour.
    for (int i = 0; i < 4; ++i)
        cellLabel(BudgetTag + i, QRectF((i + 1) * c + 10, 0, c, kCellHeight), 16,
                  i < 3 ? Function::getColorForTitle3() : Function::getColorForTitle1(), ui::TextAlignment::Center,
                  number(values[i]));

    const ui::Image arrow = ui::Image::named(QStringLiteral("icon_right"));
    ui::ImageView *arrowView = Function::imageViewFindWithView(band, ArrowTag);
    arrowView->setImage(arrow);
    arrowView->setFrame(QRectF(width - 10 - arrow.size().width(), (kCellHeight - arrow.size().height()) / 2,
                               arrow.size().width(), arrow.size().height()));
    ui::View *top = Function::viewFindWithView(band, TopLineTag);
    top->setFrame(QRectF(0, 0, width, ui::View::hairline()));
    top->setBackgroundColor(Function::getColorForLine());
    ui::View *bottom = Function::viewFindWithView(band, BottomLineTag);
    bottom->setFrame(QRectF(0, kCellHeight - ui::View::hairline(), width, ui::View::hairline()));
    bottom->setBackgroundColor(Function::getColorForLine());
    return cell;
}

void FoodHistoryRecordViewController::openDay(const CalRecord &record, const ui::IndexPath &indexPath)
{
    tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    const QDateTime day = record.date();
    // The row is deselected before this check, so an undated day loses its highlight though it
    // opens nothing.
    if (!day.isValid())
        return;
    const QString text = CalRecord::dayText(day.date());
    auto *screen = new CalorieCalculatorViewController;
    screen->setDateTime(text);
    pushScreen(screen, text);
}

void FoodHistoryRecordViewController::foodHistoryRecordChart()
{
    pushScreen(new FoodHistoryRecordChartViewController, QStringLiteral("曲线"));
}
