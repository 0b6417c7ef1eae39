#include "FontFaces.h"

#include "CodePoints.h"
#include "FontLookupThread.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>
#include <vector>

namespace ui {

namespace {

struct Found
{
    QMutex mutex;
    QSet<QString> keys;
};

// Fonts and scripts kept as looked up, at most: past that they are
// forgotten at once, and a lookup again finds the process's caches filled.
constexpr qsizetype kMostFound = 4096;

Found &found()
{
    // Never destroyed: a page's thread may still look in as the process ends.
    static Found *all = new Found;
    return *all;
}

void insertFound(const QString &key)
{
    const QMutexLocker lock(&found().mutex);
    if (found().keys.size() >= kMostFound)
        found().keys.clear();
    found().keys.insert(key);
}

// The script of a sample's text: its first letter's (a sample holds one).
QChar::Script scriptOf(const QString &text)
{
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units) {
        const QChar::Script script = QChar::script(codePointAt(text, i, &units));
        if (script > QChar::Script_Common)
            return script;
    }
    return QChar::Script_Common;
}

QString keyOf(const FontWarmer::Sample &sample, const QFont &defaultFont)
{
    const QFont font = sample.format.font().resolve(defaultFont);
    return font.families().join(QLatin1Char(',')) + QLatin1Char('|') + font.key() + QLatin1Char('|')
           + QString::number(int(scriptOf(sample.text)));
}

// The scripts whose every candidate face Qt reads the shaping tables of, and
// the writing system the font database files fonts for them under.
constexpr std::pair<QChar::Script, QFontDatabase::WritingSystem> kShaped[] = {
    {QChar::Script_Syriac, QFontDatabase::Syriac},         {QChar::Script_Thaana, QFontDatabase::Thaana},
    {QChar::Script_Devanagari, QFontDatabase::Devanagari}, {QChar::Script_Bengali, QFontDatabase::Bengali},
    {QChar::Script_Gurmukhi, QFontDatabase::Gurmukhi},     {QChar::Script_Gujarati, QFontDatabase::Gujarati},
    {QChar::Script_Oriya, QFontDatabase::Oriya},           {QChar::Script_Tamil, QFontDatabase::Tamil},
    {QChar::Script_Telugu, QFontDatabase::Telugu},         {QChar::Script_Kannada, QFontDatabase::Kannada},
    {QChar::Script_Malayalam, QFontDatabase::Malayalam},   {QChar::Script_Sinhala, QFontDatabase::Sinhala},
    {QChar::Script_Khmer, QFontDatabase::Khmer},           {QChar::Script_Nko, QFontDatabase::Nko},
};

// Sets the runs of scripts no font is for, with the spaces, punctuation and
// marks after them, to take no fallback. Looked at here, not from the samples:
// a page has more fonts than it has samples of.
void markPlain(QTextDocument &document, const std::atomic<bool> &stopped)
{
    QHash<int, bool> plainScripts;
    const auto isPlain = [&plainScripts](QChar::Script script) {
        auto at = plainScripts.constFind(int(script));
        if (at == plainScripts.constEnd())
            at = plainScripts.insert(int(script), !FontFaces::hasFontFor(script));
        return *at;
    };
    std::vector<std::pair<int, int>> runs;
    const auto full = [&runs] { return runs.size() >= size_t(FontFaces::kMostPlainRuns); };
    for (QTextBlock block = document.begin(); block.isValid() && !full(); block = block.next()) {
        if (stopped)
            return;
        // A block's text, across its fragments: the spaces and marks after a
        // run are shaped with it, whichever fragment they are in.
        const QString text = block.text();
        int start = -1;
        int end = -1;
        qsizetype units = 1;
        for (qsizetype at = 0; at < text.size() && !full(); at += units) {
            const QChar::Script script = QChar::script(codePointAt(text, at, &units));
            if (script <= QChar::Script_Common) {
                if (start >= 0)
                    end = int(at + units);
            } else if (isPlain(script)) {
                if (start < 0)
                    start = int(at);
                end = int(at + units);
            } else if (start >= 0) {
                runs.emplace_back(block.position() + start, block.position() + end);
                start = -1;
            }
        }
        if (start >= 0 && !full())
            runs.emplace_back(block.position() + start, block.position() + end);
    }
    if (runs.empty())
        return;
    // A page is never edited: no undo steps to keep for these.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    plain.setFontStyleStrategy(QFont::NoFontMerging);
    for (const auto &[from, to] : runs) {
        if (stopped)
            break;
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(plain);
    }
    document.setUndoRedoEnabled(undo);
}

} // namespace

bool FontFaces::hasFontFor(QChar::Script script)
{
    for (const auto &[shaped, system] : kShaped)
        if (shaped == script)
            return !QFontDatabase::families(system).isEmpty();
    return true;
}

QFont FontFaces::fresh(const QFont &font)
{
    // The constructor from families makes a private of its own; the default
    // one would share the application font's.
    QFont made(font.families().isEmpty() ? QStringList{font.family()} : font.families());
    if (font.pixelSize() > 0)
        made.setPixelSize(font.pixelSize());
    else
        made.setPointSizeF(font.pointSizeF());
    made.setWeight(font.weight());
    made.setStyle(font.style());
    made.setStretch(font.stretch());
    made.setFixedPitch(font.fixedPitch());
    made.setStyleHint(font.styleHint(), font.styleStrategy());
    made.setHintingPreference(font.hintingPreference());
    made.setCapitalization(font.capitalization());
    return made;
}

void FontFaces::find(QTextDocument &document, QList<FontWarmer::Sample> &samples, const QFont &defaultFont,
                     const std::atomic<bool> &stopped)
{
    std::vector<FontLookupThread::Sample> toLayOut;
    std::vector<QString> keys;
    for (FontWarmer::Sample &sample : samples) {
        if (stopped)
            return;
        if (!hasFontFor(scriptOf(sample.text)))
            sample.format.setFontStyleStrategy(QFont::NoFontMerging);
        QString key = keyOf(sample, defaultFont);
        {
            const QMutexLocker lock(&found().mutex);
            if (found().keys.contains(key))
                continue;
        }
        toLayOut.push_back({sample.text, sample.format.font().resolve(defaultFont)});
        keys.push_back(std::move(key));
    }
    // Two pages' threads may ask for the same one: harmless, the second
    // finds the process's caches filled.
    FontLookupThread::layOut(toLayOut, stopped, [&keys](size_t i) { insertFound(keys.at(i)); });
    markPlain(document, stopped);
}

bool FontFaces::isFound(const FontWarmer::Sample &sample, const QFont &defaultFont)
{
    const QString key = keyOf(sample, defaultFont);
    const QMutexLocker lock(&found().mutex);
    return found().keys.contains(key);
}

void FontFaces::noteFound(const FontWarmer::Sample &sample, const QFont &defaultFont)
{
    insertFound(keyOf(sample, defaultFont));
}

} // namespace ui
