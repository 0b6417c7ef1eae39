// The forum's thread page: the subject as the first row, then its floors page
// by page in either order, each with its first reviews; a floating title
// header, the floor and review menus with their deletions, and a bottom bar
// with the reply and the favourite toggle.
#pragma once

#include "forum/BBSDetail.h"
#include "forum/BBSDetailSubjectTableViewCell.h"
#include "forum/BBSDetailTitleView.h"
#include "forum/BBSHuifuTableViewCell.h"
#include "forum/BBSPhotoViewer.h"

#include "app/screens/PagedList.h"
#include "app/screens/RootViewController.h"
#include "app/widgets/ImgScrollView.h"

#include <QPointer>

#include <optional>

class BBSShowViewController;

namespace ui {
class ImageView;
} // namespace ui

// The thread's rows: the subject (row 0) and the floors, paged. A page that
// fails keeps what is shown; a reply of an older order is dropped.
class BBSThreadList : public PagedListCore
{
public:
    explicit BBSThreadList(BBSShowViewController *screen);

    const std::optional<BBSDetailSubject> &subject() const { return m_subject; }
    const QList<BBSHuifu> &floors() const { return m_floors; }
    QList<BBSHuifu> &mutableFloors() { return m_floors; }

    void scrollViewDidScroll(ui::ScrollView *scrollView) override;

protected:
    void requestPage(int page, int generation) override;
    int itemCount() const override;
    ui::TableViewCell *cellAt(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    std::optional<qreal> heightAt(const ui::IndexPath &indexPath) const override;
    void selectAt(const ui::IndexPath &indexPath) override;

private:
    BBSShowViewController *m_screen;
    std::optional<BBSDetailSubject> m_subject;
    QList<BBSHuifu> m_floors;
};

class BBSShowViewController : public RootViewController,
                              public ReloadTheDataDelegate,
                              public ImgScrollViewDelegate,
                              public BBSDetailSubjectTableViewCellDelegate,
                              public BBSHuifuTableViewCellDelegate
{
    Q_OBJECT
public:
    // The alerts of the page, told apart by tag.
    static constexpr int kSubjectMenuTag = 1000;
    static constexpr int kOwnSubjectMenuTag = 1001;
    static constexpr int kSubjectDeleteTag = 2000;
    static constexpr int kFloorMenuTag = 3000;
    static constexpr int kReviewMenuTag = 4000;
    static constexpr int kFloorDeleteTag = 5000;
    static constexpr int kReviewDeleteTag = 6000;

    explicit BBSShowViewController(QObject *parent = nullptr);
    ~BBSShowViewController() override;

    int bbsSubjectId() const { return m_bbsSubjectId; }
    void setBbsSubjectId(int bbsSubjectId) { m_bbsSubjectId = bbsSubjectId; }
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

    bool isDesc() const { return m_isDesc; }
    bool isFav() const { return m_isFav; }
    bool backRefresh() const { return m_backRefresh; }
    BBSThreadList &list() { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }
    ui::Button *favouriteButton() const { return m_favButton; }
    ui::Button *replyButton() const { return m_replyButton; }
    ui::Button *orderButton() const { return m_orderButton; }
    BBSDetailTitleView *fixHeadView() const { return m_fixHeadView; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    bool handleLeftItemClickEvent(QObject *sender) override;
    // YES reloads page 1 (the composers after a post).
    bool reloadTheData(bool flag) override;

    // The order menu: 0 oldest floors first, 1 newest first; reloads page 1.
    void didSelectItemAtIndex(int index);
    void bottomBarShoucangButtonClickEvent();
    void bottomBarHuifuButtonClickEvent();
    // The subject menu: 回复, 举报 and, on the user's own subject, 删除.
    void handleRightItemClickEvent();
    void jubaoBBSSubject();
    void deleteBBSSubject();

    // ---- Photo viewer ---------------------------------------------------------
    // The full-screen panel over the bars while photos are shown, else null.
    ui::View *scrollPanel() const { return m_photos.panel(); }
    ui::ScrollView *photoPager() const { return m_photos.pager(); }
    int currentIndex() const { return m_photos.currentIndex(); }
    void tapImageViewTappedWithObject(ImgScrollView *view) override;
    void bbsDetailSubjectHandleFullScreenPicturesEvent(TapImageView *thumb,
                                                       BBSDetailSubjectTableViewCell *cell) override;
    void bbsHuifuHandleFullScreenPicturesEvent(TapImageView *thumb, BBSHuifuTableViewCell *cell) override;

    // ---- Rows -----------------------------------------------------------------
    void bbsDetailSubjectHandleFaceButtonClickEvent(ui::Button *, BBSDetailSubjectTableViewCell *) override;
    void bbsDetailSubjectHandleAtClickEventWithUsername(const QString &name) override;
    void bbsHuifuHandleFaceButtonClickEvent(ui::Button *, BBSHuifuTableViewCell *cell) override;
    void bbsHuifuHandleAtClickEventWithUsername(const QString &name) override;
    void bbsHuifuHandlePostButtonClickEvent(ui::Button *, BBSHuifuTableViewCell *cell) override;
    void bbsHuifuHandleReviewButtonClickEvent(ui::Button *button, BBSHuifuTableViewCell *cell) override;
    void bbsHuifuHandleMoreButtonClickEvent(ui::Button *, BBSHuifuTableViewCell *cell) override;

    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex) override;

    // Whether the item's author is the logged-in user.
    static bool isOwn(int userId);

private:
    friend class BBSThreadList;
    void threadArrived(const BBSDetail &detail, int page);
    void trackHeader(const ui::ScrollView *scrollView);
    void createBottomBar(qreal height);
    void showFavourite(bool on);
    void deleteFloor(int postId);
    void deleteReview(int postId, int reviewId);
    const BBSHuifu *floorWithId(int postId) const;
    void openPhotos(TapImageView *thumb, const QList<QuanziImage> &images, QWidget *cell);
    void closePhotos();
    void tellOpener();
    // Where what the composer opened last will be once it returns: her
    // newest floor, or the floor she reviewed.
    void expectOwnFloor();
    void expectFloor(int postId);
    void reportChecked(bool review);
    void report(int infoId, int userId, const QString &username, const QString &content, int channel);

    int m_bbsSubjectId = 0;
    bool m_isDesc = false;
    bool m_isFav = false;
    bool m_backRefresh = false;
    // The floor and review a menu was opened on, by id: a reload in between
    // never turns a deletion onto another item.
    int m_checkPostId = 0;
    int m_checkReviewId = 0;
    int m_checkRow = 0;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    BBSThreadList m_list;
    QPointer<BBSDetailTitleView> m_fixHeadView;
    QPointer<ui::Button> m_favButton, m_replyButton, m_orderButton;
    BBSPhotoViewer m_photos;
    // Armed when a composer opens, used when it returns having sent.
    QPointer<QObject> m_composer;
    ListLanding::Finder m_writing;
    bool m_writingPastPageOne = false;
};
