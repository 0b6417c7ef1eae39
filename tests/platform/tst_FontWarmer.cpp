// ui::FontWarmer: a page's samples name each font and script of its text
// once (marks, digits and emoji go with their neighbours), bounded; the
// samples are laid out a turn at a time, each page's call in the order
// warmed, and nothing of a stopped warm-up runs.
#include "TestRegistry.h"
#include "platform/ui/FontWarmer.h"

#include <QTest>
#include <QTextDocument>

#include <functional>

namespace {

QString fontOf(const ui::FontWarmer::Sample &sample, const QFont &defaultFont)
{
    const QFont font = sample.format.font().resolve(defaultFont);
    return QStringLiteral("%1%2%3").arg(
        font.families().value(0, font.family()), font.bold() ? QStringLiteral(" bold") : QString(),
        font.fixedPitch() || font.styleHint() == QFont::Monospace ? QStringLiteral(" code") : QString());
}

} // namespace

class FontWarmerTest : public QObject
{
    Q_OBJECT
private slots:
    void eachFontAndScriptIsSampledOnce()
    {
        QTextDocument document;
        QFont base(QStringLiteral("Noto Sans CJK SC"));
        base.setPixelSize(15);
        document.setDefaultFont(base);
        document.setHtml(QString::fromUtf8("<p>Hello 안녕하세요, world 2024!</p>"
                                           "<p><b>굵은 글씨</b> and 안녕 again</p>"
                                           "<pre>let x = 5; // 변수</pre>"
                                           "<p>こんにちは 😀 \U00020000 世界</p>"));
        const QList<ui::FontWarmer::Sample> samples = ui::FontWarmer::samplesOf(document);
        QStringList seen;
        for (const ui::FontWarmer::Sample &sample : samples)
            seen << fontOf(sample, base) + QLatin1Char(':') + sample.text;
        const QString code = fontOf(samples.at(3), base);
        // The listing's own font, not the page's.
        QVERIFY2(!code.startsWith(QLatin1String("Noto Sans CJK SC")), qPrintable(code));
        QCOMPARE(seen, (QStringList{
                           // Every run of a font and script adds to its one sample, up to its
                           // length.
                           QStringLiteral("Noto Sans CJK SC:Helloworldandaga"),
                           QString::fromUtf8("Noto Sans CJK SC:안녕하세요안녕"),
                           QString::fromUtf8("Noto Sans CJK SC bold:굵은글씨"),
                           code + QStringLiteral(":letx"),
                           code + QString::fromUtf8(":변수"),
                           QString::fromUtf8("Noto Sans CJK SC:こんにちは"),
                           // A character past the basic plane comes whole.
                           QString::fromUtf8("Noto Sans CJK SC:\U00020000世界"),
                       }));
    }

    void samplesAreBounded()
    {
        QTextDocument document;
        QString html;
        for (int size = 8; size < 8 + 2 * ui::FontWarmer::kMostSamples; ++size)
            html += QStringLiteral("<p style=\"font-size:%1px\">text</p>").arg(size);
        document.setHtml(html);
        const QList<ui::FontWarmer::Sample> samples = ui::FontWarmer::samplesOf(document);
        QCOMPARE(samples.size(), ui::FontWarmer::kMostSamples);
        // The first ones the page shows are kept.
        QCOMPARE(samples.first().format.font().pixelSize(), 8);
    }

    void warmUpsRunATurnASampleInTheOrderAsked()
    {
        ui::FontWarmer warmer;
        const QFont font(QStringLiteral("Noto Sans CJK SC"));
        const auto samples = [](int count) {
            QList<ui::FontWarmer::Sample> list;
            for (int i = 0; i < count; ++i)
                list.append({QTextCharFormat(), QStringLiteral("sample %1").arg(i)});
            return list;
        };
        QStringList log;
        warmer.warm(samples(3), font, [&] { log << QStringLiteral("first"); });
        warmer.warm(samples(1), font, [&] {
            log << QStringLiteral("whole");
            // Warmed again from its own call: runs after.
            warmer.warm({}, font, [&] { log << QStringLiteral("next"); });
        });
        // Never at once.
        QVERIFY(log.isEmpty());
        QVERIFY(warmer.isWarming());
        QCoreApplication::processEvents();
        QVERIFY(log.isEmpty());
        QTRY_COMPARE(log, (QStringList{QStringLiteral("first"), QStringLiteral("whole"), QStringLiteral("next")}));
        QVERIFY(!warmer.isWarming());

        // A page left while its fonts load is never shown.
        bool shown = false;
        warmer.warm(samples(2), font, [&] { shown = true; });
        warmer.stop();
        bool after = false;
        warmer.warm({}, font, [&] { after = true; });
        QTRY_VERIFY(after);
        QVERIFY(!shown);
    }
};

ZELVARA_TEST(FontWarmerTest)
#include "tst_FontWarmer.moc"
