/*
 * Moves six body girths between the form's texts, a record and the server. weiduWithTexts puts
 * each typed text through girthFromText and yields a complete record or none; putGirthsWithDay
 * then checks the values again, since a record can also be filled through its setters or from
 * JSON. The loops cast 0 to kGirthCount - 1 to Girth, so the enum's order also governs the key
 * table, the name table and the order of the texts, and all of them have to change together.
 */
#include "body/Weidu.h"

#include "body/BodyParamRequest.h"

#include "app/util/DateHelper.h"
#include "app/util/Function.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QString kListPath = QStringLiteral("/api/Mobile_WeiDu");

// Digits with at most one decimal point or comma, at least one digit.
const QRegularExpression &girthPattern()
{
    // Anchored at both ends, so a sign, a unit or a second separator fails the whole text, while
    // "85." and ".5" still pass. Being static, the expression is built once and shared by later
    // calls.
    static const QRegularExpression pattern(QStringLiteral("^(?:[0-9]+(?:[.,][0-9]*)?|[.,][0-9]+)$"));
    return pattern;
}

// A girth as the number the user typed: a float widened to double would go
// out as 92.30000305175781 for 92.3; six significant digits hold anything a
// five-character field can take.
QString numberText(float cm)
{
    return Function::stringWithFormat("%.6g", double(cm));
}

} // namespace

Weidu Weidu::initWithAttributes(const QJsonObject &attributes)
{
    Weidu r;
    r.setDatuiwei(Json::floatValue(attributes, QStringLiteral("Datuiwei")));
    r.setXiaotuiwei(Json::floatValue(attributes, QStringLiteral("Xiaotuiwei")));
    r.setYaowei(Json::floatValue(attributes, QStringLiteral("Yaowei")));
    r.setTunwei(Json::floatValue(attributes, QStringLiteral("Tunwei")));
    r.setShoubiwei(Json::floatValue(attributes, QStringLiteral("Shoubiwei")));
    r.setXiongwei(Json::floatValue(attributes, QStringLiteral("Xiongwei")));
    r.setDatetime(Json::stringValue(attributes, QStringLiteral("Datetime")));
    return r;
}

void Weidu::getListWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ListBlock<Weidu> block)
{
    ApiRequest::sendList<Weidu>(ApiRequest::Method::Get, kListPath, parameters, context,
                                BodyParamRequest::datedOnly(std::move(block)), QStringLiteral("WeiDus"));
}

void Weidu::getListWithPage(int page, QObject *context, ApiRequest::ListBlock<Weidu> block)
{
    Q_ASSERT(page >= 1);
    getListWithParameters({{QStringLiteral("page"), page}}, context, std::move(block));
}

void Weidu::putGirthsWithDay(const QDate &day, const Weidu &girths, QObject *context, ApiRequest::ErrorBlock block)
{
    if (!day.isValid()) {
        BodyParamRequest::refuse(context, std::move(block), QStringLiteral("请选择日期"));
        return;
    }
    QVariantMap body;
    for (int i = 0; i < kGirthCount; ++i) {
        const Girth g = Girth(i);
        const float cm = girths.girth(g);
        // Written as a negated comparison so that NaN, for which cm > 0 is false, is refused too;
        // infinity passes that test and is caught by isfinite.
        if (!(cm > 0.0f) || !std::isfinite(cm)) {
            // The block is moved away here, so the return has to follow at once: another pass of
            // the loop could only hand on an emptied block. One bad girth therefore stops the
            // whole write, and no partial body goes out.
            BodyParamRequest::refuse(context, std::move(block), girthName(g) + QStringLiteral("请输入大于0的数字。"));
            return;
        }
        body.insert(girthKey(g), numberText(cm));
    }
    ApiRequest::sendChange(ApiRequest::Method::Put, BodyParamRequest::pathWithDay(day), body, context,
                           std::move(block));
}

QString Weidu::girthKey(Girth girth)
{
    static const QStringList keys{QStringLiteral("Xiongwei"),   QStringLiteral("Yaowei"),
                                  QStringLiteral("Tunwei"),     QStringLiteral("Datuiwei"),
                                  QStringLiteral("Xiaotuiwei"), QStringLiteral("Shoubiwei")};
    // Indexed by the enum's value, so a girth inserted in the enum without a key at the same
    // position would send the figures under the wrong keys.
    return keys.at(girth);
}

QString Weidu::girthName(Girth girth)
{
    static const QStringList names{QStringLiteral("胸围"),   QStringLiteral("腰围"),   QStringLiteral("臀围"),
                                   QStringLiteral("大腿围"), QStringLiteral("小腿围"), QStringLiteral("手臂围")};
    return names.at(girth);
}

std::optional<float> Weidu::girthFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!girthPattern().match(trimmed).hasMatch())
        return std::nullopt;
    QString number = trimmed;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const float cm = float(number.toDouble());
    // The pattern lets "0" and "0.0" through, and digits without limit, so zero and an overflow to
    // infinity are stopped here.
    if (!(cm > 0.0f) || !std::isfinite(cm))
        return std::nullopt;
    return cm;
}

std::optional<Weidu> Weidu::weiduWithTexts(const QStringList &texts, QString *message)
{
    Q_ASSERT(texts.size() == kGirthCount);
    Weidu out;
    for (int i = 0; i < kGirthCount; ++i) {
        const Girth g = Girth(i);
        // value() gives an empty text for a missing index, so in a build without assertions a
        // short list ends in the "不能为空。" message instead of a read past its end.
        const QString text = texts.value(i);
        const std::optional<float> cm = girthFromText(text);
        if (!cm) {
            if (message)
                *message = girthName(g)
                           + (text.trimmed().isEmpty() ? QStringLiteral("不能为空。")
                                                       : QStringLiteral("请输入大于0的数字。"));
            return std::nullopt;
        }
        out.setGirth(g, *cm);
    }
    // Cleared on success, so a string the caller reuses does not keep the message of an earlier
    // attempt.
    if (message)
        message->clear();
    return out;
}

float Weidu::girth(Girth girth) const
{
    switch (girth) {
    case Xiongwei:
        return xiongwei();
    case Yaowei:
        return yaowei();
    case Tunwei:
        return tunwei();
    case Datuiwei:
        return datuiwei();
    case Xiaotuiwei:
        return xiaotuiwei();
    case Shoubiwei:
        return shoubiwei();
    }
    // Reached only by a value outside the six enumerators; the 0 it gives is one that
    // putGirthsWithDay refuses.
    return 0.0f;
}

void Weidu::setGirth(Girth girth, float cm)
{
    switch (girth) {
    case Xiongwei:
        setXiongwei(cm);
        break;
    case Yaowei:
        setYaowei(cm);
        break;
    case Tunwei:
        setTunwei(cm);
        break;
    case Datuiwei:
        setDatuiwei(cm);
        break;
    case Xiaotuiwei:
        setXiaotuiwei(cm);
        break;
    case Shoubiwei:
        setShoubiwei(cm);
        break;
    }
}

QDateTime Weidu::date() const
{
    return Function::dateWithJsonString(datetime());
}

QDate Weidu::day() const
{
    return date().date();
}

qint64 Weidu::identity() const
{
    const QDate d = day();
    // Qt's Julian day counts whole days, for example 2451545 for 2000-01-01, so two records of one
    // day compare equal whatever their time. Unreadable dates would all share 0.
    return d.isValid() ? d.toJulianDay() : 0;
}

QString Weidu::dateTextWithFormat(const QString &format) const
{
    return DateHelper::stringWithFormat(date(), format);
}
