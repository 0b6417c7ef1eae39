// The people of the demo community: one table (fixtures/people.json) gives
// every person the fixtures name her name, sex and avatar, and every route
// that names a person shows her from it, so an avatar is the same address
// wherever she appears. An account's uploaded avatar takes the table's place.
#include "DevServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

// Fills a local table and assigns people_ only at the end, so a failed load leaves the former
// table in place. accounts_ has to be filled before the call, or the check of names against it
// finds nothing to compare. On failure *error is written without a null check.
bool DevServer::loadPeople(QString *error)
{
    QFile file(fixturesDir_ + QStringLiteral("/people.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("fixture missing: people.json");
        return false;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isArray()) {
        *error = QStringLiteral("people.json is not a JSON array");
        return false;
    }
    // A picture name only: the address is made here, never taken as a path.
    static const QRegularExpression pictureName(QStringLiteral("^[A-Za-z0-9_]+$"));
    QHash<int, QJsonObject> people;
    for (const QJsonValue &item : doc.array()) {
        const QJsonObject p = item.toObject();
        const int id = p.value("Id").toInt();
        // A missing or non-numeric Id reads as 0 and a missing Face as an empty string, so both
        // are refused here along with a repeated Id.
        if (id <= 0 || p.value("Username").toString().isEmpty() || people.contains(id)
            || !pictureName.match(p.value("Face").toString()).hasMatch()) {
            *error = QStringLiteral("people.json: each person needs her own Id, a Username and a Face picture name");
            return false;
        }
        people.insert(id, p);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // An account whose id is not in the table passes; only an id known to both must carry the same
    // name.
    for (const Account &a : accounts_)
        if (people.contains(a.id) && people.value(a.id).value("Username").toString() != a.username) {
            *error = QStringLiteral("people.json: account %1 is named %2 in accounts.json").arg(a.id).arg(a.username);
            return false;
        }
    people_ = people;
    return true;
}

// Layers three sources: the account's values win over the table's, and the table's over the
// defaults. An id found in neither still gives a complete person: 7 becomes "用户7" with sex "女" and
// the face_default pictures. It takes no lock of its own.
QJsonObject DevServer::person(int id)
{
    const QJsonObject listed = people_.value(id);
    QString name = listed.value("Username").toString();
    QString sex = listed.value("Sex").toString();
    const QString picture = listed.value("Face").toString(QStringLiteral("face_default"));
    QString face = baseUrl() + QStringLiteral("/images/") + picture + QStringLiteral(".png");
    QString sFace = baseUrl() + QStringLiteral("/images/") + picture + QStringLiteral("_s.png");
    if (const Account *a = accountById(id)) {
        name = a->username;
        if (!a->sex.isEmpty())
            sex = a->sex;
        // Both sizes switch together on face alone, so an uploaded avatar is never paired with the
        // table's small picture.
        if (!a->face.isEmpty()) {
            face = baseUrl() + a->face;
            sFace = baseUrl() + a->sFace;
        }
    }
    return {{"Id", id},
            {"Username", name.isEmpty() ? QStringLiteral("用户%1").arg(id) : name},
            {"Sex", sex.isEmpty() ? QStringLiteral("女") : sex},
            {"Face", face},
            {"SFace", sFace}};
}

// Joins the ids of the table and of the accounts, each table id once, and sorts them, since the
// keys of a hash come in no fixed order.
QList<QJsonObject> DevServer::people()
{
    QList<int> ids = people_.keys();
    for (const Account &a : accounts_)
        if (!people_.contains(a.id))
            ids.append(a.id);
    std::sort(ids.begin(), ids.end());
    QList<QJsonObject> out;
    for (int id : ids)
        out.append(person(id));
    return out;
}

DevServer::PeopleById DevServer::peopleById()
{
    PeopleById out;
    for (const QJsonObject &p : people())
        out.insert(p.value("Id").toInt(), p);
    return out;
}

// Rebuilds the value from the leaves up and returns the copy, leaving the argument as it was.
// Arrays and objects are walked to any depth; other values come back unchanged.
QJsonValue DevServer::withPeople(const QJsonValue &value)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &v : value.toArray())
            out.append(withPeople(v));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject o = value.toObject();
    // UserBase is left out of the walk because it is filled in below; objects nested inside it
    // therefore stay as the fixture has them.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key() != QLatin1String("UserBase"))
            it.value() = withPeople(it.value());
    if (o.value("UserBase").isObject()) {
        // The fixture's other fields of her base (a VIP date) stay.
        QJsonObject base = o.value("UserBase").toObject();
        // An Id in the base wins over the UserId beside it. For {"UserId": 7, "UserBase": {}} the
        // base has none, so person(7) fills it and adds the Id; with neither, the id is 0, which
        // the table never holds.
        const int id = base.contains("Id") ? base.value("Id").toInt() : o.value("UserId").toInt();
        const QJsonObject shown = person(id);
        for (auto it = shown.constBegin(); it != shown.constEnd(); ++it)
            base.insert(it.key(), it.value());
        o.insert("UserBase", base);
    }
    return o;
}
