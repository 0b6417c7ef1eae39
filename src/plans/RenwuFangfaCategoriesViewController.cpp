/*
 * Loads the category groups and shows them as a table with one section per group, then opens the
 * chooser for a tapped row. Section counts, headers, cells and taps all read m_dataList, so it is
 * replaced whole and the table reloaded straight after. When the list has arrived, a tip may be
 * laid over the window; tapping it stores a value that keeps it from coming back. That overlay
 * hangs outside this screen's own view, so the screen has to remove it itself when destroyed.
 */
#include "plans/RenwuFangfaCategoriesViewController.h"

#include "plans/RenwuFangfaSelectViewController.h"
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
#include "platform/ui/TextMetrics.h"

namespace {

const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
// Whatever is stored under this key counts as seen, since getData asks just whether a value
// exists.
const QString kTipKey = SaveData::kTipsFangfaCategorie1;
// The bold, pink words of the tip ("减肥方法").
constexpr int kTipBoldFrom = 16;
// Both numbers count characters of kTipText from zero, so 16 and 4 cover characters 16 to 19. They
// must change together with the text.
constexpr int kTipBoldLength = 4;

// Looks the label up by tag and sets its look afresh on each call, so a label from a reused cell
// carries no old frame, font or colour over. The result is used without a null test, so the lookup
// must also supply a label for a new cell.
ui::Label *label(QWidget *parent, int tag, const QRectF &frame, qreal size, const QColor &color)
{
    ui::Label *l = Function::labelFindWithView(parent, tag);
    l->setFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setTextColor(color);
    l->setBackgroundColor(Qt::transparent);
    return l;
}

} // namespace

RenwuFangfaCategoriesViewController::RenwuFangfaCategoriesViewController(QObject *parent) : RootViewController(parent)
{ }

// The pointer turns null by itself when the overlay is deleted elsewhere, so an overlay that is
// already gone is not deleted twice.
RenwuFangfaCategoriesViewController::~RenwuFangfaCategoriesViewController()
{
    // The overlay lives on the window's root view, not on this screen.
    if (m_rookieTipsRootView)
        m_rookieTipsRootView->deleteLater();
}

void RenwuFangfaCategoriesViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    // The table is wired up before the request goes out; until the answer comes, m_dataList is
    // empty and the table has no sections.
    m_tableView = addScreenTable();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    getData();
}

void RenwuFangfaCategoriesViewController::getData()
{
    request(&FitnessWayCategories::getListWithParameters, {}, [this](const QList<FitnessWayCategories> &list) {
        m_dataList = list;
        m_tableView->reloadData();
        // The tip waits for the list, so it appears over a filled table. A view-only visit skips
        // it without marking it as seen, and a later normal visit can still show it.
        if (!m_isChaKan && !SaveData::hasValue(kTipKey))
            rookieTips1();
    });
}

int RenwuFangfaCategoriesViewController::numberOfSectionsInTableView(ui::TableView *)
{
    return int(m_dataList.size());
}

int RenwuFangfaCategoriesViewController::tableViewNumberOfRowsInSection(ui::TableView *, int section)
{
    // value() yields a default-constructed group for a section outside the list, where at() would
    // require a valid index.
    return int(m_dataList.value(section).fitnessWayCategories().size());
}

qreal RenwuFangfaCategoriesViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

qreal RenwuFangfaCategoriesViewController::tableViewHeightForHeaderInSection(ui::TableView *, int)
{
    return kHeaderHeight;
}

