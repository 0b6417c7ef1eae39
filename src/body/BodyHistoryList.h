// The paged list of a body history (weights or girths): the app's paged
// list with the history's pinned column header, its row heights (the last
// row keeps a second top margin) and the band each row is drawn on.
#pragma once

#include "app/screens/PagedList.h"

#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <functional>

namespace bodyhistory {

constexpr qreal kCellMarginTop = 10;
constexpr qreal kCellHeight = 44;
constexpr qreal kHeaderHeight = 44;
// The white strip of the column captions inside the header.
constexpr qreal kHeaderStripHeight = 40;
// The tag of a row's white band.
constexpr int kBandTag = 10;

// Height of a row: the band and its top margin; the last row one margin more.
qreal rowHeight(bool last);
// One device pixel: half a point on screens of scale 2 and more.
qreal hairline();
// The header: a white strip with one caption per column of the given
// widths, bold when asked, and the patterned strip "icon_quxian" below it.
ui::View *headerView(const QStringList &captions, const QList<qreal> &columnX, qreal columnWidth, qreal fontSize,
                     bool bold);
// The row's cell, dequeued or made, tagged with its row; returns its band
// (white, 44 points high, with hairlines top and bottom tagged topLineTag
// and topLineTag + 1).
ui::View *bandOfCell(ui::TableView *table, const ui::IndexPath &indexPath, int topLineTag, ui::TableViewCell **cellOut);

} // namespace bodyhistory

// The paged list with the history's header.
template <class T> class BodyHistoryList : public PagedList<T>
{
public:
    using HeaderMaker = std::function<ui::View *()>;

    BodyHistoryList(RootViewController *screen, typename PagedList<T>::PageLoader loader,
                    typename PagedList<T>::CellMaker cellMaker, HeaderMaker header)
        : PagedList<T>(screen, std::move(loader), std::move(cellMaker)), m_header(std::move(header))
    {
        this->setRowHeight([this](const T &, const ui::IndexPath &indexPath) {
            return bodyhistory::rowHeight(indexPath.row == this->dataList().size() - 1);
        });
    }

    qreal tableViewHeightForHeaderInSection(ui::TableView *, int) override { return bodyhistory::kHeaderHeight; }
    QWidget *tableViewViewForHeaderInSection(ui::TableView *, int) override { return m_header(); }

private:
    HeaderMaker m_header;
};
