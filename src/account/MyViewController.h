// The me tab's root screen (我的): one table of rows (the user's name and
// avatar, the body records, her space, favourites, fans, follows, the friend
// finder, the settings, the recommended apps when the server names this
// version, and logout), with badges from the current user state. It sends no
// request of its own. The tab screen creates it plainly and titles it; the
// rows are rebuilt on an appearance after every tab was marked for refresh
// (its read-once flag, tab 4).
#pragma once

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewDelegate.h"
#include "app/screens/TabRootViewController.h"

#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class MyViewController : public TabRootViewController,
                         public RootViewDelegate,
                         public ReloadTheDataDelegate,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kTabIndex = 4;
    static constexpr int kLogoutAlertTag = 2000;
    static constexpr int kBadgeTag = 1000;
    // The settings-row entry of the user state that names the versions
    // that show the recommended apps.
    static inline const QString kRecommendedAppsEntry = QStringLiteral("推荐应用显示的版本");

    // One row: the title is its identity ("" a spacer); the notice, when
    // there is one, is drawn as a badge ("0" a dot).
    struct Row
    {
        QString title;
        QString image;
        std::optional<QString> notice;
    };

    explicit MyViewController(QObject *parent = nullptr);
    ~MyViewController() override;

    void viewDidLoad() override;

    // Rebuilds the rows from the current user state and reloads the table.
    void createDataList();
    const QList<Row> &dataList() const { return m_dataList; }
    int dataListBuildCount() const { return contentBuildCount(); }
    ui::TableView *tableView() const { return m_tableView.data(); }

    // Whether the recommended-apps row shows for this local version and a
    // server-named version: same number of parts, and each server part not
    // smaller than the local one.
    static bool showsRecommendedApps(const QString &localVersion, const QString &version);

    // The last row's button: the logout question, or the login without a user.
    void handleLogoutButtonClickEvent();

    // ---- Table ----------------------------------------------------------------
    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

    // YES redraws the rows held (the personal info page changed something).
    bool reloadTheData(bool flag) override;

    // After a successful foreground refresh: appear again, so the rows are
    // rebuilt when the refresh marked the tabs.
    bool appWillEnterForegroundNotificationMethod() override;
    // Both bases name the back-item action; the base screen's pop applies.
    bool handleLeftItemClickEvent(QObject *sender) override;

protected:
    void createContent() override { createDataList(); }

private:
    void cellContent(int row, ui::TableViewCell *cell);
    void drawUserRow(ui::View *band);
    void drawLogoutRow(ui::View *band);
    void drawMenuRow(const Row &row, int index, ui::View *band);
    void openRow(int row);
    void openFans(int row);
    void confirmLogout();

    QPointer<ui::TableView> m_tableView;
    QList<Row> m_dataList;
    qreal m_cellUserHeight = 60;
    qreal m_sectionHeight = 15;
    qreal m_cellHeight = 44;
    qreal m_cellPaddingLeft = 12;
};
