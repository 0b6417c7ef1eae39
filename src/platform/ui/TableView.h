// A table: rows in sections, plain (headers stay at the top while their
// section scrolls) or grouped. Only the rows in sight have cells; cells
// leaving sight go to a reuse queue by identifier. With an estimated row
// height, a row's height too is asked only when the row comes near sight. Selection by tap,
// animated deselection, separators, header and footer views per section and
// for the whole table, swipe-to-delete, and the scroll view's delegate
// calls (a table is a scroll view).
#pragma once

#include "ScrollView.h"
#include "TableViewCell.h"

#include <QHash>
#include <QMap>
#include <QVector>
#include <functional>

namespace ui {

class Label;
class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView *) { return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView *tableView, int section) = 0;
    // The cell for a row: usually a dequeued one filled again, else a new one.
    virtual TableViewCell *tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) = 0;
    virtual QString tableViewTitleForHeaderInSection(TableView *, int) { return QString(); }
    virtual QString tableViewTitleForFooterInSection(TableView *, int) { return QString(); }
    virtual bool tableViewCanEditRowAtIndexPath(TableView *, const IndexPath &) { return true; }
    // Swipe-to-delete is offered only when the data source answers this.
    virtual bool respondsToCommitEditingStyle() const { return false; }
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(TableView *, TableViewCellEditingStyle, const IndexPath &)
    { }
};

class TableViewDelegate : public ScrollViewDelegate
{
public:
    // Heights: TableView::automaticDimension (the default answer) uses the
    // table's own rowHeight, sectionHeaderHeight and sectionFooterHeight.
    virtual qreal tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &);
    virtual qreal tableViewHeightForHeaderInSection(TableView *, int);
    virtual qreal tableViewHeightForFooterInSection(TableView *, int);
    // Views handed over become the table's; it deletes those it stops using.
    virtual QWidget *tableViewViewForHeaderInSection(TableView *, int) { return nullptr; }
    virtual QWidget *tableViewViewForFooterInSection(TableView *, int) { return nullptr; }
    virtual void tableViewWillDisplayCellForRowAtIndexPath(TableView *, TableViewCell *, const IndexPath &) { }
    virtual bool tableViewShouldHighlightRowAtIndexPath(TableView *, const IndexPath &) { return true; }
    // The row to select instead (an invalid path selects nothing).
    virtual IndexPath tableViewWillSelectRowAtIndexPath(TableView *, const IndexPath &indexPath) { return indexPath; }
    virtual void tableViewDidSelectRowAtIndexPath(TableView *, const IndexPath &) { }
    virtual void tableViewDidDeselectRowAtIndexPath(TableView *, const IndexPath &) { }
    virtual TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TableView *, const IndexPath &)
    {
        return TableViewCellEditingStyle::Delete;
    }
    // An empty answer keeps the table's deleteConfirmationTitle ("删除").
    virtual QString tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TableView *, const IndexPath &)
    {
        return QString();
    }
};

class TableView : public ScrollView
{
    Q_OBJECT
public:
    static constexpr qreal automaticDimension = -1;

