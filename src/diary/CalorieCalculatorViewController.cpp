/*
 * Shows one diary day as a table of four meals and sport above a footer of totals. The day text in
 * m_dateTime drives it: loadData() asks for that day, and showDay() stores the reply, fills the
 * footer and reloads the table, whose callbacks read the stored day. Group headers open search
 * screens and rows open editors; both get this controller as reload delegate, so reloadTheData()
 * can read the day again. On leaving, the opener learns whether that happened. setDateTime() must
 * come before the view loads, which picks its title, menu and right button by it.
 */
#include "diary/CalorieCalculatorViewController.h"

#include "diary/DayMenu.h"
#include "diary/FoodEditViewController.h"
#include "diary/FoodHistoryRecordViewController.h"
#include "diary/FoodSearchViewController.h"
#include "diary/SportEditViewController.h"
#include "diary/SportSearchViewController.h"

#include "app/util/RowAt.h"
#include "app/screens/SnapshotShare.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/net/Error.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableViewCell.h"

namespace {

// Indexed by table section, as are the titles below: 0 to 3 for the meals and 4 for sport, the
// order that heatOfGroup() uses too.
const QStringList kGroupImages{"cal_icon_1", "cal_icon_2", "cal_icon_3", "cal_icon_4", "cal_icon_5"};
const QStringList kGroupTitles{"早餐", "午餐", "晚餐", "加餐", "运动"};
// Same order as the value labels that createFooter() hands out: budget, food, sport, deficit.
const QStringList kFooterCaptions{"预算", "饮食摄入", "运动消耗", "亏空"};
constexpr qreal kPadding = 10;
const QString kCellIdentifier = QStringLiteral("cellIdentifier");

ui::Label *label(const QRectF &frame, qreal size, const QColor &color, ui::TextAlignment alignment, QWidget *parent)
{
    auto *l = new ui::Label(frame, parent);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setBackgroundColor(Qt::transparent);
    return l;
}

ui::View *line(const QRectF &frame, QWidget *parent)
{
    auto *v = new ui::View(frame, parent);
    v->setBackgroundColor(Function::getColorForLine());
    return v;
}

const QString kDayKey = QStringLiteral("dateTime");

// Adapts the single-day read to the parameter map that loadData() passes to request(); the day
// travels in the map under kDayKey.
void readDay(const QVariantMap &parameters, QObject *context, ApiRequest::RecordBlock<CalRecordDay> block)
{
    CalRecord::getDayWithDateTime(parameters.value(kDayKey).toString(), context, std::move(block));
}

} // namespace

CalorieCalculatorViewController::CalorieCalculatorViewController(QObject *parent) : RootViewController(parent) { }

