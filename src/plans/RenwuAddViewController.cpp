/*
 * Runs the form in which the user adds a task of her own or edits one, with its reminder. An id of
 * 0 means a new task; any other id adds the delete item and loads the task into the form. The
 * widgets hold the values until saving, except the weekdays, which live in a map shared with the
 * weekday picker. Text changes pass through fitTextView, which keeps the box heights, to relayout,
 * which places the blocks below the name row. A save or delete that succeeds ends in finish, which
 * refreshes the opener and leaves the screen.
 */
#include "plans/RenwuAddViewController.h"

#include "plans/TimePickerSheet.h"

#include "plans/DefineTask.h"
#include "plans/RenwuClockViewController.h"
#include "plans/Task.h"

#include "app/util/DateHelper.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/ViewTapRecognizer.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextLimit.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

constexpr qreal kMarginTop = 10;
constexpr qreal kRowHeight = 44;
constexpr qreal kTipsWidth = 50;
constexpr qreal kTextViewDefaultHeight = 30;
// 7 above and below a box of 30 gives 44, so a block with a one-line box is as high as a plain
// row.
constexpr qreal kTextViewMarginTop = 7;
// The reminder block: caption and line (40 + px), three rows, the gap, the
// save button.
constexpr qreal kClockCaptionHeight = 40;
const QString kTimeFormat = QStringLiteral("HH:mm");

// The caller chooses the parent, so a line can sit beside a row rather than in it. That lets
// relayout move the lines of the text blocks on their own.
ui::View *addLine(ui::View *parent, qreal y, qreal width)
{
    auto *line = new ui::View(QRectF(0, y, width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
    parent->addSubview(line);
    return line;
}

ui::Label *addLabel(ui::View *parent, const QRectF &frame, const QString &text,
                    const QColor &color = Function::getColorForTitle2())
{
    auto *label = new ui::Label(frame);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    label->setText(text);
    parent->addSubview(label);
    return label;
}

ui::View *addWhiteRow(ui::View *parent, qreal y, qreal width, qreal height = kRowHeight)
{
    auto *row = new ui::View(QRectF(0, y, width, height));
    row->setBackgroundColor(Qt::white);
    parent->addSubview(row);
    return row;
}

// 60 for the caption on the left and 10 on the right. Creation and relayout both use this width;
// if they differed, the text would wrap anew and the measured height would no longer fit.
qreal textViewWidth()
{
    return Function::getScreenWidth() - 70;
}

} // namespace

RenwuAddViewController::RenwuAddViewController(QObject *parent) : ReportingScreen(parent) { }

RenwuAddViewController::~RenwuAddViewController() = default;

// ---- Limits ----------------------------------------------------------------------

bool RenwuAddViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *field,
                                                                                     const ui::Range &range,
                                                                                     const QString &replacement)
{
    // The answer decides whether the edit happens at all: false leaves the field's text as it was.
    return ui::TextLimit::shouldChange(field, range, replacement, kTitleLimit);
}

bool RenwuAddViewController::textFieldShouldReturn(ui::TextField *field)
{
    field->resignFirstResponder();
    return true;
}

bool RenwuAddViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView *box, const ui::Range &range,
                                                                            const QString &replacement)
{
    if (box->tag() == kSummaryTag) {
        // The summary's Return key is "Done": it ends editing, writes nothing.
        if (replacement == QLatin1String("\n")) {
            box->resignFirstResponder();
            return false;
        }
        return ui::TextLimit::shouldChange(box, range, replacement, kSummaryLimit);
    }
    return ui::TextLimit::shouldChange(box, range, replacement, kContentLimit);
}

void RenwuAddViewController::textViewDidChange(ui::TextView *box)
{
    fitTextView(box);
}

