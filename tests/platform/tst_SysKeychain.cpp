/*
 * Exercises sys::Keychain through its public calls and through the two files it leaves on disk,
 * the item list and the installation key. Both are removed before each test, so a test meets
 * nothing but what it stored itself. Items set with setPassword are expected back in full, while
 * those set with setCheckOnlyPassword can be verified but read as an empty string. The helpers at
 * the top read and rewrite the JSON list behind the keychain's back, so that tests can count
 * entries, compare salts and hashes, or alter sealed data before asking the keychain again.
 */
#include "TestRegistry.h"
#include "platform/sys/Keychain.h"
#include "platform/sys/Paths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QString kService = "demoServiceName";

// A file that cannot be opened gives the same empty array as an empty file, so a caller that looks
// for absent text has to rule out emptiness first.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Existence is asked first: a missing file has no permission bits to find and would otherwise pass
// as private.
bool onlyOwnerMayRead(const QString &path)
{
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFile::exists(path) && !(QFile::permissions(path) & others);
}

// A missing file, text that is not JSON and an absent "items" key all end as an empty array,
// because Qt's JSON accessors fall back to empty values.
QJsonArray items()
{
    return QJsonDocument::fromJson(fileBytes(sys::Keychain::filePath())).object().value("items").toArray();
}

// Returns void because QVERIFY leaves by a bare return. The file is closed when the function ends,
// so the keychain's next read sees the whole text.
void writeItems(const QJsonArray &list)
{
    QFile file(sys::Keychain::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(QJsonObject{{"version", 1}, {"items", list}}).toJson());
}

} // namespace

