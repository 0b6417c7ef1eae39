// A board's subjects, page by page, with a title menu that switches between
// all, recommended, essence and the user's favourites; a row opens the
// thread, the avatar the author's space, the bar button a new subject.
#pragma once

#include "forum/BBSCategory.h"
#include "forum/BBSSubject.h"

#include "app/screens/PagedList.h"
#include "app/screens/RootViewController.h"

namespace ui {
class Button;
}

class BBSListViewController : public RootViewController,
                              public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    // The menu's choices, in order: 全部, 推荐, 精华, 我的收藏.
    static const QStringList kMenuTitles;
    static constexpr int kFavouritesType = 3;
    static constexpr qreal kHeaderHeight = 44;

    explicit BBSListViewController(QObject *parent = nullptr);
    ~BBSListViewController() override;

    const BBSCategory &bbsCategory() const { return m_bbsCategory; }
    void setBbsCategory(const BBSCategory &board) { m_bbsCategory = board; }
    int type() const { return m_type; }
    const PagedList<BBSSubject> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }
    ui::Button *navMenu() const { return m_navMenu.data(); }

    // The subject's title as its row shows it: room for the badge, the photo mark.
    static QString decoratedTitle(const BBSSubject &subject);
    // The row's height for a subject (without the last row's extra 10).
    static qreal heightForCellWithPost(const BBSSubject &subject);
    // The badge text of a subject ("顶", "荐", "精", "热" or none).
    static QString badgeText(const BBSSubject &subject);

    void viewDidLoad() override;
    // The menu's choice: its list from page 1; only the newest choice's pages show.
    void didSelectItemAtIndex(int index);
    void handleRightItemClickEvent();
    void handleFaceButtonClickEvent(ui::Button *sender);
    bool reloadTheData(bool flag) override;

private:
    void loadPage(int page, PagedList<BBSSubject>::PageBlock block);
    ui::TableViewCell *cellFor(ui::TableView *table, const BBSSubject &subject, const ui::IndexPath &path);
    QWidget *sectionHeader() const;
    void showMenu();

    BBSCategory m_bbsCategory;
    int m_type = 0;
    PagedList<BBSSubject> m_list;
    QPointer<ui::Button> m_navMenu;
    // The new-thread composer while it is open: its thread is shown on return.
    QPointer<QObject> m_composer;
};