// The box grows with its text, its insets included, up to its largest, and
// shrinks back as lines go.
void RenwuAddViewController::fitTextView(ui::TextView *box)
{
    const bool summary = box->tag() == kSummaryTag;
    const qreal fitting = box->contentHeight(); // laid out as it shows
    // A text that needs 24 still gets the default 30. Both largest heights must stay at or above
    // 30, as std::clamp is undefined when its upper bound is below its lower one.
    const qreal height = std::clamp(fitting, kTextViewDefaultHeight, summary ? kSummaryMaxHeight : kContentMaxHeight);
    // A reference, so the assignment below writes the member that relayout reads for this box.
    qreal &kept = summary ? m_summaryHeight : m_contentHeight;
    // Most keystrokes leave the number of lines alone; stopping here spares a new layout for each
    // of them.
    if (qFuzzyCompare(kept, height))
        return;
    kept = height;
    relayout();
}

// ---- The form ----------------------------------------------------------------------

void RenwuAddViewController::viewDidLoad()
{
    // The id has to be set before the view loads: the delete item, the first weekdays and the
    // loading of the task are decided here, once. The order matters too. The weekday map must
    // exist before createForm, which reads it for the repeat label, and readTaskDetail comes last
    // because it fills the widgets createForm makes.
    ReportingScreen::viewDidLoad();
    if (m_thisId != 0) {
        CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("删除"),
                                                                         Qt::white, 14, CustomBarItem::ItemTypeRight);
        item->setOffset(5);
        item->addTarget(this, [this] { handleRightItemClickEvent(); });
    }
    // A new task reminds every day; an edited one shows the server's days.
    m_daysState = std::make_shared<DaysState>(RenwuClockViewController::daysStateFromText(
        m_thisId == 0 ? QStringLiteral("周日,周一,周二,周三,周四,周五,周六") : QString()));
    createForm();
    new ViewTapRecognizer(view(), false, [this] { viewTapped(); });
    // The keyboard object is shared by the app's screens. With this screen as the receiver, Qt
    // drops both connections when it is destroyed.
    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillShow, this, &RenwuAddViewController::keyboardWillShow);
    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillHide, this, &RenwuAddViewController::keyboardWillHide);
    if (m_thisId != 0)
        readTaskDetail();
}

void RenwuAddViewController::viewWillAppear(bool animated)
{
    ReportingScreen::viewWillAppear(animated);
    // The weekday picker edits the map in place; show its choice on return.
    if (m_repeat && m_daysState)
        m_repeat->setText(RenwuClockViewController::getDaysText(*m_daysState));
}

// Builds the form once, top to bottom. Just the name row gets its final place here; the text
// blocks, the reminder block and the root view start at y 0 and are placed by relayout. That call
// must stay last, since relayout uses both blocks and the reminder block without testing them.
void RenwuAddViewController::createForm()
{
    const qreal width = Function::getScreenWidth();
    m_scrollView = new ui::ScrollView(QRectF(0, 0, width, Function::getScreenHeight(this)));
    m_scrollView->setBackgroundColor(Qt::transparent);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setAlwaysBounceVertical(true);
    view()->addSubview(m_scrollView);
    m_rootView = new ui::View(QRectF(0, 0, width, 0));
    m_scrollView->addSubview(m_rootView);

    addLine(m_rootView, kMarginTop, width);
    ui::View *nameRow = addWhiteRow(m_rootView, kMarginTop + ui::View::hairline(), width);
    addLabel(nameRow, QRectF(10, 0, kTipsWidth, kRowHeight), QStringLiteral("名称"));
    m_title = new ui::TextField(QRectF(60, 0, width - 70, kRowHeight));
    m_title->setPlaceholder(QStringLiteral("请输入名称"));
    m_title->setFont(ui::Font::systemFontOfSize(14));
    m_title->setTextColor(Function::getColorForTitle1());
    m_title->setTextAlignment(ui::TextAlignment::Right);
    m_title->setReturnKeyType(ui::ReturnKeyType::Done);
    m_title->setTag(kTitleTag);
    m_title->setDelegate(this);
    nameRow->addSubview(m_title);
    addLine(m_rootView, nameRow->frame().bottom(), width);

    m_summaryView = addTextBlock(QStringLiteral("简介"), kSummaryTag, m_summary, m_summaryBottomLineView);
    m_contentView = addTextBlock(QStringLiteral("内容"), kContentTag, m_content, m_contentBottomLineView);
    addClockView(width);
    relayout();
}

