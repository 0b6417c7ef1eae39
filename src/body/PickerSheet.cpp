/*
 * Puts a caller's picker on a pop-up card and runs a callback when the choice is confirmed.
 * present picks one of two card types by system version, and pickerFrame makes the same choice
 * through usesAlertController, so frame and card agree. The use decides the title, the height and
 * the buttons. Nothing here reads the picker's value; that is left to the caller.
 */
#include "body/PickerSheet.h"

#include "app/screens/RootViewController.h"
#include "app/util/Function.h"

#include "platform/sys/Device.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"

#include <QCoreApplication>

namespace PickerSheet {

namespace {

bool isDate(Use use)
{
    return use == Use::WeightDate || use == Use::CycleDate;
}

bool isPad()
{
    return sys::Device::idiom() == sys::Idiom::Pad;
}

// The sheet's texts go through the localized-string lookup, keyed by themselves.
QString localized(const char *text)
{
    return QCoreApplication::translate("PickerSheet", text);
}

} // namespace

QString title(Use use)
{
    switch (use) {
    case Use::WeightDate:
    case Use::CycleDate:
        return localized("选择日期");
    case Use::CycleRuler:
        return localized("选择周期天数");
    case Use::PeriodRuler:
        return localized("选择经期天数");
    }
    return {};
}

bool usesAlertController()
{
    return sys::Device::systemVersionNumber() >= 8.0;
}

// The date frames are 216 high and the ruler frames 100; present sizes its runs of line feeds for
// these. On a phone 320 wide under the alert controller, a ruler gets x 7 and width 290, a date x
// 0 and width 304.
QRectF pickerFrame(Use use)
{
    const qreal w = Function::getScreenWidth();
    const bool pad = isPad();
    if (isDate(use)) {
        if (usesAlertController())
            return pad ? QRectF(0, 30, 270, 216) : QRectF(0, 30, w - 16, 216);
        return pad ? QRectF(0, 5, 272, 216) : QRectF(8, 5, w - 16, 216);
    }
    if (usesAlertController())
        return pad ? QRectF(0, 40, 270, 100) : QRectF(7, 38, w - 30, 100);
    return pad ? QRectF(0, 10, 272, 100) : QRectF(15, 6, w - 30, 100);
}

void present(RootViewController *screen, ui::View *picker, Use use, std::function<void()> confirm)
{
    const bool date = isDate(use);
    picker->setFrame(pickerFrame(use));
    if (usesAlertController()) {
        auto *alert = ui::AlertController::alertControllerWithTitleMessagePreferredStyle(
            title(use), QString(date ? 11 : 5, QLatin1Char('\n')),
            isPad() ? ui::AlertController::Style::Alert : ui::AlertController::Style::ActionSheet);
        alert->view()->addSubview(picker);
        const auto style = use == Use::WeightDate ? ui::AlertAction::Style::Default : ui::AlertAction::Style::Cancel;
        // The handler is the same for every use, so for a ruler it does nothing only while confirm
        // is left empty.
        alert->addAction(
            ui::AlertAction::actionWithTitleStyleHandler(localized("确定"), style, [confirm](ui::AlertAction *) {
                if (confirm)
                    confirm();
            }));
        screen->presentViewController(alert, true);
        return;
    }
    // The date sheet offers a way to back out, so 确定 and 取消 are separate buttons; the ruler sheet
    // has one button and no handler, and confirm is dropped.
    ui::ActionSheet *sheet = nullptr;
    if (date) {
        sheet = new ui::ActionSheet(QString(12, QLatin1Char('\n')), nullptr, localized("取消"), localized("确定"), {});
        sheet->setTag(kDateSheetTag);
        sheet->setClickedHandler([confirm](ui::ActionSheet *, int index) {
            if (index == 0 && confirm)
                confirm();
        });
    } else {
        sheet = new ui::ActionSheet(QString(5, QLatin1Char('\n')), nullptr, localized("确定"), QString(), {});
    }
    sheet->addSubview(picker);
    if (isPad())
        sheet->showInView(screen->view());
    else
        sheet->show();
}

} // namespace PickerSheet
