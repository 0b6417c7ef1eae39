// ui::FontFaces: a page's thread looks up the faces of each font and script
// its text needs, so the screen's thread finds them looked up when it warms
// the page's fonts; runs of a shaped script no font is for take no fallback,
// so no thread searches every face for them; the lookup's fonts are its own,
// of the same description; a page left looks nothing more up; the faces the
// lookups open go with the thread they were laid out on.
#include "TestRegistry.h"
#include "platform/ui/FontFaces.h"
#include "platform/ui/FontLookupThread.h"
#include "platform/ui/FontWarmer.h"
#include "platform/ui/PageWorkers.h"
#include "platform/ui/WebPageLoader.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFontDatabase>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <atomic>
#include <memory>

namespace {

// A pixel size no other test of this file uses: its fonts are new to the
// process, whatever ran before.
ui::WebPageLoader::Shape shapeOfSize(int pixelSize)
{
    ui::WebPageLoader::Shape shape;
    shape.font = QFont(QStringLiteral("Noto Sans CJK SC"));
    shape.font.setPixelSize(pixelSize);
    return shape;
}

// How often the process has `file` mapped: once for each face of it that a
// thread has open.
int mappingsOf(const QString &file)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    return int(maps.readAll().count(file.toUtf8()));
}

} // namespace

