/*
 * Shows the day's tasks in up to three groups, with a last section for adding a task, and lets a
 * row be rated through a swipe menu. loadData fetches the day, and fillData turns it into
 * m_titleList and m_dataList, two lists with matching indexes that the table methods read. The
 * rows are shared TaskState objects, so a rank saved here or on the detail page needs a redraw but
 * no new load. One menu at a time is recorded as open, and its section and row tell the menu
 * buttons which task they mean. A first-use tip may lie over the screen and holds back the opening
 * of tasks until it is dismissed.
 */
#include "plans/RenwuViewController.h"

#include "plans/RenwuCategoryViewController.h"
#include "plans/RenwuShowViewController.h"
#include "plans/TodayTask.h"

#include "app/util/RowAt.h"
#include "app/records/UserState.h"
#include "app/records/ClockTime.h"
#include "app/store/SaveData.h"
#include "app/util/DateHelper.h"
#include "app/util/Function.h"
#include "app/widgets/RotationImageView.h"
#include "app/widgets/ViewTapRecognizer.h"
#include "app/widgets/WebImage.h"

#include "services/Analytics.h"
#include "services/Services.h"

#include "platform/sys/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// Separate identifiers keep the two kinds of cells apart, so the cell with the add button is not
// handed out for a task row.
const QString kCellIdentifier = QStringLiteral("cellIdentifier");
const QString kEndIdentifier = QStringLiteral("CellEndIdentifier");
// Time between the start of the menu's closing and the save, so the redraw after saving does not
// fall into the first part of that movement.
constexpr int kSaveDelayMs = 300;

// Bundles a group's title and colours for the header and the rows. Both lists are indexed by the
// numeric value of TaskState::Group, so their order must follow that enum. The keys are read again
// as plain strings in drawFace and in the header method.
QVariantMap groupHeader(TaskState::Group group)
{
    static const QStringList titles{QStringLiteral("重要任务"), QStringLiteral("日常任务"),
                                    QStringLiteral("自定义任务")};
    const QList<QColor> colors{Function::getColorForImportantTasks(), Function::getColorForDailyTasks(),
                               Function::getColorForCustomTasks()};
    return {{QStringLiteral("title"), titles.at(group)},
            {QStringLiteral("color"), colors.at(group)},
            {QStringLiteral("cellTitleColor"), Function::getColorForTitle1()},
            {QStringLiteral("cellOtherColor"), Function::getColorForContent1()},
            {QStringLiteral("cellWanchengColor"), Function::getColorForTaskDone()}};
}

// A key that is not in the map yields an invalid colour, not an error, so a misspelt key shows up
// just in the drawing.
QColor groupColor(const QVariantMap &group, const char *key)
{
    return group.value(QString::fromLatin1(key)).value<QColor>();
}

// One reminder time of a task: read as a time ("7:5" is 07:05), so times
// order by the clock and not by their text; invalid when unreadable.
struct Reminder
{
    QTime time;
    QString text;
};

// A readable time gets its text rewritten as HH:mm, while an unreadable one keeps the text it came
// with beside an invalid time.
Reminder readReminder(const QString &text)
{
    const QTime time = ClockTime::fromText(text);
    return {time, time.isValid() ? time.toString(QStringLiteral("HH:mm")) : text};
}

// The reminder times, earliest first; unreadable ones last, in their order.
QList<Reminder> remindersOf(const TaskClock &clock)
{
    QList<Reminder> reminders;
    const QJsonArray details = clock.clockDetailsArray();
    for (const QJsonValue &entry : details)
        reminders << readReminder(Json::stringValue(Json::toObject(entry), QStringLiteral("Time")));
    // Readable times sort before unreadable ones, and two unreadable ones compare as equal, which
    // lets the stable sort keep their order. "18:00", "abc", "7:5" become 07:05, 18:00, abc.
    std::stable_sort(reminders.begin(), reminders.end(), [](const Reminder &a, const Reminder &b) {
        if (a.time.isValid() != b.time.isValid())
            return a.time.isValid();
        return a.time.isValid() && a.time < b.time;
    });
    return reminders;
}

