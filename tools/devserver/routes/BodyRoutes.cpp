// The body records' routes: the weight and girth histories page by page, a
// day's weight, the day writes, the 30-day ranking and the three charts.
// What a run records is kept per account and read back by the histories, the
// charts, the day read and the user state; the fixtures' long history is the
// demo user's.
#include "DevServer.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

// The last page file of the girth history; later pages answer as this one (empty).
constexpr int kLastWeiduPage = 3;

const QStringList kGirthKeys = {"Xiongwei", "Yaowei", "Tunwei", "Datuiwei", "Xiaotuiwei", "Shoubiwei"};

// The demo user, the only account with friends in the ranking.
constexpr int kRankedUserId = 10086;

constexpr int kPerPage = 10;
// The three-girth and four-limb charts' series and the girths they draw.
const QList<QPair<QString, QString>> kSanWei = {{"XiongWei", "Xiongwei"}, {"YaoWei", "Yaowei"}, {"TunWei", "Tunwei"}};
const QList<QPair<QString, QString>> kSiZhi
    = {{"DatuiWei", "Datuiwei"}, {"XiaotuiWei", "Xiaotuiwei"}, {"ShoubiWei", "Shoubiwei"}};

QString dayTime(const QString &day)
{
    return day + QStringLiteral("T00:00:00");
}

bool isPositiveNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value > 0;
}

} // namespace

QList<DevServer::Route> DevServer::bodyRoutes()
{
    return {
        {"GET", "/api/Mobile_Weight", nullptr, &DevServer::weightList, Route::Ticket},
        {"GET", "/api/Mobile_WeiDu", "body/Mobile_WeiDu_page1.json", &DevServer::weiduList, Route::Ticket},
        {"GET", "/api/Mobile_BodyParam", "body/Mobile_BodyParam_days.json", &DevServer::bodyParamDay, Route::Ticket},
        {"PUT", "/api/Mobile_BodyParam", "body/Mobile_BodyParam_put.json", &DevServer::bodyParamWrite, Route::Ticket},
        {"GET", "/api/Mobile_WeightRank", "body/Mobile_WeightRank_all.json", &DevServer::weightRank, Route::Open},
        {"GET", "/api/Mobile_WeightChart", nullptr, &DevServer::bodyChart, Route::Ticket},
        {"GET", "/api/Mobile_SanWeiChart", "body/Mobile_SanWeiChart.json", &DevServer::bodyChart, Route::Ticket},
        {"GET", "/api/Mobile_SiZhiChart", "body/Mobile_SiZhiChart.json", &DevServer::bodyChart, Route::Ticket},
    };
}

// The whole history, newest first: this run's records, then the fixture's
// pages (the demo user's) for the days not recorded again. Ten a page.
DevReply DevServer::bodyHistory(const DevRequest &r, const QString &stem, int lastPage, bool weights)
{
    bool ok = false;
    const int page = r.value("page").toInt(&ok);
    if (!ok || page < 1)
        return DevReply::refuse(QStringLiteral("页码不正确。"));
    const QString key = weights ? QStringLiteral("Weight") : QStringLiteral("WeiDus");
    QJsonArray all;
    QStringList recorded;
    Account a;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        a = *accountById(r.userId);
    }
    if (weights) {
        // Her one weight history: the fixture's days with this run's over them.
        const QMap<QString, double> history = weightHistory(a);
        for (auto it = history.constBegin(); it != history.constEnd(); ++it)
            all.append(QJsonObject{{"Datetime", dayTime(it.key())}, {"Value", it.value()}});
    } else {
        for (auto it = a.girths.constEnd(); it != a.girths.constBegin();) {
            --it;
            QJsonObject item = it.value();
            item.insert("Datetime", dayTime(it.key()));
            all.append(item);
            recorded << dayTime(it.key());
        }
        if (r.userId == kRankedUserId) {
            for (int n = 1; n <= lastPage; ++n) {
                QString error;
                const QJsonObject part = fixture(QStringLiteral("body/%1_page%2.json").arg(stem).arg(n), &error);
                if (!error.isEmpty())
                    return DevReply::refuse(error, 0, 500);
                for (const QJsonValue &item : part.value("Content").toObject().value(key).toArray())
                    if (!recorded.contains(item.toObject().value("Datetime").toString()))
                        all.append(item);
            }
        }
    }
    // Newest first, a day recorded in this run among the fixture's days.
    QList<QJsonValue> sorted(all.begin(), all.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonValue &a, const QJsonValue &b) {
        return a.toObject().value("Datetime").toString() > b.toObject().value("Datetime").toString();
    });
    QJsonArray items;
    for (qsizetype i = qsizetype(page - 1) * kPerPage; i < sorted.size() && items.size() < kPerPage; ++i)
        items.append(sorted.at(i));
    return DevReply::ok(QJsonObject{{key, items}});
}

