// The diary's routes: days with their food and sport entries (added, changed
// and deleted entries change the next day reply), the history of past days,
// the food and sport catalogue, favourite foods and the two charts. Entries
// and favourites are kept per user in memory for the run.
#include "DevServer.h"

#include "app/util/Bmr.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPerPage = 10;
// The food and sport charts show this many days up to today.
constexpr int kChartDays = 7;
const char *const kFixture = "Mobile_Diary.json";

// The meals a food entry belongs to, as the app names them: 0 breakfast,
// 1 lunch, 2 dinner, 3 a snack. An entry of any other type would count in
// the day's total and show in no meal, where she could neither see nor
// delete it: the server refuses one.
constexpr int kMealTypes = 4;

struct Entry
{
    int id = 0;
    int itemId = 0; // the food or the sport
    int type = 0;   // the meal (foods only), 0 to kMealTypes - 1
    int amount = 0; // grams or minutes
};

// The meal type of a request's "Type", or -1 when it names no meal.
int mealType(const QString &text)
{
    bool ok = false;
    const int type = text.toInt(&ok);
    return ok && type >= 0 && type < kMealTypes ? type : -1;
}

// The same of a fixture entry's type.
int mealType(const QJsonValue &value)
{
    const double type = value.toDouble(-1);
    return type >= 0 && type < kMealTypes && type == std::floor(type) ? int(type) : -1;
}

struct Day
{
    int recordId = 0;
    QList<Entry> foods;
    QList<Entry> sports;
};

int pageOf(const DevRequest &r)
{
    return std::max(1, r.value("page").toInt());
}

QJsonArray slicePage(const QJsonArray &all, int page)
{
    QJsonArray out;
    for (qsizetype i = qsizetype(page - 1) * kPerPage; i < all.size() && out.size() < kPerPage; ++i)
        out.append(all.at(i));
    return out;
}

// Her diary has no day before the one she joined.
bool beforeJoining(const QDate &day, const QDate &joined)
{
    return joined.isValid() && day < joined;
}

QJsonObject byId(const QJsonArray &items, int id)
{
    for (const QJsonValue &v : items)
        if (v.toObject().value("Id").toInt() == id)
            return v.toObject();
    return {};
}

} // namespace

struct DevServer::DiaryBook
{
    QHash<int, QHash<QString, Day>> days; // user -> "yyyy-MM-dd" -> entries
    QHash<int, QSet<int>> favourites;     // user -> food ids
    QSet<int> seededFavourites;
    int nextId = 5000;

    // A user who has just joined (the new-user state) starts with an empty
    // diary and no favourites; the others with the fixture's.
    QSet<int> freshUsers;

    // The user's day, seeded from the fixture the first time it is asked for.
    Day &day(int user, const QString &date, const QJsonObject &fx)
    {
        QHash<QString, Day> &mine = days[user];
        auto found = mine.find(date);
        if (found != mine.end())
            return *found;
        Day d;
        d.recordId = nextId++;
        const QJsonObject seed
            = freshUsers.contains(user) ? QJsonObject() : fx.value("Days").toObject().value(date).toObject();
        // (The start refuses a fixture entry of no meal; one edited in since
        // is left out as a request of it is.)
        for (const QJsonValue &f : seed.value("Foods").toArray()) {
            const QJsonArray a = f.toArray();
            if (mealType(a.at(1)) >= 0)
                d.foods.append({nextId++, a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt()});
        }
        for (const QJsonValue &s : seed.value("Sports").toArray()) {
            const QJsonArray a = s.toArray();
            d.sports.append({nextId++, a.at(0).toInt(), 0, a.at(1).toInt()});
        }
        return mine.insert(date, d).value();
    }

    // The day holding an entry of this record id, or null.
    Day *dayOfRecord(int user, int recordId)
    {
        for (Day &d : days[user])
            if (d.recordId == recordId)
                return &d;
        return nullptr;
    }