// A reminder that is switched on, has times and names weekdays, on `day`.
bool remindsOn(const std::optional<TaskClock> &clock, const QDate &day)
{
    static const QStringList names{QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
                                   QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"),
                                   QStringLiteral("周日")};
    if (!clock || clock->clockNumber() < 1 || !clock->clockEnable() || !clock->hasClockWeeks())
        return false;
    // The names run from Monday to Sunday, so getWeek has to count Monday as 1 for the index to
    // fit. Noon merely turns the date into the date with time that getWeek takes.
    return clock->clockWeeks().contains(names.value(Function::getWeek(QDateTime(day, QTime(12, 0))) - 1));
}

} // namespace

RenwuViewController::RenwuViewController(QObject *parent) : ReportingScreen(parent) { }

// The tip's views are children of the tab bar's or navigation controller's view where there is
// one, so they would outlast this screen if they were not removed here.
RenwuViewController::~RenwuViewController()
{
    removeTips();
}

void RenwuViewController::viewDidLoad()
{
    ReportingScreen::viewDidLoad();
    m_tableView = addScreenTable();
    // Data source and delegate are set before the load starts, so the reload in fillData finds
    // both in place.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    loadData();
}

// Picks the one marker for a row from its arguments alone. For today a result gives Done, a task
// with no reminder today gives Dot, a reminder still ahead gives ClockOn, and reminders that have
// all passed give Warning. With reminders at 07:05 and 18:00 and no result, noon gives ClockOn
// with "18:00" and 19:00 gives Warning.
RenwuViewController::Marker RenwuViewController::markerForTask(const TaskState &task, bool tomorrow,
                                                               const QDateTime &now, QString *time)
{
    // Cleared first, so the caller gets an empty text for the markers that carry no time.
    if (time)
        time->clear();
    const std::optional<TaskClock> &clock = task.clock();
    // For tomorrow the rank plays no part: the earliest reminder is shown, or a dot if the next
    // day has none.
    if (tomorrow) {
        const QList<Reminder> reminders = clock ? remindersOf(*clock) : QList<Reminder>();
        // Unreadable times are sorted last, so an invalid first one means that none of them can be
        // read.
        if (!remindsOn(clock, now.date().addDays(1)) || reminders.isEmpty() || !reminders.first().time.isValid())
            return Marker::Dot;
        if (time)
            *time = reminders.first().text;
        return Marker::Clock;
    }
    // remindsOn is false for a task without a clock, so past this point the optional holds a value
    // and may be dereferenced.
    if (!remindsOn(clock, now.date()))
        return task.rank() != 0 ? Marker::Done : Marker::Dot;
    const QList<Reminder> reminders = remindersOf(*clock);
    auto coming = std::find_if(reminders.begin(), reminders.end(), [&now](const Reminder &r) {
        // Compared with the seconds of the present time: an 18:00 reminder is still ahead at
        // 18:00:00 and has passed a second later. The list is sorted, so the first match is the
        // next one due.
        return r.time.isValid() && QDateTime(now.date(), r.time) >= now;
    });
    if (task.rank() != 0)
        return Marker::Done;
    if (coming == reminders.end())
        return Marker::Warning;
    if (time)
        *time = coming->text;
    return Marker::ClockOn;
}

// For changes that this screen cannot know in detail, such as an added task or changed reminders:
// the whole day is fetched again. With false nothing happens, which the detail page relies on, as
// it reports both of its flags on leaving.
bool RenwuViewController::reloadTheData(bool flag)
{
    if (flag) {
        setBackRefresh(true);
        loadData();
    }
    return true;
}

// Redraws from the rows already held. That is enough after a result was saved on the detail page,
// because that page wrote the rank into the TaskState it shares with this list.
bool RenwuViewController::reloadThePage(bool flag)
{
    if (flag) {
        setBackRefresh(true);
        if (m_tableView)
            m_tableView->reloadData();
    }
    return true;
}

void RenwuViewController::loadData()
{
    const QString today = DateHelper::stringFromDate(sys::Clock::now(), QStringLiteral("yyyy-MM-dd"));
    request(&TodayTask::getWithParameters, {{QStringLiteral("datetime"), today}},
            [this](const TaskState::DayGroups &day) { fillData(day); });
}

