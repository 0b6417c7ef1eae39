#include "WorldJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a change row means. A later server that keeps changes differently
// writes another number; a server that does not know it skips the row.
constexpr int kChangeFormat = 1;
const char kKind[] = "zelvara-devserver-world";

// Reads that change the world: reading a list clears its counters.
const QSet<QString> kReadsThatChange = {
    QStringLiteral("/api/Mobile_PrivateMessage"), QStringLiteral("/api/Mobile_AtMe"),
    QStringLiteral("/api/Mobile_WeiBoLike"),      QStringLiteral("/api/Mobile_SystemMessage"),
    QStringLiteral("/api/Mobile_Fans"),
};

struct Statement
{
    sqlite3_stmt *s = nullptr;
    ~Statement() { sqlite3_finalize(s); }

    int prepare(sqlite3 *db, const char *sql) { return sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }

    void text(int index, const QString &value)
    {
        const QByteArray bytes = value.toUtf8();
        sqlite3_bind_text(s, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    void blob(int index, const QByteArray &value)
    {
        sqlite3_bind_blob(s, index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, column)),
                                 sqlite3_column_bytes(s, column));
    }
    QByteArray blob(int column) const
    {
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(s, column)), sqlite3_column_bytes(s, column));
    }
};

bool isPasswordKey(const QString &key)
{
    return key.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

bool readParams(const QString &text, QMap<QString, QString> *params)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return false;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return false;
        params->insert(it.key(), it.value().toString());
    }
    return true;
}

} // namespace

const QString WorldJournal::kSealedPassword = QStringLiteral("(sealed)");

WorldJournal::~WorldJournal()
{
    sqlite3_close(db_);
}

QString WorldJournal::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(db_));
}

bool WorldJournal::exec(const char *sql, QString *error)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    *error = lastError();
    return false;
}

WorldJournal::Opened WorldJournal::failure(int rc, const QString &path, QString *error) const
{
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        *error = QStringLiteral("%1 is in use by another devserver").arg(path);
        return Opened::Failed;
    }
    *error = lastError();
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT ? Opened::Unreadable : Opened::Failed;
}

WorldJournal::Opened WorldJournal::open(const QString &path, QString *error)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder)) {
            *error = QStringLiteral("cannot make the folder %1").arg(folder);
            return Opened::Failed;
        }
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // A new file is owner-only from its first byte: it holds the accounts' tickets.
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else if (errno != EEXIST) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return Opened::Failed;
    }
    if (sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        *error = lastError();
        return Opened::Failed;
    }
    sqlite3_extended_result_codes(db_, 0);
    // Held by this process alone while it runs (its first read takes the
    // file): two servers writing one world would interleave their changes.
    int rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failure(rc, path, error);
    const Opened checked = check(path, error);
    if (checked != Opened::Ready)
        return checked;

    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failure(rc, path, error);
    if (!exec("CREATE TABLE IF NOT EXISTS world(key TEXT PRIMARY KEY, value TEXT)", error)
        || !exec("CREATE TABLE IF NOT EXISTS changes(seq INTEGER PRIMARY KEY AUTOINCREMENT, format INTEGER NOT NULL,"
                 " method TEXT NOT NULL, path TEXT NOT NULL, ticket TEXT NOT NULL, params TEXT NOT NULL,"
                 " tape TEXT NOT NULL)",
                 error)
        || !exec("CREATE TABLE IF NOT EXISTS change_files(change_seq INTEGER NOT NULL, position INTEGER NOT NULL,"
                 " name TEXT NOT NULL, file_name TEXT NOT NULL, content_type TEXT NOT NULL, data BLOB NOT NULL,"
                 " PRIMARY KEY(change_seq, position))",
                 error))
        return failure(sqlite3_errcode(db_), path, error);
    {
        Statement kind;
        kind.prepare(db_, "INSERT OR IGNORE INTO world(key, value) VALUES('kind', ?)");
        kind.text(1, QString::fromLatin1(kKind));
        if (sqlite3_step(kind.s) != SQLITE_DONE)
            return failure(sqlite3_errcode(db_), path, error);
    }
    // A new world (or one kept before its start was) starts now.
    if (!writeStart("INSERT OR IGNORE INTO world(key, value) VALUES('start', ?)", error))
        return failure(sqlite3_errcode(db_), path, error);
    {
        Statement start;
        bool read = start.prepare(db_, "SELECT value FROM world WHERE key = 'start'") == SQLITE_OK
                    && sqlite3_step(start.s) == SQLITE_ROW;
        const qint64 ms = read ? start.text(0).toLongLong(&read) : 0;
        if (read && ms <= QDateTime::currentMSecsSinceEpoch())
            start_ = QDateTime::fromMSecsSinceEpoch(ms);
    }
    // One that is not a time, or is still to come (the clock was set back),
    // starts now: the seeded times are never later than now.
    if (!start_.isValid() && !writeStart("UPDATE world SET value = ? WHERE key = 'start'", error))
        return failure(sqlite3_errcode(db_), path, error);
    // The rows are read as this server reads them: a file whose tables do
    // not have these columns is not one it can read.
    {
        Statement probe;
        rc = probe.prepare(db_, "SELECT c.seq, c.format, c.method, c.path, c.ticket, c.params, c.tape, f.name,"
                                " f.file_name, f.content_type, f.data FROM changes c, change_files f LIMIT 0");
        if (rc != SQLITE_OK) {
            *error = lastError();
            return Opened::Unreadable;
        }
    }
    return exec("COMMIT", error) ? Opened::Ready : failure(sqlite3_errcode(db_), path, error);
}

