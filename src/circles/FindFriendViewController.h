// Finding friends: three tabs of suggested users (active, similar weight,
// same method), each asked once and kept, and a search by user name; each
// row follows or unfollows at once and opens the user's space.
#pragma once

#include "circles/FindFriend.h"

#include "app/screens/ListTop.h"
#include "app/screens/RootViewController.h"
#include "app/widgets/ToggleGuard.h"

#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

#include <QHash>
#include <QPointer>

namespace ui {
class Button;
}

class FindFriendViewController : public RootViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::SearchBarDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kCellHeight = 60;
    static constexpr qreal kSearchViewHeight = 44;
    static constexpr qreal kMenuViewHeight = 40;
    static constexpr int kFollowButtonTag = 100;

    explicit FindFriendViewController(QObject *parent = nullptr);
    ~FindFriendViewController() override;

    void viewDidLoad() override;

    // "active", "weight" or "fitnessway".
    QString type() const { return m_type; }
    bool isSearch() const { return m_isSearch; }
    const QList<FindFriend> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView; }
    ui::SearchBar *searchBar() const { return m_searchBar; }

    // Tab 0, 1 or 2.
    void handleMenuButtonClickEvent(int index);
    // "邀请好友": the invitation to the app through the share sheet.
    void handleRightItemClickEvent();
    // Follows or unfollows the user of a row.
    void handleFollowButtonClickEvent(int row);

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &) override { return kCellHeight; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

    void searchBarTextDidBeginEditing(ui::SearchBar *searchBar) override;
    void searchBarSearchButtonClicked(ui::SearchBar *searchBar) override;
    void searchBarCancelButtonClicked(ui::SearchBar *searchBar) override;

    // The follow button's look for a state (0, 1, 2).
    static void setFollowButtonState(ui::Button *button, int state);

private:
    void checkLoadData();
    void loadData();
    void showList();
    void setFollowState(int userId, int state);
    void layoutTable(qreal top);

    QString m_type = QStringLiteral("active");
    bool m_isSearch = false;
    QHash<QString, QList<FindFriend>> m_cache;
    QList<FindFriend> m_dataList;
    // Follows and unfollows on their way, by user.
    ToggleGuard m_following;
    QPointer<ui::SearchBar> m_searchBar;
    QPointer<ui::View> m_menuView;
    QList<QPointer<ui::Button>> m_menuButtons;
    QList<QPointer<ui::View>> m_menuBars;
    // A tab's or a search's list shows from its top.
    ListTop m_top;
    QPointer<ui::TableView> m_tableView;
};