// Rebuilds both lists from scratch. A group without tasks gets no section, so a section number is
// not a group number: on a day without important tasks, section 0 holds the daily ones.
void RenwuViewController::fillData(const TaskState::DayGroups &day)
{
    m_titleList.clear();
    m_dataList.clear();
    for (int g = 0; g < TaskState::GroupCount; ++g) {
        QList<TaskState> tasks = day.at(g);
        if (tasks.isEmpty())
            continue;
        // The key handed over for each task is its paixuClockTime, or an invalid QVariant if it
        // has none.
        Function::changeArray<TaskState>(
            tasks, [](const TaskState &t) { return t.paixuClockTime() ? QVariant(*t.paixuClockTime()) : QVariant(); },
            true);
        // Each row becomes a shared object, so a detail page or a save on its way can keep its
        // task after this list has been filled again.
        QList<std::shared_ptr<TaskState>> shared;
        for (const TaskState &t : std::as_const(tasks))
            shared << std::make_shared<TaskState>(t);
        // Title and rows are appended together; the table methods use one section index for both
        // lists.
        m_titleList << groupHeader(TaskState::Group(g));
        m_dataList << shared;
    }
    // The recorded section and row point into the old lists, so they must not survive the refill.
    clearEditingRecord();
    if (m_tableView)
        m_tableView->reloadData();
    considerTips();
}

// A thisDay of 0 makes the rows show the next day's reminders. Without a user state the rules for
// today apply.
bool RenwuViewController::isTomorrow() const
{
    return userState() && userState()->userFitnessWay().thisDay() == 0;
}

// ---- Table ------------------------------------------------------------------

int RenwuViewController::numberOfSectionsInTableView(ui::TableView *)
{
    // The extra section holds the add button. With no tasks at all it is section 0, so the button
    // is still offered.
    return int(m_dataList.size()) + 1;
}

int RenwuViewController::tableViewNumberOfRowsInSection(ui::TableView *, int section)
{
    return section < m_dataList.size() ? int(m_dataList.at(section).size()) : 1;
}

qreal RenwuViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    return indexPath.section < m_dataList.size() ? kCellHeight : kEndCellHeight;
}

qreal RenwuViewController::tableViewHeightForHeaderInSection(ui::TableView *, int section)
{
    // The last section lies past the titles and gets neither height nor header view.
    return section < m_titleList.size() ? kSectionHeight : 0;
}

QWidget *RenwuViewController::tableViewViewForHeaderInSection(ui::TableView *, int section)
{
    if (section >= m_titleList.size())
        return nullptr;
    const QVariantMap group = m_titleList.at(section);
    const QColor color = groupColor(group, "color");
    const qreal width = Function::getScreenWidth();
    auto *header = new ui::View(QRectF(0, 0, width, kSectionHeight));
    header->setBackgroundColor(Function::getColorForRootBg());
    // The circle's centre is at x 16 (9 plus half of 14), in line with the 2 wide time line at 15
    // and with the markers of the rows below.
    auto *circle = new ui::View(QRectF(9, 11, 14, 14));
    circle->setBackgroundColor(Qt::white);
    circle->setCornerRadius(7);
    circle->setBorderWidth(2);
    circle->setBorderColor(color);
    header->addSubview(circle);
    auto *title = new ui::Label(QRectF(29, 0, width - 32, kSectionHeight));
    title->setFont(ui::Font::systemFontOfSize(14));
    title->setTextColor(color);
    title->setText(group.value(QStringLiteral("title")).toString());
    header->addSubview(title);
    auto *line = new ui::View(QRectF(0, kSectionHeight - ui::View::hairline(), width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
    header->addSubview(line);
    return header;
}

ui::TableViewCell *RenwuViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                       const ui::IndexPath &indexPath)
{
    if (indexPath.section >= m_dataList.size())
        return endCell(tableView);
    // The cast gives null both for no cell and for one of another class; either way a new cell is
    // made.
    auto *cell = qobject_cast<TableViewCellCustom *>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = new TableViewCellCustom(ui::TableViewCellStyle::Value1, kCellIdentifier, true);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setTag(indexPath.row);
    // Set on new and reused cells alike, so the menu callbacks of whichever cell is swiped come to
    // this screen.
    cell->setDelegate(this);
    cellContentWithIndexPath(indexPath, cell);
    return cell;
}

// The button and its handler are set up once, when the cell is created. A reused cell comes back
// complete, which keeps one tap from adding a task twice.
ui::TableViewCell *RenwuViewController::endCell(ui::TableView *tableView)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kEndIdentifier);
    if (cell)
        return cell;
    cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, kEndIdentifier);
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const qreal width = Function::getScreenWidth();
    auto *holder = new ui::View(QRectF(0, 0, width, kEndCellHeight));
    holder->setTag(10);
    cell->contentView()->addSubview(holder);
    auto *button = new ui::Button(QRectF(10, 20, width - 20, 40));
    button->setTag(kAddButtonTag);
    button->setBackgroundColor(Function::getColorForButton1());
    button->setTitleForState(QStringLiteral("添加新任务"));
    button->setTitleColorForState(Qt::white);
    button->setTitleFont(ui::Font::systemFontOfSize(16));
    button->setCornerRadius(4);
    button->onTouchUpInside([this] { addTask(); });
    holder->addSubview(button);
    return cell;
}

