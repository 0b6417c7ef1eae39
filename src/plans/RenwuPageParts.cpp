/*
 * Builds the pieces that the task pages have in common, as free functions that add views to a
 * parent chosen by the caller. A page is stacked from top to bottom: addTaskHeader and
 * addTextBlock take a y and return the y below them, which goes into the next call, while addStrip
 * returns just its height and addJoinUsers a view whose frame tells where it ends. No state is
 * kept between calls, so the order on the page comes from the y values alone.
 */
#include "plans/RenwuPageParts.h"

#include "plans/ExecuteTask.h"
#include "plans/Task.h"

#include "app/util/Function.h"
#include "app/widgets/NameLine.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPainter>

#include <cmath>

namespace {

const QString kStripImage = QStringLiteral("icon_quxian");
// Holds the face of 40 with 10 above and below. The result label in addJoinUserRow has its height
// of 60 written out and has to follow a change here.
constexpr qreal kJoinRowHeight = 60;

// A view that tiles its picture over its whole area.
class TiledView : public ui::View
{
public:
    TiledView(const QRectF &frame, const ui::Image &tile) : ui::View(frame), m_tile(tile) { }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base class paints first, so the tiles lie over its background.
        ui::View::paintEvent(event);
        QPainter p(this);
        QImage image = m_tile.qimage();
        // The scale turns the tile's pixels into points: a tile 60 pixels wide at scale 3 covers
        // 20 points, where without this it would cover 60. The ratio is set on a local QImage, so
        // m_tile stays as it was.
        image.setDevicePixelRatio(m_tile.scale());
        p.drawTiledPixmap(rect(), QPixmap::fromImage(image));
    }

private:
    ui::Image m_tile;
};

} // namespace

namespace RenwuPageParts {

// The line takes up one hairline below y. Code that stacks parts has to add that to its own y, as
// addTextBlock and addJoinUsers do.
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
    // The height comes from the picture, so another picture moves whatever the caller places by
    // the returned value.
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

    auto *title = new ui::Label;
    title->setFont(ui::Font::systemFontOfSize(16));
    title->setTextColor(Function::getColorForTitle1());
    header->addSubview(title);
    auto *people = new ui::Label;
    people->setFont(ui::Font::systemFontOfSize(12));
    people->setTextColor(Function::getColorForTitle3());
    header->addSubview(people);
    // Both fonts must be set by now, because the texts are measured with them. The title starts at
    // 43, 5 after the picture, and the count ends by 8 before the right edge.
    placeTitleAndCount(title, task.title(), people, QStringLiteral("（%1人参与）").arg(task.joinPersonNumber()),
                       QPointF(43, 0), 40, width - 8);
    // The strip is added while the result is worked out: with y 0 and a strip 6 high the page goes
    // on at 46.
    return y + 40 + addStrip(parent, y + 40, width);
}

