/*
 * Pins the exact results of the Function helpers: colours, text heights, number reading and
 * formatting, text conversion, sorting, file sizes, version checks and body figures. Much of it is
 * table-driven: a slot ending in _data fills rows, and QtTest runs the slot of the same name once
 * per row, where QFETCH reads the columns by name and type. Edge rows such as null, empty and
 * overflowing input are part of the contract, so a changed expectation means changed behaviour for
 * callers. The screen and locale tests alter state shared by the whole process, which later tests
 * would otherwise see.
 */
#include "TestRegistry.h"

#include "app/util/Function.h"
#include "platform/sys/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

// Covers the parser of colour texts and the fixed colours of the app. A text the parser cannot use
// gives opaque white, not an invalid colour, so callers get no sign of the failure.
class FunctionColorsTest : public QObject
{
    Q_OBJECT
private slots:
    void colorWithHexString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        // Pink is ff 52 7b read in pairs: 255, 82, 123.
        const QColor pink(255, 82, 123), white(255, 255, 255);
        QTest::newRow("number sign") << "#ff527b" << pink;
        QTest::newRow("upper case, blanks around") << "  #FF527B \n" << pink;
        QTest::newRow("0x prefix") << "0xff527b" << pink;
        QTest::newRow("0X prefix") << "0XFF527B" << pink;
        QTest::newRow("bare digits") << "ff527b" << pink;
        // Both prefixes come off one after the other, 0x first, before the digits are counted.
        QTest::newRow("0x then number sign") << "0x#ff527b" << pink;
        // Three digits are not widened to six; whatever does not leave exactly six characters
        // after the prefix is white.
        QTest::newRow("short form") << "#fff" << white;
        QTest::newRow("empty") << "" << white;
        QTest::newRow("null") << QString() << white;
        QTest::newRow("five digits") << "#ff527" << white;
        // There is no form with an alpha pair: eight digits are the wrong length, so the last two
        // are not read as transparency.
        QTest::newRow("eight digits") << "ff527b00" << white;
        // With the right length, a bad pair does not spoil the whole colour. Each pair is read up
        // to its first character that is not a hex digit: "zz" gives 0, and "f-" in the next row
        // gives 15.
        QTest::newRow("pair not starting with a hex digit reads 0") << "#zz527b" << QColor(0, 82, 123);
        QTest::newRow("pair with a leading hex digit only") << "#f-527b" << QColor(15, 82, 123);
        QTest::newRow("black") << "#000000" << QColor(0, 0, 0);
    }
    void colorWithHexString()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor color = Function::colorWithHexString(text);
        // rgba() compares the packed 8-bit channels, while comparing two QColor values would also
        // compare how the colour is stored.
        QCOMPARE(color.rgba(), expected.rgba());
        QCOMPARE(color.alpha(), 255);
    }

    void palette()
    {
        const QList<QPair<QColor, const char *>> palette = {
            {Function::getColorForRootBg(), "#f5f0eb"},
            {Function::getColorForNavBg(), "#ff527b"},
            {Function::getColorForTitle1(), "#ff527b"},
            {Function::getColorForTitle2(), "#333333"},
            {Function::getColorForTitle3(), "#c2a267"},
            {Function::getColorForMemo1(), "#a3a1a0"},
            {Function::getColorForMemo2(), "#999999"},
            {Function::getColorForMemo3(), "#c3a582"},
            {Function::getColorForContent1(), "#a09a95"},
            {Function::getColorForContent2(), "#333333"},
            {Function::getColorForContent3(), "#666666"},
            {Function::getColorForContent4(), "#585858"},
            {Function::getColorForLine(), "#d1ccc2"},
            {Function::getColorForLine1(), "#dddddd"},
            {Function::getColorForButton1(), "#ff6d5c"},
            {Function::getColorForButton1_(), "#dddddd"},
            {Function::getColorForHudLabel(), "#b78655"},
            {Function::getColorForWelcomeButton(), "#ff3464"},
            {Function::getColorForWelcomeDot(), "#f5c6d2"},
            {Function::getColorForWechat(), "#82d956"},
            {Function::getColorForQQ(), "#5bcdff"},
            {Function::getColorForWeibo(), "#fbc75e"},
            {Function::getColorForChoiceOff(), "#f0e8e2"},
            {Function::getColorForRulerBg(), "#f3f3f3"},
            {Function::getColorForRulerShortTick(), "#bbbbbb"},
            {Function::getColorForTabBarBg(), "#f9f9f9"},
            {Function::getColorForTabBarTitle(), "#8a8a8a"},
        };
        for (const auto &[color, hex] : palette) {
            // name() gives lower-case #rrggbb and leaves the alpha out, so the expected texts must
            // be lower case and the alpha needs its own check.
            QCOMPARE(color.name(), QString::fromLatin1(hex));
            QCOMPARE(color.alpha(), 255);
        }
    }
};

