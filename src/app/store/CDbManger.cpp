/*
 * Runs SQL on one SQLite file in the documents folder. Outside a transaction each operation opens
 * its own connection through acquire() and closes it through release(). runInTransaction() instead
 * opens one connection and holds it in m_sql while its callback calls the other methods on the
 * same object, then commits or rolls back. The connection is opened without SQLite's mutex, so one
 * thread at a time may use an object.
 */
#include "app/store/CDbManger.h"

#include "platform/sys/Paths.h"

#include <QDebug>
#include <QDir>

#include <sqlite3.h>

namespace {

// The text belongs to the connection and changes with later calls on it, so it is copied out
// before the statement is finalized or the database closed.
QString lastError(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database");
}

bool bindValues(sqlite3_stmt *statement, const QVariantList &values)
{
    // Too few or too many values are refused before the statement runs; SQLite would treat an
    // unbound parameter as NULL.
    if (sqlite3_bind_parameter_count(statement) != values.size())
        return false;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        // SQLite numbers parameters from 1, the list from 0: values.at(0) goes to parameter 1.
        const int index = i + 1;
        int rc = SQLITE_OK;
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(statement, index);
        } else {
            switch (value.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(statement, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(statement, index, value.toDouble());
                break;
            default: {
                const QByteArray text = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is
                // gone before the statement is stepped.
                rc = sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// Prepares the one statement of sql. A second statement after it is refused:
// callers pass a single statement, and nothing should slip in behind one.
sqlite3_stmt *prepareSingle(sqlite3 *db, const QString &sql, QString *error)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, &tail) != SQLITE_OK) {
        *error = lastError(db);
        return nullptr;
    }
    // tail points behind the first statement. Compiling it tells harmless leftovers from more SQL:
    // blanks or a comment give no statement and pass, while "DELETE FROM t; DROP TABLE t" gives a
    // second one and is refused. A tail that does not compile is refused too.
    if (tail && *tail) {
        sqlite3_stmt *next = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, -1, &next, nullptr);
        const bool more = rc != SQLITE_OK || next != nullptr;
        sqlite3_finalize(next);
        if (more) {
            sqlite3_finalize(statement);
            *error = QStringLiteral("only one statement is run at a time");
            return nullptr;
        }
    }
    // Empty SQL, or a comment alone, compiles without error but yields no statement. A statement
    // that is returned must be finalized by the caller.
    if (!statement)
        *error = QStringLiteral("no statement");
    return statement;
}

} // namespace

CDbManger::CDbManger(const QString &dbName)
{
    // Sets the path and makes the file if needed, then closes again, so no connection stays open
    // between operations.
    openOrCreateDatabase(dbName);
    closeDatabase();
}

CDbManger::~CDbManger()
{
    closeDatabase();
}

bool CDbManger::openOrCreateDatabase(const QString &dbName)
{
    m_dbName = dbName;
    m_path = sys::Paths::documents() + QLatin1Char('/') + dbName;
    return open();
}

bool CDbManger::open(bool forWriting)
{
    // Drops a connection left by openOrCreateDatabase, which would otherwise leak when m_sql is
    // overwritten.
    closeDatabase();
    const QByteArray path = QDir::toNativeSeparators(m_path).toUtf8();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must still be closed.
        sqlite3_close(db);
        qWarning().noquote() << QStringLiteral("创建数据库失败");
        return false;
    }
    // The table is rebuilt from the server's reminder settings after every
    // refresh, so a write lost to a power cut costs nothing; waiting for the
    // disk on each of the rebuild's statements (one connection each) would
    // stall the main thread for tens of milliseconds per statement.
    if (forWriting)
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    m_sql = db;
    return true;
}

bool CDbManger::createTable(const QString &sql)
{
    if (!acquire(true))
        return false;
    char *message = nullptr;
    const QByteArray text = sql.toUtf8();
    // sqlite3_exec runs all statements in the text, unlike updateTable, which accepts one.
    if (sqlite3_exec(m_sql, text.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        qWarning().noquote() << QStringLiteral("创建数据表失败:%1").arg(QString::fromUtf8(message ? message : ""));
        sqlite3_free(message);
        release();
        return false;
    }
    release();
    return true;
}

bool CDbManger::updateTable(const QString &sql, const QVariantList &values)
{
    if (!acquire(true))
        return false;
    QString error;
    bool ok = false;
    if (sqlite3_stmt *statement = prepareSingle(m_sql, sql, &error)) {
        if (!bindValues(statement, values)) {
            error = QStringLiteral("values do not match the statement");
        } else {
            int rc;
            // Steps to the end and ignores rows, since a writing statement can return some, for
            // example with RETURNING.
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) { }
            ok = rc == SQLITE_DONE;
            if (!ok)
                error = lastError(m_sql);
        }
        // Must come before release(): sqlite3_close refuses to close a connection that still has
        // an unfinalized statement.
        sqlite3_finalize(statement);
    }
    if (!ok)
        qWarning().noquote() << QStringLiteral("更新表失败:%1").arg(error);
    release();
    return ok;
}

