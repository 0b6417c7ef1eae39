// The discover tab's root screen (发现): a menu of the weight ranking and
// the tools hub, and of the entries the server switches on through the
// launch texts (the video show, the shop, the partner page), with a red
// dot on the show and the shop while their red point is pending. The menu
// is rebuilt from the current user state on an appearance after every tab
// was marked for refresh.
#pragma once

#include "discover/DiscoverMenu.h"

#include "app/screens/TabRootViewController.h"

#include "platform/ui/TableView.h"

#include <QPointer>

class FindViewController : public TabRootViewController,
                           public RootViewDelegate,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kTabIndex = 3;
    // What a tap on an entry opens.
    enum EntryTag { ToolsTag = 1, RankTag = 2, DorvikTag = 4, PelmorTag = 5, PartnerTag = 6 };
    static inline const QString kDorvikName = QStringLiteral("Dorvik");
    static inline const QString kPelmorName = QStringLiteral("Pelmor");
    static inline const QString kPartnerName = QStringLiteral("Tarvesh减重");

    explicit FindViewController(QObject *parent = nullptr);
    ~FindViewController() override;

    void viewDidLoad() override;
    bool appWillEnterForegroundNotificationMethod() override;

    // The menu of a user state (none: only the two fixed entries), spacers
    // included, in display order.
    static QList<MenuEntry> menuFor(const UserState *state);

    const QList<MenuEntry> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView; }

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void createContent() override;

private:
    void open(int row);

    QPointer<ui::TableView> m_tableView;
    QList<MenuEntry> m_dataList;
};
