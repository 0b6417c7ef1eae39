/*
 * Shows the tasks in a table and lets the switch in a row turn its task on or off. viewDidLoad
 * makes the table first and then asks for the list; the answer lands in m_dataList, which the
 * table callbacks read by row, with one extra row after the last task for the create button. A
 * flipped switch changes m_dataList at once, sends the new state to the server and is turned back
 * if that fails. Pages opened from here get this object as their reload delegate, so a change made
 * there can have the list fetched again.
 */
#include "plans/RenwuManageViewController.h"

#include "plans/RenwuAddViewController.h"
#include "plans/RenwuClockViewController.h"
#include "plans/RenwuDetailViewController.h"

#include "app/util/RowAt.h"
#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString kCellIdentifier = QStringLiteral("cellIdentifier");
const QString kButtonCellIdentifier = QStringLiteral("buttonCellIdentifier");

// The label is looked up by parent and tag, so a tag must stand for one label within its panel.
// Only look and place are set here; the caller chains setText on the result.
ui::Label *label(QWidget *parent, int tag, const QRectF &frame, qreal size, const QColor &color)
{
    ui::Label *l = Function::labelFindWithView(parent, tag);
    l->setFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setTextColor(color);
    l->setBackgroundColor(Qt::transparent);
    return l;
}

void line(QWidget *parent, int tag, qreal y, qreal width)
{
    ui::View *l = Function::viewFindWithView(parent, tag);
    // y is the top edge, so a line meant to close a panel has to start one hairline above the
    // panel's end.
    l->setFrame(QRectF(0, y, width, ui::View::hairline()));
    l->setBackgroundColor(Function::getColorForLine());
}

// One stroke of the button's plus sign. The radius of 1.5 is half the stroke's thickness of 3,
// which makes its ends round.
ui::View *bar(ui::View *parent, const QRectF &frame)
{
    auto *view = new ui::View(frame);
    view->setBackgroundColor(Function::getColorForPlusSign());
    view->setCornerRadius(1.5);
    // The stroke lies on top of the button, so it must not take the taps meant for it.
    view->setUserInteractionEnabled(false);
    parent->addSubview(view);
    return view;
}

} // namespace

RenwuManageViewController::RenwuManageViewController(QObject *parent) : ReportingScreen(parent) { }

RenwuManageViewController::~RenwuManageViewController() = default;

// The times are appended to the day part one by one, each after a space: "每天" with the times
// "08:00" and "20:00" gives "每天 08:00 20:00".
QString RenwuManageViewController::getTaskClockToString(const QString &weeks, const QString &clockDetails)
{
    const QString days = RenwuClockViewController::getDaysText(RenwuClockViewController::daysStateFromText(weeks));
    // Without a day the times are not read at all, even if some are stored.
    if (days == QStringLiteral("永不"))
        return QStringLiteral("不提醒");
    QString result = days;
    const QJsonArray times = TaskClock::detailsArrayFromText(clockDetails);
    // Both values go into one arg call, which fills the places in a single pass, so a percent sign
    // in the text gathered so far is not taken for a place marker.
    for (const QJsonValue &time : times)
        result = QStringLiteral("%1 %2").arg(result, Json::stringValue(time.toObject(), QStringLiteral("Time")));
    return result;
}

QString RenwuManageViewController::clockTextForTask(const Task &task)
{
    // The optional is tested before it is read. A clock that is absent, switched off or has a
    // number below 1 gives kNoClock; an enabled one without a day gets past this test and reads
    // "不提醒" instead.
    const std::optional<TaskClock> &clock = task.clock();
    if (!clock || !clock->clockEnable() || clock->clockNumber() < 1)
        return kNoClock;
    return getTaskClockToString(clock->clockWeeks(), clock->clockDetails());
}

void RenwuManageViewController::viewDidLoad()
{
    ReportingScreen::viewDidLoad();
    // The table comes before the request: until the answer arrives m_dataList is empty and the
    // table has just its button row.
    m_tableView = addScreenTable();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    createDataList();
}