// Fills a new or reused cell for its row. Everything that depends on the task has to be set on
// each pass, because the cell may have shown another task before. A row outside the lists or an
// empty pointer leaves the cell as it is.
void RenwuViewController::cellContentWithIndexPath(const ui::IndexPath &indexPath, TableViewCellCustom *cell)
{
    const qreal width = Function::getScreenWidth();
    const std::shared_ptr<TaskState> *held = rowAt(m_dataList, indexPath.section, indexPath.row);
    if (!held || !*held)
        return;
    const TaskState &task = **held;
    cell->menuView()->setFrame(QRectF(0, 0, width, kCellHeight));
    // Keeps the present x, which may be shifted while the menu is open, so a redraw does not push
    // the face back by itself.
    cell->cellView()->setFrame(QRectF(cell->cellView()->frame().x(), 0, width, kCellHeight));
    cell->setMenuViewSlideWidth(kMenuWidth);
    drawMenu(cell, task.rank());
    ui::View *face = Function::viewFindWithView(cell->cellView(), kCellRootViewTag);
    face->setFrame(QRectF(0, 0, width, kCellHeight));
    face->setBackgroundColor(Qt::white);
    const bool last = indexPath.row == m_dataList.at(indexPath.section).size() - 1;
    drawFace(face, task, m_titleList.at(indexPath.section), last);
}

void RenwuViewController::drawMenu(TableViewCellCustom *cell, int rank)
{
    static const QStringList titles{QStringLiteral("完美"), QStringLiteral("一般"), QStringLiteral("很差")};
    const QList<QColor> colors{Function::getColorForPerfect(), Function::getColorForSoSoButton(),
                               Function::getColorForPoor()};
    const qreal width = Function::getScreenWidth();
    ui::View *menu = Function::viewFindWithView(cell->menuView(), kCellMenuViewTag);
    menu->setFrame(QRectF(0, 0, width, kCellHeight));
    const ui::Image check = ui::Image::named(QStringLiteral("icon_zhua_white"));
    for (int i = 0; i < 3; ++i) {
        ui::Button *button = Function::buttonFindWithView(menu, kPerfectButtonTag + i);
        // An empty title marks a button that has not been set up yet. The handler is attached in
        // this branch alone; otherwise each redraw would attach it again.
        if (button->titleForState(ui::ControlState::Normal).isEmpty()) {
            button->setTitleForState(titles.at(i));
            button->setTitleColorForState(Qt::white);
            button->setBackgroundColor(colors.at(i));
            // The handler knows its button but no row, since the cell moves between rows. The row
            // comes from the editing record when the button is pressed.
            button->onTouchUpInside([this, tag = kPerfectButtonTag + i] { rightMenuButtonClick(tag); });
        }
        button->setFrame(QRectF(width - kMenuWidth + i * 70, 0, 70, kCellHeight));
        ui::ImageView *mark = Function::imageViewFindWithView(button, kCheckMarkTag + i);
        mark->setImage(check);
        mark->setFrame(QRectF(QPointF(70 - check.size().width() - 8, 8), check.size()));
        // Rank 3 marks the first button and rank 1 the third. A rank of 4 would need index -1, so
        // no button is marked.
        mark->setHidden(!(rank >= 1 && i == 3 - rank));
    }
}