// Covers the height a text needs at a given width. The expected values are measured with the same
// font at run time, because the line height depends on the fonts installed.
class FunctionTextTest : public QObject
{
    Q_OBJECT
private slots:
    // Null and empty text share a fixed height of 34, and a limit as the last argument does not
    // change it.
    void emptyOrMissingTextIs34()
    {
        const ui::Font font = ui::Font::systemFontOfSize(15);
        QCOMPARE(Function::getTextHeight(QString(), font, 300, 0), 34.0f);
        QCOMPARE(Function::getTextHeight(QStringLiteral(""), font, 300, 200), 34.0f);
    }
    void oneLineIsLineHeightPlusOne()
    {
        const ui::Font font = ui::Font::systemFontOfSize(15);
        const float height = Function::getTextHeight(QStringLiteral("今天的任务"), font, 300, 0);
        // One line as the labels lay it out, plus 1.
        const qreal line = ui::TextMetrics::sizeOfText(QStringLiteral("今"), font).height();
        QVERIFY(line > 0);
        // The helper returns float while the metrics work in qreal, so the sum is narrowed before
        // comparing; otherwise the two could differ in the last digits.
        QCOMPARE(height, float(line + 1));
    }
    void longTextIsNotCutWithoutALimit()
    {
        const ui::Font font = ui::Font::systemFontOfSize(15);
        // Seven characters repeated 200 times make 1400. At 15 points some 13 of them fit in a
        // width of 200, so about 108 lines are expected, and the bound of 90 below leaves room for
        // other fonts.
        const QString text = QString(QStringLiteral("坚持就是胜利，")).repeated(200);
        const float full = Function::getTextHeight(text, font, 200, 0);
        // The extra 1 is added once to the whole text, not once a line, so it comes off before
        // dividing by the line height.
        const float lines = (full - 1) / float(ui::TextMetrics::sizeOfText(QStringLiteral("今"), font).height());
        QVERIFY2(lines > 90, qPrintable(QString::number(lines)));
        // A negative limit means the same as 0: no limit.
        QCOMPARE(Function::getTextHeight(text, font, 200, -5), full);
        // A limit keeps only the whole lines that fit in it.
        const float limited = Function::getTextHeight(text, font, 200, 100);
        QVERIFY(limited <= 101);
        QVERIFY(limited > 101 - float(ui::TextMetrics::sizeOfText(QStringLiteral("今"), font).height()));
    }
};

// Checks that the usable screen is the device's screen less 20 points of height, with the width
// untouched.
class FunctionScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void applicationFrameLeavesOutTheStatusBar_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::newRow("375 x 667") << QSizeF(375, 667);
        QTest::newRow("320 x 568") << QSizeF(320, 568);
    }
    void applicationFrameLeavesOutTheStatusBar()
    {
        QFETCH(QSizeF, screen);
        // Only the size is set; the other fields keep their defaults. The profile must be in place
        // before the helpers are called, as they read the current device.
        sys::DeviceProfile profile;
        profile.screenSize = screen;
        sys::Device::setProfile(profile);
        QCOMPARE(Function::getScreenWidth(), float(screen.width()));
        // 667 - 20 = 647 for the first row, 568 - 20 = 548 for the second.
        QCOMPARE(Function::getScreenHeight(), float(screen.height() - 20));
        sys::Device::resetProfile();
    }
};

