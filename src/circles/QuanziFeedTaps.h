// What a feed screen does when a post card is tapped (face, menu, reply,
// like, share, photos, @name, link, #topic#): the same on every feed, so the
// feed screens take it from here and give only their post actions, photo
// viewer and the screen that opens the detail page.
#pragma once

#include "circles/QuanziTableViewCell.h"

#include "app/records/Quanzi.h"
#include "app/screens/PagedList.h"

class QuanziPhotoViewer;
class QuanziPostActions;
class ReloadTheDataDelegate;
class RootViewController;

class QuanziFeedTaps : public QuanziTableViewCellDelegate
{
public:
    void quanziHandleFaceButtonClickEvent(ui::Button *, QuanziTableViewCell *cell) override;
    void quanziHandleMenuButtonClickEvent(ui::Button *, QuanziTableViewCell *cell) override;
    void quanziHandleHuifuButtonClickEvent(ui::Button *, QuanziTableViewCell *cell) override;
    void quanziHandleZhichiButtonClickEvent(ui::Button *, QuanziTableViewCell *cell) override;
    void quanziHandleShareButtonClickEvent(ui::Button *, QuanziTableViewCell *cell) override;
    void quanziHandleFullScreenPicturesEvent(TapImageView *thumbnail, QuanziTableViewCell *cell) override;
    void quanziHandleAtClickEventWithUsername(const QString &username) override;
    void quanziHandleUrlClickEventWithLink(const QString &link, QuanziTableViewCell *) override;
    void quanziHandlePoundSignClickEventWithLink(const QString &link, QuanziTableViewCell *) override;

protected:
    // A post card for the row, its taps answered here.
    ui::TableViewCell *postCell(ui::TableView *table, const Quanzi &post, const ui::IndexPath &indexPath);
    // Page `page` of every post into `list`; a page 1 the list took marks
    // the newest post seen (the community tab's dot).
    void loadAllPostsPage(int page, const PagedList<Quanzi> &list, PagedList<Quanzi>::PageBlock block);
    // After her post composer returns: page 1 again, her new post (the
    // first of hers, newest first) scrolled into view.
    static void reloadToShowOwnNewestPost(PagedList<Quanzi> &list);

    virtual QuanziPostActions &feedActions() = 0;
    virtual QuanziPhotoViewer &feedPhotoViewer() = 0;
    // The screen that shares and that the detail page tells of its changes.
    virtual RootViewController *feedScreen() = 0;
    virtual ReloadTheDataDelegate *feedOpener() = 0;
};
