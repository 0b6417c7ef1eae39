/*
 * Shows the goods of one plan run as a table with a section per category, and lets the user tick a
 * good as ready or clear the tick. m_fitnessWayGoods is the model that the table methods read;
 * loadData replaces it whole, and a tick changes one good in it. A tap stores the row and button
 * in members, asks for confirmation when marking, then sends the change, and the reply updates the
 * model and the picture. m_userFitnessWay must be set before the view loads, because both the
 * header and the requests read it.
 */
#include "plans/FitnessWayNeedGoodsViewController.h"

#include "plans/RenwuPageParts.h"

#include "app/util/RowAt.h"
#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// Used both when a row is built and after a change, so the two show the same picture for the same
// state.
ui::Image checkImage(bool ready)
{
    return ui::Image::named(ready ? QStringLiteral("icon_select_yes") : QStringLiteral("icon_select_no"));
}

ui::ImageView *roundPicture(const QRectF &frame, const QString &address)
{
    auto *picture = new ui::ImageView(frame);
    // Half the width makes a circle only of a square frame, so callers must pass equal sides: 30
    // by 30 gets a radius of 15.
    picture->setCornerRadius(frame.width() / 2);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    WebImage::setImageWithURL(picture, address);
    return picture;
}

} // namespace

FitnessWayNeedGoodsViewController::FitnessWayNeedGoodsViewController(QObject *parent) : RootViewController(parent) { }

FitnessWayNeedGoodsViewController::~FitnessWayNeedGoodsViewController() = default;

void FitnessWayNeedGoodsViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    // The header fills the top kHeaderHeight and the table starts right below it, so both sizes
    // hang on that one constant.
    addPlanHeader();
    const qreal width = Function::getScreenWidth();
    m_tableView = new ui::TableView(QRectF(0, kHeaderHeight, width, Function::getScreenHeight(this) - kHeaderHeight),
                                    ui::TableViewStyle::Plain);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setBounces(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
    // Comes last because the reply reloads the table. Until then the model has no categories and
    // the table shows no sections.
    loadData();
}

