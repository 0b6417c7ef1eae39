/*
 * Shows a long list with cell widgets only for the rows in sight, and asks a data source and a
 * delegate for the rest. A load turns their answers into m_sections, the stacked offsets of
 * headers, rows and footers. When the offset moves, layoutVisible() finds the rows in sight by
 * binary search, parks cells that left, fetches new ones and places the section views. With an
 * estimated row height, rows start from a guess and are measured near sight, while the offset
 * shifts to keep the picture still. Callbacks may reload or delete the table, hence m_inLayout and
 * the QPointer guards.
 */
#include "TableView.h"

#include "Animation.h"
#include "Button.h"
#include "Label.h"

#include <QDebug>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {
const QColor kPlainBackground(Qt::white);
const QColor kGroupedBackground(0xef, 0xef, 0xf4);
const QColor kPlainHeaderColor(0xf7, 0xf7, 0xf7);
const QColor kGroupedTitleColor(0x6d, 0x6d, 0x72);
// Cells out of sight without a reuse identifier are kept (the app may hold
// them and hand them out again) up to this many; older ones are deleted.
constexpr int kMaxUnidentified = 200;
// With estimated heights, an animated scroll to a row measures the rows it
// passes when they are at most this many screens; a longer one jumps.
constexpr qreal kLongestGlideScreens = 20;
} // namespace

// A negative answer means no opinion: askRowHeight() and computeGeometry() then fall back to the
// table's own heights. An answer of 0 is taken as it is.
qreal TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return TableView::automaticDimension;
}

qreal TableViewDelegate::tableViewHeightForHeaderInSection(TableView *, int)
{
    return TableView::automaticDimension;
}

qreal TableViewDelegate::tableViewHeightForFooterInSection(TableView *, int)
{
    return TableView::automaticDimension;
}

TableView::TableView(TableViewStyle style, QWidget *parent) : ScrollView(parent), m_style(style)
{
    setBackgroundColor(style == TableViewStyle::Grouped ? kGroupedBackground : kPlainBackground);
    setAlwaysBounceVertical(true);
}

TableView::TableView(const QRectF &frame, TableViewStyle style, QWidget *parent) : TableView(style, parent)
{
    setFrame(frame);
}

TableView::~TableView()
{
    // Nothing may call back into a data source that is going away with us.
    m_dataSource = nullptr;
    m_tableDelegate = nullptr;
    ScrollView::setDelegate(nullptr);
}

// Old cells and geometry stay until the next load, which comes from whichever is first:
// showEvent(), layoutSubviews() while visible, or the timer below.
void TableView::setDataSource(TableViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    m_loaded = false;
    // Loads on first show or layout, or on the next turn, as the phone does.
    if (!m_reloadQueued) {
        m_reloadQueued = true;
        // With the table as context, the timer does not fire once the table is deleted.
        QTimer::singleShot(0, this, [this] {
            m_reloadQueued = false;
            if (!m_loaded && m_dataSource)
                reloadData();
        });
    }
}

// ScrollView keeps its own pointer to the same object, so both are set together here and both are
// cleared in the destructor.
void TableView::setDelegate(TableViewDelegate *delegate)
{
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

// Updates the cells in sight; others take the current style from placeCell() when they come into
// sight.
void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    m_separatorStyle = style;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        applySeparator(it.value(), it.key());
}

void TableView::setSeparatorColor(const QColor &color)
{
    m_separatorColor = color;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        applySeparator(it.value(), it.key());
}

void TableView::setSeparatorInset(const EdgeInsets &inset)
{
    m_separatorInset = inset;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        applySeparator(it.value(), it.key());
}

// Takes ownership: the former view is deleted and the new one becomes a child. Null removes the
// header. Passing the same view again still lays out, which takes in a changed height.
void TableView::setTableHeaderView(QWidget *view)
{
    if (view != m_tableHeaderView) {
        delete m_tableHeaderView;
        m_tableHeaderView = view;
        if (view) {
            view->setParent(this);
            view->show();
        }
    }
    if (m_loaded) {
        computeGeometry(true);
        placeTableHeaderFooter();
        layoutVisible();
    }
}

void TableView::setTableFooterView(QWidget *view)
{
    if (view != m_tableFooterView) {
        delete m_tableFooterView;
        m_tableFooterView = view;
        if (view) {
            view->setParent(this);
            view->show();
        }
    }
    if (m_loaded) {
        computeGeometry(true);
        placeTableHeaderFooter();
        layoutVisible();
    }
}

int TableView::numberOfRowsInSection(int section) const
{
    return section >= 0 && section < m_sections.size() ? m_sections.at(section).rows() : 0;
}

namespace {
// Rows that got fewer never leave the table at rest past their end: they
// would sit out of sight above a blank page, read as an empty list. A drag
// or glide under way settles by itself.
void keepOffsetInsideContent(TableView *table)
{
    if (table->isTracking() || table->isDragging() || table->isDecelerating())
        return;
    const QPointF offset = table->contentOffset();
    // Should the maximum come out below the minimum, the larger one is the end: -64 and -200 give
    // -64, the rest position at the top.
    const qreal end = std::max(table->maximumContentOffset().y(), table->minimumContentOffset().y());
    if (offset.y() > end)
        table->setContentOffsetAnimated(QPointF(offset.x(), end), false);
}

qreal heightOf(const QWidget *widget)
{
    if (!widget)
        return 0;
    if (auto *view = qobject_cast<const View *>(widget))
        return view->frame().height();
    return widget->height();
}

void placeWidget(QWidget *widget, const QRectF &frame)
{
    if (auto *view = qobject_cast<View *>(widget))
        view->setFrame(frame);
    else
        widget->setGeometry(frame.toRect());
}
} // namespace

