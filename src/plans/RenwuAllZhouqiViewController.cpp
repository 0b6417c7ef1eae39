/*
 * Feeds a paged list of Period objects into a table and opens the tapped one on a
 * RenwuZhouqiViewController. Fetching, cells, heights and selection reach the list as callbacks
 * set in the constructor, so they are in place before viewDidLoad attaches the table and starts
 * the first load. The pushed page gets this screen as its reload delegate, and its report comes
 * back through reloadTheData.
 */
#include "plans/RenwuAllZhouqiViewController.h"

#include "plans/PeriodTableViewCell.h"
#include "plans/RenwuZhouqiViewController.h"

#include "app/util/Function.h"

#include "platform/ui/NavigationController.h"

namespace {

const QString kPeriodTitle = QStringLiteral("执行情况");

} // namespace

RenwuAllZhouqiViewController::RenwuAllZhouqiViewController(QObject *parent)
    : RootViewController(parent),
      m_list(
          this,
          [this](int page, PagedList<Period>::PageBlock block) {
              Period::getListWithParameters({{QStringLiteral("page"), page}}, this, std::move(block));
          },
          [this](ui::TableView *table, const Period &period, const ui::IndexPath &indexPath) {
              return cellFor(table, period, indexPath);
          })
{
    m_list.setRowHeight([this](const Period &, const ui::IndexPath &indexPath) { return heightFor(indexPath); });
    m_list.setSelection(
        [this](const Period &period, const ui::IndexPath &indexPath) { openPeriod(period, indexPath); });
}

RenwuAllZhouqiViewController::~RenwuAllZhouqiViewController() = default;

void RenwuAllZhouqiViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    auto *table = addScreenTable(true);
    m_list.attach(table);
    m_list.reloadData();
}

bool RenwuAllZhouqiViewController::reloadTheData(bool flag)
{
    // A false flag means nothing changed, so the loaded pages stay; the answer is true either way.
    if (flag)
        m_list.reloadData();
    return true;
}

ui::TableViewCell *RenwuAllZhouqiViewController::cellFor(ui::TableView *table, const Period &period,
                                                         const ui::IndexPath &indexPath)
{
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // class, so one test covers both.
    auto *cell = qobject_cast<PeriodTableViewCell *>(
        table->dequeueReusableCellWithIdentifier(PeriodTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = new PeriodTableViewCell;
    cell->setTag(indexPath.row);
    cell->setPeriod(period);
    return cell;
}

qreal RenwuAllZhouqiViewController::heightFor(const ui::IndexPath &indexPath) const
{
    // The last row has a height of its own, and which row is last depends on what is loaded: with
    // 20 plans it is row 19, which becomes an ordinary row once more plans follow it.
    return PeriodTableViewCell::heightForRow(indexPath.row == m_list.dataList().size() - 1);
}

void RenwuAllZhouqiViewController::openPeriod(const Period &period, const ui::IndexPath &indexPath)
{
    tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    auto *page = new RenwuZhouqiViewController;
    page->setTitle(kPeriodTitle);
    page->setPeriod(period);
    page->setDelegateReload(this);
    page->setHidesBottomBarWhenPushed(true);
    Q_ASSERT(navigationController());
    if (navigationController())
        navigationController()->pushViewControllerAnimated(page, true);
}