void FitnessWayNeedGoodsViewController::addPlanHeader()
{
    const qreal width = Function::getScreenWidth();
    auto *header = new ui::View(QRectF(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(Qt::transparent);
    auto *band = new ui::View(QRectF(0, 0, width, 40));
    band->setBackgroundColor(Qt::white);
    band->addSubview(roundPicture(QRectF(10, 5, 30, 30), m_userFitnessWay.image()));
    // The picture ends at 40, so the title starts after a gap of 6. On a 375 wide screen it is 269
    // wide and ends at 315, leaving 60 free on the right.
    auto *title = new ui::Label(QRectF(46, 0, width - 106, 40));
    title->setFont(ui::Font::boldSystemFontOfSize(16));
    title->setTextColor(Function::getColorForTitle3());
    title->setText(m_userFitnessWay.fitnessWayTitle());
    band->addSubview(title);
    header->addSubview(band);
    RenwuPageParts::addStrip(header, 40, width);
    view()->addSubview(header);
}

void FitnessWayNeedGoodsViewController::loadData()
{
    request(&FitnessWayGoods::getWithParameters,
            {{QStringLiteral("userFitnessWayId"), m_userFitnessWay.userFitnessWayId()}},
            [this](const FitnessWayGoods &goods) {
                m_fitnessWayGoods = goods;
                // The model is stored even when there is no table to reload.
                if (m_tableView)
                    m_tableView->reloadData();
            });
}

// ---- Table ------------------------------------------------------------------

int FitnessWayNeedGoodsViewController::numberOfSectionsInTableView(ui::TableView *)
{
    return int(m_fitnessWayGoods.fitnessWayGoodsCategories().size());
}

int FitnessWayNeedGoodsViewController::tableViewNumberOfRowsInSection(ui::TableView *, int section)
{
    // value() gives an empty category for a section out of range, so the count is then 0.
    return int(m_fitnessWayGoods.fitnessWayGoodsCategories().value(section).goods().size());
}

qreal FitnessWayNeedGoodsViewController::summaryHeight(const QString &summary)
{
    // The width and font must match those of the summary label in the cell, or the text is cut off
    // or leaves a gap. The 76 is 36 on the left plus the 40 of the check button on the right.
    return Function::getTextHeight(summary, ui::Font::systemFontOfSize(13), Function::getScreenWidth() - 76, 0);
}

qreal FitnessWayNeedGoodsViewController::tableViewHeightForRowAtIndexPath(ui::TableView *,
                                                                          const ui::IndexPath &indexPath)
{
    const FitnessWayGoodsSingle *held = rowAt(m_fitnessWayGoods.fitnessWayGoodsCategories(), indexPath.section, &FitnessWayGoodsCategory::goods, indexPath.row);
    // A row that the model doesn't hold takes no height.
    if (!held)
        return 0;
    const FitnessWayGoodsSingle &good = *held;
    // The summary starts at 35 and has 10 below it: a summary 32 high gives a row of 77.
    return summaryHeight(good.summary()) + 35 + 10;
}

qreal FitnessWayNeedGoodsViewController::tableViewHeightForHeaderInSection(ui::TableView *, int)
{
    return kSectionHeight;
}

QWidget *FitnessWayNeedGoodsViewController::tableViewViewForHeaderInSection(ui::TableView *, int section)
{
    const qreal width = Function::getScreenWidth();
    auto *header = new ui::View(QRectF(0, 0, width, kSectionHeight));
    header->setBackgroundColor(Function::getColorForRootBg());
    auto *title = new ui::Label(QRectF(10, 0, width - 10, kSectionHeight));
    title->setFont(ui::Font::systemFontOfSize(14));
    title->setTextColor(Function::getColorForTitle3());
    title->setText(m_fitnessWayGoods.fitnessWayGoodsCategories().at(section).title());
    header->addSubview(title);
    // The line sits inside the bottom edge, one hairline up, so the header keeps its height.
    RenwuPageParts::addLine(header, kSectionHeight - ui::View::hairline(), width);
    return header;
}

ui::TableViewCell *FitnessWayNeedGoodsViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                                     const ui::IndexPath &indexPath)
{
    const FitnessWayGoodsSingle *held = rowAt(m_fitnessWayGoods.fitnessWayGoodsCategories(), indexPath.section, &FitnessWayGoodsCategory::goods, indexPath.row);
    if (!held)
        return nullptr;
    const FitnessWayGoodsSingle &good = *held;
    const qreal width = Function::getScreenWidth();
    // Asks the same method that the table uses, so the card fills the row exactly.
    const qreal height = tableViewHeightForRowAtIndexPath(tableView, indexPath);
    // Built anew each time (rows are few): a row always shows the model.
    auto *cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, QString());
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setTag(indexPath.row);
    auto *card = new ui::View(QRectF(0, 0, width, height));
    card->setBackgroundColor(Qt::white);
    cell->contentView()->addSubview(card);
    card->addSubview(roundPicture(QRectF(10, 10, 20, 20), good.image()));
    auto *title = new ui::Label(QRectF(36, 10, width - 76, 20));
    title->setFont(ui::Font::systemFontOfSize(16));
    title->setTextColor(Function::getColorForContent4());
    title->setText(good.title());
    card->addSubview(title);
    auto *summary = new ui::Label(QRectF(36, 35, width - 76, summaryHeight(good.summary())));
    summary->setFont(ui::Font::systemFontOfSize(13));
    summary->setTextColor(Function::getColorForMemo1());
    // Zero lines means no limit, which the measured height relies on; a long summary wraps in
    // full.
    summary->setNumberOfLines(0);
    summary->setLineBreakMode(ui::LineBreakMode::CharWrap);
    summary->setText(good.summary());
    card->addSubview(summary);
    // Fills the 40 that the title and summary leave free on the right.
    auto *check = new ui::Button(QRectF(width - 40, 0, 40, 40));
    // The tag is how checkButtonAt finds this button among the cell's views.
    check->setTag(kCheckButtonTag);
    check->setImageForState(checkImage(good.isReady()));
    // The row isn't captured; checkFitnessWayGoods works it out from the button's place in the
    // table at the time of the tap.
    check->onTouchUpInside([this, check] { checkFitnessWayGoods(check); });
    card->addSubview(check);
    RenwuPageParts::addLine(card, height - ui::View::hairline(), width);
    return cell;
}

void FitnessWayNeedGoodsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                         const ui::IndexPath &indexPath)
{
    // Tapping a row only clears its selection; a good changes through its check button.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

ui::Button *FitnessWayNeedGoodsViewController::checkButtonAt(const ui::IndexPath &indexPath) const
{
    // Gives null when there is no table, no cell for that row, or no button with the tag, so
    // callers must check the result.
    ui::TableViewCell *cell = m_tableView ? m_tableView->cellForRowAtIndexPath(indexPath) : nullptr;
    return cell ? qobject_cast<ui::Button *>(cell->contentView()->viewWithTag(kCheckButtonTag)) : nullptr;
}

// ---- Ticking ------------------------------------------------------------------

void FitnessWayNeedGoodsViewController::checkFitnessWayGoods(ui::Button *button)
{
    // A button that can't be traced to a row ends the tap here, before the members change.
    const ui::IndexPath path = Function::findIndexPathWithInternalView(button, m_tableView);
    if (!path.isValid())
        return;
    // Set before checkedGood(), which reads it, and kept in a member because the alert's answer
    // comes in a later call.
    m_checkIndexPath = path;
    m_checkButton = button;
    const std::optional<FitnessWayGoodsSingle> good = checkedGood();
    if (!good)
        return;
    // Clearing a tick is sent at once; only setting one asks first.
    if (good->isReady()) {
        noCheckGoods();
        return;
    }
    auto *alert = new ui::AlertView(kCheckQuestion, QString(), this, QStringLiteral("取消"), {QStringLiteral("确定")});
    // The tag lets the click handler tell this question from other alerts that reach it.
    alert->setTag(kCheckAlertTag);
    alert->show();
}

void FitnessWayNeedGoodsViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // Index 1 is the confirming button, as the cancel button takes 0; cancelling sends nothing.
    if (alertView->tag() == kCheckAlertTag && buttonIndex == 1)
        checkGoods();
}

std::optional<FitnessWayGoodsSingle> FitnessWayNeedGoodsViewController::checkedGood() const
{
    const QList<FitnessWayGoodsCategory> &categories = m_fitnessWayGoods.fitnessWayGoodsCategories();
    // The section is checked before its goods are fetched, since at() needs a valid index. The
    // good is returned as a copy, so it stays usable if the model is replaced.
    if (m_checkIndexPath.section < 0 || m_checkIndexPath.section >= categories.size())
        return std::nullopt;
    const QList<FitnessWayGoodsSingle> &goods = categories.at(m_checkIndexPath.section).goods();
    if (m_checkIndexPath.row < 0 || m_checkIndexPath.row >= goods.size())
        return std::nullopt;
    return goods.at(m_checkIndexPath.row);
}

void FitnessWayNeedGoodsViewController::checkGoods()
{
    changeGoods(true);
}

void FitnessWayNeedGoodsViewController::noCheckGoods()
{
    changeGoods(false);
}

void FitnessWayNeedGoodsViewController::changeGoods(bool ready)
{
    // Looked up again and not handed over from the tap, because the list may have been reloaded
    // while the question was open.
    const std::optional<FitnessWayGoodsSingle> good = checkedGood();
    if (!good)
        return;
    // A local copy, because another tap can overwrite m_checkIndexPath before the reply arrives.
    const ui::IndexPath path = m_checkIndexPath;
    const QVariantMap parameters{{QStringLiteral("userFitnessWayId"), m_userFitnessWay.userFitnessWayId()},
                                 {QStringLiteral("mallChannelGoodId"), good->thisId()}};
    // Both functions have the same signature, so one pointer can hold either and the parameters
    // are shared.
    auto operation = ready ? &FitnessWayGoods::addWithParameters : &FitnessWayGoods::deleteWithParameters;
    // The model changes in the reply's block and not on the tap, so the tick doesn't run ahead of
    // the server.
    request(operation, parameters, [this, path, ready] {
        QList<FitnessWayGoodsCategory> categories = m_fitnessWayGoods.fitnessWayGoodsCategories();
        // The list may have become shorter since the request was sent, and a row that is gone is
        // left alone.
        if (path.section >= categories.size() || path.row >= categories.at(path.section).goods().size())
            return;
        // These lists are copies, so the change is written back from the inside out: the good into
        // its list, the list into its category, the categories into the model. Leaving out a step
        // would lose the tick at the next reload of the table.
        QList<FitnessWayGoodsSingle> goods = categories[path.section].goods();
        goods[path.row].setIsReady(ready);
        categories[path.section].setGoods(goods);
        m_fitnessWayGoods.setFitnessWayGoodsCategories(categories);
        if (m_checkButton)
            m_checkButton->setImageForState(checkImage(ready));
    });
}
