// The pop-up of the body screens that holds a date picker or a day ruler:
// an alert controller with a single "确定" on later systems, an action sheet
// before them. The picker is laid over the room a run of line feeds makes.
#pragma once

#include <QRectF>
#include <QString>

#include <functional>

class RootViewController;

namespace ui {
class View;
}

namespace PickerSheet {

enum class Use {
    WeightDate, // "选择日期" of a day's weight; "确定" is a default action
    CycleDate,  // "选择日期" of the last period; "确定" is a cancel action
    CycleRuler, // "选择周期天数": the ruler writes as it moves, "确定" only closes
    PeriodRuler // "选择经期天数"
};

// The older sheet's tag for a date; its button 0 ("确定") confirms.
constexpr int kDateSheetTag = 1000;

QString title(Use use);
// Whether the sheet is an alert controller (system 8 and later).
bool usesAlertController();
// Where the picker stands on the card, for the running system and device.
QRectF pickerFrame(Use use);

// Shows the sheet over `screen` with `picker` in it; `confirm` runs when a
// date is confirmed (never for the rulers, nor for "取消").
void present(RootViewController *screen, ui::View *picker, Use use, std::function<void()> confirm = {});

} // namespace PickerSheet
