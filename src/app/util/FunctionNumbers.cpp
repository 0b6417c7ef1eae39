// Texts and numbers, files, versions, body formulas and digests of Function.
#include "app/util/Function.h"
#include "app/util/Bmr.h"

#include "platform/sys/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

// The C locale, whatever the process locale says: Qt sets the system's
// locale at start, and a decimal comma must never reach a figure or a
// number read from a text.
locale_t cLocale()
{
    // Created once on first use and kept for the life of the process, so callers must not free it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

// Digits of other scripts are refused on purpose: saturatedInteger subtracts '0' from the code,
// and strtod_l reads ASCII only.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool isSpace(QChar c)
{
    return c.isSpace();
}

int skipSpaces(const QString &text, int i = 0)
{
    while (i < text.size() && isSpace(text.at(i)))
        ++i;
    return i;
}

// The extent [from, end) of an integer with an optional sign at `from`, or
// end == from when there is none.
int scanInteger(const QString &text, int from)
{
    int i = from;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    const int digitsStart = i;
    while (i < text.size() && isAsciiDigit(text.at(i)))
        ++i;
    // A sign without digits is not an integer, so "+" gives back from.
    return i == digitsStart ? from : i;
}

// The extent of a decimal number ("-1.5e3", ".5", "5.") at `from`.
int scanFloat(const QString &text, int from)
{
    int i = from;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < text.size() && isAsciiDigit(text.at(i))) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        int j = i + 1;
        int fraction = 0;
        while (j < text.size() && isAsciiDigit(text.at(j))) {
            ++j;
            ++fraction;
        }
        // The point is consumed only if a digit stands on at least one side of it. "5." and ".5"
        // pass, while a lone "." leaves digits at 0 and ends as no number.
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0)
        return from;
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        const int expStart = j;
        while (j < text.size() && isAsciiDigit(text.at(j)))
            ++j;
        // An exponent without digits is left out of the number: "2e+" ends right after the 2.
        if (j > expStart)
            i = j;
    }
    return i;
}

// Expects an extent found by scanFloat, which holds ASCII only, so the Latin-1 conversion loses
// nothing.
double toDoubleC(const QString &number)
{
    const QByteArray ascii = number.toLatin1();
    return strtod_l(ascii.constData(), nullptr, cLocale());
}

