#include "TextInputRouter.h"

#include "Keyboard.h"
#include "View.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace ui {

TextInputRouter::TextInputRouter(View *view, QWidget *editor, QWidget *viewport, bool multiLine)
    : m_view(view), m_editor(editor), m_viewport(viewport), m_multiLine(multiLine)
{
    // Every edit goes through the view: no menu or drop that would edit past it.
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    editor->setAcceptDrops(false);
    editor->installEventFilter(view);
    if (viewport)
        viewport->installEventFilter(view);
    // Only a tap (or code) starts editing: a window being shown or
    // activated never focuses a field by itself, as on the phone.
    editor->setFocusPolicy(Qt::ClickFocus);
    view->setFocusProxy(editor);
    view->setFocusPolicy(Qt::ClickFocus);
}

TextInputRouter::~TextInputRouter() = default;

void TextInputRouter::moveFocus(bool in)
{
    if (m_editor->hasFocus() == in)
        return;
    m_changingFocus = true;
    if (in)
        m_editor->setFocus(Qt::OtherFocusReason);
    else
        m_editor->clearFocus();
    m_changingFocus = false;
}

bool TextInputRouter::beginEditing()
{
    if (m_editing)
        return true;
    if (!isEditable() || !m_view->isEnabled())
        return false;
    if (!shouldBeginEditing())
        return false;
    // The editor that had the keyboard ends first, as on the phone.
    View *previous = Keyboard::instance()->firstResponder();
    if (previous && previous != m_view && !previous->resignFirstResponder())
        return false;
    m_editing = true;
    moveFocus(true);
    didBeginEditing();
    Keyboard::instance()->editorDidBegin(m_view);
    return true;
}

bool TextInputRouter::endEditing()
{
    if (!m_editing)
        return true;
    if (!shouldEndEditing())
        return false;
    m_editing = false;
    moveFocus(false);
    didEndEditing();
    Keyboard::instance()->editorDidEnd(m_view);
    return true;
}

void TextInputRouter::viewDestroyed()
{
    if (m_editing)
        Keyboard::instance()->editorDidEnd(m_view);
}

bool TextInputRouter::insertText(const QString &typed)
{
    if (!m_editing && !m_view->becomeFirstResponder())
        return false;
    return applyEdit(selectedRange(), typed);
}

bool TextInputRouter::handleKey(QKeyEvent *event)
{
    if (!isEditable())
        return false;
    if (handleOwnKey(event))
        return true;
    Range range;
    QString replacement;
    bool handled = false;
    if (!Keyboard::editForKey(event, text(), anchorPosition(), cursorPosition(), m_multiLine, &range, &replacement,
                              &handled))
        return handled;
    // Keys reach an editor only while it edits; typing into one that does
    // not starts editing first, as a tap on it would.
    if (!m_editing && !m_view->becomeFirstResponder())
        return true;
    if (!event->matches(QKeySequence::Paste) && !replacement.isEmpty() && !acceptsTyped(replacement))
        return true;
    if (event->matches(QKeySequence::Cut) && copiesCutText())
        QGuiApplication::clipboard()->setText(text().mid(range.location, range.length));
    applyEdit(range, replacement);
    return true;
}

bool TextInputRouter::handleInputMethod(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (!isEditable() || (commit.isEmpty() && event->replacementLength() == 0))
        return false; // composing: the editor shows the pre-edit text
    if (!m_editing && !m_view->becomeFirstResponder())
        return true;
    Range range = selectedRange();
    if (event->replacementLength() > 0)
        range = Range{cursorPosition() + event->replacementStart(), event->replacementLength()};
    applyEdit(range, commit);
    // Hand on what is still being composed, without the committed part.
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    forward(&rest);
    return true;
}

void TextInputRouter::forward(QEvent *event)
{
    m_forwarding = true;
    QCoreApplication::sendEvent(m_editor, event);
    m_forwarding = false;
}

bool TextInputRouter::filterEvent(QObject *watched, QEvent *event)
{
    if ((watched != m_editor && watched != m_viewport) || m_forwarding)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        // The editor's own keys (moving the cursor, copying); what it
        // leaves goes on up from here, not through us a second time.
        if (!handleKey(static_cast<QKeyEvent *>(event)))
            forward(event);
        return true;
    case QEvent::InputMethod:
        return handleInputMethod(static_cast<QInputMethodEvent *>(event));
    case QEvent::FocusIn:
        if (!m_changingFocus && !m_editing && isEditable()) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            const bool byUser = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
            if (!byUser || !m_view->becomeFirstResponder())
                QMetaObject::invokeMethod(
                    m_editor, [edit = m_editor] { edit->clearFocus(); }, Qt::QueuedConnection);
        }
        break;
    case QEvent::Show:
        // Made first responder before it was in a window (a screen building
        // its view): Qt gave the focus to nothing then, so it goes now that
        // the editor is on screen.
        if (watched == m_editor && m_editing)
            moveFocus(true);
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // The window losing activation or a popup keep the view editing.
        if (!m_changingFocus && m_editing && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_view->resignFirstResponder();
        break;
    }
    default:
        break;
    }
    return false;
}

void TextInputRouter::keyPressEvent(QKeyEvent *event)
{
    // A key the editor did not take comes back up to the view: let it go on up.
    if (m_forwarding) {
        event->ignore();
        return;
    }
    if (!handleKey(event))
        forward(event);
}

void TextInputRouter::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_forwarding) {
        event->ignore();
        return;
    }
    if (!handleInputMethod(event))
        forward(event);
}

} // namespace ui
