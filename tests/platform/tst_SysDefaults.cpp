/*
 * Exercises the key-value store, the folder paths and the settable clock against real files and
 * state shared by the whole process. The store tests write through the shared standard store, then
 * look from elsewhere: through a second store on the same file, through the shared one reopened
 * after resetStandard, or at the file's bytes. So a compare shows what reached the disk and not
 * what is held in memory. Each store test starts with the file removed, and the clock is set
 * running again after each path or clock test. One permission mask serves both classes.
 */
#include "TestRegistry.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Paths.h"
#include "platform/sys/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// The six bits of group and others. A mode of 0600 or 0700 gives zero under this mask, while 0640
// leaves ReadGroup.
const QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                         | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Existence is asked first because a missing file has no permission bits and would pass the mask.
// Write and execute bits for others fail it too, and a folder can be given as well as a file.
bool onlyOwnerMayRead(const QString &path)
{
    return QFile::exists(path) && !(QFile::permissions(path) & kOthers);
}

} // namespace

class TestSysUserDefaults : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Asking for the path opens a standard store again, so a second reset follows the removal.
        // Without it the test would start on an instance opened while the old file was still
        // there.
        sys::UserDefaults::resetStandard();
        QFile::remove(sys::UserDefaults::standard().filePath());
        sys::UserDefaults::resetStandard();
    }

    void valuesRoundTripThroughTheFile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");

        // Maps within maps and a list of mixed types: the bool, int, double and text inside must
        // survive as well as the outer dictionary.
        const QVariantMap nested{
            {"tabbar0", true},
            {"count", 3},
            {"name", QString("体重")},
            {"inner", QVariantMap{{"deep", QVariantMap{{"x", 1.5}}}, {"list", QVariantList{1, "a"}}}}};
        QTest::newRow("text") << "Ticket" << QVariant(QString("abc=def&x/y"));
        QTest::newRow("empty text") << "Tips_RenWu1" << QVariant(QString(""));
        QTest::newRow("chinese text") << "mc_Cycle" << QVariant(QString("28天"));
        // In the INI format of QSettings a bare comma separates list entries, and quotes and line
        // ends need escaping, so this text must not come back as a list or cut short.
        QTest::newRow("text like a list") << "order_address" << QVariant(QString("a, b, \"c\"\nline2 @x"));
        // QSettings marks its own encoded values with a leading @, so plain text of that shape
        // must not be decoded on reading.
        QTest::newRow("text starting with @") << "at" << QVariant(QString("@Variant(junk)"));
        // Too large for 32 bits, so the value is lost if it passes through an int on the way.
        QTest::newRow("integer") << "UserId" << QVariant(qint64(1234567890123));
        QTest::newRow("negative int") << "n" << QVariant(-7);
        QTest::newRow("double") << "passcodeTimerDuration" << QVariant(2.75);
        QTest::newRow("bool true") << "flag" << QVariant(true);
        QTest::newRow("bool false") << "flag2" << QVariant(false);
        QTest::newRow("nested dictionary") << "RefreshTabbar" << QVariant(nested);
        QTest::newRow("empty dictionary") << "emptyMap" << QVariant(QVariantMap());
        // A user's dictionary shaped like the store's wrapper must come back whole, not unwrapped
        // to the bare 5.
        QTest::newRow("one-entry dictionary like the wrapper") << "wrapperLike" << QVariant(QVariantMap{{"v", 5}});
        QTest::newRow("key with slash") << "a/b\\c" << QVariant(QString("slash"));
        QTest::newRow("chinese key") << "月经提醒" << QVariant(QString("ok"));
        QTest::newRow("version key") << "1.0.0" << QVariant(QString("ok"));
        QTest::newRow("key with blanks and symbols") << " General %U4E2D =;#[x] " << QVariant(1);
        QTest::newRow("empty key") << "" << QVariant(QString("nothing"));
    }
    void valuesRoundTripThroughTheFile()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);

        sys::UserDefaults::standard().setObject(value, key);
        QCOMPARE(sys::UserDefaults::standard().objectForKey(key), value);

        // A second store on the same file, and a store opened after the first
        // is gone, both see the value: every write reached the disk.
        sys::UserDefaults other(sys::UserDefaults::standard().filePath());
        QCOMPARE(other.objectForKey(key), value);
        // QVariant compares numbers of different types by value, so an int read back as a qint64
        // would pass the line above. The type therefore has its own check.
        QCOMPARE(other.objectForKey(key).typeId(), value.typeId());
        sys::UserDefaults::resetStandard();
        QVERIFY(sys::UserDefaults::standard().contains(key));
        QCOMPARE(sys::UserDefaults::standard().objectForKey(key), value);
    }

    void everyWriteReachesTheDisk()
    {
        auto &d = sys::UserDefaults::standard();
        // Reads the raw bytes while the store stays open, so a write or removal still waiting in
        // memory for a later sync shows up as a failure.
        auto onDisk = [&] {
            QFile file(d.filePath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        d.setString("flushed-4711", "Ticket");
        QVERIFY(onDisk().contains("flushed-4711"));
        d.removeObjectForKey("Ticket");
        QVERIFY(!onDisk().contains("flushed-4711"));
    }

    void keysKeepTheirCase()
    {
        auto &d = sys::UserDefaults::standard();
        d.setString("upper", "Ticket");
        d.setString("lower", "ticket");
        d.setString("group", "a");
        d.setString("child", "a/b");
        QCOMPARE(d.stringForKey("Ticket"), QString("upper"));
        QCOMPARE(d.stringForKey("ticket"), QString("lower"));
        QCOMPARE(d.stringForKey("a"), QString("group"));
        QCOMPARE(d.stringForKey("a/b"), QString("child"));
        QVERIFY(!d.contains("TICKET"));
        // QSettings::remove also takes the keys below the one named, so a plain remove of "a"
        // would delete "a/b" with it. The two must be independent entries.
        d.removeObjectForKey("a");
        QCOMPARE(d.stringForKey("a/b"), QString("child"));
    }

    void typedReadersConvertLikeThePhone_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("flag");

        // An invalid QVariant stores nothing, so this row reads a key that is not there: each
        // reader gives its empty or zero value.
        QTest::newRow("missing") << QVariant() << "" << qint64(0) << 0.0 << false;
        QTest::newRow("text with unit") << QVariant(QString("28天")) << "28天" << qint64(28) << 28.0 << true;
        QTest::newRow("text ok") << QVariant(QString("ok")) << "ok" << qint64(0) << 0.0 << false;
        QTest::newRow("text YES") << QVariant(QString("YES")) << "YES" << qint64(0) << 0.0 << true;
        // Text is read from its leading number: the blank is skipped and reading stops at x,
        // giving 2.5, which the integer reader cuts to 2. The flag is true as the number is not
        // zero; "000" below gives false.
        QTest::newRow("text decimal") << QVariant(QString(" 2.5x")) << " 2.5x" << qint64(2) << 2.5 << true;
        QTest::newRow("text zero") << QVariant(QString("000")) << "000" << qint64(0) << 0.0 << false;
        QTest::newRow("integer") << QVariant(42) << "42" << qint64(42) << 42.0 << true;
        // The integer reader cuts towards zero and does not round: 3.9 gives 3.
        QTest::newRow("double") << QVariant(3.9) << "3.9" << qint64(3) << 3.9 << true;
        QTest::newRow("bool") << QVariant(true) << "1" << qint64(1) << 1.0 << true;
        QTest::newRow("dictionary") << QVariant(QVariantMap{{"a", 1}}) << "" << qint64(0) << 0.0 << false;
    }
    void typedReadersConvertLikeThePhone()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        QFETCH(qint64, integer);
        QFETCH(double, number);
        QFETCH(bool, flag);

        auto &d = sys::UserDefaults::standard();
        d.setObject(stored, "k");
        QCOMPARE(d.stringForKey("k"), text);
        QCOMPARE(d.integerForKey("k"), integer);
        QCOMPARE(d.doubleForKey("k"), number);
        QCOMPARE(d.boolForKey("k"), flag);
        // Only the dictionary row may give a filled map; text, numbers and a missing key read as
        // an empty one.
        QCOMPARE(d.dictionaryForKey("k").isEmpty(), stored.typeId() != QMetaType::QVariantMap);
    }

    void typedWritersStoreTheirType()
    {
        auto &d = sys::UserDefaults::standard();
        d.setInteger(5, "i");
        d.setDouble(0.5, "d");
        d.setBool(true, "b");
        d.setDictionary({{"tabbar1", false}}, "m");
        sys::UserDefaults other(d.filePath());
        QCOMPARE(other.objectForKey("i"), QVariant(qint64(5)));
        QCOMPARE(other.objectForKey("d"), QVariant(0.5));
        QCOMPARE(other.objectForKey("b"), QVariant(true));
        QCOMPARE(other.dictionaryForKey("m"), (QVariantMap{{"tabbar1", false}}));
    }

    void storingNothingRemovesTheKey()
    {
        auto &d = sys::UserDefaults::standard();
        d.setString("t", "Ticket");
        // An invalid QVariant counts as a removal, so the key is gone and not present with an
        // empty value.
        d.setObject(QVariant(), "Ticket");
        QVERIFY(!d.contains("Ticket"));
        d.removeObjectForKey("never-there"); // harmless
        d.setString("t", "Ticket");
        d.removeObjectForKey("Ticket");
        sys::UserDefaults other(d.filePath());
        QVERIFY(!other.contains("Ticket"));
    }

    void fileIsReadableOnlyByItsUser()
    {
        auto &d = sys::UserDefaults::standard();
        const QString path = d.filePath();
        QVERIFY(path.startsWith(sys::Paths::data()));
        // Nothing is written yet and init removed the file, so opening the store must itself make
        // the file, already closed to others.
        QVERIFY(onlyOwnerMayRead(path));
        d.setString("secret-ticket", "Ticket");
        QVERIFY(onlyOwnerMayRead(path));

        // Even when something widened the mode, the next write narrows it again
        // (QSettings replaces the file by rename).
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        d.setInteger(2, "UserId");
        QVERIFY(onlyOwnerMayRead(path));
        QVERIFY(onlyOwnerMayRead(sys::Paths::data()));
    }

    void reopensAfterTheFolderWasEmptied()
    {
        sys::UserDefaults::standard().setString("old", "Ticket");
        sys::UserDefaults::resetStandard();
        // The folder goes along with the file, so the write below works only if the folder is made
        // again. The store was dropped first, so that the next call opens a new one.
        QDir(sys::Paths::data()).removeRecursively();
        QVERIFY(!sys::UserDefaults::standard().contains("Ticket"));
        sys::UserDefaults::standard().setString("new", "Ticket");
        sys::UserDefaults other(sys::UserDefaults::standard().filePath());
        QCOMPARE(other.stringForKey("Ticket"), QString("new"));
    }
};

