/*
 * Shows four profile values in rows, lets a picker or sheet change each, and sends them together
 * on save. The values live in two places. Sex and birthday are read back from their labels, while
 * area and height are sent from m_edited, a working state filled when the view loads, so their
 * pickers must update both label and state. A save leaves the page open, and the opener learns of
 * it when the user goes back.
 */
#include "MyInfoEditViewController.h"

#include "account/MeRows.h"
#include "account/ProfileChange.h"

#include "app/util/DateHelper.h"
#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/PastDayPicker.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/SlidingRuler.h"
#include "app/widgets/Styles.h"
#include "app/widgets/TSLocateView.h"

#include "platform/sys/Device.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <cmath>

namespace {

constexpr qreal kTipsWidth = 56;
constexpr qreal kPickerHeight = 216;
constexpr qreal kRulerHeight = 100;
// The lowest height the ruler yields, in centimetres, though its scale starts at 0.
constexpr int kHeightMin = 50;
// The ruler's start when no height is known: the tick at 1600 is labelled "160cm".
constexpr int kDefaultRulerOffset = 1600;

bool isTablet()
{
    return sys::Device::idiom() == sys::Idiom::Pad;
}

ui::View *tick(const QRectF &frame, const QColor &colour, ui::View *parent)
{
    auto *line = new ui::View(frame, parent);
    line->setBackgroundColor(colour);
    return line;
}

} // namespace

MyInfoEditViewController::MyInfoEditViewController(QObject *parent) : RootViewController(parent) { }

MyInfoEditViewController::~MyInfoEditViewController() = default;

// The cast is valid because selectDate stores a ui::DatePicker in this pointer.
ui::DatePicker *MyInfoEditViewController::datePicker() const
{
    return static_cast<ui::DatePicker *>(m_datePicker.data());
}

TSLocateView *MyInfoEditViewController::locateView() const
{
    return static_cast<TSLocateView *>(m_locateView.data());
}

void MyInfoEditViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);
    // Without a user state m_edited stays empty: the rows start blank, and a save leaves out area
    // and height.
    if (const UserState *state = userState())
        m_edited = *state;

    QString birthday, sex, address, height;
    if (m_edited) {
        const UserInfo &info = m_edited->userInfo();
        const QDateTime born = Function::dateWithJsonString(info.birthday());
        // A birthday that cannot be read leaves the row blank, and saveParameters then omits it.
        if (born.isValid())
            birthday = DateHelper::stringFromDate(born, DateHelper::dateFormatString());
        sex = info.userBase().sex();
        address = QStringLiteral("%1-%2").arg(info.area1(), info.area2());
        // Written without decimals, as in "172cm". The ruler reads this text back by removing
        // "cm", so the two formats must stay alike.
        height = QStringLiteral("%1cm").arg(info.userNewBodyParam().shengao(), 0, 'f', 0);
    }

    const style::FormRow st;
    const qreal width = Function::getScreenWidth();
    const FormViews::ScrollingContent scrolling
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    RowStacker rows(scrolling.content, width, st.inset);
    rows.skip(st.margin);
    rows.hairline(st.lineColor);
    m_birthday = addRow(rows, QStringLiteral("生日"), birthday, &MyInfoEditViewController::selectDate);
    m_sex = addRow(rows, QStringLiteral("性别"), sex, &MyInfoEditViewController::selectSex);
    m_address = addRow(rows, QStringLiteral("区域"), address, &MyInfoEditViewController::selectAddress);
    m_height = addRow(rows, QStringLiteral("身高"), height, &MyInfoEditViewController::selectHeight);
    rows.skip(st.margin);
    const style::ActionButton button;
    ui::Button *save = FormViews::actionButton(QStringLiteral("保存"), rows.next(button.height), scrolling.content);
    save->onTouchUpInside([this] { handleSaveButtonClickEvent(); });
    rows.skip(st.margin);
    rows.finish(scrolling.scrollView);
}

ui::Label *MyInfoEditViewController::addRow(RowStacker &rows, const QString &caption, const QString &value,
                                            void (MyInfoEditViewController::*action)())
{
    const style::FormRow st;
    ui::View *band = MeRows::row(rows, QString(), st.height);
    MeRows::caption(band, caption, st.inset, kTipsWidth);
    // Spans the whole row inside the insets and is aligned right, so it shares the band with the
    // caption on the left.
    auto *label = new ui::Label(QRectF(st.inset, 0, band->frame().width() - 2 * st.inset, st.height), band);
    label->setText(value);
    label->setTextColor(Function::getColorForTitle1());
    label->setFont(ui::Font::systemFontOfSize(st.fontSize));
    label->setTextAlignment(ui::TextAlignment::Right);
    // Added after both labels so that it lies above them and takes the tap for the whole row.
    MeRows::cover(band, [this, action] { (this->*action)(); });
    return label;
}

