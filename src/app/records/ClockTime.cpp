/*
 * Parses hours and minutes strictly, giving up with an invalid QTime at the first part that does
 * not fit.
 */
#include "app/records/ClockTime.h"

#include <QStringList>

namespace ClockTime {

QTime fromText(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 2)
        return {};
    int values[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty() || part.size() > 2)
            return {};
        for (const QChar c : part) {
            // toInt() alone would accept a sign, so "+7:30" has to be stopped here.
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
        }
        values[i] = part.toInt();
    }
    return QTime(values[0], values[1]); // invalid past 23:59
}

} // namespace ClockTime
