/*
 * Shows a time picker in an alert or a sheet and returns it, so that the caller can read the
 * chosen time from it. From system version 8 on, an AlertController runs the confirm callback;
 * before that, an ActionSheet reports to the screen under sheetTag.
 */
#include "plans/TimePickerSheet.h"

#include "app/records/ClockTime.h"
#include "app/screens/RootViewController.h"
#include "app/util/Function.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Device.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/DatePicker.h"

#include <QPointer>

namespace {

constexpr qreal kPickerHeight = 216;

bool isTablet()
{
    return sys::Device::idiom() == sys::Idiom::Pad;
}

} // namespace

namespace TimePickerSheet {

ui::DatePicker *present(RootViewController *screen, const QString &shown, int sheetTag, std::function<void()> confirm)
{
    auto *picker = new ui::DatePicker;
    picker->setDatePickerMode(ui::DatePickerMode::Time);
    // Only the time of day is replaced, so the date stays today. If the shown text is no valid
    // time, the picker starts at the current one.
    QDateTime start = sys::Clock::now();
    const QTime time = ClockTime::fromText(shown);
    if (time.isValid())
        start.setTime(time);
    picker->setDate(start);
    const qreal screenWidth = Function::getScreenWidth();
    if (sys::Device::systemVersionNumber() >= 8) {
        // The 11 line breaks are there only to make the alert tall enough for the picker, which is
        // laid over its view.
        auto *alert = ui::AlertController::alertControllerWithTitleMessagePreferredStyle(
            QStringLiteral("选择时间"), QString(11, QLatin1Char('\n')),
            isTablet() ? ui::AlertController::Style::Alert : ui::AlertController::Style::ActionSheet);
        // On a 320-wide phone the picker is 304 wide; tablets get a fixed width, as their alert
        // does not span the screen.
        picker->setFrame(QRectF(0, 30, isTablet() ? 270 : screenWidth - 16, kPickerHeight));
        alert->view()->addSubview(picker);
        alert->addAction(ui::AlertAction::actionWithTitleStyleHandler(
            QStringLiteral("确定"), ui::AlertAction::Style::Cancel,
            [self = QPointer<RootViewController>(screen), confirm = std::move(confirm)](ui::AlertAction *) {
                if (self && confirm)
                    confirm();
            }));
        screen->presentViewController(alert, true);
        return picker;
    }
    // The confirm callback is not used on this path: the screen is passed in to receive the click,
    // and has to recognise the sheet by its tag.
    auto *sheet = new ui::ActionSheet(QString(12, QLatin1Char('\n')), screen, QStringLiteral("取消"),
                                      QStringLiteral("确定"), {});
    sheet->setTag(sheetTag);
    if (isTablet()) {
        picker->setFrame(QRectF(0, 5, 272, kPickerHeight));
        sheet->addSubview(picker);
        sheet->showInView(screen->view());
    } else {
        picker->setFrame(QRectF(8, 5, screenWidth - 16, kPickerHeight));
        sheet->addSubview(picker);
        sheet->show();
    }
    return picker;
}

} // namespace TimePickerSheet