// Shows a picker over blank lines that reserve its room, in one of two ways. From system version 8
// on, an alert controller runs take itself. Before that an action sheet is used, and its answer
// comes back through actionSheetClickedButtonAtIndex by way of sheetTag; there take only decides
// whether "确定" is offered.
void MyInfoEditViewController::presentPicker(ui::View *picker, const QString &title, int lineFeeds, int sheetTag,
                                             std::function<void()> take)
{
    const qreal screenWidth = Function::getScreenWidth();
    if (sys::Device::systemVersionNumber() >= 8) {
        auto *alert = ui::AlertController::alertControllerWithTitleMessagePreferredStyle(
            title, QString(lineFeeds, QLatin1Char('\n')),
            isTablet() ? ui::AlertController::Style::Alert : ui::AlertController::Style::ActionSheet);
        const QRectF frame = picker->frame();
        // On a tablet the picker is narrowed to 270 for the alert style; elsewhere it keeps its
        // width.
        picker->setFrame(QRectF(frame.topLeft(), QSizeF(isTablet() ? 270 : frame.width(), frame.height())));
        alert->view()->addSubview(picker);
        alert->addAction(ui::AlertAction::actionWithTitleStyleHandler(
            QStringLiteral("确定"), ui::AlertAction::Style::Cancel, [take](ui::AlertAction *) {
                if (take)
                    take();
            }));
        presentViewController(alert, true);
        return;
    }
    // The blank lines are the sheet's title here, with one more than the alert's message has: 12
    // for the date's 11.
    auto *sheet = new ui::ActionSheet(QString(lineFeeds + 1, QLatin1Char('\n')), this, QStringLiteral("取消"),
                                      take ? QStringLiteral("确定") : QString(), {});
    sheet->setTag(sheetTag);
    const QRectF frame = picker->frame();
    // Fits the picker into the sheet with 8 on each side. On a screen 320 wide, the date picker's
    // frame at top 30 becomes left 8, top 5, width 304.
    picker->setFrame(QRectF(8, frame.top() - 25, screenWidth - 16, frame.height()));
    sheet->addSubview(picker);
    if (isTablet())
        sheet->showInView(view());
    else
        sheet->show();
}

void MyInfoEditViewController::selectDate()
{
    ui::DatePicker *picker = PastDayPicker::make(m_birthday ? m_birthday->text() : QString());
    picker->setFrame(QRectF(0, 30, Function::getScreenWidth() - 16, kPickerHeight));
    // Kept before the picker is shown, because writeDate reads the chosen day from it.
    m_datePicker = picker;
    // The closure may outlive the page, so it holds a guarded pointer and does nothing once the
    // page is gone.
    presentPicker(picker, QStringLiteral("选择日期"), 11, kDateSheetTag, [self = QPointer(this)] {
        if (self)
            self->writeDate();
    });
}

void MyInfoEditViewController::selectSex()
{
    // With no destructive button, "男" has index 0 and "女" index 1, which the sheet's handler
    // counts on.
    auto *sheet = new ui::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                      {QStringLiteral("男"), QStringLiteral("女")});
    sheet->setTag(kSexSheetTag);
    if (isTablet())
        sheet->showInView(view());
    else
        sheet->show();
}

void MyInfoEditViewController::selectAddress()
{
    auto *picker = new TSLocateView;
    picker->setFrame(QRectF(0, 30, Function::getScreenWidth() - 16, kPickerHeight));
    picker->setBackgroundColor(Qt::transparent);
    m_locateView = picker;
    presentPicker(picker, QStringLiteral("选择区域"), 12, kAreaSheetTag, [self = QPointer(this)] {
        if (self)
            self->writeArea();
    });
}

