/*
 * Shows a paged, searchable list of sports and opens an adder for the one tapped. m_list drives
 * the screen through callbacks: loadPage for data, which is passed on to m_search, cellFor for a
 * row and openSport for a tap. The day set with setDateTime is only handed on to the adder, so it
 * has to be set before a sport is tapped.
 */
#include "diary/SportSearchViewController.h"

#include "diary/DiaryViews.h"
#include "diary/SportAddViewController.h"

#include "app/records/UserState.h"
#include "app/util/Function.h"

#include "platform/ui/TableViewCell.h"

namespace {

const QString kCellIdentifier = QStringLiteral("cellIdentifier");

} // namespace

// m_search is given the address of m_list, so the list is declared first in the class: it is then
// built before the search and destroyed after it.
SportSearchViewController::SportSearchViewController(QObject *parent)
    : DiaryChildScreen(parent),
      m_list(
          this, [this](int page, PagedList<Sport>::PageBlock block) { loadPage(page, std::move(block)); },
          [this](ui::TableView *table, const Sport &sport, const ui::IndexPath &indexPath) {
              return cellFor(table, sport, indexPath);
          }),
      m_search(&m_list, QStringLiteral("请输入运动名称"), QStringLiteral("请输入要搜索的运动名称"))
{
    m_list.setRowHeight([](const Sport &, const ui::IndexPath &) { return kCellHeight; });
    m_list.setSelection([this](const Sport &sport, const ui::IndexPath &indexPath) { openSport(sport, indexPath); });
}

SportSearchViewController::~SportSearchViewController() = default;

void SportSearchViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    const qreal width = Function::getScreenWidth();
    ui::TableView *table = m_search.buildWithTableInView(view(), width, Function::getScreenHeight(this));
    // The search builds the table, the list is attached to it, and only then is the first load
    // started, so that the rows have a table to appear in.
    m_list.attach(table);
    m_list.reloadData();
}

void SportSearchViewController::loadPage(int page, PagedList<Sport>::PageBlock block)
{
    m_search.loadPage<Sport>(page, this, std::move(block));
}

float SportSearchViewController::bodyWeight() const
{
    // Without a user state the weight is 0, and rows are still filled with that value.
    return userState() ? userState()->userInfo().userNewBodyParam().weight() : 0.0f;
}

ui::TableViewCell *SportSearchViewController::cellFor(ui::TableView *table, const Sport &sport,
                                                      const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, kCellIdentifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    }
    // A dequeued cell may have shown another sport, so the tag and contents are set on each call,
    // while the background and selection style from its creation stay.
    cell->setTag(indexPath.row);
    diaryview::fillSportRow(cell->contentView(), sport, bodyWeight());
    return cell;
}

void SportSearchViewController::openSport(const Sport &sport, const ui::IndexPath &indexPath)
{
    tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    auto *adder = new SportAddViewController;
    adder->setDateTime(m_dateTime);
    adder->setSport(sport);
    // This screen, not the day, becomes the adder's reload delegate, so a save is reported to the
    // picker first.
    adder->setDelegateReload(this);
    pushScreen(adder, sport.title());
}