// Makes one caption-and-box block and hands back three views: the block as the result, the box and
// its lower line through the references. The tag is what the delegate methods and fitTextView go
// by to tell the summary from the content, so it has to be set before any text is typed.
ui::View *RenwuAddViewController::addTextBlock(const QString &caption, int tag, QPointer<ui::TextView> &box,
                                               QPointer<ui::View> &line)
{
    const qreal width = Function::getScreenWidth();
    ui::View *block = addWhiteRow(m_rootView, 0, width);
    addLabel(block, QRectF(10, 0, kTipsWidth, kRowHeight), caption);
    box = new ui::TextView(QRectF(60, kTextViewMarginTop, textViewWidth(), kTextViewDefaultHeight));
    box->setFont(ui::Font::systemFontOfSize(14));
    box->setTextColor(Function::getColorForTitle1());
    box->setBackgroundColor(Function::getColorForBarBg());
    box->setBorderWidth(ui::View::hairline());
    box->setBorderColor(Function::getColorForImageWait());
    box->setCornerRadius(4);
    box->setTag(tag);
    box->setDelegate(this);
    block->addSubview(box);
    line = addLine(m_rootView, 0, width);
    return block;
}

// Stacks the reminder rows and the save button with a running y, then sets the block's own height
// from it. With a hairline of 0.5 that is 40.5 for the caption, three times 44.5 for the rows, 10
// for the gap and 44 for the button: 228. relayout later moves the block but keeps this height, so
// a new row here needs no change there.
void RenwuAddViewController::addClockView(qreal width)
{
    m_clockView = new ui::View(QRectF(0, 0, width, 0));
    m_clockView->setBackgroundColor(Qt::transparent);
    m_rootView->addSubview(m_clockView);
    addLabel(m_clockView, QRectF(10, 10, width, 30), QStringLiteral("提醒设置"), Function::getColorForTitle1());
    addLine(m_clockView, kClockCaptionHeight, width);
    qreal y = kClockCaptionHeight + ui::View::hairline();

    ui::View *timeRow = addClockRow(y, width);
    addLabel(timeRow, QRectF(10, 0, 60, kRowHeight), QStringLiteral("时间"));
    // Ends 20 from the right (70 + width - 90), in line with the repeat value below. The default
    // stays until a time is picked or the server's is loaded.
    m_time = addLabel(timeRow, QRectF(70, 0, width - 90, kRowHeight), kDefaultTime, Function::getColorForTitle1());
    m_time->setTextAlignment(ui::TextAlignment::Right);
    // An empty button over the whole row makes all of it react to a tap. It goes in after the
    // labels so that it lies above them.
    auto *timeButton = new ui::Button(QRectF(0, 0, width, kRowHeight));
    timeButton->onTouchUpInside([this] { handleHang1ButtonEvent(); });
    timeRow->addSubview(timeButton);
    y += kRowHeight + ui::View::hairline();

    ui::View *repeatRow = addClockRow(y, width);
    addLabel(repeatRow, QRectF(10, 0, 40, kRowHeight), QStringLiteral("重复"));
    m_repeat = addLabel(repeatRow, QRectF(50, 0, width - 70, kRowHeight),
                        RenwuClockViewController::getDaysText(*m_daysState), Function::getColorForTitle1());
    m_repeat->setTextAlignment(ui::TextAlignment::Right);
    const ui::Image chevron = ui::Image::named(QStringLiteral("icon_right"));
    // Drawn at the image's own size with its right edge 10 from the row's.
    auto *icon = new ui::ImageView(QRectF(
        QPointF(width - 10 - chevron.size().width(), (kRowHeight - chevron.size().height()) / 2), chevron.size()));
    icon->setImage(chevron);
    repeatRow->addSubview(icon);
    auto *repeatButton = new ui::Button(QRectF(0, 0, width, kRowHeight));
    repeatButton->onTouchUpInside([this] { handleHang2ButtonEvent(); });
    repeatRow->addSubview(repeatButton);
    y += kRowHeight + ui::View::hairline();

    ui::View *enableRow = addClockRow(y, width);
    addLabel(enableRow, QRectF(10, 0, width - 20, kRowHeight), QStringLiteral("启用提醒"));
    m_clockEnable = new ui::Switch(QRectF(width - 70, 7, 50, 30));
    m_clockEnable->setTintColor(Function::getColorForButton1_());
    m_clockEnable->setOnTintColor(Function::getColorForButton1());
    m_clockEnable->setTextFont(ui::Font::systemFontOfSize(14));
    // A new task starts with its reminder on; a loaded task that has a clock replaces this with
    // its own setting.
    m_clockEnable->setOn(true);
    enableRow->addSubview(m_clockEnable);
    y += kRowHeight + ui::View::hairline() + 10;

    auto *save = new ui::Button(QRectF(10, y, width - 20, kRowHeight));
    save->setBackgroundColor(Function::getColorForButton1());
    save->setTitleForState(QStringLiteral("保存"));
    save->setTitleColorForState(Qt::white);
    save->setTitleFont(ui::Font::systemFontOfSize(18));
    save->setCornerRadius(4);
    save->onTouchUpInside([this] { handleButtonEvent(); });
    m_clockView->addSubview(save);
    m_clockView->setFrame(QRectF(0, 0, width, y + kRowHeight));
}

