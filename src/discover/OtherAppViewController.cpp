/*
 * Ties the paged list to its request and its cells: m_list calls the first lambda to fetch a page
 * and the second to get a row's cell. The cell's tag links a press back to its app, since cellFor
 * writes the row into it and the button handler uses it as an index into dataList().
 */
#include "discover/OtherAppViewController.h"

#include "discover/DiscoverLog.h"

#include "app/util/Function.h"

#include "platform/ui/Application.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"

#include <QUrl>

OtherAppViewController::OtherAppViewController(QObject *parent)
    : RootViewController(parent),
      m_list(
          this,
          [this](int page, PagedList<OtherApp>::PageBlock block) {
              OtherApp::getListWithParameters({{QStringLiteral("page"), page}}, this, std::move(block));
          },
          [this](ui::TableView *table, const OtherApp &app, const ui::IndexPath &indexPath) {
              return cellFor(table, app, indexPath);
          })
{
    m_list.setRowHeight(
        [](const OtherApp &app, const ui::IndexPath &) { return OtherAppTableViewCell::heightForCellWithPost(app); });
    // Selecting a row only takes the highlight off again; an address is opened by the button
    // alone.
    m_list.setSelection([this](const OtherApp &, const ui::IndexPath &indexPath) {
        tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    });
}

OtherAppViewController::~OtherAppViewController() = default;

void OtherAppViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    auto *table = addScreenTable(true);
    m_list.attach(table);
    m_list.reloadData();
}

ui::TableViewCell *OtherAppViewController::cellFor(ui::TableView *table, const OtherApp &app,
                                                   const ui::IndexPath &indexPath)
{
    auto *cell = qobject_cast<OtherAppTableViewCell *>(
        table->dequeueReusableCellWithIdentifier(OtherAppTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = new OtherAppTableViewCell;
    // A dequeued cell may still carry another row's app and tag, so these are set for new and
    // reused cells alike.
    cell->setOtherApp(app);
    cell->setDelegate(this);
    cell->setTag(indexPath.row);
    return cell;
}

void OtherAppViewController::otherAppDownButtonClickEventCell(ui::Button *, OtherAppTableViewCell *cell)
{
    const QList<OtherApp> &apps = m_list.dataList();
    // The tag is checked against the list as it is now: with 20 apps, 0 to 19 pass and 20 does
    // nothing.
    if (!cell || cell->tag() < 0 || cell->tag() >= apps.size())
        return;
    const QUrl url(apps.at(cell->tag()).url());
    if (!ui::WebView::isAllowedScheme(url)) {
        qCInfo(lcDiscover) << "recommended app address refused: scheme" << url.scheme();
        return;
    }
    ui::Application::sharedApplication()->openURL(url);
}
