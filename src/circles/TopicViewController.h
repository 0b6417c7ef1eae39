// The community tab (交流): a switch in the navigation bar between the circle
// feed (posts as cards, paged, with the post actions) and the user's topic
// circle (her subscribed topics in groups; a row opens the topic's feed).
// The left button finds friends; the right one writes a post on the feed
// and opens the recommended topics on the topic circle. The feed's page 1
// stores the date of its newest post, from which the tab's dot is drawn.
#pragma once

#include "circles/QuanziPhotoViewer.h"
#include "circles/QuanziPostActions.h"
#include "circles/QuanziFeedTaps.h"
#include "circles/WeiBoTopicClass.h"

#include "app/screens/PagedList.h"
#include "app/screens/TabRootViewController.h"

#include "platform/ui/SegmentedControl.h"

#include <optional>

class TopicViewController : public TabRootViewController,
                            public ReloadTheDataDelegate,
                            public RootViewDelegate,
                            public QuanziFeedTaps,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::RefreshHeaderDelegate
{
    Q_OBJECT
public:
    static constexpr int kTabIndex = 1;
    static constexpr int kFeedTableTag = 6005;
    static constexpr int kTopicTableTag = 6006;
    static constexpr qreal kSectionHeight = 36;
    static constexpr int kSwitchMs = 300;
    static inline const QStringList kSegments = {QStringLiteral("Zelvarian圈"), QStringLiteral("话题圈")};

    explicit TopicViewController(QObject *parent = nullptr);
    ~TopicViewController() override;

    int weiboTypeSelect() const { return m_weiboTypeSelect; }
    const PagedList<Quanzi> &feed() const { return m_feed; }
    const std::optional<QList<WeiBoTopicClass>> &dataListTopic() const { return m_dataListTopic; }
    ui::TableView *tableViewZelvarian() const { return m_feed.tableView(); }
    ui::TableView *tableViewTopic() const { return m_tableViewTopic; }
    ui::RefreshHeader *topicRefreshHeader() const { return m_topicHeader; }
    ui::SegmentedControl *segmentedControl() const { return m_segment; }
    ui::View *rookieTipsRootView() const { return m_rookieTipsRootView; }
    QuanziPostActions &actions() { return m_actions; }
    QuanziPhotoViewer &photoViewer() { return m_photoViewer; }

    void viewDidLoad() override;

    // Loads the current segment again from its start.
    void reloadData();
    void segmentAction(int index);
    bool reloadTheData(bool flag) override;
    bool reloadThePage(bool flag) override;
    bool appWillEnterForegroundNotificationMethod() override;

    // ---- The topic table ------------------------------------------------------------
    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(ui::TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(ui::TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    // The topic table's pull-down reloads the topic circle.
    void scrollViewDidScroll(ui::ScrollView *scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool decelerate) override;
    void refreshHeaderDidTriggerRefresh(ui::RefreshHeader *header) override;
    bool refreshHeaderDataSourceIsLoading(ui::RefreshHeader *header) override;
    QDateTime refreshHeaderDataSourceLastUpdated(ui::RefreshHeader *header) override;

    // ---- Taps on a card ------------------------------------------------------------

protected:
    // The tab was marked for refresh: the current segment loads from its start.
    void createContent() override;

protected:
    QuanziPostActions &feedActions() override { return m_actions; }
    QuanziPhotoViewer &feedPhotoViewer() override { return m_photoViewer; }
    RootViewController *feedScreen() override { return this; }
    ReloadTheDataDelegate *feedOpener() override { return this; }

private:
    void loadFeedPage(int page, PagedList<Quanzi>::PageBlock block);
    void loadTopics();
    ui::TableViewCell *feedCell(ui::TableView *table, const Quanzi &post, const ui::IndexPath &indexPath);
    void setRightItem();
    void findFriend();
    void writeWeiBo();
    void addTopic();
    void rookieTips1();
    void handleTips1ClickEvent();
    Quanzi *postWithId(int postId);
    void removePost(int postId);

    int m_weiboTypeSelect = 0;
    // The post composer while it is open: what it sends is shown on return.
    QPointer<QObject> m_composer;
    bool m_topicEventLogged = false;
    int m_topicGeneration = 0;
    PagedList<Quanzi> m_feed;
    QuanziPostActions m_actions;
    QuanziPhotoViewer m_photoViewer{this};
    std::optional<QList<WeiBoTopicClass>> m_dataListTopic;
    QPointer<ui::TableView> m_tableViewTopic;
    QPointer<ui::RefreshHeader> m_topicHeader;
    bool m_topicReloading = false;
    QPointer<ui::SegmentedControl> m_segment;
    QPointer<ui::View> m_rookieTipsRootView;
};
