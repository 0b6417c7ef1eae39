// The page of one circle post: the post, the users who liked it and its
// reviews page by page (newest or oldest first), a bottom bar to reply,
// like, favourite and share, and menus to report, follow or delete the post
// or one review. It keeps the opener's row in step with what is done here
// and tells the opener on leaving whether its list must be redrawn.
#pragma once

#include "circles/QuanziPhotoViewer.h"
#include "circles/QuanziPostActions.h"
#include "circles/QuanziShowTableViewCells.h"

#include "app/records/Quanzi.h"
#include "app/screens/ListLanding.h"
#include "app/screens/ListTop.h"
#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"
#include "app/widgets/ToggleGuard.h"

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <optional>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class QuanziShowViewController : public RootViewController,
                                 public ReloadTheDataDelegate,
                                 public QuanziShowMainTableViewCellDelegate,
                                 public QuanziShowReviewTableViewCellDelegate,
                                 public EmojiLabelDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::RefreshHeaderDelegate
{
    Q_OBJECT
public:
    static constexpr int kPostSection = 0;
    static constexpr int kLikesSection = 1;
    static constexpr int kReviewsSection = 2;
    static constexpr qreal kBarHeight = 44;
    static constexpr qreal kNoReviewHeight = 250;
    // Alert tags: the review menus, the two delete confirmations, the load error.
    static constexpr int kOwnReviewMenuTag = 2000;
    static constexpr int kOtherReviewMenuTag = 2001;
    static constexpr int kDeletePostTag = 3000;
    static constexpr int kDeleteReviewTag = 4000;
    static constexpr int kLoadErrorTag = 6000;
    static inline const QString kNoReviewText = QStringLiteral("还没有人回复");
    static inline const QStringList kSortTitles = {QStringLiteral("降序"), QStringLiteral("升序")};

    explicit QuanziShowViewController(QObject *parent = nullptr);
    ~QuanziShowViewController() override;

    // ---- Set by the opener before the push ---------------------------------
    int weiboId() const { return m_weiboId; }
    void setWeiboId(int id) { m_weiboId = id; }
    // The opener's row (none when opened from a notice).
    const std::optional<Quanzi> &optionalQuanzi() const { return m_optionalQuanzi; }
    void setOptionalQuanzi(const Quanzi &post) { m_optionalQuanzi = post; }
    // Told the row's new counts and flags whenever they change here.
    void setOptionalQuanziChanged(std::function<void(const Quanzi &)> handler)
    {
        m_optionalQuanziChanged = std::move(handler);
    }
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

    // ---- State --------------------------------------------------------------
    bool backRefresh() const { return m_backRefresh; }
    const std::optional<Quanzi> &quanzi() const { return m_quanzi; }
    const QList<QuanziReview> &dataList() const { return m_dataList; }
    const QList<QuanziLike> &dataListLikes() const { return m_dataListLikes; }
    int currentPage() const { return m_currentPage; }
    bool isLoading() const { return m_loading; }
    bool isPageOver() const { return m_pageOver; }
    bool isDesc() const { return m_isDesc; }
    ui::TableView *tableView() const { return m_tableView; }
    ui::Label *likeLabel() const { return m_likeLabel; }
    ui::Button *likeButton() const { return m_likeButton; }
    ui::Button *shoucangButton() const { return m_shoucangButton; }
    ui::ImageView *likeImageView() const { return m_likeImageView; }
    ui::ImageView *shoucangImageView() const { return m_shoucangImageView; }
    QuanziPostActions &actions() { return m_actions; }
    QuanziPhotoViewer &photoViewer() { return m_photoViewer; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // ---- Loading ------------------------------------------------------------
    void loadData();
    void reloadData();
    void loadMoreData();
    // The sort menu: 0 newest first, 1 oldest first; page 1 again.
    void didSelectItemAtIndex(int index);
    // The likes text: five blanks (room for the icon), then "@name" per like.
    static QString likesText(const QList<QuanziLike> &likes);
    static qreal heightForLikes(const QList<QuanziLike> &likes);

    // ---- Bottom bar and menus -------------------------------------------------
    void huifuButtonClick();
    void zhichiButtonClick();
    void shoucangButtonClick();
    void shareButtonClick();
    void handleRightItemClickEvent();
    void userMessageCheckWithCellRow(int row);
    void huifuWeiboReview();
    void jubaoWeiboReview();
    void guanzhuWeiboReview();
    void deleteWeiboReview();
    void jubaoWeibo();
    void guanzhuWeibo();
    void deleteWeibo();

    // ---- From the reply composer and the back item ----------------------------
    bool reloadTheData(bool flag) override;
    bool handleLeftItemClickEvent(QObject *sender) override;

    // ---- Table ------------------------------------------------------------------
    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(ui::TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(ui::TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void scrollViewDidScroll(ui::ScrollView *scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool decelerate) override;
    void refreshHeaderDidTriggerRefresh(ui::RefreshHeader *header) override;
    bool refreshHeaderDataSourceIsLoading(ui::RefreshHeader *header) override;
    QDateTime refreshHeaderDataSourceLastUpdated(ui::RefreshHeader *header) override;

    // ---- Taps in the cells ------------------------------------------------------
    void quanziShowMainHandleFaceButtonClickEvent(ui::Button *, QuanziShowMainTableViewCell *) override;
    void quanziShowMainHandleFullScreenPicturesEvent(TapImageView *thumbnail, QuanziShowMainTableViewCell *) override;
    void quanziShowMainHandleAtClickEventWithUsername(const QString &username) override;
    void quanziShowMainHandleUrlClickEventWithLink(const QString &link, QuanziShowMainTableViewCell *) override;
    void quanziShowMainHandlePoundSignClickEventWithLink(const QString &link, QuanziShowMainTableViewCell *) override;
    void quanziShowReviewHandleFaceButtonClickEvent(ui::Button *, QuanziShowReviewTableViewCell *cell) override;
    void quanziShowReviewHandleHuifuButtonClickEvent(ui::Button *, QuanziShowReviewTableViewCell *cell) override;
    void quanziShowReviewHandleAtClickEventWithUsername(const QString &username) override;
    void quanziShowReviewHandleUrlClickEventWithLink(const QString &link, QuanziShowReviewTableViewCell *) override;
    void quanziShowReviewHandlePoundSignClickEventWithLink(const QString &link,
                                                           QuanziShowReviewTableViewCell *) override;
    // The likes line: an @name opens that user's space.
    void emojiLabelDidSelectLinkWithType(EmojiLabel *label, const QString &link, EmojiLinkType type) override;

private:
    void pageArrived(int page, const Quanzi &post, const QList<QuanziReview> &reviews, const QList<QuanziLike> &likes);
    void showLoadError(const net::Error &error);
    void createBottomBar(qreal height);
    void refreshBottomBar();
    void refreshReviewsHeader();
    void postChanged();
    void copyIntoOpenersRow();
    void fillLikesCell(ui::TableViewCell *cell);
    void fillNoReviewCell(ui::TableViewCell *cell);
    void presentReply(int quoteReviewId, int followUserId, const QStringList &names);
    void sendFavourite();
    void popSelf();
    const QuanziReview *checkedReview() const;

    int m_weiboId = 0;
    std::optional<Quanzi> m_optionalQuanzi;
    std::function<void(const Quanzi &)> m_optionalQuanziChanged;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    bool m_backRefresh = false;

    std::optional<Quanzi> m_quanzi;
    QList<QuanziReview> m_dataList;
    QList<QuanziLike> m_dataListLikes;
    bool m_reviewsRead = false;
    int m_currentPage = 1;
    bool m_loading = false;
    bool m_pageOver = false;
    bool m_isDesc = true;
    bool m_reloading = false;
    // Goes up with every page-1 request; an older reply is dropped.
    quint64 m_generation = 0;
    int m_checkCellRow = -1;
    // The favourite on its way (by post).
    ToggleGuard m_favouring;
    QDateTime m_lastUpdated;
    // The reply composer while it is open: on its return the reviews are
    // read again up to her new one, which is then shown.
    QPointer<QObject> m_composer;
    ListLanding m_landing;
    ListTop m_top;

    QuanziPostActions m_actions;
    QuanziPhotoViewer m_photoViewer{this};
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::RefreshHeader> m_refreshHeader;
    QPointer<ui::Label> m_likeLabel;
    QPointer<ui::Label> m_reviewsLabel;
    QPointer<ui::Button> m_likeButton;
    QPointer<ui::Button> m_shoucangButton;
    QPointer<ui::ImageView> m_likeImageView;
    QPointer<ui::ImageView> m_shoucangImageView;
    QPointer<ui::Button> m_sortButton;
};
