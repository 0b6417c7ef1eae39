/*
 * Gathers faults from two sources: a Qt message handler, installed for the object's lifetime,
 * passes on warnings and missing-picture lines, and inspect() checks the texts shown in a window.
 * Both end in note(), which adds the screen name and drops repeats, until take() hands the list
 * over. Keep a single instance alive at a time, since the handler finds it through a global that
 * the destructor clears.
 */
#include "ScreenFaults.h"

#include "ShownText.h"

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

namespace jt {

namespace {

// A Qt message handler is a plain function with no user data, so it needs globals to reach the
// object and the handler it replaced.
ScreenFaults *g_current = nullptr;
QtMessageHandler g_previous = nullptr;

// Lines of the offscreen platform and the test set-up, not of the app.
bool isPlatformNoise(const QString &message)
{
    static const QStringList noise{
        QStringLiteral("This plugin does not support"),
        QStringLiteral("QStandardPaths:"),
    };
    for (const QString &n : noise)
        if (message.contains(n))
            return true;
    return false;
}

// The kit's line for a name that resolves to its placeholder.
const QString kNoPicture = QStringLiteral("ui::Image: no picture named ");

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Tested before the message type, so a missing picture counts at any level. The name ends at
    // the first space: "named abc (x)" notes "abc".
    if (g_current && message.startsWith(kNoPicture))
        g_current->note(QStringLiteral("no picture named \"%1\"").arg(message.mid(kNoPicture.size()).section(QLatin1Char(' '), 0, 0)));
    else if (g_current && type != QtDebugMsg && type != QtInfoMsg && !isPlatformNoise(message))
        g_current->note(QStringLiteral("warning [%1] %2").arg(QString::fromUtf8(context.category), message));
    if (g_previous)
        g_previous(type, context, message);
}

bool ignorable(char32_t c)
{
    // These have no box of their own to report: spaces, controls, joiners, combining marks and
    // variation selectors.
    const QChar::Category category = QChar::category(c);
    return QChar::isSpace(c) || category == QChar::Other_Control || category == QChar::Other_Format
           || category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing
           || (c >= 0xFE00 && c <= 0xFE0F);
}

} // namespace

ScreenFaults::ScreenFaults(std::function<QString()> screenName) : m_screenName(std::move(screenName))
{
    g_current = this;
    g_previous = qInstallMessageHandler(handleMessage);
    // Every name is looked up afresh (the kit says once per name), so each
    // journey hears its own missing pictures.
    ui::Image::clearNamedCache();
}

ScreenFaults::~ScreenFaults()
{
    qInstallMessageHandler(g_previous);
    g_current = nullptr;
}

void ScreenFaults::note(const QString &what)
{
    const QString entry = QStringLiteral("%1: %2").arg(m_screenName ? m_screenName() : QString(), what);
    // m_seen outlives take(), so a fault already handed over is not reported again for the same
    // screen.
    if (m_seen.contains(entry))
        return;
    m_seen.append(entry);
    m_faults.append(entry);
}

void ScreenFaults::inspect(QWidget *window)
{
    for (const ShownText &shown : shownTexts(window)) {
        const QString boxes = undrawable(shown.text, shown.font);
        if (!boxes.isEmpty())
            note(QStringLiteral("\"%1\" draws %2 as a box").arg(shown.text, boxes));
        if (shown.label && isCutWithoutEllipsis(shown.label))
            note(QStringLiteral("\"%1\" is cut without \"…\"").arg(shown.text));
    }
}

QStringList ScreenFaults::take()
{
    return std::exchange(m_faults, {});
}

QString ScreenFaults::undrawable(const QString &text, const QFont &font)
{
    // Laid out as a label lays it out, so Qt's own fallback chooses the
    // fonts; what no run's font has is drawn as the missing-glyph box.
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // Glyph index 0 is a font's missing-glyph slot.
    bool boxDrawn = false;
    for (const QGlyphRun &run : runs)
        for (quint32 glyph : run.glyphIndexes())
            boxDrawn = boxDrawn || glyph == 0;
    if (!boxDrawn)
        return {};
    QString missing;
    for (char32_t c : text.toUcs4()) {
        if (ignorable(c))
            continue;
        // One run's font having the character is enough, even if another run drew it, so the
        // search can come up empty despite a box; the return then says "a character".
        bool found = false;
        for (const QGlyphRun &run : runs)
            found = found || run.rawFont().supportsCharacter(c);
        const QString character = QString::fromUcs4(&c, 1);
        if (!found && !missing.contains(character))
            missing += character;
    }
    return missing.isEmpty() ? QStringLiteral("a character") : missing;
}

bool ScreenFaults::isCutWithoutEllipsis(ui::Label *label)
{
    // Labels allowing several lines are not judged.
    return label->numberOfLines() == 1 && label->isTruncated() && !label->visibleText().contains(QChar(0x2026));
}

} // namespace jt