// Reads only: whether the file is whole and a world (or empty), before
// anything is written to it.
WorldJournal::Opened WorldJournal::check(const QString &path, QString *error)
{
    // A damaged file reads as a world until its damage is met: check it whole first.
    Statement whole;
    int rc = whole.prepare(db_, "PRAGMA quick_check");
    if (rc == SQLITE_OK)
        rc = sqlite3_step(whole.s);
    if (rc != SQLITE_ROW)
        return failure(rc, path, error);
    if (whole.text(0) != QLatin1String("ok")) {
        *error = whole.text(0);
        return Opened::Unreadable;
    }
    // Another program's database is not taken over: a file with anything in
    // its schema (a view or an index counts) is a world only when its kind
    // row says so, in a table named "world" (a view of that name can say
    // anything; a table that happens to be named so is not enough).
    Statement schema;
    rc = schema.prepare(db_, "SELECT count(*), count(CASE WHEN type = 'table' AND name = 'world' THEN 1 END)"
                             " FROM sqlite_master");
    if (rc == SQLITE_OK)
        rc = sqlite3_step(schema.s);
    if (rc != SQLITE_ROW)
        return failure(rc, path, error);
    if (sqlite3_column_int(schema.s, 0) == 0)
        return Opened::Ready;
    const bool worldTable = sqlite3_column_int(schema.s, 1) == 1;
    Statement kind;
    rc = worldTable ? kind.prepare(db_, "SELECT value FROM world WHERE key = 'kind'") : SQLITE_ERROR;
    if (rc == SQLITE_OK)
        rc = sqlite3_step(kind.s);
    if (rc == SQLITE_ROW && kind.text(0) == QLatin1String(kKind))
        return Opened::Ready;
    // No such table or columns, no kind row or another kind: not ours. A
    // damaged or busy file still says so.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && rc != SQLITE_ERROR)
        return failure(rc, path, error);
    *error = QStringLiteral("%1 is not a devserver world (another program's database?)").arg(path);
    return Opened::Failed;
}

bool WorldJournal::replay(const std::function<void(Change &&)> &apply, QStringList *skipped, QString *error)
{
    struct Row
    {
        qint64 seq;
        int format;
        QString method, path, ticket, params, tape;
    };
    QList<Row> rows;
    {
        Statement list;
        if (list.prepare(db_, "SELECT seq, format, method, path, ticket, params, tape FROM changes ORDER BY seq")
            != SQLITE_OK) {
            *error = lastError();
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(list.s)) == SQLITE_ROW)
            rows.append({sqlite3_column_int64(list.s, 0), sqlite3_column_int(list.s, 1), list.text(2), list.text(3),
                         list.text(4), list.text(5), list.text(6)});
        if (rc != SQLITE_DONE) {
            *error = lastError();
            return false;
        }
    }

    Statement files;
    if (files.prepare(db_, "SELECT name, file_name, content_type, data FROM change_files WHERE change_seq = ?"
                           " ORDER BY position")
        != SQLITE_OK) {
        *error = lastError();
        return false;
    }
    for (const Row &row : rows) {
        const QString what = QStringLiteral("change %1 (%2 %3)").arg(row.seq).arg(row.method, row.path);
        Change change;
        change.seq = row.seq;
        change.request.method = row.method.toLatin1();
        change.request.path = row.path;
        change.request.ticket = row.ticket;
        QJsonParseError parse;
        const QJsonDocument tape = QJsonDocument::fromJson(row.tape.toUtf8(), &parse);
        if (row.format != kChangeFormat) {
            skipped->append(QStringLiteral("%1 is of another version of the devserver; skipped").arg(what));
            continue;
        }
        if (!readParams(row.params, &change.request.params) || !tape.isObject()
            || !RequestTape::fromJson(tape.object(), &change.tape)) {
            skipped->append(QStringLiteral("%1 cannot be read; skipped").arg(what));
            continue;
        }
        sqlite3_reset(files.s);
        sqlite3_bind_int64(files.s, 1, row.seq);
        int rc;
        while ((rc = sqlite3_step(files.s)) == SQLITE_ROW)
            change.request.files.append({files.text(0), files.text(1), files.text(2).toLatin1(), files.blob(3)});
        if (rc != SQLITE_DONE) {
            *error = lastError();
            return false;
        }
        apply(std::move(change));
    }
    return true;
}

