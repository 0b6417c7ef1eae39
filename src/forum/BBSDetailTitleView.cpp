/*
 * Measures and draws the block with a subject's title, its two counts and a wavy lower edge. The
 * height can be had without a view, so callers can reserve room first; setBbsDetailSubject then
 * uses the same figure to place the parts and size the view itself. Both go through titleHeight,
 * which keeps the measured and the drawn title in step.
 */
#include "forum/BBSDetailTitleView.h"

#include "forum/BBSRowKit.h"

#include "app/util/Function.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kTitleFont = 15;
constexpr qreal kTitleMaxHeight = 100;

// The width leaves 10 at each side, as the title label's frame does. A title measured at 130 is
// held to 100, while one of 36 stays 36.
qreal titleHeight(const QString &title)
{
    const qreal width = Function::getScreenWidth() - 20;
    return std::min(Function::heightForLines(title, ui::Font::boldSystemFontOfSize(kTitleFont), width),
                    kTitleMaxHeight);
}

} // namespace

BBSDetailTitleView::BBSDetailTitleView(QWidget *parent) : ui::View(parent)
{
    setBackgroundColor(Qt::transparent);
}

qreal BBSDetailTitleView::heightWithClass(const BBSDetailSubject &subject)
{
    // The 40 is made up of 10 above the title, 26 for the counts line and 4 below it.
    return titleHeight(subject.title()) + 40;
}

void BBSDetailTitleView::setBbsDetailSubject(const BBSDetailSubject &subject)
{
    // The block is rebuilt from nothing on each call, so a second subject doesn't draw over the
    // first.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    const qreal width = Function::getScreenWidth();
    const qreal height = heightWithClass(subject);
    const ui::Image wave = ui::Image::named(QStringLiteral("icon_quxian"));
    const qreal waveHeight = wave.size().height();

    auto *white = new ui::View(this);
    white->setBackgroundColor(Qt::white);
    white->setFrame(QRectF(0, 0, width, height - waveHeight));
    const qreal t = titleHeight(subject.title());
    auto *title = new ui::Label(white);
    title->setFont(ui::Font::boldSystemFontOfSize(kTitleFont));
    title->setTextColor(Function::getColorForTitle1());
    title->setNumberOfLines(0);
    title->setBackgroundColor(Qt::transparent);
    title->setFrame(QRectF(10, 10, width - 20, t));
    title->setText(Function::textForLines(subject.title(), title->font(), width - 20, 0));
    auto *counts = bbsrow::makeLabel(white, 12, Function::getColorForMemo2(), ui::TextAlignment::Right);
    counts->setFrame(QRectF(10, t + 10, width - 20, 26));
    counts->setText(QStringLiteral("人气: %1      评论: %2").arg(subject.chaKan()).arg(subject.huiFu()));

    // The strip repeats the wave picture across the width.
    auto *strip = new ui::ImageView(this);
    strip->setFrame(QRectF(0, height - waveHeight, width, waveHeight));
    // A null picture has nothing to tile, so the strip is then left without an image.
    if (!wave.isNull()) {
        // The size is rounded up to whole points and then multiplied by the scale to get pixels:
        // 375 by 4 at scale 2 makes 750 by 8.
        QImage tiled(QSize(int(std::ceil(width)), int(std::ceil(waveHeight))) * wave.scale(),
                     QImage::Format_ARGB32_Premultiplied);
        // A new QImage starts with undefined pixels, which would show through the clear parts of
        // the wave.
        tiled.fill(Qt::transparent);
        QPainter painter(&tiled);
        painter.drawTiledPixmap(tiled.rect(), QPixmap::fromImage(wave.qimage()));
        // Painting has to be finished before the bitmap is handed on.
        painter.end();
        strip->setImage(ui::Image(tiled, wave.scale()));
    }
    setFrame(QRectF(0, 0, width, height));
}