// Asks for the counts and heights of all sections and rebuilds their offsets. keepHeights carries
// over rows already measured, but only with an estimate; otherwise each row is asked again.
// Negative counts are taken as 0.
void TableView::computeGeometry(bool keepHeights)
{
    // While the questions below are asked, m_sections holds only the sections finished so far, and
    // the table's own queries answer from those.
    const QVector<Section> previous = std::exchange(m_sections, {});
    if (!keepHeights)
        m_measuredRows = 0;
    m_headerViewHeight = heightOf(m_tableHeaderView);
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfSectionsInTableView(this)) : 0;
    const bool grouped = m_style == TableViewStyle::Grouped;
    const bool estimating = m_estimatedRowHeight > 0;
    m_sections.reserve(count);
    for (int s = 0; s < count; ++s) {
        Section section;
        const int rows = std::max(0, m_dataSource->tableViewNumberOfRowsInSection(this, s));

        // Three sources in order: the delegate, the table's setting, then a default. Only a
        // negative value passes on to the next, so 0 gives no header.
        qreal header
            = m_tableDelegate ? m_tableDelegate->tableViewHeightForHeaderInSection(this, s) : automaticDimension;
        if (header < 0)
            header = m_sectionHeaderHeight;
        if (header < 0) {
            const bool titled = !m_dataSource->tableViewTitleForHeaderInSection(this, s).isEmpty();
            header = grouped ? (titled ? 38 : (s == 0 ? 35 : 17.5)) : (titled ? 22 : 0);
        }
        qreal footer
            = m_tableDelegate ? m_tableDelegate->tableViewHeightForFooterInSection(this, s) : automaticDimension;
        if (footer < 0)
            footer = m_sectionFooterHeight;
        if (footer < 0) {
            const bool titled = !m_dataSource->tableViewTitleForFooterInSection(this, s).isEmpty();
            footer = grouped ? (titled ? 30 : 17.5) : (titled ? 22 : 0);
        }
        section.headerHeight = header;
        section.footerHeight = footer;

        // Old offsets fit only a section with the same number of rows, matched by position. One
        // that went from 10 rows to 11 starts again from the estimate.
        if (keepHeights && estimating && s < previous.size() && previous.at(s).rows() == rows
            && previous.at(s).measured.size() == rows) {
            section.rowTops = previous.at(s).rowTops;
            section.measured = previous.at(s).measured;
        } else {
            // One entry more than there are rows: entry r is the top of row r below the header,
            // and the last is the height of all rows. Heights 44 and 60 give 0, 44, 104.
            section.rowTops.resize(rows + 1);
            section.rowTops[0] = 0;
            if (estimating)
                section.measured.fill(false, rows);
            qreal rowY = 0;
            for (int r = 0; r < rows; ++r) {
                // An estimate asks nothing: the row is measured when it nears sight.
                rowY += estimating ? m_estimatedRowHeight : askRowHeight(IndexPath{s, r});
                section.rowTops[r + 1] = rowY;
            }
        }
        m_sections.append(section);
    }
    stackSections(0);
    // Must follow stackSections(), which sets the content size that the end depends on.
    keepOffsetInsideContent(this);
}

// Stacks the sections from the given index on, each starting where the one above ends; those
// before it must already be right. The content then ends below the footer view.
void TableView::stackSections(int from)
{
    qreal y = m_headerViewHeight;
    if (from > 0 && from <= m_sections.size())
        y = m_sections.at(from - 1).bottom();
    for (int s = std::max(0, from); s < m_sections.size(); ++s) {
        m_sections[s].top = y;
        y = m_sections.at(s).bottom();
    }
    y += heightOf(m_tableFooterView);
    setContentSize(QSizeF(bounds().width(), y));
}

// A negative answer becomes m_rowHeight. The result is never negative, which keeps rowTops in
// ascending order for the binary searches.
qreal TableView::askRowHeight(const IndexPath &indexPath)
{
    ++m_measuredRows;
    const qreal h
        = m_tableDelegate ? m_tableDelegate->tableViewHeightForRowAtIndexPath(this, indexPath) : automaticDimension;
    return std::max<qreal>(0, h < 0 ? m_rowHeight : h);
}

// True also for paths outside the table and, through an empty measured list, without an estimate,
// so measureRows() drops such rows.
bool TableView::isMeasured(const IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_sections.size())
        return true;
    const Section &section = m_sections.at(indexPath.section);
    return section.measured.isEmpty() || indexPath.row < 0 || indexPath.row >= section.rows()
           || section.measured.at(indexPath.row);
}

// Rows showing between two content positions, in table order, without those of no height. The
// sections are reported even if only a header or footer is in range, and stay -1 when none is.
QList<IndexPath> TableView::rowsBetween(qreal top, qreal bottom, int *firstSection, int *lastSection) const
{
    // Binary search in each section's row offsets.
    QList<IndexPath> rows;
    int first = -1;
    int last = -1;
    auto firstIt = std::upper_bound(m_sections.cbegin(), m_sections.cend(), top,
                                    [](qreal y, const Section &s) { return y < s.bottom(); });
    for (auto it = firstIt; it != m_sections.cend() && it->top < bottom; ++it) {
        const int s = int(it - m_sections.cbegin());
        if (first < 0)
            first = s;
        last = s;
        const qreal rowsTop = it->rowsTop();
        const QVector<qreal> &tops = it->rowTops;
        // Finds the first row starting after the position; the one before it covers it. With
        // offsets 0, 44, 88, 132 and position 50 it finds index 2, so row 1. A position inside the
        // header is negative and is held at row 0.
        auto rowIt = std::upper_bound(tops.cbegin(), tops.cend(), top - rowsTop);
        int r = std::max(0, int(rowIt - tops.cbegin()) - 1);
        for (; r < it->rows() && rowsTop + tops[r] < bottom; ++r) {
            if (tops[r + 1] > tops[r] && rowsTop + tops[r + 1] > top)
                rows.append(IndexPath{s, r});
        }
    }
    if (firstSection)
        *firstSection = first;
    if (lastSection)
        *lastSection = last;
    return rows;
}

