/*
 * Wraps a QTextEdit so that it behaves like a phone's text view, with a delegate that can refuse
 * an edit. The nested Input joins the view to TextInputRouter: it answers the router from the
 * view's state and hands edits back to applyEdit, where replaceRangeWithText arrives too. setText
 * bypasses that path and writes straight to the editor. Whether editing is under way is asked of
 * the router, as the view keeps no flag of its own.
 */
#include "TextView.h"

#include "TextInputRouter.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <cmath>

namespace ui {

namespace {
// The phone's text container: 8 points above and below, 5 at the sides.
constexpr qreal kInsetV = 8;
constexpr qreal kInsetH = 5;
} // namespace

class TextView::Input final : public TextInputRouter
{
public:
    explicit Input(TextView *view) : TextInputRouter(view, view->m_edit, view->m_edit->viewport(), true), m_view(view)
    { }

protected:
    bool isEditable() const override { return m_view->m_editable; }
    bool shouldBeginEditing() override
    {
        // Without a delegate the answer is yes, as it is from a delegate that doesn't override the
        // question.
        return !m_view->m_delegate || m_view->m_delegate->textViewShouldBeginEditing(m_view);
    }
    void didBeginEditing() override
    {
        if (m_view->m_delegate)
            m_view->m_delegate->textViewDidBeginEditing(m_view);
    }
    bool shouldEndEditing() override
    {
        return !m_view->m_delegate || m_view->m_delegate->textViewShouldEndEditing(m_view);
    }
    void didEndEditing() override
    {
        if (m_view->m_delegate)
            m_view->m_delegate->textViewDidEndEditing(m_view);
    }

    QString text() const override { return m_view->text(); }
    // Anchor and position keep the direction of a selection, which selectedRange drops: dragging
    // from 7 back to 3 gives anchor 7 and position 3, but a range at 3 of length 4.
    int anchorPosition() const override { return m_view->m_edit->textCursor().anchor(); }
    int cursorPosition() const override { return m_view->m_edit->textCursor().position(); }
    Range selectedRange() const override { return m_view->selectedRange(); }
    bool applyEdit(const Range &range, const QString &replacement) override
    {
        return m_view->applyEdit(range, replacement);
    }

private:
    TextView *m_view;
};

TextView::TextView(QWidget *parent) : View(parent)
{
    m_edit = new QTextEdit(this);
    m_edit->setAcceptRichText(false);
    m_edit->setFrameShape(QFrame::NoFrame);
    // The document's own undo would change the text without going through applyEdit, so the
    // delegate would not be asked.
    m_edit->setUndoRedoEnabled(false);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden bars still hold the scroll position, which scrollToTop sets through them.
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setLineWrapMode(QTextEdit::WidgetWidth);
    m_edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    applyInsets();
    m_edit->setFont(m_font.qfont());
    m_edit->document()->setDefaultFont(m_font.qfont());
    // Input's constructor reads m_edit and its viewport, so the editor has to exist by now.
    m_input = std::make_unique<Input>(this);
    updatePalette();
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, [this] {
        if (m_delegate && m_input->isEditing())
            m_delegate->textViewDidChangeSelection(this);
    });
}

TextView::TextView(const QRectF &frame, QWidget *parent) : TextView(parent)
{
    // The delegated constructor has already made m_edit, which layoutSubviews needs when setFrame
    // calls it.
    setFrame(frame);
}

TextView::~TextView()
{
    // Here the editor and m_input are both still alive. m_input goes next, with the members, and
    // the editor after it, as a child of the widget.
    m_input->viewDestroyed();
}

QString TextView::text() const
{
    return m_edit->toPlainText();
}

void TextView::setText(const QString &text)
{
    m_edit->setPlainText(text);
    // Replacing the text makes a new root frame without the insets.
    applyInsets();
    m_edit->moveCursor(QTextCursor::End);
    setTextAlignment(m_alignment);
    // The caret waits at the end, but the text shows from its first line, as
    // a phone's text view opens: moving the caret scrolled to the last.
    scrollToTop();
}

void TextView::scrollToTop()
{
    m_edit->verticalScrollBar()->setValue(0);
    m_edit->horizontalScrollBar()->setValue(0);
}

void TextView::applyInsets()
{
    // Qt writes the document margin onto all four sides of the root frame, so this comes first;
    // after the insets it would wipe them out.
    m_edit->document()->setDocumentMargin(0);
    QTextFrameFormat frame = m_edit->document()->rootFrame()->frameFormat();
    frame.setTopMargin(kInsetV);
    frame.setBottomMargin(kInsetV);
    frame.setLeftMargin(kInsetH);
    frame.setRightMargin(kInsetH);
    m_edit->document()->rootFrame()->setFrameFormat(frame);
}

void TextView::setFont(const Font &font)
{
    m_font = font;
    m_edit->setFont(font.qfont());
    m_edit->document()->setDefaultFont(font.qfont());
}

