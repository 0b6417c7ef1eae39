// The topic picker: the server's topics in titled groups, a search by title
// one second after the last keystroke, and a typed topic; the pick goes to
// the opener's list as "#title#" and the picker closes.
#pragma once

#include "circles/PickedList.h"
#include "circles/TopicClass.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <QTimer>

#include <optional>

class TopicListViewController : public RootViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::SearchBarDelegate
{
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 1000;
    static constexpr qreal kSectionHeight = 30;
    static constexpr qreal kCellHeight = 50;

    explicit TopicListViewController(QObject *parent = nullptr);
    ~TopicListViewController() override;

    PickedList topicList() const { return m_topicList; }
    void setTopicList(PickedList list) { m_topicList = std::move(list); }

    void viewDidLoad() override;

    const QList<TopicClass> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView; }
    ui::SearchBar *searchBar() const { return m_searchBar; }
    // The pending search (tests fire it instead of waiting).
    QTimer *searchTimer() { return &m_searchTimer; }
    // Empties the list and loads it again for the current search text.
    void searchTopic();

    // ---- Table ------------------------------------------------------------
    int numberOfSectionsInTableView(ui::TableView *) override;
    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &) override { return kCellHeight; }
    qreal tableViewHeightForHeaderInSection(ui::TableView *, int) override { return kSectionHeight; }
    QWidget *tableViewViewForHeaderInSection(ui::TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

    // ---- Search -----------------------------------------------------------
    void searchBarTextDidBeginEditing(ui::SearchBar *searchBar) override;
    void searchBarTextDidChange(ui::SearchBar *searchBar, const QString &text) override;
    void searchBarSearchButtonClicked(ui::SearchBar *searchBar) override;
    void searchBarCancelButtonClicked(ui::SearchBar *searchBar) override;

private:
    void loadData();
    void pick(const QString &title);
    void close();

    PickedList m_topicList;
    // None until the first reply (the first load decides the no-data tip).
    std::optional<QList<TopicClass>> m_loaded;
    QList<TopicClass> m_dataList;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::SearchBar> m_searchBar;
    QTimer m_searchTimer;
    bool m_picked = false;
};
