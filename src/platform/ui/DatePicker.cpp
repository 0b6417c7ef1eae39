/*
 * Lets a date or time be chosen on wheels whose rows are offsets from the first year, month or day
 * on offer. columns() gives the wheels of the mode, and a wheel's position in that list is its
 * component number in the picker. showDate() turns the held date into rows, and wheelTurned()
 * turns rows back into a date, applies the limits and reports a change. The ranges depend on the
 * held date as well as the limits, so wheels have to be reloaded when it moves.
 */
#include "DatePicker.h"

#include "PickerView.h"
#include "platform/sys/Clock.h"

namespace ui {

// The picker's data source and delegate: rows of years, months, days,
// hours and minutes.
class DatePicker::Wheels : public PickerViewDataSource,
                           public PickerViewDelegate
{
public:
    // The picker both owns the wheels and is their source of ranges, so nothing is cached here.
    explicit Wheels(DatePicker *owner) : m_owner(owner) { }

    int numberOfComponentsInPickerView(PickerView *) override { return int(m_owner->columns().size()); }
    int pickerViewNumberOfRowsInComponent(PickerView *, int component) override
    {
        switch (m_owner->columns().value(component)) {
        case Column::Year:
            return m_owner->lastYear() - m_owner->firstYear() + 1;
        case Column::Month:
            return m_owner->lastMonth() - m_owner->firstMonth() + 1;
        case Column::Day:
            return m_owner->lastDay() - m_owner->firstDay() + 1;
        case Column::Hour:
            return 24;
        case Column::Minute:
            // An interval of 15 gives 4 rows: 00, 15, 30 and 45. The interval is kept a divisor of
            // 60, so the rows cover the hour evenly.
            return 60 / m_owner->m_minuteInterval;
        }
        return 0;
    }
    QString pickerViewTitleForRowForComponent(PickerView *, int row, int component) override
    {
        switch (m_owner->columns().value(component)) {
        case Column::Year:
            return QStringLiteral("%1年").arg(m_owner->firstYear() + row);
        case Column::Month:
            return QStringLiteral("%1月").arg(m_owner->firstMonth() + row);
        case Column::Day:
            return QStringLiteral("%1日").arg(m_owner->firstDay() + row);
        case Column::Hour:
            return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
        case Column::Minute:
            return QStringLiteral("%1").arg(row * m_owner->m_minuteInterval, 2, 10, QLatin1Char('0'));
        }
        return QString();
    }
    qreal pickerViewWidthForComponent(PickerView *, int component) override
    {
        return m_owner->columns().value(component) == Column::Year ? 100 : 0;
    }
    // Which wheel turned does not matter: wheelTurned() reads them all again.
    void pickerViewDidSelectRowInComponent(PickerView *, int, int) override { m_owner->wheelTurned(); }

private:
    DatePicker *m_owner;
};

DatePicker::DatePicker(QWidget *parent) : View(parent)
{
    setBackgroundColor(Qt::white);
    m_date = sys::Clock::now();
    // Drops seconds and milliseconds. The hour and minute wheels cannot give them back, so with
    // them kept, a turn ending on the same minute would count as a change.
    m_date.setTime(QTime(m_date.time().hour(), m_date.time().minute()));
    m_wheels = std::make_unique<Wheels>(this);
    m_picker = new PickerView(this);
    m_picker->setDataSource(m_wheels.get());
    m_picker->setDelegate(m_wheels.get());
    setFrame(QRectF(0, 0, 320, 216));
    showDate(false);
}

DatePicker::DatePicker(const QRectF &frame, QWidget *parent) : DatePicker(parent)
{
    setFrame(frame);
}

DatePicker::~DatePicker()
{
    // The picker holds the wheels as a plain data source: it must go before them, not with the other children.
    delete m_picker;
    // layoutSubviews() tests this pointer.
    m_picker = nullptr;
}

// The order matters: showDate() and wheelTurned() use the index in this list as the component
// number.
QList<DatePicker::Column> DatePicker::columns() const
{
    switch (m_mode) {
    case DatePickerMode::Date:
        return {Column::Year, Column::Month, Column::Day};
    case DatePickerMode::DateAndTime:
        return {Column::Year, Column::Month, Column::Day, Column::Hour, Column::Minute};
    case DatePickerMode::Time:
    case DatePickerMode::CountDownTimer:
        break;
    }
    return {Column::Hour, Column::Minute};
}

int DatePicker::firstYear() const
{
    // Without a minimum the wheel starts at 1900, or earlier if the held date does: a date in 1850
    // makes it start at 1850, so its row is never negative.
    return m_minimum.isValid() ? m_minimum.date().year() : std::min(1900, m_date.date().year());
}

int DatePicker::lastYear() const
{
    return m_maximum.isValid() ? m_maximum.date().year() : std::max(2100, m_date.date().year());
}

// The month and day wheels of the limits' own year and month end (or start)
// at the limit: a day past the maximum is not offered at all.
int DatePicker::firstMonth() const
{
    const QDate day = m_date.date();
    return m_minimum.isValid() && m_minimum.date().year() == day.year() ? m_minimum.date().month() : 1;
}

// With a maximum of 10 March 2024 this is 3 while the held date is in 2024, and 12 while it is in
// 2023.
int DatePicker::lastMonth() const
{
    const QDate day = m_date.date();
    return m_maximum.isValid() && m_maximum.date().year() == day.year() ? m_maximum.date().month() : 12;
}

int DatePicker::firstDay() const
{
    const QDate day = m_date.date();
    const QDate limit = m_minimum.date();
    return m_minimum.isValid() && limit.year() == day.year() && limit.month() == day.month() ? limit.day() : 1;
}

// The limit's day counts only in the limit's own year and month; otherwise the month's length
// applies, leap years included.
int DatePicker::lastDay() const
{
    const QDate day = m_date.date();
    const QDate limit = m_maximum.date();
    return m_maximum.isValid() && limit.year() == day.year() && limit.month() == day.month() ? limit.day()
                                                                                             : day.daysInMonth();
}

// A limit that is not valid counts as none. The maximum is applied last, so it wins if the two
// cross.
QDateTime DatePicker::clamped(const QDateTime &date) const
{
    QDateTime result = date;
    if (m_minimum.isValid() && result < m_minimum)
        result = m_minimum;
    if (m_maximum.isValid() && result > m_maximum)
        result = m_maximum;
    return result;
}

void DatePicker::setDatePickerMode(DatePickerMode mode)
{
    m_mode = mode;
    m_picker->reloadAllComponents();
    showDate(false);
}

void DatePicker::setDate(const QDateTime &date)
{
    setDateAnimated(date, false);
}

void DatePicker::setDateAnimated(const QDateTime &date, bool animated)
{
    // An invalid date is ignored and the held one stays.
    if (!date.isValid())
        return;
    QDateTime next = clamped(date);
    next.setTime(QTime(next.time().hour(), next.time().minute()));
    // Taken before m_date changes, as the year range may stretch to the held date. Without limits,
    // going from 2024 to 2150 widens the span from 200 to 250, and the year wheel needs its new
    // rows before one is selected.
    const int yearsBefore = lastYear() - firstYear();
    m_date = next;
    if (yearsBefore != lastYear() - firstYear())
        m_picker->reloadAllComponents();
    showDate(animated);
}

void DatePicker::setMinimumDate(const QDateTime &date)
{
    m_minimum = date;
    m_picker->reloadAllComponents();
    m_date = clamped(m_date);
    showDate(false);
}

void DatePicker::setMaximumDate(const QDateTime &date)
{
    m_maximum = date;
    m_picker->reloadAllComponents();
    m_date = clamped(m_date);
    showDate(false);
}

void DatePicker::setMinuteInterval(int minutes)
{
    // An interval that does not divide 60 falls back to 1: 15 is kept, 7 is not.
    m_minuteInterval = (minutes > 0 && 60 % minutes == 0) ? minutes : 1;
    m_picker->reloadAllComponents();
    showDate(false);
}

void DatePicker::onValueChanged(std::function<void()> action)
{
    if (action)
        m_actions.append(std::move(action));
}

// Selects the row of each part of m_date, which must already hold the new date. Month and day are
// reloaded first because their first value and row count follow from it.
void DatePicker::showDate(bool animated)
{
    const QList<Column> list = columns();
    for (int c = 0; c < list.size(); ++c) {
        int row = 0;
        switch (list.at(c)) {
        case Column::Year:
            row = m_date.date().year() - firstYear();
            break;
        case Column::Month:
            m_picker->reloadComponent(c); // the year's months within the limits
            row = m_date.date().month() - firstMonth();
            break;
        case Column::Day:
            m_picker->reloadComponent(c); // the month's days within the limits
            row = m_date.date().day() - firstDay();
            break;
        case Column::Hour:
            row = m_date.time().hour();
            break;
        case Column::Minute:
            // Whole division picks the row at or before the minute: 38 with an interval of 15
            // gives row 2, shown as 30.
            row = m_date.time().minute() / m_minuteInterval;
            break;
        }
        m_picker->selectRowInComponentAnimated(row, c, animated);
    }
}

// Rows are read against the ranges of the old m_date, the ones the wheels were filled with, so
// m_date must not change before the loop ends. Example: with a minimum in May 2020 and a date in
// 2020, month row 0 is May. Turning the year to 2021 still reads May; then showDate() reloads the
// months from January and selects row 4.
void DatePicker::wheelTurned()
{
    const QList<Column> list = columns();
    QDate day = m_date.date();
    // Stays as it is in a mode without hour and minute wheels, and the date likewise in one
    // without date wheels.
    QTime time = m_date.time();
    int year = day.year();
    int month = day.month();
    int dayOfMonth = day.day();
    for (int c = 0; c < list.size(); ++c) {
        const int row = m_picker->selectedRowInComponent(c);
        switch (list.at(c)) {
        case Column::Year:
            year = firstYear() + row;
            break;
        case Column::Month:
            month = firstMonth() + row;
            break;
        case Column::Day:
            dayOfMonth = firstDay() + row;
            break;
        case Column::Hour:
            time = QTime(row, time.minute());
            break;
        case Column::Minute:
            time = QTime(time.hour(), row * m_minuteInterval);
            break;
        }
    }
    // A day the new month lacks (31 in a 30-day month) becomes its last day.
    dayOfMonth = std::min(dayOfMonth, QDate(year, month, 1).daysInMonth());
    const QDateTime wanted(QDate(year, month, dayOfMonth), time);
    const QDateTime next = clamped(wanted);
    const bool changed = next != m_date;
    m_date = next;
    // Wheels that went past a limit, or a day list that changed length, turn back.
    showDate(next != wanted);
    // A turn that the limits brought back to the held date runs no actions.
    if (!changed)
        return;
    // An action may delete the picker, which ends the run; the copied list also lets an action add
    // another without disturbing the loop.
    const QPointer<DatePicker> self(this);
    const auto actions = m_actions;
    for (const auto &action : actions) {
        action();
        if (!self)
            return;
    }
    emit valueChanged();
}

void DatePicker::layoutSubviews()
{
    if (m_picker)
        m_picker->setFrame(bounds());
}

} // namespace ui