// Reads the integer at the start of the text and ignores what follows: "12abc" gives 12, and "abc"
// gives 0. Values beyond the limits stop at min or max instead of wrapping.
qint64 saturatedInteger(const QString &text, qint64 min, qint64 max)
{
    const int start = skipSpaces(text);
    const int end = scanInteger(text, start);
    if (end == start)
        return 0;
    int i = start;
    bool negative = false;
    if (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < end; ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Negative numbers are built downwards, because min has no positive counterpart in its own
        // type. The test comes before the multiplication so that value cannot overflow. With the
        // int limits, -214748364 followed by 8 still fits, since (min + 8) / 10 is -214748364;
        // followed by 9 the bound is -214748363 and min is returned.
        if (negative) {
            if (value < (min + digit) / 10)
                return min;
            value = value * 10 - digit;
        } else {
            if (value > (max - digit) / 10)
                return max;
            value = value * 10 + digit;
        }
    }
    return value;
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Decodes a quoted string of the old property-list syntax: backslash escapes
// (\n, \t, \", \\, octal \NNN, \UXXXX with up to four hex digits). The text
// must be exactly one quoted string.
bool readQuotedPlistString(const QString &quoted, QString *out)
{
    const int n = quoted.size();
    if (n < 2 || quoted.at(0) != QLatin1Char('"'))
        return false;
    QString result;
    int i = 1;
    while (i < n) {
        const QChar c = quoted.at(i);
        // Quotes inside the string must arrive escaped; a bare one ends it, and it has to be the
        // last character.
        if (c == QLatin1Char('"')) {
            if (i != n - 1)
                return false; // more after the closing quote
            *out = result;
            return true;
        }
        if (c != QLatin1Char('\\')) {
            result += c;
            ++i;
            continue;
        }
        ++i;
        // A backslash with nothing after it makes the whole text invalid.
        if (i >= n)
            return false;
        const QChar e = quoted.at(i++);
        switch (e.unicode()) {
        case 'a':
            result += QChar(7);
            break;
        case 'b':
            result += QChar(8);
            break;
        case 'f':
            result += QChar(12);
            break;
        case 'n':
            result += QChar(10);
            break;
        case 'r':
            result += QChar(13);
            break;
        case 't':
            result += QChar(9);
            break;
        case 'v':
            result += QChar(11);
            break;
        // Reading stops at the first character that is not a hex digit, which is then handled as
        // ordinary text. Each escape yields one UTF-16 unit, so a character beyond U+FFFF needs
        // two escapes in a row, and they join up in the QString.
        case 'U': {
            uint code = 0;
            for (int k = 0; k < 4 && i < n; ++k, ++i) {
                const int digit = hexDigit(quoted.at(i));
                if (digit < 0)
                    break;
                code = code * 16 + uint(digit);
            }
            result += QChar(char16_t(code));
            break;
        }
        default:
            if (e.unicode() >= '0' && e.unicode() <= '7') {
                // The first digit is already read, so at most two more follow: \101 gives 65, the
                // letter A. Three digits can reach 511, hence the mask to one byte.
                uint code = e.unicode() - '0';
                for (int k = 0; k < 2 && i < n && quoted.at(i).unicode() >= '0' && quoted.at(i).unicode() <= '7';
                     ++k, ++i)
                    code = code * 8 + (quoted.at(i).unicode() - '0');
                result += QChar(char16_t(code & 0xFF));
            } else {
                result += e; // \" \\ \' and any other character stand for themselves
            }
        }
    }
    return false; // no closing quote
}

// Any other text, the empty one included, is treated as a woman by the formulas below.
bool isMan(const QString &sex)
{
    return sex == QStringLiteral("男");
}

// The woman's factor comes before the man's; swapping them at a call would still compile. "%.f"
// rounds to a whole number, so a man's 170 times 0.47, which is 79.9, gives "80".
QString girth(const QString &sex, float height, double womanFactor, double manFactor)
{
    const double factor = isMan(sex) ? manFactor : womanFactor;
    return Function::stringWithFormat("%.f", double(height) * factor);
}

} // namespace

// ---- Numbers and texts ------------------------------------------------------

QString Function::stringWithFormat(const char *format, ...)
{
    // uselocale changes the locale of this thread only. It has to be put back on the way out, or
    // later code on the thread would keep the C locale. Arguments must match the format as in
    // printf: "%s" takes UTF-8 bytes, not a QString.
    const locale_t previous = uselocale(cLocale());
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second run for long results needs its own copy.
    va_copy(again, args);
    char small[256];
    const int length = std::vsnprintf(small, sizeof small, format, args);
    QString result;
    // length leaves out the closing zero byte, so small holds results of up to 255 bytes. A
    // negative length means a formatting error and leaves result null.
    if (length >= 0 && size_t(length) < sizeof small) {
        result = QString::fromUtf8(small, length);
    } else if (length >= 0) {
        // One byte more than length, for the zero that vsnprintf writes at the end.
        QByteArray big(length + 1, Qt::Uninitialized);
        std::vsnprintf(big.data(), size_t(big.size()), format, again);
        result = QString::fromUtf8(big.constData(), length);
    }
    va_end(again);
    va_end(args);
    uselocale(previous);
    return result;
}

