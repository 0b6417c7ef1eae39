/*
 * Lists one category's methods in a table and leads a first-time user through two tips. Loading
 * the view builds the table and then requests the list; the reply fills m_dataList, which the row
 * callbacks read, reloads the table and only then considers a tip. The category id has to be set
 * before the view loads, because the request reads it there and is not repeated, while the two
 * mode flags are read when a row is tapped. Saved settings remember which tips were closed, and
 * one overlay pointer holds whichever tip is up.
 */
#include "plans/RenwuFangfaSelectViewController.h"

#include "plans/MethodStars.h"
#include "plans/RenwuFangfaDetailViewController.h"
#include "plans/RenwuPageParts.h"

#include "app/util/RowAt.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/TipOverlay.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace {

// One identifier serves the whole table, since the rows share a layout and differ only in content.
const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
// The bold, pink words of tip 1: "减肥方法" and "减肥阶段".
constexpr int kTipMethodFrom = 3;
// Both offsets are character positions in kTip1Text counted from 0, so rewording that text means
// recounting them: the second phrase starts at 17 and covers 17 to 20.
constexpr int kTipStageFrom = 17;
constexpr int kTipBoldLength = 4;
// The clear band of tip 2 shows the first row's panel: below the bars (64),
// the header (50) and the row's gap (10).
constexpr qreal kTip2BandTop = 124;
// The panel is kCellHeight (100) tall, so the band ends at 124 + 100 = 224. A change to the cell
// or header height has to be carried over here by hand.
constexpr qreal kTip2BandBottom = 224;

// Fetches the label by its tag under the parent, so a reused cell gets its old label restyled
// instead of a second one on top. The text is left to the caller, who sets it on the returned
// label.
ui::Label *label(QWidget *parent, int tag, const QRectF &frame, qreal size, const QColor &color)
{
    ui::Label *l = Function::labelFindWithView(parent, tag);
    l->setFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setTextColor(color);
    l->setBackgroundColor(Qt::transparent);
    return l;
}

// Draws the image at its natural size, centred vertically in a line of the given height: an image
// 12 high in a line of 20 at 32 lands at 36. Callers use the returned view's right edge to place
// the text that follows.
ui::ImageView *icon(QWidget *parent, int tag, const QString &name, qreal x, qreal lineTop, qreal lineHeight)
{
    const ui::Image image = ui::Image::named(name);
    ui::ImageView *view = Function::imageViewFindWithView(parent, tag);
    view->setImage(image);
    view->setFrame(QRectF(QPointF(x, lineTop + (lineHeight - image.size().height()) / 2), image.size()));
    return view;
}

void line(QWidget *parent, int tag, const QRectF &frame, const QColor &color)
{
    ui::View *l = Function::viewFindWithView(parent, tag);
    l->setFrame(frame);
    l->setBackgroundColor(color);
}

// One dimmed rectangle of tip 2. The view is handed to the parent, and the pointer returned is for
// adding children to it.
ui::View *band(ui::View *parent, const QRectF &frame)
{
    auto *view = new ui::View(frame);
    view->setBackgroundColor(Function::getColorForTipDim());
    parent->addSubview(view);
    return view;
}

} // namespace

RenwuFangfaSelectViewController::RenwuFangfaSelectViewController(QObject *parent) : RootViewController(parent) { }

// Closing the screen while a tip is up would otherwise leave the overlay covering the window. The
// QPointer is null if the overlay has already been deleted, so it is not deleted twice.
RenwuFangfaSelectViewController::~RenwuFangfaSelectViewController()
{
    // The overlay lives on the window's root view, not on this screen.
    if (m_rookieTipsRootView)
        m_rookieTipsRootView->deleteLater();
}

void RenwuFangfaSelectViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    m_tableView = addScreenTable();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    getData();
}

void RenwuFangfaSelectViewController::getData()
{
    request(&FitnessWay::getListWithParameters, {{QStringLiteral("fitnessWayCategoryId"), m_fitnessWayCategoryId}},
            [this](const QList<FitnessWay> &list) {
                // The list is replaced before the reload, because the reload makes the table ask
                // for row counts and contents from m_dataList.
                m_dataList = list;
                if (m_tableView)
                    m_tableView->reloadData();
                // Comes after the reload because tip 2 points at the first row, which has to be in
                // place by then.
                showTipsIfNeeded();
            });
}

int RenwuFangfaSelectViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return int(m_dataList.size());
}

qreal RenwuFangfaSelectViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    // Each row has a gap of 10 above its panel, giving 110; the last row gets 10 more below it,
    // giving 120, so the list does not end flush with the panel.
    return kCellHeight + (indexPath.row == m_dataList.size() - 1 ? 20 : 10);
}

