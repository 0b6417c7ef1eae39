// What a request took from outside the world while it was handled: its time,
// the tickets and password seals it made, and the outcome of every check
// against a secret the world's file does not keep (a password, the run's
// payment key). It is kept with the request in the world's journal, so the
// request replayed at the next start makes the same world: the same dates,
// the same tickets the app has stored, the same paid orders.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct RequestTape
{
    QDateTime at; // when the request came
    QStringList tickets;
    QStringList seals;
    QList<bool> checks;

    QJsonObject toJson() const;
    // False when the text is not a tape of this server.
    static bool fromJson(const QJsonObject &json, RequestTape *tape);

    // While alive, the tape is the one of the request this thread handles:
    // recorded into, or (replay) read back in order.
    class Playing
    {
    public:
        Playing(RequestTape &tape, bool replay);
        ~Playing();
        Playing(const Playing &) = delete;
        Playing &operator=(const Playing &) = delete;
    };

    // The request's time, the same for its whole handling; the real time
    // outside a request.
    static QDateTime now();
    static QDate today() { return now().date(); }

    // A value made by `make` and recorded; on replay the recorded one (made
    // anew when the tape holds none, as a tape of an older server may).
    static QString ticket(const std::function<QString()> &make);
    static QString seal(const std::function<QString()> &make);
    static bool check(const std::function<bool()> &test);
};