class TestSysPathsAndClock : public QObject
{
    Q_OBJECT
private slots:
    // The clock is shared by the process. Qt Test calls this after a failed test too, so a fixed
    // time does not leak into the next one.
    void cleanup() { sys::Clock::reset(); }

    void foldersAreMadeOnFirstUse()
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Folders left by earlier tests would satisfy the checks below, so both are removed first.
        // Each isDir check then follows the call that has to make its folder.
        QDir(data).removeRecursively();
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();

        QCOMPARE(sys::Paths::data(), data);
        QVERIFY(QFileInfo(data).isDir());
        QCOMPARE(QFile::permissions(data) & kOthers, QFileDevice::Permissions());
        QCOMPARE(sys::Paths::documents(), data + "/Documents");
        QVERIFY(QFileInfo(sys::Paths::documents()).isDir());
        QCOMPARE(sys::Paths::caches(), QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
        QVERIFY(QFileInfo(sys::Paths::caches()).isDir());
        QVERIFY(sys::Paths::caches() != data);
    }

    void clockRunsUntilFixed()
    {
        QVERIFY(!sys::Clock::isFixed());
        // The clock's reading must lie between two real ones, which needs no allowance for a slow
        // machine.
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime now = sys::Clock::now();
        QVERIFY(now >= before && now <= QDateTime::currentDateTime());
        QCOMPARE(now.timeSpec(), Qt::LocalTime);
    }

