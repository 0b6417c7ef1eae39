/*
 * Wraps a QLineEdit in a View: the line edit holds the text, cursor and selection, while this code
 * decides which edits reach it and draws the border and accessories around it. Keys, input-method
 * events and focus changes go to the Input object, which calls back into the field for the
 * delegate's answers and for applyEdit, where the text is rewritten. Anything that alters the
 * text, the editing state or a view mode ends in updateAccessories, which sets visibility and then
 * lays the field out again. The line edit has to exist before Input is built, because Input takes
 * it in its constructor.
 */
#include "TextField.h"

#include "Button.h"
#include "TextInputRouter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <cmath>

namespace ui {

namespace {

Qt::Alignment toQt(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    // Left shares the final return, which also serves any value outside the enum.
    case TextAlignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The phone's clear button: a white cross on a grey disc.
Image clearButtonImage()
{
    // Drawn once, on the first call, then shared. The painter works in pixels, so each point size
    // is multiplied by the scale by hand: the 14-point disc is 28 pixels wide, and the cross runs
    // from 9 (4.5 * 2) to 19 (9.5 * 2), centred on 14.
    static const Image image = [] {
        const int scale = 2;
        QImage picture(QSize(14, 14) * scale, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xb4, 0xb4, 0xb4));
        painter.drawEllipse(QRectF(0, 0, 14 * scale, 14 * scale));
        painter.setPen(QPen(Qt::white, 1.5 * scale, Qt::SolidLine, Qt::RoundCap));
        const qreal a = 4.5 * scale;
        const qreal b = 9.5 * scale;
        painter.drawLine(QPointF(a, a), QPointF(b, b));
        painter.drawLine(QPointF(b, a), QPointF(a, b));
        // The painter must let go of the picture before it is handed on; an image should not be
        // copied while it is still being painted.
        painter.end();
        return Image(picture, scale);
    }();
    return image;
}

// The phone hides a password behind small bullets.
class FieldStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return 0x2022;
        // No delay: a typed character is masked at once instead of showing for a moment first.
        if (hint == QStyle::SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle *fieldStyle()
{
    // One style serves all the fields, since QWidget::setStyle does not take ownership. The
    // application owns it, and the QPointer turns null when it is deleted, so a later call builds
    // a new one instead of returning a dangling pointer.
    static QPointer<QStyle> style;
    if (!style) {
        style = new FieldStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

// Answers the router's questions from the field's state and its delegate. Being nested in
// TextField, it can reach the private members directly. With no delegate set, beginning and ending
// are both allowed.
class TextField::Input final : public TextInputRouter
{
public:
    explicit Input(TextField *field) : TextInputRouter(field, field->m_edit, nullptr, false), m_field(field) { }

protected:
    bool shouldBeginEditing() override
    {
        return !m_field->m_delegate || m_field->m_delegate->textFieldShouldBeginEditing(m_field);
    }
    void didBeginEditing() override
    {
        // The accessories are refreshed before the delegate and the signal's listeners run, so
        // changes they make to the field are not overwritten by this refresh.
        m_field->updateAccessories();
        if (m_field->m_delegate)
            m_field->m_delegate->textFieldDidBeginEditing(m_field);
        emit m_field->editingDidBegin();
    }
    bool shouldEndEditing() override
    {
        return !m_field->m_delegate || m_field->m_delegate->textFieldShouldEndEditing(m_field);
    }
    void didEndEditing() override
    {
        m_field->updateAccessories();
        if (m_field->m_delegate)
            m_field->m_delegate->textFieldDidEndEditing(m_field);
        emit m_field->editingDidEnd();
    }

    QString text() const override { return m_field->text(); }
    // The anchor is the end of the selection away from the cursor. With characters 2 to 5
    // selected, a cursor at 2 gives 5 and a cursor at 5 gives 2. Without a selection, both are the
    // same position.
    int anchorPosition() const override
    {
        const QLineEdit *edit = m_field->m_edit;
        const int cursor = edit->cursorPosition();
        if (!edit->hasSelectedText())
            return cursor;
        return edit->selectionStart() == cursor ? edit->selectionEnd() : edit->selectionStart();
    }
    int cursorPosition() const override { return m_field->m_edit->cursorPosition(); }
    Range selectedRange() const override { return m_field->selectedRange(); }
    bool applyEdit(const Range &range, const QString &replacement) override
    {
        return m_field->applyEdit(range, replacement);
    }

    bool handleOwnKey(QKeyEvent *event) override { return m_field->handleReturnKey(event); }
    bool acceptsTyped(const QString &typed) const override { return m_field->typedOnPad(typed); }
    bool copiesCutText() const override { return !m_field->m_secure; }

private:
    TextField *m_field;
};

TextField::TextField(QWidget *parent) : View(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setStyle(fieldStyle());
    // Pressing on selected text and moving starts a new selection instead of dragging the text
    // away.
    m_edit->setDragEnabled(false);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_input = std::make_unique<Input>(this);

    m_clearButton = new Button(this);
    m_clearButton->setImageForState(clearButtonImage());
    m_clearButton->setAdjustsImageWhenHighlighted(true);
    // Hidden explicitly, because layoutSubviews tests isHidden() and would otherwise reserve room
    // for the button before updateAccessories has first run.
    m_clearButton->setHidden(true);
    m_clearButton->onTouchUpInside([this] { clearPressed(); });

    // The defaults in the header are only stored values; these calls pass them on to the line
    // edit.
    updatePalette();
    m_edit->setFont(m_font.qfont());
    m_edit->setAlignment(toQt(m_alignment));
}

TextField::TextField(const QRectF &frame, QWidget *parent) : TextField(parent)
{
    setFrame(frame);
}

TextField::~TextField()
{
    // The router hears of this while the field is still whole. m_input is destroyed right after
    // this body, but the line edit, a child widget, only later with the base class.
    m_input->viewDestroyed();
}

QString TextField::text() const
{
    return m_edit->text();
}

void TextField::setText(const QString &text)
{
    m_edit->setText(text);
    updateAccessories();
}

void TextField::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    m_edit->setPlaceholderText(placeholder);
}

void TextField::setPlaceholderColor(const QColor &color)
{
    m_placeholderColor = color;
    updatePalette();
}

void TextField::setFont(const Font &font)
{
    m_font = font;
    m_edit->setFont(font.qfont());
}

void TextField::setTextColor(const QColor &color)
{
    m_textColor = color;
    updatePalette();
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    m_edit->setAlignment(toQt(alignment));
}

void TextField::setSecureTextEntry(bool secure)
{
    m_secure = secure;
    m_edit->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
    m_edit->setInputMethodHints(secure ? Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                                       : Qt::ImhNone);
}

void TextField::setKeyboardType(KeyboardType type)
{
    m_keyboardType = type;
    Qt::InputMethodHints hints = m_edit->inputMethodHints();
    // Only the flags this method hands out are cleared, so the hints for hidden and sensitive text
    // survive. Going from NumberPad to URL drops the digits flag before adding the URL one; types
    // without a case end up with none of the five.
    hints &= ~(Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhDialableCharactersOnly
               | Qt::ImhEmailCharactersOnly | Qt::ImhUrlCharactersOnly);
    switch (type) {
    case KeyboardType::NumberPad:
        hints |= Qt::ImhDigitsOnly;
        break;
    case KeyboardType::DecimalPad:
        hints |= Qt::ImhFormattedNumbersOnly;
        break;
    case KeyboardType::PhonePad:
        hints |= Qt::ImhDialableCharactersOnly;
        break;
    case KeyboardType::EmailAddress:
        hints |= Qt::ImhEmailCharactersOnly;
        break;
    case KeyboardType::URL:
        hints |= Qt::ImhUrlCharactersOnly;
        break;
    default:
        break;
    }
    m_edit->setInputMethodHints(hints);
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    m_borderStyle = style;
    // The border style sets the text's inset, so the layout changes along with the painting.
    layoutSubviews();
    update();
}

void TextField::setClearButtonMode(TextFieldViewMode mode)
{
    m_clearMode = mode;
    updateAccessories();
}

// Takes the member pointer by reference so that one body serves both sides. A null view just
// removes the old one.
void TextField::replaceSideView(QWidget *&side, QWidget *view)
{
    // Without this check, setting the same view again would delete it and then keep the dead
    // pointer.
    if (side == view)
        return;
    delete side;
    side = view;
    if (view)
        view->setParent(this);
    // QWidget::setParent leaves the view hidden, so this call is also what shows it if its mode
    // says so.
    updateAccessories();
}

void TextField::setLeftView(QWidget *view)
{
    replaceSideView(m_leftView, view);
}

void TextField::setLeftViewMode(TextFieldViewMode mode)
{
    m_leftViewMode = mode;
    updateAccessories();
}

void TextField::setRightView(QWidget *view)
{
    replaceSideView(m_rightView, view);
}

void TextField::setRightViewMode(TextFieldViewMode mode)
{
    m_rightViewMode = mode;
    updateAccessories();
}

bool TextField::showsFor(TextFieldViewMode mode) const
{
    switch (mode) {
    case TextFieldViewMode::Always:
        return true;
    case TextFieldViewMode::WhileEditing:
        return isEditing();
    case TextFieldViewMode::UnlessEditing:
        return !isEditing();
    case TextFieldViewMode::Never:
        break;
    }
    return false;
}

void TextField::updatePalette()
{
    // Starts from the current palette so that roles not set here keep their values.
    QPalette palette = m_edit->palette();
    // A transparent base lets the background painted by the field show through the line edit.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, m_textColor);
    palette.setColor(QPalette::PlaceholderText, m_placeholderColor);
    // One third opaque (0x55 of 0xff). Selected text keeps its normal colour on top of it, as
    // HighlightedText is the text colour too.
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x7a, 0xff, 0x55));
    palette.setColor(QPalette::HighlightedText, m_textColor);
    m_edit->setPalette(palette);
}

void TextField::updateAccessories()
{
    // The clear button needs some text to clear, and it wins over the right view. With a right
    // view set to Always and a clear button set to WhileEditing, the first character typed swaps
    // one for the other, and emptying the field swaps them back.
    const bool clear = showsFor(m_clearMode) && !text().isEmpty();
    m_clearButton->setHidden(!clear);
    if (m_leftView)
        m_leftView->setVisible(showsFor(m_leftViewMode));
    if (m_rightView)
        m_rightView->setVisible(showsFor(m_rightViewMode) && !clear);
    layoutSubviews();
}

void TextField::layoutSubviews()
{
    const QRectF b = bounds();
    const qreal inset = m_borderStyle == TextBorderStyle::RoundedRect ? 7
                        : m_borderStyle == TextBorderStyle::None      ? 0
                                                                      : 3;
    // `left` and `right` bound the room for the text, and each shown accessory moves its side
    // inwards. A RoundedRect field 200 wide with only the clear button starts at 7 and 193; the
    // button sits at 169, so the text gets 7 to 169, 162 wide.
    qreal left = inset;
    qreal right = b.width() - inset;
    // Centres a view vertically at its own size and returns its width. A View keeps a fractional
    // frame, while a plain widget is rounded to whole pixels.
    auto place = [&b](QWidget *view, qreal x) {
        const QSizeF size
            = qobject_cast<View *>(view) ? qobject_cast<View *>(view)->frame().size() : QSizeF(view->size());
        const QRectF frame(x, (b.height() - size.height()) / 2, size.width(), size.height());
        if (auto *v = qobject_cast<View *>(view))
            v->setFrame(frame);
        else
            view->setGeometry(frame.toRect());
        return size.width();
    };
    // isHidden() reads the view's own flag; isVisible() would be false until the whole window is
    // shown. At x 0 the returned width is also the view's right edge, which replaces the inset.
    if (m_leftView && !m_leftView->isHidden())
        left = place(m_leftView, 0);
    if (!m_clearButton->isHidden()) {
        m_clearButton->setFrame(QRectF(right - 24, (b.height() - 30) / 2, 30, 30));
        right -= 24;
    } else if (m_rightView && !m_rightView->isHidden()) {
        const qreal w = m_rightView->width();
        place(m_rightView, b.width() - w);
        right = b.width() - w;
    }
    // Side views wider than the field together would give a negative width; it stops at zero.
    const QRectF textRect(left, 0, std::max<qreal>(0, right - left), b.height());
    m_edit->setGeometry(QRect(int(std::lround(textRect.left())), 0, int(std::lround(textRect.width())),
                              int(std::lround(textRect.height()))));
}

bool TextField::becomeFirstResponder()
{
    return m_input->beginEditing();
}

bool TextField::resignFirstResponder()
{
    return m_input->endEditing();
}

bool TextField::isFirstResponder() const
{
    return m_input->isEditing();
}

bool TextField::isEditing() const
{
    return m_input->isEditing();
}

Range TextField::selectedRange() const
{
    if (m_edit->hasSelectedText())
        return Range{m_edit->selectionStart(), int(m_edit->selectedText().size())};
    return Range{m_edit->cursorPosition(), 0};
}

void TextField::setSelectedRange(const Range &range)
{
    // Both ends are kept inside the text. With 10 characters, a range from 8 to 13 selects the
    // last 2, and one starting at 20 only puts the cursor at 10.
    const int start = std::clamp(range.location, 0, int(text().size()));
    const int end = std::clamp(range.end(), start, int(text().size()));
    if (end > start)
        m_edit->setSelection(start, end - start);
    else
        m_edit->setCursorPosition(start);
}

bool TextField::insertText(const QString &typed)
{
    return m_input->insertText(typed);
}

bool TextField::replaceRangeWithText(const Range &range, const QString &text)
{
    return applyEdit(range, text);
}

// The way in for every edit that replaces a range. The delegate sees the range as it was asked
// for, before clamping, and a refusal returns false with nothing changed.
bool TextField::applyEdit(const Range &range, const QString &replacement)
{
    if (m_delegate && !m_delegate->textFieldShouldChangeCharactersInRangeReplacementString(this, range, replacement))
        return false;
    // Read after the delegate has answered, so text it set meanwhile is the text edited here, and
    // the clamps fit the range to it. Replacing range (1, 3) of "hello" with "a" gives "hao", with
    // the cursor at 2.
    QString updated = text();
    const int start = std::clamp(range.location, 0, int(updated.size()));
    const int length = std::clamp(range.length, 0, int(updated.size()) - start);
    updated.replace(start, length, replacement);
    m_edit->setText(updated);
    // setText leaves the cursor at the end, so it is put back just after the new characters.
    m_edit->setCursorPosition(start + int(replacement.size()));
    updateAccessories();
    // Sent last, so listeners find the text, cursor and accessories already up to date.
    emit editingChanged();
    return true;
}

bool TextField::typedOnPad(const QString &typed) const
{
    QString allowed;
    switch (m_keyboardType) {
    case KeyboardType::NumberPad:
        allowed = QStringLiteral("0123456789");
        break;
    case KeyboardType::DecimalPad:
        allowed = QStringLiteral("0123456789.");
        break;
    case KeyboardType::PhonePad:
        allowed = QStringLiteral("0123456789+*#");
        break;
    default:
        return true;
    }
    // One character outside the pad refuses the whole string: "12a" fails on NumberPad. An empty
    // string passes.
    for (const QChar c : typed)
        if (!allowed.contains(c))
            return false;
    return true;
}

// True means the key is used up, which holds for Return and Enter even when the field is not
// editing. The signal goes out before the delegate is asked, and the delegate's answer is not used
// here.
bool TextField::handleReturnKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (!isEditing())
        return true;
    emit editingDidEndOnExit();
    if (m_delegate)
        m_delegate->textFieldShouldReturn(this);
    return true;
}

bool TextField::eventFilter(QObject *watched, QEvent *event)
{
    // m_input is still null while Input is being constructed; an event arriving then goes straight
    // to the base class.
    if (m_input && m_input->filterEvent(watched, event))
        return true;
    return View::eventFilter(watched, event);
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    m_input->keyPressEvent(event);
}

void TextField::inputMethodEvent(QInputMethodEvent *event)
{
    m_input->inputMethodEvent(event);
}

void TextField::changeEvent(QEvent *event)
{
    View::changeEvent(event);
    // isEnabled() also reflects the parents, so disabling a container ends the editing in a field
    // inside it.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && isEditing())
        resignFirstResponder();
}

// Clearing asks textFieldShouldClear alone, not the range question of applyEdit. A tap on the
// button outside editing begins editing first.
void TextField::clearPressed()
{
    if (m_delegate && !m_delegate->textFieldShouldClear(this))
        return;
    if (!isEditing())
        becomeFirstResponder();
    m_edit->clear();
    updateAccessories();
    emit editingChanged();
}

void TextField::paintEvent(QPaintEvent *event)
{
    if (m_borderStyle == TextBorderStyle::None) {
        View::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    paintBackground(painter);
    // A one-pixel pen is centred on its path, so the half-pixel inset makes the border fill whole
    // pixels and stay inside: at width 100 the lines run at 0.5 and 99.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_borderStyle == TextBorderStyle::RoundedRect) {
        QPainterPath path;
        path.addRoundedRect(r, 5, 5);
        // A fully transparent background counts as unset, and the rounded field is then filled
        // white.
        painter.fillPath(path, backgroundColor().alpha() > 0 ? backgroundColor() : QColor(Qt::white));
        painter.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 1));
        painter.drawPath(path);
    } else {
        painter.setPen(QPen(m_borderStyle == TextBorderStyle::Line ? QColor(Qt::black) : QColor(0x99, 0x99, 0x99), 1));
        painter.drawRect(r);
    }
}

} // namespace ui
