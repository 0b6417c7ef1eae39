/*
 * Checks the conversion between emoji and bracketed text codes in both directions, for the newer
 * Unicode table and the older private-use table. The table test proves the rows themselves and
 * sends them through writer and reader, so the other two classes can concentrate on awkward text.
 * Data-driven tests name the table through a Variant column, while the version tests set the
 * shared device profile and call the converters without one. That profile outlives a test
 * function, so it has to be reset after use.
 */
#include "TestRegistry.h"

#include "emoji/EmojiRead.h"
#include "emoji/EmojiTable.h"
#include "emoji/EmojiWrite.h"

#include "platform/sys/Device.h"

#include <QSet>
#include <QTest>

// Qt Test keeps data columns in QVariant, which needs the enum declared as a metatype before
// addColumn<Variant> and QFETCH can use it. The macro has to stand at global scope, outside the
// namespace below.
Q_DECLARE_METATYPE(EmojiTable::Variant)

namespace {

using Variant = EmojiTable::Variant;

// Builds the UTF-16 text of one code point. Points above U+FFFF become a surrogate pair, so
// cp(0x1F604) has size 2 and holds D83D DE04.
QString cp(char32_t point)
{
    return QString::fromUcs4(&point, 1);
}

// The new form takes two UTF-16 units and the old one a single unit, hence QString here and QChar
// below. Both stand for the same code, which lets the tests tell by the result which table was
// used.
const QString kHappy = cp(0x1F604); // "(高兴)" from 5.0 on
const QChar kHappyOld(0xE415);      // "(高兴)" before 5.0
// A flag is two regional indicator letters, here C and N. That makes two code points but four
// UTF-16 units, and neither letter is a flag by itself.
const QString kChina = cp(0x1F1E8) + cp(0x1F1F3);

// Replaces the device profile for the whole process, not just for the calling test. A test that
// uses this relies on a cleanup that calls resetProfile(), or later conversions without an
// explicit variant would see the wrong version.
void useSystemVersion(const QString &version)
{
    sys::DeviceProfile profile;
    profile.systemVersion = version;
    sys::Device::setProfile(profile);
}

} // namespace

// Tests the table data without touching the device profile, since each call names its variant.
class EmojiTableTest : public QObject
{
    Q_OBJECT

private slots:
    // Pins the row counts, the shape of the emoji and the order of the codes. Adding or removing a
    // row means changing the numbers here as well.
    void variantsHaveTheirSizesAndUniqueCodes()
    {
        const auto &unicode = EmojiTable::rows(Variant::Unicode);
        const auto &old = EmojiTable::rows(Variant::PrivateUse);
        QCOMPARE(int(unicode.size()), 467);
        QCOMPARE(int(old.size()), 470);
        QSet<QString> codes;
        int twoPoints = 0;
        for (const auto &row : unicode) {
            codes.insert(row.code);
            // The comparison adds 1 for an emoji made of two code points, such as a flag or a
            // keycap, and 0 otherwise. Counting in UCS-4 matters: in UTF-16 a plain emoji like
            // U+1F604 would also have size 2.
            twoPoints += row.emoji.toUcs4().size() == 2;
            // Holds the length constant to the data: a code longer than kMaxCodeLength fails here.
            QVERIFY(row.code.size() <= EmojiTable::kMaxCodeLength);
        }
        // A duplicate code would enter the set once and leave it smaller than the 467 rows.
        QCOMPARE(codes.size(), 467);
        QCOMPARE(twoPoints, 21);
        for (const auto &row : old) {
            // Older emoji are single UTF-16 units. The size is checked first, so at(0) below is
            // not reached for an empty string.
            QCOMPARE(row.emoji.size(), 1);
            QVERIFY(row.emoji.at(0).unicode() >= 0xE001 && row.emoji.at(0).unicode() <= 0xE537);
        }
        // The newer table is the older one without the codes with an inner blank.
        QStringList without;
        // 470 older rows less the three codes with a blank leave 467, the size of the newer table.
        for (const auto &row : old)
            if (!QStringList{"(星 星)", "(叹 号)", "(问 号)"}.contains(row.code))
                without << row.code;
        QStringList newer;
        for (const auto &row : unicode)
            newer << row.code;
        // Comparing lists rather than sets also pins the order of the rows, so a reordering in
        // just one of the tables fails.
        QCOMPARE(newer, without);
    }