void MyInfoEditViewController::selectHeight()
{
    ui::View *ruler = createChiziViewWithFrame(QRectF(7, 38, Function::getScreenWidth() - 30, kRulerHeight));
    // The ruler applies its value as it moves; "确定" only closes.
    if (sys::Device::systemVersionNumber() >= 8) {
        // No take is needed, and the tag 0 goes unused, since this branch has the same version
        // test as the alert branch of presentPicker.
        presentPicker(ruler, QStringLiteral("选择身高"), 5, 0, {});
        return;
    }
    // Built here because presentPicker would name the closing button "取消", although the height has
    // been applied by then. The sheet gets no tag, so its answer falls to the default case.
    auto *sheet = new ui::ActionSheet(QString(5, QLatin1Char('\n')), this, QStringLiteral("确定"), QString(), {});
    ruler->setFrame(QRectF(15, 6, ruler->frame().width(), kRulerHeight));
    sheet->addSubview(ruler);
    if (isTablet())
        sheet->showInView(view());
    else
        sheet->show();
}

// Builds the ruler as a scrolling strip of ticks under a fixed centre line. Content offset i
// brings tick i under that line, so the offset alone gives the height.
ui::View *MyInfoEditViewController::createChiziViewWithFrame(const QRectF &frame)
{
    auto *container = new ui::View(frame);
    const int offset = int(frame.width() / 2);
    const qreal stripHeight = frame.height() - 16;
    // The extra frame width leaves half a frame blank at each end, so the first and the last tick
    // can both reach the centre. With a frame 345 wide, tick 0 stands at 172.
    auto *strip = new ui::View(QRectF(0, 0, keduMaxValue * keduSpacing + frame.width(), stripHeight));
    for (int i = 0; i <= keduMaxValue * keduSpacing; i += keduSpacing) {
        // Long ticks with a label come every 100 points: i = 1700 reads "170cm". The division by
        // 10 agrees with heightForOffset only while keduSpacing is 10, so the two must change
        // together.
        if (i % 100 == 0) {
            tick(QRectF(i + offset, 0, 1, 30), Function::getColorForMemo2(), strip);
            auto *label = new ui::Label(QRectF(i + offset - 25, 45, 50, 20), strip);
            label->setText(QStringLiteral("%1cm").arg(i / 10));
            label->setTextColor(Function::getColorForMemo2());
            label->setFont(ui::Font::systemFontOfSize(14));
            label->setTextAlignment(ui::TextAlignment::Center);
        } else {
            tick(QRectF(i + offset, 0, 1, 15), Function::getColorForRulerShortTick(), strip);
        }
    }
    auto *scroll = new ui::ScrollView(QRectF(0, 8, frame.width(), stripHeight), container);
    scroll->setBackgroundColor(Function::getColorForRulerBg());
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setBorderWidth(0.5);
    scroll->setBorderColor(Function::getColorForLine());
    scroll->setCornerRadius(3);
    // Lets scrollViewDidScroll tell the ruler from other scroll views.
    scroll->setTag(kRulerTag);
    scroll->addSubview(strip);
    scroll->setContentSize(strip->frame().size());
    // The label is the source of the start value: "172cm" gives 172, hence an offset of 172 *
    // keduSpacing. A blank label takes the default offset.
    const int shown = m_height ? m_height->text().remove(QStringLiteral("cm")).toInt() : 0;
    scroll->setContentOffset(
        QPointF(m_height && !m_height->text().isEmpty() ? shown * keduSpacing : kDefaultRulerOffset, 0));
    // Only now: setting the start offset is not a choice. At rest it stands
    // on a centimetre.
    RulerRest::attach(scroll, Qt::Horizontal, snappedOffset, this);
    m_ruler = scroll;

    const QColor accent = Function::getColorForTitle1();
    tick(QRectF(frame.width() / 2, 0, 1, frame.height()), accent, container);
    // Two small marks, at the top and the bottom of the line. Each is 5 wide and starts 2 to the
    // left, which centres it on the line's width of 1.
    for (const qreal y : {0.0, frame.height() - 3}) {
        auto *marker = new ui::View(QRectF(frame.width() / 2 - 2, y, 5, 3), container);
        marker->setBackgroundColor(accent);
        marker->setCornerRadius(1.5);
    }
    return container;
}

// Cuts down to the last full tick and then clamps. With a spacing of 10, offset 1729 gives 172,
// while -30, from a pull past the start, gives -3 and so 50.
int MyInfoEditViewController::heightForOffset(double offset)
{
    const int value = int(std::trunc(offset / keduSpacing));
    return std::clamp(value, kHeightMin, keduMaxValue);
}

// Moves to the nearest tick, and exactly half way goes down. With a spacing of 10, 1726 leaves 6
// and becomes 1730, while 1725 leaves 5 and becomes 1720.
double MyInfoEditViewController::snappedOffset(double offset)
{
    const int x = int(std::trunc(offset));
    const int r = x % keduSpacing;
    return r > keduSpacing / 2 ? x - r + keduSpacing : x - r;
}

