// A short menu of the body records: white rows with a round icon, a title
// and an arrow, separated by 15-point gaps that end in a hairline. The
// weight menu, the girth menu and the curves hub are built on it; each
// names its rows and what a tap on one opens.
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>

class BodyMenuViewController : public RootViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate
{
    Q_OBJECT
public:
    // One row: a gap when the title is empty.
    struct Row
    {
        QString title;
        QString image;
        bool isSpacer() const { return title.isEmpty(); }
    };
    static constexpr qreal kSectionHeight = 15;
    static constexpr qreal kCellHeight = 44;
    static constexpr qreal kCellPaddingLeft = 12;
    // Tags of a row's views.
    enum Tag { BandTag = 10, ImageTag = 11, TitleTag = 12, ArrowTag = 13, LineTag = 14 };

    explicit BodyMenuViewController(QObject *parent = nullptr);
    ~BodyMenuViewController() override;

    void viewDidLoad() override;

    ui::TableView *tableView() const { return m_tableView; }
    const QList<Row> &dataList() const { return m_dataList; }
    // The row whose title is `title`, or -1.
    int rowWithTitle(const QString &title) const;

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    bool tableViewShouldHighlightRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    // The rows, gaps included, in order.
    virtual QList<Row> createDataList() const = 0;
    // A tap on the item row with this title.
    virtual void openRowWithTitle(const QString &title) = 0;
    // A white text item on the right of the bar ("记录体重") running `action`.
    void installRightItem(const QString &title, std::function<void()> action);

private:
    void drawSpacer(ui::TableViewCell *cell, int row);
    void drawItem(ui::TableViewCell *cell, const Row &row);

    QPointer<ui::TableView> m_tableView;
    QList<Row> m_dataList;
};
