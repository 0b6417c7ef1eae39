// The 30-day weight-loss ranking (近30天减重榜): two tabs, all users (总榜)
// and the user's friends (好友榜), each asked for once per visit on its
// first showing and kept; medals for ranks 1 to 3, the user's own row
// highlighted, a row opening that user's space, and "邀请好友" sharing the
// invitation.
#pragma once

#include "body/WeightRank.h"

#include "app/screens/ListTop.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

#include <QPointer>

#include <optional>

class WeightRankViewController : public RootViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("近30天减重榜");
    static inline const QString kInviteText = QStringLiteral("我正在使用Zelvara管理体重，快来和我一起吧！");
    static inline const QString kInviteTitle = QStringLiteral("Zelvara-女性减肥助手");
    static constexpr qreal kCellHeight = 60;
    static constexpr qreal kMenuViewHeight = 40;
    // Tags of a row's views.
    enum Tag { BandTag = 10, AvatarTag = 11, NameTag = 12, LossTag = 13, BadgeTag = 14, RankTag = 15 };

    explicit WeightRankViewController(QObject *parent = nullptr);
    ~WeightRankViewController() override;

    void viewDidLoad() override;

    // "总榜" and "好友榜": select the tab and show its list.
    void handleMenu1ButtonClickEvent();
    void handleMenu2ButtonClickEvent();
    // Shows the selected tab's list, asking the server only when it has none.
    void checkLoadData();
    // Asks the server for the selected tab's list.
    void loadData();
    // "邀请好友": the invitation to the share sheet.
    void handleRightItemClickEvent();
    // The invitation to the app, shared from `from` (the ranking and the
    // task home both offer it): the sheet, then the titles and the link to
    // the app-download page for the platforms that share a link.
    // `event` is the analytics event the opener logs for it.
    static void presentInvitation(ui::ViewController *from,
                                  const QString &event = QStringLiteral("weightRankInviteFriends"));
    // The app-download page on the main site.
    static QString invitationLink();

    bool pkFriend() const { return m_pkFriend; }
    const QList<WeightRank> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView; }
    ui::Button *menu1Button() const { return m_menu1Button; }
    ui::Button *menu2Button() const { return m_menu2Button; }
    ui::View *menu1() const { return m_menu1; }
    ui::View *menu2() const { return m_menu2; }

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    void createMenuView(qreal width);
    void selectTab(bool pkFriend);
    void show(const QList<WeightRank> &list);
    void drawBadge(ui::View *band, const WeightRank &row);

    bool m_pkFriend = false;
    QList<WeightRank> m_dataList;
    // The tabs' lists as they arrived: none until then ("好友榜" in
    // dataList1, "总榜" in dataList2).
    std::optional<QList<WeightRank>> m_dataList1;
    std::optional<QList<WeightRank>> m_dataList2;
    // A tab's list shows from its top, also when it arrives after the switch.
    ListTop m_top;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::Button> m_menu1Button;
    QPointer<ui::Button> m_menu2Button;
    QPointer<ui::View> m_menu1;
    QPointer<ui::View> m_menu2;
};