// Draws the visible part of a row. A row with a result gets one muted colour for title and
// details, and stars in place of the arrow.
void RenwuViewController::drawFace(ui::View *face, const TaskState &task, const QVariantMap &group, bool lastInGroup)
{
    const qreal width = Function::getScreenWidth();
    const int rank = task.rank();
    const QColor titleColor = groupColor(group, rank >= 1 ? "cellWanchengColor" : "cellTitleColor");
    const QColor otherColor = groupColor(group, rank >= 1 ? "cellWanchengColor" : "cellOtherColor");
    ui::View *timeLine = Function::viewFindWithView(face, TimeLineTag);
    timeLine->setFrame(QRectF(15, 0, 2, kCellHeight));
    timeLine->setBackgroundColor(Function::getColorForRootBg());
    drawMarker(face, task, otherColor);

    ui::ImageView *picture = Function::imageViewFindWithView(face, PictureTag);
    picture->setFrame(QRectF(32, 12, 46, 46));
    picture->setCornerRadius(23);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    // Emptied before the new load, or a reused cell would show the previous task's picture until
    // the new one arrives.
    picture->setImage(ui::Image());
    WebImage::setImageWithURL(picture, task.image());

    ui::Label *title = Function::labelFindWithView(face, TitleTag);
    // Starts at 84 and ends 60 before the right edge, leaving that space to the stars or the
    // arrow.
    title->setFrame(QRectF(84, 16, width - 144, 20));
    title->setFont(ui::Font::systemFontOfSize(16));
    title->setTextColor(titleColor);
    title->setText(task.videoCount() > 0 ? QStringLiteral("%1 🎬").arg(task.title()) : task.title());
    ui::Label *summary = Function::labelFindWithView(face, SummaryTag);
    summary->setFrame(QRectF(84, 36, width - 104, 20));
    summary->setFont(ui::Font::systemFontOfSize(13));
    summary->setTextColor(otherColor);
    summary->setText(task.summary());

    const ui::Image lit = ui::Image::named(QStringLiteral("renwu_xing"));
    const ui::Image grey = ui::Image::named(QStringLiteral("renwu_xinghui"));
    const QSizeF star = lit.size();
    // Three stars and two gaps of 3. For a star 14 wide that makes 48, with the stars at 0, 17 and
    // 34.
    const qreal starsWidth = 3 * star.width() + 6;
    ui::View *stars = Function::viewFindWithView(face, StarsTag);
    stars->setFrame(QRectF(width - 10 - starsWidth, 18, starsWidth, star.height()));
    stars->setHidden(rank == 0);
    for (int i = 0; i < 3; ++i) {
        ui::ImageView *s = Function::imageViewFindWithView(stars, Star1Tag + i);
        s->setFrame(QRectF(QPointF(i * (star.width() + 3), 0), star));
        // Rank 2 lights the first two stars. Rank 4 is the exception: the stars are shown but all
        // of them stay grey.
        s->setImage(rank != 4 && i < rank ? lit : grey);
    }
    const ui::Image arrowImage = ui::Image::named(QStringLiteral("icon_right"));
    ui::ImageView *arrow = Function::imageViewFindWithView(face, ArrowTag);
    arrow->setImage(arrowImage);
    arrow->setFrame(
        QRectF(QPointF(width - 10 - arrowImage.size().width(), (kCellHeight - arrowImage.size().height()) / 2),
               arrowImage.size()));
    arrow->setHidden(rank >= 1);

    const qreal e = ui::View::hairline();
    ui::View *line = Function::viewFindWithView(face, LineTag);
    // Within a group the line starts at 32 and leaves the column of the time line open, so that
    // one runs on from row to row. The last row closes the group over the full width.
    line->setFrame(lastInGroup ? QRectF(0, kCellHeight - e, width, e) : QRectF(32, kCellHeight - e, width - 32, e));
    line->setBackgroundColor(Function::getColorForLine());
}