IndexPath TableView::anchorRow() const
{
    // The first row that starts in sight, measured if one is: rows measured
    // above it then push it, and the offset follows, so nothing in sight
    // jumps. A row taller than the sight anchors itself.
    const qreal top = contentOffset().y();
    const QList<IndexPath> rows = rowsBetween(top, top + bounds().height());
    IndexPath starting;
    for (const IndexPath &path : rows) {
        if (rectForRowAtIndexPath(path).top() < top)
            continue;
        if (isMeasured(path))
            return path;
        if (!starting.isValid())
            starting = path;
    }
    if (starting.isValid())
        return starting;
    return rows.isEmpty() ? IndexPath() : rows.first();
}

// Remembers a row and its distance from the top edge, for restorePlace() after the geometry
// changes: a row top of 420 at offset 400 is kept as 20. Without an estimate the place is empty
// and the offset stays.
TableView::Place TableView::placeInSight() const
{
    if (m_estimatedRowHeight <= 0 || !m_loaded)
        return {};
    const IndexPath row = anchorRow();
    if (!row.isValid())
        return {};
    return {row, rectForRowAtIndexPath(row).top() - contentOffset().y()};
}

// Puts the row back where it was in sight: kept as 20 and now starting at 500, it asks for offset
// 480. A row that no longer exists changes nothing.
void TableView::restorePlace(const Place &place)
{
    if (!place.row.isValid())
        return;
    const QRectF rect = rectForRowAtIndexPath(place.row);
    if (rect.isNull())
        return;
    qreal y = rect.top() - place.inSight;
    // Rows gone from the end leave the table at its new end: an offset past
    // it would read as a pull for the next page.
    if (!isTracking() && !isDragging())
        y = std::min(y, std::max(maximumContentOffset().y(), minimumContentOffset().y()));
    if (y != contentOffset().y())
        shiftContentOffset(QPointF(0, y - contentOffset().y()));
}

// Replaces estimates with real heights and moves the offset to match. True means rows were
// measured and the table still exists, so callers look again; false ends their loops, because
// nothing was left or a callback deleted the table.
bool TableView::measureRows(QList<IndexPath> rows)
{
    rows.removeIf([this](const IndexPath &path) { return isMeasured(path); });
    if (rows.isEmpty())
        return false;
    // The walk below runs through rows and heights side by side, so it needs table order; a
    // duplicate would stall it and leave later rows of the section unmeasured.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    const QPointer<TableView> self(this);
    const qreal y = contentOffset().y();
    const qreal max = maximumContentOffset().y();
    // Half a pixel covers rounding. Content too short to scroll does not count as at its end, or a
    // table resting at its top would be carried down as rows grow.
    const bool atEnd = max > minimumContentOffset().y() && std::abs(y - max) < 0.5;
    const bool beyond = y > max + 0.5;
    const IndexPath anchor = anchorRow();
    const qreal anchorTop = anchor.isValid() ? rectForRowAtIndexPath(anchor).top() : 0;

    // A data source reloading while it answers does so right after.
    const bool wasInLayout = std::exchange(m_inLayout, true);
    QList<qreal> heights;
    heights.reserve(rows.size());
    // All heights are gathered before an offset changes, so the delegate sees one consistent
    // geometry while it answers.
    for (const IndexPath &path : std::as_const(rows)) {
        heights.append(askRowHeight(path));
        if (!self)
            return false;
    }
    m_inLayout = wasInLayout;

    // Each section's offsets once, from its first row measured.
    for (int i = 0; i < rows.size();) {
        Section &section = m_sections[rows.at(i).section];
        const int s = rows.at(i).section;
        qreal shift = 0;
        int r = rows.at(i).row;
        // One walk updates the whole section: shift is the growth so far and is added to each
        // later offset. With offsets 0, 44, 88, 132, new heights 60 and 50 for the first two rows
        // make shift 16, then 22, and the offsets 0, 60, 110, 154.
        for (; r < section.rows(); ++r) {
            if (i < rows.size() && rows.at(i).section == s && rows.at(i).row == r) {
                // rowTops[r] already moved by `shift`, rowTops[r + 1] not yet.
                const qreal old = section.rowTops[r + 1] - section.rowTops[r] + shift;
                shift += heights.at(i) - old;
                section.measured[r] = true;
                ++i;
            }
            section.rowTops[r + 1] += shift;
        }
        while (i < rows.size() && rows.at(i).section == s)
            ++i;
    }
    stackSections(rows.first().section);
    placeTableHeaderFooter();

    // What is in sight stays: the anchor row where it was, or the end where
    // it was in sight when the table was shown to (or past) its end.
    qreal target = y;
    const qreal newMax = maximumContentOffset().y();
    // Past the end is a pull that asks for more: it stays as far past. (An
    // offset a reload left past a shorter end was brought back already.)
    if (atEnd || beyond) {
        // At offset 1040 with the end at 1000, an end that moves to 1100 gives 1140, still 40 past
        // it.
        target = newMax + (y - max);
    } else {
        if (anchor.isValid())
            target += rectForRowAtIndexPath(anchor).top() - anchorTop;
        if (target > newMax)
            target = newMax;
    }
    if (target != y)
        shiftContentOffset(QPointF(0, target - y));
    return !self.isNull();
}

void TableView::measureRowsNearSight()
{
    // Half a screen either side: rows are measured before they show, and
    // each pass may bring more rows near (estimates too tall).
    for (int pass = 0; pass < 16; ++pass) {
        const qreal margin = bounds().height() / 2;
        const qreal top = contentOffset().y();
        // A height of 600 at offset 1000 covers 700 to 1900. The loop normally ends when these
        // rows are all measured; the limit of 16 bounds the work.
        if (!measureRows(rowsBetween(top - margin, top + bounds().height() + margin)))
            return;
    }
}

// Measures a full screen either side of a row that may be far away, so that it can be shown at the
// top, middle or bottom. The rect is read again in each pass because measuring may move it.
void TableView::measureAround(const IndexPath &indexPath)
{
    for (int pass = 0; pass < 16; ++pass) {
        const QRectF rect = rectForRowAtIndexPath(indexPath);
        const qreal span = bounds().height();
        if (rect.isNull() || !measureRows(rowsBetween(rect.top() - span, rect.bottom() + span)))
            return;
    }
}

