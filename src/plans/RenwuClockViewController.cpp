/*
 * Shows one task's reminder settings as a scrolling page and saves them in a single request.
 * viewDidLoad() turns the task's weekday text into a shared map and lays out the rows, while the
 * times go into m_clockDetails, a working copy. A tap on a time row stores a label tag in
 * m_selectViewTag, through which the picked time finds both its label and its array entry. The
 * weekday picker writes into the map this screen holds. The task itself changes only after a
 * successful save. It has to be set before the view loads, and the id before a save.
 */
#include "plans/RenwuClockViewController.h"

#include "plans/TimePickerSheet.h"

#include "plans/RenwuPageParts.h"

#include "app/util/DateHelper.h"
#include "app/util/Function.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace RenwuPageParts;

namespace {

constexpr int kDays = 7;
constexpr qreal kRowHeight = 44;
const QString kTimeFormat = QStringLiteral("HH:mm");

// Key of a weekday in DaysState, from day0 for Sunday to day6 for Saturday. The weekday picker
// edits the same map, so this format has to match the keys it uses.
QString dayKey(int position)
{
    return QStringLiteral("day%1").arg(position);
}

ui::View *addRow(ui::View *parent, qreal y, qreal width)
{
    auto *row = new ui::View(QRectF(0, y, width, kRowHeight));
    row->setBackgroundColor(Qt::white);
    parent->addSubview(row);
    return row;
}

ui::Label *addRowLabel(ui::View *row, const QRectF &frame, const QString &text, const QColor &color)
{
    auto *l = new ui::Label(frame);
    l->setFont(ui::Font::systemFontOfSize(16));
    l->setTextColor(color);
    // In a time row the title and the time labels overlap, so an opaque background on the later
    // one would hide the earlier.
    l->setBackgroundColor(Qt::transparent);
    l->setText(text);
    row->addSubview(l);
    return l;
}

} // namespace

RenwuClockViewController::RenwuClockViewController(QObject *parent) : ReportingScreen(parent) { }

RenwuClockViewController::~RenwuClockViewController() = default;

// Starts with all seven days off, so an empty text still gives a complete map. A piece has to
// equal a getDayName() text exactly, as spaces are not trimmed, and a repeated name just sets its
// day again.
DaysState RenwuClockViewController::daysStateFromText(const QString &weeks)
{
    DaysState days;
    for (int i = 0; i < kDays; ++i)
        days.insert(dayKey(i), false);
    if (weeks.isEmpty())
        return days;
    for (const QString &piece : weeks.split(QLatin1Char(','))) {
        for (int i = 0; i < kDays; ++i)
            if (piece == RenwuClockRepeatViewController::getDayName(i))
                days.insert(dayKey(i), true);
    }
    return days;
}

QString RenwuClockViewController::getDaysText(const DaysState &days)
{
    auto on = [&days](int i) { return days.value(dayKey(i)); };
    // The three flags start true and one contrary day clears them. workdays looks at positions 1
    // to 5 alone, so the weekend is tested separately below.
    bool all = true, none = true, workdays = true;
    for (int i = 0; i < kDays; ++i) {
        all = all && on(i);
        none = none && !on(i);
        if (i >= 1 && i <= 5)
            workdays = workdays && on(i);
    }
    if (all)
        return QStringLiteral("每天");
    if (workdays && !on(0) && !on(6))
        return QStringLiteral("工作日");
    const bool anyWorkday = on(1) || on(2) || on(3) || on(4) || on(5);
    if (on(0) && on(6) && !anyWorkday)
        return QStringLiteral("双休日");
    // Has to come before the list is built: with no day on there is no trailing comma, and chop(1)
    // would cut into "每周" itself.
    if (none)
        return QStringLiteral("永不");
    static const QStringList shortNames{QStringLiteral("日,"), QStringLiteral("一,"), QStringLiteral("二,"),
                                        QStringLiteral("三,"), QStringLiteral("四,"), QStringLiteral("五,"),
                                        QStringLiteral("六,")};
    QString text = QStringLiteral("每周");
    for (int i = 0; i < kDays; ++i)
        if (on(i))
            text += shortNames.at(i);
    // Each short name brings its own comma. Monday and Wednesday build "每周一,三,", and dropping the
    // last character leaves "每周一,三".
    text.chop(1);
    return text;
}