// Sets up the views for all markers and hides those that do not apply, since a reused cell may
// still show another one. The present time is read at drawing, so a reminder that passes changes
// its marker at the next redraw.
void RenwuViewController::drawMarker(ui::View *face, const TaskState &task, const QColor &otherColor)
{
    QString time;
    const Marker marker = markerForTask(task, isTomorrow(), sys::Clock::now(), &time);

    ui::View *dot = Function::viewFindWithView(face, DotTag);
    dot->setFrame(QRectF(12, 31, 8, 8));
    dot->setCornerRadius(4);
    dot->setBackgroundColor(Function::getColorForNoClockDot());
    dot->setHidden(marker != Marker::Dot);

    const ui::Image clockImage
        = ui::Image::named(marker == Marker::ClockOn ? QStringLiteral("icon_clock_on") : QStringLiteral("icon_clock"));
    ui::ImageView *clock = Function::imageViewFindWithView(face, ClockTag);
    clock->setImage(clockImage);
    clock->setFrame(QRectF(QPointF(16 - clockImage.size().width() / 2, 26), clockImage.size()));
    // Clock and ClockOn share one image view and the time label; they differ in the picture chosen
    // above.
    const bool showsTime = marker == Marker::Clock || marker == Marker::ClockOn;
    clock->setHidden(!showsTime);
    ui::Label *timeLabel = Function::labelFindWithView(face, ClockTimeTag);
    timeLabel->setFrame(QRectF(0, 40, 32, 12));
    timeLabel->setFont(ui::Font::systemFontOfSize(8));
    timeLabel->setTextAlignment(ui::TextAlignment::Center);
    timeLabel->setTextColor(otherColor);
    timeLabel->setText(time);
    timeLabel->setHidden(!showsTime);

    const ui::Image doneImage = ui::Image::named(QStringLiteral("icon_renwu_ok"));
    ui::ImageView *done = Function::imageViewFindWithView(face, DoneTag);
    done->setImage(doneImage);
    done->setFrame(QRectF(QPointF(16 - doneImage.size().width() / 2 + 1, 32), doneImage.size()));
    done->setHidden(marker != Marker::Done);

    const ui::Image warning = ui::Image::named(QStringLiteral("icon_renwu_warning"));
    const QRectF warningFrame(QPointF(16 - warning.size().width() / 2, 25), warning.size());
    RotationImageView *blink = Function::rotationImageViewFindWithView(face, WarningTag, warningFrame);
    blink->setFrame(warningFrame);
    blink->setImage1(warning);
    blink->setImage2(ui::Image::named(QStringLiteral("icon_renwu_warning1")));
    // Seen at once, not only from the first flip on.
    if (blink->imageView()->image().isNull())
        blink->imageView()->setImage(warning);
    blink->setHidden(marker != Marker::Warning);
}

ui::IndexPath RenwuViewController::tableViewWillSelectRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    // A touch while a menu is open only closes it.
    if (m_tableViewIsEditing) {
        tableMenuHideActiveMenu(true);
        // An empty index path turns the selection down, so the touch that closes the menu does not
        // open a task as well.
        return {};
    }
    return indexPath;
}

void RenwuViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    const std::shared_ptr<TaskState> *held = rowAt(m_dataList, indexPath.section, indexPath.row);
    // While the tip is up, a tap on the row left visible by it opens nothing; the tip asks for a
    // swipe there.
    if (m_rookieTipsRootView || !held || !*held)
        return;
    Services::analytics()->event(QStringLiteral("taskDetail"));
    // A copy of the shared pointer, because held points into m_dataList and a refill would leave
    // it dangling.
    const std::shared_ptr<TaskState> task = *held;
    auto *page = new RenwuShowViewController;
    // Set before the push, as the page starts loading by this id as soon as its view loads. The
    // shared task lets it write a saved rank straight into this row.
    page->setThisId(task->thisId());
    page->setRank(task->rank());
    page->setTaskState(task);
    page->setDelegateReload(this);
    pushScreen(page, QStringLiteral("任务详情"));
}

void RenwuViewController::scrollViewDidScroll(ui::ScrollView *)
{
    // The menu belongs to a cell that moves with the content, so scrolling closes it.
    if (m_tableViewIsEditing)
        tableMenuHideActiveMenu(true);
}

void RenwuViewController::addTask()
{
    auto *catalogue = new RenwuCategoryViewController;
    // The catalogue reports back through reloadTheData, so an added task appears after a new load.
    catalogue->setDelegateReload(this);
    pushScreen(catalogue, QStringLiteral("添加任务"));
}

// ---- Result menu --------------------------------------------------------------

void RenwuViewController::tableMenuWillShowInCell(TableViewCellCustom *)
{
    // Closes the menu that is still open as soon as another starts to show.
    if (m_tableViewIsEditing && m_activeCell)
        m_activeCell->setMenuHiddenAnimatedCompletionHandler(true, true);
}