// Never fails: text without a leading number gives 0 and "3000000000" gives 2147483647. Use isInt
// first where 0 must be told from no number.
int Function::intValue(const QString &text)
{
    return int(saturatedInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 Function::integerValue(const QString &text)
{
    return saturatedInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

float Function::floatValue(const QString &text)
{
    return float(doubleValue(text));
}

// Takes the longest number at the start, so "3.5kg" gives 3.5. The decimal mark is a point in
// every locale.
double Function::doubleValue(const QString &text)
{
    const int start = skipSpaces(text);
    const int end = scanFloat(text, start);
    if (end == start)
        return 0;
    return toDoubleC(text.mid(start, end - start));
}

// After spaces, one sign and leading zeros, a single character decides: "007", "yes" and "True"
// are true, while "0", "no" and "0.5" are false, the last because the point follows the zero.
bool Function::boolValue(const QString &text)
{
    int i = skipSpaces(text);
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    while (i < text.size() && text.at(i) == QLatin1Char('0'))
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') || c == QLatin1Char('t')
           || (c.unicode() >= '1' && c.unicode() <= '9');
}

QString Function::urlEncodeValue(const QString &text)
{
    // Reserved and "mark" characters are legal in an address and stay.
    static const QByteArray legal = QByteArrayLiteral(";/?:@&=+$,#!*'()");
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(text, legal));
    // This is the encoded form of U+2006, a narrow space, which is dropped. The same characters
    // typed literally are not hit, as their percent signs have become %25 by now.
    encoded.remove(QStringLiteral("%E2%80%86"));
    return encoded;
}

// Unlike doubleValue, the whole text must be the number, with only spaces around it: " 1.5 "
// passes, "1.5kg" and the empty text do not.
bool Function::isFloat(const QString &text)
{
    const int start = skipSpaces(text);
    const int end = scanFloat(text, start);
    return end > start && skipSpaces(text, end) == text.size();
}

// The range is not checked: "99999999999" passes, though intValue would cut it down to the largest
// int.
bool Function::isInt(const QString &text)
{
    const int start = skipSpaces(text);
    const int end = scanInteger(text, start);
    return end > start && skipSpaces(text, end) == text.size();
}

QString Function::replaceUnicode(const QString &text)
{
    QString escaped = text;
    escaped.replace(QStringLiteral("\\u"), QStringLiteral("\\U"));
    // Plain quotes would otherwise end the quoted string early and make the decoding fail.
    escaped.replace(QStringLiteral("\""), QStringLiteral("\\\""));
    QString decoded;
    if (!readQuotedPlistString(QLatin1Char('"') + escaped + QLatin1Char('"'), &decoded))
        return QString();
    // What is matched here is the four visible characters \r\n, left over when the source had its
    // backslashes doubled. Real line breaks are already decoded.
    decoded.replace(QStringLiteral("\\r\\n"), QStringLiteral("\n"));
    // Null is the sign of failed decoding, so an empty but valid result is turned into a non-null
    // empty string.
    if (decoded.isNull())
        decoded = QLatin1String("");
    return decoded;
}

// Only these exact spellings are replaced; other tags, and other forms such as "<BR>", stay in the
// text. "<p>a</p>" becomes "a" and a line break.
QString Function::replaceHtml(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    result.replace(QStringLiteral("<br />"), QStringLiteral("\n"));
    result.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    result.replace(QStringLiteral("<p>"), QString());
    result.replace(QStringLiteral("</p>"), QStringLiteral("\n"));
    return result;
}

QVariantMap Function::createParameterWithKey(const QString &key, const QVariant &value)
{
    return QVariantMap{{QStringLiteral("Key"), key}, {QStringLiteral("Value"), value}};
}

int Function::compareSortKeys(const QVariant &a, const QVariant &b)
{
    const bool aMissing = !a.isValid() || a.isNull();
    const bool bMissing = !b.isValid() || b.isNull();
    // A missing key ranks below every present one, and two missing keys are equal: if only a is
    // missing, 0 - 1 gives -1.
    if (aMissing || bMissing)
        return int(bMissing) - int(aMissing);
    const auto isText = [](const QVariant &v) { return v.typeId() == QMetaType::QString; };
    if (isText(a) && isText(b)) {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber), y = b.toDouble(&bNumber);
    if (aNumber && bNumber && !isText(a) && !isText(b))
        return x < y ? -1 : (x > y ? 1 : 0);
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    // Last resort for values that QVariant cannot order: their text forms are compared.
    const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Returns positions, not values: the keys 3, 1, 2 in ascending order give 1, 2, 0.
QList<int> Function::sortOrder(const QVariantList &keys, bool ascending)
{
    QList<int> order(keys.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const int c = compareSortKeys(keys.at(x), keys.at(y));
        // Descending order turns the test round instead of reversing the result, so equal keys
        // keep their original order in both directions.
        return ascending ? c < 0 : c > 0;
    });
    return order;
}

void Function::changeArray(QVariantList &array, const QString &key, bool ascending)
{
    QVariantList keys;
    keys.reserve(array.size());
    // Keys are read once before sorting. An item without the key yields an invalid value, which
    // puts it first in ascending and last in descending order.
    for (const QVariant &item : array)
        keys.append(item.toMap().value(key));
    const QList<int> order = sortOrder(keys, ascending);
    QVariantList sorted;
    sorted.reserve(array.size());
    for (int index : order)
        sorted.append(array.at(index));
    array = sorted;
}

QString Function::getClientWithFrom(int from)
{
    switch (from) {
    case 0:
        return QStringLiteral("Web");
    case 1:
        return QStringLiteral("iPhone");
    case 2:
        return QStringLiteral("iPad");
    case 3:
        return QStringLiteral("Android");
    default:
        return QStringLiteral("UnKnow");
    }
}

// ---- Files ------------------------------------------------------------------

QString Function::getHomePath()
{
    return sys::Paths::caches();
}

qint64 Function::fileSizeAtPath(const QString &directory)
{
    QDir dir(directory);
    // The empty path needs its own test, since QDir takes it as the current folder, which would
    // then be counted.
    if (directory.isEmpty() || !dir.exists())
        return 0;
    qint64 total = 0;
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue; // never follow a link out of the folder (or round in a loop)
        // Subfolders are summed by recursion; a folder itself adds no size of its own.
        if (entry.isDir())
            total += fileSizeAtPath(entry.absoluteFilePath());
        else
            total += entry.size();
    }
    return total;
}

QString Function::formatSize(qint64 bytes)
{
    static const char *const units[] = {"字节", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    // The comparison is strict, so 1024 stays in bytes and 1536 becomes "1.50 KB". The limit of 4
    // is the index of the last unit, and larger values stay in TB.
    while (value > 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    return stringWithFormat("%4.2f %s", value, units[unit]);
}

// ---- Versions ---------------------------------------------------------------

bool Function::versionCompareWithLocalVersion(const QString &localVersion, const QString &version)
{
    const QStringList local = localVersion.split(QLatin1Char('.'));
    const QStringList server = version.split(QLatin1Char('.'));
    // Versions with different numbers of parts are not compared: "1.2" against "1.2.0" gives
    // false.
    if (local.size() != server.size())
        return false;
    for (int i = 0; i < local.size(); ++i) {
        // Parts are compared as numbers, so 9 ranks below 10, which a text comparison would
        // reverse. Equal versions pass.
        if (intValue(local.at(i)) > intValue(server.at(i)))
            return false;
    }
    return true;
}

// ---- Body formulas ------------------------------------------------------------

int Function::getBmrWithAge(int age, const QString &sex, float height, float weight)
{
    return Bmr::kcalPerDay(age, isMan(sex), double(height), double(weight));
}

int Function::getXinlvSmallWithAge(int age)
{
    // The fraction is cut off, not rounded: age 33 gives 167 * 0.6 = 100.2 and so 100; the upper
    // value below gives 133.6 and so 133.
    return int((200 - age) * 0.6);
}

int Function::getXinlvBigWithAge(int age)
{
    return int((200 - age) * 0.8);
}

QString Function::getXiongwei(const QString &sex, float height)
{
    return girth(sex, height, 0.51, 0.48);
}

QString Function::getYaowei(const QString &sex, float height)
{
    return girth(sex, height, 0.34, 0.47);
}

QString Function::getTunwei(const QString &sex, float height)
{
    return girth(sex, height, 0.542, 0.51);
}

QString Function::getClothingSizeWithHeight(float height, float weight, const QString &sex)
{
    struct Row
    {
        float height;
        float weight;
        const char *size;
    };
    // Rows must run from small to large, because the first match wins, and both tables need
    // exactly the four rows that the loop visits.
    static const Row man[] = {{170, 52.5f, "M"}, {175, 60, "L"}, {185, 70, "XL"}, {195, 75, "2XL"}};
    static const Row woman[] = {{155, 50, "S"}, {165, 57.5f, "M"}, {175, 65, "L"}, {185, 70, "XL"}};
    const bool isManSex = isMan(sex);
    const Row *rows = isManSex ? man : woman;
    for (int i = 0; i < 4; ++i) {
        // Both values must lie strictly below the limits, so the larger demand decides: a man of
        // 168 and 65 fails the first two rows on weight and gets XL.
        if (height < rows[i].height && weight < rows[i].weight)
            return QString::fromLatin1(rows[i].size);
    }
    return isManSex ? QStringLiteral("3XL") : QStringLiteral("2XL");
}

// ---- Digests ----------------------------------------------------------------

QString Function::md5(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Only the bytes before the first zero byte are hashed, as with a C string. The result is 32
    // lower-case hex digits.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