CalorieCalculatorViewController::~CalorieCalculatorViewController()
{
    // The table was given this object as data source and delegate. Both are cleared in case the
    // table outlives the controller and would call back into it.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void CalorieCalculatorViewController::setDateTime(const QString &dateTime)
{
    m_dateTime = dateTime;
    // A non-empty text selects the past-day mode, whatever date it names. The day menu writes
    // m_dateTime directly, so choosing yesterday there does not switch the mode.
    m_pastDay = !dateTime.isEmpty();
}

void CalorieCalculatorViewController::viewDidLoad()
{
    setTitle(m_pastDay ? m_dateTime : QStringLiteral("今天"));
    RootViewController::viewDidLoad();
    setDelegate(this);
    view()->setBackgroundColor(Function::getColorForRootBg());

    CustomBarItem *right = NavigationItemCustomItem::setItemWithTitle(
        navigationItem(), m_pastDay ? QStringLiteral("分享") : QStringLiteral("历史记录"), Qt::white, 14, 2);
    right->setOffset(5);
    right->addTarget(this, [this] {
        // The same test chose the button's title, so title and action agree.
        if (m_pastDay)
            share();
        else
            handleRightItemClickEvent();
    });

    if (!m_pastDay) {
        // The order of the entries fixes the meaning of the index in didSelectItemAtIndex(): the
        // number of days back from today.
        auto *menu = new DayMenu(QRectF(0, 0, 160, 44), QStringLiteral("今天"),
                                 {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("前天")}, view());
        menu->setDidSelectItemAtIndex([this](int index) { didSelectItemAtIndex(index); });
        navigationItem()->setTitleView(menu);
        m_navMenu = menu;
    }

    const qreal width = Function::getScreenWidth();
    // The table ends where the footer begins, so its rows do not run beneath the totals.
    auto *table = new ui::TableView(QRectF(0, 0, width, Function::getScreenHeight(this) - kFooterHeight),
                                    ui::TableViewStyle::Plain);
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBounces(true);
    table->setDataSource(this);
    table->setDelegate(this);
    view()->addSubview(table);
    m_tableView = table;

    // The footer must exist before loadData(), because showDay() writes to its labels without a
    // check. The share button comes after the table, which it asks to keep its end clear.
    createFooter();
    loadData();
    createShareButton();
}

void CalorieCalculatorViewController::createFooter()
{
    const qreal width = Function::getScreenWidth();
    const qreal column = width / 4;
    auto *footer
        = new ui::View(QRectF(0, Function::getScreenHeight(this) - kFooterHeight, width, kFooterHeight), view());
    footer->setBackgroundColor(Qt::white);
    line(QRectF(0, 0, width, ui::View::hairline()), footer);
    // The dividers start a sixth of the way down and cover four sixths of the height, which
    // centres them in the footer.
    for (int i = 1; i < 4; ++i)
        line(QRectF(i * column, kFooterHeight / 6, ui::View::hairline(), kFooterHeight / 6 * 4), footer);
    QList<ui::Label *> values;
    for (int i = 0; i < 4; ++i) {
        label(QRectF(i * column, 0, column, 26), 12, Function::getColorForContent3(), ui::TextAlignment::Center, footer)
            ->setText(kFooterCaptions.at(i));
        ui::Label *value = label(QRectF(i * column, 18, column, 30), 20,
                                 i < 3 ? Function::getColorForTitle3() : Function::getColorForTitle1(),
                                 ui::TextAlignment::Center, footer);
        value->setText(QStringLiteral("0"));
        values << value;
        // The unit sits in a box of fixed width centred in the column and is right-aligned, so its
        // place does not depend on the number's length. On a screen 320 wide the column is 80 and
        // the box starts 2 inside it.
        label(QRectF(i * column + (column - 76) / 2, 26, 76, 20), 8, Function::getColorForMemo2(),
              ui::TextAlignment::Right, footer)
            ->setText(QStringLiteral("大卡"));
    }
    // The positions follow kFooterCaptions; a change in the caption order has to be repeated here.
    m_zongHeatLabel = values.at(0);
    m_foodLabel = values.at(1);
    m_sportLabel = values.at(2);
    m_kuikongLabel = values.at(3);
}

void CalorieCalculatorViewController::createShareButton()
{
    const ui::Image image = ui::Image::named(QStringLiteral("icon_share_1"));
    const QSizeF size = image.size();
    auto *button = new ui::Button(QRectF(Function::getScreenWidth() - 10 - size.width(),
                                         Function::getScreenHeight(this) - kFooterHeight - 10 - size.height(),
                                         size.width(), size.height()),
                                  view());
    button->setImageForState(image);
    // Half the width makes a full circle when the image is square.
    button->setCornerRadius(size.width() / 2);
    button->onTouchUpInside([this] { share(); });
    button->raise();
    // The last group's "+" and the end of its last row scroll above it.
    if (m_tableView)
        m_tableView->keepEndClearOf(button->frame().adjusted(0, -10, 0, 0));
}

void CalorieCalculatorViewController::loadData()
{
    // An unset day becomes today and is stored, so the search screens opened later receive a real
    // date instead of an empty text. A reload after midnight therefore still asks for the day
    // already on show.
    if (m_dateTime.isEmpty())
        m_dateTime = CalRecord::dayText(sys::Clock::today());
    // Only the newest day's reply counts, failed or not: an older one shows
    // no error and leaves the HUD to the newer request.
    request(&readDay, {{kDayKey, m_dateTime}}, [this](const CalRecordDay &day) { showDay(day); }, "day");
}

void CalorieCalculatorViewController::showDay(const CalRecordDay &day)
{
    // Stored before the reload below, because the table callbacks take their counts, totals and
    // rows from m_day.
    m_day = day;
    const CalRecord &r = day.record();
    // The cast gives %ld the long it expects.
    auto number = [](int value) { return Function::stringWithFormat("%ld", long(value)); };
    m_zongHeatLabel->setText(number(r.bmr()));
    m_foodLabel->setText(number(r.allShowFoodHeat()));
    m_sportLabel->setText(number(r.sportHeat()));
    m_kuikongLabel->setText(number(r.deficit()));
    if (m_tableView) {
        m_tableView->reloadData();
        // Counterpart of m_top.expect() in didSelectItemAtIndex(); it runs after the reload, once
        // the table has been told of the new rows.
        m_top.contentShown(m_tableView);
    }
}

QStringList CalorieCalculatorViewController::footerTexts() const
{
    // Reads the labels themselves, so createFooter() must have run. Until a reply is shown the
    // four texts are "0".
    return {m_zongHeatLabel->text(), m_foodLabel->text(), m_sportLabel->text(), m_kuikongLabel->text()};
}

QString CalorieCalculatorViewController::groupCalorieText(int group) const
{
    // The text is empty while no day has been stored.
    return m_day ? Function::stringWithFormat("%ld大卡", long(m_day->record().heatOfGroup(group))) : QString();
}

void CalorieCalculatorViewController::didSelectItemAtIndex(int index)
{
    // Index 0 is today and 1 is yesterday; anything else counts as two days back.
    const int back = index == 0 ? 0 : (index == 1 ? 1 : 2);
    m_dateTime = CalRecord::dayText(sys::Clock::today().addDays(-back));
    // Another day opens at its first meal, not where the last one was left.
    m_top.expect();
    loadData();
}

// The search and edit screens report back through this. A true flag reads the day again and is
// remembered in m_backRefresh, so that tellOpener() can pass the news one screen further. A false
// flag changes nothing, and the result is true either way.
bool CalorieCalculatorViewController::reloadTheData(bool flag)
{
    if (flag) {
        m_backRefresh = true;
        loadData();
    }
    return true;
}

void CalorieCalculatorViewController::tellOpener()
{
    // The opener is told even if nothing was reloaded; the flag carries the difference. Without an
    // opener the call does nothing.
    if (ReloadTheDataDelegate *opener = m_delegateReload.get())
        opener->reloadTheData(m_backRefresh);
}

bool CalorieCalculatorViewController::handleLeftItemClickEvent(QObject *)
{
    // Told before the pop, since the pop may end this controller's life.
    tellOpener();
    if (navigationController())
        navigationController()->popViewControllerAnimated(true);
    return true;
}

void CalorieCalculatorViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    // A drag back does not go through the left button's handler, so the opener is told here. The
    // test keeps other disappearances, such as an editor being pushed on top, from counting as
    // leaving.
    if (isLeavingByDragBack())
        tellOpener();
}