// Records the cell whose menu is now open. The swipe is what the first-use tip asks for, so it
// also ends the tip.
void RenwuViewController::tableMenuDidShowInCell(TableViewCellCustom *cell)
{
    if (m_rookieTipsRootView)
        handleTips1ClickEvent();
    // If another cell still holds the record, the newcomer is closed again, which keeps a single
    // menu tied to the recorded row.
    if (m_tableViewIsEditing && m_activeCell && m_activeCell != cell) {
        cell->setMenuHiddenAnimatedCompletionHandler(true, true);
        return;
    }
    // Asked of the table and not taken from the cell's tag, which holds the row but not the
    // section.
    const ui::IndexPath path = m_tableView ? m_tableView->indexPathForCell(cell) : ui::IndexPath();
    m_editingSection = path.section;
    m_editingRow = path.row;
    m_tableViewIsEditing = true;
    m_activeCell = cell;
}

void RenwuViewController::tableMenuDidHideInCell(TableViewCellCustom *cell)
{
    // The hiding of some other cell is ignored, or it would wipe the record of the menu that is
    // open now.
    if (cell == m_activeCell)
        clearEditingRecord();
}

// Closes the recorded menu with animation, whatever the argument says, and clears the record when
// that has finished. If the cell is gone, the record is cleared at once; otherwise the editing
// flag would stay set and keep turning selections down.
void RenwuViewController::tableMenuHideActiveMenu(bool)
{
    if (!m_activeCell) {
        clearEditingRecord();
        return;
    }
    m_activeCell->setMenuHiddenAnimatedCompletionHandler(true, true, [this] { clearEditingRecord(); });
}

void RenwuViewController::clearEditingRecord()
{
    // -1 stands for no row; rightMenuButtonClick refuses it.
    m_editingSection = -1;
    m_editingRow = -1;
    m_tableViewIsEditing = false;
    m_activeCell = nullptr;
}

// Turns a menu button into a rank for the recorded row and starts the save with a short delay. A
// record that does not fit the present lists is ignored.
void RenwuViewController::rightMenuButtonClick(int tag)
{
    // Copied first, because closing the menu further down clears both members.
    const int section = m_editingSection;
    const int row = m_editingRow;
    if (section < 0 || section >= m_dataList.size() || row < 0 || row >= m_dataList.at(section).size())
        return;
    const std::shared_ptr<TaskState> task = m_dataList.at(section).at(row);
    // Button offsets 0, 1, 2 become ranks 3, 2, 1: the middle button gives 3 - 1 = 2.
    m_selectTaskRank = 3 - (tag - kPerfectButtonTag);
    tableMenuHideActiveMenu(true);
    // The task itself is captured, not its position, since the lists may be filled anew before the
    // delay is over.
    ui::Animation::after(kSaveDelayMs, this, [this, task] { loadTimeline(task); });
}