// Needs stacked sections, since the footer view starts where the last one ends, or right below the
// header view when there are none.
void TableView::placeTableHeaderFooter()
{
    const qreal width = bounds().width();
    if (m_tableHeaderView)
        placeWidget(m_tableHeaderView, QRectF(0, 0, width, m_headerViewHeight));
    if (m_tableFooterView) {
        const qreal top = m_sections.isEmpty() ? m_headerViewHeight : m_sections.last().bottom();
        placeWidget(m_tableFooterView, QRectF(0, top, width, heightOf(m_tableFooterView)));
    }
}

// Asks for everything again. Selection, press and open swipe are dropped because their paths may
// now mean other rows. Cells are queued before layoutVisible() runs, so the data source can take
// them again in the same pass.
void TableView::reloadData()
{
    if (m_inLayout) {
        // Asked from inside a layout pass (a data source reloading while it
        // hands out a cell): do it right after.
        if (!m_reloadQueued) {
            m_reloadQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_reloadQueued = false;
                reloadData();
            });
        }
        return;
    }
    closeSwipe(false);
    m_selected = IndexPath();
    m_pressed = IndexPath();
    // Estimated rows above the sight would otherwise move what is in sight.
    const Place place = placeInSight();
    const auto visible = m_visible.values();
    for (TableViewCell *cell : visible)
        enqueue(cell);
    m_visible.clear();
    retireSectionViews();
    m_loaded = true;
    computeGeometry();
    restorePlace(place);
    placeTableHeaderFooter();
    layoutVisible();
}

// Parks the cells of the given rows, and layoutVisible() fetches them again; other cells stay.
// Before the first load or inside an update group everything is reloaded. Without an estimate the
// heights of all rows are asked again.
void TableView::reloadRowsAtIndexPathsWithRowAnimation(const QList<IndexPath> &indexPaths, TableViewRowAnimation)
{
    if (!m_loaded || m_updateDepth > 0) {
        reloadData();
        return;
    }
    // With an estimate, only these rows are asked again (when near sight).
    const bool estimating = m_estimatedRowHeight > 0;
    const Place place = placeInSight();
    computeGeometry(estimating);
    restorePlace(place);
    for (const IndexPath &path : indexPaths) {
        // The row keeps its old height in rowTops as an estimate until measureRows() asks again.
        // Testing against the size of measured guards the index below.
        if (estimating && path.section >= 0 && path.section < m_sections.size() && path.row >= 0
            && path.row < m_sections.at(path.section).measured.size())
            m_sections[path.section].measured[path.row] = false;
        if (TableViewCell *cell = m_visible.value(path)) {
            m_visible.remove(path);
            enqueue(cell);
        }
    }
    placeTableHeaderFooter();
    layoutVisible();
}

// Asks all heights again, measured ones included, but parks only the cells of the given sections.
// A selection inside them is dropped.
void TableView::reloadSectionsWithRowAnimation(const QList<int> &sections, TableViewRowAnimation)
{
    if (!m_loaded) {
        reloadData();
        return;
    }
    const Place place = placeInSight();
    computeGeometry();
    restorePlace(place);
    const auto keys = m_visible.keys();
    for (const IndexPath &path : keys) {
        if (sections.contains(path.section)) {
            enqueue(m_visible.take(path));
        }
    }
    for (int section : sections) {
        if (QWidget *view = m_headerViews.take(section))
            m_retired.append(view);
        if (QWidget *view = m_footerViews.take(section))
            m_retired.append(view);
    }
    if (sections.contains(m_selected.section))
        m_selected = IndexPath();
    placeTableHeaderFooter();
    layoutVisible();
}

void TableView::deleteRowsAtIndexPathsWithRowAnimation(const QList<IndexPath> &, TableViewRowAnimation)
{
    // The data source already changed; asking it again keeps the table true
    // to it whatever the paths say.
    if (m_updateDepth == 0)
        reloadData();
}

void TableView::insertRowsAtIndexPathsWithRowAnimation(const QList<IndexPath> &, TableViewRowAnimation)
{
    if (m_updateDepth == 0)
        reloadData();
}

// Groups may nest: the depth is counted, and only the outermost endUpdates() reloads.
void TableView::beginUpdates()
{
    ++m_updateDepth;
}

// Several changes in a group cost one reload. A call without a matching beginUpdates() does
// nothing.
void TableView::endUpdates()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0) {
        // Keep the offset, unlike a fresh load's top.
        const IndexPath selected = m_selected;
        // reloadData() clears the selection, so it is saved above and set again below if the path
        // still exists.
        reloadData();
        if (selected.isValid() && selected.section < numberOfSections()
            && selected.row < numberOfRowsInSection(selected.section))
            selectRowAtIndexPathAnimatedScrollPosition(selected, false, TableViewScrollPosition::None);
    }
}

// Hands out a parked cell with this identifier, or null when none waits. The cell leaves the
// queue, so two rows cannot get the same one, and is prepared before the data source fills it.
TableViewCell *TableView::dequeueReusableCellWithIdentifier(const QString &identifier)
{
    if (identifier.isEmpty())
        return nullptr;
    auto it = m_reusable.find(identifier);
    if (it == m_reusable.end())
        return nullptr;
    TableViewCell *cell = it.value();
    m_reusable.erase(it);
    cell->setDetachedFromTree(false);
    cell->prepareForReuse();
    return cell;
}

void TableView::registerCellMakerForReuseIdentifier(std::function<TableViewCell *()> maker, const QString &identifier)
{
    m_makers.insert(identifier, std::move(maker));
}

// Never returns null: a parked cell comes first, then one from the registered maker, then a
// default cell that carries the identifier.
TableViewCell *TableView::dequeueReusableCellWithIdentifierForIndexPath(const QString &identifier, const IndexPath &)
{
    if (TableViewCell *cell = dequeueReusableCellWithIdentifier(identifier))
        return cell;
    const auto maker = m_makers.value(identifier);
    TableViewCell *cell = maker ? maker() : nullptr;
    if (!cell)
        cell = new TableViewCell(TableViewCellStyle::Default, identifier);
    return cell;
}

