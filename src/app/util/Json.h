// The lenient JSON readers every record uses. The server is loose about types
// (ids as numbers or numeric texts, null for "nothing"), so each reader turns
// whatever arrives into the field's type instead of failing:
//   integers  a number (truncated toward zero) or the leading integer of a text;
//   floats    narrowed to 32 bits, from a number or the leading number of a text;
//   booleans  true, a non-zero number, or a text starting like "true"/"yes"/"1";
//   texts     a text as is, a number as its decimal text, anything else empty
//             (never a null QString, so callers only ever test isEmpty());
//   missing and null read as 0, false or the empty text.
// A text is read with the app's one reader of a number at the front of a
// text (Function::integerValue, doubleValue and boolValue), so a value reads
// the same whether it came in JSON or was typed.
// Keys are key paths ("UserFitnessWay.Id" walks into sub-objects).
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Json
{
public:
    // The value at a key path; undefined when any step is missing.
    static QJsonValue value(const QJsonObject &object, const QString &keyPath);
    // The key path is there, whatever its value (null included).
    static bool contains(const QJsonObject &object, const QString &keyPath);
    // The key path is there and holds null.
    static bool isNull(const QJsonObject &object, const QString &keyPath);
    // The key path holds a text (an empty one included); missing, null and
    // other types are not.
    static bool hasString(const QJsonObject &object, const QString &keyPath);

    static int toInt(const QJsonValue &value);
    static qint64 toInt64(const QJsonValue &value);
    static float toFloat(const QJsonValue &value);
    static double toDouble(const QJsonValue &value);
    static bool toBool(const QJsonValue &value);
    static QString toString(const QJsonValue &value);
    static QJsonObject toObject(const QJsonValue &value); // non-objects read as {}
    static QJsonArray toArray(const QJsonValue &value);   // non-arrays read as []

    static int intValue(const QJsonObject &object, const QString &keyPath);
    static qint64 int64Value(const QJsonObject &object, const QString &keyPath);
    static float floatValue(const QJsonObject &object, const QString &keyPath);
    static double doubleValue(const QJsonObject &object, const QString &keyPath);
    static bool boolValue(const QJsonObject &object, const QString &keyPath);
    static QString stringValue(const QJsonObject &object, const QString &keyPath);
    static QJsonObject objectValue(const QJsonObject &object, const QString &keyPath);
    static QJsonArray arrayValue(const QJsonObject &object, const QString &keyPath);

    // One record per array element, in array order, each built with
    // T::initWithAttributes (an element that is not an object builds an
    // empty record). Not an array: no records. A long array is read on
    // every core: a record's initWithAttributes only reads its object.
    template <class T> static QList<T> list(const QJsonValue &array)
    {
        const QJsonArray items = toArray(array);
        QList<T> out(items.size());
        T *records = out.data();
        forEachInParallel(items.size(), [&items, records](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i)
                records[i] = T::initWithAttributes(toObject(items.at(i)));
        });
        return out;
    }
    template <class T> static QList<T> list(const QJsonObject &object, const QString &keyPath)
    {
        return list<T>(value(object, keyPath));
    }

    // A sub-record that is always there, built from an empty value when the
    // key is missing or null.
    template <class T> static T record(const QJsonObject &object, const QString &keyPath)
    {
        return T::initWithAttributes(objectValue(object, keyPath));
    }
    // Built unless the key holds null (a missing key builds an empty record).
    template <class T> static std::optional<T> recordUnlessNull(const QJsonObject &object, const QString &keyPath)
    {
        if (isNull(object, keyPath))
            return std::nullopt;
        return record<T>(object, keyPath);
    }
    // Built only when the key is there (a null value builds an empty record).
    template <class T> static std::optional<T> recordIfPresent(const QJsonObject &object, const QString &keyPath)
    {
        if (!contains(object, keyPath))
            return std::nullopt;
        return record<T>(object, keyPath);
    }

    // Runs build(from, to) over [0, count): on the calling thread for a short
    // array, over every core for a long one.
    static void forEachInParallel(qsizetype count, const std::function<void(qsizetype from, qsizetype to)> &build);

    // Compact JSON text of an object, and back ({} and ok=false when the text
    // is not a JSON object).
    static QString toText(const QJsonObject &object);
    static QJsonObject objectFromText(const QString &text, bool *ok = nullptr);
};
