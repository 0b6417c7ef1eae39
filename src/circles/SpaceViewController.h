// A user's space, opened by user id or by user name, her own included: one
// table whose first row is the header (face, counters, body figures, plan,
// and on another user's space the private-message and follow buttons) and
// whose further rows are her posts as the feed's cards, page by page. The
// header record comes first; the posts are asked for only once it is in.
// Pulling down 65 points (a ring shows how far) reloads the posts.
#pragma once

#include "circles/QuanziFeedTaps.h"
#include "circles/QuanziPhotoViewer.h"
#include "circles/QuanziPostActions.h"
#include "circles/SpaceHeaderView.h"
#include "circles/UserSpaceInfo.h"

#include "app/records/Quanzi.h"
#include "app/screens/ListLanding.h"
#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"
#include "app/widgets/ToggleGuard.h"

#include "platform/ui/CircularProgressView.h"
#include "platform/ui/CompactRefreshHeaderView.h"
#include "platform/ui/TableView.h"

#include <QPointer>

#include <optional>

namespace ui {
class ActivityIndicator;
class ImageView;
} // namespace ui

class SpaceViewController : public RootViewController,
                            public ReloadTheDataDelegate,
                            public QuanziFeedTaps,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::CompactRefreshHeaderDelegate
{
    Q_OBJECT
public:
    // The failed-record alert and the unfollow confirmation.
    static constexpr int kRecordFailedTag = 6000;
    static constexpr int kUnfollowConfirmTag = 3000;
    static inline const QString kUnfollowTitle = QStringLiteral("确定不再关注此人？");
    static inline const QString kTalkToSelf = QStringLiteral("自言自语会出问题的");
    static inline const QString kFollowFirst = QStringLiteral("需要关注后才能发私信");
    static inline const QString kFavouriteDone = QStringLiteral("收藏主题成功！");

    explicit SpaceViewController(QObject *parent = nullptr);
    ~SpaceViewController() override;

    // Set by the opener: whose space (the id wins; the name is used when
    // the id is 0). Once the record is in, the id is the record's.
    int userId() const { return m_userId; }
    void setUserId(int userId) { m_userId = userId; }
    QString username() const { return m_username; }
    void setUsername(const QString &username) { m_username = username; }

    const std::optional<UserSpaceInfo> &userSpaceInfo() const { return m_userSpaceInfo; }
    const QList<Quanzi> &posts() const { return m_posts; }
    int currentPage() const { return m_currentPage; }
    bool isLoading() const { return m_loading; }
    bool isPageOver() const { return m_pageOver; }
    bool isReloading() const { return m_reloading; }
    // The space of the logged-in user (by the record).
    bool isOwnSpace() const;

    ui::TableView *tableView() const { return m_tableView; }
    SpaceHeaderView *headerView() const { return m_headerView; }
    ui::CircularProgressView *progressRing() const { return m_ring; }
    ui::CompactRefreshHeaderView *refreshHeader() const { return m_refreshHeader; }
    QuanziPostActions &actions() { return m_actions; }

    void viewDidLoad() override;

    // Posts from page 1 again (the header record stays).
    void reloadPosts();
    void loadMorePosts();

    // The two header buttons.
    void handleFollowButtonClickEvent();
    void handlePrivateMessageButtonClickEvent();

    bool reloadTheData(bool flag) override;
    bool reloadThePage(bool flag) override;

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void scrollViewDidScroll(ui::ScrollView *scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool decelerate) override;

    void compactRefreshHeaderDidTriggerRefresh(ui::CompactRefreshHeaderView *header) override;
    bool compactRefreshHeaderDataSourceIsLoading(ui::CompactRefreshHeaderView *header) override;
    bool respondsToLastUpdated() const override { return true; }
    QDateTime compactRefreshHeaderDataSourceLastUpdated(ui::CompactRefreshHeaderView *header) override;

protected:
    QuanziPostActions &feedActions() override { return m_actions; }
    QuanziPhotoViewer &feedPhotoViewer() override { return m_photoViewer; }
    RootViewController *feedScreen() override { return this; }
    ReloadTheDataDelegate *feedOpener() override { return this; }

private:
    void buildBackdrop();
    void buildIndicator();
    void loadRecord();
    void recordFailed(const net::Error &error);
    void requestPosts(int page);
    void postsArrived(int page, const QList<Quanzi> &posts);
    void setPostsLoading(bool loading);
    void follow();
    void confirmUnfollow();
    void unfollow();
    void openConversation();
    void handleRightItemClickEvent();
    ui::TableViewCell *headerCell(ui::TableView *tableView);
    Quanzi *postWithId(int postId);
    void removePost(int postId);

    int m_userId = 0;
    QString m_username;
    std::optional<UserSpaceInfo> m_userSpaceInfo;
    // The follow or unfollow on its way.
    ToggleGuard m_following;
    QList<Quanzi> m_posts;
    int m_currentPage = 0;
    bool m_loading = false;
    bool m_pageOver = false;
    bool m_reloading = false;
    // Goes up with every page-1 request; older replies are dropped.
    int m_postsGeneration = 0;
    // The post composer while it is open: her new post is shown on return.
    QPointer<QObject> m_composer;
    ListLanding m_landing;

    QPointer<ui::TableView> m_tableView;
    QPointer<ui::ImageView> m_background;
    QPointer<ui::CircularProgressView> m_ring;
    QPointer<ui::ActivityIndicator> m_spinner;
    QPointer<ui::CompactRefreshHeaderView> m_refreshHeader;
    QPointer<ui::TableViewCell> m_headerCell;
    QPointer<SpaceHeaderView> m_headerView;
    QuanziPostActions m_actions;
    QuanziPhotoViewer m_photoViewer{this};
};