// The line lies below the row, in the reminder block and not in the row, so the caller has to step
// y by the row's height and a hairline.
ui::View *RenwuAddViewController::addClockRow(qreal y, qreal width)
{
    ui::View *row = addWhiteRow(m_clockView, y, width);
    addLine(m_clockView, y + kRowHeight, width);
    return row;
}

// Places what lies below the name row from the two kept box heights. With a hairline of 0.5 and
// both boxes at 30, the first block starts at 55, the second at 99.5 and the reminder block at
// 144; that block is 228 high, so with the 10 below it the form ends at 382.
void RenwuAddViewController::relayout()
{
    // Nothing to place before createForm has run.
    if (!m_rootView)
        return;
    const qreal width = Function::getScreenWidth();
    const qreal px = ui::View::hairline();
    // Below the name row: 10, a line, 44, a line.
    qreal y = kMarginTop + px + kRowHeight + px;
    const struct
    {
        ui::View *block;
        ui::TextView *box;
        ui::View *line;
        qreal boxHeight;
    } blocks[] = {{m_summaryView, m_summary, m_summaryBottomLineView, m_summaryHeight},
                  {m_contentView, m_content, m_contentBottomLineView, m_contentHeight}};
    for (const auto &b : blocks) {
        // The block follows its box: a box of 60 makes a block of 74 and pushes down everything
        // after it.
        const qreal height = b.boxHeight + 2 * kTextViewMarginTop;
        b.block->setFrame(QRectF(0, y, width, height));
        b.box->setFrame(QRectF(60, kTextViewMarginTop, textViewWidth(), b.boxHeight));
        b.line->setFrame(QRectF(0, y + height, width, px));
        y += height + px;
    }
    const QRectF clock = m_clockView->frame();
    m_clockView->setFrame(QRectF(0, y, width, clock.height()));
    y += clock.height() + 10;
    // A form shorter than the scroll view is stretched to fill it; a longer one sets how far it
    // scrolls.
    const qreal height = qMax(y, m_scrollView->frame().height());
    m_rootView->setFrame(QRectF(0, 0, width, height));
    m_scrollView->setContentSize(QSizeF(width, height));
}

// ---- Edit mode ------------------------------------------------------------------------

