#include "plans/RenwuPageParts.h"

#include "plans/Task.h"

#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPainter>

namespace {

const QString kStripImage = QStringLiteral("icon_quxian");

// A view that tiles its picture over its whole area.
class TiledView : public ui::View
{
public:
    TiledView(const QRectF &frame, const ui::Image &tile) : ui::View(frame), m_tile(tile) { }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ui::View::paintEvent(event);
        QPainter p(this);
        QImage image = m_tile.qimage();
        image.setDevicePixelRatio(m_tile.scale());
        p.drawTiledPixmap(rect(), QPixmap::fromImage(image));
    }

private:
    ui::Image m_tile;
};

} // namespace

namespace RenwuPageParts {

ui::View *addLine(ui::View *parent, qreal y, qreal width)
{
    auto *line = new ui::View(QRectF(0, y, width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
    parent->addSubview(line);
    return line;
}

qreal addStrip(ui::View *parent, qreal y, qreal width)
{
    const ui::Image tile = ui::Image::named(kStripImage);
    const qreal height = tile.size().height();
    parent->addSubview(new TiledView(QRectF(0, y, width, height), tile));
    return height;
}

qreal addTaskHeader(ui::View *parent, const Task &task, qreal y, qreal width)
{
    auto *header = new ui::View(QRectF(0, y, width, 40));
    header->setBackgroundColor(Qt::white);
    parent->addSubview(header);
    auto *picture = new ui::ImageView(QRectF(8, 5, 30, 30));
    picture->setCornerRadius(15);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    WebImage::setImageWithURL(picture, task.image());
    header->addSubview(picture);

    auto *title = new ui::Label(QRectF(43, 0, 0, 40));
    title->setFont(ui::Font::systemFontOfSize(16));
    title->setTextColor(Function::getColorForTitle1());
    title->setText(task.title());
    const qreal titleWidth = qMin(title->sizeThatFits(QSizeF(width, 40)).width(), width - 43);
    title->setFrame(QRectF(43, 0, titleWidth, 40));
    header->addSubview(title);
    auto *people = new ui::Label(QRectF(43 + titleWidth, 0, qMax<qreal>(0, width - 43 - titleWidth), 40));
    people->setFont(ui::Font::systemFontOfSize(12));
    people->setTextColor(Function::getColorForTitle3());
    people->setText(QStringLiteral("（%1人参与）").arg(task.joinPersonNumber()));
    header->addSubview(people);
    return y + 40 + addStrip(parent, y + 40, width);
}

ui::View *addCaption(ui::View *parent, const QString &text, qreal y, qreal width)
{
    auto *caption = new ui::Label(QRectF(8, y, width - 16, 40));
    caption->setFont(ui::Font::systemFontOfSize(14));
    caption->setTextColor(Function::getColorForTitle3());
    caption->setText(text);
    parent->addSubview(caption);
    return caption;
}

} // namespace RenwuPageParts