    // Two data rows run the whole round trip once per table.
    void everyRowRoundTrips_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::newRow("5.0 on") << Variant::Unicode;
        QTest::newRow("before 5.0") << Variant::PrivateUse;
    }

    // Writes and reads back each row alone between two other characters, then all rows joined into
    // one text. The single rows point to the faulty entry, while the joined text shows whether
    // neighbours disturb each other.
    void everyRowRoundTrips()
    {
        QFETCH(Variant, variant);
        QString allEmoji, allCodes;
        for (const auto &row : EmojiTable::rows(variant)) {
            // The characters on both sides show that a match in the middle of a text replaces the
            // emoji and nothing next to it.
            const QString written = EmojiWrite::stringFromEmoji("前" + row.emoji + "后", variant);
            // U+E053 stands under two codes; its first row wins on writing.
            const QString code = row.code == "(花鼠)" && variant == Variant::PrivateUse ? "(老鼠)" : row.code;
            QCOMPARE(written, "前" + code + "后");
            // Reads the text as written, so for U+E053 this goes through "(老鼠)". The next line
            // reads the row's own code, which covers "(花鼠)" too: both codes must lead back to the
            // same emoji.
            QCOMPARE(EmojiRead::stringToEmoji(written, variant), "前" + row.emoji + "后");
            QCOMPARE(EmojiRead::stringToEmoji(row.code, variant), row.emoji);
            allEmoji += row.emoji;
            allCodes += row.code;
        }
        // Back to back, flags and keycaps beside each other, in one text.
        const QString written = EmojiWrite::stringFromEmoji(allEmoji, variant);
        // The written text is not compared with allCodes, because in the older table the second
        // code of U+E053 comes out as the first one. After reading, both texts must give the same
        // emoji.
        QCOMPARE(EmojiRead::stringToEmoji(written, variant), allEmoji);
        QCOMPARE(EmojiRead::stringToEmoji(allCodes, variant), allEmoji);
    }
};

