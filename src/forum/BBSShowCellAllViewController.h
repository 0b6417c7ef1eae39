// All reviews of one forum floor: the floor at the top, then every review,
// page by page. Read-only: avatars and @names open the user's space.
#pragma once

#include "forum/BBSPhotoViewer.h"
#include "forum/BBSPost.h"
#include "forum/BBSReview.h"
#include "forum/BBSRowKit.h"

#include "app/screens/PagedList.h"
#include "app/screens/RootViewController.h"
#include "app/widgets/EmojiLabel.h"
#include "app/widgets/TapImageView.h"

#include "platform/ui/Button.h"
#include "platform/ui/DelegatePointer.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

class BBSShowCellPostTableViewCell;
class BBSShowCellAllViewController;

// What the floor row reports; every operation is optional.
class BBSShowCellPostTableViewCellDelegate
{
public:
    virtual ~BBSShowCellPostTableViewCellDelegate() = default;
    virtual void bbsShowCellPostHandleFaceButtonClickEvent(ui::Button *, BBSShowCellPostTableViewCell *) { }
    virtual void bbsShowCellPostHandleFullScreenPicturesEvent(TapImageView *, BBSShowCellPostTableViewCell *) { }
    virtual void bbsShowCellPostHandleAtClickEventWithUsername(const QString &) { }
};

// What a review row reports.
class BBSShowCellTableViewCellDelegate
{
public:
    virtual ~BBSShowCellTableViewCellDelegate() = default;
    virtual void bbsShowCellHandleAtClickEventWithUsername(const QString &) { }
};

// The floor at the top of the page: author, time, source, text and photos.
class BBSShowCellPostTableViewCell : public ui::TableViewCell,
                                     public TapImageViewDelegate,
                                     public EmojiLabelDelegate
{
    Q_OBJECT
public:
    // Has to differ from the review row's identifier, because cellAt casts a reused cell by it.
    static inline const QString kReuseIdentifier = QStringLiteral("firstCellIdentifier");
    explicit BBSShowCellPostTableViewCell(QWidget *parent = nullptr);
    // The text and photos plus 85.
    static qreal heightForCellWithClass(const BBSPost &post);
    // The post last given to setBbsPost. The page's tap handlers read it from the cell they are
    // handed.
    const BBSPost &bbsPost() const { return m_post; }
    // Stores the post and lays the whole row out again, so a reused cell keeps nothing of its
    // former post.
    void setBbsPost(const BBSPost &post);
    BBSShowCellPostTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    // May be unset: the cell tests the delegate before each report and otherwise ignores the tap.
    void setDelegate(BBSShowCellPostTableViewCellDelegate *delegate) { m_delegate.set(delegate); }
    ui::View *photoGrid() const { return m_head.grid; }
    ui::Button *faceButton() const { return m_head.face; }

    void tappedWithObject(TapImageView *view) override;
    void emojiLabelDidSelectLinkWithType(EmojiLabel *label, const QString &link, EmojiLinkType type) override;

private:
    // A copy, so the row does not depend on the lifetime of the post passed in.
    BBSPost m_post;
    ui::DelegatePointer<BBSShowCellPostTableViewCellDelegate> m_delegate;
    // The panel belongs to the content view as its Qt parent; this pointer only observes it and
    // turns null when it is destroyed.
    QPointer<ui::View> m_panel;
    bbsrow::PostHead m_head;
};

// One review: "@name :text" and its time.
class BBSShowCellTableViewCell : public ui::TableViewCell,
                                 public EmojiLabelDelegate
{
    Q_OBJECT
public:
    // Shared by the review rows alone, so that a dequeued cell can be cast to this class.
    static inline const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
    explicit BBSShowCellTableViewCell(QWidget *parent = nullptr);
    // The text at the screen width less 20, plus 40.
    static qreal heightForCellWithClass(const BBSReview &review);
    const BBSReview &bbsReview() const { return m_review; }
    // Frames are computed from the current screen width and the review's text, in step with
    // heightForCellWithClass.
    void setBbsReview(const BBSReview &review);
    BBSShowCellTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(BBSShowCellTableViewCellDelegate *delegate) { m_delegate.set(delegate); }
    EmojiLabel *textLabel() const { return m_text; }

    void emojiLabelDidSelectLinkWithType(EmojiLabel *label, const QString &link, EmojiLinkType type) override;

private:
    BBSReview m_review;
    ui::DelegatePointer<BBSShowCellTableViewCellDelegate> m_delegate;
    // Children in the Qt tree: the panel sits in the content view, and the line, text and time sit
    // in the panel.
    QPointer<ui::View> m_panel, m_bottomLine;
    QPointer<EmojiLabel> m_text;
    QPointer<ui::Label> m_time;
};

// The floor (row 0) and its reviews, paged.
class BBSReviewList : public PagedListCore
{
public:
    // The screen is kept as a plain pointer. That works because the screen holds this list as a
    // member and so outlives it.
    explicit BBSReviewList(BBSShowCellAllViewController *screen);
    // Holds the reviews without the floor, so review i is shown in row i + 1.
    const QList<BBSReview> &reviews() const { return m_reviews; }

protected:
    // The page and generation travel with the request and are checked when it answers, before the
    // rows change.
    void requestPage(int page, int generation) override;
    int itemCount() const override;
    ui::TableViewCell *cellAt(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    std::optional<qreal> heightAt(const ui::IndexPath &indexPath) const override;
    void selectAt(const ui::IndexPath &indexPath) override;

private:
    BBSShowCellAllViewController *m_screen;
    // Turns true with the first page that arrives and is not reset. It tells "not loaded yet" (no
    // rows) from "loaded, no reviews" (the floor's row alone).
    bool m_shown = false;
    // In the order of arrival and without repeats, since each page is filtered against what is
    // already here.
    QList<BBSReview> m_reviews;
};

// The page is the delegate of both row kinds and of the photo viewer, so every tap in the table
// ends in one of its overrides.
class BBSShowCellAllViewController : public RootViewController,
                                     public ImgScrollViewDelegate,
                                     public BBSShowCellPostTableViewCellDelegate,
                                     public BBSShowCellTableViewCellDelegate
{
    Q_OBJECT
public:
    explicit BBSShowCellAllViewController(QObject *parent = nullptr);
    ~BBSShowCellAllViewController() override;

    const BBSPost &bbsPost() const { return m_bbsPost; }
    // Only stores the post and refreshes nothing; call it before the page is pushed, as the thread
    // page does.
    void setBbsPost(const BBSPost &post) { m_bbsPost = post; }
    BBSReviewList &list() { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // The full-screen photos while shown, else null.
    ui::View *scrollPanel() const { return m_photos.panel(); }
    ui::ScrollView *photoPager() const { return m_photos.pager(); }
    void bbsShowCellPostHandleFullScreenPicturesEvent(TapImageView *thumb, BBSShowCellPostTableViewCell *cell) override;
    // A tap on the full-screen photo closes the viewer, whichever photo it was.
    void tapImageViewTappedWithObject(ImgScrollView *view) override;

    void bbsShowCellPostHandleFaceButtonClickEvent(ui::Button *, BBSShowCellPostTableViewCell *cell) override;
    void bbsShowCellPostHandleAtClickEventWithUsername(const QString &name) override;
    void bbsShowCellHandleAtClickEventWithUsername(const QString &name) override;

private:
    BBSPost m_bbsPost;
    // Declared after the post it reads through the screen, so it is destroyed before that post.
    BBSReviewList m_list;
    BBSPhotoViewer m_photos;
};
