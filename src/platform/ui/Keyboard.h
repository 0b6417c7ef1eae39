// The on-screen keyboard of the phone: when a text field or text view starts
// editing it "shows" (216 points high at the bottom of the window on a phone,
// 264 on a tablet), and when editing ends with no other editor taking over
// it hides. Where the device profile has no on-screen keyboard it only keeps
// track of the editor and never shows. Screens subscribe to its signals to move their content out of
// the way, as with the phone's keyboard notifications; tests check them.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QRectF>

class QKeyEvent;
class QWidget;

namespace ui {

class View;

struct KeyboardInfo
{
    QRectF frameBegin;         // in window coordinates
    QRectF frameEnd;           // in window coordinates
    int animationDuration = 0; // milliseconds (0 when animations are off)
};

// A range of UTF-16 positions in a text (location, length).
struct Range
{
    int location = 0;
    int length = 0;
    int end() const { return location + length; }
    bool operator==(const Range &o) const { return location == o.location && length == o.length; }
    bool operator!=(const Range &o) const { return !(*this == o); }
};

class Keyboard : public QObject
{
    Q_OBJECT
public:
    static Keyboard *instance();

    static constexpr qreal kPhoneHeight = 216;
    static constexpr qreal kPadHeight = 264;
    static constexpr int kAnimationMs = 250;

    bool isVisible() const { return m_visible; }
    // The keyboard's frame in its window while shown.
    QRectF frame() const { return m_frame; }
    View *firstResponder() const { return m_responder.data(); }

    // Editors report here.
    void editorDidBegin(View *editor);
    void editorDidEnd(View *editor);
    // Makes the current editor give up the keyboard.
    void dismiss();

    // The edit a key press asks for on a text with the given selection
    // (anchor and cursor positions): true with the range and replacement
    // for typing, deleting, pasting and cutting. `handled` is set when the
    // key must not reach the editor (an editing key that changes nothing,
    // or one this system does not offer, like undo).
    static bool editForKey(const QKeyEvent *event, const QString &text, int anchor, int cursor, bool multiLine,
                           Range *range, QString *replacement, bool *handled);

signals:
    void keyboardWillShow(const ui::KeyboardInfo &info);
    void keyboardDidShow(const ui::KeyboardInfo &info);
    void keyboardWillHide(const ui::KeyboardInfo &info);
    void keyboardDidHide(const ui::KeyboardInfo &info);

private:
    explicit Keyboard(QObject *parent = nullptr);
    void hideIfIdle();
    KeyboardInfo infoFor(QWidget *window, bool showing) const;

    QPointer<View> m_responder;
    QPointer<QWidget> m_window;
    bool m_visible = false;
    bool m_hideQueued = false;
    QRectF m_frame;
};

} // namespace ui

Q_DECLARE_METATYPE(ui::KeyboardInfo)