// Tests writing, the choice of table by system version and the entry points with a fixed table.
class EmojiWriteTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one, so a
    // version set by useSystemVersion() does not reach the next row.
    void cleanup() { sys::Device::resetProfile(); }

    // Rows whose expected text equals the input show what must pass through: plain digits,
    // finished codes, and emoji the chosen table lacks.
    void writes_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        const Variant now = Variant::Unicode;
        QTest::newRow("after other text") << now << "今天" + kHappy << "今天(高兴)";
        QTest::newRow("twice") << now << kHappy + "和" + kHappy << "(高兴)和(高兴)";
        QTest::newRow("flag") << now << kChina << "(中国)";
        // A keycap is the plain character followed by U+20E3. The digit has meaning only with that
        // mark, which is why "12#" further down stays as it is.
        QTest::newRow("keycap") << now << QString("1\u20E3") << "(一)";
        QTest::newRow("number sign keycap") << now << QString("#\u20E3") << "(井)";
        QTest::newRow("digit alone") << now << "12#"
                                     << "12#";
        QTest::newRow("code stays") << now << "(高兴)"
                                    << "(高兴)";
        QTest::newRow("unknown emoji") << now << cp(0x1F9D8) << cp(0x1F9D8);
        // The tables do not help each other out: an emoji from the other table stays in the text,
        // here and in the opposite case below.
        QTest::newRow("older emoji on newer table") << now << QString(kHappyOld) << QString(kHappyOld);
        QTest::newRow("old happy") << Variant::PrivateUse << QString(kHappyOld) << "(高兴)";
        QTest::newRow("old mouse") << Variant::PrivateUse << QString(QChar(0xE053)) << "(老鼠)";
        QTest::newRow("newer emoji on older table") << Variant::PrivateUse << kHappy << kHappy;
        // Flag letters pair from the left, as drawn: AU SB is no US flag.
        QTest::newRow("letters pair as drawn") << now << cp(0x1F1E6) + cp(0x1F1FA) + cp(0x1F1F8) + cp(0x1F1E7)
                                               << cp(0x1F1E6) + cp(0x1F1FA) + cp(0x1F1F8) + cp(0x1F1E7);
        QTest::newRow("lone flag letter") << now << cp(0x1F1E8) + "a" << cp(0x1F1E8) + "a";
        // The "a" ends the first letter's chance of a pair, so pairing starts afresh and the
        // following C and N still form a flag.
        QTest::newRow("flag after lone letter") << now << cp(0x1F1E8) + "a" + kChina << cp(0x1F1E8) + "a(中国)";
    }

    void writes()
    {
        QFETCH(Variant, variant);
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(EmojiWrite::stringFromEmoji(text, variant), written);
    }

    // Texts with nothing to convert, among them halves of surrogate pairs. D83D is the first half
    // of U+1F604 and DE04 its second; D83C is the first half of a flag letter.
    void leavesBrokenTextAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QString("");
        QTest::newRow("plain") << "没有表情的文字, plain text (高兴";
        QTest::newRow("lone high surrogate") << QString(QChar(0xD83D));
        QTest::newRow("lone high surrogate then text") << QString(QChar(0xD83D)) + "abc";
        QTest::newRow("lone low surrogate") << QString(QChar(0xDE04)) + "abc";
        QTest::newRow("half a flag at the end") << "a" + QString(QChar(0xD83C));
        QTest::newRow("keycap mark alone") << QString("\u20E3");
    }

    // Runs each text through both tables and both directions. Writing must also keep null apart
    // from empty and hand back the same string data.
    void leavesBrokenTextAlone()
    {
        QFETCH(QString, text);
        for (Variant variant : {Variant::Unicode, Variant::PrivateUse}) {
            const QString written = EmojiWrite::stringFromEmoji(text, variant);
            QCOMPARE(written, text);
            // QString compares a null and an empty string as equal, so the line above cannot tell
            // them apart.
            QCOMPARE(written.isNull(), text.isNull());
            // The sharing check is limited to texts with characters; an empty text has no content
            // whose copying would matter.
            if (!text.isEmpty())
                QVERIFY(written.isSharedWith(text)); // not even copied
            QCOMPARE(EmojiRead::stringToEmoji(text, variant), text);
        }
    }

    // The border lies at 5.0. "10.3.1" guards against comparing versions as text, where "1" sorts
    // before "5", and "5" shows that a missing minor part is accepted. Versions without a number
    // fall to the older table.
    void versionChoosesTheTable_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("unicode");
        QTest::newRow("8.4") << "8.4" << true;
        QTest::newRow("5.0") << "5.0" << true;
        QTest::newRow("5") << "5" << true;
        QTest::newRow("10.3.1") << "10.3.1" << true;
        QTest::newRow("4.3.5") << "4.3.5" << false;
        QTest::newRow("4.9") << "4.9" << false;
        QTest::newRow("unreadable") << "beta" << false;
        QTest::newRow("empty") << "" << false;
    }

    // Calls both converters without a variant, so the table has to come from the profile set just
    // before.
    void versionChoosesTheTable()
    {
        QFETCH(QString, version);
        QFETCH(bool, unicode);
        useSystemVersion(version);
        const QString emoji = unicode ? kHappy : QString(kHappyOld);
        QCOMPARE(EmojiWrite::stringFromEmoji("a" + emoji), QString("a(高兴)"));
        QCOMPARE(EmojiRead::stringToEmoji("a(高兴)"), "a" + emoji);
        // This code exists in the older table alone. With the newer one it must come back
        // unchanged, which proves the choice on reading without relying on kHappy.
        QCOMPARE(EmojiRead::stringToEmoji("(星 星)"), unicode ? "(星 星)" : QString(QChar(0xE32F)));
    }

    // The version is set to the opposite side each time: 4.0 for the newer table and 8.0 for the
    // older one. A function that still looked at the profile would fail.
    void namedVariantsIgnoreTheVersion()
    {
        useSystemVersion("4.0");
        QCOMPARE(EmojiWrite::stringFromEmojiIOS5(kHappy), QString("(高兴)"));
        QCOMPARE(EmojiRead::stringToEmojiIOS5("(高兴)"), kHappy);
        useSystemVersion("8.0");
        QCOMPARE(EmojiWrite::stringFromEmojiIOS4(QString(kHappyOld)), QString("(高兴)"));
        QCOMPARE(EmojiRead::stringToEmojiIOS4("(高兴)"), QString(kHappyOld));
    }
};