// Covers formatting and reading of numbers, and the text, parameter, sorting and digest helpers.
// The readers come in two kinds: the lenient ones take a leading number and ignore the rest, while
// isFloat and isInt demand that the whole text is a number.
class FunctionNumbersTest : public QObject
{
    Q_OBJECT
private slots:
    void stringWithFormatRoundsLikeTheCLibrary()
    {
        // An exact half goes to the even neighbour: 62.5 to 62, but 63.5 to 64. 0.05 has no exact
        // double, and the nearest one lies slightly above it, so it rounds up to 0.1.
        QCOMPARE(Function::stringWithFormat("%.0f", 62.5), QStringLiteral("62"));
        QCOMPARE(Function::stringWithFormat("%.0f", 63.5), QStringLiteral("64"));
        QCOMPARE(Function::stringWithFormat("%.1f", 0.05), QStringLiteral("0.1"));
        // %s takes UTF-8 bytes, so Chinese units can be passed as plain literals; the L suffix
        // matches %ld.
        QCOMPARE(Function::stringWithFormat("%ld%s", 15L, "秒前"), QStringLiteral("15秒前"));
        // Long enough to show that the result is not cut to a small fixed buffer. The temporary
        // from toUtf8() lives until the call has returned, so its pointer stays valid.
        const QString longText(1000, QLatin1Char('x'));
        QCOMPARE(Function::stringWithFormat("%s!", longText.toUtf8().constData()), longText + "!");
    }
    void stringWithFormatIgnoresTheProcessLocale()
    {
        // A later setlocale call may overwrite the returned name, so it is copied into a
        // QByteArray first.
        const QByteArray saved = std::setlocale(LC_NUMERIC, nullptr);
        // The second locale is tried only if the first is not installed. A failed setlocale
        // changes nothing, so the skip has nothing to put back.
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
            QSKIP("no locale with a decimal comma installed");
        const QString formatted = Function::stringWithFormat("%.1f", 62.25);
        const double read = Function::doubleValue(QStringLiteral("160.5cm"));
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the comma locale to the tests that follow.
        std::setlocale(LC_NUMERIC, saved.constData());
        // 62.25 is an exact half, so it goes to the even 62.2. With a decimal comma in force the C
        // library would print "62,2" and stop reading "160.5cm" at the point, giving 160.
        QCOMPARE(formatted, QStringLiteral("62.2"));
        QCOMPARE(read, 160.5);
    }

