// The recommended apps (应用推荐), opened from the me tab: the maker's other
// apps page by page, each with its icon, name, summary and a "下载" button
// that opens the app's address when it is an http or https one.
#pragma once

#include "discover/OtherApp.h"
#include "discover/OtherAppTableViewCell.h"

#include "app/screens/PagedList.h"
#include "app/screens/RootViewController.h"

class OtherAppViewController : public RootViewController,
                               public OtherAppTableViewCellDelegate
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("应用推荐");

    explicit OtherAppViewController(QObject *parent = nullptr);
    ~OtherAppViewController() override;

    void viewDidLoad() override;

    // Opens the app of the cell's row; any address but http and https is
    // refused (a server value must not start another app or a file).
    void otherAppDownButtonClickEventCell(ui::Button *button, OtherAppTableViewCell *cell) override;

    const PagedList<OtherApp> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }

private:
    ui::TableViewCell *cellFor(ui::TableView *table, const OtherApp &app, const ui::IndexPath &indexPath);

    PagedList<OtherApp> m_list;
};