void CalorieCalculatorViewController::share()
{
    SnapshotShare::shareSnapshotOfScreen(this);
}

// Takes over a newly created screen: it goes to the navigation controller or, if there is none, is
// deleted here so that it does not leak. Callers must not use the pointer afterwards. The
// assertion makes the second case stop a debug build.
void CalorieCalculatorViewController::push(ui::ViewController *screen, const QString &title)
{
    screen->setTitle(title);
    screen->setHidesBottomBarWhenPushed(true);
    Q_ASSERT(navigationController());
    if (navigationController())
        navigationController()->pushViewControllerAnimated(screen, true);
    else
        delete screen;
}

// Opens the search screen for a group. The picker gets the day on show, so it knows where a new
// entry belongs, and this controller as delegate, so it can ask for a reload. Sport has a picker
// of its own, while the meals share one.
void CalorieCalculatorViewController::handleMenuButtonClickEvent(int group)
{
    if (group == CalRecordDay::kSportGroup) {
        auto *picker = new SportSearchViewController;
        picker->setDateTime(m_dateTime);
        picker->setDelegateReload(this);
        push(picker, QStringLiteral("运动搜索"));
        return;
    }
    auto *picker = new FoodSearchViewController;
    // The group number doubles as the meal type, 0 to 3.
    picker->setType(group);
    picker->setDateTime(m_dateTime);
    picker->setDelegateReload(this);
    push(picker, QStringLiteral("食物搜索"));
}