    void leadingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("intValue");
        QTest::addColumn<double>("doubleValue");
        QTest::addColumn<bool>("boolValue");
        QTest::newRow("unit after the number") << "150克" << 150 << 150.0 << true;
        QTest::newRow("letters") << "abc" << 0 << 0.0 << false;
        QTest::newRow("empty") << "" << 0 << 0.0 << false;
        QTest::newRow("null") << QString() << 0 << 0.0 << false;
        QTest::newRow("blanks and sign") << "  -42kg" << -42 << -42.0 << true;
        QTest::newRow("decimal") << "160.5cm" << 160 << 160.5 << true;
        // The integer reader stops at the "e" and gives 1; the floating reader takes the exponent
        // and gives 1000.
        QTest::newRow("exponent") << "1e3" << 1 << 1000.0 << true;
        // boolValue does not follow doubleValue: 0.5 is not zero, yet a text starting with a point
        // is false.
        QTest::newRow("leading point") << ".5" << 0 << 0.5 << false;
        // An int is held at its limit instead of wrapping round, while the double keeps the full
        // value.
        QTest::newRow("int overflow saturates") << "99999999999" << 2147483647 << 99999999999.0 << true;
        // The LL suffix is there because 2147483648 does not fit an int before the minus sign is
        // applied.
        QTest::newRow("negative overflow") << "-99999999999" << int(-2147483648LL) << -99999999999.0 << true;
        QTest::newRow("zeros then digit") << "007" << 7 << 7.0 << true;
        // A leading yes or true makes the boolean true although the text holds no number.
        QTest::newRow("yes") << "YES" << 0 << 0.0 << true;
        QTest::newRow("true") << "true" << 0 << 0.0 << true;
        QTest::newRow("no") << "NO" << 0 << 0.0 << false;
        QTest::newRow("zero") << "0" << 0 << 0.0 << false;
    }
    void leadingNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, intValue);
        QFETCH(double, doubleValue);
        QFETCH(bool, boolValue);
        QCOMPARE(Function::intValue(text), intValue);
        QCOMPARE(Function::doubleValue(text), doubleValue);
        // The float result has no column of its own; it must equal the double narrowed to float.
        QCOMPARE(Function::floatValue(text), float(doubleValue));
        QCOMPARE(Function::boolValue(text), boolValue);
    }
    void integerValueSaturatesAt64Bits()
    {
        QCOMPARE(Function::integerValue(QStringLiteral("99999999999")), Q_INT64_C(99999999999));
        // Too large for 64 bits, so it stops at the maximum; the value above only exceeds 32 bits.
        QCOMPARE(Function::integerValue(QStringLiteral("99999999999999999999")), std::numeric_limits<qint64>::max());
    }

    // Blanks at the ends are allowed, but nothing else may remain after the number, so "52kg"
    // fails here although the leading-number readers accept such text.
    void isFloatAndIsInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isFloat");
        QTest::addColumn<bool>("isInt");
        QTest::newRow("integer") << "42" << true << true;
        QTest::newRow("blanks around") << "  42 \n" << true << true;
        QTest::newRow("signed") << "-7" << true << true;
        QTest::newRow("decimal") << "52.5" << true << false;
        QTest::newRow("exponent") << "1.5e2" << true << false;
        QTest::newRow("trailing unit") << "52kg" << false << false;
        QTest::newRow("blank only") << "   " << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("two numbers") << "1 2" << false << false;
        // An exponent letter without digits is left unread, and that leftover makes the text no
        // number.
        QTest::newRow("dangling exponent") << "1e" << false << false;
    }
    void isFloatAndIsInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, isFloat);
        QFETCH(bool, isInt);
        QCOMPARE(Function::isFloat(text), isFloat);
        QCOMPARE(Function::isInt(text), isInt);
    }

    void urlEncodeValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Characters with a meaning in an address are kept, so the helper suits a whole address. A
        // "&" or "=" inside a single query value would pass through unescaped.
        QTest::newRow("reserved stay") << "http://a.b/c?d=1&e=2#f"
                                       << "http://a.b/c?d=1&e=2#f";
        QTest::newRow("blank and Chinese") << "a b中"
                                           << "a%20b%E4%B8%AD";
        QTest::newRow("percent and quote") << "100%\""
                                           << "100%25%22";
        // U+2006 is removed, not encoded. It is built from its code because it looks like an
        // ordinary blank in source.
        QTest::newRow("six-per-em space dropped") << QString("a") + QChar(0x2006) + "b"
                                                  << "ab";
    }
    void urlEncodeValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Function::urlEncodeValue(text), expected);
    }

    void replaceUnicode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Needed because a null QString compares equal to an empty one; the text column alone
        // could not tell an unreadable input from an empty result.
        QTest::addColumn<bool>("isNull");
        QTest::newRow("escapes") << "\\u4f60\\u597d"
                                 << "你好" << false;
        QTest::newRow("plain text unchanged") << "hello 你好"
                                              << "hello 你好" << false;
        QTest::newRow("double quotes kept") << "say \"hi\""
                                            << "say \"hi\"" << false;
        QTest::newRow("escaped line feed") << "a\\nb"
                                           << "a\nb" << false;
        // Two escapes that form one character: D83D and DE00 together are U+1F600.
        QTest::newRow("surrogate pair") << "\\ud83d\\ude00" << QString::fromUtf8("😀") << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        // The closing backslash begins an escape that never ends, so the whole text is given up
        // and the result is null, not "abc".
        QTest::newRow("trailing backslash does not read") << "abc\\" << QString() << true;
    }
    void replaceUnicode()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, isNull);
        const QString result = Function::replaceUnicode(text);
        QCOMPARE(result.isNull(), isNull);
        QCOMPARE(result, expected);
    }

    void replaceHtml()
    {
        QCOMPARE(Function::replaceHtml(QStringLiteral("早安<br />晚安")), QStringLiteral("早安\n晚安"));
        // The opening tag vanishes and the closing tag becomes a line feed, so a paragraph ends in
        // "\n" that the caller has to expect.
        QCOMPARE(Function::replaceHtml(QStringLiteral("<p>word</p>")), QStringLiteral("word\n"));
        QCOMPARE(Function::replaceHtml(QStringLiteral("a<br>b&nbsp;c")), QStringLiteral("a\nb c"));
    }

    void createParameterWithKey()
    {
        const QVariantMap p = Function::createParameterWithKey(QStringLiteral("Weight"), 52.5);
        QCOMPARE(p.size(), 2);
        QCOMPARE(p.value("Key").toString(), QStringLiteral("Weight"));
        // The value is kept as a number in the variant, not turned into text.
        QCOMPARE(p.value("Value").toDouble(), 52.5);
    }

    void changeArraySortsByKeyWithMissingFirst()
    {
        auto row = [](const QVariant &time, const QString &name) {
            QVariantMap m{{"name", name}};
            // An invalid time leaves the key out altogether, which is the missing case this test
            // needs.
            if (time.isValid())
                m.insert("time", time);
            return QVariant(m);
        };
        // Times with leading zeros sort rightly as text: "07:05" comes before "07:30" and "23:59".
        QVariantList rows{row("23:59", "none"), row("07:05", "one"), row(QVariant(), "off"), row("00:00", "many"),
                          row("07:30", "two")};
        // Holds rows by reference, so each call shows the order left by the latest sort;
        // changeArray sorts the list in place.
        auto names = [&rows] {
            QStringList out;
            for (const QVariant &r : rows)
                out << r.toMap().value("name").toString();
            return out;
        };
        Function::changeArray(rows, "time", true);
        QCOMPARE(names(), QStringList({"off", "many", "one", "two", "none"}));
        Function::changeArray(rows, "time", false);
        // Descending is the full reverse, so the row without a time goes last.
        QCOMPARE(names(), QStringList({"none", "two", "one", "many", "off"}));

        QList<int> numbers{10, 9, 100, 1};
        // This form takes a function that returns the sort key, for lists that hold no maps. Keys
        // compare as numbers; as text, 10 and 100 would come before 9.
        Function::changeArray<int>(
            numbers, [](const int &n) { return QVariant(n); }, true);
        QCOMPARE(numbers, QList<int>({1, 9, 10, 100}));
    }

    void getClientWithFrom()
    {
        // Paired by index with the codes below. Codes above or below the known 0 to 3 share one
        // fallback name, whose spelling is compared as it stands.
        const QStringList names{"Web", "iPhone", "iPad", "Android", "UnKnow", "UnKnow"};
        const QList<int> codes{0, 1, 2, 3, 4, -1};
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(Function::getClientWithFrom(codes.at(i)), names.at(i));
    }

    void md5_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << ""
                               << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("abc") << "abc"
                             << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("message digest") << "message digest"
                                        << "f96b697d7cb7938d525a2f31aaf161d0";
        // The text is hashed only up to its first zero character, so the digest equals that of
        // "abc".
        QTest::newRow("stops at a zero") << QString("abc") + QChar(0) + "def"
                                         << "900150983cd24fb0d6963f7d28e17f72";
    }
    void md5()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(Function::md5(text), digest);
    }
};

