// Scrolls a table of 1000 rows (mixed heights, two labels and a picture per
// row) from top to bottom offscreen and times each frame: the new offset's
// layout (cells reused and refilled) plus painting the visible rows into an
// image. Prints the median and the worst frame, on the wall and in CPU; the
// target is every frame under 8.3 ms (120 frames a second).
#include "BenchSupport.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int kRows = 1000;
constexpr int kTitleTag = 1;
constexpr int kDetailTag = 2;
constexpr int kPictureTag = 3;

struct Feed : ui::TableViewDataSource,
              ui::TableViewDelegate
{
    ui::Image picture;

    qreal height(int row) const { return row % 5 == 0 ? 120 : row % 3 == 0 ? 88 : 60; }

    int tableViewNumberOfRowsInSection(ui::TableView *, int) override { return kRows; }
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &path) override
    {
        return height(path.row);
    }
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier("feed");
        if (!cell) {
            cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, "feed");
            auto *image = new ui::ImageView(QRectF(10, 10, 40, 40), cell->contentView());
            image->setTag(kPictureTag);
            image->setContentMode(ui::ContentMode::ScaleAspectFill);
            image->setCornerRadius(20);
            image->setClipsToBounds(true);
            auto *title = new ui::Label(QRectF(60, 10, 250, 20), cell->contentView());
            title->setTag(kTitleTag);
            title->setFont(ui::Font::systemFontOfSize(15));
            title->setTextColor(QColor("#333333"));
            auto *detail = new ui::Label(QRectF(60, 32, 250, 20), cell->contentView());
            detail->setTag(kDetailTag);
            detail->setFont(ui::Font::systemFontOfSize(13));
            detail->setTextColor(QColor("#999999"));
            detail->setNumberOfLines(0);
        }
        const qreal h = height(path.row);
        auto *title = static_cast<ui::Label *>(cell->viewWithTag(kTitleTag));
        auto *detail = static_cast<ui::Label *>(cell->viewWithTag(kDetailTag));
        auto *image = static_cast<ui::ImageView *>(cell->viewWithTag(kPictureTag));
        title->setText(QString("小明 第%1条动态").arg(path.row));
        detail->setFrame(QRectF(60, 32, 250, h - 40));
        detail->setText(QString("今天完成了全部减肥任务，喝了八杯水，走了一万步。第%1天坚持！").arg(path.row % 97));
        image->setImage(picture);
        return cell;
    }
};

ui::Image makePicture()
{
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor("#ff527b"));
    QPainter painter(&image);
    painter.fillRect(20, 20, 40, 40, QColor("#f5f0eb"));
    painter.end();
    return ui::Image(image, 2);
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    const auto home = bench::prepareProcess();
    QApplication app(argc, argv);

    Feed feed;
    feed.picture = makePicture();
    ui::TableView table(QRectF(0, 0, 375, 667), ui::TableViewStyle::Plain);
    table.setDataSource(&feed);
    table.setDelegate(&feed);
    table.show();
    table.reloadData();

    QImage frame(table.size(), QImage::Format_ARGB32_Premultiplied);
    // The first paint loads fonts and fills glyph caches once for the run;
    // it is the screen appearing, not a scroll frame.
    QElapsedTimer first;
    first.start();
    table.render(&frame);
    const double firstPaint = first.nsecsElapsed() / 1.0e6;
    // A smoke run scrolls one screen only.
    const qreal end = smoke ? table.bounds().height() : table.contentSize().height() - table.bounds().height();
    const bench::Frames frames = bench::scrollFrames(&table, &table, 0, end);
    std::printf("table_scroll: %zu frames over %d rows (%.0f points); first paint %.1f ms\n", frames.size(), kRows, end,
                firstPaint);
    bench::printFrames("  scroll frames", frames);
    bench::printPeakMemory("table_scroll");
    return 0;
}
