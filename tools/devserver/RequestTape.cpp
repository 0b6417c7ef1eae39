/*
 * Records the values a request takes from outside and hands the same ones back on replay. A
 * Playing installs a tape for its thread; until it is destroyed, ticket(), seal() and check() go
 * through taped(), which appends to that tape or reads its next value. toJson() and fromJson()
 * carry a tape to JSON and back.
 */
#include "RequestTape.h"

#include <QJsonArray>

namespace {

// The tape of the request this thread handles, and how far a replay has read it.
struct Current
{
    RequestTape *tape = nullptr;
    bool replay = false;
    qsizetype tickets = 0;
    qsizetype seals = 0;
    qsizetype checks = 0;
};

thread_local Current current;

template <typename T, typename Make> T taped(QList<T> RequestTape::*list, qsizetype Current::*read, const Make &make)
{
    if (!current.tape)
        return make();
    QList<T> &values = current.tape->*list;
    // Each list has its own cursor: with tickets {A, B}, two calls return A then B, however many
    // seals are read between them, and a third falls through to make().
    if (current.replay && current.*read < values.size())
        return values.at((current.*read)++);
    T value = make();
    if (!current.replay)
        values.append(value);
    return value;
}

QJsonArray strings(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

bool readStrings(const QJsonValue &value, QStringList *into)
{
    // A missing key passes as an empty list; any other non-array, null included, is refused.
    if (!value.isArray() && !value.isUndefined())
        return false;
    for (const QJsonValue &v : value.toArray()) {
        if (!v.isString())
            return false;
        into->append(v.toString());
    }
    return true;
}

} // namespace

QJsonObject RequestTape::toJson() const
{
    QJsonArray checkList;
    for (bool c : checks)
        checkList.append(c);
    // A double holds whole milliseconds exactly up to 2^53, so the time survives the round trip.
    return {{"At", double(at.toMSecsSinceEpoch())},
            {"Tickets", strings(tickets)},
            {"Seals", strings(seals)},
            {"Checks", checkList}};
}

bool RequestTape::fromJson(const QJsonObject &json, RequestTape *tape)
{
    // Filled aside, so *tape stays untouched when a later field is refused.
    RequestTape t;
    if (!json.value("At").isDouble())
        return false;
    t.at = QDateTime::fromMSecsSinceEpoch(qint64(json.value("At").toDouble()));
    if (!readStrings(json.value("Tickets"), &t.tickets) || !readStrings(json.value("Seals"), &t.seals))
        return false;
    for (const QJsonValue &c : json.value("Checks").toArray()) {
        if (!c.isBool())
            return false;
        t.checks.append(c.toBool());
    }
    *tape = t;
    return true;
}

RequestTape::Playing::Playing(RequestTape &tape, bool replay)
{
    // Only the address is kept, so the tape must outlive this object.
    current = Current{&tape, replay, 0, 0, 0};
}

RequestTape::Playing::~Playing()
{
    current = Current{};
}

QDateTime RequestTape::now()
{
    return current.tape && current.tape->at.isValid() ? current.tape->at.toLocalTime() : QDateTime::currentDateTime();
}

QString RequestTape::ticket(const std::function<QString()> &make)
{
    return taped(&RequestTape::tickets, &Current::tickets, make);
}

QString RequestTape::seal(const std::function<QString()> &make)
{
    return taped(&RequestTape::seals, &Current::seals, make);
}

bool RequestTape::check(const std::function<bool()> &test)
{
    return taped(&RequestTape::checks, &Current::checks, test);
}