DevReply DevServer::weightList(const DevRequest &r, const QJsonObject &)
{
    return bodyHistory(r, QString(), 0, true);
}

DevReply DevServer::weiduList(const DevRequest &r, const QJsonObject &)
{
    return bodyHistory(r, QStringLiteral("Mobile_WeiDu"), kLastWeiduPage, false);
}

// A day of her weight history answers its weight, a day of this run's
// girths its girths; any other day a null weight.
DevReply DevServer::bodyParamDay(const DevRequest &r, const QJsonObject &fixture)
{
    const QDate date = QDate::fromString(r.value("Datetime"), Qt::ISODate);
    if (!date.isValid())
        return DevReply::refuse(QStringLiteral("日期不正确。"));
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    Account a;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        a = *accountById(r.userId);
    }
    const QMap<QString, double> history = weightHistory(a);
    if (!history.contains(day) && !a.girths.contains(day))
        return DevReply::json(fixture.value("Default").toObject());
    QJsonObject content = a.girths.value(day);
    content.insert("Weight", history.contains(day) ? QJsonValue(history.value(day)) : QJsonValue());
    return DevReply::ok(content);
}

// A write names its day in the query and carries either the weight or all
// six girths, each a positive number, as the real server insists; the day
// is kept for the run.
DevReply DevServer::bodyParamWrite(const DevRequest &r, const QJsonObject &fixture)
{
    const QDate date = QDate::fromString(r.value("Datetime"), Qt::ISODate);
    if (!date.isValid())
        return DevReply::refuse(QStringLiteral("日期不正确。"));
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (r.has("Weight")) {
        if (!isPositiveNumber(r.value("Weight")))
            return DevReply::refuse(QStringLiteral("体重不正确。"));
        std::lock_guard<std::mutex> lock(mutex_);
        accountById(r.userId)->weights.insert(day, r.value("Weight").toDouble());
        return DevReply::json(fixture);
    }
    QJsonObject girths;
    for (const QString &key : kGirthKeys) {
        if (!isPositiveNumber(r.value(key)))
            return DevReply::refuse(QStringLiteral("围度不正确：%1").arg(key));
        girths.insert(key, r.value(key).toDouble());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    accountById(r.userId)->girths.insert(day, girths);
    return DevReply::json(fixture);
}

// The fixture's series (the demo user's) with this run's days, oldest first.
DevReply DevServer::bodyChart(const DevRequest &r, const QJsonObject &fixture)
{
    QList<QPair<QString, QString>> series;
    if (r.path.endsWith(QLatin1String("SanWeiChart")))
        series = kSanWei;
    else if (r.path.endsWith(QLatin1String("SiZhiChart")))
        series = kSiZhi;
    else
        series = {{"Weight", "Weight"}};
    const QJsonObject given = fixture.value("Content").toObject();
    QJsonObject content;
    Account a;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        a = *accountById(r.userId);
    }
    for (const auto &[name, girth] : series) {
        QMap<QString, double> points;
        if (name == QLatin1String("Weight")) {
            // The weight curve is her weight history.
            const QMap<QString, double> history = weightHistory(a);
            for (auto it = history.constBegin(); it != history.constEnd(); ++it)
                points.insert(dayTime(it.key()), it.value());
        } else {
            if (r.userId == kRankedUserId)
                for (const QJsonValue &p : given.value(name).toArray())
                    points.insert(p.toObject().value("Datetime").toString(), p.toObject().value("Value").toDouble());
            for (auto it = a.girths.constBegin(); it != a.girths.constEnd(); ++it)
                points.insert(dayTime(it.key()), it.value().value(girth).toDouble());
        }
        QJsonArray out;
        for (auto it = points.constBegin(); it != points.constEnd(); ++it)
            out.append(QJsonObject{{"Datetime", it.key()}, {"Value", it.value()}});
        content.insert(name, out);
    }
    return DevReply::ok(content);
}