// Walks the positions from 0 to 6, so the order of the names does not depend on the order in which
// days were picked. With no day on the result is empty, which daysStateFromText() reads back as
// all days off.
QString RenwuClockViewController::getDaysSaveString(const DaysState &days)
{
    QStringList names;
    for (int i = 0; i < kDays; ++i)
        if (days.value(dayKey(i)))
            names << RenwuClockRepeatViewController::getDayName(i);
    return names.join(QLatin1Char(','));
}

void RenwuClockViewController::viewDidLoad()
{
    ReportingScreen::viewDidLoad();
    Q_ASSERT(m_task);
    // Q_ASSERT does nothing in a release build, so this fallback keeps the later uses of m_task
    // from dereferencing null. A save would then change only this private task.
    if (!m_task)
        m_task = std::make_shared<Task>();
    const std::optional<TaskClock> &clock = m_task->clock();
    // The picker is handed this same pointer, so its changes are seen here without a callback.
    // Putting a new map in its place later would cut that link.
    m_daysState = std::make_shared<DaysState>(daysStateFromText(clock ? clock->clockWeeks() : QString()));
    createPageContent();
}

void RenwuClockViewController::viewWillAppear(bool animated)
{
    ReportingScreen::viewWillAppear(animated);
    // The weekday picker edits the map in place; show its choice on return.
    if (m_repeat)
        m_repeat->setText(getDaysText(*m_daysState));
}

// Builds from top to bottom with y as the running offset. The content view starts with height 0
// and gets its real height last, once the rows have been added; the scroll range is set from the
// same y.
void RenwuClockViewController::createPageContent()
{
    const qreal width = Function::getScreenWidth();
    m_scrollView = new ui::ScrollView(QRectF(0, 0, width, Function::getScreenHeight(this)));
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setAlwaysBounceVertical(true);
    view()->addSubview(m_scrollView);
    m_contentView = new ui::View(QRectF(0, 0, width, 0));
    m_scrollView->addSubview(m_contentView);
    qreal y = addTaskHeader(m_contentView, *m_task, 0, width);
    // Without a reminder the page is just the header, with no save button. addClockView()
    // dereferences the task's clock, so a task that counts one or more reminders must have one.
    if (m_task->clockNumber() >= 1)
        y = addClockView(y, width) + 10;
    m_contentView->setFrame(QRectF(0, 0, width, y));
    m_scrollView->setContentSize(QSizeF(width, y));
}

// Places its rows from 0 inside m_clockView but returns the bottom edge in the parent's
// coordinates: a top of 120 and an inner height of 300 give 420.
qreal RenwuClockViewController::addClockView(qreal top, qreal width)
{
    m_clockView = new ui::View(QRectF(0, top, width, 0));
    m_contentView->addSubview(m_clockView);
    auto *caption = new ui::Label(QRectF(8, 0, width - 16, 40));
    caption->setFont(ui::Font::boldSystemFontOfSize(16));
    caption->setTextColor(Function::getColorForTitle3());
    caption->setText(QStringLiteral("提醒设置"));
    m_clockView->addSubview(caption);

    // Has to be filled before the loop, because addTimeRow() takes its title and time from this
    // array.
    m_clockDetails = m_task->clock()->clockDetailsArray();
    qreal y = 40;
    for (int i = 0; i < m_task->clockNumber(); ++i)
        y = addTimeRow(i, y, width);
    y = addRepeatRow(y, width);
    y = addEnableRow(y, width) + 10;

    auto *save = new ui::Button(QRectF(8, y, width - 16, 44));
    save->setBackgroundColor(Function::getColorForButton1());
    save->setTitleForState(QStringLiteral("保存提醒设置"));
    save->setTitleColorForState(Qt::white);
    save->setTitleFont(ui::Font::systemFontOfSize(18));
    save->setCornerRadius(4);
    save->onTouchUpInside([this] { handleButtonClickSaveEvent(); });
    m_clockView->addSubview(save);
    y += 44;
    m_clockView->setFrame(QRectF(0, top, width, y));
    return top + y;
}