    QSet<int> &favouritesOf(int user)
    {
        if (!seededFavourites.contains(user)) {
            seededFavourites.insert(user);
            if (!freshUsers.contains(user))
                favourites[user] = {101, 103, 106, 108, 109, 110, 112, 115, 102, 105, 114};
        }
        return favourites[user];
    }
};

std::shared_ptr<DevServer::DiaryBook> DevServer::copyOf(const std::shared_ptr<DiaryBook> &book)
{
    return book ? std::make_shared<DiaryBook>(*book) : nullptr;
}

QList<DevServer::Route> DevServer::diaryRoutes()
{
    return {
        {"GET", "/api/Mobile_CalRecord", kFixture, &DevServer::diaryDay, Route::Ticket},
        {"POST", "/api/Mobile_CalRecordFood", kFixture, &DevServer::diaryFoodEntry, Route::Ticket},
        {"PUT", "/api/Mobile_CalRecordFood", kFixture, &DevServer::diaryFoodEntry, Route::Ticket},
        {"DELETE", "/api/Mobile_CalRecordFood", kFixture, &DevServer::diaryFoodEntry, Route::Ticket},
        {"POST", "/api/Mobile_CalRecordSport", kFixture, &DevServer::diarySportEntry, Route::Ticket},
        {"PUT", "/api/Mobile_CalRecordSport", kFixture, &DevServer::diarySportEntry, Route::Ticket},
        {"DELETE", "/api/Mobile_CalRecordSport", kFixture, &DevServer::diarySportEntry, Route::Ticket},
        {"GET", "/api/Mobile_Food", kFixture, &DevServer::diaryFood, Route::Ticket},
        {"GET", "/api/Mobile_FoodFav", kFixture, &DevServer::diaryFoodFav, Route::Ticket},
        {"POST", "/api/Mobile_FoodFav", kFixture, &DevServer::diaryFoodFav, Route::Ticket},
        {"DELETE", "/api/Mobile_FoodFav", kFixture, &DevServer::diaryFoodFav, Route::Ticket},
        {"GET", "/api/Mobile_FoodCategory", kFixture, &DevServer::diaryCategories, Route::Open},
        {"GET", "/api/Mobile_Sport", kFixture, &DevServer::diarySports, Route::Open},
        {"GET", "/api/Mobile_FoodChart", kFixture, &DevServer::diaryChart, Route::Ticket},
        {"GET", "/api/Mobile_SportChart", kFixture, &DevServer::diaryChart, Route::Ticket},
    };
}

QString DevServer::diaryFixtureProblem(const QJsonObject &fx)
{
    const QJsonObject days = fx.value("Days").toObject();
    for (auto it = days.begin(); it != days.end(); ++it)
        for (const QJsonValue &f : it.value().toObject().value("Foods").toArray())
            if (mealType(f.toArray().at(1)) < 0)
                return QStringLiteral("fixture %1: a food entry of %2 belongs to no meal (types 0 to 3)")
                    .arg(QString::fromLatin1(kFixture), it.key());
    return {};
}

// Her weight and basal rate as her user state shows them (the run's
// records over the account and its state fixture, read once); the diary
// fixture's figures where she has none.
DevServer::BodyFigures DevServer::bodyFigures(int user, const QJsonObject &fx)
{
    BodyFigures body{fx.value("BodyWeight").toDouble(), fx.value("Bmr").toInt()};
    const Account *a = accountById(user);
    if (!a)
        return body;
    QString error;
    const QJsonObject info
        = fixture(a->stateFixture, &error).value("Content").toObject().value("UserInfo").toObject();
    const UserFigures figures = accountFigures(*a);
    const double weight = figures.weight;
    if (weight > 0)
        body.weight = weight;
    const QString birthday = !a->birthday.isEmpty() ? a->birthday : info.value("Birthday").toString().left(10);
    const QString sex = !a->sex.isEmpty() ? a->sex : info.value("UserBase").toObject().value("Sex").toString();
    const double height = figures.height;
    const QDate born = QDate::fromString(birthday, QStringLiteral("yyyy-MM-dd"));
    if (born.isValid() && height > 0 && weight > 0) {
        // Age in calendar years, as the app counts it.
        const int age = QDate::currentDate().year() - born.year();
        body.bmr = Bmr::kcalPerDay(age, sex == QStringLiteral("男"), height, weight);
    }
    return body;
}