void CalorieCalculatorViewController::handleRightItemClickEvent()
{
    push(new FoodHistoryRecordViewController, QStringLiteral("历史记录"));
}

// ---- The table --------------------------------------------------------------

int CalorieCalculatorViewController::numberOfSectionsInTableView(ui::TableView *)
{
    // Without a stored day there are no sections, so the table has no header or row to ask for.
    return m_day ? CalRecordDay::kGroupCount : 0;
}

int CalorieCalculatorViewController::tableViewNumberOfRowsInSection(ui::TableView *, int section)
{
    if (!m_day)
        return 0;
    // Sections 0 to 3 index the meals directly. That relies on CalRecordDay keeping a list for
    // each meal, even an empty one.
    return int(section == CalRecordDay::kSportGroup ? m_day->sports().size() : m_day->meals().at(section).size());
}

qreal CalorieCalculatorViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kCellHeight;
}

qreal CalorieCalculatorViewController::tableViewHeightForHeaderInSection(ui::TableView *, int)
{
    return kSectionHeight;
}

// Builds a new header on each call and returns it without a parent, for the table to place. A
// button covers the white box, so a tap beside the plus sign works as well.
QWidget *CalorieCalculatorViewController::tableViewViewForHeaderInSection(ui::TableView *, int section)
{
    const qreal width = Function::getScreenWidth();
    auto *header = new ui::View(QRectF(0, 0, width, kSectionHeight));
    header->setBackgroundColor(Function::getColorForRootBg());
    const qreal boxWidth = width - 2 * kPadding;
    auto *box = new ui::View(QRectF(kPadding, 10, boxWidth, 44), header);
    box->setBackgroundColor(Qt::white);
    box->setBorderWidth(ui::View::hairline());
    box->setBorderColor(Function::getColorForLine());
    box->setCornerRadius(5);
    box->setClipsToBounds(true);

    auto *icon = new ui::ImageView(QRectF(10, 7, 30, 30), box);
    icon->setImage(ui::Image::named(kGroupImages.at(section)));
    icon->setCornerRadius(15);
    icon->setClipsToBounds(true);
    label(QRectF(46, 0, 200, 44), 14, Function::getColorForTitle2(), ui::TextAlignment::Left, box)
        ->setText(kGroupTitles.at(section));
    // This label ends at boxWidth - 40, which leaves 8 free before the circle at boxWidth - 32.
    label(QRectF(boxWidth - 200, 0, 160, 44), 14, Function::getColorForTitle2(), ui::TextAlignment::Right, box)
        ->setText(groupCalorieText(section));

    const QColor plus = Function::getColorForAddSign();
    auto *circle = new ui::View(QRectF(boxWidth - 32, 11, 22, 22), box);
    circle->setBorderWidth(1);
    circle->setBorderColor(plus);
    circle->setCornerRadius(11);
    // Two bars of 12 by 2 cross at the middle of the 22-wide circle: 5 + 12 / 2 and 10 + 2 / 2
    // both give 11.
    for (const QRectF &bar : {QRectF(5, 10, 12, 2), QRectF(10, 5, 2, 12)})
        (new ui::View(bar, circle))->setBackgroundColor(plus);

    // Created last so that it lies above the icon, the labels and the circle and receives their
    // taps.
    auto *button = new ui::Button(QRectF(0, 0, boxWidth, 44), box);
    button->setTag(section);
    button->onTouchUpInside([this, section] { handleMenuButtonClickEvent(section); });
    return header;
}

