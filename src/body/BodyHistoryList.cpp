/*
 * Builds the pieces that the body history lists share: the column header, and the white band on
 * which a row is drawn. bandOfCell() prepares a new or reused cell and returns its band for the
 * caller to fill; rowHeight() leaves room for that band and the margins around it.
 */
#include "body/BodyHistoryList.h"

#include "app/util/Function.h"

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

#include <QPainter>
#include <QPixmap>

namespace bodyhistory {

namespace {

const QString kPatternImage = QStringLiteral("icon_quxian");
const QString kCellIdentifier = QStringLiteral("cellIdentifier");
// Together with the caption strip this fills the header exactly: 40 + 4 = 44.
constexpr qreal kPatternHeight = 4;

// A strip with a picture repeated across it.
class PatternView : public ui::View
{
public:
    PatternView(const QRectF &frame, const ui::Image &pattern, QWidget *parent)
        : ui::View(frame, parent), m_pattern(pattern)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_pattern.isNull())
            return;
        QPainter painter(this);
        QPixmap tile = QPixmap::fromImage(m_pattern.qimage());
        // Makes the tile repeat at its size in points instead of pixels: a picture 16 pixels wide
        // at scale 2 repeats every 8 points.
        tile.setDevicePixelRatio(m_pattern.scale());
        painter.drawTiledPixmap(rect(), tile);
    }

private:
    ui::Image m_pattern;
};

// The line is as wide as the band is at this moment, so the band's frame must be set first.
ui::View *lineInBand(ui::View *band, int tag, qreal y)
{
    const qreal h = hairline();
    ui::View *line = Function::viewFindWithView(band, tag);
    line->setFrame(QRectF(0, y, band->frame().width(), h));
    line->setBackgroundColor(Function::getColorForLine());
    return line;
}

} // namespace

qreal rowHeight(bool last)
{
    // 10 + 44 = 54 for a row, 64 for the last one, whose extra 10 stays empty below the band.
    return kCellHeight + kCellMarginTop + (last ? kCellMarginTop : 0);
}

qreal hairline()
{
    return ui::Screen::mainScreen()->scale() >= 2 ? 0.5 : 1;
}

ui::View *headerView(const QStringList &captions, const QList<qreal> &columnX, qreal columnWidth, qreal fontSize,
                     bool bold)
{
    const qreal width = Function::getScreenWidth();
    auto *header = new ui::View(QRectF(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(Qt::transparent);
    auto *strip = new ui::View(QRectF(0, 0, width, kHeaderStripHeight), header);
    strip->setBackgroundColor(Qt::white);
    // Stops at the shorter list, so a caption without a column position is left out.
    for (int i = 0; i < captions.size() && i < columnX.size(); ++i) {
        auto *caption = new ui::Label(QRectF(columnX.at(i), 0, columnWidth, kHeaderStripHeight), strip);
        caption->setText(captions.at(i));
        caption->setFont(bold ? ui::Font::boldSystemFontOfSize(fontSize) : ui::Font::systemFontOfSize(fontSize));
        caption->setTextColor(Function::getColorForTitle2());
        caption->setTextAlignment(ui::TextAlignment::Center);
        caption->setBackgroundColor(Qt::transparent);
    }
    // No pointer is kept: the header is its parent and deletes it.
    new PatternView(QRectF(0, kHeaderStripHeight, width, kPatternHeight), ui::Image::named(kPatternImage), header);
    return header;
}

ui::View *bandOfCell(ui::TableView *table, const ui::IndexPath &indexPath, int topLineTag, ui::TableViewCell **cellOut)
{
    ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, kCellIdentifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setTag(indexPath.row);
    // The lookup goes by tag and the result is used unchecked, for a cell just made as well as a
    // reused one. Views a caller adds to the band need tags other than topLineTag and topLineTag +
    // 1.
    ui::View *band = Function::viewFindWithView(cell->contentView(), kBandTag);
    band->setFrame(QRectF(0, kCellMarginTop, Function::getScreenWidth(), kCellHeight));
    band->setBackgroundColor(Qt::white);
    lineInBand(band, topLineTag, 0);
    // Lies inside the band, against its lower edge: at scale 2 it starts at 43.5 and ends at 44.
    lineInBand(band, topLineTag + 1, kCellHeight - hairline());
    *cellOut = cell;
    return band;
}

} // namespace bodyhistory