// Covers folder sizes, their display text and the home path. The files are made in a temporary
// folder that is removed when its object goes out of scope.
class FunctionFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void fileSizeCountsSubfolders()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // QVERIFY returns without a value on failure, so the lambda must stay void. The file is
        // closed when f is destroyed, so its bytes are written out before the size is measured.
        auto write = [](const QString &path, int size) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(size, 'x'));
        };
        write(dir.filePath("a"), 100);
        QVERIFY(QDir(dir.path()).mkpath("sub/deeper"));
        write(dir.filePath("sub/b"), 20);
        // The leading dot makes the file hidden on Unix-like systems, and it lies two folders
        // down: 100 + 20 + 3 = 123 holds only if hidden files and nested folders are counted.
        write(dir.filePath("sub/deeper/.c"), 3);
        QCOMPARE(Function::fileSizeAtPath(dir.path()), qint64(123));
        // A missing folder and a null path both count as 0, with no separate sign of failure.
        QCOMPARE(Function::fileSizeAtPath(dir.filePath("missing")), qint64(0));
        QCOMPARE(Function::fileSizeAtPath(QString()), qint64(0));
    }

    void formatSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0.00 字节";
        // The next unit starts only above 1024, not at it. So 1048576 bytes still read 1024.00 KB,
        // and one byte more reads 1.00 MB.
        QTest::newRow("1024 stays in bytes") << qint64(1024) << "1024.00 字节";
        QTest::newRow("1536") << qint64(1536) << "1.50 KB";
        QTest::newRow("1048576") << qint64(1048576) << "1024.00 KB";
        QTest::newRow("1048577") << qint64(1048577) << "1.00 MB";
        // qint64 comes first so that the whole product is worked out in 64 bits. TB is the last
        // unit, so the number in front simply grows.
        QTest::newRow("beyond TB stays in TB") << qint64(2048) * 1024 * 1024 * 1024 * 1024 << "2048.00 TB";
    }
    void formatSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(Function::formatSize(bytes), text);
    }

    void homePathIsTheCachesFolder()
    {
        // Checked on its own because QDir takes an empty path as the current folder, which would
        // let the next check pass.
        QVERIFY(!Function::getHomePath().isEmpty());
        QVERIFY(QDir(Function::getHomePath()).exists());
    }
};