bool WorldJournal::clear(QString *error)
{
    // VACUUM rewrites the file: nothing forgotten stays in its free pages.
    return exec("DELETE FROM change_files", error) && exec("DELETE FROM changes", error)
           && writeStart("UPDATE world SET value = ? WHERE key = 'start'", error) && exec("VACUUM", error)
           && exec("PRAGMA wal_checkpoint(TRUNCATE)", error);
}

// Writes the present time as the world's start through `sql` (one text
// parameter), whole milliseconds since the epoch.
bool WorldJournal::writeStart(const char *sql, QString *error)
{
    const QDateTime now = QDateTime::currentDateTime();
    Statement start;
    if (start.prepare(db_, sql) == SQLITE_OK) {
        start.text(1, QString::number(now.toMSecsSinceEpoch()));
        if (sqlite3_step(start.s) == SQLITE_DONE) {
            // Only a fresh start moves it: a kept one is read back by open().
            if (sqlite3_changes(db_) > 0)
                start_ = now;
            return true;
        }
    }
    *error = lastError();
    return false;
}

bool WorldJournal::append(const DevRequest &request, const RequestTape &tape, QString *error)
{
    QJsonObject params;
    for (auto it = request.params.cbegin(); it != request.params.cend(); ++it)
        params.insert(it.key(), isPasswordKey(it.key()) && !it.value().isEmpty() ? kSealedPassword : it.value());
    if (!exec("BEGIN", error))
        return false;
    bool ok;
    {
        Statement change;
        ok = change.prepare(db_, "INSERT INTO changes(format, method, path, ticket, params, tape)"
                                 " VALUES(?, ?, ?, ?, ?, ?)")
             == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int(change.s, 1, kChangeFormat);
            change.text(2, QString::fromLatin1(request.method));
            change.text(3, request.path);
            change.text(4, request.ticket);
            change.text(5, QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact)));
            change.text(6, QString::fromUtf8(QJsonDocument(tape.toJson()).toJson(QJsonDocument::Compact)));
            ok = sqlite3_step(change.s) == SQLITE_DONE;
        }
    }
    const qint64 seq = sqlite3_last_insert_rowid(db_);
    for (qsizetype i = 0; ok && i < request.files.size(); ++i) {
        const DevRequest::File &f = request.files.at(i);
        Statement file;
        ok = file.prepare(db_, "INSERT INTO change_files(change_seq, position, name, file_name, content_type, data)"
                               " VALUES(?, ?, ?, ?, ?, ?)")
             == SQLITE_OK;
        if (!ok)
            break;
        sqlite3_bind_int64(file.s, 1, seq);
        sqlite3_bind_int64(file.s, 2, i);
        file.text(3, f.name);
        file.text(4, f.fileName);
        file.text(5, QString::fromLatin1(f.contentType));
        file.blob(6, f.data);
        ok = sqlite3_step(file.s) == SQLITE_DONE;
    }
    if (ok)
        ok = exec("COMMIT", error);
    else
        *error = lastError();
    if (!ok)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

bool WorldJournal::mayChange(const DevRequest &request)
{
    return request.method != "GET" || kReadsThatChange.contains(request.path);
}

bool WorldJournal::succeeded(const DevReply &reply)
{
    if (reply.status != 200)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
    if (doc.isObject())
        return doc.object().value("Result").toBool();
    // The payment notice's plain answer.
    return reply.body != "fail";
}
