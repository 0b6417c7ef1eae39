// The body records' routes: the weight and girth histories page by page, a
// day's weight, the day writes, the 30-day ranking and the three charts.
// What a run records is kept per account and read back by the histories, the
// charts, the day read and the user state; the fixtures' long girth history
// is the demo user's.
#include "DevServer.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

// The demo user's girth history ({"WeiDus": [...]}, dated relative to today).
const char *const kGirthFixture = "body/Mobile_WeiDu.json";
constexpr int kGirthUserId = 10086;

const QStringList kGirthKeys = {"Xiongwei", "Yaowei", "Tunwei", "Datuiwei", "Xiaotuiwei", "Shoubiwei"};

constexpr int kPerPage = 10;
constexpr int kRankDays = 30;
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

double tenths(double value)
{
    return std::round(value * 10) / 10;
}

// A person's 30-day record when the fixture gives her none: steady figures
// of her own (rankRow ends a person's at her weight and gives an account
// hers from her weight history).
QJsonObject steadyRecord(int id)
{
    const double month = (id % 41 - 8) / 10.0;
    return {{"UserId", id},
            {"RecordCount", 8 + id % 20},
            {"Day1LossWeight", month > 0 ? 0.1 : 0.0},
            {"Day7LossWeight", tenths(month / 4)},
            {"Day30LossWeight", month}};
}

} // namespace

QList<DevServer::Route> DevServer::bodyRoutes()
{
    // The girth routes name the girth history so that a broken one stops the start.
    return {
        {"GET", "/api/Mobile_Weight", nullptr, &DevServer::weightList, Route::Ticket},
        {"GET", "/api/Mobile_WeiDu", kGirthFixture, &DevServer::weiduList, Route::Ticket},
        {"GET", "/api/Mobile_BodyParam", "body/Mobile_BodyParam_days.json", &DevServer::bodyParamDay, Route::Ticket},
        {"PUT", "/api/Mobile_BodyParam", "body/Mobile_BodyParam_put.json", &DevServer::bodyParamWrite, Route::Ticket},
        {"GET", "/api/Mobile_WeightRank", "body/Mobile_WeightRank_people.json", &DevServer::weightRank, Route::Open},
        {"GET", "/api/Mobile_WeightChart", nullptr, &DevServer::bodyChart, Route::Ticket},
        {"GET", "/api/Mobile_SanWeiChart", kGirthFixture, &DevServer::bodyChart, Route::Ticket},
        {"GET", "/api/Mobile_SiZhiChart", kGirthFixture, &DevServer::bodyChart, Route::Ticket},
    };
}

QMap<QString, QJsonObject> DevServer::girthHistory(const Account &a) const
{
    QMap<QString, QJsonObject> history;
    if (a.id == kGirthUserId) {
        QString error;
        for (const QJsonValue &v : fixture(QString::fromLatin1(kGirthFixture), &error).value("WeiDus").toArray()) {
            QJsonObject item = v.toObject();
            history.insert(item.take("Datetime").toString().left(10), item);
        }
    }
    for (auto it = a.girths.constBegin(); it != a.girths.constEnd(); ++it)
        history.insert(it.key(), it.value());
    return history;
}

// Her one history of weights or girths (the fixture's days with this run's
// over them), newest first, ten a page.
DevReply DevServer::bodyHistory(const DevRequest &r, bool weights)
{
    bool ok = false;
    const int page = r.value("page").toInt(&ok);
    if (!ok || page < 1)
        return DevReply::refuse(QStringLiteral("页码不正确。"));
    Account a;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        a = *accountById(r.userId);
    }
    QJsonArray all;
    if (weights) {
        const QMap<QString, double> history = weightHistory(a);
        for (auto it = history.constEnd(); it != history.constBegin();) {
            --it;
            all.append(QJsonObject{{"Datetime", dayTime(it.key())}, {"Value", it.value()}});
        }
    } else {
        const QMap<QString, QJsonObject> history = girthHistory(a);
        for (auto it = history.constEnd(); it != history.constBegin();) {
            --it;
            QJsonObject item = it.value();
            item.insert("Datetime", dayTime(it.key()));
            all.append(item);
        }
    }
    QJsonArray items;
    for (qsizetype i = qsizetype(page - 1) * kPerPage; i < all.size() && items.size() < kPerPage; ++i)
        items.append(all.at(i));
    return DevReply::ok(QJsonObject{{weights ? QStringLiteral("Weight") : QStringLiteral("WeiDus"), items}});
}

DevReply DevServer::weightList(const DevRequest &r, const QJsonObject &)
{
    return bodyHistory(r, true);
}

DevReply DevServer::weiduList(const DevRequest &r, const QJsonObject &)
{
    return bodyHistory(r, false);
}