void RenwuAddViewController::readTaskDetail()
{
    showHud();
    Task::getDetailWithTaskId(m_thisId, this, [this](const std::optional<TaskDetail> &detail, const net::Error &error) {
        hideHud();
        if (!detail) {
            handleError(error);
            return;
        }
        const Task &task = detail->task();
        m_title->setText(task.title());
        m_summary->setText(task.summary());
        // The content is optional in a task; a missing one leaves the box empty.
        m_content->setText(task.content().value_or(QString()));
        // Sized to what she wrote, as typing it would.
        fitTextView(m_summary);
        fitTextView(m_content);
        if (!task.clock())
            return;
        const TaskClock &clock = *task.clock();
        m_clockEnable->setOn(clock.clockEnable());
        const QJsonArray details = clock.clockDetailsArray();
        // QJsonArray::at gives an undefined value past the end, so an empty array yields an empty
        // object here and the test below can come after. The first entry's time is the one shown.
        const QString time = Json::stringValue(details.at(0).toObject(), QStringLiteral("Time"));
        if (!details.isEmpty() && !time.isEmpty())
            m_time->setText(time);
        // Days named in the text are set; none is cleared.
        const DaysState named = RenwuClockViewController::daysStateFromText(clock.clockWeeks());
        // Merged into the existing map instead of replacing it, because the picker is handed a
        // pointer to this same map.
        for (auto it = named.begin(); it != named.end(); ++it)
            if (it.value())
                (*m_daysState)[it.key()] = true;
        m_repeat->setText(RenwuClockViewController::getDaysText(*m_daysState));
    });
}

// ---- Time and days ------------------------------------------------------------------

void RenwuAddViewController::handleHang1ButtonEvent()
{
    selectTime();
}

// Opens the time sheet at the time the row shows now. The picked time comes back through
// takePickedTime, either from this callback or from the sheet's button 0.
void RenwuAddViewController::selectTime()
{
    m_datePicker = TimePickerSheet::present(this, m_time ? m_time->text() : QString(), kTimeSheetTag,
                                            [this] { takePickedTime(); });
}

// Reads the picker and writes the label, so running twice for one choice does no harm. The pattern
// is the 24-hour one: five past seven in the evening becomes "19:05".
void RenwuAddViewController::takePickedTime()
{
    if (m_datePicker)
        setTime(DateHelper::stringFromDate(m_datePicker->date(), kTimeFormat));
}

// The label is the one place the chosen time is kept; saving reads it back from there, so its text
// must stay a plain time.
void RenwuAddViewController::setTime(const QString &time)
{
    if (m_time)
        m_time->setText(time);
}

void RenwuAddViewController::handleHang2ButtonEvent()
{
    auto *picker = new RenwuClockRepeatViewController;
    // Hands over the shared map, not a copy. No callback is needed: the picker's changes are
    // already in the map when viewWillAppear writes the label again.
    picker->setDaysState(m_daysState);
    pushScreen(picker, QStringLiteral("重复"));
}

void RenwuAddViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex)
{
    ReportingScreen::actionSheetClickedButtonAtIndex(actionSheet, buttonIndex);
    // The tag keeps other sheets of this screen from setting the time.
    if (actionSheet->tag() == kTimeSheetTag && buttonIndex == 0)
        takePickedTime();
}

// ---- Save and delete -------------------------------------------------------------------