// Checks a comparison made part by part: the result is true when both versions have the same
// number of parts and no local part is greater than the server's part in the same place.
class FunctionVersionTest : public QObject
{
    Q_OBJECT
private slots:
    void versionCompare_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("result");
        // The greater first part of the server does not outweigh the second: 5 is above 0, so the
        // result is false.
        QTest::newRow("1.5 vs 2.0: second part exceeds") << "1.5"
                                                         << "2.0" << false;
        QTest::newRow("1.4 vs 1.5") << "1.4"
                                    << "1.5" << true;
        QTest::newRow("equal") << "2.3.1"
                               << "2.3.1" << true;
        QTest::newRow("newer local") << "2.4.0"
                                     << "2.3.1" << false;
        // No missing part is filled in with 0; different counts give false at once.
        QTest::newRow("different part counts") << "1.5"
                                               << "1.5.0" << false;
        // "2b" is read as 2, and 2 is not above 3.
        QTest::newRow("parts read as leading numbers") << "1.2b"
                                                       << "1.3" << true;
        // 10 is above 9 as a number; compared as text, "10" would come before "9".
        QTest::newRow("two-digit parts compare as numbers") << "1.10"
                                                            << "1.9" << false;
    }
    void versionCompare()
    {
        QFETCH(QString, local);
        QFETCH(QString, server);
        QFETCH(bool, result);
        QCOMPARE(Function::versionCompareWithLocalVersion(local, server), result);
    }
};