DevServer::DiaryBook &DevServer::diaryBook(int user)
{
    if (!diary_)
        diary_ = std::make_shared<DiaryBook>();
    if (const Account *a = accountById(user); a && a->stateFixture == QLatin1String(kNewUserState))
        diary_->freshUsers.insert(user);
    return *diary_;
}

// The day's record and entries with the totals the real server computes:
// the four meals' totals and the day's, which is theirs added up.
QJsonObject DevServer::diaryDayContent(int user, const QString &date, const QJsonObject &fx,
                                       const BodyFigures &body)
{
    const Day &d = diaryBook(user).day(user, date, fx);
    const QJsonArray foods = fx.value("Foods").toArray();
    const QJsonArray sports = fx.value("Sports").toArray();
    // A sport burns by her own weight, as the app reckons it from her state.
    const double bodyWeight = body.weight;
    int meals[kMealTypes] = {0, 0, 0, 0};
    int all = 0;
    QJsonArray foodItems;
    for (const Entry &e : d.foods) {
        const QJsonObject food = byId(foods, e.itemId);
        const int heat = food.value("Heat").toInt() * e.amount / 100;
        all += heat;
        meals[e.type] += heat;
        foodItems.append(QJsonObject{{"Id", e.id},
                                     {"FoodId", e.itemId},
                                     {"UnitId", 0},
                                     {"ShowWeight", e.amount},
                                     {"ShowHeat", heat},
                                     {"Title", food.value("Title")},
                                     {"UnitTitle", "克"},
                                     {"Type", e.type},
                                     {"InputType", 0},
                                     {"CalRecordId", d.recordId},
                                     {"ShowSingleHeat", food.value("Heat")}});
    }
    int sportHeat = 0;
    QJsonArray sportItems;
    for (const Entry &e : d.sports) {
        const QJsonObject sport = byId(sports, e.itemId);
        const int heat = int(std::lround(sport.value("Meituo").toDouble() * bodyWeight * e.amount));
        sportHeat += heat;
        sportItems.append(QJsonObject{{"Id", e.id},
                                      {"SportId", e.itemId},
                                      {"Time", e.amount},
                                      {"Heat", heat},
                                      {"Title", sport.value("Title")},
                                      {"UnitTitle", "分钟"},
                                      {"SingleHeat", heat / std::max(1, e.amount)},
                                      {"CalRecordId", d.recordId}});
    }
    const QJsonObject record{{"Id", d.recordId},
                             {"UserId", user},
                             {"Datetime", date + "T00:00:00"},
                             {"Bmr", body.bmr},
                             {"SportHeat", sportHeat},
                             {"AllShowFoodHeat", all},
                             {"ZaocanShowFoodHeat", meals[0]},
                             {"WucanShowFoodHeat", meals[1]},
                             {"WancanShowFoodHeat", meals[2]},
                             {"JiacanShowFoodHeat", meals[3]}};
    return {{"CalRecord", record}, {"FoodItems", foodItems}, {"SportItems", sportItems}};
}