void TextView::setTextColor(const QColor &color)
{
    m_textColor = color;
    updatePalette();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    // Starting from the current option keeps the wrap mode the editor has put in it.
    QTextOption option = m_edit->document()->defaultTextOption();
    option.setAlignment(alignment == TextAlignment::Center  ? Qt::AlignHCenter
                        : alignment == TextAlignment::Right ? Qt::AlignRight
                                                            : Qt::AlignLeft);
    m_edit->document()->setDefaultTextOption(option);
}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    m_edit->setReadOnly(!editable);
    // setReadOnly sets interaction flags of its own, so these have to follow it. Text that can't
    // be edited can still be selected with the mouse.
    m_edit->setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
    if (!editable && m_input->isEditing())
        resignFirstResponder();
}

void TextView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    // A disabled bar takes no input from the user, but setValue still moves it from code.
    m_edit->verticalScrollBar()->setEnabled(enabled);
}

void TextView::updatePalette()
{
    QPalette palette = m_edit->palette();
    // A transparent base lets the background painted by View show through the editor.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, m_textColor);
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x7a, 0xff, 0x55));
    palette.setColor(QPalette::HighlightedText, m_textColor);
    m_edit->setPalette(palette);
    m_edit->viewport()->setAutoFillBackground(false);
}

Range TextView::selectedRange() const
{
    const QTextCursor cursor = m_edit->textCursor();
    return Range{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void TextView::setSelectedRange(const Range &range)
{
    const int size = int(text().size());
    // The start is held within the text and the end between start and size: in 5 characters, a
    // location of 3 with an end of 13 selects 3 to 5, and a location of 9 leaves a bare caret at
    // 5.
    const int start = std::clamp(range.location, 0, size);
    const int end = std::clamp(range.end(), start, size);
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

bool TextView::becomeFirstResponder()
{
    return m_input->beginEditing();
}

bool TextView::resignFirstResponder()
{
    return m_input->endEditing();
}

bool TextView::isFirstResponder() const
{
    return m_input->isEditing();
}

bool TextView::insertText(const QString &typed)
{
    return m_input->insertText(typed);
}

bool TextView::replaceRangeWithText(const Range &range, const QString &text)
{
    return applyEdit(range, text);
}

// Replaces the range and leaves the caret after the new text: in "hello", putting "a" in place of
// positions 1 to 3 gives "halo" with the caret at 2. An empty replacement deletes. The delegate
// sees the range as the caller gave it, before clamping, and false means it refused.
bool TextView::applyEdit(const Range &range, const QString &replacement)
{
    if (m_delegate && !m_delegate->textViewShouldChangeTextInRangeReplacementText(this, range, replacement))
        return false;
    // The delegate may have ended editing or changed the text itself.
    const int size = int(text().size());
    const int start = std::clamp(range.location, 0, size);
    const int end = std::clamp(range.end(), start, size);
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
    // Tested afresh, since the delegate may have been changed during the first call. The text and
    // caret are already in place when it hears of the edit, and the signal follows.
    if (m_delegate)
        m_delegate->textViewDidChange(this);
    emit textDidChange();
    return true;
}

bool TextView::eventFilter(QObject *watched, QEvent *event)
{
    // m_input is null until the constructor makes it, and events can come earlier.
    if (m_input && m_input->filterEvent(watched, event))
        return true;
    return View::eventFilter(watched, event);
}

void TextView::showEvent(QShowEvent *event)
{
    View::showEvent(event);
    // The editor scrolls to its caret when first shown (its children's show
    // comes before this one): a text set before she sees it opens at its
    // top all the same, unless she is already editing it.
    if (!m_shown && !m_input->isEditing())
        scrollToTop();
    // Later shows leave the scroll position where it was.
    m_shown = true;
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    m_input->keyPressEvent(event);
}

void TextView::inputMethodEvent(QInputMethodEvent *event)
{
    m_input->inputMethodEvent(event);
}

qreal TextView::contentHeight() const
{
    QTextDocument *document = m_edit->document();
    // This sets the width on the editor's live document, although the method is const.
    document->setTextWidth(std::max<qreal>(1, m_edit->viewport()->width()));
    return document->documentLayout()->documentSize().height();
}

QSizeF TextView::sizeThatFits(const QSizeF &size) const
{
    // A document of its own lets a width be tried without laying the editor's text out again.
    QTextDocument copy;
    copy.setDefaultFont(m_font.qfont());
    copy.setDocumentMargin(0);
    QTextFrameFormat frame = copy.rootFrame()->frameFormat();
    frame.setTopMargin(kInsetV);
    frame.setBottomMargin(kInsetV);
    frame.setLeftMargin(kInsetH);
    frame.setRightMargin(kInsetH);
    copy.rootFrame()->setFrameFormat(frame);
    QTextOption option = copy.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    copy.setDefaultTextOption(option);
    copy.setPlainText(text());
    // A width of zero or less means no limit: the text is laid out at 5 + 5 + 10000 = 10010, and
    // the width it really needs is returned instead. The height asked for is not used.
    const qreal width = size.width() > 0 ? size.width() : frame.leftMargin() + frame.rightMargin() + 10000;
    copy.setTextWidth(width);
    return QSizeF(size.width() > 0 ? size.width() : copy.idealWidth(), std::ceil(copy.size().height()));
}

void TextView::layoutSubviews()
{
    m_edit->setGeometry(rect());
}

} // namespace ui