ui::TableViewCell *CalorieCalculatorViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                                   const ui::IndexPath &indexPath)
{
    // New and recycled cells take the same path below: the subviews are looked up by tag, and
    // their frames, fonts and colours are set again, so a row does not depend on what the cell
    // showed before for its layout.
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setTag(indexPath.row);
    const qreal width = Function::getScreenWidth();
    const ui::Image arrow = ui::Image::named(QStringLiteral("icon_right"));
    const qreal arrowWidth = arrow.size().width();
    QWidget *content = cell->contentView();
    // The lookup results are used without a check, so the helpers have to return a view for a
    // newly made cell too.
    ui::View *container = Function::viewFindWithView(content, ContainerTag);
    container->setFrame(QRectF(0, 0, width, kCellHeight));

    ui::Label *name = Function::labelFindWithView(container, NameTag);
    name->setFrame(QRectF(20, 0, width - 40 - arrowWidth - 5, kCellHeight));
    name->setFont(ui::Font::systemFontOfSize(14));
    name->setTextColor(Function::getColorForContent3());
    ui::Label *amount = Function::labelFindWithView(container, AmountTag);
    // Name and amount lie over each other across the row. The name starts at the left, while the
    // amount is right-aligned and ends 8 before the arrow; the name's frame ends 5 before it.
    amount->setFrame(QRectF(20, 0, width - 40 - arrowWidth - 8, kCellHeight));
    amount->setFont(ui::Font::systemFontOfSize(13));
    amount->setTextColor(Function::getColorForMemo2());
    amount->setTextAlignment(ui::TextAlignment::Right);
    ui::ImageView *arrowView = Function::imageViewFindWithView(container, ArrowTag);
    arrowView->setImage(arrow);
    arrowView->setFrame(
        QRectF(width - 20 - arrowWidth, (kCellHeight - arrow.size().height()) / 2, arrowWidth, arrow.size().height()));
    ui::View *bottom = Function::viewFindWithView(container, LineTag);
    bottom->setFrame(QRectF(10, kCellHeight - ui::View::hairline(), width - 20, ui::View::hairline()));
    bottom->setBackgroundColor(Function::getColorForLine());

    if (indexPath.section == CalRecordDay::kSportGroup) {
        if (const SportItem *item = rowAt(m_day->sports(), indexPath.row)) {
            // textForLabel() is handed the label itself, so the label's frame and font are set
            // before this call.
            name->setText(Function::textForLabel(name, item->title()));
            amount->setText(item->amountText());
        }
    } else if (const FoodItem *item = (m_day ? rowAt(m_day->meals(), indexPath.section, indexPath.row) : nullptr)) {
        name->setText(Function::textForLabel(name, item->title()));
        amount->setText(item->amountText());
    }
    return cell;
}

void CalorieCalculatorViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                       const ui::IndexPath &indexPath)
{
    // Comes before the early returns, so a row does not stay selected when there is nothing to
    // open.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    if (!m_day)
        return;
    if (indexPath.section == CalRecordDay::kSportGroup) {
        const SportItem *held = rowAt(m_day->sports(), indexPath.row);
        if (!held)
            return;
        // The pointer leads into m_day, which showDay() replaces. The copy keeps the entry valid
        // until the push below has used its title.
        const SportItem item = *held;
        auto *editor = new SportEditViewController;
        editor->setSportRecordItemId(item.thisId());
        editor->setCalRecordId(item.calRecordId());
        editor->setTime(item.time());
        editor->setDelegateReload(this);
        push(editor, item.title());
        return;
    }
    const FoodItem *held = (m_day ? rowAt(m_day->meals(), indexPath.section, indexPath.row) : nullptr);
    if (!held)
        return;
    // Copied for the same reason as the sport entry above.
    const FoodItem item = *held;
    auto *editor = new FoodEditViewController;
    // The editor is told both which entry to change, by its id and its day record's id, and what
    // that entry holds now: food, unit and weight.
    editor->setFoodRecordItemId(item.thisId());
    editor->setCalRecordId(item.calRecordId());
    editor->setWeight(item.showWeight());
    editor->setUnitId(item.unitId());
    editor->setFoodId(item.foodId());
    editor->setDelegateReload(this);
    push(editor, item.title());
}
