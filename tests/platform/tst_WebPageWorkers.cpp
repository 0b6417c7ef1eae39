// What a page's worker hands the screen's thread shares no font with the
// view, with the page's other documents, or with what the worker goes on
// using: Qt fills and drops a font's shared caches in whichever thread lays
// text out in it, without a lock.
#include "TestRegistry.h"
#include "platform/ui/WebPageLoader.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The address of the data a QFont shares with its copies: a QFont holds that
// pointer first, and the data stays where it is while a copy of the font
// lives (the copies kept below).
const void *sharedFontData(const QFont &font)
{
    static_assert(sizeof(QFont) >= sizeof(void *));
    const void *data = nullptr;
    std::memcpy(&data, &font, sizeof data);
    return data;
}

// Every font a document's text is drawn in: its default and each run's, as
// the document resolves them.
QList<QFont> fontsOf(const QTextDocument &document)
{
    QList<QFont> fonts{document.defaultFont()};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            fonts << it.fragment().charFormat().font();
    }
    return fonts;
}

// Many pieces, each with bold, code and sized runs besides the page's font.
QString longPage()
{
    const QString paragraph = QStringLiteral("<p>每天喝八杯水，<b>早睡早起</b>，<code>run()</code> "
                                             "<span style=\"font-size:2em; margin-left:1ex\">坚持运动</span>。</p>");
    return paragraph.repeated(3000);
}

} // namespace

class WebPageWorkersTest : public QObject
{
    Q_OBJECT
private slots:
    void handedDocumentsShareNoFont()
    {
        ui::WebPageLoader::Shape shape;
        // The application's own font: Qt's parser copies it for every style
        // length it reads, on the worker.
        shape.font = QApplication::font();
        ui::WebPageLoader loader;
        std::vector<std::unique_ptr<QTextDocument>> handed;
        bool whole = false;
        connect(&loader, &ui::WebPageLoader::pageReady, this,
                [&](QTextDocument *document) { handed.emplace_back(document); });
        connect(&loader, &ui::WebPageLoader::wholePageReady, this, [&](QTextDocument *document) {
            handed.emplace_back(document);
            whole = true;
        });
        loader.loadText(longPage(), QUrl(), shape);
        QTRY_VERIFY(whole);
        QCOMPARE(handed.size(), size_t(2)); // its first screens, then the whole page
        QCOMPARE(ui::WebPageLoader::pagesUnderWay(), 0);

        QList<QFont> kept{shape.font, QApplication::font()};
        QSet<const void *> seen{sharedFontData(shape.font)};
        for (const std::unique_ptr<QTextDocument> &document : handed) {
            // The view's font by value, but data of its own.
            QCOMPARE(document->defaultFont(), shape.font);
            const QList<QFont> fonts = fontsOf(*document);
            QVERIFY(fonts.size() > 4);
            QSet<const void *> own;
            for (const QFont &font : fonts) {
                kept << font;
                own.insert(sharedFontData(font));
            }
            QVERIFY2(!own.intersects(seen), "a handed document shares a font's data with another");
            seen.unite(own);
        }
    }
};

ZELVARA_TEST(WebPageWorkersTest)
#include "tst_WebPageWorkers.moc"