qreal RenwuFangfaSelectViewController::tableViewHeightForHeaderInSection(ui::TableView *, int)
{
    return kSectionHeight;
}

QWidget *RenwuFangfaSelectViewController::tableViewViewForHeaderInSection(ui::TableView *, int)
{
    const qreal width = Function::getScreenWidth();
    auto *header = new ui::View(QRectF(0, 0, width, kSectionHeight));
    header->setBackgroundColor(Qt::transparent);
    auto *bar = new ui::View(QRectF(0, 0, width, 46));
    bar->setBackgroundColor(Qt::white);
    header->addSubview(bar);

    // A margin of 8 above and below centres the 30-high picture in the bar of 46, and a radius of
    // half its side makes it round.
    auto *picture = new ui::ImageView(QRectF(12, 8, 30, 30));
    picture->setCornerRadius(15);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    WebImage::setImageWithURL(picture, m_fitnessWayCategorie.image());
    bar->addSubview(picture);
    auto *name = new ui::Label(QRectF(48, 0, 150, 46));
    name->setFont(ui::Font::boldSystemFontOfSize(16));
    name->setTextColor(Function::getColorForTitle1());
    name->setText(m_fitnessWayCategorie.title());
    bar->addSubview(name);
    auto *count = new ui::Label(QRectF(width - 112, 0, 100, 46));
    count->setFont(ui::Font::systemFontOfSize(14));
    count->setTextColor(Function::getColorForStageCount());
    count->setTextAlignment(ui::TextAlignment::Right);
    count->setText(QStringLiteral("(共%1个阶段)").arg(m_fitnessWayCategorie.fitnessWayCount()));
    bar->addSubview(count);

    // The strip starts where the white bar ends, in the last 4 of the header's 50.
    RenwuPageParts::addStrip(header, 46, width);
    return header;
}

ui::TableViewCell *RenwuFangfaSelectViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                                   const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, kReuseIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(Qt::transparent);
    }
    cell->setTag(indexPath.row);
    // Runs for new and reused cells alike, so everything that depends on the row has to be set in
    // there.
    cellContentWithIndexPath(indexPath, cell);
    return cell;
}

// Lays out one row from scratch on each call, finding its subviews by tag. Tags therefore have to
// stay distinct within the panel, or two parts would share one view. An index outside the list
// leaves the cell as it was.
void RenwuFangfaSelectViewController::cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell)
{
    const FitnessWay *held = rowAt(m_dataList, indexPath.row);
    if (!held)
        return;
    const FitnessWay &way = *held;
    const qreal width = Function::getScreenWidth();
    const qreal px = ui::View::hairline();
    ui::View *panel = Function::viewFindWithView(cell->contentView(), PanelTag);
    panel->setFrame(QRectF(0, 10, width, kCellHeight));
    panel->setBackgroundColor(Qt::white);

    ui::ImageView *picture = Function::imageViewFindWithView(panel, PictureTag);
    picture->setFrame(QRectF(12, 12, 38, 38));
    picture->setCornerRadius(19);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    // Clears the picture left by the row that used this cell before, so it does not stand beside
    // the new name while the new one loads.
    picture->setImage(ui::Image());
    WebImage::setImageWithURL(picture, way.image());

    label(panel, NameTag, QRectF(58, 12, width - 78, 20), 16, Function::getColorForTitle1())->setText(way.title());
    const qreal calendarRight
        = icon(panel, CalendarTag, QStringLiteral("icon_fangfa_rili"), 58, 32, 20)->frame().right();
    label(panel, DaysTag, QRectF(calendarRight + 5, 32, 100, 20), 12, Function::getColorForMemo1())
        ->setText(QStringLiteral("%1天").arg(way.time()));
    const qreal personRight = icon(panel, PersonTag, QStringLiteral("icon_fangfa_ren"), 128, 32, 20)->frame().right();
    label(panel, UsersTag, QRectF(personRight + 5, 32, 100, 20), 12, Function::getColorForMemo1())
        ->setText(QString::number(way.joinPersonNumber()));
    const ui::Image chevron = ui::Image::named(QStringLiteral("icon_right"));
    // The line given here is the 60 above the ratings, so the chevron is centred on that part and
    // not on the whole panel.
    icon(panel, ArrowTag, QStringLiteral("icon_right"), width - 10 - chevron.size().width(), 0, 60);

    const qreal group = MethodStars::groupWidth();
    const qreal starsY = 60 + (40 - MethodStars::starHeight()) / 2;
    // Each rating takes 35 for its label, one star group and a gap of 20. Starting at 12, the
    // second begins at 12 + 35 + group + 20 = group + 67, and the third the same step further on,
    // at 2 * group + 122. The labels are plain char literals, hence the conversion from UTF-8
    // below.
    const struct
    {
        int labelTag, starsTag;
        const char *text;
        qreal x;
        int rating;
    } ratings[] = {{EffectLabelTag, EffectStarsTag, "瘦身:", 12, way.effect()},
                   {DifficultyLabelTag, DifficultyStarsTag, "难易:", group + 67, way.diffculty()},
                   {HealthLabelTag, HealthStarsTag, "健康:", 2 * group + 122, way.health()}};
    for (const auto &r : ratings) {
        label(panel, r.labelTag, QRectF(r.x, 60, 35, 40), 13, Function::getColorForMemo3())
            ->setText(QString::fromUtf8(r.text));
        MethodStars::fill(panel, r.starsTag, QPointF(r.x + 35, starsY), r.rating);
    }

    line(panel, TopLineTag, QRectF(0, 0, width, px), Function::getColorForLine());
    // Moved up by its own thickness to stay inside the panel, as a child is not drawn outside its
    // parent.
    line(panel, BottomLineTag, QRectF(0, kCellHeight - px, width, px), Function::getColorForLine());
    line(panel, RatingLineTag, QRectF(12, 60, width - 12, px), Function::getColorForLine1());
}

void RenwuFangfaSelectViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                       const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    // The index is checked against the current list before at() is used, which requires a valid
    // position.
    if (indexPath.row < 0 || indexPath.row >= m_dataList.size())
        return;
    auto *detail = new RenwuFangfaDetailViewController;
    detail->setIsChaKan(m_isChaKan);
    detail->setHaveFitnessWay(m_haveFitnessWay);
    detail->setThisId(m_dataList.at(indexPath.row).thisId());
    pushScreen(detail, QStringLiteral("详情"));
}

// ---- First-use tips ----------------------------------------------------------

void RenwuFangfaSelectViewController::showTipsIfNeeded()
{
    // Shows at most one tip, the first taking precedence. Someone who closed tip 1 but left before
    // closing tip 2 gets tip 2 on the next visit, without the afterTip1 behaviour.
    if (!SaveData::hasValue(SaveData::kTipsFangfaSelect1))
        rookieTips1();
    else if (!SaveData::hasValue(SaveData::kTipsFangfaSelect2))
        rookieTips2();
}

// Starts a tip with an empty overlay the size of the screen, removing the previous one first so
// that two are never tracked at once. The caller fills the overlay and presents it.
ui::View *RenwuFangfaSelectViewController::newTipOverlay(const QColor &background)
{
    removeTip();
    const QSizeF screen = ui::Screen::mainScreen()->bounds().size();
    auto *overlay = new ui::View(QRectF(QPointF(0, 0), screen));
    overlay->setBackgroundColor(background);
    m_rookieTipsRootView = overlay;
    return overlay;
}

void RenwuFangfaSelectViewController::removeTip()
{
    // Also reached before any tip has been shown, when the pointer is still null.
    TipOverlay::dismiss(m_rookieTipsRootView);
}

void RenwuFangfaSelectViewController::rookieTips1()
{
    ui::View *overlay = newTipOverlay(Function::getColorForTipDim());
    // Not reset when the tip goes away; shownTip() reports 0 by checking the overlay pointer
    // instead.
    m_shownTip = 1;
    const QSizeF screen = overlay->frame().size();
    const ui::Image helper = ui::Image::named(QStringLiteral("zelvara"));
    const QSizeF mascot = helper.size();
    // Leaves room for the mascot, a margin of 20 on either side and the bubble's padding of 10 on
    // each side. With a screen of 375 and a mascot 100 wide the text gets 215, and the bubble runs
    // from 120 to 355.
    const qreal textWidth = screen.width() - 40 - mascot.width() - 20;

    auto *text = new ui::Label(QRectF(10, 10, textWidth, 0));
    text->setFont(ui::Font::systemFontOfSize(18));
    text->setTextColor(Function::getColorForTitle2());
    text->setNumberOfLines(0);
    const ui::Font bold = ui::Font::boldSystemFontOfSize(18);
    text->setAttributedText(
        kTip1Text, {ui::TextAttribute::withFont(kTipMethodFrom, kTipBoldLength, bold, Function::getColorForTitle1()),
                    ui::TextAttribute::withFont(kTipStageFrom, kTipBoldLength, bold, Function::getColorForTitle1())});
    // The text wraps at textWidth under a height limit too large to matter, which yields the
    // height the bubble needs.
    const qreal textHeight = text->sizeThatFits(QSizeF(textWidth, 10000)).height();
    text->setFrame(QRectF(10, 10, textWidth, textHeight));

    // Keeps the bubble's bottom 75 below the mascot's top whatever the text length. With a mascot
    // 120 high, text of 44 gives a container of 120 and a bubble from 11 to 75. Text of 88 gives a
    // container of 153, the mascot's top at 33 and a bubble from 0 to 108.
    const qreal containerHeight = textHeight > 55 ? textHeight + mascot.height() - 55 : mascot.height();
    auto *container = new ui::View(QRectF(0, (screen.height() - containerHeight) / 2, screen.width(), containerHeight));
    container->setBackgroundColor(Qt::transparent);
    overlay->addSubview(container);
    auto *image = new ui::ImageView(QRectF(QPointF(20, containerHeight - mascot.height()), mascot));
    image->setImage(helper);
    container->addSubview(image);
    const qreal bubbleY = textHeight > 55 ? 0 : 55 - textHeight;
    auto *bubble = new ui::View(QRectF(mascot.width() + 20, bubbleY, textWidth + 20, textHeight + 20));
    bubble->setBackgroundColor(Qt::white);
    bubble->setCornerRadius(5);
    bubble->addSubview(text);
    container->addSubview(bubble);

    // Over the bars too; a tap anywhere ends it.
    TipOverlay::present(TipOverlay::hostFor(this), overlay, [this] { handleTips1ClickEvent(); });
}