class FontFacesTest : public QObject
{
    Q_OBJECT
private slots:
    void pageThreadLooksUpEveryScriptBeforeTheScreenThread_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QString>("html");
        // Scripts with no face on a bare machine, with one, and a page of
        // several in regular, bold and code fonts.
        QTest::newRow("Hindi") << 31 << QString::fromUtf8("<p>नमस्ते दुनिया</p>");
        QTest::newRow("Tamil") << 32 << QString::fromUtf8("<p>வணக்கம் உலகம்</p>");
        QTest::newRow("Thai") << 33 << QString::fromUtf8("<p>สวัสดีชาวโลก</p>");
        QTest::newRow("Korean") << 34 << QString::fromUtf8("<p>안녕하세요</p>");
        QTest::newRow("Maldivian, no font") << 36 << QString::fromUtf8("<p>ހެލޯ <b>ހެލޯ</b></p>");
        QTest::newRow("mixed") << 35
                               << QString::fromUtf8("<p>Hello Привет مرحبا שלום</p><p><b>Γειά σου 你好</b></p>"
                                                    "<pre>let x = 5; // হ্যালো</pre><p>😀 emoji</p>");
    }
    void pageThreadLooksUpEveryScriptBeforeTheScreenThread()
    {
        QFETCH(int, pixelSize);
        QFETCH(QString, html);
        const ui::WebPageLoader::Shape shape = shapeOfSize(pixelSize);
        ui::WebPageLoader loader;
        std::unique_ptr<QTextDocument> shown;
        connect(&loader, &ui::WebPageLoader::pageReady, this,
                [&shown](QTextDocument *document) { shown.reset(document); });
        const int lookedUpBefore = ui::FontWarmer::facesLookedUpHere();
        loader.loadText(html, QUrl(), shape);
        QTRY_VERIFY(shown);
        // The screen's thread warmed every sample before the page came, and
        // found each one looked up already.
        QCOMPARE(ui::FontWarmer::facesLookedUpHere(), lookedUpBefore);
        const QList<ui::FontWarmer::Sample> samples = ui::FontWarmer::samplesOf(*shown);
        QVERIFY(!samples.isEmpty());
        for (const ui::FontWarmer::Sample &sample : samples)
            QVERIFY2(ui::FontFaces::isFound(sample, shape.font), qPrintable(sample.text));
    }

    void screenThreadLooksUpWhatNoPageThreadFound()
    {
        // Warmed straight, with no page's thread before: looked up here,
        // once.
        const QFont font = shapeOfSize(41).font;
        const QList<ui::FontWarmer::Sample> samples{{QTextCharFormat(), QString::fromUtf8("ทดสอบ")},
                                                    {QTextCharFormat(), QString::fromUtf8("परीक्षा")}};
        const int before = ui::FontWarmer::facesLookedUpHere();
        ui::FontWarmer warmer;
        bool done = false;
        warmer.warm(samples, font, [&done] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(ui::FontWarmer::facesLookedUpHere(), before + 2);
        QVERIFY(ui::FontFaces::isFound(samples.at(0), font));
        done = false;
        warmer.warm(samples, font, [&done] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(ui::FontWarmer::facesLookedUpHere(), before + 2);
    }

    void aLeftPageLooksNothingUp()
    {
        QTextDocument document;
        document.setDefaultFont(shapeOfSize(42).font);
        document.setHtml(QString::fromUtf8("<p>ສະບາຍດີ ހެލޯ</p>"));
        QList<ui::FontWarmer::Sample> samples = ui::FontWarmer::samplesOf(document);
        QCOMPARE(samples.size(), 2);
        const std::atomic<bool> stopped{true};
        ui::FontFaces::find(document, samples, document.defaultFont(), stopped);
        QVERIFY(!ui::FontFaces::isFound(samples.at(0), document.defaultFont()));
        QCOMPARE(document.begin().begin().fragment().text(), document.toPlainText());
        const std::atomic<bool> going{false};
        ui::FontFaces::find(document, samples, document.defaultFont(), going);
        QVERIFY(ui::FontFaces::isFound(samples.at(0), document.defaultFont()));
    }

    void theLookupThreadGoesWithItsFaces()
    {
        // A face no other test opens: only the lookups have its file mapped.
        const QString family = QStringLiteral("DejaVu Math TeX Gyre");
        const QString file = QStringLiteral("DejaVuMathTeXGyre.ttf");
        if (!QFontDatabase::families().contains(family))
            QSKIP("this machine has no DejaVu Math TeX Gyre");
        // No page's work ends the thread meanwhile.
        QTRY_COMPARE(ui::PageWorkers::pending(), 0);
        // Pages of a few sizes each: a page gives at most kMostSamples.
        const auto lookUp = [&family](int fromSize, int sizes) {
            for (int pageFrom = fromSize; pageFrom < fromSize + sizes; pageFrom += 8) {
                QTextDocument document;
                QFont font(family);
                document.setDefaultFont(font);
                QString html;
                for (int size = pageFrom; size < std::min(pageFrom + 8, fromSize + sizes); ++size)
                    html += QStringLiteral("<p style=\"font-size:%1px\">Sum %1</p>").arg(size);
                document.setHtml(html);
                QList<ui::FontWarmer::Sample> samples = ui::FontWarmer::samplesOf(document);
                ui::FontFaces::find(document, samples, font, std::atomic<bool>{false});
                for (const ui::FontWarmer::Sample &sample : samples)
                    QVERIFY2(ui::FontFaces::isFound(sample, font), qPrintable(sample.text));
            }
        };
        // One new sample at a time until a new thread starts, whatever the
        // last one had laid out: the new one has the face open.
        int size = 101;
        const int threads = ui::FontLookupThread::threadsStarted();
        while (ui::FontLookupThread::threadsStarted() == threads)
            lookUp(size++, 1);
        const int mapped = mappingsOf(file);
        QVERIFY(mapped >= 1);
        // Within its share it keeps the face for the next page.
        lookUp(size, 3);
        size += 3;
        QCOMPARE(mappingsOf(file), mapped);
        // At its share it ends as it answers, and its face and mapping go.
        int calls = 0;
        while (mappingsOf(file) == mapped && calls < 2 * ui::FontLookupThread::kLayoutsPerThread) {
            lookUp(size++, 1);
            ++calls;
        }
        QCOMPARE(calls, ui::FontLookupThread::kLayoutsPerThread - 4);
        QCOMPARE(mappingsOf(file), mapped - 1);
        QCOMPARE(ui::FontLookupThread::threadsStarted(), threads + 1);
        // The next lookup starts another.
        lookUp(size++, 1);
        QCOMPARE(ui::FontLookupThread::threadsStarted(), threads + 2);
        QCOMPARE(mappingsOf(file), mapped);
        // With no page under way it ends, and the one after starts anew.
        ui::FontLookupThread::endIdle();
        QCOMPARE(mappingsOf(file), mapped - 1);
        lookUp(size++, 1);
        QCOMPARE(ui::FontLookupThread::threadsStarted(), threads + 3);
        QCOMPARE(mappingsOf(file), mapped);
        // So does quitting, once the page workers are done: nothing of it
        // is left to the process's end.
        QVERIFY(ui::PageWorkers::stopAll(QDeadlineTimer(30000)));
        QCOMPARE(mappingsOf(file), mapped - 1);
    }

    void runsOfAShapedScriptWithNoFontTakeNoFallback()
    {
        // Maldivian is shaped (Qt reads every candidate face's tables for it)
        // and few machines have a font for it.
        if (ui::FontFaces::hasFontFor(QChar::Script_Thaana))
            QSKIP("this machine has a font for Maldivian");
        QVERIFY(ui::FontFaces::hasFontFor(QChar::Script_Latin));
        QTextDocument document;
        document.setDefaultFont(shapeOfSize(43).font);
        document.setHtml(QString::fromUtf8("<p>Hello ހެލޯ, <i>world ހެ</i>ލޯ!</p>"
                                           "<p><b>ހެލޯ</b> 안녕 ހ́</p><pre>let x = 5;</pre>"));
        QList<ui::FontWarmer::Sample> samples = ui::FontWarmer::samplesOf(document);
        ui::FontFaces::find(document, samples, document.defaultFont(), std::atomic<bool>{false});
        QStringList plain;
        QStringList searching;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                (it.fragment().charFormat().fontStyleStrategy() & QFont::NoFontMerging ? plain : searching)
                    << it.fragment().text();
        // Each run with the spaces and marks after it, across fragments; the
        // rest of the text keeps its fallbacks, and its formats.
        QCOMPARE(plain, (QStringList{QString::fromUtf8("ހެލޯ, "), QString::fromUtf8("ހެ"), QString::fromUtf8("ލޯ!"),
                                     QString::fromUtf8("ހެލޯ"), QString::fromUtf8(" "), QString::fromUtf8("ހ́")}));
        QCOMPARE(searching, (QStringList{QStringLiteral("Hello "), QStringLiteral("world "), QString::fromUtf8("안녕 "),
                                         QStringLiteral("let x = 5;")}));
        QVERIFY(document.toHtml().contains(QLatin1String("font-style:italic")));
        // Its samples too, so the screen's thread warms them with no search.
        for (const ui::FontWarmer::Sample &sample : samples) {
            const bool maldivian = QChar::script(sample.text.at(0).unicode()) == QChar::Script_Thaana;
            QCOMPARE(bool(sample.format.fontStyleStrategy() & QFont::NoFontMerging), maldivian);
        }
    }

    void freshFontHasTheDescriptionAndNothingShared_data()
    {
        QTest::addColumn<QFont>("font");
        QFont pixels(QStringList{QStringLiteral("Noto Sans CJK KR"), QStringLiteral("DejaVu Sans")});
        pixels.setPixelSize(17);
        QFont points(QStringLiteral("DejaVu Serif"));
        points.setPointSizeF(10.5);
        points.setWeight(QFont::Bold);
        points.setItalic(true);
        QFont code(QStringLiteral("DejaVu Sans Mono"));
        code.setPixelSize(13);
        code.setStyleHint(QFont::Monospace, QFont::NoFontMerging);
        code.setFixedPitch(true);
        code.setStretch(QFont::Condensed);
        QTest::newRow("families, pixels") << pixels;
        QTest::newRow("points, bold italic") << points;
        QTest::newRow("code, no merging") << code;
        QTest::newRow("the application's") << QFont();
    }
    void freshFontHasTheDescriptionAndNothingShared()
    {
        QFETCH(QFont, font);
        const QFont made = ui::FontFaces::fresh(font);
        // The same key finds the same faces, in a private of its own.
        QCOMPARE(made.key(), font.key());
        QCOMPARE(made.families(), font.families().isEmpty() ? QStringList{font.family()} : font.families());
        QCOMPARE(made.styleStrategy(), font.styleStrategy());
        QVERIFY(!made.isCopyOf(font));
        QVERIFY(!made.isCopyOf(QFont()));
    }
};

ZELVARA_TEST(FontFacesTest)
#include "tst_FontFaces.moc"