class TestSysKeychain : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and every data row. The two files go together,
    // since items left without their key are a case of their own, set up on purpose further down.
    void init()
    {
        QFile::remove(sys::Keychain::filePath());
        QFile::remove(sys::Paths::data() + "/keychain.key");
    }

    void retrievableItemsRoundTrip_data()
    {
        QTest::addColumn<QString>("secret");
        // "%f" prints six decimals, so the stored text is 458123456.789000.
        QTest::newRow("timer start") << QString::asprintf("%f", 458123456.789);
        QTest::newRow("chinese") << "密码是一二三四";
        // Reading this item back gives the same as reading a missing one, so for this row hasItem
        // is what shows that it was stored.
        QTest::newRow("empty") << "";
        QTest::newRow("long") << QString(5000, 'x');
    }
    void retrievableItemsRoundTrip()
    {
        QFETCH(QString, secret);
        QVERIFY(!sys::Keychain::hasItem(kService, "demoPasscodeTimerStart"));
        QCOMPARE(sys::Keychain::passwordForService(kService, "demoPasscodeTimerStart"), QString());

        QVERIFY(sys::Keychain::setPassword(secret, kService, "demoPasscodeTimerStart"));
        QVERIFY(sys::Keychain::hasItem(kService, "demoPasscodeTimerStart"));
        QCOMPARE(sys::Keychain::passwordForService(kService, "demoPasscodeTimerStart"), secret);
        QVERIFY(sys::Keychain::verifyPassword(secret, kService, "demoPasscodeTimerStart"));
        // Appending a character gives a wrong guess for every row, the empty one included, where
        // the guess becomes "0".
        QVERIFY(!sys::Keychain::verifyPassword(secret + "0", kService, "demoPasscodeTimerStart"));
    }

    void itemsAreKeptApartAndReplaced()
    {
        QVERIFY(sys::Keychain::setPassword("one", kService, "a"));
        QVERIFY(sys::Keychain::setPassword("two", kService, "b"));
        QVERIFY(sys::Keychain::setPassword("three", "otherService", "a"));
        // Same service and account as the first call, so it replaces "one": four writes leave
        // three items.
        QVERIFY(sys::Keychain::setPassword("uno", kService, "a"));
        QCOMPARE(sys::Keychain::passwordForService(kService, "a"), QString("uno"));
        QCOMPARE(sys::Keychain::passwordForService(kService, "b"), QString("two"));
        QCOMPARE(sys::Keychain::passwordForService("otherService", "a"), QString("three"));
        QCOMPARE(items().size(), 3);

        QVERIFY(sys::Keychain::deletePassword(kService, "a"));
        QVERIFY(!sys::Keychain::hasItem(kService, "a"));
        QCOMPARE(sys::Keychain::passwordForService(kService, "a"), QString());
        QVERIFY(!sys::Keychain::deletePassword(kService, "a")); // nothing left to delete
        QCOMPARE(sys::Keychain::passwordForService("otherService", "a"), QString("three"));
    }

    void filesAreOwnerOnlyAndHoldNoSecretInTheClear()
    {
        const QString secret = "Ticket-4f1e9a-秘密";
        QVERIFY(sys::Keychain::setPassword(secret, kService, "token"));
        QVERIFY(sys::Keychain::setCheckOnlyPassword("7391", kService, "demoPasscode"));

        QVERIFY(onlyOwnerMayRead(sys::Keychain::filePath()));
        QVERIFY(onlyOwnerMayRead(sys::Paths::data() + "/keychain.key"));
        const QByteArray stored = fileBytes(sys::Keychain::filePath());
        // An unreadable file would come back empty and satisfy each "does not contain" check
        // below.
        QVERIFY(!stored.isEmpty());
        // Binary values stand in the JSON as base64, so the secrets are looked for in that form as
        // well as plain. "Ticket" catches a secret stored in part.
        for (const QByteArray &needle : {secret.toUtf8(), secret.toUtf8().toBase64(), QByteArray("7391"),
                                         QByteArray("7391").toBase64(), QByteArray("Ticket")})
            QVERIFY2(!stored.contains(needle), needle.constData());
    }

    void passcodeIsCheckedNotReadBack()
    {
        QVERIFY(sys::Keychain::setCheckOnlyPassword("1234", kService, "demoPasscode"));
        QVERIFY(sys::Keychain::hasItem(kService, "demoPasscode"));
        QVERIFY(sys::Keychain::verifyPassword("1234", kService, "demoPasscode"));
        // One digit off, empty, one digit too long, one too short, and full-width digits in
        // another order.
        for (const char *wrong : {"1235", "", "12345", "123", "４３２１"})
            QVERIFY2(!sys::Keychain::verifyPassword(wrong, kService, "demoPasscode"), wrong);
        // The item exists, as hasItem showed above, yet reading it gives what a missing item
        // gives.
        QCOMPARE(sys::Keychain::passwordForService(kService, "demoPasscode"), QString());
        QVERIFY(!sys::Keychain::verifyPassword("1234", kService, "otherAccount"));

        // Changing it replaces the old one.
        QVERIFY(sys::Keychain::setCheckOnlyPassword("0000", kService, "demoPasscode"));
        QVERIFY(sys::Keychain::verifyPassword("0000", kService, "demoPasscode"));
        QVERIFY(!sys::Keychain::verifyPassword("1234", kService, "demoPasscode"));

        // An empty passcode is no passcode: the item goes away.
        QVERIFY(sys::Keychain::setCheckOnlyPassword("", kService, "demoPasscode"));
        QVERIFY(!sys::Keychain::hasItem(kService, "demoPasscode"));
        QVERIFY(!sys::Keychain::verifyPassword("", kService, "demoPasscode"));
    }

    // The accounts differ but the passcode is the same. With a salt of its own for each item,
    // equal passcodes do not show as equal hashes in the file.
    void samePasscodeHashesDifferently()
    {
        QVERIFY(sys::Keychain::setCheckOnlyPassword("1234", kService, "x"));
        QVERIFY(sys::Keychain::setCheckOnlyPassword("1234", kService, "y"));
        const QJsonArray list = items();
        QCOMPARE(list.size(), 2);
        QVERIFY(list.at(0).toObject().value("hash") != list.at(1).toObject().value("hash"));
        QVERIFY(list.at(0).toObject().value("salt") != list.at(1).toObject().value("salt"));
    }

    void alteredOrMovedValuesReadAsNothing()
    {
        QVERIFY(sys::Keychain::setPassword("alpha", kService, "a"));
        QVERIFY(sys::Keychain::setPassword("beta", kService, "b"));
        QJsonArray list = items();

        // A value copied onto another item does not open there.
        QJsonObject b = list.at(1).toObject();
        // Taken before the first item is altered below, so "b" gets an intact value and can fail
        // for being in the wrong place alone. Its own service and account stay as they were.
        b["data"] = list.at(0).toObject().value("data");
        list.replace(1, b);
        // A flipped byte does not open either.
        QJsonObject a = list.at(0).toObject();
        // Decoded first, so that the flip hits a sealed byte and the text written back is still
        // valid base64.
        QByteArray sealed = QByteArray::fromBase64(a.value("data").toString().toLatin1());
        sealed[sealed.size() / 2] = char(sealed.at(sealed.size() / 2) ^ 0x01);
        a["data"] = QString::fromLatin1(sealed.toBase64());
        list.replace(0, a);
        writeItems(list);

        QCOMPARE(sys::Keychain::passwordForService(kService, "a"), QString());
        QCOMPARE(sys::Keychain::passwordForService(kService, "b"), QString());
        QVERIFY(!sys::Keychain::verifyPassword("alpha", kService, "a"));
    }

    void lostKeyOrBrokenFileGivesNothingAndRecovers()
    {
        QVERIFY(sys::Keychain::setPassword("alpha", kService, "a"));
        QFile::remove(sys::Paths::data() + "/keychain.key");
        // Has to stand before the call that logs the warning. QtTest also fails the test if the
        // announced message does not come.
        QTest::ignoreMessage(QtWarningMsg, "Keychain: the installation key is missing; items cannot be read");
        QCOMPARE(sys::Keychain::passwordForService(kService, "a"), QString());

        QFile file(sys::Keychain::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{ not json");
        // Closed by hand because the object lives to the end of the test, and buffered text must
        // be on disk before the keychain looks.
        file.close();
        QVERIFY(!sys::Keychain::hasItem(kService, "a"));
        // At this point the key is gone and the list is unreadable, and storing has to work from
        // there.
        QVERIFY(sys::Keychain::setPassword("again", kService, "a"));
        QCOMPARE(sys::Keychain::passwordForService(kService, "a"), QString("again"));
    }
};

ZELVARA_TEST(TestSysKeychain)
#include "tst_SysKeychain.moc"