bool RenwuManageViewController::reloadTheData(bool flag)
{
    // With false neither the mark nor the list is touched. With true the same back-refresh mark is
    // set as after a saved switch.
    if (flag) {
        setBackRefresh(true);
        createDataList();
    }
    return true;
}

void RenwuManageViewController::createDataList()
{
    request(&Task::getListWithParameters, {}, [this](const QList<Task> &list) {
        m_dataList = list;
        // m_tableView is a QPointer and turns null when the table is deleted, so an answer coming
        // after that only replaces the list.
        if (m_tableView)
            m_tableView->reloadData();
    });
}

int RenwuManageViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    // The extra row is the button: three tasks give rows 0 to 2 and the button in row 3, an empty
    // list gives the button in row 0.
    return int(m_dataList.size()) + 1;
}

qreal RenwuManageViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    // A task row is 110 high, since its panel of 100 starts at y 10 and leaves a gap above. The
    // button row's 64 is the button's 44 with 10 above and below.
    return indexPath.row < m_dataList.size() ? kCellHeight + 10 : kButtonRowHeight;
}

ui::TableViewCell *RenwuManageViewController::tableViewCellForRowAtIndexPath(ui::TableView *,
                                                                             const ui::IndexPath &indexPath)
{
    const bool button = indexPath.row >= m_dataList.size();
    auto *cell
        = new ui::TableViewCell(ui::TableViewCellStyle::Default, button ? kButtonCellIdentifier : kCellIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    cell->setTag(indexPath.row);
    if (button)
        fillButtonRow(cell);
    else
        cellContentWithIndexPath(indexPath, cell);
    return cell;
}

void RenwuManageViewController::fillButtonRow(ui::TableViewCell *cell)
{
    const qreal width = Function::getScreenWidth() - 20;
    auto *button = new ui::Button(QRectF(10, 10, width, 44));
    button->setBackgroundColor(Qt::white);
    button->setTitleForState(QStringLiteral("创建新任务"));
    button->setTitleColorForState(Function::getColorForAddRowTitle());
    button->setBorderWidth(ui::View::hairline());
    button->setBorderColor(Function::getColorForLine());
    button->setCornerRadius(4);
    button->onTouchUpInside([this] { handleButtonEvent(); });
    // The plus sign ends where a centred title 100 wide would begin. With a button 300 wide the
    // centre is at x 92, the flat stroke runs from 84 to 100, and 22 is half the button's height.
    const QPointF centre((width - 100) / 2 - 8, 22);
    bar(button, QRectF(centre.x() - 8, centre.y() - 1.5, 16, 3));
    bar(button, QRectF(centre.x() - 1.5, centre.y() - 8, 3, 16));
    cell->contentView()->addSubview(button);
}

void RenwuManageViewController::cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell)
{
    // A null result leaves the cell empty instead of reading outside the list.
    const Task *held = rowAt(m_dataList, indexPath.row);
    if (!held)
        return;
    const Task &task = *held;
    const qreal width = Function::getScreenWidth();
    ui::View *panel = Function::viewFindWithView(cell->contentView(), PanelTag);
    panel->setFrame(QRectF(0, 10, width, kCellHeight));
    panel->setBackgroundColor(Qt::white);

    ui::ImageView *picture = Function::imageViewFindWithView(panel, PictureTag);
    picture->setFrame(QRectF(15, 12, 38, 38));
    picture->setCornerRadius(19);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    // The picture is emptied first, so the waiting colour shows until the web image is there.
    picture->setImage(ui::Image());
    WebImage::setImageWithURL(picture, task.image());
    label(panel, TitleTag, QRectF(59, 12, 200, 20), 16, Function::getColorForTitle1())
        ->setText(task.videoCount() > 0 ? QStringLiteral("%1 🎬").arg(task.title()) : task.title());
    // The label starts at 59 and ends at width - 71, which is 6 short of the switch at width - 65.
    // A task that is off shows kNotSelected in place of its summary.
    label(panel, SummaryTag, QRectF(59, 32, width - 130, 20), 13, Function::getColorForMemo1())
        ->setText(task.selectedTask() ? task.summary() : kNotSelected);

    ui::Switch *control = Function::zjswitchFindWithView(panel, SwitchTag);
    control->setFrame(QRectF(width - 65, 15, 50, 32));
    control->setBackgroundColor(Qt::transparent);
    control->setTintColor(Function::getColorForButton1_());
    control->setOnTintColor(Function::getColorForButton1());
    control->setOn(task.selectedTask());
    // The handler is attached after setOn, so filling a new row is not taken for a flip by the
    // user.
    control->onValueChanged([this](ui::Switch *s) { handleSwitchEvent(s); });

    label(panel, ClockTag, QRectF(15, kCellHeight - 40, width - 30, 40), 13, Function::getColorForMemo3())
        ->setText(clockTextForTask(task));
    line(panel, TopLineTag, 0, width);
    line(panel, BottomLineTag, kCellHeight - ui::View::hairline(), width);
    line(panel, ClockLineTag, kCellHeight - 40, width);
}

