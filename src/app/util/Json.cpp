/*
 * Reads fields out of loosely typed JSON objects by key path and converts them to plain types. The
 * readers that take a key path look the value up first and hand it to the converter for their
 * type, so the lookup rules and the conversion rules each sit in one place. A missing path travels
 * through as an undefined value, which the converters turn into zero, false or an empty result.
 * JSON numbers read as integers are clamped instead of overflowing.
 */
#include "app/util/Json.h"

#include "app/util/Function.h"

#include "platform/sys/Parallel.h"

#include <QJsonDocument>
#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// Walks every step of a key path but the last; returns the object that holds
// the last key, or nothing when a step is missing or not an object.
bool parentOf(const QJsonObject &object, const QString &keyPath, QJsonObject *parent, QString *lastKey)
{
    // Without a dot the object itself is the parent, so a plain key needs no split.
    if (!keyPath.contains(QLatin1Char('.'))) {
        *parent = object;
        *lastKey = keyPath;
        return true;
    }
    // A dot always separates steps, so a key that itself contains one cannot be reached.
    const QStringList steps = keyPath.split(QLatin1Char('.'));
    QJsonObject current = object;
    // Stops one step short of the end: for "a.b.c" it enters "a", then "b", and leaves "c" as the
    // last key without checking that it exists. On failure the outputs stay as they were.
    for (int i = 0; i + 1 < steps.size(); ++i) {
        const QJsonValue next = current.value(steps.at(i));
        if (!next.isObject())
            return false;
        current = next.toObject();
    }
    *parent = current;
    *lastKey = steps.last();
    return true;
}

qint64 clampToInt64(double value)
{
    // Casting NaN or a double outside the range of qint64 is undefined behaviour, so these cases
    // must be settled before the cast.
    if (std::isnan(value))
        return 0;
    // As a double this literal rounds up to 2^63, one past the largest qint64, so the test has to
    // include equality.
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value); // truncates toward zero
}

int clampToInt(qint64 value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool isIntegral(double value)
{
    // Infinity equals its own truncation, so the finite test is what keeps it out.
    return std::isfinite(value) && std::trunc(value) == value;
}

} // namespace

void Json::forEachInParallel(qsizetype count, const std::function<void(qsizetype from, qsizetype to)> &build)
{
    // Below a few hundred records a thread hand-off costs more than it saves.
    constexpr qsizetype kGrain = 256;
    // Ranges may run at the same time, so build must write only to what belongs to its own range,
    // as list does with its records.
    sys::parallelFor(count, kGrain, build);
}

QJsonValue Json::value(const QJsonObject &object, const QString &keyPath)
{
    // Most keys are plain; a page of posts reads hundreds of thousands.
    if (!keyPath.contains(QLatin1Char('.')))
        return object.value(keyPath);
    QJsonObject parent;
    QString key;
    // A broken path gives undefined rather than null, which keeps a missing value distinct from a
    // stored null.
    if (!parentOf(object, keyPath, &parent, &key))
        return QJsonValue(QJsonValue::Undefined);
    return parent.value(key);
}

bool Json::contains(const QJsonObject &object, const QString &keyPath)
{
    QJsonObject parent;
    QString key;
    return parentOf(object, keyPath, &parent, &key) && parent.contains(key);
}

bool Json::isNull(const QJsonObject &object, const QString &keyPath)
{
    return contains(object, keyPath) && value(object, keyPath).isNull();
}

bool Json::hasString(const QJsonObject &object, const QString &keyPath)
{
    return value(object, keyPath).isString();
}

qint64 Json::toInt64(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        // Whole numbers go through toInteger because a double is exact only up to 2^53: an id of
        // 9007199254740993 would come back as 9007199254740992. The clamped double is the fallback
        // for whole values too big for qint64, such as 1e300. A value like 3.7 skips this and is
        // cut to 3.
        if (isIntegral(value.toDouble()))
            return value.toInteger(clampToInt64(value.toDouble()));
        return clampToInt64(value.toDouble());
    case QJsonValue::String:
        return Function::integerValue(value.toString());
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

int Json::toInt(const QJsonValue &value)
{
    // Clamps after the 64-bit read, so 3000000000 gives 2147483647 instead of wrapping to a
    // negative number.
    return clampToInt(toInt64(value));
}

double Json::toDouble(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::String:
        return Function::doubleValue(value.toString());
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

float Json::toFloat(const QJsonValue &value)
{
    return static_cast<float>(toDouble(value));
}

bool Json::toBool(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        // A fraction counts as true, so 0.5 is true here although toInt reads it as 0.
        return value.toDouble() != 0;
    case QJsonValue::String:
        return Function::boolValue(value.toString());
    default:
        return false;
    }
}

QString Json::toString(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: {
        const QString text = value.toString();
        return text.isNull() ? QStringLiteral("") : text;
    }
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // The bound lies below 2^63, about 9.22e18, so the cast cannot overflow. Whole numbers
        // print as plain digits, 1000000 and not 1e+06, while 0.1 falls through to the shortest
        // text that reads back as the same double.
        if (isIntegral(number) && std::fabs(number) < 9.0e18)
            return QString::number(value.toInteger(static_cast<qint64>(number)));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    // Booleans end up here too, so a JSON true reads as empty text.
    default:
        return QStringLiteral("");
    }
}

QJsonObject Json::toObject(const QJsonValue &value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

QJsonArray Json::toArray(const QJsonValue &value)
{
    return value.isArray() ? value.toArray() : QJsonArray();
}

int Json::intValue(const QJsonObject &object, const QString &keyPath)
{
    return toInt(value(object, keyPath));
}

qint64 Json::int64Value(const QJsonObject &object, const QString &keyPath)
{
    return toInt64(value(object, keyPath));
}

float Json::floatValue(const QJsonObject &object, const QString &keyPath)
{
    return toFloat(value(object, keyPath));
}

double Json::doubleValue(const QJsonObject &object, const QString &keyPath)
{
    return toDouble(value(object, keyPath));
}

bool Json::boolValue(const QJsonObject &object, const QString &keyPath)
{
    return toBool(value(object, keyPath));
}

QString Json::stringValue(const QJsonObject &object, const QString &keyPath)
{
    return toString(value(object, keyPath));
}

QJsonObject Json::objectValue(const QJsonObject &object, const QString &keyPath)
{
    return toObject(value(object, keyPath));
}

QJsonArray Json::arrayValue(const QJsonObject &object, const QString &keyPath)
{
    return toArray(value(object, keyPath));
}

QString Json::toText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject Json::objectFromText(const QString &text, bool *ok)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Parsing without error is not enough: "[1]" is valid JSON but an array, so it is refused.
    const bool good = error.error == QJsonParseError::NoError && document.isObject();
    if (ok)
        *ok = good;
    return good ? document.object() : QJsonObject();
}
