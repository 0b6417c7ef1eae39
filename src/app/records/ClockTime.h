// A reminder's time of day as every reader takes it: hours and minutes
// around one ":", one or two digits each ("7:30", "07:30", "7:5" is 07:05).
// The editor writes "HH:mm"; older data and the server's defaults carry
// one-digit hours.
#pragma once

#include <QString>
#include <QTime>

namespace ClockTime {

// The time, invalid for anything else (a third part, a sign, 24:00).
QTime fromText(const QString &text);

} // namespace ClockTime