DevReply DevServer::diaryDay(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (r.has("dateTime")) {
        const QDate day = QDate::fromString(r.value("dateTime"), QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid())
            return DevReply::refuse(QStringLiteral("日期不正确。"));
        return DevReply::ok(diaryDayContent(r.userId, r.value("dateTime"), fx, bodyFigures(r.userId, fx)));
    }
    // The history: the last days before today since she joined, newest
    // first, ten to a page.
    const int days = fx.value("HistoryDays").toInt();
    QJsonArray records;
    const QDate today = QDate::currentDate();
    const QDate joined = joinDate(*accountById(r.userId));
    const BodyFigures body = bodyFigures(r.userId, fx);
    for (int n = 1; n <= days && !beforeJoining(today.addDays(-n), joined); ++n) {
        const QString date = today.addDays(-n).toString(QStringLiteral("yyyy-MM-dd"));
        records.append(diaryDayContent(r.userId, date, fx, body).value("CalRecord"));
    }
    return DevReply::ok(QJsonObject{{"CalRecords", slicePage(records, pageOf(r))}});
}

DevReply DevServer::diaryFoodEntry(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    DiaryBook &book = diaryBook(r.userId);
    if (r.method == "POST") {
        const QDate day = QDate::fromString(r.value("Datetime"), QStringLiteral("yyyy-MM-dd"));
        const int grams = r.value("Weight").toInt();
        if (!day.isValid() || grams <= 0 || byId(fx.value("Foods").toArray(), r.value("FoodId").toInt()).isEmpty())
            return DevReply::refuse(QStringLiteral("记录不完整。"));
        const int meal = mealType(r.value("Type"));
        if (meal < 0)
            return DevReply::refuse(QStringLiteral("请选择早餐、午餐、晚餐或加餐。"));
        Day &d = book.day(r.userId, r.value("Datetime"), fx);
        d.foods.append({book.nextId++, r.value("FoodId").toInt(), meal, grams});
        return DevReply::ok();
    }
    Day *d = book.dayOfRecord(r.userId, r.value("calRecordId").toInt());
    const int id = r.value("foodRecordItemId").toInt();
    auto it = d ? std::find_if(d->foods.begin(), d->foods.end(), [id](const Entry &e) { return e.id == id; })
                : QList<Entry>::iterator();
    if (!d || it == d->foods.end())
        return DevReply::refuse(QStringLiteral("这条记录不存在。"));
    if (r.method == "DELETE")
        d->foods.erase(it);
    else if (r.value("Weight").toInt() > 0)
        it->amount = r.value("Weight").toInt();
    else
        return DevReply::refuse(QStringLiteral("重量不正确。"));
    return DevReply::ok();
}

DevReply DevServer::diarySportEntry(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    DiaryBook &book = diaryBook(r.userId);
    if (r.method == "POST") {
        const QDate day = QDate::fromString(r.value("Datetime"), QStringLiteral("yyyy-MM-dd"));
        const int minutes = r.value("Time").toInt();
        if (!day.isValid() || minutes <= 0 || byId(fx.value("Sports").toArray(), r.value("SportId").toInt()).isEmpty())
            return DevReply::refuse(QStringLiteral("记录不完整。"));
        book.day(r.userId, r.value("Datetime"), fx)
            .sports.append({book.nextId++, r.value("SportId").toInt(), 0, minutes});
        return DevReply::ok();
    }
    Day *d = book.dayOfRecord(r.userId, r.value("calRecordId").toInt());
    const int id = r.value("sportRecordItemId").toInt();
    auto it = d ? std::find_if(d->sports.begin(), d->sports.end(), [id](const Entry &e) { return e.id == id; })
                : QList<Entry>::iterator();
    if (!d || it == d->sports.end())
        return DevReply::refuse(QStringLiteral("这条记录不存在。"));
    if (r.method == "DELETE")
        d->sports.erase(it);
    else if (r.value("Time").toInt() > 0)
        it->amount = r.value("Time").toInt();
    else
        return DevReply::refuse(QStringLiteral("时间不正确。"));
    return DevReply::ok();
}

