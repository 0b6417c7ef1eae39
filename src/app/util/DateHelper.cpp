/*
 * Turns dates into text and back by Unicode patterns, and works out ages, day counts and week
 * bounds on local calendar dates. Both directions start from tokenize(), which splits a pattern
 * into field runs and literals. formatDate() then writes token by token, while parseDate() moves
 * one position through the text, collects the fields and builds the date only at the end, once the
 * whole text is used up. No state is kept between calls; the functions that depend on the present
 * ask sys::Clock::now() each time.
 */
#include "app/util/DateHelper.h"

#include "platform/sys/Clock.h"

#include <QList>
#include <QTimeZone>

namespace {

// ---- Unicode date patterns -------------------------------------------------
// A small engine of our own rather than QDateTime::toString: the app's
// patterns are the phone platform's ("SSS", "EEEE", "a", quoted literals),
// and names must be English whatever the system locale says.

struct Token
{
    QChar letter;  // a field letter, or null for a literal
    int count = 0; // how many times the letter repeats
    QString text;  // the literal
};

bool isPatternLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// "MM月dd日" becomes M twice, the literal 月, d twice and the literal 日. Neighbouring literals are
// merged, so two literal tokens never stand side by side.
QList<Token> tokenize(const QString &pattern)
{
    QList<Token> tokens;
    auto appendLiteral = [&tokens](const QString &text) {
        if (!tokens.isEmpty() && tokens.last().letter.isNull())
            tokens.last().text += text;
        else
            tokens.append(Token{QChar(), 0, text});
    };
    const int n = pattern.size();
    for (int i = 0; i < n;) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            if (i + 1 < n && pattern.at(i + 1) == QLatin1Char('\'')) { // '' is one quote
                appendLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            QString quoted;
            ++i;
            // Letters inside quotes are plain text and a doubled quote stands for one, so
            // 'o''clock' gives o'clock. A quote left open runs to the end of the pattern.
            while (i < n) {
                if (pattern.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && pattern.at(i + 1) == QLatin1Char('\'')) {
                        quoted += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                quoted += pattern.at(i++);
            }
            appendLiteral(quoted);
        } else if (isPatternLetter(c)) {
            int count = 0;
            // The comparison is case-sensitive, which keeps MM (month) and mm (minute) apart.
            while (i < n && pattern.at(i) == c) {
                ++count;
                ++i;
            }
            tokens.append(Token{c, count, QString()});
        } else {
            appendLiteral(QString(c));
            ++i;
        }
    }
    return tokens;
}

const char *const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const kMonthLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
// Monday first, as QDate::dayOfWeek() counts.
const char *const kDayShort[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char *const kDayLong[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// The width is a minimum and the sign does not count towards it: 5 at width 2 gives "05", -5 gives
// "-05", and 2014 at width 1 stays "2014".
QString padded(qint64 value, int width)
{
    QString digits = QString::number(qAbs(value));
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

// At UTC+8, Z to ZZZ give "+0800", a single z gives "GMT+8" and zzzz gives "GMT+08:00". The Z
// branch comes before the test for zero, so UTC itself reads "+0000" there and "GMT" in the other
// forms.
QString zoneText(const QDateTime &local, int count, QChar letter)
{
    const int offset = local.offsetFromUtc();
    const QChar sign = offset < 0 ? QLatin1Char('-') : QLatin1Char('+');
    // The offset is in seconds and loses its sign before it is split: 19800 gives 5 hours and 30
    // minutes.
    const int hours = qAbs(offset) / 3600, minutes = qAbs(offset) % 3600 / 60;
    if (letter == QLatin1Char('Z') && count <= 3)
        return sign + padded(hours, 2) + padded(minutes, 2);
    if (offset == 0)
        return QStringLiteral("GMT");
    QString text = QStringLiteral("GMT") + sign + QString::number(hours);
    if (minutes || count >= 4)
        text = QStringLiteral("GMT") + sign + padded(hours, 2) + QLatin1Char(':') + padded(minutes, 2);
    return text;
}

// Needs a valid date, because the month and weekday numbers minus one index the name tables;
// formatDate() checks this before it calls.
QString formatField(const QDateTime &local, QChar letter, int count)
{
    const QDate date = local.date();
    const QTime time = local.time();
    switch (letter.unicode()) {
    case 'G':
        return date.year() > 0 ? QStringLiteral("AD") : QStringLiteral("BC");
    case 'y':
    case 'Y':
    case 'u':
        // Two letters cut 2014 to "14"; any other count is only a minimum width, so y and yyyy
        // both give "2014".
        if (count == 2)
            return padded(date.year() % 100, 2);
        return padded(date.year(), count);
    case 'M':
    case 'L':
        if (count == 3)
            return QString::fromLatin1(kMonthShort[date.month() - 1]);
        if (count == 4)
            return QString::fromLatin1(kMonthLong[date.month() - 1]);
        if (count >= 5)
            return QString(QLatin1Char(kMonthLong[date.month() - 1][0]));
        return padded(date.month(), count);
    case 'd':
        return padded(date.day(), count);
    case 'D':
        return padded(date.dayOfYear(), count);
    case 'E':
    case 'e':
    case 'c':
        // As a number the weekday counts from Sunday: Qt's 7 for Sunday becomes 7 % 7 + 1 = 1, and
        // Monday becomes 2.
        if ((letter == QLatin1Char('e') || letter == QLatin1Char('c')) && count <= 2)
            return padded(date.dayOfWeek() % 7 + 1, count);
        if (count == 4)
            return QString::fromLatin1(kDayLong[date.dayOfWeek() - 1]);
        if (count >= 5)
            return QString(QLatin1Char(kDayLong[date.dayOfWeek() - 1][0]));
        return QString::fromLatin1(kDayShort[date.dayOfWeek() - 1]);
    case 'a':
        return time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    case 'H':
        return padded(time.hour(), count);
    case 'k':
        // The four hour letters differ at the ends of their ranges: at midnight H gives 0, k gives
        // 24, h gives 12 and K gives 0.
        return padded(time.hour() == 0 ? 24 : time.hour(), count);
    case 'h':
        return padded(time.hour() % 12 == 0 ? 12 : time.hour() % 12, count);
    case 'K':
        return padded(time.hour() % 12, count);
    case 'm':
        return padded(time.minute(), count);
    case 's':
        return padded(time.second(), count);
    case 'S': {
        // These are digits of a fraction, not a padded number, so they are cut from the left and
        // never rounded: 45 ms is "045", which gives "0" for S, "04" for SS and "0450" for SSSS.
        QString fraction = padded(time.msec(), 3);
        if (count <= 3)
            return fraction.left(count);
        return fraction + QString(count - 3, QLatin1Char('0'));
    }
    case 'z':
    case 'Z':
    case 'O':
    case 'v':
    case 'V':
    case 'x':
    case 'X':
        return zoneText(local, count, letter);
    default:
        // A letter with no meaning here is written out as it stood in the pattern.
        return QString(count, letter);
    }
}

QString formatDate(const QDateTime &date, const QString &pattern)
{
    if (!date.isValid())
        return QString();
    // Every field is read from local time, so a UTC value and a local value of the same instant
    // print alike.
    const QDateTime local = date.toLocalTime();
    QString out;
    for (const Token &token : tokenize(pattern))
        out += token.letter.isNull() ? token.text : formatField(local, token.letter, token.count);
    return out;
}

// Tells parseDate() whether to read digits for a field, and whether the field before it must stop
// at its own width. The month is numeric only up to MM; from MMM on it is a name.
bool isNumericField(const Token &token)
{
    if (token.letter.isNull())
        return false;
    switch (token.letter.unicode()) {
    case 'y':
    case 'Y':
    case 'u':
    case 'd':
    case 'D':
    case 'H':
    case 'h':
    case 'k':
    case 'K':
    case 'm':
    case 's':
    case 'S':
        return true;
    case 'M':
    case 'L':
        return token.count <= 2;
    default:
        return false;
    }
}

// Matches one of the names (case-insensitive) at the position; the index of
// the longest match, or -1.
int matchName(const QString &text, int &pos, const char *const *names, int count)
{
    // The longest match wins, so the order of a table does not matter. The position moves only on
    // a match, which lets a caller try a second table from the same place.
    int best = -1, bestLength = 0;
    for (int i = 0; i < count; ++i) {
        const QLatin1String name(names[i]);
        if (name.size() > bestLength && QStringView(text).mid(pos).startsWith(name, Qt::CaseInsensitive)) {
            best = i;
            bestLength = int(name.size());
        }
    }
    if (best >= 0)
        pos += bestLength;
    return best;
}

QDateTime parseDate(const QString &text, const QString &pattern)
{
    const QList<Token> tokens = tokenize(pattern);
    // The platform's defaults for fields the pattern does not hold.
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
    // -1 means not seen. The AM/PM mark may stand before or after the hour, so the two are joined
    // only after the loop.
    int hour12 = -1, pm = -1;
    bool twoDigitYear = false;
    int pos = 0;
    const int n = text.size();

    for (int t = 0; t < tokens.size(); ++t) {
        const Token &token = tokens.at(t);
        if (token.letter.isNull()) {
            // Literals must match exactly, letter case included.
            if (!QStringView(text).mid(pos).startsWith(token.text))
                return QDateTime();
            pos += int(token.text.size());
            continue;
        }
        if (isNumericField(token)) {
            // Abutting numeric fields ("HHmmss") take exactly their width;
            // otherwise as many digits as there are.
            const bool abutting = t + 1 < tokens.size() && isNumericField(tokens.at(t + 1));
            // With "HHmmss", 093005 splits into 09, 30 and 05. With "yyyy-MM-dd" the separators
            // end the fields, so 2014-3-4 is read too. The limit of nine digits keeps such a value
            // within an int.
            const int maxDigits = abutting ? token.count : 9;
            int digits = 0;
            qint64 value = 0;
            while (pos < n && digits < maxDigits && text.at(pos) >= QLatin1Char('0')
                   && text.at(pos) <= QLatin1Char('9')) {
                value = value * 10 + (text.at(pos).unicode() - '0');
                ++pos;
                ++digits;
            }
            // A field followed directly by another numeric one must be complete, as a short one
            // would take its missing digits from its neighbour.
            if (digits == 0 || (abutting && digits < token.count))
                return QDateTime();
            switch (token.letter.unicode()) {
            case 'y':
            case 'Y':
            case 'u':
                year = int(value);
                // Only two digits under yy get a century added below; 2014 read with yy stays
                // 2014.
                twoDigitYear = token.count == 2 && digits == 2;
                break;
            case 'M':
            case 'L':
                month = int(value);
                break;
            case 'd':
                day = int(value);
                break;
            case 'D':
                return QDateTime(); // day of year: not used by the app
            case 'H':
                hour = int(value);
                // H drops a 12-hour value read earlier, so when a pattern holds both H and h, the
                // later one decides.
                hour12 = -1;
                break;
            case 'k':
                // k counts from 1 to 24, where 24 is midnight.
                hour = value == 24 ? 0 : int(value);
                break;
            case 'h':
            case 'K':
                if (value > 12 || (token.letter == QLatin1Char('h') && value == 0))
                    return QDateTime();
                // Twelve is kept as 0, so that adding 12 for PM works for every hour: 12 AM ends
                // as 0 and 12 PM as 12.
                hour12 = int(value) % 12;
                break;
            case 'm':
                minute = int(value);
                break;
            case 's':
                second = int(value);
                break;
            case 'S': {
                // The digits are a fraction of a second, so they are scaled to three places: "5"
                // gives 500 ms, "25" gives 250 and "123456" gives 123.
                qint64 ms = value;
                for (int d = digits; d < 3; ++d)
                    ms *= 10;
                for (int d = digits; d > 3; --d)
                    ms /= 10;
                msec = int(ms);
                break;
            }
            }
            continue;
        }
        switch (token.letter.unicode()) {
        case 'M':
        case 'L': {
            int index = matchName(text, pos, token.count == 3 ? kMonthShort : kMonthLong, 12);
            // The other length is tried as well, so "Mar" is accepted for MMMM. The failed first
            // try left the position where it was.
            if (index < 0)
                index = matchName(text, pos, token.count == 3 ? kMonthLong : kMonthShort, 12);
            if (index < 0)
                return QDateTime();
            month = index + 1;
            break;
        }
        case 'E':
        case 'e':
        case 'c':
            // The weekday carries nothing the date does not already say.
            if (matchName(text, pos, kDayLong, 7) < 0 && matchName(text, pos, kDayShort, 7) < 0)
                return QDateTime();
            break;
        case 'a': {
            static const char *const marks[] = {"AM", "PM"};
            // The index doubles as the flag: 0 for AM, 1 for PM.
            pm = matchName(text, pos, marks, 2);
            if (pm < 0)
                return QDateTime();
            break;
        }
        case 'G': {
            static const char *const eras[] = {"BC", "AD"};
            if (matchName(text, pos, eras, 2) < 0)
                return QDateTime();
            break;
        }
        default:
            return QDateTime(); // zones and other fields are never parsed by the app
        }
    }
    // Text left over is a mismatch: "2014-03-04 10:00" does not parse with "yyyy-MM-dd".
    if (pos != n)
        return QDateTime();

    if (twoDigitYear) {
        // The platform's window: within 80 years before and 20 after now.
        const int thisYear = sys::Clock::now().date().year();
        // The year is first put into the current century, then moved by one if it falls outside
        // the window. In 2024, 30 stays 2030, while 50 gives 2050, past 2044, and becomes 1950. In
        // 2095, 05 gives 2005, not after 2015, and becomes 2105.
        const int century = thisYear / 100 * 100;
        year += century;
        if (year > thisYear + 20)
            year -= 100;
        else if (year <= thisYear - 80)
            year += 100;
    }
    // 3 with PM gives 15, and a 12-hour value without a mark counts as morning. For a 24-hour
    // field PM lifts only hours below 12, so 15 with PM stays 15.
    if (hour12 >= 0)
        hour = hour12 + (pm == 1 ? 12 : 0);
    else if (pm >= 0 && hour < 12 && pm == 1)
        hour += 12;

    // Most ranges are checked here and not while reading: 30 February or hour 25 passes the loop
    // and fails as an invalid QDate or QTime.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

QDateTime midnight(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

} // namespace

QString DateHelper::dateFormatString()
{
    return QStringLiteral("yyyy-MM-dd");
}

QString DateHelper::timeFormatString()
{
    return QStringLiteral("HH:mm:ss");
}

QString DateHelper::timestampFormatString()
{
    return QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

QString DateHelper::dbFormatString()
{
    return timestampFormatString();
}

QDateTime DateHelper::dateFromString(const QString &text)
{
    return dateFromString(text, dbFormatString());
}

QDateTime DateHelper::dateFromString(const QString &text, const QString &format)
{
    if (text.isNull())
        return QDateTime();
    return parseDate(text, format);
}

QString DateHelper::stringFromDate(const QDateTime &date)
{
    return string(date);
}

QString DateHelper::stringFromDate(const QDateTime &date, const QString &format)
{
    return stringWithFormat(date, format);
}

QString DateHelper::age(const QString &birthday)
{
    const QDateTime born = dateFromString(birthday, dateFormatString());
    if (!born.isValid())
        return QString();
    const QDateTime now = sys::Clock::now();
    int years = now.date().year() - born.date().year();
    // The birthday may still lie ahead this year. Born 2000-06-15 and asked on 2024-03-01, the 24
    // drops to 23 and the text is "24"; on the birthday itself nothing is taken off.
    if (born.addYears(years) > now)
        --years;
    return QString::number(years + 1);
}

QString DateHelper::stringForDisplayFromDate(const QDateTime &date, bool prefixed, bool alwaysDisplayTime)
{
    if (!date.isValid())
        return QString();
    const QDateTime now = sys::Clock::now();
    const QDateTime local = date.toLocalTime();
    QString pattern;
    if (local > midnight(now.date())) {
        pattern = prefixed ? QStringLiteral("'at' h:mm a") : QStringLiteral("h:mm a");
    } else {
        // The week is seven days back to the same time of day, not to a midnight: on a Monday at
        // 10:00, last Monday 11:00 still shows its weekday, while last Monday 09:00 shows its
        // date.
        if (local > now.addDays(-7)) {
            pattern = alwaysDisplayTime ? QStringLiteral("EEEE h:mm a") : QStringLiteral("EEEE");
        } else if (local.date().year() < now.date().year()) {
            pattern = alwaysDisplayTime ? QStringLiteral("MMM d, yyyy h:mm a") : QStringLiteral("MMM d, yyyy");
        } else {
            pattern = alwaysDisplayTime ? QStringLiteral("MMM d h:mm a") : QStringLiteral("MMM d");
        }
        // The word is quoted so that tokenize() takes its letters as text and not as fields.
        if (prefixed)
            pattern.prepend(QStringLiteral("'on' "));
    }
    return formatDate(local, pattern);
}

QString DateHelper::stringWithFormat(const QDateTime &date, const QString &format)
{
    return formatDate(date, format);
}

QString DateHelper::string(const QDateTime &date)
{
    return formatDate(date, dbFormatString());
}

QString DateHelper::stringWithDateStyle(const QDateTime &date, int dateStyle, int timeStyle)
{
    // The platform's English styles.
    static const char *const datePatterns[] = {"", "M/d/yy", "MMM d, y", "MMMM d, y", "EEEE, MMMM d, y"};
    static const char *const timePatterns[] = {"", "h:mm a", "h:mm:ss a", "h:mm:ss a z", "h:mm:ss a zzzz"};
    // Style 0 has an empty pattern, which formats to an empty text; the tests below use that to
    // leave out the part and the comma. Styles outside 0 to 4 are clamped to the nearest end.
    const QString datePart = formatDate(date, QString::fromLatin1(datePatterns[qBound(0, dateStyle, 4)]));
    const QString timePart = formatDate(date, QString::fromLatin1(timePatterns[qBound(0, timeStyle, 4)]));
    if (datePart.isEmpty())
        return timePart;
    if (timePart.isEmpty())
        return datePart;
    return datePart + QStringLiteral(", ") + timePart;
}

qint64 DateHelper::daysAgo(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    const QDateTime now = sys::Clock::now();
    const QDateTime from = date.toLocalTime();
    // daysTo() counts changes of date, whatever the time. From yesterday 23:00 to today 01:00 it
    // gives 1; a day added to the start is today 23:00, still ahead, so the result drops to 0.
    qint64 days = from.date().daysTo(now.date());
    // Only complete days count: step back while the span falls short.
    if (days > 0 && from.addDays(days) > now)
        --days;
    else if (days < 0 && from.addDays(days) < now)
        ++days;
    return days;
}

qint64 DateHelper::daysAgoAgainstMidnight(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    const QDateTime start = beginningOfDay(date);
    // Starting at midnight makes the time of the date irrelevant. For yesterday 23:00 seen at
    // 01:00 today, 25 hours or 90000 seconds give 1, where daysAgo() gives 0.
    return start.secsTo(sys::Clock::now()) / 86400;
}

QString DateHelper::stringDaysAgo(const QDateTime &date)
{
    return stringDaysAgoAgainstMidnight(date, true);
}

QString DateHelper::stringDaysAgoAgainstMidnight(const QDateTime &date, bool againstMidnight)
{
    // The choice shows around midnight: yesterday 23:00 seen at 01:00 reads 昨天 against midnight
    // and 今天 by complete days.
    const qint64 days = againstMidnight ? daysAgoAgainstMidnight(date) : daysAgo(date);
    if (days == 0)
        return QStringLiteral("今天");
    if (days == 1)
        return QStringLiteral("昨天");
    return QString::number(days) + QStringLiteral("天之前");
}

int DateHelper::weekday(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 1 and Saturday into 7. The 0
    // for an invalid date lies outside that range.
    return date.toLocalTime().date().dayOfWeek() % 7 + 1;
}

QDateTime DateHelper::beginningOfDay(const QDateTime &date)
{
    if (!date.isValid())
        return QDateTime();
    return midnight(date.toLocalTime().date());
}

QDateTime DateHelper::beginningOfWeek(const QDateTime &date)
{
    if (!date.isValid())
        return QDateTime();
    // Weeks start on Sunday, the Gregorian calendar's first weekday.
    const QDate day = date.toLocalTime().date();
    // A Wednesday is weekday 4 and goes back 3 days; a Sunday goes back none.
    return midnight(day.addDays(-(weekday(date) - 1)));
}

QDateTime DateHelper::endOfWeek(const QDateTime &date)
{
    if (!date.isValid())
        return QDateTime();
    // A Wednesday goes forward 7 - 4 = 3 days and a Saturday none. The date is made local first,
    // because weekday() counts by the local date as well.
    return date.toLocalTime().addDays(7 - weekday(date));
}
