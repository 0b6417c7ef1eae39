#include "FontWarmer.h"

#include "CodePoints.h"
#include "FontFaces.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <atomic>

namespace ui {

namespace {

std::atomic<int> lookedUpHere{0};

} // namespace

FontWarmer::FontWarmer(QObject *parent) : QObject(parent), m_turn("font warmed", [this] { step(); }) { }

int FontWarmer::facesLookedUpHere()
{
    return lookedUpHere.load();
}

QList<FontWarmer::Sample> FontWarmer::samplesOf(const QTextDocument &document)
{
    QList<Sample> samples;
    QHash<QString, qsizetype> seen;
    const QFont defaultFont = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QFont font = format.font().resolve(defaultFont);
            const QString fontKey = font.families().join(QLatin1Char(',')) + QLatin1Char('|') + font.key();
            const QString text = fragment.text();
            // Looked up once a run of one script, not at every letter.
            QChar::Script runScript = QChar::Script_Unknown;
            qsizetype runSample = -1;
            qsizetype units = 1;
            for (qsizetype i = 0; i < text.size(); i += units) {
                const char32_t c = codePointAt(text, i, &units);
                const QChar::Script script = QChar::script(c);
                // Punctuation, digits and marks go with the text around them.
                if (script <= QChar::Script_Common)
                    continue;
                if (script != runScript) {
                    runScript = script;
                    const QString key = fontKey + QLatin1Char('|') + QString::number(int(script));
                    auto at = seen.constFind(key);
                    if (at == seen.constEnd() && samples.size() < kMostSamples) {
                        at = seen.insert(key, samples.size());
                        samples.append({format, QString()});
                    }
                    runSample = at == seen.constEnd() ? -1 : *at;
                }
                if (runSample < 0)
                    continue;
                QString &sample = samples[runSample].text;
                if (sample.size() < 2 * kSampleLength)
                    sample.append(QString::fromUcs4(&c, 1));
            }
        }
    }
    return samples;
}

void FontWarmer::warm(QList<Sample> samples, const QFont &defaultFont, std::function<void()> done)
{
    m_queue.append({std::move(samples), defaultFont, std::move(done)});
    m_turn.ask();
}

void FontWarmer::stop()
{
    m_queue.clear();
}

// One sample a turn: a face that is loaded already costs next to nothing, a
// new one its load and no more. The call for a page warmed has a turn of
// its own after its last sample: it shows the page, whose first layout is
// a turn's work by itself.
void FontWarmer::step()
{
    if (m_queue.isEmpty())
        return;
    Job &job = m_queue.first();
    if (!job.samples.isEmpty()) {
        const Sample sample = job.samples.takeFirst();
        const bool found = FontFaces::isFound(sample, job.defaultFont);
        QTextLayout layout(sample.text, sample.format.font().resolve(job.defaultFont));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        if (!found) {
            ++lookedUpHere;
            FontFaces::noteFound(sample, job.defaultFont);
        }
        m_turn.ask();
        return;
    }
    const std::function<void()> done = std::move(job.done);
    m_queue.removeFirst();
    // `done` may warm again or stop: the queue is settled before it runs.
    if (!m_queue.isEmpty())
        m_turn.ask();
    if (done)
        done();
}

} // namespace ui