// Takes a cell out of sight and keeps it, in m_reusable if it has an identifier and otherwise in
// m_unidentified. Both are checked first, so that a cell is not queued twice and later handed to
// two rows.
void TableView::enqueue(TableViewCell *cell)
{
    if (!cell)
        return;
    for (auto it = m_visible.begin(); it != m_visible.end(); ++it) {
        if (it.value() == cell) {
            m_visible.erase(it);
            break;
        }
    }
    // Parked out of sight rather than hidden: hiding and showing again
    // costs more than a scroll frame can spare.
    cell->setFrame(QRectF(QPointF(0, -1.0e6), cell->frame().size()));
    cell->setDetachedFromTree(true);
    cell->setHighlighted(false);
    if (cell->swipeOffset() > 0)
        cell->setSwipeOffset(0);
    if (!cell->reuseIdentifier().isEmpty()) {
        if (!m_reusable.contains(cell->reuseIdentifier(), cell))
            m_reusable.insert(cell->reuseIdentifier(), cell);
        return;
    }
    if (!m_unidentified.contains(cell))
        m_unidentified.append(cell);
    // New cells join at the end, so the front is the oldest. deleteLater() spares a cell still in
    // use further up the call chain.
    while (m_unidentified.size() > kMaxUnidentified)
        m_unidentified.takeFirst()->deleteLater();
}

// Fetches a cell, makes it a child of the table and records it in m_visible. Null means that the
// callback deleted the table.
TableViewCell *TableView::makeCell(const IndexPath &indexPath)
{
    const QPointer<TableView> self(this);
    QPointer<TableViewCell> cell = m_dataSource->tableViewCellForRowAtIndexPath(this, indexPath);
    if (!self)
        return nullptr;
    if (!cell) {
        // The phone would stop the app here; an empty row is kinder.
        qWarning() << "ui::TableView: no cell for row" << indexPath.row << "in section" << indexPath.section;
        cell = new TableViewCell(TableViewCellStyle::Default, QString());
    }
    // A cell the app kept and handed out again may be queued or in sight
    // for another row.
    m_reusable.remove(cell->reuseIdentifier(), cell);
    m_unidentified.removeAll(cell.data());
    for (auto it = m_visible.begin(); it != m_visible.end(); ++it) {
        if (it.value() == cell) {
            m_visible.erase(it);
            break;
        }
    }
    cell->setDetachedFromTree(false);
    if (cell->parentWidget() != this)
        cell->setParent(this);
    // A reused cell passes here many times; without the unique connection one tap on its button
    // would commit the deletion once for each pass.
    connect(cell, &TableViewCell::deleteButtonTapped, this, &TableView::onDeleteButtonTapped, Qt::UniqueConnection);
    m_visible.insert(indexPath, cell);
    return cell;
}

// In a grouped table the first row also gets a line on top and the last a full-width line below; a
// single row gets both.
void TableView::applySeparator(TableViewCell *cell, const IndexPath &indexPath)
{
    TableViewCell::Separator separator;
    if (m_separatorStyle != TableViewCellSeparatorStyle::None) {
        const int rows = numberOfRowsInSection(indexPath.section);
        separator.color = m_separatorColor;
        separator.bottom = true;
        if (m_style == TableViewStyle::Grouped) {
            separator.top = indexPath.row == 0;
            separator.bottomFullWidth = indexPath.row == rows - 1;
        }
    }
    separator.inset = m_separatorInset;
    cell->setSeparator(separator);
}

// Brings a new or old cell in line with the table's state for its path. Selection and swipe are
// written only when they differ, since this runs again for rows that stay in sight while
// scrolling.
void TableView::placeCell(TableViewCell *cell, const IndexPath &indexPath)
{
    const QRectF rect = rectForRowAtIndexPath(indexPath);
    cell->setFrame(QRectF(0, rect.top(), bounds().width(), rect.height()));
    applySeparator(cell, indexPath);
    const bool selected = indexPath == m_selected;
    if (cell->isSelected() != selected)
        cell->setSelected(selected);
    const qreal swipe = indexPath == m_swipe.indexPath ? m_swipe.offset : 0;
    if (cell->swipeOffset() != swipe)
        cell->setSwipeOffset(swipe, m_swipe.title);
}

// Makes the cells match the offset. Offset changes lead here, and measuring changes the offset, so
// a call during a pass returns at once instead of starting a second one inside it.
void TableView::layoutVisible()
{
    if (!m_loaded || m_inLayout)
        return;
    const QPointer<TableView> self(this);
    m_inLayout = true;
    if (m_estimatedRowHeight > 0) {
        // The offset may move while rows are measured: this pass lays out
        // where it ends.
        measureRowsNearSight();
        if (!self)
            return;
    }
    const qreal top = contentOffset().y();
    int firstSection = -1;
    int lastSection = -1;
    const QList<IndexPath> needed = rowsBetween(top, top + bounds().height(), &firstSection, &lastSection);

    // Cells that left are queued first, so the data source can reuse them for the rows coming in.
    // keys() gives a copy, needed because enqueue() changes m_visible.
    const auto shown = m_visible.keys();
    for (const IndexPath &path : shown)
        if (!needed.contains(path))
            enqueue(m_visible.value(path));

    bool added = false;
    for (const IndexPath &path : std::as_const(needed)) {
        TableViewCell *cell = m_visible.value(path);
        const bool fresh = !cell;
        if (fresh) {
            cell = makeCell(path);
            if (!self)
                return;
            if (!cell)
                continue;
            added = true;
        }
        // Cells already in sight are placed too, as their rows may have moved or changed height.
        placeCell(cell, path);
        if (fresh) {
            // The data source has just filled it: lay out the standard parts
            // for their new texts even when the size stayed the same.
            cell->layoutSubviews();
            cell->show();
            // The delegate hears of a row when its cell is fetched, already placed and filled, and
            // not again while it stays in sight.
            if (m_tableDelegate)
                m_tableDelegate->tableViewWillDisplayCellForRowAtIndexPath(this, cell, path);
            if (!self)
                return;
        }
    }
    placeSectionViews(firstSection, lastSection);
    if (added) {
        // Headers stay above the rows scrolling under them.
        for (const auto &view : std::as_const(m_headerViews))
            if (view && view->isVisible())
                view->raise();
    }
    // Views retired by a reload and not handed out again are done with.
    for (const auto &view : std::as_const(m_retired))
        if (view && view->isHidden())
            view->deleteLater();
    m_retired.clear();
    m_inLayout = false;
}

