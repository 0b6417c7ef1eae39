// A thin wrapper over one SQLite database file in the documents folder.
// Nothing keeps the file open between operations: each statement opens the
// file, runs and closes it again, so the handle is only set while one runs.
//
// Values always reach SQLite bound to the statement's "?" placeholders, never
// pasted into the SQL text, so a quote in a reminder text cannot change what
// a statement does.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

struct sqlite3;

class CDbManger
{
public:
    // One result row: column name -> the cell as text; NULL cells left out.
    using Row = QVariantMap;
    using Rows = QList<Row>;

    // initWithDbName: remembers the name (relative to the documents folder)
    // and opens and closes the file once, which creates it when missing.
    explicit CDbManger(const QString &dbName);
    ~CDbManger();
    CDbManger(const CDbManger &) = delete;
    CDbManger &operator=(const CDbManger &) = delete;

    QString dbName() const { return m_dbName; }
    // The file's full path.
    QString databasePath() const { return m_path; }

    // Remembers the name and opens the file into m_sql; false (with
    // "创建数据库失败" on the console) when it cannot be opened.
    bool openOrCreateDatabase(const QString &dbName);
    // Runs one statement without values (table set-up).
    bool createTable(const QString &sql);
    // Runs one statement with the values bound in order: QString as text,
    // integers as integers, an invalid or null QVariant as NULL. Only a
    // single statement is run; SQL with a second one after it is refused.
    bool updateTable(const QString &sql, const QVariantList &values = {});
    // The rows of a query in result order; none (not an empty list) when it
    // returns no rows or fails.
    std::optional<Rows> querryTable(const QString &sql, const QVariantList &values = {});
    // The same rows built through SQLite's execute callback; an empty list
    // when there are none or the query fails.
    Rows querryTableByCallBack(const QString &sql);
    void closeDatabase();

    // Runs work on one connection inside one transaction: the statements it
    // makes through this wrapper land together or not at all, so a failure
    // or a kill half way leaves the file as it was. work answers false to
    // give up; a statement that ends the transaction itself (a trigger's
    // ROLLBACK, a full disk) gives up too, and every later statement of work
    // is refused rather than committed on its own. True once committed.
    bool runInTransaction(const std::function<bool()> &work);
    // True inside runInTransaction while SQLite still holds the transaction.
    bool transactionOpen() const;

private:
    // Opens m_dbName, printing "创建数据库失败" when it cannot; forWriting
    // sets up the connection for a statement that changes the file.
    bool open(bool forWriting = false);
    // A statement's connection: the transaction's own inside one, else a
    // fresh open; release() closes it unless a transaction holds it.
    bool acquire(bool forWriting);
    void release();

    sqlite3 *m_sql = nullptr;
    bool m_inTransaction = false;
    QString m_dbName;
    // Resolved once per name: finding the documents folder checks the disk.
    QString m_path;
};
