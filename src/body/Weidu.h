// One day's six girths in cm: an item of the girth history and the record the
// girth form edits, with the girth-list and girth-write requests and the
// reading of what the user typed.
#pragma once

#include "app/records/Property.h"
#include "app/server/ApiRequest.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Weidu
{
public:
    // The girths in the form's row order (and the history's column order).
    enum Girth { Xiongwei, Yaowei, Tunwei, Datuiwei, Xiaotuiwei, Shoubiwei };
    static constexpr int kGirthCount = 6;
    // What a girth field holds at most, typed or pasted.
    static constexpr int kGirthTextMaxLength = 5;

    static Weidu initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_WeiDu" with the parameters unchanged: the items of
    // "WeiDus" whose day can be read, in reply order. Refused: no list;
    // transport failure: an empty list, each with the error.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<Weidu> block);
    // The same with {"page": page} (from 1), as the girth history pages.
    static void getListWithPage(int page, QObject *context, ApiRequest::ListBlock<Weidu> block);

    // PUT "/api/Mobile_BodyParam?Datetime=yyyy-MM-dd" with the six girths of
    // the record as numbers ("Xiongwei", "Tunwei", "Yaowei", "Datuiwei",
    // "Xiaotuiwei", "Shoubiwei"), no weight. A girth that is not positive or
    // an invalid day is refused without sending (an input error).
    static void putGirthsWithDay(const QDate &day, const Weidu &girths, QObject *context, ApiRequest::ErrorBlock block);

    // The JSON key and the form's name of a girth ("Xiongwei", "胸围").
    static QString girthKey(Girth girth);
    static QString girthName(Girth girth);

    // A typed girth: a positive decimal number, blanks around it allowed,
    // "," read as the decimal point ("8,5" is 8.5). Anything else (empty,
    // "-", ",", "abc", "85cm", 0, a negative) is none.
    static std::optional<float> girthFromText(const QString &text);
    // The six field texts in row order read into girths; on the first bad
    // field none, with the message to show ("腰围不能为空。" for an empty one).
    static std::optional<Weidu> weiduWithTexts(const QStringList &texts, QString *message = nullptr);

    ZELVARA_PROPERTY(float, datuiwei, setDatuiwei)     // "Datuiwei", thigh
    ZELVARA_PROPERTY(float, xiaotuiwei, setXiaotuiwei) // "Xiaotuiwei", calf
    ZELVARA_PROPERTY(float, yaowei, setYaowei)         // "Yaowei", waist
    ZELVARA_PROPERTY(float, tunwei, setTunwei)         // "Tunwei", hip
    ZELVARA_PROPERTY(float, shoubiwei, setShoubiwei)   // "Shoubiwei", arm
    ZELVARA_PROPERTY(float, xiongwei, setXiongwei)     // "Xiongwei", bust
    ZELVARA_PROPERTY(QString, datetime, setDatetime)   // "Datetime", the JSON date text as received

public:
    float girth(Girth girth) const;
    void setGirth(Girth girth, float cm);
    // datetime read as a server date, and its calendar day (invalid when unreadable).
    QDateTime date() const;
    QDate day() const;
    // A history holds one set of girths a day: the day is the record's
    // identity (its Julian day; 0 when unreadable).
    qint64 identity() const;
    // datetime in a fixed pattern: "MM-dd" rows, "yyyy-MM-dd" the form's title.
    QString dateTextWithFormat(const QString &format) const;
};