QWidget *RenwuFangfaCategoriesViewController::tableViewViewForHeaderInSection(ui::TableView *, int section)
{
    const qreal width = Function::getScreenWidth();
    auto *header = new ui::View(QRectF(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(Function::getColorForRootBg());
    auto *title = new ui::Label(QRectF(10, 0, width - 20, kHeaderHeight));
    title->setFont(ui::Font::systemFontOfSize(14));
    title->setTextColor(Function::getColorForTitle3());
    title->setText(m_dataList.value(section).fitnessWayCategoryTitle());
    header->addSubview(title);
    // The line lies inside the header's height, along its bottom edge, so kHeaderHeight stays the
    // full height of the section header.
    auto *line = new ui::View(QRectF(0, kHeaderHeight - ui::View::hairline(), width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
    header->addSubview(line);
    return header;
}

ui::TableViewCell *RenwuFangfaCategoriesViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                                       const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier);
    // The fixed look is set once, when no reusable cell is at hand; the content is filled in below
    // for new and reused cells alike.
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(Qt::transparent);
    }
    // Holds the row without its section, so the first row of every section has tag 0. The tag
    // alone does not identify a category.
    cell->setTag(indexPath.row);
    cellContentWithIndexPath(indexPath, cell);
    return cell;
}

// Fills the cell by finding its parts through their tags: the card inside the cell's content view,
// and the other parts inside the card. A reused cell thus has its parts updated instead of getting
// a second set, which is why the tags must stay distinct.
void RenwuFangfaCategoriesViewController::cellContentWithIndexPath(const ui::IndexPath &indexPath,
                                                                   ui::TableViewCell *cell)
{
    const FitnessWayCategorie *held = rowAt(m_dataList, indexPath.section, &FitnessWayCategories::fitnessWayCategories, indexPath.row);
    // Null means the path matches no category in the list; the cell is then left as it is.
    if (!held)
        return;
    const FitnessWayCategorie categorie = *held;
    const qreal width = Function::getScreenWidth();
    ui::View *card = Function::viewFindWithView(cell->contentView(), CardTag);
    card->setFrame(QRectF(0, 0, width, kRowHeight));
    card->setBackgroundColor(Qt::white);

    ui::ImageView *picture = Function::imageViewFindWithView(card, PictureTag);
    picture->setFrame(QRectF(12, 12, 38, 38));
    // Half of the 38 side, which with clipping makes the picture round.
    picture->setCornerRadius(19);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    // Cleared first, so that a reused cell does not show the previous row's picture while the new
    // one is loading.
    picture->setImage(ui::Image());
    WebImage::setImageWithURL(picture, categorie.image());

    // The name and the count get empty frames here because placeTitleAndCount positions them, once
    // both texts are known.
    ui::Label *name = label(card, NameTag, QRectF(), 16, Function::getColorForTitle1());
    ui::Label *count = label(card, CountTag, QRectF(), 13, Function::getColorForStageCount());
    // The name gives way to its count, which ends where the row's text does.
    RenwuPageParts::placeTitleAndCount(name, categorie.title(), count,
                                       QStringLiteral("（共%1个）").arg(categorie.fitnessWayCount()), QPointF(58, 12),
                                       20, width - 26);
    // Starts at 58 and is width - 84 wide, so it ends at width - 26, the limit also given to the
    // name and count. On a screen 320 wide that is 294.
    ui::Label *content = label(card, ContentTag, QRectF(58, 31, width - 84, 20), 13, Function::getColorForMemo2());
    content->setNumberOfLines(1);
    content->setText(categorie.content());

    const ui::Image chevron = ui::Image::named(QStringLiteral("icon_right"));
    ui::ImageView *disclosure = Function::imageViewFindWithView(card, DisclosureTag);
    disclosure->setImage(chevron);
    // Keeps the image's own size, 10 from the right edge and centred in the row: a chevron 16 high
    // sits at (60 - 16) / 2 = 22.
    disclosure->setFrame(QRectF(
        QPointF(width - 10 - chevron.size().width(), (kRowHeight - chevron.size().height()) / 2), chevron.size()));
    ui::View *line = Function::viewFindWithView(card, LineTag);
    line->setFrame(QRectF(0, kRowHeight - ui::View::hairline(), width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
}

void RenwuFangfaCategoriesViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                           const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    const FitnessWayCategorie *held = rowAt(m_dataList, indexPath.section, &FitnessWayCategories::fitnessWayCategories, indexPath.row);
    if (!held)
        return;
    const FitnessWayCategorie categorie = *held;
    // The chooser is set up completely before it is pushed, so its mode and category are in place
    // when it loads. This screen does nothing with m_haveFitnessWay except carry it on.
    auto *chooser = new RenwuFangfaSelectViewController;
    chooser->setIsChaKan(m_isChaKan);
    chooser->setHaveFitnessWay(m_haveFitnessWay);
    chooser->setFitnessWayCategoryId(categorie.thisId());
    chooser->setFitnessWayCategorie(categorie);
    pushScreen(chooser, m_isChaKan ? QStringLiteral("减肥阶段") : QStringLiteral("选择阶段"));
}

QWidget *RenwuFangfaCategoriesViewController::tipHost()
{
    // Over the bars too.
    return TipOverlay::hostFor(this);
}

void RenwuFangfaCategoriesViewController::rookieTips1()
{
    // Takes away an overlay that is still showing, so that two never lie on top of each other.
    TipOverlay::dismiss(m_rookieTipsRootView);
    const QSizeF screen = ui::Screen::mainScreen()->bounds().size();
    m_rookieTipsRootView = new ui::View(QRectF(QPointF(0, 0), screen));
    m_rookieTipsRootView->setBackgroundColor(Function::getColorForTipDim());

    const ui::Image helper = ui::Image::named(QStringLiteral("zelvara"));
    const QSizeF picture = helper.size();
    const ui::Font font = ui::Font::systemFontOfSize(18);
    // The 60 is made of 20 left of the picture, 20 of padding inside the box and 20 right of it.
    // With a screen of 320 and a picture 80 wide, the text gets 180 and the box runs from 100 to
    // 300.
    const qreal textWidth = screen.width() - 60 - picture.width();
    const qreal textHeight = Function::getTextHeight(kTipText, font, float(textWidth), 10000);
    // The box's bottom edge always lies 75 below the picture's top (55 plus the 20 of padding),
    // and the whole group is centred on the screen. Text taller than 55 sticks out above the
    // picture and adds to the height: with text of 88 and a picture of 120, the group is 153, the
    // picture starts 33 below the top and the box ends at 108.
    const qreal groupHeight = textHeight > 55 ? textHeight + picture.height() - 55 : picture.height();
    const qreal top = (screen.height() - groupHeight) / 2;

    auto *image = new ui::ImageView(QRectF(QPointF(20, top + groupHeight - picture.height()), picture));
    image->setImage(helper);
    m_rookieTipsRootView->addSubview(image);
    // Shorter text lowers the box instead: at 40 it starts 15 below the top and ends at 75.
    const qreal boxY = textHeight > 55 ? top : top + 55 - textHeight;
    auto *box = new ui::View(QRectF(20 + picture.width(), boxY, textWidth + 20, textHeight + 20));
    box->setBackgroundColor(Qt::white);
    box->setCornerRadius(5);
    m_rookieTipsRootView->addSubview(box);
    auto *text = new ui::Label(QRectF(10, 10, textWidth, textHeight));
    text->setFont(font);
    text->setTextColor(Function::getColorForTitle2());
    text->setNumberOfLines(0);
    text->setAttributedText(
        kTipText, {ui::TextAttribute::withFont(kTipBoldFrom, kTipBoldLength, ui::Font::boldSystemFontOfSize(18),
                                               Function::getColorForTitle1())});
    box->addSubview(text);

    TipOverlay::present(tipHost(), m_rookieTipsRootView, [this] { handleTips1ClickEvent(); });
}

void RenwuFangfaCategoriesViewController::handleTips1ClickEvent()
{
    // Stored here and not when the tip appears, so a tip that was shown but not dismissed comes up
    // again on the next visit.
    SaveData::setValueToSettingWithName(kTipKey, QStringLiteral("ok"));
    TipOverlay::dismiss(m_rookieTipsRootView);
}
