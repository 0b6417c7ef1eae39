#include "app/widgets/PastDayPicker.h"

#include "platform/sys/Clock.h"
#include "platform/ui/DatePicker.h"

#include <QDate>

namespace PastDayPicker {

ui::DatePicker *make(const QString &shownDay)
{
    auto *picker = new ui::DatePicker;
    picker->setDatePickerMode(ui::DatePickerMode::Date);
    // Set before the date, so that the wheels never offer a later day.
    picker->setMaximumDate(sys::Clock::today().endOfDay());
    const QDate shown = QDate::fromString(shownDay, QStringLiteral("yyyy-MM-dd"));
    picker->setDate(shown.isValid() ? shown.startOfDay() : sys::Clock::now());
    return picker;
}

} // namespace PastDayPicker