// Applies the height at every movement, not on closing. The label serves the display and the next
// opening of the ruler, m_edited serves the save.
void MyInfoEditViewController::scrollViewDidScroll(ui::ScrollView *scrollView)
{
    if (scrollView->tag() != kRulerTag)
        return;
    const int value = heightForOffset(scrollView->contentOffset().x());
    if (m_height)
        m_height->setText(QStringLiteral("%1cm").arg(value));
    if (m_edited) {
        // The nested records are taken out, changed and set back from the inside outwards; without
        // the last two setters the change would stay in the local values.
        UserInfo info = m_edited->userInfo();
        UserNewBodyParam body = info.userNewBodyParam();
        body.setShengao(float(value));
        info.setUserNewBodyParam(body);
        m_edited->setUserInfo(info);
    }
}

void MyInfoEditViewController::writeDate()
{
    // The label is the only place this day is written to, and saveParameters takes it from there.
    if (datePicker() && m_birthday)
        m_birthday->setText(DateHelper::stringFromDate(datePicker()->date(), DateHelper::dateFormatString()));
}

void MyInfoEditViewController::writeArea()
{
    if (!locateView() || !m_address)
        return;
    const TSLocation *locate = locateView()->locate();
    m_address->setText(QStringLiteral("%1-%2").arg(locate->state(), locate->city()));
    // The label alone would not be enough: the save takes the area from m_edited.
    if (m_edited) {
        UserInfo info = m_edited->userInfo();
        info.setArea1(locate->state());
        info.setArea2(locate->city());
        m_edited->setUserInfo(info);
    }
}

void MyInfoEditViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex)
{
    RootViewController::actionSheetClickedButtonAtIndex(actionSheet, buttonIndex);
    // The date and area sheets arrive here only on systems before version 8, with "确定" as index 0.
    // The sex sheet is used on every version.
    switch (actionSheet->tag()) {
    case kSexSheetTag:
        if (m_sex && (buttonIndex == 0 || buttonIndex == 1))
            m_sex->setText(buttonIndex == 0 ? QStringLiteral("男") : QStringLiteral("女"));
        break;
    case kDateSheetTag:
        if (buttonIndex == 0)
            writeDate();
        break;
    case kAreaSheetTag:
        if (buttonIndex == 0)
            writeArea();
        break;
    default:
        break;
    }
}

// Blank values are left out, so a save sends no empty text for them. Height has no such test and
// goes along whenever there is a state, as a number without "cm".
net::FormFields MyInfoEditViewController::saveParameters() const
{
    // In the server's order: Sex, Area1, Area2, Birthday, Height.
    net::FormFields fields;
    if (m_sex && !m_sex->text().isEmpty())
        fields.append({QStringLiteral("Sex"), m_sex->text()});
    if (m_edited) {
        const UserInfo &info = m_edited->userInfo();
        if (!info.area1().isEmpty())
            fields.append({QStringLiteral("Area1"), info.area1()});
        if (!info.area2().isEmpty())
            fields.append({QStringLiteral("Area2"), info.area2()});
    }
    if (m_birthday && !m_birthday->text().isEmpty())
        fields.append({QStringLiteral("Birthday"), m_birthday->text()});
    if (m_edited)
        fields.append({QStringLiteral("Height"), double(m_edited->userInfo().userNewBodyParam().shengao())});
    return fields;
}

void MyInfoEditViewController::handleSaveButtonClickEvent()
{
    showHud();
    ProfileChange::updateWithFields(saveParameters(), this, [this](const net::Error &error) {
        hideHud();
        if (error) {
            handleError(error);
            return;
        }
        successTipsWithText(QStringLiteral("保存成功"));
        // Set only after a confirmed save and not reset by a later failure, so the opener still
        // refreshes for the save that succeeded.
        m_backRefresh = true;
        // Brings the app's own user state up to date, since the edits so far went to m_edited.
        updateLatestUserStateWithBlock();
    });
}

bool MyInfoEditViewController::handleLeftItemClickEvent(QObject *)
{
    // Reports false when nothing was saved, so the opener can tell that from a change.
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadTheData(m_backRefresh);
    if (ui::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
    return true;
}

void MyInfoEditViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    // The drag back bypasses the left item, so this is where it reports. Other disappearances,
    // such as a page pushed on top, must not.
    if (isLeavingByDragBack()) {
        if (ReloadTheDataDelegate *opener = delegateReload())
            opener->reloadTheData(m_backRefresh);
    }
}