void RenwuManageViewController::handleSwitchEvent(ui::Switch *control)
{
    // The row is found from where the switch sits in the table, and the range test drops a switch
    // that no longer belongs to a task row.
    const ui::IndexPath indexPath = Function::findIndexPathWithInternalView(control, m_tableView);
    if (indexPath.row < 0 || indexPath.row >= m_dataList.size())
        return;
    // The id and the wanted state are copied before setSelected reloads the table. The reply works
    // with these copies, as the row may have moved by then, and control is not used again.
    const int taskId = m_dataList.at(indexPath.row).thisId();
    const bool selected = !m_dataList.at(indexPath.row).selectedTask();
    setSelected(taskId, selected);
    showHud();
    Task::putSelectedTask(taskId, selected, this, [this, taskId, selected](const net::Error &error) {
        hideHud();
        if (error) {
            // The server kept the old state: so does the row.
            setSelected(taskId, !selected);
            handleError(error);
            return;
        }
        setBackRefresh(true);
        updateLatestUserStateWithBlock();
        successTipsWithText(selected ? QStringLiteral("任务开启成功") : QStringLiteral("任务已关闭"));
    });
}

// Serves both the flip and its undo. An id that is no longer in the list changes no task; the
// reload redraws the switch and the summary text, which both depend on this state.
void RenwuManageViewController::setSelected(int taskId, bool selected)
{
    // By id: the list may have been reloaded meanwhile.
    for (Task &task : m_dataList)
        if (task.thisId() == taskId)
            task.setSelectedTask(selected);
    if (m_tableView)
        m_tableView->reloadData();
}

void RenwuManageViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                 const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    // The row below the tasks has no task to open; its button handles its own taps.
    if (indexPath.row >= m_dataList.size())
        return;
    const Task &task = m_dataList.at(indexPath.row);
    // The two pages get the same id and delegate, both set before the push; the editor is titled
    // with the task's name, the read-only page with a fixed text.
    if (task.isDefine()) {
        auto *editor = new RenwuAddViewController;
        editor->setThisId(task.thisId());
        editor->setDelegateReload(this);
        pushScreen(editor, task.title());
        return;
    }
    auto *detail = new RenwuDetailViewController;
    detail->setThisId(task.thisId());
    detail->setDelegateReload(this);
    pushScreen(detail, QStringLiteral("任务详情"));
}

void RenwuManageViewController::handleButtonEvent()
{
    // No id is set here, unlike in the row tap: that is what sets a new task apart from one being
    // edited.
    auto *editor = new RenwuAddViewController;
    editor->setDelegateReload(this);
    pushScreen(editor, QStringLiteral("自定义任务"));
}
