// A pushed feed of circle posts as cards, page by page, with the post
// actions: one topic's posts (topicTitle set), the user's favourites
// (isFav), or all posts. The all-posts feed remembers the date of its
// newest post, from which the community tab's dot is drawn.
#pragma once

#include "circles/QuanziPhotoViewer.h"
#include "circles/QuanziPostActions.h"
#include "circles/QuanziFeedTaps.h"

#include "app/records/Quanzi.h"
#include "app/screens/PagedList.h"
#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

class QuanziViewController : public RootViewController,
                             public ReloadTheDataDelegate,
                             public QuanziFeedTaps
{
    Q_OBJECT
public:
    static inline const QString kFavouritesTitle = QStringLiteral("收藏");

    explicit QuanziViewController(QObject *parent = nullptr);
    ~QuanziViewController() override;

    // Set by the opener before the push.
    QString topicTitle() const { return m_topicTitle; }
    void setTopicTitle(const QString &title) { m_topicTitle = title; }
    bool isFav() const { return m_isFav; }
    void setIsFav(bool isFav) { m_isFav = isFav; }

    const PagedList<Quanzi> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }
    QuanziPostActions &actions() { return m_actions; }
    QuanziPhotoViewer &photoViewer() { return m_photoViewer; }

    void viewDidLoad() override;

    // From a child: a post was written or deleted (reload from page 1), or
    // rows changed in place (redraw).
    bool reloadTheData(bool flag) override;
    bool reloadThePage(bool flag) override;

protected:
    QuanziPostActions &feedActions() override { return m_actions; }
    QuanziPhotoViewer &feedPhotoViewer() override { return m_photoViewer; }
    RootViewController *feedScreen() override { return this; }
    ReloadTheDataDelegate *feedOpener() override { return this; }

private:
    void loadPage(int page, PagedList<Quanzi>::PageBlock block);
    ui::TableViewCell *cellFor(ui::TableView *table, const Quanzi &post, const ui::IndexPath &indexPath);
    void handleRightItemClickEvent();
    Quanzi *postWithId(int postId);
    void removePost(int postId);

    QString m_topicTitle;
    bool m_isFav = false;
    // The post composer while it is open: what it sends is shown on return.
    QPointer<QObject> m_composer;
    PagedList<Quanzi> m_list;
    QuanziPostActions m_actions;
    QuanziPhotoViewer m_photoViewer{this};
};
