// The date picker of a day that has already come: a birthday, the start of
// the last cycle. It shows dates only and offers no day after today.
#pragma once

#include <QString>

namespace ui {
class DatePicker;
}

namespace PastDayPicker {

// A new picker opened at `shownDay` ("yyyy-MM-dd", as the screen's entry
// shows it), or at today when the entry is empty or unreadable.
ui::DatePicker *make(const QString &shownDay);

} // namespace PastDayPicker
