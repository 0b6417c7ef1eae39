// What a text field and a text view share: the Qt editor inside them only
// shows the text, moves the cursor and copies. Every key press and every
// input-method commit that would change the text comes through here and
// becomes an edit the view (and its delegate) may refuse; a tap into the
// editor begins editing and focus leaving it ends it; beginning and ending
// keep the phone's order (the editor that had the keyboard ends first, the
// delegate hears of it before the keyboard shows or hides).
//
// A view derives a small class from this one and answers the hooks from its
// own state and delegate. Included by the views' sources only.
#pragma once

#include <QtGlobal>

class QEvent;
class QInputMethodEvent;
class QKeyEvent;
class QObject;
class QString;
class QWidget;

namespace ui {

class View;
struct Range;

class TextInputRouter
{
public:
    // `editor` is the view's Qt editor, `viewport` the part of it that takes
    // the mouse when that is another widget. With `multiLine` the return key
    // types a line break.
    TextInputRouter(View *view, QWidget *editor, QWidget *viewport, bool multiLine);
    virtual ~TextInputRouter();
    Q_DISABLE_COPY(TextInputRouter)

    bool isEditing() const { return m_editing; }

    // The view's becomeFirstResponder() and resignFirstResponder().
    bool beginEditing();
    bool endEditing();
    // Typing from code: begins editing when needed, then replaces the selection.
    bool insertText(const QString &text);
    // The view is going away while editing: the keyboard hears of it, the
    // delegate does not.
    void viewDestroyed();

    // The view's event filter on the editor: true when the event was taken.
    bool filterEvent(QObject *watched, QEvent *event);
    // Keys and input-method events that reach the view itself.
    void keyPressEvent(QKeyEvent *event);
    void inputMethodEvent(QInputMethodEvent *event);

protected:
    // Whether the view takes edits at all now (a read-only text view does not).
    virtual bool isEditable() const { return true; }
    // The delegate's say, and what the view does once editing began or ended
    // (before the keyboard hears of it).
    virtual bool shouldBeginEditing() = 0;
    virtual void didBeginEditing() = 0;
    virtual bool shouldEndEditing() = 0;
    virtual void didEndEditing() = 0;

    virtual QString text() const = 0;
    // The selection's fixed end and moving end.
    virtual int anchorPosition() const = 0;
    virtual int cursorPosition() const = 0;
    virtual Range selectedRange() const = 0;
    // Replaces the range when the delegate allows it.
    virtual bool applyEdit(const Range &range, const QString &replacement) = 0;

    // A key the view answers itself before any edit (a field's return key).
    virtual bool handleOwnKey(QKeyEvent *) { return false; }
    // Whether typed text may go in (a number pad types digits only).
    virtual bool acceptsTyped(const QString &) const { return true; }
    // Whether cutting puts the text on the clipboard (not out of a password).
    virtual bool copiesCutText() const { return true; }

private:
    bool handleKey(QKeyEvent *event);
    bool handleInputMethod(QInputMethodEvent *event);
    void forward(QEvent *event);
    void moveFocus(bool in);

    View *m_view;
    QWidget *m_editor;
    QWidget *m_viewport;
    bool m_multiLine;
    bool m_editing = false;
    // Set while this code moves the focus, so the focus events are not taken
    // as the user's.
    bool m_changingFocus = false;
    // Set while an event is handed on to the editor, so it does not come
    // through here a second time.
    bool m_forwarding = false;
};

} // namespace ui