void RenwuFangfaSelectViewController::rookieTips2(bool afterTip1)
{
    // Transparent, because the dimming comes from the two bands; a dimmed overlay would darken the
    // gap between them as well.
    ui::View *overlay = newTipOverlay(Qt::transparent);
    m_shownTip = 2;
    const QSizeF screen = overlay->frame().size();
    band(overlay, QRectF(0, 0, screen.width(), kTip2BandTop));
    ui::View *lower = band(overlay, QRectF(0, kTip2BandBottom, screen.width(), screen.height() - kTip2BandBottom));

    // Rings the first row's ratings, just above the lower band (on the
    // overlay: a child is drawn only inside its parent).
    auto *frame = new ui::View(QRectF(5, kTip2BandBottom - 35, screen.width() - 10, 30));
    // Spans 189 to 219, inside the first row's ratings at 184 to 224. The clear fill keeps the
    // stars visible through it.
    frame->setBackgroundColor(Qt::transparent);
    frame->setBorderWidth(2);
    frame->setBorderColor(Function::getColorForTipFrame());
    overlay->addSubview(frame);
    const ui::Image arrowImage = ui::Image::named(QStringLiteral("tips_jiantou_leftup"));
    auto *arrow = new ui::ImageView(QRectF(QPointF(22, 2), arrowImage.size()));
    arrow->setImage(arrowImage);
    lower->addSubview(arrow);
    const ui::Font font = ui::Font::boldSystemFontOfSize(20);
    const qreal textWidth = screen.width() - 22 - arrowImage.size().width() - 10;
    // Starts 10 to the right of the arrow and runs to the screen's edge. The height is measured
    // with the same font and width the label uses; changing one without the other could cut the
    // text off.
    auto *text = new ui::Label(QRectF(arrowImage.size().width() + 32, 22, textWidth,
                                      Function::getTextHeight(kTip2Text, font, float(textWidth), 0)));
    text->setFont(font);
    text->setTextColor(Qt::white);
    text->setNumberOfLines(0);
    text->setText(kTip2Text);
    lower->addSubview(text);

    // A tap anywhere ends it; one on the first row it shows also opens the row.
    // Right after tip 1 her next tap may be meant for any row (she may not
    // have seen this tip come): every tap goes through.
    const QList<QRectF> clear
        = afterTip1 ? TipOverlay::clearAllOver(overlay)
                    : QList<QRectF>{QRectF(0, kTip2BandTop, screen.width(), kTip2BandBottom - kTip2BandTop)};
    TipOverlay::present(TipOverlay::hostFor(this), overlay,
                        std::bind(&RenwuFangfaSelectViewController::handleTips2ClickEvent, this), clear);
}

void RenwuFangfaSelectViewController::handleTips1ClickEvent()
{
    // The tip counts as seen when it is closed, not when it appears, so leaving the screen with it
    // open brings it back next time.
    SaveData::setValueToSettingWithName(SaveData::kTipsFangfaSelect1, QStringLiteral("ok"));
    removeTip();
    // Follows on at once, unless tip 2 has been closed before.
    if (!SaveData::hasValue(SaveData::kTipsFangfaSelect2))
        rookieTips2(true);
}

void RenwuFangfaSelectViewController::handleTips2ClickEvent()
{
    SaveData::setValueToSettingWithName(SaveData::kTipsFangfaSelect2, QStringLiteral("ok"));
    removeTip();
}
