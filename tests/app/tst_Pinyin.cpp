/*
 * Checks how Chinese text is turned into initial letters, from single characters through whole
 * strings to the sorting of lists. The letter table is also read straight from the resource, so
 * its length and contents are tested apart from the lookup. Data rows feed one test body that
 * checks the static call and the object built from the same text.
 */
#include "TestRegistry.h"

#include "app/util/ChineseString.h"
#include "app/util/Function.h"

#include <QFile>
#include <QTest>

class PinyinTest : public QObject
{
    Q_OBJECT
private slots:
    void initialLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("张三") << "张三"
                              << "ZS";
        QTest::newRow("李四") << "李四"
                              << "LS";
        QTest::newRow("common surnames") << "王赵刘陈杨黄周吴徐孙马胡朱郭何罗高林郑梁谢宋唐许韩冯邓彭"
                                         << "WZLCYHZWXSMHZGHLGLZLXSTXHFDP";
        QTest::newRow("readings starting with a vowel") << "阿鹅欧"
                                                        << "AEO";
        QTest::newRow("first and last of the block") << QString(QChar(0x4E00)) + QChar(0x9FA5) << "YY";
        // Single Latin codes keep their case (see the low-byte test), so the upper case here
        // belongs to the string level.
        QTest::newRow("Latin name") << "anna"
                                    << "ANNA";
        QTest::newRow("digits stay") << "小3"
                                     << "X3";
        QTest::newRow("empty") << ""
                               << "";
    }
    void initialLetters()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QCOMPARE(ChineseString::pinYinOf(text), key);
        ChineseString name(text);
        QCOMPARE(name.string(), text);
        QCOMPARE(name.pinYin(), key);
    }

    void codesOutsideTheBlockGiveTheirLowByte()
    {
        QCOMPARE(cjkInitialLetter(u'a'), 'a');
        QCOMPARE(cjkInitialLetter(u'Z'), 'Z');
        // One code below 0x4E00 and one above 0x9FA5: 0x4DFF keeps only 0xFF.
        QCOMPARE(cjkInitialLetter(char16_t(0x4DFF)), char(0xFF));
        QCOMPARE(cjkInitialLetter(char16_t(0x9FA6)), char(0xA6));
    }

    void tableHoldsOnlyPinyinInitials()
    {
        QFile file(":/data/pinyin_initials.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray table = file.readAll();
        // One letter per code: 0x9FA5 - 0x4E00 + 1 = 20902.
        QCOMPARE(table.size(), 20902);
        for (char c : table) {
            QVERIFY2(c >= 'a' && c <= 'z', "not a lowercase letter");
            QVERIFY2(c != 'i' && c != 'u' && c != 'v', "no syllable begins with i, u or v");
        }
    }

    void sortsByInitials()
    {
        QCOMPARE(Function::chineseSortWithArray({"张三", "李四"}), QStringList({"李四", "张三"}));
        // The keys are WF, ANNA, an empty one, CC and BOB; the empty key sorts first.
        QCOMPARE(Function::chineseSortWithArray({"王芳", "anna", "", "陈晨", "Bob"}),
                 QStringList({"", "anna", "Bob", "陈晨", "王芳"}));
        // Equal keys keep their order.
        QCOMPARE(Function::chineseSortWithArray({"张伟", "赵为", "李"}), QStringList({"李", "张伟", "赵为"}));
        QCOMPARE(Function::chineseSortWithArray({}), QStringList());
    }
};

ZELVARA_TEST(PinyinTest)
#include "tst_Pinyin.moc"