// Covers the body figures. Sex is read as a text in which "男" picks the man's table, while an
// empty or missing text falls to the woman's.
class FunctionBodyTest : public QObject
{
    Q_OBJECT
private slots:
    void bmr_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<float>("height");
        QTest::addColumn<float>("weight");
        QTest::addColumn<int>("bmr");
        // surface 1.5271 m²: 160 cm, 55 kg
        const double s = 0.0061 * 160 + 0.0128 * 55 - 0.1529;
        // Surface times hourly rate times 24 hours, cut toward zero. For the man of 30: 1.5271 ×
        // 36.8 × 24 = 1348.7, so 1348.
        auto kcal = [s](double rate) { return int(s * rate * 24); };
        QTest::newRow("woman 30") << 30 << "女" << 160.f << 55.f << 1286;
        // A weight of 0 is a case of its own: the surface formula would still give 0.976 - 0.1529
        // = 0.8231 and so a result above 0.
        QTest::newRow("weight 0") << 30 << "女" << 160.f << 0.f << 0;
        // 80 and 81 lie on the two sides of the last age bound, so the rows up to 670 catch a
        // bound moved by one year for either sex.
        QTest::newRow("man 80") << 80 << "男" << 160.f << 55.f << kcal(33.2);
        QTest::newRow("woman 80") << 80 << "女" << 160.f << 55.f << kcal(31.3);
        QTest::newRow("man 81") << 81 << "男" << 160.f << 55.f << kcal(33.0);
        QTest::newRow("woman 81") << 81 << "女" << 160.f << 55.f << kcal(30.9);
        QTest::newRow("man 19 own row") << 19 << "男" << 160.f << 55.f << kcal(39.2);
        QTest::newRow("man 20") << 20 << "男" << 160.f << 55.f << kcal(38.6);
        QTest::newRow("child 2") << 2 << "男" << 160.f << 55.f << kcal(53.0);
        // A negative age matches no range and ends at the same rate as 81 and over.
        QTest::newRow("negative age: last row") << -1 << "女" << 160.f << 55.f << kcal(30.9);
        QTest::newRow("empty sex is a woman") << 30 << "" << 160.f << 55.f << 1286;
        QTest::newRow("missing sex is a woman") << 30 << QString() << 160.f << 55.f << 1286;
        QTest::newRow("man 30") << 30 << "男" << 160.f << 55.f << kcal(36.8);
    }
    void bmr()
    {
        QFETCH(int, age);
        QFETCH(QString, sex);
        QFETCH(float, height);
        QFETCH(float, weight);
        QFETCH(int, bmr);
        QCOMPARE(Function::getBmrWithAge(age, sex, height, weight), bmr);
    }

    void heartRate()
    {
        // The values fit (200 - age) × 0.6 for the lower bound and × 0.8 for the upper: 170 gives
        // 102 and 136.
        QCOMPARE(Function::getXinlvSmallWithAge(30), 102);
        QCOMPARE(Function::getXinlvBigWithAge(30), 136);
        QCOMPARE(Function::getXinlvSmallWithAge(25), 105);
        QCOMPARE(Function::getXinlvBigWithAge(23), 141); // 141.6 cut toward zero
    }

    void girths_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<float>("height");
        QTest::addColumn<QString>("bust");
        QTest::addColumn<QString>("waist");
        QTest::addColumn<QString>("hip");
        QTest::newRow("woman 160") << "女" << 160.f << "82"
                                   << "54"
                                   << "87";
        // Bust and hip equal the woman's row, so here only the waist, 80 against 54, shows that
        // the man's figures were used.
        QTest::newRow("man 170") << "男" << 170.f << "82"
                                 << "80"
                                 << "87";
        // The record's own rule: a woman unless "男", also without any text.
        QTest::newRow("no sex text") << QString() << 160.f << "82"
                                     << "54"
                                     << "87";
    }
    void girths()
    {
        QFETCH(QString, sex);
        QFETCH(float, height);
        QFETCH(QString, bust);
        QFETCH(QString, waist);
        QFETCH(QString, hip);
        // The girths come back as texts of whole numbers, so "82.0" would fail.
        QCOMPARE(Function::getXiongwei(sex, height), bust);
        QCOMPARE(Function::getYaowei(sex, height), waist);
        QCOMPARE(Function::getTunwei(sex, height), hip);
    }

    void clothingSize_data()
    {
        QTest::addColumn<float>("height");
        QTest::addColumn<float>("weight");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("size");
        // The f suffix is required: a row value must have the exact type of its column, and these
        // columns are float.
        QTest::newRow("woman S") << 154.9f << 49.9f << "女"
                                 << "S";
        // Height alone lifts the size to M although the weight is low; in the next row a weight of
        // 60 lifts a short woman to L. The larger of the two demands wins.
        QTest::newRow("woman at 155 is M") << 155.f << 40.f << "女"
                                           << "M";
        QTest::newRow("woman short and heavy") << 150.f << 60.f << "女"
                                               << "L";
        QTest::newRow("woman 2XL") << 150.f << 70.f << "女"
                                   << "2XL";
        QTest::newRow("man at the weight bound") << 169.f << 52.5f << "男"
                                                 << "L";
        QTest::newRow("man M") << 160.f << 50.f << "男"
                               << "M";
        // The same holds for men: a height of 200 gives 3XL at a weight of only 60.
        QTest::newRow("man 3XL") << 200.f << 60.f << "男"
                                 << "3XL";
        QTest::newRow("no sex: woman's table") << 154.f << 49.f << QString() << "S";
    }
    void clothingSize()
    {
        QFETCH(float, height);
        QFETCH(float, weight);
        QFETCH(QString, sex);
        QFETCH(QString, size);
        QCOMPARE(Function::getClothingSizeWithHeight(height, weight, sex), size);
    }
};

// A class not listed here is compiled but not registered. The moc include comes last because the
// generated code needs the full class definitions above it.
ZELVARA_TEST(FunctionColorsTest)
ZELVARA_TEST(FunctionTextTest)
ZELVARA_TEST(FunctionScreenTest)
ZELVARA_TEST(FunctionNumbersTest)
ZELVARA_TEST(FunctionFilesTest)
ZELVARA_TEST(FunctionVersionTest)
ZELVARA_TEST(FunctionBodyTest)
#include "tst_Function.moc"