    void clockSetAdvanceReset()
    {
        QSignalSpy changed(sys::Clock::instance(), &sys::Clock::changed);
        const QDateTime fixed(QDate(2015, 7, 1), QTime(8, 0));
        sys::Clock::setNow(fixed);
        QVERIFY(sys::Clock::isFixed());
        QCOMPARE(sys::Clock::now(), fixed);
        QCOMPARE(sys::Clock::today(), QDate(2015, 7, 1));
        QCOMPARE(changed.count(), 1);

        // One day and one minute in seconds: 8:00 on 1 July becomes 8:01 on 2 July.
        sys::Clock::advance(86400 + 60);
        QCOMPARE(sys::Clock::now(), QDateTime(QDate(2015, 7, 2), QTime(8, 1)));
        QCOMPARE(changed.count(), 2);

        // A time given in another zone is kept as local time, same moment.
        const QDateTime utc(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC);
        sys::Clock::setNow(utc);
        // QDateTime compares by moment, so this passes in any zone; the line below checks that the
        // time is held as local.
        QCOMPARE(sys::Clock::now(), utc);
        QCOMPARE(sys::Clock::now().timeSpec(), Qt::LocalTime);

        sys::Clock::reset();
        QVERIFY(!sys::Clock::isFixed());
        // One signal for each change so far: setNow, advance, setNow again and this reset.
        QCOMPARE(changed.count(), 4);
        QVERIFY(qAbs(sys::Clock::now().secsTo(QDateTime::currentDateTime())) < 5);
        sys::Clock::reset(); // already running: nothing moved
        QCOMPARE(changed.count(), 4);
    }

    void advancingTheRealClockFixesIt()
    {
        const QDateTime before = QDateTime::currentDateTime();
        sys::Clock::advance(3600);
        QVERIFY(sys::Clock::isFixed());
        // The real time was taken before the advance, so the lead is at least the full hour; the
        // five seconds allow for a slow run.
        const qint64 ahead = before.secsTo(sys::Clock::now());
        QVERIFY(ahead >= 3600 && ahead < 3605);
    }
};

ZELVARA_TEST(TestSysUserDefaults)
ZELVARA_TEST(TestSysPathsAndClock)
#include "tst_SysDefaults.moc"
