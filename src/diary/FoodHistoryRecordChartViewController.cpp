/*
 * Shows a fixed menu of two chart links as a table. The static row list drives the row count, the
 * heights and the cells: a row with an empty title is a spacer, the others are links. The screen
 * is the table's data source and delegate from viewDidLoad until its destructor, and a tap on a
 * link pushes the matching chart screen. Taps are matched by row number, so the list and the
 * selection handler have to change together.
 */
#include "diary/FoodHistoryRecordChartViewController.h"

#include "diary/DiaryViews.h"
#include "diary/FoodChartViewController.h"
#include "diary/SportChartViewController.h"

#include "app/util/Function.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {

struct Row
{
    QString image;
    QString title; // empty: a spacer
};

const QList<Row> &rows()
{
    // Spacers stand at rows 0, 2 and 4 and links at 1 and 3, which makes 3 * 15 + 2 * 44 = 133
    // points of content.
    static const QList<Row> list{{},
                                 {QStringLiteral("cal_icon_2"), QStringLiteral("近期饮食曲线")},
                                 {},
                                 {QStringLiteral("cal_icon_5"), QStringLiteral("近期运动曲线")},
                                 {}};
    return list;
}

} // namespace

FoodHistoryRecordChartViewController::FoodHistoryRecordChartViewController(QObject *parent) : RootViewController(parent)
{ }

FoodHistoryRecordChartViewController::~FoodHistoryRecordChartViewController()
{
    // Detached so that a table outliving the screen cannot call back into it; the guarded pointer
    // is null if the table went first.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void FoodHistoryRecordChartViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    auto *table = addScreenTable();
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
}

int FoodHistoryRecordChartViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return int(rows().size());
}

qreal FoodHistoryRecordChartViewController::tableViewHeightForRowAtIndexPath(ui::TableView *,
                                                                             const ui::IndexPath &indexPath)
{
    return rows().at(indexPath.row).title.isEmpty() ? kSectionHeight : kCellHeight;
}

ui::TableViewCell *FoodHistoryRecordChartViewController::tableViewCellForRowAtIndexPath(ui::TableView *,
                                                                                        const ui::IndexPath &indexPath)
{
    // Five fixed rows: built anew, never reused.
    auto *cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, QString());
    // Transparent, so the background shows through the spacers; links get their white from the
    // band below.
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setTag(indexPath.row);
    const Row &row = rows().at(indexPath.row);
    const qreal width = Function::getScreenWidth();
    const qreal line = ui::View::hairline();
    if (row.title.isEmpty()) {
        ui::View *bottom = diaryview::line(QRectF(0, kSectionHeight - line, width, line), cell->contentView());
        // A spacer's line is the top edge of the link after it; the last spacer has no link after
        // it and hides its line.
        bottom->setHidden(indexPath.row == rows().size() - 1);
        return cell;
    }
    auto *band = new ui::View(QRectF(0, 0, width, kCellHeight), cell->contentView());
    band->setBackgroundColor(Qt::white);
    auto *icon = new ui::ImageView(QRectF(kCellPaddingLeft, 7, 30, 30), band);
    icon->setImage(ui::Image::named(row.image));
    // Half of the 30 point side, so with clipping the picture becomes a circle.
    icon->setCornerRadius(15);
    icon->setClipsToBounds(true);
    diaryview::label(QRectF(52, 0, width - 52, kCellHeight), 16, Function::getColorForContent3(),
                     ui::TextAlignment::Left, band)
        ->setText(row.title);
    const ui::Image arrow = ui::Image::named(QStringLiteral("icon_right"));
    // Ten points from the right edge and centred in height: an 8 by 14 picture on a width of 320
    // lands at x 302, y 15.
    auto *arrowView
        = new ui::ImageView(QRectF(width - 10 - arrow.size().width(), (kCellHeight - arrow.size().height()) / 2,
                                   arrow.size().width(), arrow.size().height()),
                            band);
    arrowView->setImage(arrow);
    diaryview::line(QRectF(0, kCellHeight - line, width, line), band);
    return cell;
}

void FoodHistoryRecordChartViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                            const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    // Spacer rows match neither number and are just deselected.
    if (indexPath.row == 1)
        pushScreen(new FoodChartViewController, FoodChartViewController::kTitle);
    else if (indexPath.row == 3)
        pushScreen(new SportChartViewController, SportChartViewController::kTitle);
}
