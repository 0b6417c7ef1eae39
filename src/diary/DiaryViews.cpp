/*
 * Lays out the view parts that the diary's screens have in common. Builders such as editRows
 * create new views, while the fill functions look parts up by tag, so filling the same row again
 * overwrites it. A catalogue row goes from its container through fillSummary to the arrow and
 * hairline, with fillStars in between for a food. Nothing is kept between calls; what a caller
 * needs later, such as the energy width or the summary label, is returned.
 */
#include "diary/DiaryViews.h"

#include "diary/Food.h"
#include "diary/Sport.h"

#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/View.h"

namespace diaryview {

namespace {

const QString kFoodUnit = QStringLiteral("大卡/100克");
const QString kSportUnit = QStringLiteral("大卡/分钟");

ui::Label *styled(ui::Label *l, qreal fontSize, const QColor &color)
{
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setTextColor(color);
    l->setBackgroundColor(Qt::transparent);
    return l;
}

// The tags are parameters because food and sport rows number these two parts differently. The
// arrow ends 10 from the right edge and is centred by its own height: one 16 high starts at (60 -
// 16) / 2 = 22.
void fillArrowAndLine(ui::View *container, int arrowTag, int lineTag)
{
    const qreal width = Function::getScreenWidth();
    const ui::Image arrow = ui::Image::named(QStringLiteral("icon_right"));
    const QSizeF size = arrow.size();
    ui::ImageView *arrowView = Function::imageViewFindWithView(container, arrowTag);
    arrowView->setImage(arrow);
    arrowView->setFrame(
        QRectF(width - 10 - size.width(), (kRowHeight - size.height()) / 2, size.width(), size.height()));
    ui::View *bottom = Function::viewFindWithView(container, lineTag);
    bottom->setFrame(QRectF(0, kRowHeight - ui::View::hairline(), width, ui::View::hairline()));
    bottom->setBackgroundColor(Function::getColorForLine());
}

} // namespace

ui::Label *label(const QRectF &frame, qreal fontSize, const QColor &color, ui::TextAlignment alignment, QWidget *parent)
{
    ui::Label *l = styled(new ui::Label(frame, parent), fontSize, color);
    l->setTextAlignment(alignment);
    return l;
}

ui::View *line(const QRectF &frame, QWidget *parent)
{
    auto *v = new ui::View(frame, parent);
    v->setBackgroundColor(Function::getColorForLine());
    return v;
}

qreal textWidth(const QString &text, qreal fontSize)
{
    return ui::TextMetrics::sizeOfText(text, ui::Font::systemFontOfSize(fontSize)).width();
}

void fillStars(ui::View *bar, int litStars)
{
    const ui::Image lit = ui::Image::named(QStringLiteral("renwu_xing"));
    const ui::Image grey = ui::Image::named(QStringLiteral("renwu_xinghui"));
    const QSizeF star = lit.size();
    // Just the position is taken from the caller; the size is replaced below, so a bar of zero
    // size can be passed in.
    const QPointF at = bar->frame().topLeft();
    // The 12 is the four gaps of 3 between five stars. With stars 10 wide the bar is 5 * 10 + 12 =
    // 62, and the last star, at 4 * 13 = 52, ends exactly there. Another star count needs another
    // number here.
    bar->setFrame(QRectF(at, QSizeF(Food::kStarCount * star.width() + 12, star.height())));
    for (int i = 0; i < Food::kStarCount; ++i) {
        ui::ImageView *view = Function::imageViewFindWithView(bar, FirstStarTag + i);
        view->setFrame(QRectF((star.width() + 3) * i, 0, star.width(), star.height()));
        // A count of 3 lights the views 0, 1 and 2. Zero or less leaves the whole bar grey, and a
        // count above the number of stars lights them all.
        view->setImage(i < litStars ? lit : grey);
    }
}

qreal fillSummary(QWidget *parent, const QString &image, const QString &title, const QString &energy,
                  const QString &unit)
{
    ui::ImageView *picture = Function::imageViewFindWithView(parent, PictureTag);
    picture->setFrame(QRectF(10, 10, 40, 40));
    picture->setBackgroundColor(Function::getColorForImageWait());
    picture->setCornerRadius(4);
    picture->setClipsToBounds(true);
    // A reused row still holds the picture of its former item, so it is emptied before the new one
    // is requested.
    picture->setImage(ui::Image());
    WebImage::setImageWithURL(picture, image);

    // The name is as wide as its text: of a long one, what a line can show.
    const QString shown = Function::textForLines(title, ui::Font::systemFontOfSize(16), 0, 1);
    ui::Label *name = styled(Function::labelFindWithView(parent, NameTag), 16, Function::getColorForTitle2());
    name->setFrame(QRectF(60, 10, textWidth(shown, 16), 20));
    name->setText(shown);

    // The unit has to follow the number directly, so its place depends on this width: a number 24
    // wide ends at 84 and its unit starts at 86. Callers get the width back to place further parts
    // on the same line.
    const qreal energyWidth = textWidth(energy, 13);
    ui::Label *heat = styled(Function::labelFindWithView(parent, EnergyTag), 13, Function::getColorForTitle1());
    heat->setFrame(QRectF(60, 32, energyWidth, 20));
    heat->setText(energy);
    ui::Label *unitLabel = styled(Function::labelFindWithView(parent, UnitTag), 13, Function::getColorForMemo1());
    unitLabel->setFrame(QRectF(energyWidth + 62, 32, 100, 20));
    unitLabel->setText(unit);
    return energyWidth;
}

ui::ScrollView *pageScrollView(const QRectF &frame, QWidget *parent)
{
    auto *sv = new ui::ScrollView(frame, parent);
    sv->setBackgroundColor(Qt::transparent);
    sv->setShowsHorizontalScrollIndicator(false);
    sv->setShowsVerticalScrollIndicator(false);
    sv->setAlwaysBounceVertical(true);
    return sv;
}

ui::Label *editRows(QWidget *page, qreal width, const QString &title, std::function<void()> onDelete)
{
    constexpr qreal kRow = 44;
    auto *container = new ui::View(QRectF(0, 0, width, 2 * kRow + 10), page);
    auto *amountRow = new ui::View(QRectF(0, 0, width, kRow), container);
    amountRow->setBackgroundColor(Qt::white);
    label(QRectF(10, 0, width - 20, kRow), 15, Function::getColorForContent2(), ui::TextAlignment::Left, amountRow)
        ->setText(title);
    ui::Label *summary = label(QRectF(10, 0, width - 20, kRow), 15, Function::getColorForTitle1(),
                               ui::TextAlignment::Right, amountRow);
    line(QRectF(0, kRow - ui::View::hairline(), width, ui::View::hairline()), amountRow);

    auto *deleteRow = new ui::View(QRectF(0, kRow, width, kRow), container);
    deleteRow->setBackgroundColor(Qt::white);
    line(QRectF(0, kRow - ui::View::hairline(), width, ui::View::hairline()), deleteRow);
    auto *button = new ui::Button(QRectF(0, 0, width, kRow), deleteRow);
    button->setTitleForState(QStringLiteral("删除这条记录"));
    button->setTitleColorForState(Function::getColorForContent2());
    button->setTitleFont(ui::Font::systemFontOfSize(15));
    button->onTouchUpInside(std::move(onDelete));
    return summary;
}

QString favouriteImageName(bool favourite)
{
    return favourite ? QStringLiteral("food_shoucang_ok") : QStringLiteral("food_shoucang_no");
}

void fillFoodRow(QWidget *content, const Food &food)
{
    ui::View *container = Function::viewFindWithView(content, ContainerTag);
    container->setFrame(QRectF(0, 0, Function::getScreenWidth(), kRowHeight));
    fillSummary(container, food.image(), food.title(), Function::stringWithFormat("%ld", long(food.heat())), kFoodUnit);
    ui::View *bar = Function::viewFindWithView(container, StarBarTag);
    // The place is fixed at 160, so the stars of different rows line up whatever the width of the
    // energy.
    bar->setFrame(QRectF(160, 34, 0, 0));
    fillStars(bar, food.litStars());
    fillArrowAndLine(container, ArrowTag, LineTag);
}

void fillSportRow(QWidget *content, const Sport &sport, float kg)
{
    ui::View *container = Function::viewFindWithView(content, ContainerTag);
    container->setFrame(QRectF(0, 0, Function::getScreenWidth(), kRowHeight));
    fillSummary(container, sport.image(), sport.title(), sport.burnTextForWeight(kg), kSportUnit);
    // These tags are 15 and 16, which in a food row belong to the star bar and the first star. A
    // content view filled as one kind of row must therefore not be refilled as the other.
    fillArrowAndLine(container, SportArrowTag, SportLineTag);
}

} // namespace diaryview