void RenwuAddViewController::handleButtonEvent()
{
    // The three texts are tested in the order they stand on the form, and the first empty one
    // stops the save with its own message, before any request is sent.
    if (m_title->text().isEmpty()) {
        Function::alert(QStringLiteral("名称不能为空。"));
        return;
    }
    if (m_summary->text().isEmpty()) {
        Function::alert(QStringLiteral("描述不能为空。"));
        return;
    }
    if (m_content->text().isEmpty()) {
        Function::alert(QStringLiteral("内容不能为空。"));
        return;
    }
    DefineTask task;
    // 0 for a new task, so one save call covers adding and changing; the tip below is chosen by
    // the same test.
    task.setThisId(m_thisId);
    task.setTitle(m_title->text());
    task.setSummary(m_summary->text());
    task.setContent(m_content->text());
    task.setClockEnable(m_clockEnable->isOn());
    task.setClockWeeks(RenwuClockViewController::getDaysSaveString(*m_daysState));
    task.setTime(m_time->text());
    const QString tip = m_thisId == 0 ? QStringLiteral("添加成功") : QStringLiteral("修改成功");
    showHud();
    // The tip is copied into the callback, since this method may have returned by the time the
    // answer comes. After an error finish is not called, so the screen is not closed from here.
    DefineTask::save(task, this, [this, tip](const net::Error &error) {
        hideHud();
        if (error) {
            handleError(error);
            return;
        }
        finish(tip);
    });
}

// Asks first. The request is sent from alertViewClickedButtonAtIndex once the alert is confirmed.
void RenwuAddViewController::handleRightItemClickEvent()
{
    auto *alert = new ui::AlertView(QStringLiteral("确定要删除此任务吗？"), QStringLiteral("此操作不可恢复"), this,
                                    QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setTag(kDeleteAlertTag);
    alert->show();
}

void RenwuAddViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    ReportingScreen::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // Index 0 is the alert's cancel button, so confirming is 1. The time sheet above counts
    // differently: there button 0 takes the choice.
    if (alertView->tag() == kDeleteAlertTag && buttonIndex == 1)
        deleteTask();
}

// Needs a task the server knows. The way here starts at the delete item, which viewDidLoad adds
// for a non-zero id alone.
void RenwuAddViewController::deleteTask()
{
    showHud();
    DefineTask::deleteWithId(m_thisId, this, [this](const net::Error &error) {
        hideHud();
        if (error) {
            handleError(error);
            return;
        }
        finish(QStringLiteral("任务已删除"));
    });
}

// The common end of a save and a delete, called after the server has accepted the change. The
// opener is told to reload before this screen is popped, and the tip comes last. A missing opener
// or navigation controller just skips its step.
void RenwuAddViewController::finish(const QString &tip)
{
    setBackRefresh(true);
    // The refreshed user state rebuilds the local reminders: a deleted
    // task's reminders stop at once, a saved one's start.
    updateLatestUserStateWithBlock();
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadTheData(true);
    if (ui::NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
    successTipsWithText(tip);
}

// ---- Keyboard ---------------------------------------------------------------------------

void RenwuAddViewController::viewTapped()
{
    // Asks each input to give up the keyboard, so there is no need to know which one is being
    // edited. The casts give the list one element type.
    for (ui::View *input : {static_cast<ui::View *>(m_title.data()), static_cast<ui::View *>(m_summary.data()),
                            static_cast<ui::View *>(m_content.data())})
        if (input)
            input->resignFirstResponder();
}

void RenwuAddViewController::keyboardWillShow(const ui::KeyboardInfo &info)
{
    // The keyboard's signal also arrives while another screen is in front; without this test that
    // screen's keyboard would shrink this form.
    if (!m_scrollView || !isViewLoaded() || !view()->isVisible())
        return;
    const QRectF frame = m_scrollView->frame();
    // Counted from the full screen height, not from the current frame, so a second signal with
    // another keyboard height does not shrink the view twice. A height of 600 with a keyboard of
    // 250 leaves 350, and the rest of the form can be scrolled to.
    const qreal height = Function::getScreenHeight(this) - info.frameEnd.height();
    m_scrollView->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), qMax<qreal>(0, height))));
}

void RenwuAddViewController::keyboardWillHide(const ui::KeyboardInfo &)
{
    // Unlike on showing, visibility is not tested: a form that was shrunk gets its full height
    // back even if it has left the front by then.
    if (!m_scrollView)
        return;
    const QRectF frame = m_scrollView->frame();
    m_scrollView->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), Function::getScreenHeight(this))));
}