    explicit TableView(TableViewStyle style = TableViewStyle::Plain, QWidget *parent = nullptr);
    TableView(const QRectF &frame, TableViewStyle style, QWidget *parent = nullptr);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }

    TableViewDataSource *dataSource() const { return m_dataSource; }
    // Not owned.
    void setDataSource(TableViewDataSource *dataSource);
    TableViewDelegate *delegate() const { return m_tableDelegate; }
    // Not owned; also the scroll view's delegate.
    void setDelegate(TableViewDelegate *delegate);

    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height) { m_rowHeight = height; }
    // Above 0: a reload asks no row heights; each row counts as this tall
    // until it comes within half a screen of sight (or is scrolled to), when
    // its height is asked once and kept until the next reload. Rows measured
    // above the sight never move what is in sight, and a table shown to its
    // end stays at its end. For long lists whose heights cost (measured
    // text); 0, the default, asks every height on each reload.
    qreal estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(qreal height) { m_estimatedRowHeight = height; }
    // How many row heights the table asked since the last reload.
    int measuredRowCount() const { return m_measuredRows; }
    qreal sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(qreal height) { m_sectionHeaderHeight = height; }
    qreal sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(qreal height) { m_sectionFooterHeight = height; }

    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor &color);
    EdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets &inset);

    // Above the first section and below the last (owned by the table).
    QWidget *tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(QWidget *view);
    QWidget *tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(QWidget *view);

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    QString deleteConfirmationTitle() const { return m_deleteTitle; }
    void setDeleteConfirmationTitle(const QString &title) { m_deleteTitle = title; }

    // Asks the data source again for everything; clears the selection.
    void reloadData();
    void reloadRowsAtIndexPathsWithRowAnimation(const QList<IndexPath> &indexPaths, TableViewRowAnimation animation);
    void reloadSectionsWithRowAnimation(const QList<int> &sections, TableViewRowAnimation animation);
    // After the data source changed its rows: the table asks again.
    void deleteRowsAtIndexPathsWithRowAnimation(const QList<IndexPath> &indexPaths, TableViewRowAnimation animation);
    void insertRowsAtIndexPathsWithRowAnimation(const QList<IndexPath> &indexPaths, TableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();

    TableViewCell *dequeueReusableCellWithIdentifier(const QString &identifier);
    // With a maker registered for the identifier, never null.
    void registerCellMakerForReuseIdentifier(std::function<TableViewCell *()> maker, const QString &identifier);
    TableViewCell *dequeueReusableCellWithIdentifierForIndexPath(const QString &identifier, const IndexPath &indexPath);

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRowsInSection(int section) const;

    // Cells in sight only (nullptr otherwise).
    TableViewCell *cellForRowAtIndexPath(const IndexPath &indexPath) const;
    IndexPath indexPathForCell(const QWidget *cell) const;
    QList<TableViewCell *> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    // Content coordinates.
    QRectF rectForRowAtIndexPath(const IndexPath &indexPath) const;
    QRectF rectForSection(int section) const;
    QRectF rectForHeaderInSection(int section) const;
    QRectF rectForFooterInSection(int section) const;
    IndexPath indexPathForRowAtPoint(const QPointF &point) const;
    QWidget *headerViewForSection(int section) const;
    QWidget *footerViewForSection(int section) const;

    IndexPath indexPathForSelectedRow() const { return m_selected; }
    // From code: no delegate calls.
    void selectRowAtIndexPathAnimatedScrollPosition(const IndexPath &indexPath, bool animated,
                                                    TableViewScrollPosition position);
    void deselectRowAtIndexPathAnimated(const IndexPath &indexPath, bool animated);
    void scrollToRowAtIndexPathAtScrollPositionAnimated(const IndexPath &indexPath, TableViewScrollPosition position,
                                                        bool animated);

    // The row whose delete button shows after a swipe (invalid: none).
    IndexPath swipedIndexPath() const { return m_swipe.indexPath; }
    void closeSwipe(bool animated = true);

    void layoutSubviews() override;

protected:
    void contentOffsetChanged() override;
    bool beginSwipe(const QPointF &position, qreal dx) override;
    void swipeMoved(qreal dx) override;
    void swipeEnded() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void onDeleteButtonTapped(ui::TableViewCell *cell);

private:
    struct Section
    {
        qreal top = 0; // content y of the header
        qreal headerHeight = 0;
        qreal footerHeight = 0;
        QVector<qreal> rowTops; // rows + 1 entries, relative to the first row
        QVector<bool> measured; // with an estimate: whose height was asked (else empty)
        int rows() const { return int(rowTops.size()) - 1; }
        qreal rowsTop() const { return top + headerHeight; }
        qreal bottom() const { return rowsTop() + rowTops.last() + footerHeight; }
    };

    // Asks the sections and rows again; with an estimate, `keepHeights`
    // keeps the heights measured so far when the rows are the same (only the
    // table's header or footer changed, or some rows are asked again).
    void computeGeometry(bool keepHeights = false);
    void stackSections(int from);
    // The row that holds its place in sight while heights above it are
    // measured, and where it stands in sight.
    struct Place
    {
        IndexPath row;
        qreal inSight = 0;
    };
    Place placeInSight() const;
    void restorePlace(const Place &place);
    QList<IndexPath> rowsBetween(qreal top, qreal bottom, int *firstSection = nullptr,
                                 int *lastSection = nullptr) const;
    qreal askRowHeight(const IndexPath &indexPath);
    bool isMeasured(const IndexPath &indexPath) const;
    // Asks the heights of the rows not measured yet and keeps what is in
    // sight in place; whether any height was asked.
    bool measureRows(QList<IndexPath> rows);
    void measureRowsNearSight();
    void measureAround(const IndexPath &indexPath);
    IndexPath anchorRow() const;
    void layoutVisible();
    void placeCell(TableViewCell *cell, const IndexPath &indexPath);
    void enqueue(TableViewCell *cell);
    TableViewCell *makeCell(const IndexPath &indexPath);
    QWidget *makeSectionView(int section, bool header);
    void placeSectionViews(int first, int last);
    void retireSectionViews();
    void selectFromTap(const IndexPath &indexPath);
    void applySeparator(TableViewCell *cell, const IndexPath &indexPath);
    QString deleteTitleFor(const IndexPath &indexPath);
    qreal deleteButtonWidth(const QString &title) const;
    void setSwipeOffset(qreal offset, bool animated);
    void placeTableHeaderFooter();

    TableViewStyle m_style;
    TableViewDataSource *m_dataSource = nullptr;
    TableViewDelegate *m_tableDelegate = nullptr;
    qreal m_rowHeight = 44;
    qreal m_estimatedRowHeight = 0;
    int m_measuredRows = 0;
    qreal m_sectionHeaderHeight = automaticDimension;
    qreal m_sectionFooterHeight = automaticDimension;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    QColor m_separatorColor = QColor(0xc8, 0xc7, 0xcc);
    EdgeInsets m_separatorInset = EdgeInsets(0, 15, 0, 0);
    QWidget *m_tableHeaderView = nullptr;
    QWidget *m_tableFooterView = nullptr;
    bool m_allowsSelection = true;
    QString m_deleteTitle = QStringLiteral("删除");

    QVector<Section> m_sections;
    qreal m_headerViewHeight = 0;
    bool m_loaded = false;
    bool m_inLayout = false;
    bool m_reloadQueued = false;
    int m_updateDepth = 0;

    QHash<IndexPath, TableViewCell *> m_visible;
    QMultiHash<QString, TableViewCell *> m_reusable;
    QList<TableViewCell *> m_unidentified; // out of sight, no reuse identifier
    QHash<QString, std::function<TableViewCell *()>> m_makers;
    QMap<int, QPointer<QWidget>> m_headerViews;
    QMap<int, QPointer<QWidget>> m_footerViews;
    QList<QPointer<QWidget>> m_retired;

    IndexPath m_selected;
    IndexPath m_pressed;

    struct Swipe
    {
        IndexPath indexPath;
        qreal offset = 0;
        qreal startOffset = 0;
        qreal buttonWidth = 0;
        QString title;
    } m_swipe;
};

} // namespace ui
