// The run's world on disk: every request that changed it, in the order it
// took effect, with its tape and its uploaded files, in one SQLite file. The
// next start replays them through the route table, so whatever the routes
// keep comes back without each of them knowing about the disk.
#pragma once

#include "DevServer.h"
#include "RequestTape.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

class WorldJournal
{
public:
    struct Change
    {
        qint64 seq = 0;
        DevRequest request;
        RequestTape tape;
    };

    enum class Opened {
        Ready,
        Unreadable, // not a world file, or damaged: set it aside
        Failed,     // cannot be opened or written (no room, no right, in use)
    };

    WorldJournal() = default;
    ~WorldJournal();
    WorldJournal(const WorldJournal &) = delete;
    WorldJournal &operator=(const WorldJournal &) = delete;

    // Opens or makes the file, owner-only (a folder it makes too), and holds
    // it for this process alone; *error says why when not Ready. Nothing is
    // written to a file that is not a world.
    Opened open(const QString &path, QString *error);

    // Each change in order, its files read only when its turn comes. A change
    // this server cannot read (another version's) is left out with a line in
    // *skipped. False with *error when the file stops reading part way.
    bool replay(const std::function<void(Change &&)> &apply, QStringList *skipped, QString *error);

    // Forgets every change, their files gone from the disk too; the world
    // starts again now.
    bool clear(QString *error);

    // When the world kept in the file first started (read by open()): the
    // fixtures' times count back from it, so they keep their age at every
    // restart.
    QDateTime start() const { return start_; }

    // Keeps a change that has taken effect; passwords are kept as a mark
    // only (the tape holds their seals).
    bool append(const DevRequest &request, const RequestTape &tape, QString *error);

    // Whether a request may change the world: every one but a read, and the
    // reads that clear a counter.
    static bool mayChange(const DevRequest &request);
    // Whether the reply says it was done.
    static bool succeeded(const DevReply &reply);
    // What a kept password reads as on replay.
    static const QString kSealedPassword;

private:
    Opened check(const QString &path, QString *error);
    Opened failure(int rc, const QString &path, QString *error) const;
    bool exec(const char *sql, QString *error);
    QString lastError() const;
    bool writeStart(const char *sql, QString *error);

    sqlite3 *db_ = nullptr;
    QDateTime start_;
};