class EmojiReadTest : public QObject
{
    Q_OBJECT

private slots:
    // Besides plain codes, the rows cover brackets that open or close at unexpected places. Such
    // text belongs to the user and must survive reading unchanged.
    void reads_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        const Variant now = Variant::Unicode;
        const Variant old = Variant::PrivateUse;
        const QString e053(QChar(0xE053));
        QTest::newRow("code in text") << now << "今天(高兴)了"
                                      << "今天" + kHappy + "了";
        QTest::newRow("flag") << now << "(中国)" << kChina;
        QTest::newRow("keycap") << now << "(一)" << QString("1\u20E3");
        QTest::newRow("old happy") << old << "(高兴)" << QString(kHappyOld);
        QTest::newRow("old mouse") << old << "(老鼠)" << e053;
        QTest::newRow("old other mouse") << old << "(花鼠)" << e053;
        QTest::newRow("star with blank, old") << old << "(星 星)" << QString(QChar(0xE32F));
        QTest::newRow("star with blank, new") << now << "(星 星)"
                                              << "(星 星)";
        QTest::newRow("star, new") << now << "(星星)" << cp(0x1F31F);
        // The blank before the closing bracket is part of this code, so codes must be matched
        // exactly and not trimmed. The row below shows that the trimmed form is unknown.
        QTest::newRow("blank before bracket") << now << "(加油站 )" << cp(0x26FD);
        QTest::newRow("without that blank") << now << "(加油站)"
                                            << "(加油站)";
        QTest::newRow("back to back") << now << "(高兴)(中国)" << kHappy + kChina;
        QTest::newRow("same code twice") << now << "(高兴)啊(高兴)" << kHappy + "啊" + kHappy;
        QTest::newRow("letters") << now << "(DVD)(COOL)(OK)" << cp(0x1F4C0) + cp(0x1F192) + cp(0x1F197);
        // Codes match by exact case, so "(ok)" and "(Ok)" stay although "(OK)" is one.
        QTest::newRow("lower case") << now << "(dvd)(cool)(ok)(Ok)"
                                    << "(dvd)(cool)(ok)(Ok)";
        QTest::newRow("line break inside") << now << "(高\n兴)"
                                           << "(高\n兴)";
        // An extra bracket directly in front hides the code. In the row below, a free copy later
        // in the text gets the hidden one converted too, so the result for one place can depend on
        // the rest of the text.
        QTest::newRow("double brackets") << now << "((高兴))"
                                         << "((高兴))";
        QTest::newRow("double brackets, code elsewhere") << now << "((高兴)) (高兴)"
                                                         << "(" + kHappy + ") " + kHappy;
        // The distance of an earlier open bracket decides: with two characters in between the code
        // stays text, with six it is read. Changing how far the reader looks ahead would shift
        // this border.
        QTest::newRow("bracket two before") << now << "(ab(高兴)"
                                            << "(ab(高兴)";
        QTest::newRow("bracket six before") << now << "(abcdef(高兴)"
                                            << "(abcdef" + kHappy;
        QTest::newRow("long bracketed text") << now << "(这是一段很长的话)"
                                             << "(这是一段很长的话)";
        QTest::newRow("unknown code") << now << "(不存在)()("
                                      << "(不存在)()(";
        QTest::newRow("unclosed") << now << "(高兴"
                                  << "(高兴";
        // The stray brackets at both ends belong to no code and must stay in place around the
        // converted one.
        QTest::newRow("closing first") << now << ")(高兴)("
                                       << ")" + kHappy + "(";
        QTest::newRow("after a lone surrogate")
            << now << QString(QChar(0xD83D)) + "(高兴)" << QString(QChar(0xD83D)) + kHappy;
        QTest::newRow("lone surrogate inside") << now << "(" + QString(QChar(0xDE04)) + ")"
                                               << "(" + QString(QChar(0xDE04)) + ")";
    }

    // Compares the whole text, so a lost or doubled character beside the emoji fails as well.
    void reads()
    {
        QFETCH(Variant, variant);
        QFETCH(QString, text);
        QFETCH(QString, read);
        QCOMPARE(EmojiRead::stringToEmoji(text, variant), read);
    }
};

// The three classes carry Q_OBJECT inside a .cpp file, so the moc output has to be included after
// them. Without it their meta-objects would be undefined and the test slots could not be found.
ZELVARA_TEST(EmojiTableTest)
ZELVARA_TEST(EmojiWriteTest)
ZELVARA_TEST(EmojiReadTest)

#include "tst_EmojiConvert.moc"