qreal RenwuClockViewController::addTimeRow(int position, qreal y, qreal width)
{
    // A times list shorter than the reminder count shows empty rows.
    const QJsonObject entry = m_clockDetails.at(position).toObject();
    addLine(m_clockView, y, width);
    ui::View *row = addRow(m_clockView, y + ui::View::hairline(), width);
    addRowLabel(row, QRectF(8, 0, width - 16, kRowHeight), Json::stringValue(entry, QStringLiteral("Title")),
                Function::getColorForTitle2());
    // The right edge is 8 + width - 28 = width - 20. The weekday label (48 + width - 68) and the
    // switch (width - 70 + 50) end there too, so the three line up.
    ui::Label *time = addRowLabel(row, QRectF(8, 0, width - 28, kRowHeight),
                                  Json::stringValue(entry, QStringLiteral("Time")), Function::getColorForTitle1());
    time->setTextAlignment(ui::TextAlignment::Right);
    time->setTag(kTimeLabelTag + position);
    auto *button = new ui::Button(QRectF(0, 0, width, kRowHeight));
    button->setTag(kTimeButtonTag + position);
    button->onTouchUpInside([this, position] { handleHang1ButtonEvent(position); });
    // Added after the labels, so the button lies over them and a tap anywhere on the row reaches
    // it.
    row->addSubview(button);
    y += ui::View::hairline() + kRowHeight;
    addLine(m_clockView, y, width);
    return y + ui::View::hairline() + 8;
}

// Returns without the gap that addTimeRow() leaves, so its bottom line also serves as the top line
// of the enable row, which draws only a bottom one.
qreal RenwuClockViewController::addRepeatRow(qreal y, qreal width)
{
    addLine(m_clockView, y, width);
    ui::View *row = addRow(m_clockView, y + ui::View::hairline(), width);
    addRowLabel(row, QRectF(8, 0, 40, kRowHeight), kRepeatTitle, Function::getColorForTitle2());
    m_repeat = addRowLabel(row, QRectF(48, 0, width - 68, kRowHeight), getDaysText(*m_daysState),
                           Function::getColorForTitle1());
    m_repeat->setTextAlignment(ui::TextAlignment::Right);
    const ui::Image chevron = ui::Image::named(QStringLiteral("icon_right"));
    auto *icon = new ui::ImageView(QRectF(
        QPointF(width - 10 - chevron.size().width(), (kRowHeight - chevron.size().height()) / 2), chevron.size()));
    icon->setImage(chevron);
    row->addSubview(icon);
    auto *button = new ui::Button(QRectF(0, 0, width, kRowHeight));
    button->onTouchUpInside([this] { handleHang2ButtonEvent(); });
    row->addSubview(button);
    y += ui::View::hairline() + kRowHeight;
    addLine(m_clockView, y, width);
    return y + ui::View::hairline();
}

qreal RenwuClockViewController::addEnableRow(qreal y, qreal width)
{
    ui::View *row = addRow(m_clockView, y, width);
    addRowLabel(row, QRectF(8, 0, width - 16, kRowHeight), QStringLiteral("启用提醒"), Function::getColorForTitle2());
    m_clockEnable = new ui::Switch(QRectF(width - 70, 6, 50, 32));
    m_clockEnable->setTintColor(Function::getColorForButton1_());
    m_clockEnable->setOnTintColor(Function::getColorForButton1());
    m_clockEnable->setTextFont(ui::Font::systemFontOfSize(14));
    // No field mirrors the switch: it holds the edited value itself until the save reads it.
    m_clockEnable->setOn(m_task->clock()->clockEnable());
    row->addSubview(m_clockEnable);
    y += kRowHeight;
    addLine(m_clockView, y, width);
    return y + ui::View::hairline();
}