// A day of her weight or girth history answers its weight and girths; any
// other day a null weight.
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
    const QMap<QString, double> weights = weightHistory(a);
    const QMap<QString, QJsonObject> girths = girthHistory(a);
    if (!weights.contains(day) && !girths.contains(day))
        return DevReply::json(fixture.value("Default").toObject());
    QJsonObject content = girths.value(day);
    content.insert("Weight", weights.contains(day) ? QJsonValue(weights.value(day)) : QJsonValue());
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

// Her weight or girth history as the chart's series, oldest first.
DevReply DevServer::bodyChart(const DevRequest &r, const QJsonObject &)
{
    Account a;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        a = *accountById(r.userId);
    }
    QJsonObject content;
    if (!r.path.endsWith(QLatin1String("SanWeiChart")) && !r.path.endsWith(QLatin1String("SiZhiChart"))) {
        const QMap<QString, double> history = weightHistory(a);
        QJsonArray points;
        for (auto it = history.constBegin(); it != history.constEnd(); ++it)
            points.append(QJsonObject{{"Datetime", dayTime(it.key())}, {"Value", it.value()}});
        content.insert("Weight", points);
        return DevReply::ok(content);
    }
    const QMap<QString, QJsonObject> history = girthHistory(a);
    for (const auto &[name, girth] : r.path.endsWith(QLatin1String("SanWeiChart")) ? kSanWei : kSiZhi) {
        QJsonArray points;
        for (auto it = history.constBegin(); it != history.constEnd(); ++it)
            points.append(QJsonObject{{"Datetime", dayTime(it.key())}, {"Value", it.value().value(girth).toDouble()}});
        content.insert(name, points);
    }
    return DevReply::ok(content);
}

// Both rankings are made of the same rows: each person's own, from her
// figures (an account's from her weight history, another person's 30-day
// record of the fixture, or steady figures of her own, ending at her
// weight), ranked by the 30-day loss. "pkFriend" "false" ranks everyone of
// the community (the people table and every account); "true" her friends
// (whom she follows and who follow her back, as the follow buttons say
// "互相关注") with her own row, which the screen marks: empty without a
// ticket or a friend. A friend's row is the one the ranking of all shows.
DevReply DevServer::weightRank(const DevRequest &r, const QJsonObject &fixture)
{
    if (r.value("days") != QString::number(kRankDays))
        return DevReply::refuse(QStringLiteral("只支持近30天的榜单。"));
    QHash<int, QJsonObject> records;
    for (const QJsonValue &v : fixture.value("Records").toArray())
        records.insert(v.toObject().value("UserId").toInt(), v.toObject());
    QList<QJsonObject> rows;
    QHash<int, double> weights; // every other person's weight, read once
    {
        std::lock_guard<std::mutex> lock(mutex_);
        QList<int> ranked;
        if (r.value("pkFriend") == QLatin1String("true")) {
            const Account *owner = accountByTicket(r.ticket);
            const QList<int> friends = owner ? mutualFollows(owner->id) : QList<int>();
            if (!friends.isEmpty())
                ranked = QList<int>{owner->id} + friends;
        } else {
            for (const QJsonObject &person : people())
                ranked.append(person.value("Id").toInt());
        }
        const CircleBook &community = circleBook();
        const PeopleById people = circlePeople(community);
        for (const int id : ranked) {
            QJsonObject row = records.contains(id) ? records.value(id) : steadyRecord(id);
            row["UserId"] = id;
            row["WeiBos"] = postCount(community, id);
            row["TimeSpan"] = kRankDays;
            row["UserBase"] = QJsonObject{{"Id", id}};
            rows.append(row);
            weights.insert(id, personFigures(people, id).weight);
        }
    }
    for (QJsonObject &row : rows)
        row = rankRow(row, weights.value(row.value("UserId").toInt()));
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("Day30LossWeight").toDouble() > b.value("Day30LossWeight").toDouble();
    });
    QJsonArray ranks;
    for (QJsonObject &row : rows) {
        row["Rank"] = int(ranks.size()) + 1;
        ranks.append(row);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return DevReply::ok(withPeople(QJsonObject{{"Ranks", ranks}}));
}

QJsonObject DevServer::rankRow(QJsonObject row, double weight)
{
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
    if (history.isEmpty()) {
        // Nothing recorded: she stands at her weight.
        const double now = accountFigures(account).weight;
        row["StartWeight"] = now;
        row["EndWeight"] = now;
        row["RecordCount"] = 0;
        for (const char *key : {"Day1LossWeight", "Day7LossWeight", "Day30LossWeight"})
            row[QLatin1String(key)] = 0.0;
        return row;
    }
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
        records += QDate::fromString(it.key(), QStringLiteral("yyyy-MM-dd")).daysTo(today) < kRankDays ? 1 : 0;
    row["StartWeight"] = before(kRankDays);
    row["EndWeight"] = now;
    row["RecordCount"] = records;
    row["Day1LossWeight"] = tenths(before(1) - now);
    row["Day7LossWeight"] = tenths(before(7) - now);
    row["Day30LossWeight"] = tenths(before(kRankDays) - now);
    return row;
}
