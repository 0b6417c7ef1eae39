/*
 * Tracks which editor holds the keyboard and turns its begin and end reports into signals that
 * carry start and end frames. A begin announces the show at once, while an end only clears the
 * responder and queues a check for a later event-loop turn, so an editor that begins in between
 * keeps the keyboard up. The "did" signals follow after the animation time, and only if the
 * visibility still matches. Apart from this state, editForKey turns a key press into a range and
 * replacement and leaves the text itself untouched.
 */
#include "Keyboard.h"

#include "Animation.h"
#include "View.h"
#include "platform/sys/Device.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

namespace ui {

Keyboard::Keyboard(QObject *parent) : QObject(parent)
{
    // Queued connections and signal spies need the type by name.
    qRegisterMetaType<ui::KeyboardInfo>("ui::KeyboardInfo");
}

Keyboard *Keyboard::instance()
{
    // The application object must exist before the first call, since qApp becomes the parent.
    static Keyboard *keyboard = new Keyboard(qApp);
    return keyboard;
}

KeyboardInfo Keyboard::infoFor(QWidget *window, bool showing) const
{
    const qreal height = sys::Device::idiom() == sys::Idiom::Pad ? kPadHeight : kPhoneHeight;
    const QSizeF size = window ? QSizeF(window->size()) : sys::Device::screenSize();
    // In a 320 by 480 window on a phone, the shown frame starts at y = 480 - 216 = 264 and the
    // hidden one at 480, just below the bottom edge.
    const QRectF shown(0, size.height() - height, size.width(), height);
    const QRectF hidden(0, size.height(), size.width(), height);
    KeyboardInfo info;
    // When already visible, the start is the current frame, so moving between fields of one window
    // gives equal begin and end frames.
    info.frameBegin = showing ? (m_visible ? m_frame : hidden) : shown;
    info.frameEnd = showing ? shown : hidden;
    info.animationDuration = Animation::duration(kAnimationMs);
    return info;
}

void Keyboard::editorDidBegin(View *editor)
{
    if (!editor)
        return;
    // Recorded before the device check, so firstResponder() and dismiss() also work without an
    // on-screen keyboard.
    m_responder = editor;
    m_window = editor->window();
    // Without an on-screen keyboard there is nothing to show or make room for.
    if (!sys::Device::hasOnScreenKeyboard())
        return;
    // Must come before m_visible and m_frame change, because infoFor reads both for the start
    // frame.
    const KeyboardInfo info = infoFor(m_window, true);
    m_visible = true;
    m_frame = info.frameEnd;
    // Sent again when editing moves from one field to another, as the phone does.
    emit keyboardWillShow(info);
    Animation::after(info.animationDuration, this, [this, info] {
        if (m_visible)
            emit keyboardDidShow(info);
    });
}

void Keyboard::editorDidEnd(View *editor)
{
    // If B begins before A reports its end, A's late report must not clear B. A null responder
    // (its view destroyed) passes, so the hide is still queued.
    if (m_responder != editor && m_responder)
        return;
    m_responder = nullptr;
    if (m_hideQueued)
        return;
    // Another editor may take over in the same turn (focus moving between
    // fields): hide only if none did.
    m_hideQueued = true;
    QTimer::singleShot(0, this, [this] { hideIfIdle(); });
}

void Keyboard::hideIfIdle()
{
    m_hideQueued = false;
    if (m_responder || !m_visible)
        return;
    const KeyboardInfo info = infoFor(m_window, false);
    m_visible = false;
    m_frame = QRectF();
    emit keyboardWillHide(info);
    Animation::after(info.animationDuration, this, [this, info] {
        if (!m_visible)
            emit keyboardDidHide(info);
    });
}

void Keyboard::dismiss()
{
    if (View *editor = m_responder.data())
        editor->resignFirstResponder();
}

// On false, the range and replacement are left unset, and `handled` tells a key to swallow from
// one the caller may still use.
bool Keyboard::editForKey(const QKeyEvent *event, const QString &text, int anchor, int cursor, bool multiLine,
                          Range *range, QString *replacement, bool *handled)
{
    *handled = false;
    // A backward selection is put in order: anchor 5 and cursor 2 give location 2, length 3.
    // Clamping keeps positions outside the text from reaching the indexing below.
    const int selStart = std::clamp(std::min(anchor, cursor), 0, int(text.size()));
    const int selEnd = std::clamp(std::max(anchor, cursor), 0, int(text.size()));
    const Range selection{selStart, selEnd - selStart};
    cursor = std::clamp(cursor, 0, int(text.size()));

    // Editing shortcuts the phone does not offer change nothing.
    static const QKeySequence::StandardKey refused[] = {QKeySequence::Undo,
                                                        QKeySequence::Redo,
                                                        QKeySequence::DeleteStartOfWord,
                                                        QKeySequence::DeleteEndOfWord,
                                                        QKeySequence::DeleteEndOfLine,
                                                        QKeySequence::DeleteCompleteLine};
    // Checked before the plain keys, or a word-deleting shortcut built on Backspace would pass as
    // a single deletion.
    for (auto key : refused) {
        if (event->matches(key)) {
            *handled = true;
            return false;
        }
    }
    if (event->matches(QKeySequence::Paste)) {
        QString clip = QGuiApplication::clipboard()->text();
        if (!multiLine)
            clip.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (clip.isEmpty()) {
            *handled = true;
            return false;
        }
        *range = selection;
        *replacement = clip;
        return true;
    }
    if (event->matches(QKeySequence::Cut)) {
        // Only the deletion is reported; the clipboard is not written here.
        if (selection.length == 0) {
            *handled = true;
            return false;
        }
        *range = selection;
        replacement->clear();
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (selection.length > 0) {
            *range = selection;
        } else if (cursor > 0) {
            // A character outside the basic plane takes two UTF-16 units. With the cursor at 2
            // after one emoji the range is {0, 2}; removing one unit would leave half a pair.
            const bool pair
                = cursor >= 2 && text.at(cursor - 1).isLowSurrogate() && text.at(cursor - 2).isHighSurrogate();
            const int length = pair ? 2 : 1;
            *range = Range{cursor - length, length};
        } else {
            *handled = true;
            return false;
        }
        replacement->clear();
        return true;
    case Qt::Key_Delete:
        if (selection.length > 0) {
            *range = selection;
        } else if (cursor < text.size()) {
            const bool pair
                = cursor + 1 < text.size() && text.at(cursor).isHighSurrogate() && text.at(cursor + 1).isLowSurrogate();
            *range = Range{cursor, pair ? 2 : 1};
        } else {
            *handled = true;
            return false;
        }
        replacement->clear();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return in a single-line field stays unhandled, so the caller can give it its own
        // meaning.
        if (!multiLine)
            return false;
        *range = selection;
        *replacement = QStringLiteral("\n");
        return true;
    default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString typed = event->text();
    if (typed.isEmpty())
        return false;
    // Keys such as Escape and Tab can carry a control character as text, which must not be
    // inserted.
    for (const QChar c : typed)
        if (c.category() == QChar::Other_Control)
            return false;
    *range = selection;
    *replacement = typed;
    return true;
}

} // namespace ui