// The delegate's view comes first, then one built from the data source's title, and null when
// there is neither. The caller caches the view, so it is kept until a reload.
QWidget *TableView::makeSectionView(int section, bool header)
{
    QWidget *view = nullptr;
    if (m_tableDelegate)
        view = header ? m_tableDelegate->tableViewViewForHeaderInSection(this, section)
                      : m_tableDelegate->tableViewViewForFooterInSection(this, section);
    if (!view && m_dataSource) {
        const QString title = header ? m_dataSource->tableViewTitleForHeaderInSection(this, section)
                                     : m_dataSource->tableViewTitleForFooterInSection(this, section);
        if (!title.isEmpty()) {
            auto *holder = new View();
            auto *label = new Label(holder);
            label->setText(title);
            label->setTag(1);
            label->setNumberOfLines(0);
            if (m_style == TableViewStyle::Plain) {
                holder->setBackgroundColor(kPlainHeaderColor);
                label->setFont(Font::boldSystemFontOfSize(14));
                label->setTextColor(QColor(0x33, 0x33, 0x33));
            } else {
                label->setFont(Font::systemFontOfSize(header ? 14 : 13));
                label->setTextColor(kGroupedTitleColor);
                label->setVerticalAlignment(header ? VerticalAlignment::Bottom : VerticalAlignment::Top);
            }
            // Marks a view built here. placeSectionViews() sizes the label only in marked views,
            // so a delegate's view that also uses tag 1 is left alone.
            holder->setProperty("ui_titleView", true);
            view = holder;
        }
    }
    if (!view)
        return nullptr;
    // A delegate may return the same view again after a reload; off the retired list, it escapes
    // the deletion that ends layoutVisible().
    m_retired.removeAll(view);
    if (view->parentWidget() != this)
        view->setParent(this);
    return view;
}

// Handles headers, then footers: hides cached views outside the given sections and places the
// others. When no section is in sight both bounds are -1, so all cached views are hidden and the
// placing loop does not run.
void TableView::placeSectionViews(int first, int last)
{
    const qreal width = bounds().width();
    const qreal pinned = contentOffset().y() + contentInset().top;
    for (int pass = 0; pass < 2; ++pass) {
        const bool header = pass == 0;
        QMap<int, QPointer<QWidget>> &cache = header ? m_headerViews : m_footerViews;
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it.value() && (it.key() < first || it.key() > last))
                it.value()->hide();
        for (int s = first; s >= 0 && s <= last; ++s) {
            const Section &section = m_sections.at(s);
            const qreal height = header ? section.headerHeight : section.footerHeight;
            if (height <= 0)
                continue;
            QPointer<QWidget> &view = cache[s];
            if (!view) {
                view = makeSectionView(s, header);
                if (!view) {
                    // The lookup above added an empty entry, which is taken out again. view refers
                    // to that entry and must not be used after this.
                    cache.remove(s);
                    continue;
                }
                view->raise();
            }
            qreal y = header ? section.top : section.rowsTop() + section.rowTops.last();
            // For a plain section from 100 to 400 with a header of 22 and no footer, an edge at
            // 250 puts the header at 250, while one at 390 holds it at 378, so it slides out with
            // the section. The inner max keeps the bounds in the order std::clamp requires.
            if (m_style == TableViewStyle::Plain) {
                // Plain headers hold at the top until their section's end pushes them out.
                if (header)
                    y = std::clamp(pinned, section.top,
                                   std::max(section.top, section.bottom() - section.footerHeight - height));
            }
            placeWidget(view, QRectF(0, y, width, height));
            if (view->property("ui_titleView").toBool()) {
                if (auto *label = qobject_cast<View *>(view)->viewWithTag(1))
                    label->setFrame(QRectF(15, m_style == TableViewStyle::Plain ? 0 : 6, width - 30,
                                           height - (m_style == TableViewStyle::Plain ? 0 : 12)));
            }
            view->show();
        }
    }
}

// Hides the views and sets them aside instead of deleting them, so that a delegate may return the
// same ones during the next layout.
void TableView::retireSectionViews()
{
    for (const auto &view : std::as_const(m_headerViews))
        if (view) {
            view->hide();
            m_retired.append(view);
        }
    for (const auto &view : std::as_const(m_footerViews))
        if (view) {
            view->hide();
            m_retired.append(view);
        }
    m_headerViews.clear();
    m_footerViews.clear();
}

// Null for a row out of sight, as only rows in sight have an entry.
TableViewCell *TableView::cellForRowAtIndexPath(const IndexPath &indexPath) const
{
    return m_visible.value(indexPath);
}

IndexPath TableView::indexPathForCell(const QWidget *cell) const
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        if (it.value() == cell)
            return it.key();
    return IndexPath();
}

QList<TableViewCell *> TableView::visibleCells() const
{
    QList<TableViewCell *> cells;
    const auto paths = indexPathsForVisibleRows();
    for (const IndexPath &path : paths)
        cells.append(m_visible.value(path));
    return cells;
}

// Sorted here, so that visibleCells() also runs from top to bottom.
QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    QList<IndexPath> paths = m_visible.keys();
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Content coordinates. A null rect means there is no such row, and callers test paths this way.
// With an estimate the rect can still move when rows above are measured.
QRectF TableView::rectForRowAtIndexPath(const IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_sections.size())
        return QRectF();
    const Section &section = m_sections.at(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= section.rows())
        return QRectF();
    const qreal top = section.rowsTop() + section.rowTops[indexPath.row];
    return QRectF(0, top, bounds().width(), section.rowTops[indexPath.row + 1] - section.rowTops[indexPath.row]);
}

