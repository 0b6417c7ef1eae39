// A one-line text field: text, placeholder, font and colour, secure entry,
// keyboard and return-key types, a clear button, a left or right view and
// the delegate's say over each edit (the range it replaces and the text put
// in). Every user edit goes through the delegate; a refused edit leaves the
// text as it was. Starting to edit shows the keyboard (ui::Keyboard).
#pragma once

#include "Font.h"
#include "Keyboard.h"
#include "Label.h"
#include "View.h"

#include <memory>

class QLineEdit;
class QInputMethodEvent;
class QKeyEvent;

namespace ui {

class Button;
class TextField;

class TextFieldDelegate
{
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField *) { return true; }
    virtual void textFieldDidBeginEditing(TextField *) { }
    virtual bool textFieldShouldEndEditing(TextField *) { return true; }
    virtual void textFieldDidEndEditing(TextField *) { }
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(TextField *, const Range &, const QString &)
    {
        return true;
    }
    virtual bool textFieldShouldClear(TextField *) { return true; }
    virtual bool textFieldShouldReturn(TextField *) { return true; }
};

// Which keys the phone's keyboard offers: the pads type only their own
// characters (digits; digits and a point; digits and "+*#").
enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad
};
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

class TextField : public View
{
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);
    explicit TextField(const QRectF &frame, QWidget *parent = nullptr);
    ~TextField() override;

    QString text() const;
    // Set from code: no delegate call, no change signal.
    void setText(const QString &text);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);
    QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const QColor &color);

    Font font() const { return m_font; }
    void setFont(const Font &font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);

    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    TextBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TextBorderStyle style);

    TextFieldViewMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(TextFieldViewMode mode);
    // A view at the left of the text (an icon, or an empty view as padding),
    // owned by the field; shown as leftViewMode says.
    QWidget *leftView() const { return m_leftView; }
    void setLeftView(QWidget *view);
    TextFieldViewMode leftViewMode() const { return m_leftViewMode; }
    void setLeftViewMode(TextFieldViewMode mode);
    QWidget *rightView() const { return m_rightView; }
    void setRightView(QWidget *view);
    TextFieldViewMode rightViewMode() const { return m_rightViewMode; }
    void setRightViewMode(TextFieldViewMode mode);

    TextFieldDelegate *delegate() const { return m_delegate; }
    // Not owned; the delegate outlives the field or clears itself.
    void setDelegate(TextFieldDelegate *delegate) { m_delegate = delegate; }

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;
    bool isEditing() const;

    Range selectedRange() const;
    void setSelectedRange(const Range &range);

    // Puts text in at the selection as typing would (through the delegate).
    bool insertText(const QString &text);
    // Puts text in place of `range` as typing would (through the delegate).
    bool replaceRangeWithText(const Range &range, const QString &text);

    // The editor inside (for tests and focus).
    QLineEdit *lineEdit() const { return m_edit; }

    void layoutSubviews() override;

signals:
    void editingDidBegin();
    // A user edit changed the text.
    void editingChanged();
    void editingDidEnd();
    // The return key was pressed.
    void editingDidEndOnExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Input;

    // The return key asks the delegate instead of editing.
    bool handleReturnKey(QKeyEvent *event);
    bool applyEdit(const Range &range, const QString &replacement);
    bool typedOnPad(const QString &typed) const;
    void updatePalette();
    void updateAccessories();
    // Puts `view` in place of the left or right view (deleting the old one).
    void replaceSideView(QWidget *&side, QWidget *view);
    void clearPressed();
    bool showsFor(TextFieldViewMode mode) const;

    QLineEdit *m_edit = nullptr;
    Button *m_clearButton = nullptr;
    QWidget *m_leftView = nullptr;
    QWidget *m_rightView = nullptr;
    TextFieldDelegate *m_delegate = nullptr;
    QString m_placeholder;
    QColor m_placeholderColor = QColor(0xc7, 0xc7, 0xcd);
    Font m_font = Font::systemFontOfSize(17);
    QColor m_textColor = Qt::black;
    TextAlignment m_alignment = TextAlignment::Left;
    bool m_secure = false;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    TextBorderStyle m_borderStyle = TextBorderStyle::None;
    TextFieldViewMode m_clearMode = TextFieldViewMode::Never;
    TextFieldViewMode m_leftViewMode = TextFieldViewMode::Never;
    TextFieldViewMode m_rightViewMode = TextFieldViewMode::Never;
    // Routes the editor's keys, input and focus through the delegate.
    std::unique_ptr<Input> m_input;
};

} // namespace ui