void RenwuClockViewController::handleHang1ButtonEvent(int position)
{
    // kTimeButtonTag + 1000 equals kTimeLabelTag, so this is the tag of the row's time label:
    // position 2 gives 6002. Changing one of the two constants alone breaks the lookup in
    // selectTime() and changeClockDetailValueWithTime().
    m_selectViewTag = kTimeButtonTag + position + 1000;
    selectTime();
}

void RenwuClockViewController::selectTime()
{
    const auto *label = qobject_cast<ui::Label *>(m_clockView->viewWithTag(m_selectViewTag));
    m_datePicker = TimePickerSheet::present(this, label ? label->text() : QString(), kTimeSheetTag,
                                            [this] { takePickedTime(); });
}

void RenwuClockViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex)
{
    ReportingScreen::actionSheetClickedButtonAtIndex(actionSheet, buttonIndex);
    // The tag keeps other action sheets out. takePickedTime() is also the callback given to the
    // dialog; running it twice with the same pick just writes the same time again.
    if (actionSheet->tag() == kTimeSheetTag && buttonIndex == 0)
        takePickedTime();
}

void RenwuClockViewController::takePickedTime()
{
    // The QPointer turns null once the picker is destroyed, and the time then stays as it was.
    if (m_datePicker)
        changeClockDetailValueWithTime(DateHelper::stringFromDate(m_datePicker->date(), kTimeFormat));
}

void RenwuClockViewController::changeClockDetailValueWithTime(const QString &time)
{
    // Turns the label tag back into a row index, 6002 into 2. Before a row has been tapped the tag
    // is 0, which gives -6000 and is rejected.
    const int position = m_selectViewTag - kTimeLabelTag;
    if (position < 0 || position >= m_task->clockNumber())
        return;
    // A missing entry is made, so the picked time is not lost.
    while (m_clockDetails.size() <= position)
        m_clockDetails.append(QJsonObject{{QStringLiteral("Time"), QString()},
                                          {QStringLiteral("Title"), QString()},
                                          {QStringLiteral("Content"), QString()}});
    // toObject() returns a copy, so the changed entry has to be put back with replace(). Its title
    // and content are kept.
    QJsonObject entry = m_clockDetails.at(position).toObject();
    entry.insert(QStringLiteral("Time"), time);
    m_clockDetails.replace(position, entry);
    if (auto *label = qobject_cast<ui::Label *>(m_clockView->viewWithTag(m_selectViewTag)))
        label->setText(time);
}

void RenwuClockViewController::handleHang2ButtonEvent()
{
    auto *picker = new RenwuClockRepeatViewController;
    picker->setDaysState(m_daysState);
    pushScreen(picker, kRepeatTitle);
}

void RenwuClockViewController::handleButtonClickSaveEvent()
{
    const bool enable = m_clockEnable && m_clockEnable->isOn();
    // The values are fixed before the request and captured by value, so what goes into the task is
    // what was sent, even if the user edits more while the request runs.
    const QString weeks = getDaysSaveString(*m_daysState);
    const QString details = QString::fromUtf8(QJsonDocument(m_clockDetails).toJson(QJsonDocument::Compact));
    showHud();
    Task::putClock(m_thisId, enable, weeks, details, this, [this, enable, weeks, details](const net::Error &error) {
        hideHud();
        // A failed save leaves the task untouched and keeps the edits on the page, so the user can
        // try again.
        if (error) {
            handleError(error);
            return;
        }
        saved(enable, weeks, details);
    });
}

// Changes a copy of the clock and puts it back whole, so the parts not set here keep their values;
// a task without a clock starts from an empty one. The task is updated before the refreshes are
// triggered.
void RenwuClockViewController::saved(bool enable, const QString &weeks, const QString &details)
{
    // The whole reminder as saved, so the opener's task reopens as it is now.
    TaskClock clock = m_task->clock().value_or(TaskClock());
    clock.setClockEnable(enable);
    clock.setClockWeeks(weeks);
    clock.setHasClockWeeks(true);
    clock.setClockDetails(details);
    m_task->setClock(clock);
    setBackRefresh(true);
    updateLatestUserStateWithBlock();
    successTipsWithText(kSavedTip);
}