std::optional<CDbManger::Rows> CDbManger::querryTable(const QString &sql, const QVariantList &values)
{
    if (!acquire(false))
        return std::nullopt;
    QString error;
    Rows rows;
    bool ok = false;
    if (sqlite3_stmt *statement = prepareSingle(m_sql, sql, &error)) {
        if (!bindValues(statement, values)) {
            error = QStringLiteral("values do not match the statement");
        } else {
            const int columns = sqlite3_column_count(statement);
            QStringList names;
            for (int c = 0; c < columns; ++c)
                names.append(QString::fromUtf8(sqlite3_column_name(statement, c)));
            int rc;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                Row row;
                for (int c = 0; c < columns; ++c) {
                    if (sqlite3_column_type(statement, c) == SQLITE_NULL)
                        continue;
                    // Fetch the text first, then its length: sqlite3_column_text may convert the
                    // cell, and the byte count must be that of the UTF-8 text. The NULL test above
                    // also has to precede the conversion.
                    const auto *cell = reinterpret_cast<const char *>(sqlite3_column_text(statement, c));
                    row.insert(names.at(c), QString::fromUtf8(cell, sqlite3_column_bytes(statement, c)));
                }
                rows.append(row);
            }
            ok = rc == SQLITE_DONE;
            if (!ok)
                error = lastError(m_sql);
        }
        sqlite3_finalize(statement);
    }
    if (!ok)
        qWarning().noquote() << error;
    release();
    // A failure and an empty result both give nullopt, and rows read before an error are dropped.
    if (!ok || rows.isEmpty())
        return std::nullopt;
    return rows;
}

CDbManger::Rows CDbManger::querryTableByCallBack(const QString &sql)
{
    Rows rows;
    if (!acquire(true)) // any SQL may come here, writes included
        return rows;
    // Captures nothing, so it converts to the C callback type; the rows arrive through the void
    // pointer. Returning anything but 0 would abort the query.
    auto collect = [](void *out, int columns, char **cells, char **names) -> int {
        Row row;
        for (int c = 0; c < columns; ++c) {
            if (cells[c])
                row.insert(QString::fromUtf8(names[c]), QString::fromUtf8(cells[c]));
        }
        static_cast<Rows *>(out)->append(row);
        return 0;
    };
    char *message = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_exec(m_sql, text.constData(), collect, &rows, &message) != SQLITE_OK)
        qWarning().noquote() << QStringLiteral("查询出错:%1").arg(QString::fromUtf8(message ? message : ""));
    sqlite3_free(message);
    release();
    // After an error the rows collected so far are still returned, unlike in querryTable.
    return rows;
}

bool CDbManger::acquire(bool forWriting)
{
    // Each successful acquire needs one release. Inside a transaction forWriting has no effect, as
    // runInTransaction has already opened for writing.
    if (!m_inTransaction)
        return open(forWriting);
    if (!transactionOpen()) {
        // Run now, the statement would commit on its own, half a rebuild.
        qWarning().noquote() << QStringLiteral("更新表失败:%1").arg(QStringLiteral("the transaction has ended"));
        return false;
    }
    return true;
}

void CDbManger::release()
{
    if (!m_inTransaction)
        closeDatabase();
}

bool CDbManger::transactionOpen() const
{
    // Autocommit is off only between BEGIN and its end. SQLite can roll back by itself on errors
    // such as a full disk, so the flag alone does not prove the transaction is alive.
    return m_inTransaction && m_sql && !sqlite3_get_autocommit(m_sql);
}

bool CDbManger::runInTransaction(const std::function<bool()> &work)
{
    // The flag is tested first because open() would close the outer transaction's connection; a
    // nested call just returns false.
    if (m_inTransaction || !open(true))
        return false;
    // IMMEDIATE takes the write lock now, so a competing writer makes this fail before work() has
    // run.
    if (sqlite3_exec(m_sql, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        qWarning().noquote() << QStringLiteral("更新表失败:%1").arg(lastError(m_sql));
        closeDatabase();
        return false;
    }
    m_inTransaction = true;
    bool ok = work() && transactionOpen();
    if (ok && sqlite3_exec(m_sql, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        qWarning().noquote() << QStringLiteral("更新表失败:%1").arg(lastError(m_sql));
        ok = false;
    }
    // A COMMIT that fails because the file is busy leaves the transaction open, so it is rolled
    // back here.
    if (!ok && transactionOpen())
        sqlite3_exec(m_sql, "ROLLBACK", nullptr, nullptr, nullptr);
    m_inTransaction = false;
    closeDatabase();
    return ok;
}

void CDbManger::closeDatabase()
{
    if (m_sql) {
        sqlite3_close(m_sql);
        // Clearing the pointer lets open(), release() and the destructor call this repeatedly
        // without closing twice.
        m_sql = nullptr;
    }
}
