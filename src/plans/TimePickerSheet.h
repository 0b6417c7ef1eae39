// The time picker of the reminder editors: on system 8 and later an alert
// controller (a sheet on a phone) whose "确定" takes the time; before that an
// action sheet whose answers go to the screen as its sheet delegate.
#pragma once

#include <QString>

#include <functional>

class RootViewController;

namespace ui {
class DatePicker;
}

namespace TimePickerSheet {

// Shows the picker over `screen`, starting at `shown` ("HH:mm" or "H:mm", now
// when unreadable). `confirm` runs on "确定" of the alert controller while the
// screen lives; the older sheet is tagged `sheetTag` (button 1 confirms).
// Returns the picker, owned by the pop-up.
ui::DatePicker *present(RootViewController *screen, const QString &shown, int sheetTag, std::function<void()> confirm);

} // namespace TimePickerSheet