// "pkFriend" "true" is the friends tab: the demo user's friends, empty for
// anyone else (no ticket, or an account without friends). Each row's
// weights are the person's own: an account's from her weight history.
DevReply DevServer::weightRank(const DevRequest &r, const QJsonObject &fixture)
{
    if (r.value("days") != QLatin1String("30"))
        return DevReply::refuse(QStringLiteral("只支持近30天的榜单。"));
    int userId = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (const Account *owner = accountByTicket(r.ticket))
            userId = owner->id;
    }
    QString error;
    QJsonObject reply = fixture;
    if (r.value("pkFriend") == QLatin1String("true"))
        reply = this->fixture(userId == kRankedUserId ? QStringLiteral("body/Mobile_WeightRank_friends.json")
                                                      : QStringLiteral("body/Mobile_WeightRank_empty.json"),
                              &error);
    if (!error.isEmpty())
        return DevReply::refuse(error, 0, 500);
    QJsonObject content = reply.value("Content").toObject();
    // Every other person's weight, read once.
    QHash<int, double> weights;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const CircleBook &people = circlePeople();
        for (const QJsonValue &v : content.value("Ranks").toArray()) {
            const int id = v.toObject().value("UserId").toInt();
            weights.insert(id, personFigures(people, id).weight);
        }
    }
    QList<QJsonObject> rows;
    for (const QJsonValue &v : content.value("Ranks").toArray())
        rows.append(rankRow(v.toObject(), weights.value(v.toObject().value("UserId").toInt())));
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("Day30LossWeight").toDouble() > b.value("Day30LossWeight").toDouble();
    });
    QJsonArray ranks;
    for (QJsonObject &row : rows) {
        row["Rank"] = int(ranks.size()) + 1;
        ranks.append(row);
    }
    content["Ranks"] = ranks;
    reply["Content"] = content;
    std::lock_guard<std::mutex> lock(mutex_);
    return DevReply::json(withPeople(reply).toObject());
}

QJsonObject DevServer::rankRow(QJsonObject row, double weight)
{
    const auto tenths = [](double v) { return std::round(v * 10) / 10; };
    Account account;
    bool isAccount = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (const Account *a = accountById(row.value("UserId").toInt())) {
            account = *a;
            isAccount = true;
        }
    }
    if (!isAccount) {
        // A person of the fixtures: her losses as written, ending at her
        // weight (a person the circles do not know keeps her row).
        if (weight <= 0)
            return row;
        row["EndWeight"] = weight;
        row["StartWeight"] = tenths(weight + row.value("Day30LossWeight").toDouble());
        return row;
    }
    const QMap<QString, double> history = weightHistory(account);
    if (history.isEmpty())
        return row;
    const QDate today = QDate::currentDate();
    // Her weight n days ago: the last one recorded on or before that day,
    // else the first one after it.
    const auto before = [&history, &today](int days) {
        const QString day = today.addDays(-days).toString(QStringLiteral("yyyy-MM-dd"));
        auto it = history.upperBound(day);
        return it == history.constBegin() ? it.value() : std::prev(it).value();
    };
    const double now = history.last();
    int records = 0;
    for (auto it = history.constBegin(); it != history.constEnd(); ++it)
        records += QDate::fromString(it.key(), QStringLiteral("yyyy-MM-dd")).daysTo(today) < 30 ? 1 : 0;
    row["StartWeight"] = before(30);
    row["EndWeight"] = now;
    row["RecordCount"] = records;
    row["Day1LossWeight"] = tenths(before(1) - now);
    row["Day7LossWeight"] = tenths(before(7) - now);
    row["Day30LossWeight"] = tenths(before(30) - now);
    return row;
}
