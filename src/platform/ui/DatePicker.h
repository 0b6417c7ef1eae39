// A date picker on picker wheels: time (hour, minute), date (year, month,
// day) or both. The wheels offer no year, month or day outside the minimum
// and maximum; turning a wheel changes the date (kept within them, and to
// days the month has) and reports the change; a date set from code reports
// nothing.
#pragma once

#include "View.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace ui {

class PickerView;

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

class DatePicker : public View
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);
    explicit DatePicker(const QRectF &frame, QWidget *parent = nullptr);
    ~DatePicker() override;

    DatePickerMode datePickerMode() const { return m_mode; }
    void setDatePickerMode(DatePickerMode mode);
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime &date);
    void setDateAnimated(const QDateTime &date, bool animated);
    // Invalid: no limit.
    QDateTime minimumDate() const { return m_minimum; }
    void setMinimumDate(const QDateTime &date);
    QDateTime maximumDate() const { return m_maximum; }
    void setMaximumDate(const QDateTime &date);
    int minuteInterval() const { return m_minuteInterval; }
    void setMinuteInterval(int minutes);

    void onValueChanged(std::function<void()> action);

    PickerView *pickerView() const { return m_picker; }
    void layoutSubviews() override;

signals:
    void valueChanged();

private:
    class Wheels;
    friend class Wheels;

    enum class Column { Year, Month, Day, Hour, Minute };
    QList<Column> columns() const;
    int firstYear() const;
    int lastYear() const;
    int firstMonth() const;
    int lastMonth() const;
    int firstDay() const;
    int lastDay() const;
    QDateTime clamped(const QDateTime &date) const;
    void showDate(bool animated);
    void wheelTurned();

    DatePickerMode m_mode = DatePickerMode::DateAndTime;
    QDateTime m_date;
    QDateTime m_minimum;
    QDateTime m_maximum;
    int m_minuteInterval = 1;
    PickerView *m_picker = nullptr;
    std::unique_ptr<Wheels> m_wheels;
    QList<std::function<void()>> m_actions;
};

} // namespace ui
