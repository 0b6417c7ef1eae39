// Every picture the sources name has a picture in the resources: a name
// without one shows the grey crossed placeholder on a user's screen.
#include "TestRegistry.h"

#include "platform/ui/Image.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QRegularExpression kLiteral(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
const QRegularExpression kImageName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
const QRegularExpression kConstant(QStringLiteral("\\bk[A-Z]\\w*"));
const QRegularExpression kCommentLine(QStringLiteral("^\\s*//[^\\n]*$"), QRegularExpression::MultilineOption);
const QRegularExpression kNumberedEnd(QStringLiteral("_?[0-9]+$"));

QStringList literalsIn(const QString &text)
{
    QStringList out;
    for (auto it = kLiteral.globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// The text between the parenthesis opening at `open` and its match.
QString argumentsFrom(const QString &text, qsizetype open)
{
    int depth = 1;
    qsizetype i = open;
    while (i < text.size() && depth > 0) {
        if (text.at(i) == QLatin1Char('('))
            ++depth;
        else if (text.at(i) == QLatin1Char(')'))
            --depth;
        ++i;
    }
    return text.mid(open, i - open - 1);
}

// "my_index_icon8" -> "my_index_icon": a numbered family of pictures.
QString stem(const QString &name)
{
    QString s = name;
    s.remove(kNumberedEnd);
    return s;
}

// The names of the pictures in the resources, without scale or extension.
QSet<QString> pictureNames()
{
    QSet<QString> names;
    const QRegularExpression suffix(QStringLiteral("(@[23]x)?\\.(png|jpg)$"));
    for (const QString &file : QDir(QStringLiteral(":/images")).entryList(QDir::Files))
        names << QString(file).remove(suffix);
    return names;
}

} // namespace

class ImageNamesTest : public QObject
{
    Q_OBJECT
private slots:
    void everyNamedPictureExists()
    {
        const QSet<QString> pictures = pictureNames();
        QVERIFY(pictures.contains(QStringLiteral("nav_back")));
        QSet<QString> families;
        for (const QString &name : pictures)
            if (stem(name) != name)
                families << stem(name);

        // name -> the files that use it
        QMap<QString, QStringList> used;
        const QString root = QStringLiteral(ZELVARA_TEST_DATA "/../../src");
        QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        int scanned = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Comments name settings keys and examples, not pictures.
            const QString text = QString::fromUtf8(file.readAll()).remove(kCommentLine);
            const QString where = QDir(root).relativeFilePath(path);
            ++scanned;
            QStringList names;
            // What is handed to Image::named: literals, and the literals of the
            // file's constants it is given.
            for (qsizetype at = text.indexOf(QLatin1String("Image::named(")); at >= 0;
                 at = text.indexOf(QLatin1String("Image::named("), at + 1)) {
                const QString arguments = argumentsFrom(text, at + 13);
                names << literalsIn(arguments);
                for (auto it = kConstant.globalMatch(arguments); it.hasNext();) {
                    const QString constant = it.next().captured(0);
                    const QRegularExpression definition(QStringLiteral("\\b%1\\b\\s*(\\[\\])?\\s*=").arg(constant));
                    for (auto d = definition.globalMatch(text); d.hasNext();) {
                        const auto match = d.next();
                        const qsizetype end = text.indexOf(QLatin1Char(';'), match.capturedEnd());
                        names << literalsIn(text.mid(match.capturedEnd(), end - match.capturedEnd()));
                    }
                }
            }
            // Names kept in tables of rows: any literal of a numbered family.
            for (const QString &literal : literalsIn(text))
                if (stem(literal) != literal && families.contains(stem(literal)))
                    names << literal;
            for (const QString &name : std::as_const(names))
                if (kImageName.match(name).hasMatch())
                    used[name] << where;
        }
        QVERIFY(scanned > 100);
        QVERIFY(used.size() > 50);

        QStringList missing;
        for (auto it = used.cbegin(); it != used.cend(); ++it)
            if (!pictures.contains(it.key()))
                missing << QStringLiteral("%1 (%2)").arg(it.key(), it.value().first());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        for (auto it = used.cbegin(); it != used.cend(); ++it)
            QVERIFY(!ui::Image::named(it.key()).isPlaceholder());
    }

    // Named pictures are read by the PNG library itself; each must show
    // exactly as Qt's own reader makes it (straight or premultiplied alpha
    // aside, which draw alike).
    void everyPictureReadsAsQtReadsIt()
    {
        ui::Image::clearNamedCache();
        int compared = 0;
        for (const QString &file : QDir(QStringLiteral(":/images")).entryList({QStringLiteral("*.png")}, QDir::Files)) {
            const ui::Image named = ui::Image::named(file);
            QVERIFY2(!named.isPlaceholder(), qPrintable(file));
            QImage expected(QStringLiteral(":/images/") + file);
            expected = expected.convertToFormat(expected.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                           : QImage::Format_RGB32);
            QVERIFY2(named.qimage() == expected, qPrintable(file));
            const qreal scale = file.contains(QLatin1String("@3x")) ? 3 : file.contains(QLatin1String("@2x")) ? 2 : 1;
            QCOMPARE(named.scale(), scale);
            ++compared;
        }
        // Both kinds the resources hold: opaque RGB and RGBA.
        QVERIFY(compared > 150);
        ui::Image::clearNamedCache();
    }
};

ZELVARA_TEST(ImageNamesTest)
#include "tst_ImageNames.moc"