// Saves the chosen rank for today's date. The row changes after the service has accepted it, so
// until then the list shows the earlier result.
void RenwuViewController::loadTimeline(const std::shared_ptr<TaskState> &task)
{
    // Taken as a local copy, so a choice made in another row while this request runs does not
    // change what its callback writes.
    const int rank = m_selectTaskRank;
    const QVariantMap parameters{
        {QStringLiteral("taskId"), task->thisId()},
        {QStringLiteral("datetime"), DateHelper::stringFromDate(sys::Clock::now(), QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("Rank"), rank}};
    request(&TodayTask::putWithParameters, parameters, [this, task, rank] {
        setBackRefresh(true);
        task->setRank(rank);
        if (m_tableView)
            m_tableView->reloadData();
    });
}

// ---- First-use tip ------------------------------------------------------------

void RenwuViewController::considerTips()
{
    // The mere presence of the setting counts, not its value. Without a user state the experience
    // cannot be checked, so no tip is shown.
    if (!userState() || SaveData::getValueFromSettingWithName(SaveData::kTipsRenWu1).isValid())
        return;
    if (userState()->userInfo().userDataCount().exp() > 50)
        rookieTips1();
}

// The outermost view available is used, so that the tip can also cover the bars around this
// screen.
QWidget *RenwuViewController::tipHost()
{
    if (ui::TabBarController *tabs = tabBarController())
        return tabs->view();
    if (navigationController())
        return navigationController()->view();
    return view();
}

// Dims the screen above and below the first task row and leaves a gap of one row height, in which
// a hand shows the swipe. The root view is transparent to the mouse, so the swipe in the gap
// reaches the row itself.
void RenwuViewController::rookieTips1()
{
    // fillData may come here again while a tip is still up; the old views go first so that they do
    // not pile up.
    removeTips();
    QWidget *host = tipHost();
    const QSizeF screen = ui::Screen::mainScreen()->bounds().size();
    m_rookieTipsRootView = new ui::View(QRectF(QPointF(0, 0), screen));
    m_rookieTipsRootView->setBackgroundColor(Qt::transparent);
    m_rookieTipsRootView->setAttribute(Qt::WA_TransparentForMouseEvents);
    const qreal top = kSectionHeight + 64;
    // The two dimmed parts meet the gap from both sides: the upper one ends at top, and the lower
    // one starts at top plus kCellHeight.
    m_rookieTipsTopView = new ui::View(QRectF(0, 0, screen.width(), top));
    m_rookieTipsBottomView
        = new ui::View(QRectF(0, top + kCellHeight, screen.width(), screen.height() - top - kCellHeight));
    for (ui::View *dim : {m_rookieTipsTopView.data(), m_rookieTipsBottomView.data()}) {
        dim->setBackgroundColor(Function::getColorForTipDim());
        // A tap on the dimmed parts also ends the tip: a day without tasks
        // has no row to swipe.
        new ViewTapRecognizer(dim, true, [this] { handleTips1ClickEvent(); });
    }
    const ui::Image person = ui::Image::named(QStringLiteral("tips_zuoren"));
    const qreal bottomWidth = m_rookieTipsBottomView->frame().width();
    auto *personView = new ui::ImageView(QRectF(QPointF(bottomWidth - person.size().width() - 15, 20), person.size()));
    personView->setImage(person);
    m_rookieTipsBottomView->addSubview(personView);
    const ui::Image hand = ui::Image::named(QStringLiteral("tips_shou"));
    const QRectF handFrame(QPointF(bottomWidth - hand.size().width() - 150, 0), hand.size());
    auto *handView = new ui::ImageView(handFrame);
    handView->setImage(hand);
    m_rookieTipsBottomView->addSubview(handView);
    for (ui::View *v : {m_rookieTipsRootView.data(), m_rookieTipsTopView.data(), m_rookieTipsBottomView.data()}) {
        // In Qt, setting a parent hides a widget, so show has to come after it; raise then puts it
        // above the host's other children.
        v->setParent(host);
        v->show();
        v->raise();
    }
    zuohuaWithImageView(handView, handFrame);
}

// Repeats the gesture: the hand slides 80 to the left in 800 ms, jumps back to its start, rests
// for 500 ms and begins again.
void RenwuViewController::zuohuaWithImageView(ui::View *hand, const QRectF &start)
{
    // Without animations (tests) the loop would spin on every event turn.
    if (!ui::Animation::isEnabled())
        return;
    // The guarded pointer ends the loop: once the tip is removed and the hand deleted, the next
    // step finds null and stops.
    const QPointer<ui::View> guarded(hand);
    ui::Animation::animate(hand, "frame", start.translated(-80, 0), 800, [guarded, start] {
        if (!guarded)
            return;
        guarded->setFrame(start);
        ui::Animation::after(500, guarded, [guarded, start] {
            if (guarded)
                zuohuaWithImageView(guarded, start);
        });
    });
}

void RenwuViewController::handleTips1ClickEvent()
{
    // Stored on a swipe as well as on a tap; from then on considerTips finds the setting and does
    // not show the tip again.
    SaveData::setValueToSettingWithNameValue(SaveData::kTipsRenWu1, QStringLiteral("ok"));
    removeTips();
}

// Hides the views at once but deletes them later, because the call can come from a tap on one of
// them, whose handler is still running. The pointers are cleared straight away, so the checks for
// an open tip fail from here on. With no tip up it does nothing.
void RenwuViewController::removeTips()
{
    for (QPointer<ui::View> *v : {&m_rookieTipsRootView, &m_rookieTipsTopView, &m_rookieTipsBottomView}) {
        if (*v) {
            (*v)->hide();
            (*v)->deleteLater();
        }
        *v = nullptr;
    }
}
