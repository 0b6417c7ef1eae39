// The girth history: the user's girth records page by page, one row per day
// with its date and six girths. A row opens the girth form on its record and
// the saved girths are written back into the row (no request); "记录围度"
// opens the form for today, and saving it reloads the list from page 1.
#pragma once

#include "body/BodyHistoryList.h"
#include "body/Weidu.h"

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

class MyGirthListViewController : public RootViewController,
                                  public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("围度");
    static constexpr int kColumnCount = 7;
    // Tags within a row's band: the date, the six girths in column order
    // (12 to 17), then the hairlines.
    enum Tag { DateTag = 11, FirstGirthTag = 12, TopLineTag = 18 };

    explicit MyGirthListViewController(QObject *parent = nullptr);
    ~MyGirthListViewController() override;

    void viewDidLoad() override;

    // A correction was saved into its row: redraw from the list held.
    bool reloadThePage(bool flag) override;
    // A new record was saved: page 1 again.
    bool reloadTheData(bool flag) override;
    // "记录围度": today's new record, reporting back here.
    void handleRightItemClickEvent();

    const PagedList<Weidu> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }

private:
    ui::TableViewCell *cellFor(ui::TableView *table, const Weidu &item, const ui::IndexPath &indexPath);
    void openItem(const Weidu &item, const ui::IndexPath &indexPath);
    void writeBack(const Weidu &saved);

    BodyHistoryList<Weidu> m_list;
};