QRectF TableView::rectForSection(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return QRectF();
    const Section &s = m_sections.at(section);
    return QRectF(0, s.top, bounds().width(), s.bottom() - s.top);
}

QRectF TableView::rectForHeaderInSection(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return QRectF();
    const Section &s = m_sections.at(section);
    return QRectF(0, s.top, bounds().width(), s.headerHeight);
}

QRectF TableView::rectForFooterInSection(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return QRectF();
    const Section &s = m_sections.at(section);
    return QRectF(0, s.bottom() - s.footerHeight, bounds().width(), s.footerHeight);
}

// Takes content coordinates; headers, footers and the space below the sections give an invalid
// path. A shared edge belongs to the lower row: with offsets 0, 44, 88, a y of 44 gives row 1.
IndexPath TableView::indexPathForRowAtPoint(const QPointF &point) const
{
    auto it = std::upper_bound(m_sections.cbegin(), m_sections.cend(), point.y(),
                               [](qreal y, const Section &s) { return y < s.bottom(); });
    if (it == m_sections.cend() || point.y() < it->rowsTop())
        return IndexPath();
    const qreal y = point.y() - it->rowsTop();
    const QVector<qreal> &tops = it->rowTops;
    if (y >= tops.last())
        return IndexPath();
    const int row = int(std::upper_bound(tops.cbegin(), tops.cend(), y) - tops.cbegin()) - 1;
    if (row < 0 || row >= it->rows())
        return IndexPath();
    return IndexPath{int(it - m_sections.cbegin()), row};
}

QWidget *TableView::headerViewForSection(int section) const
{
    return m_headerViews.value(section).data();
}

QWidget *TableView::footerViewForSection(int section) const
{
    return m_footerViews.value(section).data();
}

// Selects from code: unlike selectFromTap(), it does not tell the delegate. A path outside the
// table clears the selection. Cells out of sight get their state from placeCell() when they
// return.
void TableView::selectRowAtIndexPathAnimatedScrollPosition(const IndexPath &indexPath, bool animated,
                                                           TableViewScrollPosition position)
{
    if (m_selected.isValid() && m_selected != indexPath)
        if (TableViewCell *cell = m_visible.value(m_selected))
            cell->setSelected(false);
    m_selected = rectForRowAtIndexPath(indexPath).isNull() ? IndexPath() : indexPath;
    if (TableViewCell *cell = m_visible.value(m_selected))
        cell->setSelected(true);
    if (m_selected.isValid() && position != TableViewScrollPosition::None)
        scrollToRowAtIndexPathAtScrollPositionAnimated(m_selected, position, animated);
}

void TableView::deselectRowAtIndexPathAnimated(const IndexPath &indexPath, bool animated)
{
    if (indexPath != m_selected)
        return;
    m_selected = IndexPath();
    if (TableViewCell *cell = m_visible.value(indexPath))
        cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPathAtScrollPositionAnimated(const IndexPath &indexPath,
                                                               TableViewScrollPosition position, bool animated)
{
    if (m_estimatedRowHeight > 0 && m_loaded) {
        // The rows the scroll will show are measured first, so it lands
        // where it aims; a glide also measures the rows it passes, which a
        // long jump does not wait for.
        const QPointer<TableView> self(this);
        measureAround(indexPath);
        if (!self)
            return;
        // The stretch from the present sight to the target row, in either direction. At a height
        // of 600 the limit is 12000: a shorter glide measures all of it first.
        const QRectF target = rectForRowAtIndexPath(indexPath);
        const qreal top = contentOffset().y();
        const qreal from = std::min(top, target.top());
        const qreal to = std::max(top + bounds().height(), target.bottom());
        if (animated && to - from < kLongestGlideScreens * bounds().height())
            measureRows(rowsBetween(from, to));
        else
            animated = false;
        if (!self)
            return;
    }
    const QRectF rect = rectForRowAtIndexPath(indexPath);
    if (rect.isNull())
        return;
    const EdgeInsets inset = contentInset();
    const qreal height = bounds().height();
    qreal y = contentOffset().y();
    switch (position) {
    case TableViewScrollPosition::Top:
        y = rect.top() - inset.top;
        break;
    case TableViewScrollPosition::Middle:
        // Centres the row in the part the insets leave free. With a height of 600, a top inset of
        // 64 and a row centre of 1000: 1000 - 268 - 64 = 668, and the free part runs from 732 to
        // 1268.
        y = rect.center().y() - (height - inset.top - inset.bottom) / 2 - inset.top;
        break;
    case TableViewScrollPosition::Bottom:
        y = rect.bottom() - height + inset.bottom;
        break;
    // The smallest move that shows the row; one already in full view leaves the offset alone. The
    // top edge is tested first.
    case TableViewScrollPosition::None:
        if (rect.top() < y + inset.top)
            y = rect.top() - inset.top;
        else if (rect.bottom() > y + height - inset.bottom)
            y = rect.bottom() - height + inset.bottom;
        break;
    }
    y = std::clamp(y, minimumContentOffset().y(), maximumContentOffset().y());
    setContentOffsetAnimated(QPointF(contentOffset().x(), y), animated);
}

// Loads a visible table that has not been loaded yet. Later calls renew the content width and keep
// the height, since the stacked offsets do not change here.
void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (!m_loaded) {
        if (m_dataSource && isVisible())
            reloadData();
        return;
    }
    setContentSize(QSizeF(bounds().width(), contentSize().height()));
    placeTableHeaderFooter();
    layoutVisible();
}

void TableView::showEvent(QShowEvent *event)
{
    ScrollView::showEvent(event);
    if (!m_loaded && m_dataSource)
        reloadData();
}

void TableView::contentOffsetChanged()
{
    layoutVisible();
}

QString TableView::deleteTitleFor(const IndexPath &indexPath)
{
    QString title;
    if (m_tableDelegate)
        title = m_tableDelegate->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(this, indexPath);
    return title.isEmpty() ? m_deleteTitle : title;
}

// The text width is rounded up before the margin is added: 50.3 gives 81.
qreal TableView::deleteButtonWidth(const QString &title) const
{
    return std::ceil(Font::systemFontOfSize(17).widthOfText(title)) + 30;
}