// The count is measured first and the title gets what is left. With right 312 and a count 60 wide
// the title may reach 252; a title that takes 100 from x 43 puts the count at 143, right behind
// it.
void placeTitleAndCount(ui::Label *title, const QString &titleText, ui::Label *count, const QString &countText,
                        const QPointF &origin, qreal height, qreal right)
{
    // Rounded up, so the label is never a fraction narrower than its text, which could cut the
    // count.
    const qreal countWidth = std::ceil(count->font().widthOfText(countText));
    const qreal titleWidth = NameLine::place(title, titleText, origin, height, right - countWidth);
    count->setFrame(QRectF(origin.x() + titleWidth, origin.y(), countWidth, height));
    count->setText(countText);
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

ui::Label *addLabel(ui::View *parent, const QRectF &frame, qreal fontSize, const QColor &color, const QString &text)
{
    auto *l = new ui::Label(frame);
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setTextColor(color);
    l->setText(text);
    parent->addSubview(l);
    return l;
}

// y moves down with each part. From y 100 with a text 34 high, the caption fills 100 to 140, a
// hairline follows, then the block of 50 and a second hairline, so the result is 190 plus two
// hairlines.
qreal addTextBlock(ui::View *parent, const QString &caption, const QString &text, qreal y, qreal width)
{
    addCaption(parent, caption, y, width);
    addLine(parent, y + 40, width);
    y += 40 + ui::View::hairline();
    const ui::Font font = ui::Font::systemFontOfSize(14);
    // Font size and width must match those of the label below, or the measured height would not
    // fit the text as it is wrapped there.
    const qreal textHeight = Function::getTextHeight(text, font, float(width - 16), 10000);
    auto *block = new ui::View(QRectF(0, y, width, textHeight + 16));
    block->setBackgroundColor(Qt::white);
    parent->addSubview(block);
    ui::Label *label = addLabel(block, QRectF(8, 8, width - 16, textHeight), 14, Function::getColorForContent3(), text);
    // Zero lifts the line limit; otherwise a long text would not fill the block measured for it.
    label->setNumberOfLines(0);
    y += textHeight + 16;
    addLine(parent, y, width);
    return y + ui::View::hairline();
}

QPair<QString, QColor> rankText(int rank)
{
    switch (rank) {
    case 3:
        return {QStringLiteral("(完美)"), Function::getColorForPerfect()};
    case 2:
        return {QStringLiteral("(一般)"), Function::getColorForSoSo()};
    case 1:
        return {QStringLiteral("(很差)"), Function::getColorForPoor()};
    // Any other rank, 0 included, shares the colour of rank 1, so only the text tells the two
    // apart.
    default:
        return {QStringLiteral("(未知)"), Function::getColorForPoor()};
    }
}

namespace {

void addJoinUserRow(ui::View *list, const ExecuteTask &execution, int index, qreal y, qreal width,
                    const std::function<void(int)> &onFace)
{
    auto *row = new ui::View(QRectF(0, y, width, kJoinRowHeight));
    row->setBackgroundColor(Qt::white);
    list->addSubview(row);
    auto *face = new ui::Button(QRectF(8, 10, 40, 40));
    face->setTag(index);
    face->setCornerRadius(20);
    face->setClipsToBounds(true);
    face->setBackgroundColor(Function::getColorForAvatarBg());
    WebImage::setBackgroundImageForState(face, ui::ControlState::Normal, execution.userBase().face());
    // The handler outlives this call, so it holds its own copies of onFace and index. An empty
    // onFace is allowed and makes the tap do nothing, where calling it would throw.
    face->onTouchUpInside([onFace, index] {
        if (onFace)
            onFace(index);
    });
    row->addSubview(face);
    // Created without frame or text, since its room depends on the result label made further down.
    ui::Label *name = addLabel(row, QRectF(), 16, Function::getColorForContent3(), QString());
    addLabel(row, QRectF(58, 30, 200, 20), 12, Function::getColorForNote(),
             Function::getTimeIntervalWithDate(Function::dateWithJsonString(execution.datetime())));
    const auto [text, color] = rankText(execution.rank());
    ui::Label *result = addLabel(row, QRectF(width - 68, 0, 60, 60), 14, color, text);
    result->setTextAlignment(ui::TextAlignment::Right);
    // The name ends where the result's text begins.
    const qreal resultLeft = result->frame().right() - result->font().widthOfText(text);
    // With width 320 the result label spans 252 to 312; a right-aligned text 40 wide begins at
    // 272, so the name has to end kGap before that.
    NameLine::place(name, execution.userBase().username(), QPointF(58, 12), 20, resultLeft - NameLine::kGap);
}

} // namespace

ui::View *addJoinUsers(ui::View *parent, const QList<ExecuteTask> &executions, qreal y, qreal width,
                       const std::function<void(int index)> &onFace)
{
    // The height is still unknown and starts at 0. Everything inside is placed relative to this
    // view, so the caption sits at 0 whatever y is.
    auto *list = new ui::View(QRectF(0, y, width, 0));
    parent->addSubview(list);
    addCaption(list, QStringLiteral("参与用户"), 0, width);
    addLine(list, 40, width);
    // Each execution adds 60 and a hairline: two of them end at 160 plus three hairlines. With no
    // executions the caption and its line remain.
    qreal rowY = 40 + ui::View::hairline();
    for (int i = 0; i < executions.size(); ++i) {
        addJoinUserRow(list, executions.at(i), i, rowY, width, onFace);
        rowY += kJoinRowHeight;
        addLine(list, rowY, width);
        rowY += ui::View::hairline();
    }
    // The final height has to be set, as child widgets are clipped to their parent and nothing
    // would show at height 0.
    list->setFrame(QRectF(0, y, width, rowY));
    return list;
}

} // namespace RenwuPageParts