DevReply DevServer::diaryFood(const DevRequest &r, const QJsonObject &fx)
{
    const QJsonArray foods = fx.value("Foods").toArray();
    if (r.has("foodId")) {
        const QJsonObject food = byId(foods, r.value("foodId").toInt());
        if (food.isEmpty())
            return DevReply::refuse(QStringLiteral("没有这种食物。"));
        std::lock_guard<std::mutex> lock(mutex_);
        const bool fav = diaryBook(r.userId).favouritesOf(r.userId).contains(food.value("Id").toInt());
        return DevReply::ok(QJsonObject{{"Food", food}, {"FoodUnits", food.value("Units")}, {"IsFav", fav}});
    }
    QJsonArray matching;
    for (const QJsonValue &v : foods) {
        const QJsonObject food = v.toObject();
        if (r.has("keyword") && !food.value("Title").toString().contains(r.value("keyword").trimmed()))
            continue;
        if (r.has("foodCategoryId") && food.value("CategoryId").toInt() != r.value("foodCategoryId").toInt())
            continue;
        matching.append(food);
    }
    if (r.value("orderType") == QLatin1String("heat")) {
        QList<QJsonValue> sorted(matching.begin(), matching.end());
        std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonValue &a, const QJsonValue &b) {
            return a.toObject().value("Heat").toInt() < b.toObject().value("Heat").toInt();
        });
        matching = QJsonArray::fromVariantList({});
        for (const QJsonValue &v : sorted)
            matching.append(v);
    }
    return DevReply::ok(QJsonObject{{"Foods", slicePage(matching, pageOf(r))}});
}

DevReply DevServer::diaryFoodFav(const DevRequest &r, const QJsonObject &fx)
{
    std::lock_guard<std::mutex> lock(mutex_);
    QSet<int> &favs = diaryBook(r.userId).favouritesOf(r.userId);
    if (r.method == "POST") {
        favs.insert(r.value("FoodId").toInt());
        return DevReply::ok();
    }
    if (r.method == "DELETE") {
        favs.remove(r.value("foodId").toInt());
        return DevReply::ok();
    }
    QJsonArray mine;
    for (const QJsonValue &v : fx.value("Foods").toArray())
        if (favs.contains(v.toObject().value("Id").toInt()))
            mine.append(v);
    return DevReply::ok(QJsonObject{{"Foods", slicePage(mine, pageOf(r))}});
}

DevReply DevServer::diaryCategories(const DevRequest &, const QJsonObject &fx)
{
    return DevReply::ok(QJsonObject{{"Categories", fx.value("Categories")}});
}

DevReply DevServer::diarySports(const DevRequest &r, const QJsonObject &fx)
{
    QJsonArray matching;
    for (const QJsonValue &v : fx.value("Sports").toArray())
        if (!r.has("keyword") || v.toObject().value("Title").toString().contains(r.value("keyword").trimmed()))
            matching.append(v);
    return DevReply::ok(QJsonObject{{"Sports", slicePage(matching, pageOf(r))}});
}

// The charts are her diary's last days since she joined, today included:
// what she eats or burns on a day, as the day and the history show it.
DevReply DevServer::diaryChart(const DevRequest &r, const QJsonObject &fx)
{
    const bool food = r.path.endsWith(QLatin1String("FoodChart"));
    std::lock_guard<std::mutex> lock(mutex_);
    const BodyFigures body = bodyFigures(r.userId, fx);
    const QDate today = QDate::currentDate();
    const QDate joined = joinDate(*accountById(r.userId));
    QJsonArray points;
    for (int n = kChartDays - 1; n >= 0; --n) {
        if (n > 0 && beforeJoining(today.addDays(-n), joined))
            continue;
        const QString date = today.addDays(-n).toString(QStringLiteral("yyyy-MM-dd"));
        const QJsonObject record = diaryDayContent(r.userId, date, fx, body).value("CalRecord").toObject();
        points.append(QJsonObject{{"Value", record.value(food ? "AllShowFoodHeat" : "SportHeat")},
                                  {"Datetime", date + "T00:00:00"}});
    }
    return DevReply::ok(QJsonObject{{food ? "Foods" : "Sports", points}});
}