// Decides whether a drag works a row's delete button. A new swipe needs a leftward drag on a row
// that the data source lets be edited; a delegate, if set, must also answer Delete. With a row
// open, a drag on it continues from its offset, and one elsewhere only closes it.
bool TableView::beginSwipe(const QPointF &position, qreal dx)
{
    const IndexPath path = indexPathForRowAtPoint(position + contentOffset());
    if (m_swipe.indexPath.isValid()) {
        if (path == m_swipe.indexPath) {
            m_swipe.startOffset = m_swipe.offset;
            return true;
        }
        closeSwipe();
        return false;
    }
    if (dx >= 0 || !path.isValid() || !m_dataSource || !m_dataSource->respondsToCommitEditingStyle()
        || !m_dataSource->tableViewCanEditRowAtIndexPath(this, path))
        return false;
    if (m_tableDelegate
        && m_tableDelegate->tableViewEditingStyleForRowAtIndexPath(this, path) != TableViewCellEditingStyle::Delete)
        return false;
    // The press that began this drag must not end as a tap: with m_pressed cleared,
    // mouseReleaseEvent() selects nothing.
    if (TableViewCell *pressed = m_visible.value(m_pressed))
        pressed->setHighlighted(false);
    m_pressed = IndexPath();
    m_swipe.indexPath = path;
    m_swipe.offset = 0;
    m_swipe.startOffset = 0;
    m_swipe.title = deleteTitleFor(path);
    m_swipe.buttonWidth = deleteButtonWidth(m_swipe.title);
    return true;
}

void TableView::swipeMoved(qreal dx)
{
    if (!m_swipe.indexPath.isValid())
        return;
    // dx is negative to the left, so it is subtracted: from closed, -60 gives 60. The row may be
    // pulled half a button too far, so a width of 80 stops at 120.
    setSwipeOffset(std::clamp(m_swipe.startOffset - dx, 0.0, m_swipe.buttonWidth * 1.5), false);
}

// Stays open only past half the button's width: with a width of 80, 41 opens and 40 closes.
void TableView::swipeEnded()
{
    if (!m_swipe.indexPath.isValid())
        return;
    if (m_swipe.offset > m_swipe.buttonWidth / 2)
        setSwipeOffset(m_swipe.buttonWidth, true);
    else
        closeSwipe(true);
}

// The offset is stored in m_swipe as well, so placeCell() can give it to a cell fetched later for
// the row.
void TableView::setSwipeOffset(qreal offset, bool)
{
    m_swipe.offset = offset;
    if (TableViewCell *cell = m_visible.value(m_swipe.indexPath))
        cell->setSwipeOffset(offset, m_swipe.title);
}

void TableView::closeSwipe(bool animated)
{
    if (!m_swipe.indexPath.isValid())
        return;
    // Comes before the reset, because the cell is found through m_swipe.indexPath.
    setSwipeOffset(0, animated);
    m_swipe = Swipe();
}

// The path is looked up and the swipe closed before the commit, which may change the rows and with
// them what a path means.
void TableView::onDeleteButtonTapped(TableViewCell *cell)
{
    const IndexPath path = indexPathForCell(cell);
    closeSwipe(false);
    if (path.isValid() && m_dataSource)
        m_dataSource->tableViewCommitEditingStyleForRowAtIndexPath(this, TableViewCellEditingStyle::Delete, path);
}

// A press on no row is ignored, so Qt offers it to the parent. On a row it is only remembered and
// highlighted; selection waits for the release.
void TableView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (m_swipe.indexPath.isValid()) {
        // A tap anywhere closes the delete button and does nothing else.
        closeSwipe(true);
        m_pressed = IndexPath();
        event->accept();
        return;
    }
    const IndexPath path = indexPathForRowAtPoint(event->position() + contentOffset());
    if (!path.isValid()) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = IndexPath();
    // The press is already accepted, so one that stopped a moving table is used up here without
    // selecting a row.
    if (pressStoppedScrolling() || !m_allowsSelection)
        return;
    if (m_tableDelegate && !m_tableDelegate->tableViewShouldHighlightRowAtIndexPath(this, path))
        return;
    m_pressed = path;
    if (TableViewCell *cell = m_visible.value(path))
        cell->setHighlighted(true);
}

// A tap counts only if the release falls inside the row that was pressed. m_pressed is cleared
// before selectFromTap(), whose callbacks may reload or delete the table.
void TableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed.isValid()) {
        event->ignore();
        return;
    }
    const IndexPath path = m_pressed;
    m_pressed = IndexPath();
    if (TableViewCell *cell = m_visible.value(path))
        cell->setHighlighted(false);
    if (rectForRowAtIndexPath(path).contains(event->position() + contentOffset()) && !pressStoppedScrolling())
        selectFromTap(path);
}

// The delegate may name another row, or refuse with an invalid path. The old row is deselected and
// reported before the new one is selected and reported. Tapping the selected row again skips the
// first half but still reports the selection.
void TableView::selectFromTap(const IndexPath &indexPath)
{
    const QPointer<TableView> self(this);
    IndexPath target = indexPath;
    if (m_tableDelegate)
        target = m_tableDelegate->tableViewWillSelectRowAtIndexPath(this, indexPath);
    if (!self || !target.isValid() || rectForRowAtIndexPath(target).isNull())
        return;
    if (m_selected.isValid() && m_selected != target) {
        const IndexPath previous = m_selected;
        // Cleared before the delegate is told, so during that call the table has no selection.
        m_selected = IndexPath();
        if (TableViewCell *cell = m_visible.value(previous))
            cell->setSelected(false);
        if (m_tableDelegate)
            m_tableDelegate->tableViewDidDeselectRowAtIndexPath(this, previous);
        if (!self)
            return;
    }
    m_selected = target;
    if (TableViewCell *cell = m_visible.value(target))
        cell->setSelected(true);
    if (m_tableDelegate)
        m_tableDelegate->tableViewDidSelectRowAtIndexPath(this, target);
}

} // namespace ui
